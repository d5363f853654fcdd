#pragma once

#include "meter/commands/CommandSender.h"
#include "meter/memory/ReadAllProgress.h"
#include "models/ReadBackVariant.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class CommandFrames;
class CommandFrameSet;
class LinkWriter;
class MemoryReplies;
class StatusPanels;
struct TReadingState;

// The commands of the ribbon tab "  Read And Delete  " without their widgets: querying the record
// count, reading one stored record or all of them (Read-ALL with its progress), deleting one or
// all, and the two index edits' values with their key filter. What needs a widget (a message box,
// the pause button, the grid page, the modal progress dialog) goes through Seams.
//
// One command at a time: the waits of a command (and the progress dialog's loop) let clicks
// through, and a command run inside another one would interleave its frames with the other's on
// the meter: a delete in the middle of Read-ALL, a record read twice. So while one of these
// commands runs, from its start to its end (also when it fails), every other one, the count query
// of the tab change included, does nothing.
class StoredRecordCommands : public QObject {
    Q_OBJECT
public:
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
        std::function<void()> PauseReceive;                  // "Pause Receive Data", as if clicked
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

    // The five commands of the tab. Each does nothing while another memory command runs.
    void btnQueryDataCountClick();
    void btnReadIndexClick();
    void btnReadAllDataClick();
    void btnDeleteIndexClick();
    void btnDelAllDataClick();
    // Entering the ribbon tab "  Read And Delete  ": the count query in one write; nothing while
    // another memory command runs.
    void QueryCountInOneWrite();

    // Requests stored record aValue (from 1); nothing for 0. A step of the commands above, not
    // a command of its own: it does not wait for the others.
    void DoReadIndex(int aValue);

    // The progress of the Read-ALL that runs now (SetProgressFrm); null outside Read-ALL.
    ReadAllProgress* SetProgressFrm() const { return FSetProgressFrm.get(); }
    // True from the start of a memory command until it has ended; another one does nothing meanwhile.
    bool MemoryCommandRunning() const { return FCommandRunning; }

    const ReadBackVariant& Variant() const { return FVariant; }

private:
    void Pause();
    void SendQueryCount();
    void Message(const QString& text);
    // The index of an edit as entered; false (after the message) when it holds no whole number.
    bool EnteredIndex(const QString& value, qint64& n);

    ReadBackVariant FVariant;
    Parts F;
    CommandSender FSender;
    std::unique_ptr<ReadAllProgress> FSetProgressFrm;
    bool FCommandRunning = false;
};
