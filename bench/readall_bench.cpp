// Read-ALL of the records stored in the meter, through the simulated bridge in real time (9600-baud
// pacing), the link's reader thread polling every 70 ms, the 10 ms frame timer, the recalled-record
// decoder and the progress timer (30 ms in QV560C, 100 ms in QV560A and QV560B). The time reported
// runs from the first request to the end of Read-ALL; ms_per_record divides it by the records.
// Goal for QV560C: no more than one poll plus one progress tick plus the wire time per record
// (about 120 ms), every record exactly once and in order (in_order = 1).
#include "bridge/sim/SimHidUartControl.h"
#include "link/TCP2110.h"
#include "meter/TMainCore.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"

#include "bench/BenchSim.h"
#include "bench/BenchSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

struct Sim {
    decltype(&SimHidUart_Reset) Reset = QV_SIM_FUNCTION(SimHidUart_Reset);
    decltype(&SimHidUart_SetModel) SetModel = QV_SIM_FUNCTION(SimHidUart_SetModel);
    decltype(&SimHidUart_SetRecords) SetRecords = QV_SIM_FUNCTION(SimHidUart_SetRecords);
};

// Record i holds the value i (V DC, three decimals, a bar value) and a date one second apart.
std::vector<SimHidUart_Record> Records(int count) {
    std::vector<SimHidUart_Record> out;
    for (int i = 1; i <= count; ++i) {
        SimHidUart_Record r{};
        const int second = i % 60, minute = (i / 60) % 60, hour = i / 3600;
        r.PackedDateTime = uint32_t(24) | 3u << 6 | 1u << 10 | uint32_t(hour) << 15 | uint32_t(minute) << 20 |
                           uint32_t(second) << 26;
        r.Status1 = 0x08;
        r.Status2 = 0x01;
        r.MeasureCode = 2;
        r.RangeCode = 4;
        r.MainValue = float(i);
        r.MainDisplay = 0x30;
        r.BarValue = float(i);
        out.push_back(r);
    }
    return out;
}

// Runs the main thread's events until done or the time is up, sleeping between events (the frame
// timer wakes it at least every 10 ms), as the program's own modal loop does.
bool Pump(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(10);
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void BM_ReadAll(benchmark::State& state, MeterModel model, char letter) {
    const int count = int(state.range(0));
    Sim sim;
    sim.Reset(1);
    sim.SetModel(letter);
    const auto records = Records(count);
    sim.SetRecords(nullptr, records.data(), uint32_t(records.size()));

    TDMFrm dm(model == MeterModel::C);
    TMainCore core(ProfileFor(model), &dm);
    TCP2110 link(nullptr, SimLinkOptions());
    link.OnReceiveData = [&](const uint8_t* data, uint32_t len) {
        core.Receiver().CP21101ReceiveData(data, len);
    };
    core.LinkTransmit = [&](const uint8_t* data, uint32_t n, uint32_t* written) {
        return link.Transmit(data, n, written);
    };
    if (!link.Connect()) {
        state.SkipWithError("no simulated device");
        return;
    }
    core.Receiver().tmr1.start();
    StoredRecordCommands& cmd = core.StoredRecords();
    core.Gate().Command(&cmd, &StoredRecordCommands::btnQueryDataCountClick)();
    if (!Pump([&] { return core.Replies().DataCount() == count; }, 3000)) {
        state.SkipWithError("no count reply");
        return;
    }

    RecordTable& table = *core.DMFrm().cds560;
    double elapsedMs = 0;
    // The progress dialog's modal loop: until every record is read (QV560C closes by itself; the
    // others stop their timer and would wait for OK).
    cmd.Seams.ShowProgress = [&](ReadAllProgress& progress) {
        QElapsedTimer timer;
        timer.start();
        bool closed = false;
        QObject::connect(&progress, &ReadAllProgress::CloseWithOk, [&] { closed = true; });
        const bool ok =
            Pump([&] { return closed || (!progress.tmr1.isActive() && table.RecordCount() >= count); },
                 count * 400 + 10000);
        elapsedMs = double(timer.nsecsElapsed()) / 1e6;
        return ok;
    };

    for (auto _ : state) {
        table.EmptyDataSet();
        core.Gate().Command(&cmd, &StoredRecordCommands::btnReadAllDataClick)();
        Pump([] { return false; }, 300); // a stray or repeated answer would still arrive now
        state.SetIterationTime(elapsedMs / 1000.0);
    }
    bool inOrder = table.RecordCount() == count;
    const int valueColumn = table.FieldIndex(QStringLiteral("mainValue"));
    for (int row = 0; inOrder && row < count; ++row)
        inOrder = table.Values().TextAt(row, valueColumn) == QString::number(row + 1) + QStringLiteral(".000");
    state.counters["records"] = table.RecordCount();
    state.counters["in_order"] = inOrder ? 1 : 0;
    state.counters["ms_per_record"] = elapsedMs / count;
    if (!inOrder)
        state.SkipWithError("a record was lost, repeated or out of order");
    link.Disconnect();
}

BENCHMARK_CAPTURE(BM_ReadAll, QV560C, MeterModel::C, 'C')
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ReadAll, QV560B, MeterModel::B, 'B')
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ReadAll, QV560A, MeterModel::A, 'A')
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

QV_BENCHMARK_MAIN()
