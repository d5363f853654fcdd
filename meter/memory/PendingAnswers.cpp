/*
 * Matches each answer to the oldest pending request of its kind, in the order written. Tickets
 * count up from 1. Before every write or answer, requests older than LostAfterMs are dropped.
 */
#include "meter/memory/PendingAnswers.h"

#include <QElapsedTimer>

#include <algorithm>

PendingAnswers::PendingAnswers() {
    QElapsedTimer clock;
    clock.start();
    NowMs = [clock] { return clock.elapsed(); };
}

PendingAnswers::Ticket PendingAnswers::Written(Kind kind) {
    DropLost();
    FPending.push_back({++FLast, kind, NowMs()});
    return FLast;
}

PendingAnswers::Ticket PendingAnswers::Answered(Kind kind) {
    DropLost();
    const auto oldest =
        std::find_if(FPending.begin(), FPending.end(), [kind](const Request& r) { return r.Of == kind; });
    if (oldest == FPending.end())
        return 0;
    const Ticket settled = oldest->Id;
    FPending.erase(oldest);
    return settled;
}

void PendingAnswers::Forget() {
    FPending.clear();
}

void PendingAnswers::DropLost() {
    const qint64 now = NowMs();
    // Only the front is checked. Requests are pushed in time order, so once the front is younger
    // than the limit, all later ones are too. A request written at 0 ms is dropped at 5000 ms.
    while (!FPending.empty() && now - FPending.front().AtMs >= LostAfterMs)
        FPending.pop_front();
}
