#pragma once

#include "meter/charts/PointLabels.h"
#include "meter/clock/DateAndTime.h"

#include <QString>
#include <functional>

class DisplayLogic;
class FrameReceiver;
class LcdPanelState;
class RangeInfo;
class RecordChart;
class RecordTable;
struct TReadingState;
class WindowState;

// Offers every decoded live reading for recording: an ordinary reading becomes a row of the main
// record table and a point of the record chart, a pulse-output reading a row of the pulse-output
// table and a new waveform. The meter's no-record flag and the skip-repeat setting keep rows out.
class LiveRecorder {
public:
    struct Parts {
        const TReadingState* Reading;
        const FrameReceiver* Receiver; // FMainValue of the reading
        const RangeInfo* Ranges;
        RecordTable* cds560;
        RecordTable* cds_2; // null in models without pulse output
        RecordChart* cht2;
        DisplayLogic* Display;
        LcdPanelState* Lcd;
        const WindowState* Window;
        std::function<bool()> SkipRepeat; // the user setting ISskipRepeat
    };

    LiveRecorder(const Parts& parts, PointLabelLayout labels);

    // The record tables of the data module, bound when it exists (null: none, nothing recorded).
    void BindTables(RecordTable* cds560, RecordTable* cds_2);

    void RecordOrdinaryReading();
    void RecordPulseOutputReading();

    // Appends the decoded reading as a new row of the main table (remark left empty when null) and
    // returns its No: the rows before it plus one, a row that an import left begun included. The
    // caller keeps the views suspended. Shared with the recalled records.
    static int AppendReadingRow(RecordTable& table, const TReadingState& r, const RangeInfo& ranges,
                                const DateAndTime& when, const QString& remark = QString());

    // The value text of the last reading that passed the repeat check; shared by both kinds.
    QString FOldMainValueStr;

    // The PC's clock; tests set their own.
    std::function<DateAndTime()> Now = [] { return DateAndTime::Now(); };
    // Draws the waveform of the current pulse-output row.
    std::function<void()> DrawPulseWave;

private:
    Parts F;
    PointLabelLayout FLabels;
};
