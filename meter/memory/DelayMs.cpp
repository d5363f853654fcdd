#include "meter/memory/DelayMs.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

void DelayMs(int ms) {
    QElapsedTimer clock;
    clock.start();
    // A local loop sleeps until the next event or the end of the wait. Should it end early (the
    // application quitting ends every loop), the rest of the wait still runs.
    for (qint64 left = ms - clock.elapsed(); left > 0; left = ms - clock.elapsed()) {
        QEventLoop loop;
        QTimer end;
        end.setSingleShot(true);
        end.setTimerType(Qt::PreciseTimer);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        end.start(static_cast<int>(left));
        loop.exec();
    }
}

void SleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
