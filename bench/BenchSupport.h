#pragma once

// What the benchmark programs share: a live-reading frame like the meter sends, a main that
// gives them a Qt application object, and timing that the machine's other load disturbs little.
#include "meter/frames/MeterFrame.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// CPU time of the calling thread in µs: time the thread waits for a core does not count.
inline double ThreadUs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// For the programs that show windows: Qt's offscreen platform unless another is chosen, a window
// painted at once when it asks (not 5 ms later, so the events processed after an action include
// its repaint), and the output line by line.
inline void ShowWindowsOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

// Peak and current resident memory of this process, in bytes ("VmHWM:", "VmRSS:").
inline qint64 StatusBytes(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::string(key).size())) * 1024;
    return 0;
}

// Starts the peak (VmHWM) afresh from the memory resident now.
inline void ResetPeak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// The median µs of CPU per call of two actions, timed alternately in rounds of `count` calls each:
// on a shared machine the load changes over minutes, and both sides see the same load. Compares,
// say, a reading into a long table with one into a short table more fairly than two runs far
// apart in time.
struct AlternateMedians {
    double First = 0, Second = 0;
};
inline AlternateMedians Alternate(const std::function<void()>& first, const std::function<void()>& second,
                                  int rounds = 40, int count = 250) {
    std::vector<double> a, b;
    for (int r = 0; r < rounds; ++r) {
        for (auto [action, out] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
            const double t0 = ThreadUs();
            for (int k = 0; k < count; ++k)
                (*action)();
            out->push_back((ThreadUs() - t0) / count);
        }
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(a), median(b)};
}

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

#define QV_BENCHMARK_MAIN()                                                                                  \
    int main(int argc, char** argv) {                                                                        \
        QCoreApplication app(argc, argv);                                                                    \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
