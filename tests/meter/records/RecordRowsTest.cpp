/*
 * Tests RecordRows, the snapshot that RecordTable::Rows takes: it keeps the committed rows and
 * their display texts from the moment it is taken, whatever the table does later. The fixture sets
 * a British English default locale so that date texts are fixed, and it restores the C locale
 * afterwards. Add posts one complete row. The parameterized RecordRowsKept suite applies one table
 * change per Change case. It then checks that the snapshot still shows the three original rows,
 * while the table and a fresh snapshot show the change.
 */
#include "meter/records/RecordRows.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <functional>

namespace {

// What a print keeps of a table: the committed rows of the moment it was taken, whatever the
// table does afterwards.
class RecordRowsTest : public ::testing::Test {
protected:
    // The default locale is process-wide, so TearDown resets it to keep other tests from seeing
    // British date formats.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void Add(int no, const char* value) {
        t.Append();
        t.FieldByName("No").SetAsInteger(no);
        // The seconds come from the row number modulo 60, which keeps QTime valid and gives each
        // row its own time: row 2 is at 7:51:02.
        t.FieldByName("DateTime").SetAsDateTime({QDate(2015, 1, 27), QTime(7, 51, no % 60)});
        t.FieldByName("mainValue").SetAsString(value);
        t.Post();
    }
    // Reads one column's display text for every row the snapshot holds.
    static std::vector<QString> Texts(const RecordRows& rows, int column) {
        std::vector<QString> out;
        for (int r = 0; r < rows.Count(); ++r)
            out.push_back(rows.DisplayText(r, column));
        return out;
    }

    TDMFrm dm{true};
    RecordTable& t = *dm.cds560;
    // These are column positions in the main table's field order: No, DateTime, RangMin, RangMax,
    // mainValue.
    static constexpr int No = 0, DateTime = 1, MainValue = 4;
};

TEST_F(RecordRowsTest, HoldsTheCommittedRowsAsTheTableShowsThem) {
    Add(1, "1.234");
    Add(2, "OL");
    // This row is never posted, so the snapshot must leave it out and hold two rows.
    t.Append(); // being filled: not a row yet
    t.FieldByName("mainValue").SetAsString("9.999");
    const RecordRows rows = t.Rows();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(Texts(rows, MainValue), (std::vector<QString>{"1.234", "OL"}));
    // The date text is compared with the table's own text rather than a literal, so the test
    // checks that both are formatted the same way.
    EXPECT_EQ(rows.DisplayText(0, DateTime), t.Values().DisplayText(0, DateTime));
    EXPECT_EQ(rows.DisplayText(1, No), "2");
    // A row index past the end gives empty text rather than an error.
    EXPECT_EQ(rows.DisplayText(2, MainValue), "") << "past the rows held";
    EXPECT_EQ(RecordRows().Count(), 0);
}

// name becomes the test's suffix; apply changes the table after the snapshot is taken.
struct Change {
    const char* name;
    std::function<void(RecordTable&)> apply;
    std::vector<QString> tableAfter; // mainValue of every committed row
};

class RecordRowsKept : public RecordRowsTest, public ::testing::WithParamInterface<Change> {};

// Whatever the table does after the rows were taken, they stay as they were; the table shows
// its own change.
TEST_P(RecordRowsKept, WhenTheTable) {
    Add(1, "1.234");
    Add(2, "2.345");
    Add(3, "3.456");
    const RecordRows rows = t.Rows();
    GetParam().apply(t);
    EXPECT_EQ(Texts(rows, MainValue), (std::vector<QString>{"1.234", "2.345", "3.456"}));
    EXPECT_EQ(Texts(rows, No), (std::vector<QString>{"1", "2", "3"}));
    std::vector<QString> table;
    for (int r = 0; r < t.RecordCount(); ++r)
        table.push_back(t.Values().DisplayText(r, MainValue));
    EXPECT_EQ(table, GetParam().tableAfter);
    // A snapshot taken after the change must match the table, which shows the snapshot is not
    // simply cached.
    EXPECT_EQ(Texts(t.Rows(), MainValue), GetParam().tableAfter) << "rows taken now see the change";
}

INSTANTIATE_TEST_SUITE_P(Changes, RecordRowsKept,
                         ::testing::Values(Change{"GoesOnRecording",
                                                  [](RecordTable& t) {
                                                      t.Append();
                                                      t.FieldByName("mainValue").SetAsString("4.567");
                                                      t.Post();
                                                  },
                                                  {"1.234", "2.345", "3.456", "4.567"}},
                                           Change{"IsEmptied", [](RecordTable& t) { t.EmptyDataSet(); }, {}},
                                           Change{"IsEmptiedAndFilledAgain",
                                                  [](RecordTable& t) {
                                                      // Each Append commits the row before it, and the
                                                      // final Post commits the last, so four rows follow
                                                      // the reset. All four get No 99, while the old
                                                      // snapshot still reads 1 to 3.
                                                      t.EmptyDataSet();
                                                      for (const char* v : {"7", "8", "9", "10"}) {
                                                          t.Append();
                                                          t.FieldByName("mainValue").SetAsString(v);
                                                          t.FieldByName("No").SetAsInteger(99);
                                                      }
                                                      t.Post();
                                                  },
                                                  {"7", "8", "9", "10"}},
                                           Change{"ChangesARowItHolds",
                                                  [](RecordTable& t) {
                                                      // The rows are edited in place without a Post, and
                                                      // the table shows the edits at once. Setting an
                                                      // empty text leaves mainValue empty, so its display
                                                      // text is "".
                                                      t.MoveTo(1);
                                                      t.FieldByName("mainValue").SetAsString("changed");
                                                      t.FieldByName("No").SetAsInteger(42);
                                                      t.MoveTo(2);
                                                      t.FieldByName("mainValue").SetAsString("");
                                                  },
                                                  {"1.234", "changed", ""}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first snapshot sees "1", the second sees "one" and "2", and the later "uno" reaches only the
// table, so each snapshot is independent of the others.
TEST_F(RecordRowsTest, TwoTakenAtDifferentMomentsEachKeepTheirOwn) {
    Add(1, "1");
    const RecordRows first = t.Rows();
    t.MoveTo(0);
    t.FieldByName("mainValue").SetAsString("one");
    Add(2, "2");
    const RecordRows second = t.Rows();
    t.MoveTo(0);
    t.FieldByName("mainValue").SetAsString("uno");
    EXPECT_EQ(Texts(first, MainValue), std::vector<QString>{"1"});
    EXPECT_EQ(Texts(second, MainValue), (std::vector<QString>{"one", "2"}));
    EXPECT_EQ(t.Values().DisplayText(0, MainValue), "uno");
}

} // namespace
