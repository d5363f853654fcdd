#pragma once

// The simulated bridge library (build/sim) that the benchmarks drive and their links bind: its
// control functions by name, and the link options that bind it.
#include "link/TCP2110.h"

#include <dlfcn.h>
#include <stdexcept>

inline void* SimLibrary() {
    static void* library = [] {
        void* lib = dlopen(QV_SIM_DIR "/libSLABHIDtoUART.so", RTLD_NOW | RTLD_LOCAL); // loaded for the run
        if (!lib)
            throw std::runtime_error(dlerror());
        return lib;
    }();
    return library;
}

template <typename Function> Function SimFunction(const char* name) {
    void* f = dlsym(SimLibrary(), name);
    if (!f)
        throw std::runtime_error(name);
    return reinterpret_cast<Function>(f);
}

// A function of the control interface (SimHidUartControl.h) by its own name.
#define QV_SIM_FUNCTION(name) SimFunction<decltype(&name)>(#name)

// How a benchmark's link binds the simulated library: by its path, with no udev monitor.
inline TCP2110Options SimLinkOptions() {
    TCP2110Options options;
    options.DLLName = QV_SIM_DIR "/libSLABHIDtoUART.so";
    options.WatchDevices = false;
    return options;
}
