#pragma once

#include "ChartSeries.h"
#include "CommandFrames.h"
#include "DisplayLogic.h"
#include "FrameReceiver.h"
#include "LcdPanelState.h"
#include "ModelProfile.h"
#include "RangeInfo.h"
#include "StatusPanels.h"

#include <QObject>

// The widget-free half of the main window: the state and the handlers that need no widget
// (receive buffer and frame timer, decoders, display state, command frames, recording rules).
// The window in ui/ owns one, mirrors its state and forwards the user's actions to it.
class TMainCore : public QObject {
    Q_OBJECT
public:
    explicit TMainCore(const ModelProfile& profile, QObject* parent = nullptr);

    const ModelProfile& Profile() const { return FProfile; }
    StatusPanels& Panels() { return FPanels; }
    FrameReceiver& Receiver() { return FReceiver; }
    ChartSeries& Series2() { return FSeries2; } // the record chart's line series
    LcdPanelState& LcdPanel() { return FLcdPanel; }
    DisplayLogic& Display() { return FDisplay; }
    RangeInfo& Ranges() { return FRanges; }
    CommandFrames& Frames() { return FFrames; }

private:
    const ModelProfile& FProfile;
    StatusPanels FPanels;
    FrameReceiver FReceiver;
    ChartSeries FSeries2;
    LcdPanelState FLcdPanel;
    DisplayLogic FDisplay;
    RangeInfo FRanges;
    CommandFrames FFrames;
};
