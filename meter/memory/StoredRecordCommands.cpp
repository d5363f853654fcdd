/*
 * Runs each command's handler under its gate hold and ends the command only when the answer it
 * awaits has come, the timeout fires, or the link closes. Run marks the handler as running, and a
 * scope guard calls HandlerReturned, which ends the command, fails it, or starts FAnswerTimeout.
 * Each request that is written gets a ticket from FPending. Await stores the ticket to wait for,
 * and Answered, fed by CountReplied or RecordAnswered, ends the command once that ticket settles.
 * LinkClosed breaks FWait and aborts the progress dialog while a handler runs; otherwise it ends
 * the awaiting command as failed.
 */
#include "meter/memory/StoredRecordCommands.h"

#include "meter/commands/CommandFrames.h"
#include "meter/live/ReadingState.h"
#include "meter/live/StatusPanels.h"
#include "meter/memory/MemoryReplies.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

const QString kQueryCountFirst = QStringLiteral("Please Query Data Count First!");
const QString kEnterNumber = QStringLiteral("Please enter a number, press the Enter key to confirm!");
const QString kAboveCount = QStringLiteral("Record the number can not be larger than the total record!");

// Frees the progress and empties status panel 2 however Read-ALL ends.
class ProgressScope {
public:
    // The scope holds a reference to the owner's pointer, not to the progress itself. Resetting
    // that pointer makes SetProgressFrm() null as soon as Read-ALL leaves its block, on an early
    // return or an exception as well.
    ProgressScope(std::unique_ptr<ReadAllProgress>& progress, StatusPanels& panels)
        : FProgress(progress), FPanels(panels) {}
    ~ProgressScope() {
        FProgress.reset();
        FPanels.SetText(2, QString());
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    std::unique_ptr<ReadAllProgress>& FProgress;
    StatusPanels& FPanels;
};

} // namespace

const QString StoredRecordCommands::FailedToRead = QStringLiteral("Failed to read data.");
const QString StoredRecordCommands::FailedToQueryCount = QStringLiteral("Failed to query data count.");
const QString StoredRecordCommands::NoDeleteConfirmation =
    QStringLiteral("The meter was disconnected before it confirmed the deletion.");

StoredRecordCommands::StoredRecordCommands(const ReadBackVariant& variant, const Parts& parts,
                                           QObject* parent)
    : QObject(parent), FVariant(variant), F(parts), FSender(*parts.Link) {
    // Single-shot: each HandlerReturned that awaits an answer starts it once, and End stops it.
    FAnswerTimeout.setSingleShot(true);
    FAnswerTimeout.setTimerType(Qt::PreciseTimer);
    FAnswerTimeout.setInterval(AnswerTimeoutMs);
    // A timeout calls End, not EndFailed, so a silent meter ends the command without any warning.
    connect(&FAnswerTimeout, &QTimer::timeout, this, &StoredRecordCommands::End);
    // Count replies arrive through this signal; record answers arrive through RecordAnswered.
    connect(F.Replies, &MemoryReplies::CountReplied, this, [this] { Answered(PendingAnswers::Kind::Count); });
}

void StoredRecordCommands::Run(Hold hold, const std::function<void()>& handler) {
    // The hold moves into FHold and stays there after the handler returns, until End resets it.
    FHold.emplace(std::move(hold));
    // While FInHandler is true, Answered and LinkClosed only mark the outcome and leave the ending
    // to HandlerReturned. FAwaited stays 0 until a step of the handler calls Await.
    FInHandler = true;
    FAwaited = 0;
    FFailure.clear();
    FWait.Reset();
    // The guard also runs when the handler throws, so a failing handler cannot keep the hold.
    const auto returned = qScopeGuard([this] { HandlerReturned(); });
    handler();
}

void StoredRecordCommands::HandlerReturned() {
    FInHandler = false;
    // A ticket of 0 ends the command now: nothing was written, the input was refused, or Answered
    // already cleared it while the handler ran.
    if (FAwaited == 0) {
        End();
    } else if (FWait.Broken()) {
        // The link closed after the request went out, while the handler still ran: no answer can
        // come, and nothing in the handler said so.
        EndFailed();
    } else {
        FAnswerTimeout.start();
    }
}

void StoredRecordCommands::End() {
    // Stopping the timer keeps a stale timeout from ending the next command.
    FAnswerTimeout.stop();
    FAwaited = 0;
    FHold.reset(); // gives the gate back
}

void StoredRecordCommands::Await(Ticket ticket, const QString& failure) {
    // A later Await replaces an earlier one, so a delete waits only for the count query written
    // after it.
    FAwaited = ticket;
    FFailure = failure;
}

void StoredRecordCommands::Answered(PendingAnswers::Kind kind) {
    // The pending request is settled even when no command runs, so a late reply uses up its own
    // oldest request and cannot be matched to a later one.
    const Ticket settled = FPending.Answered(kind);
    if (!FHold || settled == 0 || settled != FAwaited)
        return;
    FAwaited = 0;
    // Inside the handler only FAwaited is cleared; HandlerReturned then finds 0 and ends the
    // command.
    if (!FInHandler)
        End();
}

void StoredRecordCommands::RecordAnswered() {
    Answered(PendingAnswers::Kind::Record);
}

void StoredRecordCommands::LinkClosed() {
    // Pending requests are dropped whether or not a command runs, since none of them can be
    // answered over the closed link.
    FPending.Forget();
    if (!FHold)
        return;
    if (FInHandler) {
        // The handler is in a wait or in the progress dialog: both end now; it tells the user.
        FWait.Break();
        // Aborting closes the modal dialog, so ShowProgress returns and the handler sees
        // FWait.Broken().
        if (FSetProgressFrm)
            FSetProgressFrm->Abort();
        return;
    }
    EndFailed(); // it was waiting for its answer
}

void StoredRecordCommands::EndFailed() {
    // The text is copied into the queued call because the next command's Run clears FFailure,
    // possibly before the warning is shown.
    const QString failure = FFailure;
    End();
    // Told once the closing has been carried out (the display blanked), not in the middle of it.
    if (!failure.isEmpty())
        QTimer::singleShot(0, this, [this, failure] { Warn(failure); });
}

void StoredRecordCommands::Warn(const QString& text) {
    if (Seams.ShowWarning)
        Seams.ShowWarning(text);
}

bool StoredRecordCommands::BrokenOff() {
    if (!FWait.Broken())
        return false;
    Warn(FailedToRead);
    return true;
}

void StoredRecordCommands::IndexKeyPress(QChar& Key) {
    const char16_t c = Key.unicode();
    if (c != 8 && c != 27 && !(c >= u'0' && c <= u'9'))
        Key = QChar(0);
}

void StoredRecordCommands::Pause() {
    if (Seams.PauseReceive)
        Seams.PauseReceive(Passed());
}

void StoredRecordCommands::Message(const QString& text) {
    if (Seams.ShowMessage)
        Seams.ShowMessage(text);
}

bool StoredRecordCommands::EnteredIndex(const QString& value, qint64& n) {
    // An emptied edit (or pasted text that is no whole number) sends nothing and says why.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = digits.match(value).hasMatch();
    // toLongLong still fails on a run of digits too long for qint64, so ok becomes false and the
    // message is shown.
    if (ok)
        n = value.toLongLong(&ok);
    if (!ok)
        Message(kEnterNumber);
    return ok;
}

StoredRecordCommands::Ticket StoredRecordCommands::SendQueryCount(const Pass&) {
    // False from Send means nothing was written: the ticket is 0 and the command awaits nothing.
    if (!FSender.Send(F.Frames->QueryCountFrame, F.FrameSet->WayOf(FrameId::QueryCount)))
        return 0;
    return FPending.Written(PendingAnswers::Kind::Count);
}

StoredRecordCommands::Ticket StoredRecordCommands::QueryCountInOneWrite(const Pass&) {
    // Unlike SendQueryCount, the whole frame goes out in one write instead of by its frame way.
    if (!FSender.SendBytes(F.Frames->QueryCountFrame))
        return 0;
    return FPending.Written(PendingAnswers::Kind::Count);
}

StoredRecordCommands::Ticket StoredRecordCommands::DoReadIndex(const Pass&, int aValue) {
    // Index 0 writes nothing and returns ticket 0, so a read of record 0 ends the command as soon
    // as the handler returns.
    if (aValue == 0)
        return 0;
    if (!FSender.Send(F.Frames->CompleteReadIndexFrame(aValue), F.FrameSet->WayOf(FrameId::ReadIndex)))
        return 0;
    return FPending.Written(PendingAnswers::Kind::Record);
}

void StoredRecordCommands::btnQueryDataCountClick(Hold hold) {
    Run(std::move(hold), [this] { Await(SendQueryCount(Passed()), FailedToQueryCount); });
}

void StoredRecordCommands::btnReadIndexClick(Hold hold) {
    Run(std::move(hold), [this] {
        if (!F.IsPaused())
            Pause();
        if (FVariant.ReadOneWaitsAndShowsGrid && !FWait.Wait(300)) {
            BrokenOff(); // or the application quits
            return;
        }
        if (F.Replies->barEditDataCount.isEmpty()) {
            Message(kQueryCountFirst);
            return;
        }
        qint64 n = 0;
        if (!EnteredIndex(cxEdtReadIndex, n))
            return;
        // The check is done on qint64, so a huge entry is refused here before the int cast below.
        // For example, "5" against a count of 3 shows kAboveCount.
        if (n > F.Replies->DataCount()) {
            Message(kAboveCount);
            return;
        }
        Await(DoReadIndex(Passed(), static_cast<int>(n)), FailedToRead); // record 0 is not requested
        if (FVariant.ReadOneWaitsAndShowsGrid && Seams.ShowMainGridPage)
            Seams.ShowMainGridPage();
    });
}

void StoredRecordCommands::btnReadAllDataClick(Hold hold) {
    Run(std::move(hold), [this] {
        // One variant waits 200 ms after pausing and queries the count itself. The other only
        // pauses and lets pending events run.
        if (FVariant.ReadAllQueriesCount) {
            if (!F.IsPaused()) {
                Pause();
                if (!FWait.Wait(200)) {
                    BrokenOff();
                    return;
                }
            }
            // The ticket is not awaited; the handler goes on with the count this reply sets, and
            // FPending still consumes the reply.
            QueryCountInOneWrite(Passed());
            if (!FWait.Wait(200)) { // the count reply refreshes the count edit meanwhile
                BrokenOff();
                return;
            }
        } else {
            if (!F.IsPaused())
                Pause();
            // Processing events lets a queued link closing reach LinkClosed, and BrokenOff reports
            // it.
            QCoreApplication::processEvents();
            if (BrokenOff())
                return;
        }
        if (F.Reading->Flag(sfAutoStore)) {
            Message(QStringLiteral("First Exit Auto Store Mode,Please!"));
            return;
        }
        if (F.Replies->barEditDataCount.isEmpty()) {
            Message(QStringLiteral("First Query Data Count,Please!"));
            return;
        }
        // The sleep blocks and processes no events; clicks made meanwhile wait in the queue.
        CommandWait::Sleep(FVariant.ReadAllBlockingWaitMs);

        // The callback writes each requested record with the hold's pass. Its tickets are not
        // awaited: Read-ALL ends when its handler returns.
        FSetProgressFrm = std::make_unique<ReadAllProgress>(
            FVariant,
            ReadAllProgress::Parts{F.ReadAllState, [this](int index) { DoReadIndex(Passed(), index); },
                                   F.Panels, Seams.ShowWarning});
        // The reference is used only inside the block below, because ProgressScope frees the
        // object at the block's end.
        ReadAllProgress& progress = *FSetProgressFrm;
        bool completed = false;
        {
            ProgressScope scope(FSetProgressFrm, *F.Panels);
            const int count = F.Replies->DataCount();
            *F.ReadAllState = FVariant.ReadAllStateAtStart;
            progress.SetProgress(FVariant.ProgressMinimum, count, 1);
            // Record 1 is requested before the dialog opens, with RecallIndex set to match.
            progress.RecallIndex = 1;
            DoReadIndex(Passed(), 1);
            QCoreApplication::processEvents();
            // A DisConn clicked during the blocking wait has just been taken in: no dialog.
            if (BrokenOff())
                return;
            // Without a ShowProgress seam, the run counts as not completed.
            completed = Seams.ShowProgress && Seams.ShowProgress(progress);
            if (FWait.Broken()) {
                // Closed by the link closing: a failure unless every record had come (the dialog
                // waited for OK) or the user was told already (given up).
                completed = false;
                if (progress.State() == ReadAllProgress::Outcome::Reading)
                    Warn(FailedToRead);
            } else if (completed && FVariant.ProgressClosesWithOk && Seams.ShowInformation) {
                Seams.ShowInformation(QStringLiteral("Recall data has been completed."));
            }
        }
        // This runs after the scope has freed the progress and emptied panel 2, and it is not
        // reached after a BrokenOff return.
        if (FVariant.ReadAllShowsGrid && Seams.ShowMainGridPage)
            Seams.ShowMainGridPage();
    });
}

void StoredRecordCommands::btnDeleteIndexClick(Hold hold) {
    Run(std::move(hold), [this] {
        if (F.Replies->barEditDataCount.isEmpty()) {
            Message(kQueryCountFirst);
            return;
        }
        qint64 n = 0;
        if (!EnteredIndex(cxEdtDelIndex, n))
            return;
        if (n > F.Replies->DataCount()) {
            Message(kAboveCount);
            return;
        }
        // The delete itself is not awaited; the count query written after it serves as the
        // confirmation.
        FSender.Send(F.Frames->CompleteDeleteIndexFrame(static_cast<int>(n)),
                     F.FrameSet->WayOf(FrameId::DeleteIndex));
        // Blocking: a click meanwhile waits in the queue and reaches its button once the handler has
        // returned, while the command still waits for the count reply.
        CommandWait::Sleep(100);
        Await(SendQueryCount(Passed()), NoDeleteConfirmation);
    });
}

void StoredRecordCommands::btnDelAllDataClick(Hold hold) {
    Run(std::move(hold), [this] {
        // Unlike the single delete, this needs no queried count and no index.
        FSender.Send(F.Frames->DeleteAllFrame, F.FrameSet->WayOf(FrameId::DeleteAll));
        CommandWait::Sleep(200);
        Await(SendQueryCount(Passed()), NoDeleteConfirmation);
    });
}
