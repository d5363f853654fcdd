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
    if (!PrintDialogSeam::Execute(printer, minPage, maxPage, parent))
        return nullptr;
    // The dialog may have chosen a file in place of a printer.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return std::make_unique<PdfFile>(printer.outputFileName(), printer);
    return std::make_unique<PrinterTarget>(printer);
}

std::unique_ptr<PrintTarget> PrintTarget::AskPdfFile(const QPrinter& printer, FileDialogState& pdfFile,
                                                     QWidget* parent) {
    if (!FileDialogSeam::Execute(FileDialogSeam::Mode::Save, pdfFile, parent, PdfFile::FileNameFor))
        return nullptr;
    return std::make_unique<PdfFile>(PdfFile::FileNameFor(pdfFile.FileName), printer);
}
