#pragma once

class QEventLoop;

// The waits of a memory command (DelayMs), which the command's end can cut short: when the link
// closes in the middle of a read, the wait under way ends at once, and so does every later one
// until the next command resets it, so that the command gives up instead of writing on.
class CommandWait {
public:
    // Waits ms milliseconds while the calling (main) thread goes on processing its events,
    // idling between them. True when the whole time has passed; false when Break() came (before
    // or during the wait) or the application is quitting (from then on every event loop ends at
    // once, so waiting on would only spin a core).
    [[nodiscard]] bool Wait(int ms);

    // Ends the wait under way and makes later ones end at once.
    void Break();
    bool Broken() const { return FBroken; }
    // For the next command: waits wait again.
    void Reset() { FBroken = false; }

private:
    QEventLoop* FLoop = nullptr; // the loop of the wait under way
    bool FBroken = false;
};
