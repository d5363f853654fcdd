/*
 * Paints a chart widget onto a paged device and hosts a modal preview dialog over its own
 * QPrinter. PrintChart is the one painting path, used both by the view's paintRequested and by the
 * real print, so the page previewed is the page printed. The dialog builds its tool bar, keeps the
 * fit and orientation checks in step with the view through ShowState, and sends every print
 * command through a PrintTarget that it checks at each stage. ShowChartPrintPreview scopes the
 * dialog so it is destroyed before the chart is repainted.
 */
#include "ui/charts/ChartPrintPreview.h"

#include "meter/records/FileDialogState.h"
#include "ui/printing/PrintTarget.h"
#include "ui/seams/MessageSeam.h"
#include "ui/style/PreviewSize.h"
#include "ui/style/PreviewToolBar.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// An empty widget size returns without painting, which also keeps the divisions below off zero.
void PaintChart(QPainter& painter, const QRect& page, QWidget* chart) {
    const QSize size = chart->size();
    if (size.isEmpty())
        return;
    // The smaller ratio keeps the aspect: a chart of 800x400 on a page of 1600x1200 pixels gives
    // min(2, 3) = 2, drawing it 1600x800 from the top left.
    const double scale = std::min(double(page.width()) / size.width(), double(page.height()) / size.height());
    painter.scale(scale, scale);
    // Only DrawChildren is passed, so the widget's window background is not filled onto the page.
    chart->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

// A zoom command's step, as the grid's preview has it.
constexpr double ZoomStep = 1.25;

} // namespace

bool PrintChart(QPagedPaintDevice* device, QWidget* chart) {
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // The page's paint rectangle in device pixels at the device's logical DPI, so the scale maps
    // widget pixels to page pixels.
    PaintChart(painter, device->pageLayout().paintRectPixels(device->logicalDpiX()), chart);
    return painter.end();
}

ChartPrintPreview::ChartPrintPreview(QWidget* owner, QWidget* chart, FileDialogState& pdfFile)
    : QDialog(owner), FChart(chart), FPdfFile(pdfFile), FPrinter(std::make_unique<QPrinter>()) {
    setObjectName(QStringLiteral("ChartPreview"));
    setWindowTitle(QString::fromLatin1(kChartPreviewCaption));
    setSizeGripEnabled(true);
    // A square chart, neither wider nor higher, gets a portrait page.
    FPrinter->setPageOrientation(chart->width() > chart->height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    FView = new QPrintPreviewWidget(FPrinter.get(), this);
    FView->setObjectName(QStringLiteral("ChartPreviewPage"));
    connect(FView, &QPrintPreviewWidget::paintRequested, this,
            [chart](QPrinter* shown) { PrintChart(shown, chart); });
    // Keeps the checks in step when the view changes its page or layout.
    connect(FView, &QPrintPreviewWidget::previewChanged, this, &ChartPrintPreview::ShowState);
    FView->fitInView(); // the whole page in sight
    BuildToolBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(FView, 1);
    // Needs BuildToolBar first; before it the fit and orientation actions are null.
    ShowState();
    // Left to itself, the preview of a landscape page opens as a strip with the page too small to
    // read; it opens at the size of the grid's preview instead (the dialog centres itself on its
    // owner), wide enough for its tool bar.
    resize(PreviewOpeningSize(owner ? owner->screen() : chart->screen(), FToolBar->sizeHint().width()));
}

ChartPrintPreview::~ChartPrintPreview() {
    // Otherwise the QDialog base destructor would delete the view as a child, after the FPrinter
    // member had already destroyed the printer.
    delete FView; // before the printer it shows
}

void ChartPrintPreview::BuildToolBar() {
    auto* bar = new PreviewToolBar(this);
    FToolBar = bar;

    const PreviewToolBar::Pair fit = bar->AddFitCommands();
    FFitWidth = fit.First;
    FFitPage = fit.Second;
    connect(FFitWidth, &QAction::triggered, FView, &QPrintPreviewWidget::fitToWidth);
    connect(FFitPage, &QAction::triggered, FView, &QPrintPreviewWidget::fitInView);
    // Zooming ends fitting; the view does not say so.
    connect(bar->AddCommand("actionZoomOut", "zoom-out", QStringLiteral("Zoom out")), &QAction::triggered, this,
            [this] {
                // Each click divides the zoom by ZoomStep, 1.25; ShowState then clears the fit
                // checks.
                FView->zoomOut(ZoomStep);
                ShowState();
            });
    connect(bar->AddCommand("actionZoomIn", "zoom-in", QStringLiteral("Zoom in")), &QAction::triggered, this,
            [this] {
                FView->zoomIn(ZoomStep);
                ShowState();
            });
    bar->addSeparator();

    const PreviewToolBar::Pair orientation = bar->AddOrientationCommands();
    FPortrait = orientation.First;
    FLandscape = orientation.Second;
    // The view's slots change the page orientation, and previewChanged then updates the checks.
    connect(FPortrait, &QAction::triggered, FView, &QPrintPreviewWidget::setPortraitOrientation);
    connect(FLandscape, &QAction::triggered, FView, &QPrintPreviewWidget::setLandscapeOrientation);
    bar->addSeparator();

    const PreviewToolBar::PrintCommands print = bar->AddPrintCommands();
    connect(print.PageSetup, &QAction::triggered, this, &ChartPrintPreview::PageSetup);
    connect(print.Print, &QAction::triggered, this, &ChartPrintPreview::Print);
}

void ChartPrintPreview::ShowState() {
    FFitWidth->setChecked(FView->zoomMode() == QPrintPreviewWidget::FitToWidth);
    FFitPage->setChecked(FView->zoomMode() == QPrintPreviewWidget::FitInView);
    const bool landscape = FView->orientation() == QPageLayout::Landscape;
    FPortrait->setChecked(!landscape);
    FLandscape->setChecked(landscape);
}

void ChartPrintPreview::PageSetup() {
    QPageSetupDialog dialog(FPrinter.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        FView->updatePreview();
}

void ChartPrintPreview::Print() {
    // Ask picks the printer or the PDF file; a null target, as on a cancelled dialog, makes
    // PrintOn do nothing.
    PrintOn(PrintTarget::Ask(*FPrinter, 1, 1, FPdfFile, this));
}

void ChartPrintPreview::PrintThroughDialog() {
    PrintOn(PrintTarget::AskPrintDialog(*FPrinter, 1, 1, this));
}

void ChartPrintPreview::PrintToFile() {
    PrintOn(PrintTarget::AskPdfFile(*FPrinter, FPdfFile, this));
}

void ChartPrintPreview::PrintOn(std::unique_ptr<PrintTarget> target) {
    if (!target)
        return;
    // The end of the painter writes the page; only then can the target finish.
    if (target->Begin() && target->Ok() && PrintChart(&target->Device(), FChart) && target->Ok() &&
        target->Finish()) {
        // Only a complete print closes the preview; any failing step shows the target's error and
        // leaves the preview open for another try.
        accept();
        return;
    }
    MessageSeam::ShowError(target->ErrorString(), this);
}

void ShowChartPrintPreview(QWidget* owner, QWidget* chart, const QString& caption, FileDialogState& pdfFile) {
    {
        // Scoped to the block so the dialog, its view and printer are gone before the chart is
        // updated.
        ChartPrintPreview preview(owner, chart, pdfFile);
        if (!caption.isEmpty())
            preview.setWindowTitle(caption);
        preview.exec();
    }
    chart->update();
}
