#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The chart print preview: a modal preview of chart with caption (an empty caption keeps the
// preview's own, kChartPreviewCaption). The chart is repainted afterwards.
inline constexpr const char* kChartPreviewCaption = "Chart Print Preview";
void ShowChartPrintPreview(QWidget* owner, QWidget* chart, const QString& caption);

// Paints chart, as the screen shows it, scaled to fit the printer's page. The preview and the
// printout use it. False when the printer cannot be painted on.
bool PrintChart(QPrinter* printer, QWidget* chart);
