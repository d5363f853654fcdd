/*
 * Drives a page-by-page print from a zero-interval timer. Start opens the target and the painter.
 * Each timeout paints pages for up to SliceMs, and Stop closes the painter, finishes or aborts the
 * target, and emits Finished. Running means the painter is active, so Cancel after Stop does
 * nothing.
 */
#include "ui/grids/GridPrintJob.h"

#include "ui/printing/PrintTarget.h"

#include <QElapsedTimer>
#include <QPagedPaintDevice>

GridPrintJob::GridPrintJob(PrintTarget& target, PaintPage paint, int first, int last, QObject* parent)
    : QObject(parent), FTarget(target), FPaint(std::move(paint)), FFirst(first), FLast(std::max(first, last)),
      FNext(first) {
    // With an interval of 0, a slice runs each time the event loop has no pending events left.
    FSlices.setInterval(0);
    connect(&FSlices, &QTimer::timeout, this, &GridPrintJob::Slice);
}

GridPrintJob::~GridPrintJob() {
    // Signals are blocked so the cancel made here emits nothing while the job is being destroyed.
    blockSignals(true);
    Cancel();
}

bool GridPrintJob::Start() {
    if (Running() || !FTarget.Begin() || !FPainter.begin(&FTarget.Device()))
        return false;
    FSinceProgress.start();
    FSlices.start();
    return true;
}

void GridPrintJob::Slice() {
    QElapsedTimer slice;
    slice.start();
    while (FNext <= FLast) {
        // The painter's begin opened the first page, so a new page is asked for only between
        // pages.
        if (FNext > FFirst && !FTarget.Device().newPage())
            return Stop(Outcome::Failed);
        FPaint(FPainter, FNext);
        ++FNext;
        if (!FTarget.Ok())
            return Stop(Outcome::Failed);
        // The time is checked after painting, so each slice prints at least one page, however
        // slow.
        if (slice.elapsed() >= SliceMs)
            break;
    }
    // A progress dialog costs a repaint per report: a few reports a second are enough.
    if (FNext > FLast || FSinceProgress.elapsed() >= ProgressMs) {
        FSinceProgress.start();
        emit Progress(Printed(), Total());
    }
    if (FNext > FLast)
        Stop(Outcome::Printed);
}

void GridPrintJob::Stop(Outcome outcome) {
    FSlices.stop();
    if (outcome != Outcome::Printed)
        FTarget.Abort();
    // The end of the painter writes the last of the pages; only then can the target finish.
    const bool ended = FPainter.end();
    // A print whose pages all painted still fails if the painter's end, the target's state or its
    // finish reports an error.
    if (outcome == Outcome::Printed && !(ended && FTarget.Ok() && FTarget.Finish()))
        outcome = Outcome::Failed;
    emit Finished(outcome);
}

void GridPrintJob::Cancel() {
    if (Running())
        Stop(Outcome::Cancelled);
}
