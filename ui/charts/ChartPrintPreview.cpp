#include "ui/charts/ChartPrintPreview.h"

#include "meter/records/FileDialogState.h"
#include "ui/printing/PrintTarget.h"
#include "ui/seams/MessageSeam.h"
#include "ui/style/PreviewSize.h"

#include <QAction>
#include <QCoreApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace {

void PaintChart(QPainter& painter, const QRect& page, QWidget* chart) {
    const QSize size = chart->size();
    if (size.isEmpty())
        return;
    const double scale = std::min(double(page.width()) / size.width(), double(page.height()) / size.height());
    painter.scale(scale, scale);
    chart->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

// The preview's own print command, found by its text.
QAction* PrintAction(QPrintPreviewDialog& preview) {
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Prints the chart where the user chooses; true when it was printed. A failure is shown.
bool PrintFromPreview(QPrinter& printer, QWidget* chart, FileDialogState& pdfFile, QWidget* parent) {
    const std::unique_ptr<PrintTarget> target = PrintTarget::Ask(printer, 1, 1, pdfFile, parent);
    if (!target)
        return false;
    bool printed = false;
    if (target->Begin() && target->Ok()) {
        // The end of the painter writes the page; only then can the target finish.
        printed = PrintChart(&target->Device(), chart) && target->Ok() && target->Finish();
    }
    if (!printed)
        MessageSeam::ShowError(target->ErrorString(), parent);
    return printed;
}

} // namespace

bool PrintChart(QPagedPaintDevice* device, QWidget* chart) {
    QPainter painter;
    if (!painter.begin(device))
        return false;
    PaintChart(painter, device->pageLayout().paintRectPixels(device->logicalDpiX()), chart);
    return painter.end();
}

void ShowChartPrintPreview(QWidget* owner, QWidget* chart, const QString& caption, FileDialogState& pdfFile) {
    {
        auto preview = std::make_unique<QPrintPreviewDialog>(owner);
        preview->setObjectName(QStringLiteral("ChartPreview"));
        preview->setWindowTitle(caption.isEmpty() ? QString::fromLatin1(kChartPreviewCaption) : caption);
        QPrinter& printer = *preview->printer();
        printer.setPageOrientation(chart->width() > chart->height() ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
        // Left to itself, the preview of a landscape page opens as a strip with the page too small to
        // read; it opens at the size of the grid's preview instead (the dialog centres itself on its
        // owner), wide enough for its tool bar.
        const QToolBar* bar = preview->findChild<QToolBar*>();
        preview->resize(
            PreviewOpeningSize(owner ? owner->screen() : chart->screen(), bar ? bar->sizeHint().width() : 0));
        QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                         [chart](QPrinter* shown) { PrintChart(shown, chart); });
        // Its print command prints our way: its own would write a PDF file in place, the old one
        // lost when the print fails, and ask the desktop's file dialog directly.
        QPrintPreviewDialog* dialog = preview.get();
        if (QAction* print = PrintAction(*dialog)) {
            QObject::disconnect(print, &QAction::triggered, dialog, nullptr);
            QObject::connect(print, &QAction::triggered, dialog, [dialog, &printer, chart, &pdfFile] {
                if (PrintFromPreview(printer, chart, pdfFile, dialog))
                    dialog->accept();
            });
        }
        preview->exec();
    }
    chart->update();
}
