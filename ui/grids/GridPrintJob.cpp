#include "ui/grids/GridPrintJob.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>

GridPrintJob::GridPrintJob(QPrinter& printer, PaintPage paint, int first, int last, QObject* parent)
    : QObject(parent), FPrinter(printer), FPaint(std::move(paint)), FFirst(first),
      FLast(std::max(first, last)), FNext(first) {
    FSlices.setInterval(0);
    connect(&FSlices, &QTimer::timeout, this, &GridPrintJob::Slice);
}

GridPrintJob::~GridPrintJob() {
    blockSignals(true);
    Cancel();
}

bool GridPrintJob::Start() {
    if (Running() || !FPainter.begin(&FPrinter))
        return false;
    FSinceProgress.start();
    FSlices.start();
    return true;
}

void GridPrintJob::Slice() {
    QElapsedTimer slice;
    slice.start();
    while (FNext <= FLast) {
        if (FNext > FFirst)
            FPrinter.newPage();
        FPaint(FPainter, FNext);
        ++FNext;
        if (slice.elapsed() >= SliceMs)
            break;
    }
    // A progress dialog costs a repaint per report: a few reports a second are enough.
    if (FNext > FLast || FSinceProgress.elapsed() >= ProgressMs) {
        FSinceProgress.start();
        emit Progress(Printed(), Total());
    }
    if (FNext > FLast) {
        Stop();
        emit Finished(true);
    }
}

void GridPrintJob::Stop() {
    FSlices.stop();
    FPainter.end();
}

void GridPrintJob::Cancel() {
    if (!Running())
        return;
    // Qt's own printers cannot drop a job begun: a PDF file is then removed, a job of the system's
    // print service goes out with the pages made so far.
    FPrinter.abort();
    Stop();
    if (FPrinter.outputFormat() == QPrinter::PdfFormat && !FPrinter.outputFileName().isEmpty())
        QFile::remove(FPrinter.outputFileName());
    emit Finished(false);
}
