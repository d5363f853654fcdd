#pragma once

#include "tests/ui/window/ProgramFixture.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// The program of a model on a real X display (an Xvfb server of the test's own, see
// tests/scripts/with_xvfb.sh), against the simulated meter in real time: bytes at 9600-baud pace,
// live readings on the wall clock. Clicks and keys go through the X server with xdotool, so they
// reach the program as a user's do: queued while it is busy (in a blocking sleep, say), delivered
// when it next reads its events.
class DesktopFixture : public ProgramFixture {
protected:
    void SetUp() override;

    // Starts the program of the model, shows its window at the screen's top left, 1366 x 728, and
    // waits until the X server shows it.
    void StartOnScreen(MeterModel model);

    // Runs xdotool with the arguments, without waiting: the program goes on reading its events
    // while xdotool works, as it would while a person clicks. WaitForX() waits for it.
    void XRun(const QStringList& arguments);
    // Waits, serving events, until every xdotool started has ended; false when one failed.
    bool WaitForX(int timeoutMs = 10000);
    // No xdotool runs.
    bool XIdle() const { return FRunning == 0; }
    // Waits until every xdotool started has ended and the program has taken in every click and
    // key they made (a round trip to the X server, then the events it brought). False when an
    // xdotool failed. Not from inside a handler that the clicks themselves started.
    bool XDone(int timeoutMs = 10000);

    // Moves the pointer over the middle of the widget and clicks `clicks` times, `delayMs` apart.
    void XClick(QWidget* widget, int clicks = 1, int delayMs = 0);

    // One click of a sequence that a single xdotool run makes: `pauseMs` after the step before,
    // the pointer moves to `at` (screen coordinates) and clicks.
    struct XStep {
        QPoint at;
        int pauseMs = 0;
    };
    // The steps in order, timed by xdotool, not by the program: clicks made while the program is
    // busy wait in the X server's queue as a user's do.
    void XClicks(const std::vector<XStep>& steps);
    // The middle of the widget in screen coordinates.
    static QPoint Middle(QWidget* widget);

    // Serves events for `ms` milliseconds of the wall clock.
    static void Serve(int ms);

private:
    int FRunning = 0;
    bool FFailed = false;
};
