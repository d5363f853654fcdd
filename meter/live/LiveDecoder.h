#pragma once

#include "models/ModelProfile.h"

class DisplayLogic;
class FrameReceiver;
class LcdPanelState;
class LiveRecorder;
class RangeInfo;
class RecordChart;
class RecordTable;
struct TReadingState;
class WindowState;

// Decodes a live-reading frame held in the receiver's FAnalySL field by field and brings up to
// date everything that shows it: status flags, LCD panel and gauge, the record chart's value axis,
// the pages, the function-button highlight; then hands the reading to the recorder.
class LiveDecoder {
public:
    struct Parts {
        FrameReceiver* Receiver;
        TReadingState* Reading;
        DisplayLogic* Display;
        LcdPanelState* Lcd;
        RangeInfo* Ranges;
        RecordChart* cht2;
        WindowState* Window;
        RecordTable* cds560;
        RecordTable* cds_2; // null in models without pulse output
        LiveRecorder* Recorder;
    };

    LiveDecoder(const ModelProfile& profile, const Parts& parts);

    // The record tables of the data module, bound when it exists (null: none).
    void BindTables(RecordTable* cds560, RecordTable* cds_2);

    void AnalyseLiveFrame();

    // Steps that recalled records share: the mode labels and the aggregate code from StatusFlags;
    // the main value's display byte at `at` and its unit byte after it, each read only when the
    // frame holds it (decimals, value state, format text, unit code and text); the main value's
    // text from FMainValue and them, shown on the panel (a value state other than a number sets
    // FMainValue to 0); and the gauge set from the range limits, FMainValue and FBarValue (cht1
    // shown).
    void ModeLabels();
    void Aggregate();
    void ReadMainDisplayAndUnit(int at);
    void ShowMainValue();
    void ShowGauge();

private:
    void NcvReading();
    void OrdinaryReading();
    void PulseOutputReading();
    void BarGauge();
    void FunctionButtonHighlight();

    const ModelProfile& FProfile;
    Parts F;
};
