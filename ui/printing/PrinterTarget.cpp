/*
 * Fits a system QPrinter, held by reference, to the print-target interface and reports failure
 * through the printer's own error state.
 */
#include "ui/printing/PrinterTarget.h"

#include <QPrinter>

QPagedPaintDevice& PrinterTarget::Device() {
    return FPrinter;
}

bool PrinterTarget::Ok() const {
    return FPrinter.printerState() != QPrinter::Error;
}

void PrinterTarget::Abort() {
    FPrinter.abort();
}

QString PrinterTarget::ErrorString() const {
    return QStringLiteral("Cannot print on %1").arg(FPrinter.printerName());
}
