#include "ui/printing/PrintTarget.h"

#include "ui/printing/PdfFile.h"
#include "ui/printing/PrinterTarget.h"

#include <QPrinter>

std::unique_ptr<PrintTarget> PrintTarget::For(QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return std::make_unique<PdfFile>(printer.outputFileName(), printer);
    return std::make_unique<PrinterTarget>(printer);
}
