#pragma once

#include "meter/charts/PointLabels.h"
#include "meter/clock/DateAndTime.h"
#include "models/ModelProfile.h"

#include <functional>

class DisplayLogic;
class FrameReceiver;
class LcdPanelState;
class LiveDecoder;
class RangeInfo;
class RecordChart;
class RecordTable;
struct TReadingState;

// Decodes a recalled record (a record read back from the meter's memory) held in the receiver's
// FAnalySL: shows it on the panel like a live reading and always appends it to the main record
// table and the record chart. The record's own date and time where the model stores one, else the
// PC's time. Sets ReadAllState when it is done with the frame, also when the decoding failed.
class RecallDecoder {
public:
    struct Parts {
        FrameReceiver* Receiver;
        TReadingState* Reading;
        DisplayLogic* Display;
        LcdPanelState* Lcd;
        RangeInfo* Ranges;
        RecordChart* cht2;
        RecordTable* cds560; // null until a data module is bound
        LiveDecoder* Live;   // the mode labels, aggregate code and gauge steps it shares
        bool* ReadAllState;
    };

    RecallDecoder(const ModelProfile& profile, const Parts& parts);

    // The main record table of the data module; null while there is none (nothing is recorded).
    void BindTables(RecordTable* cds560) { F.cds560 = cds560; }

    // Throws FrameError where the frame is too short for an unguarded field or its date is no
    // calendar date; ReadAllState is set and FRecalled cleared all the same.
    void AnalyseRecallFrame();

    // The PC's clock, stamped on recalled records in the models whose records carry no time.
    std::function<DateAndTime()> Now = [] { return DateAndTime::Now(); };

    // The remark of a recalled row: "Recall" with the record's own time, "*" with the PC's.
    QString Remark() const;

private:
    void Decode();
    DateAndTime RecordTime() const;
    void AuxValue();
    void SpecialFunctions();
    void BarGauge();
    void AppendRow(const DateAndTime& when);

    const ModelProfile& FProfile;
    Parts F;
    PointLabelLayout FLabels;
};
