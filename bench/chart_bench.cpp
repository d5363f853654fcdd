// Cost of recording points into the record chart (point, axis widening, page selection) from 0
// to 1,000,000 points, the memory each point takes, and the cost of bringing the chart widget up
// to date and painting it at 1,000 and at 1,000,000 points.
#include "meter/charts/PointLabels.h"
#include "meter/charts/RecordChart.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <chrono>
#include <cmath>

#if __has_include(<QChartView>)
#include "ui/charts/ChartView.h"
#include <QApplication>
#include <QPixmap>
#define QV_BENCH_WIDGETS 1
#endif

namespace {

const QDate kDay(2015, 1, 27);
const QTime kStart(14, 5, 9);

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd; // small blocks and mmapped ones (the point vector)
}

// One recorded point as the live recording makes it: label, point, axis widening, last page.
inline void RecordOne(RecordChart& chart) {
    const int no = chart.Series().Count() + 1;
    const double y = 3 * std::sin(no * 0.01);
    chart.AddPoint(no, y,
                   RecordPointLabel(PointLabelLayout::DecimalsPrefixed, 3, {kDay, kStart.addSecs(no)}));
    chart.WidenLeftAxis(y);
    chart.SelectPage(1000);
}

void Fill(RecordChart& chart, int count) {
    for (int i = 0; i < count; ++i)
        RecordOne(chart);
}

// Per-point cost at a given number of points already recorded.
void BM_RecordPoint(benchmark::State& state) {
    RecordChart chart;
    Fill(chart, static_cast<int>(state.range(0)));
    for (auto _ : state)
        RecordOne(chart);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordPoint)->Arg(0)->Arg(1000000)->Iterations(200000);

// The whole run from 0 to 1,000,000 points: the first and the last thousand timed apart, and the
// heap taken per point.
void BM_RecordMillion(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kTotal = 1000000;
    {
        // Warm-up of the locale and the code paths, small enough to leave the heap to grow from
        // the start: the first thousand and the last both take fresh memory.
        RecordChart warm;
        Fill(warm, 20);
    }
    for (auto _ : state) {
        const size_t heapBefore = HeapInUse();
        RecordChart chart;
        double firstNs = 0, lastNs = 0, worstChunkNs = 0;
        for (int chunk = 0; chunk < kTotal / 1000; ++chunk) {
            const auto t0 = Clock::now();
            for (int i = 0; i < 1000; ++i)
                RecordOne(chart);
            const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / 1000;
            if (chunk == 0)
                firstNs = ns;
            if (chunk == kTotal / 1000 - 1)
                lastNs = ns;
            worstChunkNs = std::max(worstChunkNs, ns);
        }
        const size_t heapAfter = HeapInUse();
        state.counters["first1000_ns_per_point"] = firstNs;
        state.counters["last1000_ns_per_point"] = lastNs;
        state.counters["last_over_first"] = lastNs / firstNs;
        state.counters["worst1000_ns_per_point"] = worstChunkNs;
        state.counters["heap_bytes_per_point"] = double(heapAfter - heapBefore) / kTotal;
        benchmark::DoNotOptimize(chart.PageCount());
    }
}
BENCHMARK(BM_RecordMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef QV_BENCH_WIDGETS
// Bringing the chart widget up to date with its state and painting it, with the last page shown.
void BM_RefreshAndPaint(benchmark::State& state) {
    RecordChart chart;
    chart.SetLeftAxisAutomatic();
    Fill(chart, static_cast<int>(state.range(0)));
    ChartView view(chart, ChartView::Options{QStringLiteral("The Curent Function Data Record"),
                                             QStringLiteral("Series2"), QStringLiteral("ChartTool1"),
                                             QStringLiteral("ChartTool2")});
    view.resize(600, 400);
    view.show();
    QPixmap target(view.size());
    for (auto _ : state) {
        view.Refresh();
        static_cast<QWidget&>(view).render(&target);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefreshAndPaint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef QV_BENCH_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
