// "Print View" of a day's table through the main window (model C, offscreen, 1366 x 728): how long
// the window's event loop stops at most and how much memory the preview takes, while the preview is
// prepared, while it is paged through and while it prints every page to a PDF file.
//
// The main table holds a day of readings at 4 a second (345,600 rows) before the command runs. A
// timer ticking every 10 ms measures the longest stretch between two of its ticks: what a user sees
// as the window not painting. Memory is the process's resident memory (VmRSS) at the end of each
// stage and its peak (VmHWM, started afresh before each stage), both above what the process held
// with the table filled, before the command.
//
//   print_bench [--rows=345600] [--steps=200] [--no-print]
#include "bench/BenchSim.h"
#include "bench/BenchSupport.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TApplication.h"
#include "ui/window/TMainFrm.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Ticks every 10 ms and keeps the longest time between two ticks while it watches.
class PauseMonitor {
public:
    PauseMonitor() {
        FTick.setTimerType(Qt::PreciseTimer);
        FTick.setInterval(10);
        QObject::connect(&FTick, &QTimer::timeout, [this] {
            const qint64 now = FClock.nsecsElapsed();
            FLongest = std::max(FLongest, now - FLast);
            FLast = now;
            ++FTicks;
        });
    }
    void Start() {
        FClock.start();
        FLast = 0;
        FLongest = 0;
        FTicks = 0;
        FTick.start();
    }
    // The longest pause in ms, the stretch since the last tick included.
    double Stop() {
        FTick.stop();
        FLongest = std::max(FLongest, FClock.nsecsElapsed() - FLast);
        return double(FLongest) / 1e6;
    }
    int Ticks() const { return FTicks; }

private:
    QTimer FTick;
    QElapsedTimer FClock;
    qint64 FLast = 0, FLongest = 0;
    int FTicks = 0;
};

// Runs the event loop until the condition holds (checked every 5 ms) or the time is up.
bool RunUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (condition() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return condition();
}

void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    RunUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

// A day of readings as the recording writes them: a V DC value, every other row with a
// temperature as its aux value.
void Fill(RecordTable& t, int rows) {
    SuspendedViews suspended(t);
    const QDate day(2015, 1, 27);
    for (int r = 0; r < rows; ++r) {
        t.Append();
        const qint64 ms = 250LL * r;
        t.SetInteger(0, r + 1);
        t.SetDateTime(1, {day.addDays(ms / 86400000), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000))});
        t.SetInteger(2, -6);
        t.SetInteger(3, 6);
        t.SetText(4, QString::number(((r * 7919) % 12000 - 6000) / 1000.0, 'f', 3));
        t.SetText(5, QStringLiteral("VDC"));
        if (r % 2) {
            t.SetText(6, QStringLiteral("21.5"));
            t.SetText(7, QStringLiteral("\u00B0C"));
        }
    }
    t.Post();
}

QWidget* Preview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("PrintDBGridEh1Preview") && w->isVisible())
            return w;
    return nullptr;
}

// The preview's page area: its scroll area with the longest way to scroll.
QAbstractScrollArea* PageArea(QWidget* preview) {
    QAbstractScrollArea* best = nullptr;
    for (auto* a : preview->findChildren<QAbstractScrollArea*>())
        if (!best || a->verticalScrollBar()->maximum() > best->verticalScrollBar()->maximum())
            best = a;
    return best;
}

struct Stage {
    double PauseMs = 0;
    double WallS = 0;
    double CpuS = 0;
    qint64 Rss = 0, Peak = 0;
};

class Bench {
public:
    Bench(int rows, int steps, bool print) : FRows(rows), FSteps(steps), FPrint(print) {
        TPubShareInfo::SetDefaultProgramFolder(FDir.path());
        FProgram = std::make_unique<Program>(ProfileFor(MeterModel::C), SimLinkOptions());
        FWindow = &FProgram->MainFrm();
        FWindow->resize(1366, 728);
        FWindow->show();
        MessageSeam::SetHandler([](MessageSeam::Kind, const QString&, const QString& text, auto) {
            std::printf("message: %s\n", qPrintable(text));
            return QMessageBox::Ok;
        });
        FileDialogSeam::SetHandler([this](FileDialogSeam::Mode, FileDialogState& state) {
            state.FileName = FPdf;
            return true;
        });
    }
    ~Bench() {
        MessageSeam::SetHandler(nullptr);
        FileDialogSeam::SetHandler(nullptr);
        FProgram.reset();
        TPubShareInfo::SetDefaultProgramFolder(QString());
    }

    void Run() {
        Fill(*FWindow->DMFrm().cds560, FRows);
        RunFor(300);
        FBase = StatusBytes("VmRSS:");
        std::printf("\"Print View\" of %d rows (model C, offscreen %dx%d), %.0f MiB resident before\n", FRows,
                    FWindow->width(), FWindow->height(), FBase / 1048576.0);
        std::printf("%-44s %10s %8s %8s %12s %12s\n", "stage", "pause ms", "wall s", "cpu s", "RSS +MiB",
                    "peak +MiB");

        QWidget* preview = nullptr;
        Print("preview prepared and shown", Measure([&] {
                  QTimer::singleShot(0, FWindow->findChild<QToolButton*>(QStringLiteral("spBtnPrint")),
                                     &QToolButton::click);
                  RunUntil([&] { return (preview = Preview()) != nullptr; }, 600000);
                  RunFor(500); // its first pages painted
              }));
        if (!preview) {
            std::printf("ERROR: no preview\n");
            return;
        }
        QAbstractScrollArea* area = PageArea(preview);
        QScrollBar* bar = area->verticalScrollBar();
        const auto* total = preview->findChild<QLabel*>(QStringLiteral("PreviewPageTotal"));
        std::printf("  pages%s, scroll range %d, page step %d\n", total ? qPrintable(total->text()) : " ?",
                    bar->maximum(), bar->pageStep());
        Print("paged through (screenful by screenful)", Measure([&] {
                  for (int i = 0; i < FSteps && bar->value() < bar->maximum(); ++i) {
                      bar->setValue(bar->value() + bar->pageStep());
                      RunFor(20);
                  }
              }));
        Print("jumps: last page, middle, first", Measure([&] {
                  for (int to : {bar->maximum(), bar->maximum() / 2, 0}) {
                      bar->setValue(to);
                      RunFor(100);
                  }
              }));
        if (FPrint)
            Print("every page printed to a PDF file", Measure([&] { PrintToPdf(preview); }));
        preview->close();
        RunFor(300);
        std::printf("after closing the preview: %.0f MiB resident, %+.0f MiB\n",
                    StatusBytes("VmRSS:") / 1048576.0, (StatusBytes("VmRSS:") - FBase) / 1048576.0);
    }

private:
    Stage Measure(const std::function<void()>& action) {
        ResetPeak();
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = ThreadUs();
        FMonitor.Start();
        action();
        Stage s;
        s.PauseMs = FMonitor.Stop();
        s.WallS = double(wall.elapsed()) / 1000;
        s.CpuS = (ThreadUs() - cpu0) / 1e6;
        s.Rss = StatusBytes("VmRSS:") - FBase;
        s.Peak = StatusBytes("VmHWM:") - FBase;
        return s;
    }

    static void Print(const char* what, const Stage& s) {
        std::printf("%-44s %10.0f %8.2f %8.2f %12.0f %12.0f%s\n", what, s.PauseMs, s.WallS, s.CpuS,
                    s.Rss / 1048576.0, s.Peak / 1048576.0, s.PauseMs > 200 ? "  OVER 200 ms" : "");
    }

    // Prints through the preview's print command, the file dialog answered with a PDF file.
    void PrintToPdf(QWidget* preview) {
        FPdf = FDir.filePath(QStringLiteral("day.pdf"));
        if (auto* action = preview->findChild<QAction*>(QStringLiteral("actionPrint"))) {
            // The file may appear only once complete: the print is under way while its progress
            // dialog is there.
            QTimer::singleShot(0, action, &QAction::trigger);
            RunUntil([&] { return preview->findChild<QWidget*>(QStringLiteral("PrintProgress")) != nullptr; },
                     5000);
            RunUntil([&] { return !preview->findChild<QWidget*>(QStringLiteral("PrintProgress")); }, 3600000);
        }
        std::printf("  %s: %.1f MiB\n", qPrintable(FPdf), QFile(FPdf).size() / 1048576.0);
    }

    int FRows, FSteps;
    bool FPrint;
    QTemporaryDir FDir;
    QString FPdf;
    std::unique_ptr<Program> FProgram;
    TMainFrm* FWindow = nullptr;
    PauseMonitor FMonitor;
    qint64 FBase = 0;
};

} // namespace

int main(int argc, char** argv) {
    ShowWindowsOffscreen();
    int rows = 345600, steps = 200;
    bool print = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            rows = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--steps=", 8) == 0)
            steps = std::max(0, std::atoi(argv[i] + 8));
        else if (std::strcmp(argv[i], "--no-print") == 0)
            print = false;
    }
    TApplication app(argc, argv);
    Bench bench(rows, steps, print);
    bench.Run();
    return 0;
}
