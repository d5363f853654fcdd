#pragma once

// What the benchmark programs share: a live-reading frame like the meter sends, and a main that
// gives them a Qt application object.
#include "meter/frames/MeterFrame.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstring>

// A V DC live reading with aux value and bar value, 3 decimals, auto range; with noRecord the
// meter marks it as not to be recorded.
inline QByteArray LiveFrame(float value, bool noRecord) {
    QByteArray p;
    p.append(char(0x09));                   // aux value present, bar value present
    p.append(char(noRecord ? 0x05 : 0x01)); // auto range, (no record)
    p.append(char(0x02));                   // V DC
    p.append(char(0x01));                   // range 1
    char f[4];
    std::memcpy(f, &value, 4);
    p.append(f, 4);
    p.append(char(0x30)); // 3 decimals
    p.append(char(0x00)); // VDC
    const float aux = 50.0f;
    std::memcpy(f, &aux, 4);
    p.append(f, 4);
    p.append(char(0x10));
    p.append(char(18)); // Hz
    std::memcpy(f, &value, 4);
    p.append(f, 4); // bar value
    return MeterFrame::Build(MeterFrame::fcLive, p);
}

#define QV_BENCHMARK_MAIN()                                                                             \
    int main(int argc, char** argv) {                                                                 \
        QCoreApplication app(argc, argv);                                                             \
        benchmark::Initialize(&argc, argv);                                                           \
        benchmark::RunSpecifiedBenchmarks();                                                          \
        benchmark::Shutdown();                                                                        \
        return 0;                                                                                     \
    }
