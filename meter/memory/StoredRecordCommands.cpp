#include "meter/memory/StoredRecordCommands.h"

#include "meter/commands/CommandFrames.h"
#include "meter/live/ReadingState.h"
#include "meter/live/StatusPanels.h"
#include "meter/memory/DelayMs.h"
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

void StoredRecordCommands::btnQueryDataCountClick() {
    FSender.Send(F.Frames->QueryCountFrame, F.FrameSet->WayOf(FrameId::QueryCount));
}

void StoredRecordCommands::QueryCountInOneWrite() {
    FSender.SendBytes(F.Frames->QueryCountFrame);
}

void StoredRecordCommands::DoReadIndex(int aValue) {
    if (aValue == 0)
        return;
    FSender.Send(F.Frames->CompleteReadIndexFrame(aValue), F.FrameSet->WayOf(FrameId::ReadIndex));
}

void StoredRecordCommands::btnReadIndexClick() {
    if (!F.IsPaused())
        Pause();
    if (FVariant.ReadOneWaitsAndShowsGrid)
        DelayMs(300);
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
    // Its waits let clicks through: a second Read-ALL (a double click, say) would run inside this
    // one and read every record twice, or take over its progress, which would be freed under it.
    if (FReadAllRunning)
        return;
    FReadAllRunning = true;
    const auto done = qScopeGuard([this] { FReadAllRunning = false; });

    if (FVariant.ReadAllQueriesCount) {
        if (!F.IsPaused()) {
            Pause();
            DelayMs(200);
        }
        FSender.SendBytes(F.Frames->QueryCountFrame);
        DelayMs(200); // the count reply refreshes the count edit meanwhile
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
    btnQueryDataCountClick();
}

void StoredRecordCommands::btnDelAllDataClick() {
    FSender.Send(F.Frames->DeleteAllFrame, F.FrameSet->WayOf(FrameId::DeleteAll));
    SleepMs(200);
    btnQueryDataCountClick();
}
