#include "ui/printing/PrintTarget.h"

#include "meter/records/FileDialogState.h"
#include "ui/printing/PdfFile.h"
#include "ui/printing/PrinterTarget.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/PrintDialogSeam.h"

#include <QPrinter>

std::unique_ptr<PrintTarget> PrintTarget::Ask(QPrinter& printer, int minPage, int maxPage,
                                              FileDialogState& pdfFile, QWidget* parent) {
    if (printer.outputFormat() == QPrinter::NativeFormat)
        return AskPrintDialog(printer, minPage, maxPage, parent);
    return AskPdfFile(printer, pdfFile, parent);
}

std::unique_ptr<PrintTarget> PrintTarget::AskPrintDialog(QPrinter& printer, int minPage, int maxPage,
                                                         QWidget* parent) {
    for (;;) {
        if (!PrintDialogSeam::Execute(printer, minPage, maxPage, parent))
            return nullptr;
        if (printer.outputFormat() != QPrinter::PdfFormat)
            return std::make_unique<PrinterTarget>(printer);
        // The dialog chose a file in place of a printer: a PDF file, written as one chosen in the
        // save dialog is. The dialog asks itself about the name in its field (and refuses a
        // folder's); the ".pdf" added to it is ours, so the file of that name is asked about here.
        // "No" opens the dialog again with all that was chosen in it.
        const QString chosen = printer.outputFileName();
        const QString written = PdfFile::FileNameFor(chosen);
        if (written == chosen || FileDialogSeam::MayWrite(written, parent))
            return std::make_unique<PdfFile>(written, printer);
    }
}

std::unique_ptr<PrintTarget> PrintTarget::AskPdfFile(const QPrinter& printer, FileDialogState& pdfFile,
                                                     QWidget* parent) {
    if (!FileDialogSeam::Execute(FileDialogSeam::Mode::Save, pdfFile, parent, PdfFile::FileNameFor))
        return nullptr;
    return std::make_unique<PdfFile>(PdfFile::FileNameFor(pdfFile.FileName), printer);
}
