// The grid's print preview: pages laid out at once and painted only while in sight, drawn as the
// printer draws them, and its commands (pages, zoom, orientation).
#include "ui/grids/GridPrintPreview.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "tests/common/DrawnText.h"
#include "tests/common/PreviewOpening.h"
#include "tests/common/SimLink.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/ui/grids/PrintedRows.h"
#include "ui/grids/PrintPageView.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/grids/TPrintDBGridEh.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <set>

namespace {

// Rows as the recording writes them: No, the time a second apart, the range, a value and its unit.
void FillTable(RecordTable& t, int rows) {
    SuspendedViews suspended(t);
    for (int r = 0; r < rows; ++r) {
        t.Append();
        t.SetInteger(0, r + 1);
        t.SetDateTime(1, {QDate(2015, 1, 27), QTime(7, 51, 3).addSecs(r)});
        t.SetInteger(2, -6);
        t.SetInteger(3, 6);
        t.SetText(4, QString::number((r % 12000 - 6000) / 1000.0, 'f', 3));
        t.SetText(5, QStringLiteral("VDC"));
    }
    t.Post();
}

// A page as the printer draws it, at the printer's resolution: the reference the preview is held to.
QImage PrintedPage(GridPrintPreview& preview, int page) {
    QPrinter& printer = preview.Printer();
    const int dpi = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    QImage image(layout.fullRectPixels(dpi).size(), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(layout.paintRectPixels(dpi).topLeft());
    preview.Pages().PaintPage(p, preview.Pages().LayOut(printer), page);
    return image;
}

class GridPrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        grid.SetDataSet(dm.cds560, TDBGridEh::MainColumns());
        printer.DBGridEh = &grid;
        printer.PageFooterLeft = {QStringLiteral("Print DateTime:&[date] &[time] ")};
        printer.PageFooterCenter = {QStringLiteral("Page:&[Page] ")};
    }
    void TearDown() override {
        delete preview;
        QLocale::setDefault(QLocale::c());
    }
    GridPrintPreview& Open(int rows) {
        FillTable(*dm.cds560, rows);
        preview = printer.Preview(&owner);
        EXPECT_TRUE(WaitUntil([&] { return preview->isVisible(); }));
        return *preview;
    }
    QAction* Action(const char* name) { return preview->findChild<QAction*>(QLatin1String(name)); }
    QString PageNumber() { return preview->findChild<QLineEdit*>("PreviewPageNumber")->text(); }
    QString PageTotal() { return preview->findChild<QLabel*>("PreviewPageTotal")->text(); }

    QWidget owner;
    TDMFrm dm{true};
    TDBGridEh grid{"DBGridEh1"};
    TPrintDBGridEh printer;
    QPointer<GridPrintPreview> preview;
};

// A preview of thousands of pages paints the pages in sight and no other, wherever it is moved.
TEST(PrintPageView, PaintsOnlyThePagesInSight) {
    std::set<int> painted;
    PrintPageView view;
    view.resize(700, 720);
    PrintPageView::Pages pages;
    pages.Count = 10000;
    pages.Paper = QSize(794, 1123);
    pages.Origin = QPoint(38, 38);
    pages.Paint = [&](QPainter& p, int page) {
        painted.insert(page);
        p.drawText(QPoint(0, 20), QString::number(page));
    };
    view.SetPages(pages);
    view.show();
    ASSERT_TRUE(WaitUntil([&] { return view.windowHandle() && view.windowHandle()->isExposed(); }));
    const auto inSight = [&] {
        std::set<int> shown;
        for (int page = 1; page <= 10000; ++page)
            if (view.PageRect(page).intersects(view.viewport()->rect()))
                shown.insert(page);
        return shown;
    };
    for (int page : {1, 5000, 9999, 10000, 2}) {
        painted.clear();
        view.SetCurrentPage(page);
        view.viewport()->repaint();
        EXPECT_EQ(painted, inSight()) << "at page " << page;
        EXPECT_TRUE(painted.count(page)) << page;
        EXPECT_LE(painted.size(), 3u);
    }
    view.SetSpread(PrintPageView::Spread::Facing);
    painted.clear();
    view.SetCurrentPage(7777);
    view.viewport()->repaint();
    EXPECT_EQ(painted, inSight());
    EXPECT_TRUE(painted.count(7777) && painted.count(7778)) << "facing pages: two side by side";
}

// What the preview draws is what the printer draws: at 100 % every pixel of the page in sight, in
// the user's formats.
class PreviewDrawing : public GridPrintPreviewTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PreviewDrawing, PageInSightIsThePrintedPage) {
    ScopedUserLocale user(GetParam(), QLocale(QString::fromLatin1(GetParam()).section('.', 0, 0)));
    GridPrintPreview& p = Open(500);
    ASSERT_GE(p.PageCount(), 3);
    p.resize(900, 720);
    p.View().SetZoomFactor(1.0);
    p.View().SetCurrentPage(2);
    ASSERT_TRUE(WaitUntil([&] { return p.View().CurrentPage() == 2; }));
    const QImage printed = PrintedPage(p, 2);
    const QImage shown = p.View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect page = p.View().PageRect(2);
    ASSERT_EQ(page.size(), printed.size()) << "at 100 % a page on the screen is the paper's size";
    const QRect seen = page & shown.rect();
    ASSERT_GT(seen.height(), 300);
    int differ = 0;
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        for (int x = seen.left(); x <= seen.right(); ++x)
            differ += shown.pixel(x, y) != printed.pixel(x - page.left(), y - page.top());
    EXPECT_EQ(differ, 0);
    // The part of the page drawn holds the table: lines and text, not a blank page.
    int dark = 0;
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        for (int x = seen.left(); x <= seen.right(); ++x)
            dark += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(dark, 2000);
    p.View().SetFit(PrintPageView::Fit::Width);
    p.View().SetCurrentPage(1);
    WaitUntil([] { return false; }, 50);
    p.grab().save(QDir::temp().filePath(QStringLiteral("qv560_grid_preview_%1.png").arg(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Locales, PreviewDrawing, ::testing::Values("C.UTF-8", "de_DE.UTF-8"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST_F(GridPrintPreviewTest, PagesOfTheRowsOfTheMomentWhileTheTableGoesOn) {
    GridPrintPreview& p = Open(300);
    const int pages = p.PageCount();
    const QImage before = PrintedPage(p, pages);
    FillTable(*dm.cds560, 700);
    dm.cds560->EmptyDataSet();
    FillTable(*dm.cds560, 10);
    EXPECT_EQ(p.Pages().Rows.Count(), 300);
    EXPECT_EQ(p.Pages().Cell(299, 0), "300");
    EXPECT_EQ(p.PageCount(), pages);
    EXPECT_EQ(PrintedPage(p, pages), before);
}

TEST_F(GridPrintPreviewTest, PageCommandsMoveThroughThePagesAndShowWhereTheyAre) {
    GridPrintPreview& p = Open(1000);
    const int pages = p.PageCount();
    ASSERT_GT(pages, 10);
    EXPECT_EQ(PageTotal(), QStringLiteral(" / %1 ").arg(pages));
    EXPECT_EQ(PageNumber(), "1");
    const struct {
        const char* action;
        int page;
    } steps[] = {{"actionNextPage", 2},
                 {"actionNextPage", 3},
                 {"actionLastPage", pages},
                 {"actionNextPage", pages},
                 {"actionPreviousPage", pages - 1},
                 {"actionFirstPage", 1},
                 {"actionPreviousPage", 1}};
    for (const auto& s : steps) {
        Action(s.action)->trigger();
        EXPECT_EQ(p.View().CurrentPage(), s.page) << s.action;
        EXPECT_EQ(PageNumber(), QString::number(s.page)) << s.action;
    }
    auto* number = preview->findChild<QLineEdit*>("PreviewPageNumber");
    number->setText(QString::number(pages / 2));
    emit number->editingFinished();
    EXPECT_EQ(p.View().CurrentPage(), pages / 2);
    // Scrolling moves the current page too.
    p.View().verticalScrollBar()->setValue(p.View().verticalScrollBar()->maximum());
    EXPECT_EQ(PageNumber(), QString::number(pages));
}

TEST_F(GridPrintPreviewTest, LandscapeLaysThePagesOutAgainWithFewerRowsEach) {
    GridPrintPreview& p = Open(1000);
    const int portrait = p.PageCount();
    Action("actionLastPage")->trigger();
    Action("actionLandscape")->trigger();
    EXPECT_EQ(p.Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_GT(p.PageCount(), portrait);
    EXPECT_EQ(PageTotal(), QStringLiteral(" / %1 ").arg(p.PageCount()));
    EXPECT_EQ(p.View().PageCount(), p.PageCount());
    const GridPrintPages::Layout layout = p.Pages().LayOut(p.Printer());
    EXPECT_EQ((1000 + layout.RowsPerPage - 1) / layout.RowsPerPage, p.PageCount());
    Action("actionPortrait")->trigger();
    EXPECT_EQ(p.PageCount(), portrait);
}

TEST_F(GridPrintPreviewTest, ZoomCommandsLeaveFittingAndFitCommandsComeBack) {
    GridPrintPreview& p = Open(200);
    ASSERT_TRUE(Action("actionFitPage")->isChecked()) << "the whole page in sight, as Qt's own preview opens";
    EXPECT_LE(p.View().PageRect(1).height(), p.View().viewport()->height());
    const double page = p.View().ZoomFactor();
    Action("actionFitWidth")->trigger();
    EXPECT_FALSE(Action("actionFitPage")->isChecked());
    const double fitted = p.View().ZoomFactor();
    EXPECT_GT(fitted, page);
    EXPECT_NEAR(p.View().PageRect(1).width(), p.View().viewport()->width() - 20, 2)
        << "the page fills the width";
    Action("actionZoomIn")->trigger();
    EXPECT_NEAR(p.View().ZoomFactor(), fitted * 1.25, 1e-9);
    EXPECT_FALSE(Action("actionFitWidth")->isChecked());
    auto* zoom = preview->findChild<QComboBox*>("PreviewZoom");
    ASSERT_TRUE(zoom->currentText().endsWith('%'));
    EXPECT_NEAR(QLocale().toDouble(zoom->currentText().chopped(1)), fitted * 125, 0.05)
        << zoom->currentText().toStdString();
    zoom->setEditText("200%");
    emit zoom->lineEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(p.View().ZoomFactor(), 2.0);
    EXPECT_EQ(zoom->currentText(), "200%");
    Action("actionFitPage")->trigger();
    EXPECT_DOUBLE_EQ(p.View().ZoomFactor(), page);
    Action("actionFitWidth")->trigger();
    EXPECT_DOUBLE_EQ(p.View().ZoomFactor(), fitted);
}

} // namespace

namespace {

// What the preview draws on each of its pages, through the painter its view paints pages with.
std::vector<DrawnText::Page> PreviewPages(GridPrintPreview& preview) {
    const PrintPageView::Pages& shown = preview.View().Shown();
    std::vector<DrawnText::Page> pages;
    for (int n = 1; n <= shown.Count; ++n) {
        DrawnText::Recorder page(shown.Paper, shown.Dpi);
        {
            QPainter painter(&page);
            painter.translate(shown.Origin);
            shown.Paint(painter, n);
        }
        pages.push_back(page.Drawn());
    }
    return pages;
}

// Page 1 rows 1 to N, page 2 from N + 1 ...: none skipped, none repeated, none running into the
// footer, in portrait and in landscape (fewer rows a page).
TEST_F(GridPrintPreviewTest, EachPageShowsTheRowsAfterThoseOfThePageBefore) {
    QPrinter probe;
    const int rows = printer.Pages({}).LayOut(probe).RowsPerPage * 5 / 2;
    GridPrintPreview& p = Open(rows);
    ASSERT_EQ(p.PageCount(), 3);
    PrintedRows::ExpectRowsInOrder(PreviewPages(p), rows);
    Action("actionLandscape")->trigger();
    ASSERT_GE(p.PageCount(), 4);
    PrintedRows::ExpectRowsInOrder(PreviewPages(p), rows);
}

// Facing pages with an odd and an even number of pages: at the last pair the page number shows
// its left page, Next and Last are off and Previous goes to the pair before; zooming out until
// several pairs are in sight, or in, keeps the pair in sight and its number.
class FacingPages : public GridPrintPreviewTest, public ::testing::WithParamInterface<int> {};

TEST_P(FacingPages, TheLastPairItsNumberAndItsCommands) {
    const int pages = GetParam();
    {
        QPrinter probe;
        const int perPage = printer.Pages({}).LayOut(probe).RowsPerPage;
        GridPrintPreview& p = Open(perPage * (pages - 1) + 1);
        ASSERT_EQ(p.PageCount(), pages);
    }
    const int lastPair = pages % 2 ? pages : pages - 1;
    GridPrintPreview& p = *preview;
    p.resize(900, 700);
    Action("actionFacingPages")->trigger();
    const auto expectAtLastPair = [&](const char* after) {
        EXPECT_EQ(PageNumber(), QString::number(lastPair)) << after;
        EXPECT_EQ(p.View().CurrentPage(), lastPair) << after;
        EXPECT_TRUE(p.View().PageRect(lastPair).intersects(p.View().viewport()->rect())) << after;
        EXPECT_FALSE(Action("actionNextPage")->isEnabled()) << after;
        EXPECT_FALSE(Action("actionLastPage")->isEnabled()) << after;
        EXPECT_TRUE(Action("actionPreviousPage")->isEnabled()) << after;
        EXPECT_TRUE(Action("actionFirstPage")->isEnabled()) << after;
    };
    Action("actionLastPage")->trigger();
    expectAtLastPair("Last");
    for (int i = 0; i < 6; ++i)
        Action("actionZoomOut")->trigger();
    ASSERT_GT(p.View().viewport()->height(), 3 * p.View().PageRect(1).height()) << "several pairs in sight";
    expectAtLastPair("zoomed out");
    Action("actionPreviousPage")->trigger();
    EXPECT_EQ(PageNumber(), QString::number(lastPair - 2));
    EXPECT_TRUE(Action("actionNextPage")->isEnabled());
    Action("actionNextPage")->trigger();
    expectAtLastPair("Next");
    for (int i = 0; i < 12; ++i)
        Action("actionZoomIn")->trigger();
    ASSERT_GT(p.View().PageRect(1).height(), p.View().viewport()->height()) << "a page taller than the view";
    expectAtLastPair("zoomed in");
    Action("actionFirstPage")->trigger();
    EXPECT_EQ(PageNumber(), "1");
    EXPECT_FALSE(Action("actionPreviousPage")->isEnabled());
    Action("actionNextPage")->trigger();
    EXPECT_EQ(PageNumber(), "3") << "a pair at a time";
    EXPECT_TRUE(p.View().PageRect(3).intersects(p.View().viewport()->rect()));
}

INSTANTIATE_TEST_SUITE_P(Pages, FacingPages, ::testing::Values(7, 8),
                         [](const auto& info) { return info.param % 2 ? "Odd" : "Even"; });

// Facing pages scrolled through by the scroll bar: the current page is the left page of the pair
// that takes the most of the view, the number shown is its number, and both pages of that pair
// are in sight.
TEST_F(GridPrintPreviewTest, ScrolledFacingPagesMakeTheLeftPageOfThePairInSightCurrent) {
    GridPrintPreview& p = Open(1000);
    ASSERT_GT(p.PageCount(), 12);
    p.resize(900, 700);
    Action("actionFacingPages")->trigger();
    Action("actionFitWidth")->trigger();
    PrintPageView& view = p.View();
    QScrollBar* bar = view.verticalScrollBar();
    const int rowHeight = view.PageRect(3).top() - view.PageRect(1).top();
    ASSERT_GT(rowHeight, view.viewport()->height() / 2) << "a pair takes most of the view";
    const struct {
        int pair;     // 1: pages 1 and 2
        double below; // how far below the view's top the pair's top stands, in the view's heights
        int current;
    } steps[] = {{2, 0.7, 1}, {3, 0.1, 5}, {5, 0.05, 9}, {4, 0.7, 5}, {2, -0.2, 3}, {6, 0.3, 11}, {1, 0.0, 1}};
    Action("actionNextPage")->trigger(); // pages 3 and 4 brought to the top, then scrolled away from
    ASSERT_EQ(PageNumber(), "3");
    for (const auto& s : steps) {
        const int left = 2 * s.pair - 1;
        bar->setValue(bar->value() + view.PageRect(left).top() - int(s.below * view.viewport()->height()));
        const std::string at = "pair " + std::to_string(s.pair) + ", " + std::to_string(s.below);
        EXPECT_EQ(view.CurrentPage(), s.current) << at;
        EXPECT_EQ(PageNumber(), QString::number(s.current)) << at;
        for (const int page : {s.current, s.current + 1})
            EXPECT_TRUE(view.PageRect(page).intersects(view.viewport()->rect())) << at << ": page " << page;
    }
}

// Zooming, and one page or two a row, keep the page in sight in the middle of the print too.
TEST_F(GridPrintPreviewTest, ZoomingKeepsThePageInSight) {
    GridPrintPreview& p = Open(1000);
    ASSERT_GT(p.PageCount(), 12);
    p.resize(900, 700);
    p.View().SetCurrentPage(9);
    const auto expectPage = [&](int page, const char* after) {
        EXPECT_EQ(PageNumber(), QString::number(page)) << after;
        EXPECT_TRUE(p.View().PageRect(page).intersects(p.View().viewport()->rect())) << after;
    };
    for (int i = 0; i < 8; ++i)
        Action("actionZoomIn")->trigger();
    expectPage(9, "zoomed in");
    for (int i = 0; i < 14; ++i)
        Action("actionZoomOut")->trigger();
    expectPage(9, "zoomed out");
    Action("actionFacingPages")->trigger();
    expectPage(9, "facing");
    Action("actionFitWidth")->trigger();
    expectPage(9, "fit width");
    Action("actionSinglePage")->trigger();
    expectPage(9, "single");
    Action("actionFitPage")->trigger();
    expectPage(9, "fit page");
}

// However small the screen and however large the tool bar's icons, the preview opens within the
// screen, with its whole tool bar where the screen allows.
class GridPreviewOpening : public GridPrintPreviewTest, public ::testing::WithParamInterface<int> {};

TEST_P(GridPreviewOpening, PreviewOpensWithinTheScreenWithItsWholeToolBar) {
    PreviewOpening::ToolBarIcons icons(GetParam());
    PreviewOpening::ExpectOpenedWithinTheScreenWithItsWholeToolBar(Open(300));
}

INSTANTIATE_TEST_SUITE_P(Icons, GridPreviewOpening, ::testing::Values(0, 32, 48, 96), [](const auto& info) {
    return info.param ? "Icons" + std::to_string(info.param) : std::string("StylesOwn");
});

} // namespace
