/*
 * Shows a record grid's pages in a page view, with a tool bar that changes fitting, zoom,
 * orientation, current page and spread, and prints the pages. LayOut is where the printer's page
 * and the pages' Layout meet. It re-lays the pages and pushes the page count, paper size, origin
 * and a paint callback to the view and the tool bar. It runs again after the orientation commands,
 * page setup or the print dialog change the printer. Printing hands a PrintTarget and a
 * GridPrintJob to the event loop under a progress dialog, and PrintEnded lets them go after the
 * job's Finished has returned.
 */
#include "ui/grids/GridPrintPreview.h"

#include "ui/grids/GridPrintJob.h"
#include "ui/grids/PrintPageView.h"
#include "ui/printing/PdfFile.h"
#include "ui/printing/PrintTarget.h"
#include "ui/seams/MessageSeam.h"
#include "ui/style/PreviewSize.h"
#include "ui/style/PreviewToolBar.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString Percent(double factor) {
    const double p = factor * 100;
    // One decimal is shown only when the percentage is not whole: 0.125 shows "12.5%", 1.0 shows
    // "100%", and 1.0004 gives 100.04, which rounds to "100%".
    return QLocale().toString(p, 'f', std::abs(p - std::round(p)) < 0.05 ? 0 : 1) + QLatin1Char('%');
}

} // namespace

GridPrintPreview::GridPrintPreview(GridPrintPages pages, QWidget* parent)
    : QDialog(parent), FPages(std::move(pages)), FPrinter(std::make_unique<QPrinter>()) {
    setObjectName(QStringLiteral("PrintDBGridEh1Preview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    // When freed on close, the dialog also destroys the job and the target through their owning
    // pointers; closeEvent cancels the job first.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    // Keeps the state of the PDF save dialog across prints from this preview.
    FPdfFile = PdfFile::SaveDialog(QStringLiteral("dlgPrintToPdf"));

    FView = new PrintPageView(this);
    BuildToolBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(FView, 1);
    connect(FView, &PrintPageView::CurrentPageChanged, this, &GridPrintPreview::ShowCurrentPage);
    connect(FView, &PrintPageView::ZoomChanged, this, &GridPrintPreview::ShowZoom);
    // LayOut writes to the tool bar's actions, validator and label, so it runs only after
    // BuildToolBar.
    LayOut();
    // The opening size comes from the parent's screen when there is a parent, given the tool bar's
    // preferred width.
    resize(PreviewOpeningSize(parent ? parent->screen() : screen(), FToolBar->sizeHint().width()));
    FView->setFocus();
}

GridPrintPreview::~GridPrintPreview() = default;

bool GridPrintPreview::Printing() const {
    return FJob && FJob->Running();
}

void GridPrintPreview::BuildToolBar() {
    auto* bar = new PreviewToolBar(this);
    FToolBar = bar;

    const PreviewToolBar::Pair fit = bar->AddFitCommands();
    fit.Second->setChecked(true); // the whole page in sight, as Qt's own preview opens
    FView->SetFit(PrintPageView::Fit::Page);
    connect(fit.First, &QAction::triggered, this,
            [this](bool on) { FView->SetFit(on ? PrintPageView::Fit::Width : PrintPageView::Fit::None); });
    connect(fit.Second, &QAction::triggered, this,
            [this](bool on) { FView->SetFit(on ? PrintPageView::Fit::Page : PrintPageView::Fit::None); });

    FZoom = new QComboBox(bar);
    FZoom->setObjectName(QStringLiteral("PreviewZoom"));
    FZoom->setEditable(true);
    // NoInsert keeps typed zooms out of the list; ZoomEdited parses the text instead.
    FZoom->setInsertPolicy(QComboBox::NoInsert);
    FZoom->setMinimumContentsLength(7);
    for (double f : {0.125, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0})
        FZoom->addItem(Percent(f));
    bar->addWidget(FZoom);
    connect(FZoom->lineEdit(), &QLineEdit::editingFinished, this, &GridPrintPreview::ZoomEdited);
    // Picking an item and finishing an edit go through the same parser, because the items are
    // percentages in the same format.
    connect(FZoom, &QComboBox::activated, this, &GridPrintPreview::ZoomEdited);
    FFitting = fit.Group;
    // A manual zoom unchecks any checked fit action first. The steps 0.8 and 1.25 undo each other:
    // zooming out from 100% gives 80%, and zooming in again gives 100%.
    const auto zoomBy = [this](double by) {
        if (QAction* fitting = FFitting->checkedAction())
            fitting->setChecked(false);
        FView->SetZoomFactor(FView->ZoomFactor() * by);
    };
    connect(bar->AddCommand("actionZoomOut", "zoom-out", QStringLiteral("Zoom out")), &QAction::triggered, this,
            [zoomBy] { zoomBy(0.8); });
    connect(bar->AddCommand("actionZoomIn", "zoom-in", QStringLiteral("Zoom in")), &QAction::triggered, this,
            [zoomBy] { zoomBy(1.25); });
    bar->addSeparator();

    const PreviewToolBar::Pair orientation = bar->AddOrientationCommands();
    FPortrait = orientation.First;
    FLandscape = orientation.Second;
    connect(FPortrait, &QAction::triggered, this, [this] { SetOrientation(QPageLayout::Portrait); });
    connect(FLandscape, &QAction::triggered, this, [this] { SetOrientation(QPageLayout::Landscape); });
    bar->addSeparator();

    FFirstPage = bar->AddCommand("actionFirstPage", "go-first", QStringLiteral("First page"));
    FPreviousPage = bar->AddCommand("actionPreviousPage", "go-previous", QStringLiteral("Previous page"));
    connect(FFirstPage, &QAction::triggered, this, [this] { FView->SetCurrentPage(1); });
    // Previous and Next move by a whole row of pages, so the spread keeps the same pages side by
    // side.
    connect(FPreviousPage, &QAction::triggered, this,
            [this] { FView->SetCurrentPage(FView->CurrentPage() - FView->PagesPerRow()); });
    FPageEdit = new QLineEdit(bar);
    FPageEdit->setObjectName(QStringLiteral("PreviewPageNumber"));
    FPageEdit->setAlignment(Qt::AlignRight);
    FPageEdit->setFixedWidth(FPageEdit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
    // The upper bound is set to the page count in LayOut; 1 to 1 holds only until then.
    FPageNumbers = new QIntValidator(1, 1, FPageEdit);
    FPageEdit->setValidator(FPageNumbers);
    FPageTotal = new QLabel(bar);
    FPageTotal->setObjectName(QStringLiteral("PreviewPageTotal"));
    bar->addWidget(FPageEdit);
    bar->addWidget(FPageTotal);
    connect(FPageEdit, &QLineEdit::editingFinished, this,
            [this] { FView->SetCurrentPage(FPageEdit->text().toInt()); });
    FNextPage = bar->AddCommand("actionNextPage", "go-next", QStringLiteral("Next page"));
    FLastPage = bar->AddCommand("actionLastPage", "go-last", QStringLiteral("Last page"));
    connect(FNextPage, &QAction::triggered, this,
            [this] { FView->SetCurrentPage(FView->CurrentPage() + FView->PagesPerRow()); });
    connect(FLastPage, &QAction::triggered, this, [this] { FView->SetCurrentPage(FView->PageCount()); });
    bar->addSeparator();

    const PreviewToolBar::Pair modes =
        bar->AddChoice({"actionSinglePage", "view-pages-single", QStringLiteral("Show single page")},
                       {"actionFacingPages", "view-pages-facing", QStringLiteral("Show facing pages")},
                       PreviewToolBar::Checked::One);
    QAction* single = modes.First;
    QAction* facing = modes.Second;
    single->setChecked(true);
    connect(single, &QAction::triggered, this, [this] { FView->SetSpread(PrintPageView::Spread::Single); });
    connect(facing, &QAction::triggered, this, [this] { FView->SetSpread(PrintPageView::Spread::Facing); });
    bar->addSeparator();

    const PreviewToolBar::PrintCommands print = bar->AddPrintCommands();
    connect(print.PageSetup, &QAction::triggered, this, &GridPrintPreview::PageSetup);
    connect(print.Print, &QAction::triggered, this, &GridPrintPreview::Print);
}

void GridPrintPreview::LayOut() {
    // This also sets the printer's margins, before the page rectangles below are read.
    FLayout = FPages.LayOut(*FPrinter);
    const int dpi = FPrinter->resolution();
    const QPageLayout page = FPrinter->pageLayout();
    PrintPageView::Pages shown;
    shown.Count = FLayout.Pages;
    shown.Paper = page.fullRectPixels(dpi).size();
    shown.Origin = page.paintRectPixels(dpi).topLeft();
    shown.Dpi = dpi;
    // The callback captures this, not a copy, so the view paints through the preview's current
    // FLayout.
    shown.Paint = [this](QPainter& p, int n) { FPages.PaintPage(p, FLayout, n); };
    FView->SetPages(std::move(shown));
    const bool landscape = page.orientation() == QPageLayout::Landscape;
    FPortrait->setChecked(!landscape);
    FLandscape->setChecked(landscape);
    // The page edit accepts only 1 to the page count.
    FPageNumbers->setTop(FLayout.Pages);
    FPageTotal->setText(QStringLiteral(" / %1 ").arg(FLayout.Pages));
    // Page and zoom are shown again so the navigation actions match the new page count.
    ShowCurrentPage(FView->CurrentPage());
    ShowZoom(FView->ZoomFactor());
}

void GridPrintPreview::ShowCurrentPage(int page) {
    FPageEdit->setText(QString::number(page));
    // A page is last when its row reaches past the count: with 10 pages two to a row, page 9 gives
    // 9 + 2 > 10, so Next and Last are disabled.
    const bool first = page <= 1, last = page + FView->PagesPerRow() > FView->PageCount();
    FFirstPage->setEnabled(!first);
    FPreviousPage->setEnabled(!first);
    FNextPage->setEnabled(!last);
    FLastPage->setEnabled(!last);
}

void GridPrintPreview::ShowZoom(double factor) {
    FZoom->setEditText(Percent(factor));
}

void GridPrintPreview::ZoomEdited() {
    QString text = FZoom->currentText().trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    // The parse follows the locale's decimal sign, and "150 %" also parses because the text is
    // trimmed again after the sign is cut.
    const double percent = QLocale().toDouble(text.trimmed(), &ok);
    // Unparsable text, zero or a negative value leaves the zoom as it was; ShowZoom below puts the
    // view's percentage back in the box either way.
    if (ok && percent > 0) {
        if (QAction* fitting = FFitting->checkedAction())
            fitting->setChecked(false);
        FView->SetZoomFactor(percent / 100);
    }
    ShowZoom(FView->ZoomFactor());
}

void GridPrintPreview::SetOrientation(QPageLayout::Orientation orientation) {
    FPrinter->setPageOrientation(orientation);
    LayOut();
}

void GridPrintPreview::PageSetup() {
    QPageSetupDialog dialog(FPrinter.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        LayOut();
}

void GridPrintPreview::Print() {
    // A printer in the native format is a system printer; the other format means PDF output.
    if (FPrinter->outputFormat() == QPrinter::NativeFormat)
        PrintThroughDialog();
    else
        PrintToFile();
}

void GridPrintPreview::PrintThroughDialog() {
    // A second print while one runs is ignored.
    if (Printing())
        return;
    std::unique_ptr<PrintTarget> target = PrintTarget::AskPrintDialog(*FPrinter, 1, FLayout.Pages, this);
    if (!target)
        return;
    LayOut(); // the dialog may have chosen other paper
    int first = 1, last = FLayout.Pages;
    // Pages outside the layout are clamped: with 5 pages, a range of 3 to 9 prints 3 to 5, and a
    // range of 8 to 9 prints only page 5.
    if (FPrinter->printRange() == QPrinter::PageRange && FPrinter->fromPage() > 0) {
        first = std::clamp(FPrinter->fromPage(), 1, FLayout.Pages);
        last = std::clamp(FPrinter->toPage(), first, FLayout.Pages);
    }
    PrintPages(std::move(target), first, last);
}

void GridPrintPreview::PrintToFile() {
    if (Printing())
        return;
    if (std::unique_ptr<PrintTarget> target = PrintTarget::AskPdfFile(*FPrinter, FPdfFile, this))
        PrintPages(std::move(target), 1, FLayout.Pages);
}

void GridPrintPreview::PrintPages(std::unique_ptr<PrintTarget> target, int first, int last) {
    // The target is stored before the job is made, because the job keeps a reference to it.
    FTarget = std::move(target);
    FJob = std::make_unique<GridPrintJob>(
        *FTarget, [this](QPainter& p, int n) { FPages.PaintPage(p, FLayout, n); }, first, last);
    if (!FJob->Start()) {
        // The job goes before the target it refers to, and the error is read from the target
        // before the target is freed.
        FJob.reset();
        MessageSeam::ShowError(FTarget->ErrorString(), this);
        FTarget.reset();
        return;
    }
    // The tool bar is off while printing, so no re-layout changes FLayout under the paint
    // callback.
    FToolBar->setEnabled(false);
    auto* progress =
        new QProgressDialog(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, FJob->Total(), this);
    progress->setObjectName(QStringLiteral("PrintProgress"));
    progress->setWindowTitle(windowTitle());
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoClose(false);
    // The dialog neither closes nor resets itself when its value reaches the total; PrintEnded
    // hides it and deletes it.
    progress->setAutoReset(false);
    // Prints shorter than half a second show no progress dialog.
    progress->setMinimumDuration(500);
    FProgress = progress;
    connect(FJob.get(), &GridPrintJob::Progress, progress, [progress](int printed, int total) {
        progress->setLabelText(QStringLiteral("Printing page %1 of %2").arg(printed).arg(total));
        progress->setValue(printed);
    });
    // Its Cancel button, or Escape, which rejects it without that button's signal.
    connect(progress, &QProgressDialog::canceled, FJob.get(), &GridPrintJob::Cancel);
    connect(progress, &QDialog::rejected, FJob.get(), &GridPrintJob::Cancel);
    connect(FJob.get(), &GridPrintJob::Finished, this, &GridPrintPreview::PrintEnded);
}

void GridPrintPreview::PrintEnded(GridPrintJob::Outcome outcome) {
    // FProgress is a QPointer, so it reads null once the dialog has been deleted.
    if (FProgress) {
        FProgress->hide();
        FProgress->deleteLater();
    }
    FToolBar->setEnabled(true);
    // The job and its target are let go once its signal has returned; a PDF file not finished
    // goes with its target, the old file staying as it was.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Only if no new print has started in between; such a print keeps its job and target.
            if (!Printing()) {
                FJob.reset();
                FTarget.reset();
            }
        },
        Qt::QueuedConnection);
    // FTarget is still held here, because its release is queued above.
    if (outcome == GridPrintJob::Outcome::Failed)
        MessageSeam::ShowError(FTarget->ErrorString(), this);
}

void GridPrintPreview::closeEvent(QCloseEvent* event) {
    // A running job stops and emits Finished with Cancelled, and PrintEnded handles that before
    // the dialog closes.
    if (FJob)
        FJob->Cancel();
    QDialog::closeEvent(event);
}
