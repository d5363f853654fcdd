// The main grid follows the live recording through the main window: the new row is current, it
// alone carries the row indicator, and it is scrolled into sight, also after the user chose an
// earlier row; the views hold only the rows in sight, and scrolling and keys reach every row.
#include "meter/records/RecordRowWindow.h"
#include "meter/records/RecordTable.h"
#include "tests/meter/live/LiveCoreFixture.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/grids/TDBGridEh.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class GridFollowsRecording : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        Start(MeterModel::C);
        grid = window->findChild<TDBGridEh*>(QStringLiteral("DBGridEh1"));
        ASSERT_NE(grid, nullptr);
    }

    // Live readings through the window's receive handler and the frame timer, values that differ.
    void Receive(int count) {
        for (int i = 0; i < count; ++i) {
            const QByteArray frame = live::LiveFrame(live::Reading().Value(float(++value) / 1000).Payload());
            window->CP21101ReceiveData(reinterpret_cast<const uint8_t*>(frame.constData()),
                                       uint32_t(frame.size()));
            window->Core().Receiver().tmr1Timer();
        }
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // The rows whose header section shows a row indicator.
    std::vector<int> MarkedRows() {
        std::vector<int> rows;
        for (int row = 0; row < Table().rowCount(); ++row)
            if (!Table().headerData(row, Qt::Vertical).toString().isEmpty())
                rows.push_back(row);
        return rows;
    }

    // The table row the grid marks as current, -1 when it marks none.
    int MarkedByGrid() {
        const QModelIndex current = grid->currentIndex();
        return current.isValid() ? grid->RowWindow()->SourceRow(current.row()) : -1;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(grid, &press);
    }

    TDBGridEh* grid = nullptr;
    int value = 0;
};

TEST_F(GridFollowsRecording, NewRowIsCurrentMarkedAndInSight) {
    Receive(300);
    const int last = Table().RecordCount() - 1;
    ASSERT_EQ(last, 299);
    EXPECT_EQ(Table().RecNo(), last);
    EXPECT_EQ(MarkedByGrid(), last);
    EXPECT_EQ(MarkedRows(), std::vector<int>{last}) << "the indicator has left every earlier row";
    EXPECT_EQ(Table().headerData(last, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    EXPECT_TRUE(grid->RowInSight(last));
    EXPECT_FALSE(grid->RowInSight(0));
    EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 300 - grid->FullRows())
        << "the scroll bar counts table rows";

    // The views hold the rows in sight only, the frozen columns the same ones.
    EXPECT_LE(grid->model()->rowCount(), grid->FullRows() + 1);
    EXPECT_EQ(grid->model()->headerData(grid->currentIndex().row(), Qt::Vertical).toString(),
              QStringLiteral("\u25B6"));
    auto* frozen = grid->findChild<QTableView*>(QStringLiteral("DBGridEh1Frozen"));
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->model(), grid->model());
    EXPECT_EQ(frozen->rowAt(1), grid->rowAt(1)) << "the frozen columns show the grid's rows";
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QString::number(grid->TopRow() + 1))
        << "the first row in sight shows its own No";
}

TEST_F(GridFollowsRecording, ScrollingLooksElsewhereWithoutChangingTheCurrentRow) {
    Receive(300);
    grid->verticalScrollBar()->setValue(0);
    EXPECT_EQ(grid->TopRow(), 0);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "1");
    EXPECT_EQ(Table().RecNo(), 299) << "scrolling does not move the current row";
    EXPECT_EQ(MarkedByGrid(), -1) << "the current row is out of sight";
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    EXPECT_EQ(MarkedByGrid(), 299) << "and marked again when it comes back";
}

TEST_F(GridFollowsRecording, ARowChosenByTheUserGivesWayToTheNextReading) {
    Receive(300);
    grid->verticalScrollBar()->setValue(3);
    grid->setCurrentIndex(grid->model()->index(0, 0)); // a click on the first row in sight, the fourth
    QApplication::processEvents();
    EXPECT_EQ(Table().RecNo(), 3) << "choosing a row makes it the table's current row";
    EXPECT_EQ(MarkedByGrid(), 3);
    EXPECT_EQ(MarkedRows(), std::vector<int>{3});
    EXPECT_TRUE(grid->RowInSight(3));
    EXPECT_FALSE(grid->RowInSight(299));

    Receive(1);
    EXPECT_EQ(Table().RecNo(), 300) << "appending makes the new row current";
    EXPECT_EQ(MarkedByGrid(), 300);
    EXPECT_EQ(MarkedRows(), std::vector<int>{300});
    EXPECT_TRUE(grid->RowInSight(300));
}

TEST_F(GridFollowsRecording, KeysWalkEveryRowOfTheTable) {
    Receive(300);
    std::vector<int> current;
    Table().AfterScroll = [&](RecordTable& t) { current.push_back(t.RecNo()); };
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    EXPECT_EQ(current, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(MarkedByGrid(), 1);
    EXPECT_TRUE(grid->RowInSight(1));
    EXPECT_LE(grid->TopRow(), 1);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Table().RecNo(), 1 + grid->FullRows());
    EXPECT_TRUE(grid->RowInSight(Table().RecNo()));
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Table().RecNo(), 299);
    EXPECT_TRUE(grid->RowInSight(299));
    Key(Qt::Key_Down);
    EXPECT_EQ(Table().RecNo(), 299) << "the last row stays current";
    Table().AfterScroll = nullptr;
}

TEST_F(GridFollowsRecording, ClearAllRecordEmptiesTheGridAndTheNextReadingIsRowOne) {
    Receive(50);
    Table().EmptyDataSet();
    QApplication::processEvents();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
    Receive(1);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(MarkedByGrid(), 0);
    EXPECT_EQ(MarkedRows(), std::vector<int>{0});
}

} // namespace
