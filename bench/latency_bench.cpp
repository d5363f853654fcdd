// From the meter's first byte to the panel: the simulated bridge in real time (9600-baud pacing),
// the link's reader thread polling every 70 ms, the blocking hand-over, the 10 ms frame timer and
// the live decoder. Each iteration queues one live frame at the meter and waits until the panel
// state shows it; the time reported is that wait. Goal: at most one poll interval plus one tick
// plus the frame's transmission time (31 bytes at 9600 baud, about 32 ms), that is about 112 ms.
#include "bridge/sim/SimHidUartControl.h"
#include "link/TCP2110.h"
#include "meter/TMainCore.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/LcdPanelState.h"

#include "bench/BenchSupport.h"

#include <QElapsedTimer>

#include <dlfcn.h>

namespace {

struct Sim {
    decltype(&SimHidUart_Reset) Reset;
    decltype(&SimHidUart_QueueBytes) QueueBytes;
};

Sim LoadSim() {
    void* lib = dlopen(QV_SIM_DIR "/libSLABHIDtoUART.so", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        throw std::runtime_error(dlerror());
    return {reinterpret_cast<decltype(&SimHidUart_Reset)>(dlsym(lib, "SimHidUart_Reset")),
            reinterpret_cast<decltype(&SimHidUart_QueueBytes)>(dlsym(lib, "SimHidUart_QueueBytes"))};
}


void BM_MeterToPanel(benchmark::State& state) {
    Sim sim = LoadSim();
    sim.Reset(1);
    TDMFrm dm(true);
    TMainCore core(ProfileFor(MeterModel::C), &dm);
    TCP2110 link(nullptr, SimBridgeOptions());
    link.OnReceiveData = [&](const uint8_t* data, uint32_t len) { core.Receiver().CP21101ReceiveData(data, len); };
    if (!link.Connect()) {
        state.SkipWithError("no simulated device");
        return;
    }
    core.Receiver().tmr1.start();
    int shown = 0;
    QObject::connect(&core.LcdPanel(), &LcdPanelState::Changed, [&] { ++shown; });
    float value = 1.0f;
    for (auto _ : state) {
        const int before = shown;
        const QByteArray frame = LiveFrame(value += 0.001f, true);
        QElapsedTimer timer;
        timer.start();
        sim.QueueBytes(nullptr, reinterpret_cast<const uint8_t*>(frame.constData()), uint32_t(frame.size()));
        while (shown == before && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (shown == before) {
            state.SkipWithError("the reading never reached the panel");
            break;
        }
    }
    link.Disconnect();
}
BENCHMARK(BM_MeterToPanel)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

QV_BENCHMARK_MAIN()
