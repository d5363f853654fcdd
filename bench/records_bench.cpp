// Cost of the record tables: appending rows (per row, at growing table sizes), saving as text and
// as the XML data packet, and importing the text back; and the memory a stored row takes.
#include "meter/charts/RecordChart.h"
#include "meter/records/RecordImporter.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/records/TableTextFile.h"
#include "meter/records/TableTextReader.h"
#include "meter/records/XmlDataPacket.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

const QDate Day(2015, 1, 27);

void AddLiveRow(RecordTable& t, int no) {
    t.DisableControls();
    t.Append();
    t.FieldByName("No").SetAsInteger(no);
    // The recorder takes the PC's time once per row; here the clock is stepped.
    t.SetDateTime(1, {Day, QTime::fromMSecsSinceStartOfDay((no * 250) % 86400000)});
    t.FieldByName("RangMin").SetAsInteger(-6);
    t.FieldByName("RangMax").SetAsInteger(6);
    t.FieldByName("mainValue").SetAsString(QString::number(no % 6000 / 1000.0, 'f', 3));
    t.FieldByName("mainUnit").SetAsString(QStringLiteral("VDC"));
    t.Post();
    t.EnableControls();
}

// Appends state.range(0) rows to an empty table; items per second is the amortized cost per row,
// which should not grow with the table.
void BM_AppendRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TDMFrm dm(true);
        for (int i = 0; i < rows; ++i)
            AddLiveRow(*dm.cds560, i + 1);
        state.PauseTiming(); // freeing the table is not part of appending
        dm.cds560->EmptyDataSet();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AppendRows)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_MemoryPerRow(benchmark::State& state) {
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto* dm = new TDMFrm(true);
        for (int i = 0; i < 1000000; ++i)
            AddLiveRow(*dm->cds560, i + 1);
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_row"] = static_cast<double>(after - before) / 1e6;
        delete dm;
    }
}
BENCHMARK(BM_MemoryPerRow)->Iterations(1)->Unit(benchmark::kMillisecond);

struct Filled {
    TDMFrm dm{true};
    explicit Filled(int rows) {
        for (int i = 0; i < rows; ++i)
            AddLiveRow(*dm.cds560, i + 1);
    }
};

void BM_SaveText100k(benchmark::State& state) {
    Filled f(100000);
    QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(TableTextFile::Save(*f.dm.cds560, dir.filePath("t.txt")));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SaveText100k)->Unit(benchmark::kMillisecond);

void BM_SaveXml100k(benchmark::State& state) {
    Filled f(100000);
    QTemporaryDir dir;
    for (auto _ : state)
        XmlDataPacket::Save(*f.dm.cds560, dir.filePath("t.xml"));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SaveXml100k)->Unit(benchmark::kMillisecond);

void BM_ImportText100k(benchmark::State& state) {
    QTemporaryDir dir;
    {
        Filled f(100000);
        TableTextFile::Save(*f.dm.cds560, dir.filePath("t.txt"));
    }
    for (auto _ : state) {
        TDMFrm dm(true);
        RecordChart chart;
        RecordImporter imp;
        imp.cds560 = dm.cds560;
        imp.cds_2 = dm.cds_2;
        imp.cht2 = &chart;
        TableTextReader reader(dir.filePath("t.txt"));
        imp.Import(reader);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ImportText100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
