#include "ui/charts/ChartPrintPreview.h"

#include "ui/style/PreviewSize.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

bool PrintChart(QPrinter* printer, QWidget* chart) {
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QSize size = chart->size();
    if (size.isEmpty())
        return true;
    const double scale = std::min(double(page.width()) / size.width(), double(page.height()) / size.height());
    painter.scale(scale, scale);
    chart->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return painter.end();
}

void ShowChartPrintPreview(QWidget* owner, QWidget* chart, const QString& caption) {
    {
        auto preview = std::make_unique<QPrintPreviewDialog>(owner);
        preview->setObjectName(QStringLiteral("ChartPreview"));
        preview->setWindowTitle(caption.isEmpty() ? QString::fromLatin1(kChartPreviewCaption) : caption);
        preview->printer()->setPageOrientation(chart->width() > chart->height() ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
        // Left to itself, the preview of a landscape page opens as a strip with the page too small to
        // read; it opens at the size of the grid's preview instead (the dialog centres itself on its
        // owner).
        preview->resize(PreviewOpeningSize(owner ? owner->screen() : chart->screen()));
        QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                         [chart](QPrinter* printer) { PrintChart(printer, chart); });
        preview->exec();
    }
    chart->update();
}
