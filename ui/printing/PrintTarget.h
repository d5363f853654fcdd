#pragma once

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QWidget;
struct FileDialogState;

// Where the pages of a print go: a printer of the system, or a PDF file. A print begins the
// target, paints its pages on Device(), ends the painter and finishes the target; a failure on
// the way says why in ErrorString.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // Where a print of pages minPage to maxPage goes, as the user chooses it; null when the user
    // cancelled. A printer of the system is chosen in the print dialog, which sets the printer,
    // the page range or a file to print to on `printer`; a printer that prints to a file has its
    // PDF file chosen in the save dialog `pdfFile` instead.
    static std::unique_ptr<PrintTarget> Ask(QPrinter& printer, int minPage, int maxPage,
                                            FileDialogState& pdfFile, QWidget* parent);
    // The print dialog's way only (its choice set on `printer`); null when it was cancelled. A file
    // chosen in it to print to is a PDF file whose name ends in ".pdf", asked about as the save
    // dialog asks (PdfFile::FileNameFor).
    static std::unique_ptr<PrintTarget> AskPrintDialog(QPrinter& printer, int minPage, int maxPage,
                                                       QWidget* parent);
    // A PDF file chosen in the save dialog `pdfFile`, its pages laid out as `printer`'s; null
    // when the dialog was cancelled.
    static std::unique_ptr<PrintTarget> AskPdfFile(const QPrinter& printer, FileDialogState& pdfFile,
                                                   QWidget* parent);

    // Makes the target ready for the painter; false when it cannot be.
    virtual bool Begin() = 0;
    // What the pages are painted on, once begun.
    virtual QPagedPaintDevice& Device() = 0;
    // False once something printed could not go where it should.
    virtual bool Ok() const = 0;
    // Completes the print once its painter has ended; false when it could not.
    virtual bool Finish() = 0;
    // Drops the print under way, where the target can.
    virtual void Abort() = 0;
    // Why the print failed, as the user is told.
    virtual QString ErrorString() const = 0;
};
