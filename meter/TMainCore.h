#pragma once

#include "meter/charts/RecordChart.h"
#include "meter/clock/DateAndTime.h"
#include "meter/commands/CommandFrames.h"
#include "meter/commands/CommandGate.h"
#include "meter/commands/CommandSender.h"
#include "meter/commands/LinkWriter.h"
#include "meter/commands/MeterCommands.h"
#include "meter/frames/FrameReceiver.h"
#include "meter/live/DisplayLogic.h"
#include "meter/live/LcdPanelState.h"
#include "meter/live/LiveDecoder.h"
#include "meter/live/LiveRecorder.h"
#include "meter/live/RangeInfo.h"
#include "meter/live/ReadingState.h"
#include "meter/live/StatusPanels.h"
#include "meter/live/WindowState.h"
#include "meter/memory/MemoryReplies.h"
#include "meter/memory/RecallDecoder.h"
#include "meter/memory/ReplyDecoder.h"
#include "meter/memory/StoredRecordCommands.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"

#include <QObject>
#include <functional>
#include <memory>

// The widget-free half of the main window: the state and the handlers that need no widget
// (receive buffer and frame timer, decoders, display state, command frames, recording rules).
// The window in ui/ owns one, mirrors its state and forwards the user's actions to it.
class TMainCore : public QObject, private FrameDecoders, private LinkWriter {
    Q_OBJECT
public:
    // DMFrm: the data module with the record tables, or null when it is created after the core
    // (then BindDataModule binds it).
    TMainCore(const ModelProfile& profile, TDMFrm* DMFrm, QObject* parent = nullptr);
    ~TMainCore() override;

    // Binds the record tables of the data module; they are unbound again when it is destroyed.
    void BindDataModule(TDMFrm* DMFrm);
    bool HasDataModule() const { return FDMFrm != nullptr; }

    const ModelProfile& Profile() const { return FProfile; }
    StatusPanels& Panels() { return FPanels; }
    FrameReceiver& Receiver() { return FReceiver; }
    TReadingState& Reading() { return FReading; }
    LcdPanelState& LcdPanel() { return FLcdPanel; }
    DisplayLogic& Display() { return FDisplay; }
    RangeInfo& Ranges() { return FRanges; }
    CommandFrames& Frames() { return FFrames; }
    WindowState& Window() { return FWindow; }
    TDMFrm& DMFrm() { return *FDMFrm; }   // only while a data module is bound
    RecordChart& cht2() { return Fcht2; } // the record chart: Series2 and its axes, pages
    RecordChart& cht3() { return Fcht3; } // the pulse waveform chart: LineSeries1
    LiveRecorder& Recorder() { return FRecorder; }
    MeterCommands& Commands() { return FCommands; }

    // The settings object; exists from FormCreate to FormDestroy.
    std::unique_ptr<TPubShareInfo> PubShareInfo;

    // The link as the commands use it: its Transmit and whether it is connected. Unbound, every
    // write fails and the link counts as not connected.
    std::function<bool(const uint8_t* data, uint32_t count, uint32_t* written)> LinkTransmit;
    std::function<bool()> LinkConnected;

    // One command at a time, and the one way in for every command that writes to the meter or
    // starts or stops the stream: each handler below takes the gate's Pass, so it runs only when
    // entered through the gate (see CommandGate). A memory command holds it until it ends.
    CommandGate& Gate() { return FGate; }
    using Pass = CommandGate::Pass;

    // Reading stream: "Start Receive Data" and "Pause Receive Data".
    void btnContinDataClick(const Pass& pass);
    void btnCurentDataClick(const Pass& pass);
    bool FIsPause = false;

    // A function-select button: sends the function frame of the measure code while connected.
    void SelectFunction(const Pass& pass, int measureCode);

    // Sets the meter's clock to the PC's local date and time.
    void SyncDateTime(const Pass& pass);

    // The link closed (DisConn, the device removed): what arrived whole is decoded first, then a
    // running memory command ends at once.
    void LinkClosed();
    // The PC's clock; tests set their own.
    std::function<DateAndTime()> Now = [] { return DateAndTime::Now(); };

    // After the active ribbon tab changed (index of the tab now active); models without the
    // handler do nothing. Entering "  Read And Delete  " queries the count through the gate.
    void dxRibbon1TabChanged(int index);

    // The meter's memory: recalled records, the replies to the count, memory-state and
    // device-information queries, and the commands that read back and delete stored records.
    RecallDecoder& Recall() { return FRecallDecoder; }
    MemoryReplies& Replies() { return FReplies; }
    StoredRecordCommands& StoredRecords() { return FStoredRecords; }
    void DoReadIndex(const Pass& pass, int aValue) { FStoredRecords.DoReadIndex(pass, aValue); }
    // Set when the decoding of a recalled record has ended (also a failed one); Read-ALL takes it
    // back and requests the next record.
    bool ReadAllState = false;

private:
    void AnalyseLiveFrame() override;
    void AnalyseRecallFrame() override;
    void AnalyseReplyFrame() override { FReplyDecoder.AnalyseReplyFrame(); }
    bool Transmit(const uint8_t* Data, uint32_t BytesToWrite, uint32_t* BytesWrite) override;
    // Sends a frame the way the model writes it.
    void Send(const Pass& pass, std::span<const uint8_t> frame, FrameId id);

    const ModelProfile& FProfile;
    CommandGate FGate;
    StatusPanels FPanels;
    FrameReceiver FReceiver;
    TReadingState FReading;
    RecordChart Fcht2;
    RecordChart Fcht3{0};
    LcdPanelState FLcdPanel;
    DisplayLogic FDisplay;
    RangeInfo FRanges;
    CommandFrames FFrames;
    WindowState FWindow;
    TDMFrm* FDMFrm = nullptr;
    QMetaObject::Connection FDMFrmDestroyed;
    CommandSender FSender;
    LiveRecorder FRecorder;
    LiveDecoder FLiveDecoder;
    MeterCommands FCommands;
    RecallDecoder FRecallDecoder;
    MemoryReplies FReplies;
    ReplyDecoder FReplyDecoder;
    StoredRecordCommands FStoredRecords;
};
