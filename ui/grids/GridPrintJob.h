#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPainter>
#include <QTimer>
#include <functional>

class PrintTarget;

// Prints pages on a print target a slice at a time from the event loop, so that the windows go on
// painting and taking input while thousands of pages are made, and the print can be cancelled
// between any two pages. A print the target cannot take (a printer in error, a PDF file that
// cannot be written) stops at the page where that shows.
class GridPrintJob : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Printed, Cancelled, Failed };
    using PaintPage = std::function<void(QPainter&, int page)>;
    // Pages first to last (1-based); paint paints one with the painter's origin at the top left of
    // the printable area. The target must outlive the job.
    GridPrintJob(PrintTarget& target, PaintPage paint, int first, int last, QObject* parent = nullptr);
    // A job under way is cancelled, without Finished.
    ~GridPrintJob() override;
    GridPrintJob(const GridPrintJob&) = delete;
    GridPrintJob& operator=(const GridPrintJob&) = delete;

    // Begins the target and starts from the event loop; false when the target cannot be begun
    // (its ErrorString says why).
    bool Start();
    // Stops before the next page; the target is asked to drop what it has.
    void Cancel();
    bool Running() const { return FPainter.isActive(); }
    int Printed() const { return FNext - FFirst; }
    int Total() const { return FLast - FFirst + 1; }

    // The most time a slice takes before the event loop runs again, in ms.
    static constexpr int SliceMs = 20;
    // The least time between two reports of progress, in ms.
    static constexpr int ProgressMs = 100;

signals:
    void Progress(int printed, int total);
    // Every page printed and the target finished, the job cancelled, or the target failed (its
    // ErrorString says why).
    void Finished(GridPrintJob::Outcome outcome);

private:
    void Slice();
    void Stop(Outcome outcome);

    PrintTarget& FTarget;
    PaintPage FPaint;
    int FFirst;
    int FLast;
    int FNext;
    QPainter FPainter;
    QTimer FSlices;
    QElapsedTimer FSinceProgress;
};
