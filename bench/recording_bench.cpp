// Cost of recording ordinary live readings through the core, the whole road of one reading:
// frame bytes into the receive handler, one frame-timer tick (cut, check, decode, panel state),
// a row of the main record table, a point of the record chart with its label, the value axis and
// the page selection. Runs from 0 to 1,000,000 recorded points and reports the cost per reading of
// the first and of the last thousand, and the heap taken per recorded reading (row + point).
#include "meter/TMainCore.h"
#include "meter/frames/MeterFrame.h"
#include "models/ModelProfile.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// CPU time of this thread: other load on the machine does not count against a chunk.
double ThreadNs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void AppendFloat(QByteArray& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 4; ++k)
        out.append(static_cast<char>((bits >> (8 * k)) & 0xFF));
}

// A V DC reading on range 1 with three decimals and an aux value, as the meter streams them.
QByteArray LiveFrame(float value) {
    QByteArray p;
    p.append('\x01');       // status 1: aux value present
    p.append('\x01');       // status 2: auto range
    p.append('\x02');       // measure code: V DC
    p.append('\x01');       // range code 1
    AppendFloat(p, value);  // main value
    p.append('\x30');       // 3 decimals, a number
    p.append('\x00');       // VDC
    AppendFloat(p, 50.0f);  // aux value
    p.append('\x10');       // 1 decimal
    p.append('\x12');       // Hz
    return MeterFrame::Build(MeterFrame::fcLive, p);
}

// A thousand different readings, cycled: every one is recorded (the value texts differ from one
// reading to the next, and skip-repeat is off anyway).
const std::vector<QByteArray>& Frames() {
    static const std::vector<QByteArray> frames = [] {
        std::vector<QByteArray> f;
        for (int i = 0; i < 1000; ++i)
            f.push_back(LiveFrame(static_cast<float>(3 * std::sin(i * 0.01))));
        return f;
    }();
    return frames;
}

inline void RecordOne(TMainCore& core, int i) {
    const QByteArray& frame = Frames()[static_cast<size_t>(i % 1000)];
    core.Receiver().CP21101ReceiveData(reinterpret_cast<const uint8_t*>(frame.constData()),
                                       static_cast<uint32_t>(frame.size()));
    core.Receiver().tmr1Timer();
}

void Fill(TMainCore& core, int count) {
    for (int i = 0; i < count; ++i)
        RecordOne(core, i);
}

// Per-reading cost at 0 and at 1,000,000 readings already recorded. The second window (1.0 to 1.1
// million) takes one doubling of the point and column stores (at 2^20 points), a one-off copy.
void BM_RecordReading(benchmark::State& state) {
    TDMFrm dm(true);
    TMainCore core(ProfileFor(MeterModel::C), &dm);
    Fill(core, static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state)
        RecordOne(core, i++);
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = core.DMFrm().cds560->RecordCount();
}
BENCHMARK(BM_RecordReading)->Arg(0)->Arg(1000000)->Iterations(100000);

// The whole run from 0 to 1,000,000 recorded readings, timed per thousand (thread CPU time). The
// first and the last thousand are reported as they are and, steadier, as the median of the first
// and of the last ten thousands.
void BM_RecordMillionReadings(benchmark::State& state) {
    constexpr int kTotal = 1000000;
    constexpr int kChunks = kTotal / 1000;
    {
        TDMFrm dm(true);
        TMainCore warm(ProfileFor(MeterModel::C), &dm);
        Fill(warm, 20);
    }
    for (auto _ : state) {
        const size_t heapBefore = HeapInUse();
        TDMFrm dm(true);
        TMainCore core(ProfileFor(MeterModel::C), &dm);
        Fill(core, 1); // the first reading of a function empties the tables: leave it out
        const size_t heapStart = HeapInUse();
        std::vector<double> chunkNs;
        chunkNs.reserve(kChunks);
        int i = 1;
        for (int chunk = 0; chunk < kChunks; ++chunk) {
            const double t0 = ThreadNs();
            for (int k = 0; k < 1000; ++k)
                RecordOne(core, i++);
            chunkNs.push_back((ThreadNs() - t0) / 1000);
        }
        const size_t heapAfter = HeapInUse();
        const int rows = core.DMFrm().cds560->RecordCount();
        const int points = core.cht2().Series().Count();
        if (rows != kTotal + 1 || points != kTotal + 1 || core.cht2().Page() != core.cht2().PageCount())
            state.SkipWithError("not every reading was recorded, or the last page is not shown");
        const double first = chunkNs.front(), last = chunkNs.back();
        const double firstMedian = Median({chunkNs.begin(), chunkNs.begin() + 10});
        const double lastMedian = Median({chunkNs.end() - 10, chunkNs.end()});
        state.counters["first1000_ns_per_reading"] = first;
        state.counters["last1000_ns_per_reading"] = last;
        state.counters["last_over_first"] = last / first;
        state.counters["first10k_median_ns"] = firstMedian;
        state.counters["last10k_median_ns"] = lastMedian;
        state.counters["median_last_over_first"] = lastMedian / firstMedian;
        state.counters["worst1000_ns_per_reading"] = *std::max_element(chunkNs.begin(), chunkNs.end());
        state.counters["heap_bytes_per_reading"] = double(heapAfter - heapStart) / kTotal;
        state.counters["core_heap_bytes"] = double(heapStart - heapBefore);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_RecordMillionReadings)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
