#pragma once

// Waits ms milliseconds while the calling (main) thread goes on processing its events: received
// data, timers, painting. Idle between events instead of spinning, so the wait costs no CPU.
void DelayMs(int ms);

// Waits ms milliseconds without processing any event: the window does not respond meanwhile.
void SleepMs(int ms);
