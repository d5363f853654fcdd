#pragma once

#include "ui/printing/PrintTarget.h"

// A print on a printer of the system. The system's print service takes the pages as they are
// made; a print dropped goes out with the pages made so far where the service cannot drop it.
class PrinterTarget : public PrintTarget {
public:
    // The printer must outlive the target.
    explicit PrinterTarget(QPrinter& printer) : FPrinter(printer) {}

    bool Begin() override { return true; }
    QPagedPaintDevice& Device() override;
    bool Ok() const override;
    bool Finish() override { return Ok(); }
    void Abort() override;
    QString ErrorString() const override;

private:
    QPrinter& FPrinter;
};
