#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"
#include "meter/records/TDMFrm.h"
#include "tests/common/ZoneAndLocale.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class RecordTableTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    TDMFrm dm{true};
    RecordTable& t = *dm.cds560;
};

TEST_F(RecordTableTest, DataModuleCreatesOpenEmptyTablesPerModel) {
    EXPECT_TRUE(dm.cds560->Active());
    EXPECT_EQ(dm.cds560->RecordCount(), 0);
    ASSERT_NE(dm.cds_2, nullptr);
    EXPECT_EQ(dm.cds_2->FieldCount(), 6);
    TDMFrm ab(false);
    EXPECT_EQ(ab.cds_2, nullptr) << "models without pulse output have the main table only";
    EXPECT_EQ(ab.cds560->FieldCount(), 9);
}

TEST_F(RecordTableTest, ColumnsAreFoundWithoutRegardToCase) {
    t.Append();
    t.FieldByName("MainValue").SetAsString("1.234");
    t.FieldByName("rangMin").SetAsInteger(-6);
    EXPECT_EQ(t.FieldByName("MAINVALUE").AsString(), "1.234");
    EXPECT_EQ(t.FieldByName("RangMin").AsInteger(), -6);
    EXPECT_THROW(t.FieldByName("nope"), RecordTableError);
}

TEST_F(RecordTableTest, RowIsFilledThenCommittedAndAppendCommitsTheRowBeingFilled) {
    t.Append();
    EXPECT_TRUE(t.Filling());
    EXPECT_EQ(t.RecordCount(), 0) << "a row being filled is not counted";
    t.Append();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.RecNo(), 1) << "the new row is current";
    t.Post();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_FALSE(t.Filling());
}

TEST_F(RecordTableTest, EmptyValuesReadAsEmptyTextZeroOrNoValue) {
    t.Append();
    EXPECT_TRUE(t.FieldByName("No").IsNull());
    EXPECT_EQ(t.FieldByName("No").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("No").AsString(), "");
    EXPECT_EQ(t.FieldByName("auxValue").AsString(), "");
    EXPECT_FALSE(t.FieldByName("DateTime").AsDateTime().IsValid());
    EXPECT_THROW(t.FieldByName("mainValue").AsFloat(), RecordTableError) << "no main value, no number";
    t.FieldByName("auxValue").SetAsString("x");
    t.FieldByName("auxValue").SetAsString("");
    EXPECT_TRUE(t.FieldByName("auxValue").IsNull()) << "an empty text leaves the column empty";
}

TEST_F(RecordTableTest, TextIsCutToTwentyCharactersAndKeepsNonAscii) {
    t.Append();
    t.FieldByName("mainUnit").SetAsString(QString::fromUtf8("MΩ°C-0123456789ABCDEFGHIJ"));
    EXPECT_EQ(t.FieldByName("mainUnit").AsString(), QString::fromUtf8("MΩ°C-0123456789ABCDE"));
}

// A character outside the Basic Multilingual Plane takes two of the twenty: the cut never keeps
// half of it, which a saved file could only write as "?" and an import give back changed.
TEST_F(RecordTableTest, TextCutKeepsNoHalfCharacter) {
    const QString clef = QString::fromUtf8("\U0001D11E");
    ASSERT_EQ(clef.size(), 2);
    t.Append();
    t.FieldByName("mainUnit").SetAsString(QStringLiteral("0123456789012345678") + clef);
    EXPECT_EQ(t.FieldByName("mainUnit").AsString(), QStringLiteral("0123456789012345678"));
    t.FieldByName("mainUnit").SetAsString(QStringLiteral("012345678901234567") + clef + QStringLiteral("x"));
    EXPECT_EQ(t.FieldByName("mainUnit").AsString(), QStringLiteral("012345678901234567") + clef);
}

struct ConversionCase {
    const char* column;
    const char* text;
    const char* message;
};

class RecordTableConversion : public RecordTableTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(RecordTableConversion, TextThatDoesNotConvertIsAnErrorNamingIt) {
    const ConversionCase c = GetParam();
    t.Append();
    try {
        t.FieldByName(c.column).SetAsString(c.text);
        FAIL() << "no error";
    } catch (const RecordTableError& e) {
        EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_TRUE(t.FieldByName(c.column).IsNull());
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordTableConversion,
                         ::testing::Values(ConversionCase{"No", "1.5", "'1.5' is not a valid integer value"},
                                           ConversionCase{"RangMax", "abc", "'abc' is not a valid integer value"},
                                           ConversionCase{"DateTime", "13/45/2015 1:00:00 AM",
                                                          "'13/45/2015 1:00:00 AM' is not a valid date and time"}));

TEST_F(RecordTableTest, DateTimeKeepsMillisecondsAndReadsLocaleText) {
    t.Append();
    const DateAndTime when{QDate(2015, 1, 27), QTime(7, 51, 3, 250)};
    t.FieldByName("DateTime").SetAsDateTime(when);
    EXPECT_EQ(t.FieldByName("DateTime").AsDateTime(), when);
    EXPECT_EQ(t.FieldByName("DateTime").AsString(), "1/27/2015 7:51:03 AM");
    t.FieldByName("DateTime").SetAsString("1/27/2015 7:51:04 PM");
    EXPECT_EQ(t.FieldByName("DateTime").AsDateTime(), (DateAndTime{QDate(2015, 1, 27), QTime(19, 51, 4)}));
}

TEST_F(RecordTableTest, WalkVisitsEveryRowInOrderAndRunsTheAfterScrollHook) {
    std::vector<int> seen;
    t.AfterScroll = [&](RecordTable& table) { seen.push_back(table.RecNo()); };
    for (int i = 1; i <= 3; ++i) {
        t.Append();
        t.FieldByName("No").SetAsInteger(i);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2})) << "appending makes the new row current";
    seen.clear();
    std::vector<int> numbers;
    for (t.First(); !t.Eof(); t.Next())
        numbers.push_back(t.FieldByName("No").AsInteger());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(t.RecordCount(), 3) << "First commits the row being filled";
    EXPECT_EQ(t.RecNo(), 2) << "after the walk the last row is current";
}

TEST_F(RecordTableTest, SuspendedViewsSeeNothingUntilTheLastResume) {
    int inserted = 0;
    QObject::connect(&t, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    t.DisableControls();
    t.DisableControls();
    t.Append();
    t.FieldByName("No").SetAsInteger(1);
    t.Append();
    EXPECT_EQ(t.rowCount(), 0);
    t.EnableControls();
    EXPECT_EQ(t.rowCount(), 0) << "still suspended once";
    EXPECT_EQ(inserted, 0);
    t.EnableControls();
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_EQ(inserted, 1) << "brought up to date at once";
    t.EnableControls(); // a resume without a suspension does nothing
    EXPECT_FALSE(t.ControlsDisabled());
    t.DisableControls();
    EXPECT_TRUE(t.ControlsDisabled());
    t.EnableControls();
    EXPECT_EQ(t.data(t.index(0, 0)).toString(), "1");
}

// What the views are told, in order: inserted rows, changed cells and header sections, each as its
// first and last row.
struct ViewLog {
    explicit ViewLog(RecordTable& t) {
        QObject::connect(&t, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int last) { Inserted.push_back({first, last}); });
        QObject::connect(&t, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b) { Cells.push_back({a.row(), b.row()}); });
        QObject::connect(&t, &QAbstractItemModel::headerDataChanged,
                         [this](Qt::Orientation o, int first, int last) {
                             EXPECT_EQ(o, Qt::Vertical);
                             Sections.push_back({first, last});
                         });
        QObject::connect(&t, &QAbstractItemModel::modelReset, [this] { ++Resets; });
    }
    void Clear() {
        Inserted.clear();
        Cells.clear();
        Sections.clear();
        Resets = 0;
    }
    using Ranges = std::vector<std::pair<int, int>>;
    Ranges Inserted, Cells, Sections;
    int Resets = 0;
};

// The row indicator as the views draw it: "row:mark" for every row that has one.
QStringList Indicators(const RecordTable& t) {
    QStringList marks;
    for (int row = 0; row < t.rowCount(); ++row) {
        const QString mark = t.headerData(row, Qt::Vertical).toString();
        if (!mark.isEmpty())
            marks << QStringLiteral("%1:%2").arg(row).arg(mark);
    }
    return marks;
}

TEST_F(RecordTableTest, ViewsHearOfTheNewRowAndOfTheIndicatorsTwoSectionsOnly) {
    for (int i = 1; i <= 5; ++i) {
        t.Append();
        t.FieldByName("No").SetAsInteger(i);
        t.Post();
    }
    ViewLog log(t);
    using R = ViewLog::Ranges;

    // A row appended and filled while the views look on: the indicator moves from the last row to
    // the new one as "*", each cell set is shown, and committing turns the "*" into the marker.
    t.Append();
    EXPECT_EQ(log.Inserted, (R{{5, 5}}));
    EXPECT_EQ(log.Sections, (R{{4, 5}}));
    EXPECT_EQ(Indicators(t), QStringList{"5:*"});
    t.FieldByName("No").SetAsInteger(6);
    t.FieldByName("mainValue").SetAsString("1.234");
    EXPECT_EQ(log.Cells, (R{{5, 5}, {5, 5}}));
    t.Post();
    EXPECT_EQ(log.Sections, (R{{4, 5}, {5, 5}}));
    EXPECT_EQ(Indicators(t), QStringList{"5:\u25B6"});

    // A reading as the live recording appends it, views suspended: one insertion, one header
    // change over the indicator's old and new section, no cell changes.
    log.Clear();
    t.DisableControls();
    t.Append();
    t.FieldByName("No").SetAsInteger(7);
    t.FieldByName("mainValue").SetAsString("1.235");
    t.Post();
    t.EnableControls();
    EXPECT_EQ(log.Inserted, (R{{6, 6}}));
    EXPECT_EQ(log.Sections, (R{{5, 6}}));
    EXPECT_TRUE(log.Cells.empty());

    // A row chosen far away: its section and the one left, not the rows between; a neighbour: one
    // change over both.
    log.Clear();
    t.MoveTo(1);
    t.MoveTo(2);
    EXPECT_EQ(log.Sections, (R{{6, 6}, {1, 1}, {1, 2}}));
    EXPECT_EQ(Indicators(t), QStringList{"2:\u25B6"});

    // While suspended the indicator may wander; the views hear of where they saw it and where it
    // ends up.
    log.Clear();
    t.DisableControls();
    t.MoveTo(4);
    t.MoveTo(0);
    EXPECT_TRUE(log.Sections.empty());
    t.EnableControls();
    EXPECT_EQ(log.Sections, (R{{2, 2}, {0, 0}}));

    // Emptying resets the views: no section of the rows that are gone is announced.
    log.Clear();
    t.EmptyDataSet();
    EXPECT_EQ(log.Resets, 1);
    EXPECT_TRUE(log.Sections.empty());
    t.Append();
    t.Post();
    EXPECT_EQ(log.Inserted, (R{{0, 0}}));
    EXPECT_EQ(log.Sections, (R{{0, 0}, {0, 0}}));
    EXPECT_EQ(Indicators(t), QStringList{"0:\u25B6"});
}

// The end of a long import tells the views of its rows a slice at a time, letting the window
// paint between slices; a resume that is not the last, or a short one, tells nothing or all at once.
TEST_F(RecordTableTest, LastResumeOfManyRowsTellsTheViewsInSlices) {
    std::vector<std::pair<int, int>> told;
    QObject::connect(&t, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { told.emplace_back(first, last); });
    std::vector<int> rowsAtPauses;
    const auto pause = [&] { rowsAtPauses.push_back(t.rowCount()); };
    t.DisableControls();
    t.DisableControls();
    for (int i = 0; i < 600001; ++i)
        t.Append();
    t.EnableControls(pause);
    EXPECT_TRUE(told.empty() && rowsAtPauses.empty()) << "still suspended once";
    t.EnableControls(pause);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 249999}, {250000, 499999}, {500000, 600000}}));
    EXPECT_EQ(rowsAtPauses, (std::vector<int>{250000, 500000}));
    EXPECT_EQ(t.rowCount(), 600001);
    EXPECT_EQ(t.RecordCount(), 600000) << "the last row is still being filled";
    told.clear();
    t.DisableControls();
    t.Append();
    t.EnableControls(pause);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{600001, 600001}}));
}

TEST_F(RecordTableTest, EmptyDiscardsEveryRowAlsoOneBeingFilled) {
    t.Append();
    t.Post();
    t.Append();
    t.EmptyDataSet();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.StoredRows(), 0);
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_EQ(t.RecNo(), -1);
    t.First();
    EXPECT_TRUE(t.Eof());
    EXPECT_THROW(t.FieldByName("No").SetAsInteger(1), RecordTableError) << "no current row";
}

} // namespace
