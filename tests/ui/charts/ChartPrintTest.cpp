// Printing the chart: its preview and the print from it, to a PDF file written whole.
#include "tests/common/FailingPrint.h"
#include "tests/common/FileFaults.h"
#include "tests/common/PreviewOpening.h"
#include "tests/ui/charts/ChartPanelFixture.h"
#include "ui/charts/ChartPrintPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The preview's Print on its tool bar, as shown: a button in sight, not behind the bar's
// extension; a failure of the test where there is none.
QToolButton* PrintButton(ChartPrintPreview& preview) {
    auto* bar = preview.findChild<QToolBar*>();
    auto* action = preview.findChild<QAction*>("actionPrint");
    auto* button = bar && action ? qobject_cast<QToolButton*>(bar->widgetForAction(action)) : nullptr;
    if (!button || !button->isVisible() || !bar->rect().contains(button->geometry())) {
        ADD_FAILURE() << "the chart preview shows no Print button";
        return nullptr;
    }
    return button;
}

TEST_F(ChartPanelTest, PrintViewShowsThePreviewWithItsCaption) {
    Record(*charts, 50);
    QString caption;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            caption = w->windowTitle();
            w->close();
        }
    });
    charts->spBtnViewBmpClick();
    EXPECT_EQ(caption, "KORVA Chart Print...");
}

// The preview opens at a size where the page can be read: not a strip with the page at a few per
// cent, whatever the shape of the chart.
TEST_F(ChartPanelTest, PrintViewOpensWhereThePageCanBeRead) {
    Record(*charts, 300);
    for (const QSize chartSize : {QSize(760, 480), QSize(400, 600)}) {
        window.resize(chartSize.width() + 620, chartSize.height() + 240);
        QApplication::processEvents();
        QSize opened;
        double zoom = 0;
        QRect available;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            QApplication::processEvents();
            opened = w->size();
            available = w->screen()->availableGeometry();
            if (auto* view = w->findChild<QPrintPreviewWidget*>())
                zoom = view->zoomFactor();
            if (chartSize.width() > chartSize.height())
                w->grab().save(QDir::temp().filePath("qv560_chart_preview.png"));
            w->close();
        });
        charts->spBtnViewBmpClick();
        EXPECT_GE(opened.width(), std::min(700, available.width() * 9 / 10) - 1);
        EXPECT_GE(opened.height(), std::min(720, available.height() * 9 / 10) - 1);
        EXPECT_LE(opened.height(), available.height());
        EXPECT_GE(zoom, 0.35) << "the page is drawn too small to read";
    }
}

// Where the preview draws the page: the white of the paper in its view.
QRect DrawnPage(ChartPrintPreview& preview) {
    QApplication::processEvents();
    QWidget* view = preview.findChild<QGraphicsView*>()->viewport();
    const QImage shown = view->grab().toImage();
    QRect page;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 255, 255))
                page |= QRect(x, y, 1, 1);
    return page;
}

// The preview's commands act on the page drawn: it opens in landscape with the whole page in
// sight; fit width fills the view's width; zooming leaves fitting; portrait turns the page and
// fit page brings it whole into sight again.
TEST_F(ChartPanelTest, PreviewCommandsActOnThePageDrawn) {
    Record(*charts, 300);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ChartPrintPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        opened = true;
        const auto action = [&](const char* name) { return preview->findChild<QAction*>(name); };
        const QRect view = preview->findChild<QGraphicsView*>()->viewport()->rect();
        QRect page = DrawnPage(*preview);
        EXPECT_TRUE(action("actionFitPage")->isChecked());
        EXPECT_TRUE(action("actionLandscape")->isChecked());
        EXPECT_GT(page.width(), page.height());
        EXPECT_TRUE(view.contains(page)) << "the whole page in sight";
        EXPECT_GT(page.width(), view.width() / 2) << "the page drawn large enough to read";

        action("actionFitWidth")->trigger();
        page = DrawnPage(*preview);
        EXPECT_TRUE(action("actionFitWidth")->isChecked());
        EXPECT_FALSE(action("actionFitPage")->isChecked());
        EXPECT_GT(page.width(), view.width() * 9 / 10) << "the page fills the width";
        const int fitted = page.width();

        action("actionZoomIn")->trigger();
        page = DrawnPage(*preview);
        EXPECT_FALSE(action("actionFitWidth")->isChecked());
        EXPECT_FALSE(action("actionFitPage")->isChecked());
        EXPECT_GT(page.width(), fitted) << "zoomed in beyond the view";

        action("actionPortrait")->trigger();
        action("actionFitPage")->trigger();
        page = DrawnPage(*preview);
        EXPECT_EQ(preview->Printer().pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_TRUE(action("actionPortrait")->isChecked());
        EXPECT_TRUE(action("actionFitPage")->isChecked());
        EXPECT_LT(page.width(), page.height());
        EXPECT_TRUE(view.contains(page)) << "the whole page in sight";
        preview->reject();
    });
    charts->spBtnViewBmpClick();
    EXPECT_TRUE(opened);
}

// However small the screen and however large the tool bar's icons, the preview opens within the
// screen, with its whole tool bar where the screen allows.
class ChartPreviewOpening : public ChartPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChartPreviewOpening, PreviewOpensWithinTheScreenWithItsWholeToolBar) {
    PreviewOpening::ToolBarIcons icons(GetParam());
    Record(*charts, 300);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<ChartPrintPreview*>(QApplication::activeModalWidget())) {
            opened = true;
            PreviewOpening::ExpectOpenedWithinTheScreenWithItsWholeToolBar(*preview);
            preview->reject();
        }
    });
    charts->spBtnViewBmpClick();
    EXPECT_TRUE(opened);
}

INSTANTIATE_TEST_SUITE_P(Icons, ChartPreviewOpening, ::testing::Values(0, 32, 48, 96), [](const auto& info) {
    return info.param ? "Icons" + std::to_string(info.param) : std::string("StylesOwn");
});

// The preview's print command, as where no printer is installed: the PDF file chosen in the save
// dialog, or in the print dialog, moved in whole through the file writer; the preview closes after
// it. On a disk that cannot hold it (full, or the file larger than the system lets a file grow)
// the print says why, the old file stays whole and the preview stays open.
struct ChartPrintCase {
    const char* name;
    int error; // 0: room enough
    bool printDialog;
    friend void PrintTo(const ChartPrintCase& c, std::ostream* os) { *os << c.name; }
};
class ChartPrintFromPreview : public ChartPanelTest, public ::testing::WithParamInterface<ChartPrintCase> {};

TEST_P(ChartPrintFromPreview, WritesThePdfFileWholeOrSaysWhy) {
    const ChartPrintCase& c = GetParam();
    FileFaults::FullDisk disk("size=256k");
    std::unique_ptr<FileFaults::FileSizeLimit> limit;
    if (c.error == ENOSPC && !disk.Usable())
        GTEST_SKIP() << "no file system can be mounted here";
    QTemporaryDir dir;
    const QString folder = c.error == ENOSPC ? disk.Path() : dir.path();
    const QString name = folder + "/chart.pdf";
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    Record(*charts, 300);
    int dialogs = 0, printDialogs = 0;
    FileDialogSeam::SetHandler([&](FileDialogSeam::Mode mode, FileDialogState& state) {
        ++dialogs;
        EXPECT_EQ(mode, FileDialogSeam::Mode::Save);
        EXPECT_EQ(state.Filter, "PDF files|*.pdf");
        state.FileName = name;
        return true;
    });
    PrintDialogSeam::SetHandler([&](QPrinter& printer, int minPage, int maxPage) {
        ++printDialogs;
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(maxPage, 1);
        printer.setOutputFileName(name);
        return true;
    });
    QStringList shown;
    MessageSeam::SetHandler([&](MessageSeam::Kind, const QString&, const QString& text, auto) {
        shown << text;
        return QMessageBox::Ok;
    });
    bool opened = false, closedByPrint = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ChartPrintPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        opened = true;
        preview->Printer().setOutputFormat(QPrinter::PdfFormat);
        if (c.error == ENOSPC)
            disk.Fill(2048);
        else if (c.error == EFBIG)
            limit = std::make_unique<FileFaults::FileSizeLimit>(2048);
        if (c.printDialog)
            preview->PrintThroughDialog();
        else if (QToolButton* print = PrintButton(*preview))
            print->click();
        limit.reset();
        closedByPrint = !preview->isVisible();
        if (preview->isVisible())
            preview->reject();
    });
    charts->spBtnViewBmpClick();
    ASSERT_TRUE(opened);
    EXPECT_EQ(dialogs, c.printDialog ? 0 : 1);
    EXPECT_EQ(printDialogs, c.printDialog ? 1 : 0);
    QFile pdf(name);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.removeAll("filler");
    EXPECT_EQ(files, QStringList{"chart.pdf"}) << "nothing left beside it";
    if (c.error) {
        EXPECT_EQ(shown,
                  QStringList{QStringLiteral("Cannot write %1: %2.").arg(name, qt_error_string(c.error))});
        EXPECT_EQ(bytes, "old");
        EXPECT_FALSE(closedByPrint);
    } else {
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
        EXPECT_TRUE(closedByPrint);
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, ChartPrintFromPreview,
                         ::testing::Values(ChartPrintCase{"Roomy", 0, false},
                                           ChartPrintCase{"Full", ENOSPC, false},
                                           ChartPrintCase{"SizeLimit", EFBIG, false},
                                           ChartPrintCase{"RoomyPrintDialog", 0, true},
                                           ChartPrintCase{"SizeLimitPrintDialog", EFBIG, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A painter that cannot end on the page (the page not written) fails the chart's print.
TEST_F(ChartPanelTest, APageThatCannotBeEndedFailsThePrint) {
    Record(*charts, 50);
    for (const bool endFails : {false, true}) {
        FailingPrint::Pages page(0, endFails);
        EXPECT_EQ(PrintChart(&page, charts->cht2), !endFails);
    }
}

TEST_F(ChartPanelTest, ChartPrintsToPdf) {
    Record(*charts, 200);
    charts->cht2->Refresh();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("chart.pdf"));
    ASSERT_TRUE(PrintChart(&printer, charts->cht2));
    QFile pdf(dir.filePath("chart.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(5), "%PDF-");
    EXPECT_GT(pdf.size(), 2000);
}

} // namespace
