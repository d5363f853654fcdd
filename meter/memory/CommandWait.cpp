#include "meter/memory/CommandWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

void CommandWait::Sleep(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool CommandWait::Wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    // A local loop sleeps until the next event or the end of the wait; the timer may come a
    // little before the clock agrees, so the loop runs until the clock says the time is up.
    for (qint64 left = ms - clock.elapsed(); left > 0; left = ms - clock.elapsed()) {
        if (FBroken)
            return false;
        QEventLoop loop;
        QTimer end;
        bool due = false;
        end.setSingleShot(true);
        end.setTimerType(Qt::PreciseTimer);
        QObject::connect(&end, &QTimer::timeout, &loop, [&due, &loop] {
            due = true;
            loop.quit();
        });
        end.start(static_cast<int>(left));
        QEventLoop* outer = FLoop; // a wait inside a wait (an event of the first starts the second)
        FLoop = &loop;
        loop.exec();
        FLoop = outer;
        // Nothing but Break() or the application quitting ends this loop before its timer.
        if (!due)
            return false;
    }
    return !FBroken;
}

void CommandWait::Break() {
    FBroken = true;
    if (FLoop)
        FLoop->quit();
}
