// What a memory command's wait (CommandWait::Wait) costs the main thread in CPU time while a 10 ms timer (the
// frame timer's pace) keeps firing: the wait sleeps between events, so it should cost a small part of its
// length. Goal: cpu_ms_per_wait below half of the wait (the old busy loop cost all of it), and
// whole = 1 (every wait lasted its time and reported so).
#include "meter/memory/CommandWait.h"

#include "bench/BenchSupport.h"

#include <QDeadlineTimer>
#include <QTimer>

namespace {

void BM_CommandWait(benchmark::State& state) {
    const int ms = int(state.range(0));
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    double cpuUs = 0;
    bool whole = true;
    int waits = 0;
    for (auto _ : state) {
        const QDeadlineTimer end(ms, Qt::PreciseTimer);
        const double t0 = ThreadUs();
        whole = CommandWait().Wait(ms) && end.hasExpired() && whole;
        cpuUs += ThreadUs() - t0;
        ++waits;
    }
    state.counters["cpu_ms_per_wait"] = cpuUs / 1000.0 / waits;
    state.counters["ticks_per_wait"] = double(ticks) / waits;
    state.counters["whole"] = whole ? 1 : 0;
    if (!whole)
        state.SkipWithError("a wait ended early");
}

BENCHMARK(BM_CommandWait)->Arg(300)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

QV_BENCHMARK_MAIN()
