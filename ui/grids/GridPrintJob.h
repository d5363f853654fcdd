#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPainter>
#include <QTimer>
#include <functional>

class QPrinter;

// Prints pages on a printer a slice at a time from the event loop, so that the windows go on
// painting and taking input while thousands of pages are made, and the print can be cancelled
// between any two pages.
class GridPrintJob : public QObject {
    Q_OBJECT
public:
    using PaintPage = std::function<void(QPainter&, int page)>;
    // Pages first to last (1-based); paint paints one with the painter's origin at the top left of
    // the printable area. The printer must outlive the job.
    GridPrintJob(QPrinter& printer, PaintPage paint, int first, int last, QObject* parent = nullptr);
    // A job under way is cancelled, without Finished.
    ~GridPrintJob() override;
    GridPrintJob(const GridPrintJob&) = delete;
    GridPrintJob& operator=(const GridPrintJob&) = delete;

    // Opens the printer and starts from the event loop; false when the printer cannot be opened.
    bool Start();
    // Stops before the next page. The printer is asked to drop what it has; a PDF file begun is
    // removed.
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
    // The last page printed (true) or the job cancelled (false).
    void Finished(bool completed);

private:
    void Slice();
    void Stop();

    QPrinter& FPrinter;
    PaintPage FPaint;
    int FFirst;
    int FLast;
    int FNext;
    QPainter FPainter;
    QTimer FSlices;
    QElapsedTimer FSinceProgress;
};
