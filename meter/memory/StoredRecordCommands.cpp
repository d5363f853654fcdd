#include "meter/memory/StoredRecordCommands.h"

#include "meter/commands/CommandFrames.h"
#include "meter/live/ReadingState.h"
#include "meter/live/StatusPanels.h"
#include "meter/memory/DelayMs.h"
#include "meter/memory/MemoryReplies.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

const QString kQueryCountFirst = QStringLiteral("Please Query Data Count First!");
const QString kEnterNumber = QStringLiteral("Please enter a number, press the Enter key to confirm!");
const QString kAboveCount = QStringLiteral("Record the number can not be larger than the total record!");

// Frees the progress and empties status panel 2 however Read-ALL ends.
class ProgressScope {
public:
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

// Marks the one memory command under way, from its start to its end however it ends. When
// another one holds the mark already, it takes nothing and its command must do nothing.
class OneCommandAtATime {
public:
    explicit OneCommandAtATime(bool& running) : FRunning(running), FTaken(!running) { FRunning = true; }
    ~OneCommandAtATime() {
        if (FTaken)
            FRunning = false;
    }
    OneCommandAtATime(const OneCommandAtATime&) = delete;
    OneCommandAtATime& operator=(const OneCommandAtATime&) = delete;

    // False: another command runs; this one must not write to the meter.
    bool Taken() const { return FTaken; }

private:
    bool& FRunning;
    const bool FTaken;
};

} // namespace

StoredRecordCommands::StoredRecordCommands(const ReadBackVariant& variant, const Parts& parts,
                                           QObject* parent)
    : QObject(parent), FVariant(variant), F(parts), FSender(*parts.Link) {}

void StoredRecordCommands::IndexKeyPress(QChar& Key) {
    const char16_t c = Key.unicode();
    if (c != 8 && c != 27 && !(c >= u'0' && c <= u'9'))
        Key = QChar(0);
}

void StoredRecordCommands::Pause() {
    if (Seams.PauseReceive)
        Seams.PauseReceive();
}

void StoredRecordCommands::Message(const QString& text) {
    if (Seams.ShowMessage)
        Seams.ShowMessage(text);
}

bool StoredRecordCommands::EnteredIndex(const QString& value, qint64& n) {
    // An emptied edit (or pasted text that is no whole number) sends nothing and says why.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = digits.match(value).hasMatch();
    if (ok)
        n = value.toLongLong(&ok);
    if (!ok)
        Message(kEnterNumber);
    return ok;
}

void StoredRecordCommands::SendQueryCount() {
    FSender.Send(F.Frames->QueryCountFrame, F.FrameSet->WayOf(FrameId::QueryCount));
}

void StoredRecordCommands::btnQueryDataCountClick() {
    const OneCommandAtATime alone(FCommandRunning);
    if (alone.Taken())
        SendQueryCount();
}

void StoredRecordCommands::QueryCountInOneWrite() {
    const OneCommandAtATime alone(FCommandRunning);
    if (alone.Taken())
        FSender.SendBytes(F.Frames->QueryCountFrame);
}

void StoredRecordCommands::DoReadIndex(int aValue) {
    if (aValue == 0)
        return;
    FSender.Send(F.Frames->CompleteReadIndexFrame(aValue), F.FrameSet->WayOf(FrameId::ReadIndex));
}

void StoredRecordCommands::btnReadIndexClick() {
    const OneCommandAtATime alone(FCommandRunning);
    if (!alone.Taken())
        return;
    if (!F.IsPaused())
        Pause();
    if (FVariant.ReadOneWaitsAndShowsGrid && !DelayMs(300))
        return;
    if (F.Replies->barEditDataCount.isEmpty()) {
        Message(kQueryCountFirst);
        return;
    }
    qint64 n = 0;
    if (!EnteredIndex(cxEdtReadIndex, n))
        return;
    if (n > F.Replies->DataCount()) {
        Message(kAboveCount);
        return;
    }
    DoReadIndex(static_cast<int>(n));
    if (FVariant.ReadOneWaitsAndShowsGrid && Seams.ShowMainGridPage)
        Seams.ShowMainGridPage();
}

void StoredRecordCommands::btnReadAllDataClick() {
    const OneCommandAtATime alone(FCommandRunning);
    if (!alone.Taken())
        return;
    if (FVariant.ReadAllQueriesCount) {
        if (!F.IsPaused()) {
            Pause();
            if (!DelayMs(200))
                return;
        }
        FSender.SendBytes(F.Frames->QueryCountFrame);
        if (!DelayMs(200)) // the count reply refreshes the count edit meanwhile
            return;
    } else {
        if (!F.IsPaused())
            Pause();
        QCoreApplication::processEvents();
    }
    if (F.Reading->Flag(sfAutoStore)) {
        Message(QStringLiteral("First Exit Auto Store Mode,Please!"));
        return;
    }
    if (F.Replies->barEditDataCount.isEmpty()) {
        Message(QStringLiteral("First Query Data Count,Please!"));
        return;
    }
    SleepMs(FVariant.ReadAllBlockingWaitMs);

    FSetProgressFrm = std::make_unique<ReadAllProgress>(
        FVariant, ReadAllProgress::Parts{F.ReadAllState, [this](int index) { DoReadIndex(index); }, F.Panels,
                                         Seams.ShowWarning});
    ReadAllProgress& progress = *FSetProgressFrm;
    bool completed = false;
    {
        ProgressScope scope(FSetProgressFrm, *F.Panels);
        const int count = F.Replies->DataCount();
        *F.ReadAllState = FVariant.ReadAllStateAtStart;
        progress.SetProgress(FVariant.ProgressMinimum, count, 1);
        progress.RecallIndex = 1;
        DoReadIndex(1);
        QCoreApplication::processEvents();
        completed = Seams.ShowProgress && Seams.ShowProgress(progress);
        if (completed && FVariant.ProgressClosesWithOk && Seams.ShowInformation)
            Seams.ShowInformation(QStringLiteral("Recall data has been completed."));
    }
    if (FVariant.ReadAllShowsGrid && Seams.ShowMainGridPage)
        Seams.ShowMainGridPage();
}

void StoredRecordCommands::btnDeleteIndexClick() {
    const OneCommandAtATime alone(FCommandRunning);
    if (!alone.Taken())
        return;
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
    FSender.Send(F.Frames->CompleteDeleteIndexFrame(static_cast<int>(n)),
                 F.FrameSet->WayOf(FrameId::DeleteIndex));
    SleepMs(100);
    SendQueryCount();
}

void StoredRecordCommands::btnDelAllDataClick() {
    const OneCommandAtATime alone(FCommandRunning);
    if (!alone.Taken())
        return;
    FSender.Send(F.Frames->DeleteAllFrame, F.FrameSet->WayOf(FrameId::DeleteAll));
    SleepMs(200);
    SendQueryCount();
}
