#pragma once

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

// Where the pages of a print go: a printer of the system, or a PDF file. A print begins the
// target, paints its pages on Device(), ends the painter and finishes the target; a failure on
// the way says why in ErrorString.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // The target for what a printer is set to: the PDF file it names when it prints to a file,
    // else the printer itself.
    static std::unique_ptr<PrintTarget> For(QPrinter& printer);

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
