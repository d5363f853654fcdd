// Printing the chart: its preview and the print from it, to a PDF file written whole.
#include "tests/common/FileFaults.h"
#include "tests/ui/charts/ChartPanelFixture.h"
#include "ui/charts/ChartPrintPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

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

// The preview's print command, as where no printer is installed: the PDF file chosen in the save
// dialog, moved in whole through the file writer; the preview closes after it. On a disk that
// cannot hold it the print says why, the old file stays whole and the preview stays open.
class ChartPrintFromPreview : public ChartPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChartPrintFromPreview, WritesThePdfFileWholeOrSaysWhy) {
    const bool fullDisk = GetParam();
    FileFaults::FullDisk disk("size=256k");
    if (fullDisk && !disk.Usable())
        GTEST_SKIP() << "no file system can be mounted here";
    QTemporaryDir dir;
    const QString folder = fullDisk ? disk.Path() : dir.path();
    const QString name = folder + "/chart.pdf";
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    if (fullDisk)
        disk.Fill(2048);
    Record(*charts, 300);
    int dialogs = 0;
    FileDialogSeam::SetHandler([&](FileDialogSeam::Mode mode, FileDialogState& state) {
        ++dialogs;
        EXPECT_EQ(mode, FileDialogSeam::Mode::Save);
        EXPECT_EQ(state.Filter, "PDF files|*.pdf");
        state.FileName = name;
        return true;
    });
    QStringList shown;
    MessageSeam::SetHandler([&](MessageSeam::Kind, const QString&, const QString& text, auto) {
        shown << text;
        return QMessageBox::Ok;
    });
    bool found = false, closedByPrint = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        for (QAction* action : preview->findChildren<QAction*>())
            if (action->text() == "Print") {
                found = true;
                action->trigger();
                break;
            }
        closedByPrint = !preview->isVisible();
        if (preview->isVisible())
            preview->reject();
    });
    charts->spBtnViewBmpClick();
    ASSERT_TRUE(found);
    EXPECT_EQ(dialogs, 1);
    QFile pdf(name);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.removeAll("filler");
    EXPECT_EQ(files, QStringList{"chart.pdf"}) << "nothing left beside it";
    if (fullDisk) {
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(name)) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains("No space left on device")) << shown[0].toStdString();
        EXPECT_EQ(bytes, "old");
        EXPECT_FALSE(closedByPrint);
    } else {
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
        EXPECT_TRUE(closedByPrint);
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, ChartPrintFromPreview, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Full" : "Roomy"; });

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
