// "Print View" clicked twice, the clicks queued as the X server delivers them: one preview opens;
// a click once it is open brings it to the front instead of opening another.
#include "tests/desktop/DesktopFixture.h"

#include "meter/records/RecordTable.h"
#include "ui/grids/GridPrintPreview.h"

#include <QApplication>
#include <QToolButton>

namespace {

class PrintViewTwiceTest : public DesktopFixture {};

TEST_F(PrintViewTwiceTest, TwoQueuedClicksOpenOnePreviewAndALaterClickBringsItToTheFront) {
    StartOnScreen(MeterModel::C);
    RecordTable& table = Table();
    for (int r = 1; r <= 5000; ++r) { // a preview that takes a moment to make
        table.Append();
        table.SetInteger(0, r);
    }
    table.Post();
    for (const int delayMs : {20, 120}) {
        XClick(Button("spBtnPrint"), 2, delayMs);
        ASSERT_TRUE(WaitForX());
        ASSERT_TRUE(
            WaitUntil([this] { return !window->findChildren<GridPrintPreview*>().isEmpty(); }, 20000));
        Serve(300); // whatever else the clicks bring
        const auto previews = window->findChildren<GridPrintPreview*>();
        ASSERT_EQ(previews.size(), 1u) << delayMs << " ms apart";
        GridPrintPreview* preview = previews.front();

        // In front of it the main window, then "Print View" again: the preview comes back.
        window->activateWindow();
        ASSERT_TRUE(WaitUntil([this] { return window->isActiveWindow(); }, 10000));
        Button("spBtnPrint")->click();
        EXPECT_EQ(window->findChildren<GridPrintPreview*>(), previews);
        EXPECT_TRUE(WaitUntil([&] { return preview->isActiveWindow(); }, 10000));
        preview->close();
        ASSERT_TRUE(WaitUntil([this] { return window->findChildren<GridPrintPreview*>().isEmpty(); }, 10000));
    }
}

} // namespace
