#pragma once

#include "meter/records/FileDialogState.h"
#include "ui/grids/GridPrintJob.h"
#include "ui/grids/GridPrintPages.h"

#include <QDialog>
#include <QPageLayout>
#include <QPointer>
#include <memory>

class PrintPageView;
class PrintTarget;
class QAction;
class QActionGroup;
class QComboBox;
class QIntValidator;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressDialog;

// The print preview of a record grid: the pages of one print with the commands of a print preview
// (fit width, fit page, zoom, portrait and landscape, first, previous, next and last page or a
// page number, one or two pages side by side, page setup and print). It lays the pages out at
// once and paints only those in sight; printing goes a slice of pages at a time under a progress
// dialog that can cancel it. Not modal; it frees itself when closed.
class GridPrintPreview : public QDialog {
    Q_OBJECT
public:
    GridPrintPreview(GridPrintPages pages, QWidget* parent = nullptr);
    ~GridPrintPreview() override;

    QPrinter& Printer() { return *FPrinter; }
    PrintPageView& View() { return *FView; }
    const GridPrintPages& Pages() const { return FPages; }
    int PageCount() const { return FLayout.Pages; }
    // Whether a print is under way.
    bool Printing() const;

    // The commands of the tool bar. Print prints through the print dialog where the printer is one
    // of the system's, else to a PDF file chosen in the save dialog; a PDF file replaces an old
    // one only once it is complete, and a print that fails says why.
    void Print();
    // The print dialog's way: its printer and page range, or the PDF file it prints to.
    void PrintThroughDialog();
    void PrintToFile();
    void PageSetup();
    void SetOrientation(QPageLayout::Orientation orientation);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolBar();
    // Lays the pages out on the printer's page as it is now.
    void LayOut();
    void ShowCurrentPage(int page);
    void ShowZoom(double factor);
    void ZoomEdited();
    void PrintPages(std::unique_ptr<PrintTarget> target, int first, int last);
    void PrintEnded(GridPrintJob::Outcome outcome);

    GridPrintPages FPages;
    std::unique_ptr<QPrinter> FPrinter;
    GridPrintPages::Layout FLayout;
    PrintPageView* FView = nullptr;
    QWidget* FToolBar = nullptr;
    QLineEdit* FPageEdit = nullptr;
    QIntValidator* FPageNumbers = nullptr;
    QLabel* FPageTotal = nullptr;
    QComboBox* FZoom = nullptr;
    QActionGroup* FFitting = nullptr;
    QAction* FFirstPage = nullptr;
    QAction* FPreviousPage = nullptr;
    QAction* FNextPage = nullptr;
    QAction* FLastPage = nullptr;
    QAction* FPortrait = nullptr;
    QAction* FLandscape = nullptr;
    FileDialogState FPdfFile;
    QPointer<QProgressDialog> FProgress;
    std::unique_ptr<PrintTarget> FTarget; // after the printer, which it may print on
    std::unique_ptr<GridPrintJob> FJob;   // after the target: ends before it
};
