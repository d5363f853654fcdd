// A day of readings with the simulated meter: the simulated bridge in virtual time streaming a live
// reading every 250 ms (24 h at 4 readings/s is 345,600 readings), the link's reader thread and its
// hand-over to the main thread, the receive handler, the frame timer's step, the decoder and the
// recording into the main table and the record chart. Run twice: through the core alone, and
// through the main window shown (offscreen), its grid and chart following the recording.
//
// Prints the main thread's CPU time per reading for each tenth of the day and the last tenth over
// the first, and the wall time of the whole day. Then, since the load of a shared machine drifts
// over the minutes a day takes, a reading handed to the day-old core or window is timed
// alternately with one handed to a fresh one with a thousand rows.
//
// Options: --hours=H simulates H hours instead of 24; --core or --window runs one of the two.
#include "bench/BenchSim.h"
#include "bench/BenchSupport.h"
#include "bridge/sim/SimHidUartControl.h"
#include "link/TCP2110.h"
#include "meter/TMainCore.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "ui/charts/ChartPanel.h"
#include "ui/charts/ChartView.h"
#include "ui/window/Program.h"
#include "ui/window/TApplication.h"
#include "ui/window/TMainFrm.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

struct Sim {
    decltype(&SimHidUart_Reset) Reset = QV_SIM_FUNCTION(SimHidUart_Reset);
    decltype(&SimHidUart_SetModel) SetModel = QV_SIM_FUNCTION(SimHidUart_SetModel);
    decltype(&SimHidUart_AdvanceTime) AdvanceTime = QV_SIM_FUNCTION(SimHidUart_AdvanceTime);
    decltype(&SimHidUart_SetLiveInterval) SetLiveInterval = QV_SIM_FUNCTION(SimHidUart_SetLiveInterval);
    decltype(&SimHidUart_PendingBytes) PendingBytes = QV_SIM_FUNCTION(SimHidUart_PendingBytes);
};

// A reading handed to a core as the link hands it over, and one frame-timer tick.
void Feed(TMainCore& core, int i) {
    static const std::vector<QByteArray> frames = [] {
        std::vector<QByteArray> f;
        for (int k = 0; k < 1000; ++k)
            f.push_back(LiveFrame(static_cast<float>(3 * std::sin(k * 0.01)), false));
        return f;
    }();
    const QByteArray& frame = frames[static_cast<size_t>(i % 1000)];
    core.Receiver().CP21101ReceiveData(reinterpret_cast<const uint8_t*>(frame.constData()),
                                       static_cast<uint32_t>(frame.size()));
    core.Receiver().tmr1Timer();
}

// Readings into the day-old core and into a fresh core of a thousand rows, timed alternately. The
// settle functions run after each reading into their core (a window's catching up and repaint).
void AgainstAFreshOne(
    TMainCore& old, TMainCore& fresh, const std::function<void()>& settleOld = [] {},
    const std::function<void()>& settleFresh = [] {}) {
    int i = 0;
    for (int k = 0; k < 1001; ++k) {
        Feed(fresh, i++);
        settleFresh();
    }
    const AlternateMedians m = Alternate(
        [&] {
            Feed(old, i++);
            settleOld();
        },
        [&] {
            Feed(fresh, i++);
            settleFresh();
        });
    std::printf("  timed alternately: %.1f us per reading at %d rows, %.1f us at %d rows: ratio %.2f\n",
                m.First, old.DMFrm().cds560->RecordCount(), m.Second, fresh.DMFrm().cds560->RecordCount(),
                m.First / m.Second);
}

constexpr int kIntervalMs = 250;
constexpr int kStepMs =
    1000; // the meter's time moved on per step: 4 readings (it drops a backlog of more than 2 s)

// Runs the day: the meter's clock moves on a second at a time; after each step the main thread
// takes what the reader hands over and the frame timer cuts every frame that arrived.
void RunDay(const char* title, Sim& sim, TCP2110& link, TMainCore& core, int hours) {
    const int readings = hours * 3600 * 1000 / kIntervalMs;
    RecordTable& table = *core.DMFrm().cds560;
    std::vector<double> tenthUs;
    QElapsedTimer wall;
    wall.start();
    int tenthStart = table.RecordCount();
    double t0 = ThreadUs();
    for (int elapsed = 0; elapsed < readings * kIntervalMs; elapsed += kStepMs) {
        sim.AdvanceTime(kStepMs);
        while (sim.PendingBytes(nullptr) > 0 || link.HandOverPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        while (!core.Receiver().FReciveSL.isEmpty()) {
            const qsizetype before = core.Receiver().FReciveSL.size();
            core.Receiver().tmr1Timer();
            if (core.Receiver().FReciveSL.size() == before)
                break; // an incomplete frame waits for its rest
        }
        const int rows = table.RecordCount();
        if (rows - tenthStart >= readings / 10) {
            const double t1 = ThreadUs();
            tenthUs.push_back((t1 - t0) / (rows - tenthStart));
            tenthStart = rows;
            t0 = t1;
        }
    }
    std::printf("%s: %d rows, %.1f s wall\n  us per reading by tenth:", title, table.RecordCount(),
                double(wall.elapsed()) / 1000);
    for (double us : tenthUs)
        std::printf(" %.1f", us);
    if (tenthUs.size() >= 2)
        std::printf("\n  last tenth over first: %.2f\n", tenthUs.back() / tenthUs.front());
    else
        std::printf("\n  ERROR: not every reading was recorded\n");
}

void ThroughCore(Sim& sim, int hours) {
    TDMFrm dm(true);
    TMainCore core(ProfileFor(MeterModel::C), &dm);
    TCP2110 link(nullptr, SimLinkOptions());
    link.SetReadTimeInterval(1);
    link.OnReceiveData = [&](const uint8_t* data, uint32_t len) {
        core.Receiver().CP21101ReceiveData(data, len);
    };
    core.LinkTransmit = [&](const uint8_t* data, uint32_t count, uint32_t* written) {
        return link.Transmit(data, count, written);
    };
    core.LinkConnected = [&] { return link.Connected(); };
    if (!link.Connect()) {
        std::printf("ERROR: no simulated device\n");
        return;
    }
    core.Gate().Command(&core, &TMainCore::btnContinDataClick)();
    RunDay("through the core", sim, link, core, hours);
    link.Disconnect();
    TDMFrm freshDm(true);
    TMainCore fresh(ProfileFor(MeterModel::C), &freshDm);
    AgainstAFreshOne(core, fresh);
}

void ThroughWindow(Sim& sim, int hours) {
    QTemporaryDir dir;
    TPubShareInfo::SetDefaultProgramFolder(dir.path());
    {
        Program program(ProfileFor(MeterModel::C), SimLinkOptions());
        TMainFrm& window = program.MainFrm();
        window.resize(1103, 572);
        window.show();
        window.Link().SetReadTimeInterval(1);
        window.findChild<QToolButton*>(QStringLiteral("btnConn"))->click();
        if (!window.Link().Connected()) {
            std::printf("ERROR: no simulated device\n");
            return;
        }
        RunDay("through the main window", sim, window.Link(), window.Core(), hours);
        window.Link().Disconnect();
        Program freshProgram(ProfileFor(MeterModel::C), SimLinkOptions());
        TMainFrm& fresh = freshProgram.MainFrm();
        fresh.resize(1103, 572);
        fresh.show();
        const auto settle = [](TMainFrm& w) {
            return [&w] {
                w.Charts().cht2->Refresh();
                for (int k = 0; k < 3; ++k)
                    QCoreApplication::processEvents();
            };
        };
        AgainstAFreshOne(window.Core(), fresh.Core(), settle(window), settle(fresh));
    }
    TPubShareInfo::SetDefaultProgramFolder(QString());
}

} // namespace

int main(int argc, char** argv) {
    ShowWindowsOffscreen();
    int hours = 24;
    bool core = true, window = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--hours=", 8) == 0)
            hours = std::max(1, std::atoi(argv[i] + 8));
        else if (std::strcmp(argv[i], "--core") == 0)
            window = false;
        else if (std::strcmp(argv[i], "--window") == 0)
            core = false;
    }
    TApplication app(argc, argv);
    Sim sim;
    for (bool throughWindow : {false, true}) {
        if (throughWindow ? !window : !core)
            continue;
        sim.Reset(0);
        sim.SetModel('C');
        sim.SetLiveInterval(kIntervalMs);
        if (throughWindow)
            ThroughWindow(sim, hours);
        else
            ThroughCore(sim, hours);
    }
    sim.Reset(0);
    return 0;
}
