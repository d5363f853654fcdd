#pragma once

#include "meter/commands/CommandGate.h"
#include "meter/commands/CommandSender.h"
#include "meter/memory/CommandWait.h"
#include "meter/memory/PendingAnswers.h"
#include "meter/memory/ReadAllProgress.h"
#include "models/ReadBackVariant.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class CommandFrames;
class CommandFrameSet;
class LinkWriter;
class MemoryReplies;
class StatusPanels;
struct TReadingState;

// The commands of the ribbon tab "  Read And Delete  " without their widgets: querying the record
// count, reading one stored record or all of them (Read-ALL with its progress), deleting one or
// all, and the two index edits' values with their key filter. What needs a widget (a message box,
// the grid page, the modal progress dialog) goes through Seams.
//
// One command at a time, for the whole program: a memory command is entered through the
// CommandGate with a hold on it, taken at the click, and keeps it until the command ends; while it
// does, every other command that writes to the meter or starts or stops the stream does nothing
// (their frames would land among the requests; a click waiting in the queue behind a blocking
// sleep would run as a second command). Its input messages are shown under the hold too.
//
// A command ends when the meter's answer to its own last request has been decoded: the record
// after a read of one, the count reply after a count query or a delete. Answers name no request;
// PendingAnswers matches each to the oldest request of its kind still pending, so that a late
// reply (to the tab change's count query, or to a command that gave up waiting) does not end the
// command that runs now. A command does not end when its handler returns: the answer comes later,
// and a second click of a double click, or one queued behind a blocking sleep, is taken in before
// it. Without an answer it ends AnswerTimeoutMs after its handler returned (a silent meter),
// silently, as a single read or a delete never reported anything; a request that could not be
// written awaits nothing. Read-ALL ends when its handler returns: after its dialog has closed and
// the completion message has been answered.
//
// When the link closes (DisConn, the cable pulled) a running command ends at once as a failure:
// its wait ends, Read-ALL's dialog closes, and the user is told (FailedToRead for the reads,
// FailedToQueryCount, NoDeleteConfirmation), but not when Read-ALL had read every record already
// or had given up and said so. The owner decodes what arrived whole before it tells of the
// closing, so an answer that arrived is kept and ends the command as answered.
class StoredRecordCommands : public QObject {
    Q_OBJECT
public:
    using Pass = CommandGate::Pass;
    using Hold = CommandGate::Hold;

    struct Parts {
        CommandFrames* Frames;
        const CommandFrameSet* FrameSet;
        LinkWriter* Link;
        const TReadingState* Reading; // StatusFlags: auto-save running
        MemoryReplies* Replies;       // the count edit barEditDataCount
        StatusPanels* Panels;         // panel 2: the Read-ALL progress
        bool* ReadAllState;
        std::function<bool()> IsPaused; // FIsPause
    };

    struct SeamSet {
        // Pauses the stream as "Pause Receive Data" does, with the pass of the command's hold.
        std::function<void(const Pass&)> PauseReceive;
        std::function<void(const QString&)> ShowMessage;     // a plain message box
        std::function<void(const QString&)> ShowInformation; // an information dialog, OK
        std::function<void(const QString&)> ShowWarning;     // a warning dialog, OK
        std::function<void()> ShowMainGridPage;              // page 0 of cxPageControl2
        // Shows the progress dialog modally; true when it closed with Ok.
        std::function<bool(ReadAllProgress&)> ShowProgress;
    };

    StoredRecordCommands(const ReadBackVariant& variant, const Parts& parts, QObject* parent = nullptr);

    SeamSet Seams;

    // The values of the edits cxEdtReadIndex and cxEdtDelIndex: their text, committed at every change.
    QString cxEdtReadIndex = QStringLiteral("1");
    QString cxEdtDelIndex = QStringLiteral("1");
    void cxEdtReadIndexCurChange(const QString& text) { cxEdtReadIndex = text; }
    void cxEdtDelIndexCurChange(const QString& text) { cxEdtDelIndex = text; }
    // The key filter of both edits: Backspace, Escape and the digits pass; any other key becomes
    // the null character, which discards it.
    static void IndexKeyPress(QChar& Key);

    // The five commands of the tab, each entered through the gate with its hold.
    void btnQueryDataCountClick(Hold hold);
    void btnReadIndexClick(Hold hold);
    void btnReadAllDataClick(Hold hold);
    void btnDeleteIndexClick(Hold hold);
    void btnDelAllDataClick(Hold hold);
    using Ticket = PendingAnswers::Ticket;
    // Entering the ribbon tab "  Read And Delete  ": the count query in one write. It holds nothing
    // and ends once written, without waiting for the reply: no one clicked it, and waiting would
    // refuse the user's first click on the tab. Its reply is still matched to it. Read-ALL's own
    // query too. The ticket of the request (0: the link did not take it).
    Ticket QueryCountInOneWrite(const Pass& pass);

    // The decoders tell of the meter's answers: a recalled record was decoded (also when its
    // decoding failed). A count reply comes through MemoryReplies::CountReplied.
    void RecordAnswered();
    // The link closed: a running memory command ends at once, failed, and the user is told; no
    // answer can come to what was written.
    void LinkClosed();

    // Requests stored record aValue (from 1); nothing for 0. A step of the commands above, not
    // a command of its own. The ticket of the request (0: none written).
    Ticket DoReadIndex(const Pass& pass, int aValue);

    // The progress of the Read-ALL that runs now (SetProgressFrm); null outside Read-ALL.
    ReadAllProgress* SetProgressFrm() const { return FSetProgressFrm.get(); }
    // True from the start of a memory command until it has ended; another one does nothing meanwhile.
    bool MemoryCommandRunning() const { return FHold.has_value(); }
    // The requests written whose answers have not come.
    PendingAnswers& Pending() { return FPending; }

    // How long a command waits for the meter's answer to its last request after its handler has
    // returned. An answer takes some 150 ms at 9600 baud (request, answer, the reader's 70 ms poll,
    // the 10 ms frame timer); the bound only keeps a silent meter from locking the commands out.
    static constexpr int AnswerTimeoutMs = 1000;
    // Tests that keep a command waiting on a busy machine while they click lengthen the bound.
    void SetAnswerTimeout(int ms) { FAnswerTimeout.setInterval(ms); }

    static const QString FailedToRead;
    static const QString FailedToQueryCount;
    static const QString NoDeleteConfirmation;

    const ReadBackVariant& Variant() const { return FVariant; }

private:
    // Runs a command's handler with the command's hold: the command runs from here until it ends
    // (HandlerReturned), also when the handler ends with an error.
    void Run(Hold hold, const std::function<void()>& handler);
    // The handler has returned: the command ends now, or once its answer has come.
    void HandlerReturned();
    void End();
    // Ends the command awaiting an answer that can no longer come (the link closed) and tells the
    // user its failure.
    void EndFailed();
    // The command ends when the request `ticket` has been answered (0: nothing to wait for);
    // `failure` is what the user is told when the link closes before (empty: nothing).
    void Await(Ticket ticket, const QString& failure);
    void Answered(PendingAnswers::Kind kind);
    void Warn(const QString& text);
    // After a wait or events processed: the link closed meanwhile; the user has been told.
    bool BrokenOff();
    const Pass& Passed() const { return FHold->Passed(); }

    void Pause();
    // The count query as the model writes it: the ticket of the request written, 0 when the link
    // did not take it.
    Ticket SendQueryCount(const Pass& pass);
    void Message(const QString& text);
    // The index of an edit as entered; false (after the message) when it holds no whole number.
    bool EnteredIndex(const QString& value, qint64& n);

    ReadBackVariant FVariant;
    Parts F;
    CommandSender FSender;
    PendingAnswers FPending;
    std::unique_ptr<ReadAllProgress> FSetProgressFrm;
    std::optional<Hold> FHold; // the running command's hold on the gate
    bool FInHandler = false;   // ... and its handler has not returned yet
    Ticket FAwaited = 0;
    QString FFailure;
    QTimer FAnswerTimeout;
    CommandWait FWait;
};
