#pragma once

class QEventLoop;

// The waits of a memory command. Wait processes events meanwhile, and the command's end can cut it
// short: when the link closes in the middle of a read, the wait under way ends at once, and so
// does every later one until the next command resets it, so that the command gives up instead of
// writing on. Sleep blocks the main thread: nothing is decoded and no click is taken in meanwhile.
class CommandWait {
public:
    // Waits ms milliseconds without processing any event: the window does not respond meanwhile.
    static void Sleep(int ms);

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
