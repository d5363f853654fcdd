/*
 * Runs the program on an X display and drives it with xdotool processes that run alongside its
 * event loop. XRun starts one without waiting; FRunning counts those still running and FFailed
 * records any that failed or exited non-zero. WaitForX and XDone wait for the count to reach zero,
 * report the failure flag and clear it. StartOnScreen needs SetUp to have run first.
 */
#include "tests/desktop/DesktopFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

void DesktopFixture::SetUp() {
    // The skips come before ProgramFixture::SetUp, so a skipped test builds no program.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X display (run under tests/scripts/with_xvfb.sh)";
    ProgramFixture::SetUp();
    Sim.Reset(1);
}

void DesktopFixture::StartOnScreen(MeterModel m) {
    Create(m);
    program->ShowMainForm();
    window->showNormal();
    window->setGeometry(QRect(QPoint(0, 0), kLaptopWindow));
    window->raise();
    window->activateWindow();
    // On timeout this ASSERT returns only from StartOnScreen; the calling test goes on.
    ASSERT_TRUE(
        WaitUntil([this] { return window->isVisible() && window->windowHandle()->isExposed(); }, 10000));
    Serve(100);
}

void DesktopFixture::XRun(const QStringList& arguments) {
    auto* process = new QProcess;
    // Counted before start. QProcess reports FailedToStart through errorOccurred rather than
    // finished, so that handler undoes the count only in that case.
    ++FRunning;
    QObject::connect(process, &QProcess::finished, process,
                     [this, process](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             FFailed = true;
                         --FRunning;
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [this, process](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             FFailed = true;
                             --FRunning;
                             process->deleteLater();
                         }
                     });
    process->start(QStringLiteral("xdotool"), arguments);
}

bool DesktopFixture::WaitForX(int timeoutMs) {
    const bool ended = WaitUntil([this] { return FRunning == 0; }, timeoutMs);
    // A timeout counts as failure even with FFailed unset. Clearing the flag makes each failure
    // reported by one wait only.
    const bool ok = ended && !FFailed;
    FFailed = false;
    return ok;
}

bool DesktopFixture::XDone(int timeoutMs) {
    const bool ok = WaitForX(timeoutMs);
    // xdotool has ended: the server has made its events. The round trip brings every event the
    // server had for the program before it answers.
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    return ok;
}

QPoint DesktopFixture::Middle(QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

void DesktopFixture::XClick(QWidget* widget, int clicks, int delayMs) {
    const QPoint at = Middle(widget);
    // With clicks 2 and delayMs 0 this runs "mousemove x y click --repeat 2 --delay 0 1", clicking
    // button 1.
    XRun({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
          QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks),
          QStringLiteral("--delay"), QString::number(delayMs), QStringLiteral("1")});
}

void DesktopFixture::XClicks(const std::vector<XStep>& steps) {
    QStringList arguments;
    for (const XStep& step : steps) {
        if (step.pauseMs > 0)
            arguments << QStringLiteral("sleep") << QString::number(step.pauseMs / 1000.0, 'f', 3);
        arguments << QStringLiteral("mousemove") << QString::number(step.at.x())
                  << QString::number(step.at.y()) << QStringLiteral("click") << QStringLiteral("1");
    }
    XRun(arguments);
}

void DesktopFixture::Serve(int ms) {
    QElapsedTimer clock;
    clock.start();
    // Each pass serves events for at most 5 ms, so the elapsed time is checked often.
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
