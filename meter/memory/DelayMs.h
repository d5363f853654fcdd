#pragma once

// Waits ms milliseconds while the calling (main) thread goes on processing its events: received
// data, timers, painting. Idle between events instead of spinning, so the wait costs no CPU.
// True when the whole time has passed; false when the wait ended early because the application
// is quitting (from then on every event loop ends at once, so waiting on would only spin a core):
// the caller should give up what it waited for.
[[nodiscard]] bool DelayMs(int ms);

// Waits ms milliseconds without processing any event: the window does not respond meanwhile.
void SleepMs(int ms);
