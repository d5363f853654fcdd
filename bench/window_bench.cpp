// Cost of live readings with the main window shown, from 0 to 1,000,000 recorded rows, and how
// responsive the grid, the record chart and the LCD panel stay at the end.
//
// Runs the real main window of model C on Qt's offscreen platform, its grid DBGridEh1 and record
// chart cht2 shown. Every reading takes the road of a live one: its frame bytes into the window's
// receive handler, one frame-timer tick (cut, check, decode, panel state, a row of cds560 and a
// point of Series2). The thousand readings before each decade (1,000 ... 1,000,000 rows) are timed
// as a reading at the meter's pace costs: after each one the chart catches up with its state and
// the window paints what changed. The readings between are recorded with the events processed
// every hundred readings, as when readings come faster than the screen repaints.
//
// At the end, with a million rows: a repaint of the window, the grid, the chart and the LCD panel;
// a page change of the chart (its page-number tool's buttons) and of the grid (Page Up / Page
// Down); a scroll of the grid to its end (the scroll bar dragged to the bottom, and Ctrl+End) and
// the chart's move to its last page. Each is timed as the median of a few runs, with the worst.
//
// Last, the cost of a live reading into the window with a million rows and into a second, fresh
// window with a thousand rows, timed alternately: on a shared machine the load drifts over the
// minutes the decades take, and this comparison sees the same load on both sides.
//
// Options: --rows=N records N readings instead of a million (the last decade is N).
// Times are the main thread's CPU time (time spent waiting for a core does not count), besides
// the wall time of the whole run.
#include "bench/BenchSim.h"
#include "bench/BenchSupport.h"
#include "meter/TMainCore.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "ui/charts/ChartPanel.h"
#include "ui/charts/ChartView.h"
#include "ui/charts/PageNumberTool.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/lcd/TLcdPanel.h"
#include "ui/window/Program.h"
#include "ui/window/TApplication.h"
#include "ui/window/TMainFrm.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// A thousand different readings, cycled, so that every reading is recorded and the chart's line
// moves.
const std::vector<QByteArray>& Frames() {
    static const std::vector<QByteArray> frames = [] {
        std::vector<QByteArray> f;
        for (int i = 0; i < 1000; ++i)
            f.push_back(LiveFrame(static_cast<float>(3 * std::sin(i * 0.01)), false));
        return f;
    }();
    return frames;
}

// Counts the paint events a widget gets: proof that a timed reading was painted.
class PaintCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A main window of model C as the program shows it, recording the readings handed to it.
class ShownWindow {
public:
    ShownWindow() {
        FProgram = std::make_unique<Program>(ProfileFor(MeterModel::C), SimLinkOptions());
        Window = &FProgram->MainFrm();
        Window->resize(1103, 572);
        Window->show();
        Grid = Window->findChild<TDBGridEh*>(QStringLiteral("DBGridEh1"));
        Chart = Window->Charts().cht2;
        Settle();
    }

    int Rows() { return Window->DMFrm().cds560->RecordCount(); }

    // One reading through the window's receive handler and one frame-timer tick.
    void Record() {
        const QByteArray& frame = Frames()[static_cast<size_t>(FNext++ % 1000)];
        Window->CP21101ReceiveData(reinterpret_cast<const uint8_t*>(frame.constData()),
                                   static_cast<uint32_t>(frame.size()));
        Window->Core().Receiver().tmr1Timer();
    }

    // A reading at the meter's pace: recorded, the chart brought up to date (what its repaint timer
    // does once per reading at a few readings a second) and what changed painted.
    void LiveReading() {
        Record();
        Chart->Refresh();
        Settle();
    }

    TMainFrm* Window = nullptr;
    TDBGridEh* Grid = nullptr;
    ChartView* Chart = nullptr;

private:
    std::unique_ptr<Program> FProgram;
    int FNext = 0;
};

class Bench {
public:
    explicit Bench(int rows) : FRows(rows) {
        TPubShareInfo::SetDefaultProgramFolder(FDir.path());
        FShown = std::make_unique<ShownWindow>();
        FWindow = FShown->Window;
        FGrid = FShown->Grid;
        FChart = FShown->Chart;
        FGrid->viewport()->installEventFilter(&FGridPaints);
    }

    ~Bench() {
        FShown.reset();
        TPubShareInfo::SetDefaultProgramFolder(QString());
    }

    void Run() {
        QElapsedTimer wall;
        wall.start();
        FShown->Record(); // the first reading of a function empties the tables: leave it out
        const int base = Rows();
        std::printf("Live readings with the main window shown (model C, offscreen %dx%d)\n", FWindow->width(),
                    FWindow->height());
        std::printf("%12s  %14s  %8s  %14s  %8s\n", "rows", "live us/reading", "vs first", "bulk us/reading",
                    "vs first");
        std::vector<int> decades;
        for (int d = 1000; d < FRows; d *= 10)
            decades.push_back(d);
        decades.push_back(FRows);
        double firstLive = 0, firstBulk = 0;
        for (const int decade : decades) {
            // Untimed up to two thousand readings before the decade; then a thousand at full rate
            // and a thousand at the meter's pace.
            const int target = std::max(decade, 2000);
            Bulk(target - 2000 - (Rows() - base));
            const double bulkUs = Bulk(1000);
            const int paintsBefore = FGridPaints.Count;
            const double liveUs = Live(1000);
            const bool painted = FGridPaints.Count - paintsBefore >= 1000;
            if (firstLive == 0) {
                firstLive = liveUs;
                firstBulk = bulkUs;
            }
            std::printf("%12d  %14.1f  %8.2f  %14.1f  %8.2f%s\n", Rows() - base, liveUs, liveUs / firstLive,
                        bulkUs, bulkUs / firstBulk,
                        painted ? "" : "  (the grid was not painted after every reading)");
        }
        if (Rows() - base != std::max(FRows, 2000) || FChart->State().Page() != FChart->State().PageCount())
            std::printf("ERROR: %d rows recorded, chart on page %d of %d\n", Rows() - base,
                        FChart->State().Page(), FChart->State().PageCount());
        std::printf("whole run: %.1f s wall\n\n", double(wall.elapsed()) / 1000);
        Responsiveness();
        AgainstAFreshWindow();
    }

private:
    int Rows() { return FShown->Rows(); }

    void AgainstAFreshWindow() {
        ShownWindow fresh;
        fresh.Record();
        for (int i = 0; i < 1000; ++i)
            fresh.LiveReading();
        const int rows = Rows(), freshRows = fresh.Rows();
        const AlternateMedians m =
            Alternate([&] { FShown->LiveReading(); }, [&] { fresh.LiveReading(); }, 40, 50);
        std::printf(
            "\nLive reading timed alternately: %.1f us at %d rows, %.1f us in a fresh window at %d rows: "
            "ratio %.2f\n",
            m.First, rows, m.Second, freshRows, m.First / m.Second);
    }

    // Readings at full rate, the window's events processed every hundred. Returns the median µs
    // of CPU per reading over the batches of a hundred.
    double Bulk(int count) {
        std::vector<double> batches;
        double t0 = ThreadUs();
        for (int k = 0; k < count; ++k) {
            FShown->Record();
            if (k % 100 == 99) {
                QCoreApplication::processEvents();
                const double t1 = ThreadUs();
                batches.push_back((t1 - t0) / 100);
                t0 = t1;
            }
        }
        Settle();
        return Median(batches);
    }

    // Readings at the meter's pace. Returns the median µs of CPU per reading.
    double Live(int count) {
        Settle();
        std::vector<double> us;
        for (int k = 0; k < count; ++k) {
            const double t0 = ThreadUs();
            FShown->LiveReading();
            us.push_back(ThreadUs() - t0);
        }
        return Median(us);
    }

    static double Median(std::vector<double> v) {
        if (v.empty())
            return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    // Median and worst of a few runs of an action, in ms.
    struct Timing {
        double Median = 0, Worst = 0;
    };
    // prepare runs before each timed run, untimed.
    static Timing Time(const std::function<void()>& action, const std::function<void()>& prepare = nullptr,
                       int runs = 15) {
        std::vector<double> ms;
        for (int r = 0; r < runs; ++r) {
            if (prepare)
                prepare();
            const double t0 = ThreadUs();
            action();
            ms.push_back((ThreadUs() - t0) / 1000);
        }
        std::sort(ms.begin(), ms.end());
        return {ms[ms.size() / 2], ms.back()};
    }

    static void Print(const char* what, Timing t) {
        std::printf("  %-58s %7.3f ms  (worst %.3f ms)%s\n", what, t.Median, t.Worst,
                    t.Median < 1000.0 / 60 ? "" : "  OVER A FRAME");
    }

    void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(target, &release);
    }

    void Click(QWidget* target, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    void Responsiveness() {
        std::printf("Responsiveness at %d rows (a frame at 60 Hz is 16.7 ms)\n", Rows());
        Settle();
        Print("repaint of the whole window", Time([&] { FWindow->repaint(); }));
        Print("repaint of the grid DBGridEh1", Time([&] { FGrid->viewport()->repaint(); }));
        Print("repaint of the record chart cht2", Time([&] { FChart->viewport()->repaint(); }));
        Print("repaint of the LCD panel pnlLCD", Time([&] { FWindow->LcdPanel().repaint(); }));
        Print("chart catching up with its state, and its repaint", Time([&] {
                  FChart->Refresh();
                  FChart->viewport()->repaint();
              }));

        PageNumberTool* pages = FChart->PageTool();
        const QPoint previous = pages->PreviousButtonRect().center();
        const QPoint next = pages->NextButtonRect().center();
        bool back = true;
        Print("chart page change (page-number tool button), repaint", Time([&] {
                  Click(pages, back ? previous : next);
                  back = !back;
                  FChart->viewport()->repaint();
              }));
        back = true;
        Print("grid page change (Page Up / Page Down), repaint", Time([&] {
                  Key(FGrid, back ? Qt::Key_PageUp : Qt::Key_PageDown);
                  back = !back;
                  Settle();
                  FGrid->viewport()->repaint();
              }));

        QScrollBar* bar = FGrid->verticalScrollBar();
        Print("grid scroll to the end (scroll bar dragged down), repaint",
              Time(
                  [&] {
                      bar->setValue(bar->maximum());
                      Settle();
                      FGrid->viewport()->repaint();
                  },
                  [&] {
                      bar->setValue(0);
                      Settle();
                  }));
        Print("grid to the last row (Ctrl+End), repaint",
              Time(
                  [&] {
                      Key(FGrid, Qt::Key_End, Qt::ControlModifier);
                      Settle();
                      FGrid->viewport()->repaint();
                  },
                  [&] {
                      Key(FGrid, Qt::Key_Home, Qt::ControlModifier);
                      Settle();
                  }));
        Print("chart to its last page, repaint",
              Time(
                  [&] {
                      FChart->State().SelectPage(FChart->State().PageCount());
                      FChart->Refresh();
                      FChart->viewport()->repaint();
                  },
                  [&] {
                      FChart->State().SelectPage(1);
                      FChart->Refresh();
                  }));
        std::printf("grid current row %d of %d, chart page %d of %d\n", FWindow->DMFrm().cds560->RecNo() + 1,
                    Rows(), FChart->State().Page(), FChart->State().PageCount());
    }

    int FRows;
    QTemporaryDir FDir;
    std::unique_ptr<ShownWindow> FShown;
    TMainFrm* FWindow = nullptr;
    TDBGridEh* FGrid = nullptr;
    ChartView* FChart = nullptr;
    PaintCounter FGridPaints;
};

} // namespace

int main(int argc, char** argv) {
    ShowWindowsOffscreen();
    int rows = 1000000;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            rows = std::max(2000, std::atoi(argv[i] + 7));
    TApplication app(argc, argv);
    Bench bench(rows);
    bench.Run();
    return 0;
}
