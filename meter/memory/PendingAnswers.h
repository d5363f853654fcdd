#pragma once

#include <QtGlobal>

#include <cstdint>
#include <deque>
#include <functional>

// The requests written to the meter whose answers have not come yet, in the order written, by the
// kind of answer they wait for: a count reply, or a recalled record. The meter answers in order and
// its answers name no request, so each answer settles the oldest request of its kind still pending:
// a reply late for a command that gave up waiting (or for the count query of the tab change, which
// no one waits for) settles that request, not the request of the command that runs now.
//
// A request that is never answered (a meter that drops it) would otherwise take every later
// answer of its kind for its own: it is taken as lost LostAfterMs after it was written, and all
// are forgotten when the link closes.
class PendingAnswers {
public:
    enum class Kind { Count, Record };
    // Names one request; 0 names none.
    using Ticket = uint64_t;

    PendingAnswers();

    // A request was written: its ticket.
    Ticket Written(Kind kind);
    // An answer of the kind came: the ticket of the request it settles (0: none was pending).
    Ticket Answered(Kind kind);
    // The link closed: no answer can come to what was written.
    void Forget();

    // Far beyond the time an answer takes (some 150 ms) and beyond the time a command waits for it.
    static constexpr int LostAfterMs = 5000;

    // Milliseconds of a steady clock; tests set their own.
    std::function<qint64()> NowMs;

private:
    struct Request {
        Ticket Id;
        Kind Of;
        qint64 AtMs;
    };
    void DropLost();

    std::deque<Request> FPending;
    Ticket FLast = 0;
};
