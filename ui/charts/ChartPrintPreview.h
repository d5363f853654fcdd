#pragma once

#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QWidget;
struct FileDialogState;

// The chart print preview: a modal preview of chart with caption (an empty caption keeps the
// preview's own, kChartPreviewCaption). Its print command prints through the print dialog where
// the printer is one of the system's, else to a PDF file chosen in the save dialog pdfFile (which
// keeps the name for the next time), through the file writer: an old file is replaced only by a
// complete one, and a print that fails says why. After a print the preview closes, as it does
// after a print of its own. The chart is repainted afterwards.
inline constexpr const char* kChartPreviewCaption = "Chart Print Preview";
void ShowChartPrintPreview(QWidget* owner, QWidget* chart, const QString& caption, FileDialogState& pdfFile);

// Paints chart, as the screen shows it, scaled to fit the device's page. The preview and the
// printout use it. False when the device cannot be painted on.
bool PrintChart(QPagedPaintDevice* device, QWidget* chart);
