#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class PrintTarget;
class QAction;
class QPagedPaintDevice;
class QPrintPreviewWidget;
class QPrinter;
struct FileDialogState;

// The chart print preview: the chart on its page as it prints, with the commands fit width, fit
// page, zoom out and in, portrait and landscape, page setup and print. The tool bar and its
// commands are the program's own, so that Print always prints the program's way (Qt's own preview
// dialog prints a PDF file in place, the old file lost when the print fails).
class ChartPrintPreview : public QDialog {
    Q_OBJECT
public:
    // A preview of chart as the screen shows it, on a landscape page where the chart is wider than
    // high. pdfFile: the save dialog of a print to a PDF file, which keeps the name for the next
    // time; it must outlive the preview.
    ChartPrintPreview(QWidget* owner, QWidget* chart, FileDialogState& pdfFile);
    ~ChartPrintPreview() override;
    ChartPrintPreview(const ChartPrintPreview&) = delete;
    ChartPrintPreview& operator=(const ChartPrintPreview&) = delete;

    QPrinter& Printer() { return *FPrinter; }

    // The print command: through the print dialog where the printer is one of the system's, else
    // to a PDF file chosen in the save dialog, through the file writer: an old file is replaced
    // only by a complete one, and a print that fails says why. After a print the preview closes,
    // accepted.
    void Print();
    // The print dialog's way: its printer, or the PDF file it prints to.
    void PrintThroughDialog();
    void PrintToFile();
    void PageSetup();

private:
    void BuildToolBar();
    // The fit and orientation commands checked as the view is now.
    void ShowState();
    void PrintOn(std::unique_ptr<PrintTarget> target);

    QWidget* FChart;
    FileDialogState& FPdfFile;
    std::unique_ptr<QPrinter> FPrinter;
    QPrintPreviewWidget* FView = nullptr; // on FPrinter: ends before it
    QWidget* FToolBar = nullptr;
    QAction* FFitWidth = nullptr;
    QAction* FFitPage = nullptr;
    QAction* FPortrait = nullptr;
    QAction* FLandscape = nullptr;
};

// Shows the chart print preview of chart, modal, with caption (an empty caption keeps the
// preview's own, kChartPreviewCaption); the chart is repainted afterwards.
inline constexpr const char* kChartPreviewCaption = "Chart Print Preview";
void ShowChartPrintPreview(QWidget* owner, QWidget* chart, const QString& caption, FileDialogState& pdfFile);

// Paints chart, as the screen shows it, scaled to fit the device's page. The preview and the
// printout use it. False when the device cannot be painted on.
bool PrintChart(QPagedPaintDevice* device, QWidget* chart);
