#include "meter/TMainCore.h"

#include "meter/charts/PointLabels.h"
#include "meter/commands/PackedDateTime.h"
#include "models/RibbonLayout.h"

#include <QScopeGuard>

TMainCore::TMainCore(const ModelProfile& profile, TDMFrm* DMFrm, QObject* parent)
    : QObject(parent), FProfile(profile), FPanels(this), FReceiver(profile.Receive, &FPanels, this),
      FLcdPanel(profile.Panel, this), FDisplay(profile, FLcdPanel, Fcht2), FRanges(profile.Ranges),
      FFrames(profile.Frames), FWindow(this), FSender(*static_cast<LinkWriter*>(this)),
      FRecorder({&FReading, &FReceiver, &FRanges, nullptr, nullptr, &Fcht2, &FDisplay, &FLcdPanel, &FWindow,
                 [this] { return PubShareInfo && PubShareInfo->FiSskipRepeat; }},
                PointLabelLayoutFor(profile.Model)),
      FLiveDecoder(profile, {&FReceiver, &FReading, &FDisplay, &FLcdPanel, &FRanges, &Fcht2, &FWindow,
                             nullptr, nullptr, &FRecorder}),
      FCommands({&FReading, &FReceiver, &FRanges, &FLcdPanel, &FFrames, &profile.Frames,
                 static_cast<LinkWriter*>(this), [this] { return LinkConnected && LinkConnected(); },
                 [this] { return PubShareInfo.get(); }}),
      FRecallDecoder(profile, {&FReceiver, &FReading, &FDisplay, &FLcdPanel, &FRanges, &Fcht2, nullptr,
                               &FLiveDecoder, &ReadAllState}),
      FReplies(this), FReplyDecoder(FReceiver, FReplies),
      FStoredRecords(ReadBackVariantFor(profile.Model),
                     {&FFrames, &profile.Frames, static_cast<LinkWriter*>(this), &FReading, &FReplies,
                      &FPanels, &ReadAllState, [this] { return FIsPause; }}) {
    FReceiver.SetDecoders(this);
    FRecallDecoder.Now = [this] { return Now(); };
    FStoredRecords.Seams.PauseReceive = [this](const Pass& pass) { btnCurentDataClick(pass); };
    BindDataModule(DMFrm);
}

void TMainCore::BindDataModule(TDMFrm* DMFrm) {
    disconnect(FDMFrmDestroyed);
    FDMFrm = DMFrm;
    RecordTable* cds560 = DMFrm ? DMFrm->cds560 : nullptr;
    RecordTable* cds_2 = DMFrm ? DMFrm->cds_2 : nullptr;
    FRecorder.BindTables(cds560, cds_2);
    FLiveDecoder.BindTables(cds560, cds_2);
    FRecallDecoder.BindTables(cds560);
    if (DMFrm)
        FDMFrmDestroyed = connect(DMFrm, &QObject::destroyed, this, [this] { BindDataModule(nullptr); });
}

TMainCore::~TMainCore() = default;

void TMainCore::AnalyseLiveFrame() {
    try {
        FLiveDecoder.AnalyseLiveFrame();
    } catch (...) {
        // What the frame set before it failed stays set; let the widgets show it.
        FLcdPanel.NotifyChanged();
        FWindow.NotifyChanged();
        throw;
    }
}

void TMainCore::AnalyseRecallFrame() {
    // The record is the answer to a read also when its decoding failed.
    const auto answered = qScopeGuard([this] { FStoredRecords.RecordAnswered(); });
    FRecallDecoder.AnalyseRecallFrame();
}

bool TMainCore::Transmit(const uint8_t* Data, uint32_t BytesToWrite, uint32_t* BytesWrite) {
    if (BytesWrite)
        *BytesWrite = 0;
    return LinkTransmit && LinkTransmit(Data, BytesToWrite, BytesWrite);
}

void TMainCore::Send(const Pass&, std::span<const uint8_t> frame, FrameId id) {
    FSender.Send(frame, FProfile.Frames.WayOf(id));
}

void TMainCore::btnContinDataClick(const Pass& pass) {
    FIsPause = false;
    Send(pass, FFrames.StreamOnFrame, FrameId::StreamOn);
}

void TMainCore::btnCurentDataClick(const Pass& pass) {
    FIsPause = true;
    Send(pass, FFrames.StreamOffFrame, FrameId::StreamOff);
}

void TMainCore::SyncDateTime(const Pass& pass) {
    Send(pass, FFrames.CompleteSetClockFrame(PackedDateTime::Pack(Now())), FrameId::SetClock);
}

void TMainCore::SelectFunction(const Pass& pass, int measureCode) {
    if (!LinkConnected || !LinkConnected())
        return;
    Send(pass, FFrames.FunctionFrames(measureCode), FrameId::Function);
}

void TMainCore::LinkClosed() {
    // A whole answer that arrived before the link closed (a block the reader handed over while
    // it stopped, say) is decoded now, so it ends its command as answered instead of being added
    // to the table after the user was told that the command failed.
    FReceiver.DecodeWholeFrames();
    FStoredRecords.LinkClosed();
}

void TMainCore::dxRibbon1TabChanged(int index) {
    if (!FProfile.HandlesTabChange)
        return;
    switch (index) {
    case tabRelative_ValueSet:
        FCommands.FillRelValueFromReading();
        break;
    case dxRibbon1Tab1:
        FCommands.FillFreqDutyFromReading();
        break;
    case dxtabReadDelete:
        // The count query in one write, whatever the link state; its answer fills the count edit.
        FGate.Enter([this](const Pass& pass) { FStoredRecords.QueryCountInOneWrite(pass); });
        break;
    default:
        break;
    }
}
