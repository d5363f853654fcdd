/*
 * Free-function waits: DelayMs uses a fresh local CommandWait that nothing else can Break; SleepMs
 * blocks.
 */
#include "meter/memory/DelayMs.h"

#include "meter/memory/CommandWait.h"

#include <chrono>
#include <thread>

bool DelayMs(int ms) {
    CommandWait wait;
    return wait.Wait(ms);
}

void SleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
