/*
 * Tests a window model that shows a run of consecutive rows of a RecordTable, starting at a top
 * row, and passes on only the changes that touch those rows. The fixture fills a table with ten
 * rows numbered 1 to 10, sizes the window to four rows and points it at the table. It then logs
 * every insertion, removal, cell change and header change as a first and last window row, and
 * counts resets. Tests call Clear just before the step they check, so the logs hold that step's
 * signals only.
 */
#include "meter/records/RecordRowWindow.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// A table of numbered rows and a window over it, with what the window's views are told.
class RecordRowWindowTest : public ::testing::Test {
protected:
    // The signals are connected only after the table is filled and the window attached, so loading
    // the first ten rows is never logged.
    void SetUp() override {
        Add(10);
        window.SetSize(4);
        window.SetSource(&table);
        QObject::connect(&window, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int a, int b) {
                             inserted.push_back({a, b});
                         });
        QObject::connect(&window, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int a, int b) {
            removed.push_back({a, b});
        });
        QObject::connect(&window, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b) {
                             cells.push_back({a.row(), b.row()});
                         });
        QObject::connect(&window, &QAbstractItemModel::headerDataChanged,
                         [this](Qt::Orientation, int a, int b) {
                             sections.push_back({a, b});
                         });
        QObject::connect(&window, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
    void Add(int count) {
        for (int i = 0; i < count; ++i) {
            table.Append();
            // The row being filled is not counted yet, so each new row gets one more than the
            // committed rows: with three posted, the fourth gets No 4.
            table.FieldByName("No").SetAsInteger(table.RecordCount() + 1);
            table.Post();
        }
    }
    void Clear() {
        inserted.clear();
        removed.clear();
        cells.clear();
        sections.clear();
        resets = 0;
    }
    // The No of every row the window holds.
    QStringList Shown() const {
        QStringList no;
        for (int r = 0; r < window.rowCount(); ++r)
            no << window.index(r, 0).data().toString();
        return no;
    }

    // Members are built in declaration order, so the table reference binds after dm exists, and
    // the window is destroyed before the table it watches.
    TDMFrm dm{false};
    RecordTable& table = *dm.cds560;
    RecordRowWindow window;
    Ranges inserted, removed, cells, sections;
    int resets = 0;
};

TEST_F(RecordRowWindowTest, HoldsTheRowsFromItsTopAndMovesOverTheWholeTable) {
    EXPECT_EQ(Shown(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(window.SourceRows(), 10);
    EXPECT_EQ(window.columnCount(), 9);
    EXPECT_EQ(window.headerData(0, Qt::Horizontal).toString(), "No");

    window.SetTop(5);
    EXPECT_EQ(Shown(), (QStringList{"6", "7", "8", "9"}));
    // Moving the top from 0 to 5 replaces the content of all four window rows, so one cell change
    // and one header change cover rows 0 to 3.
    EXPECT_EQ(cells, (Ranges{{0, 3}})) << "every row it holds shows another table row";
    EXPECT_EQ(sections, (Ranges{{0, 3}}));
    EXPECT_EQ(window.SourceRow(1), 6);
    EXPECT_EQ(window.WindowRow(6), 1);
    // With top 5 and size 4 the window holds table rows 5 to 8, so table row 4 lies above it and
    // row 9 below it.
    EXPECT_EQ(window.WindowRow(4), -1);
    EXPECT_EQ(window.WindowRow(9), -1);

    Clear();
    window.SetTop(8);
    EXPECT_EQ(Shown(), (QStringList{"9", "10"}));
    EXPECT_EQ(removed, (Ranges{{2, 3}})) << "past the table's end there is nothing to hold";
    // The top is clamped to the last table row, index 9 of 10, and a negative top is clamped to 0.
    window.SetTop(100);
    EXPECT_EQ(window.Top(), 9) << "kept within the table";
    window.SetTop(-3);
    EXPECT_EQ(window.Top(), 0);
    EXPECT_EQ(Shown(), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(RecordRowWindowTest, TellsItsViewsOnlyWhatTouchesTheRowsItHolds) {
    // The window still has size 4 but holds three rows, so the first appended row lands in window
    // row 3.
    window.SetTop(7); // rows 8 to 10 of 10: room for one more
    Clear();
    Add(1);
    EXPECT_EQ(inserted, (Ranges{{3, 3}})) << "an appended row fills the window";
    EXPECT_EQ(Shown(), (QStringList{"8", "9", "10", "11"}));
    EXPECT_EQ(window.headerData(3, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    EXPECT_EQ(sections, (Ranges{{2, 3}, {3, 3}}))
        << "the indicator left row 10 for row 11, then was committed";

    Clear();
    // The window now holds rows 8 to 11, so the twelfth row falls outside it; only the section of
    // window row 3 changes, because the indicator left it.
    Add(1);
    EXPECT_TRUE(inserted.empty()) << "a row beyond a full window stays out of it";
    EXPECT_EQ(sections, (Ranges{{3, 3}})) << "only the section of the row the indicator left";
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(window.rowCount(), 4);
    EXPECT_EQ(window.SourceRows(), 12);

    Clear();
    // The indicator moves from table row 11 to row 1, and the window holds table rows 7 to 10.
    table.MoveTo(1);
    EXPECT_TRUE(sections.empty()) << "both sections lie outside the window";
    table.MoveTo(8);
    EXPECT_EQ(sections, (Ranges{{1, 1}}));
    // Editing the current row, table row 8, changes only window row 1.
    table.FieldByName("remark").SetAsString("x");
    EXPECT_EQ(cells, (Ranges{{1, 1}}));
}

TEST_F(RecordRowWindowTest, EmptyingTheTableStartsAfreshAndASmallerWindowDropsRows) {
    window.SetTop(5);
    window.SetSize(2);
    EXPECT_EQ(Shown(), (QStringList{"6", "7"}));
    Clear();
    table.EmptyDataSet();
    // Emptying resets the window to the top, but it keeps size 2, so three new rows show only the
    // first two.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(window.Top(), 0);
    EXPECT_EQ(window.rowCount(), 0);
    Add(3);
    EXPECT_EQ(Shown(), (QStringList{"1", "2"}));
}

TEST_F(RecordRowWindowTest, ATableThatGoesFirstLeavesAnEmptyWindow) {
    auto other = std::make_unique<TDMFrm>(false);
    RecordRowWindow w;
    w.SetSource(other->cds560);
    other->cds560->Append();
    // The row being filled counts as a window row even though it is not posted.
    EXPECT_EQ(w.rowCount(), 1);
    // Destroying the data module destroys its table while the window still points at it; the
    // window must then report no rows and no data.
    other.reset();
    EXPECT_EQ(w.rowCount(), 0);
    EXPECT_EQ(w.SourceRows(), 0);
    EXPECT_FALSE(w.index(0, 0).data().isValid());
}

} // namespace
