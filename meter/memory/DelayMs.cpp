#include "meter/memory/DelayMs.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

bool DelayMs(int ms) {
    QElapsedTimer clock;
    clock.start();
    // A local loop sleeps until the next event or the end of the wait; the timer may come a
    // little before the clock agrees, so the loop runs until the clock says the time is up.
    for (qint64 left = ms - clock.elapsed(); left > 0; left = ms - clock.elapsed()) {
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
        loop.exec();
        // Nothing but the application quitting ends this loop before its timer, and once it quits
        // every loop returns at once: waiting on would spin.
        if (!due)
            return false;
    }
    return true;
}

void SleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
