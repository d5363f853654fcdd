/*
 * Turns the current decoded reading into stored records. RecordOrdinaryReading appends a row to
 * the main table and a labelled point to the record chart. RecordPulseOutputReading appends a row
 * to the pulse-output table and asks for the waveform. Both read the shared TReadingState through
 * the Parts pointers and share FOldMainValueStr, so with skip-repeat on, a value equal to the last
 * one let through by either kind is dropped. The tables stay null, and nothing is stored in them,
 * until BindTables supplies them.
 */
#include "meter/live/LiveRecorder.h"

#include "meter/charts/RecordChart.h"
#include "meter/frames/FrameReceiver.h"
#include "meter/live/DisplayLogic.h"
#include "meter/live/LcdPanelState.h"
#include "meter/live/RangeInfo.h"
#include "meter/live/ReadingState.h"
#include "meter/live/WindowState.h"
#include "meter/records/RecordTable.h"

#include <algorithm>

LiveRecorder::LiveRecorder(const Parts& parts, PointLabelLayout labels) : F(parts), FLabels(labels) {}

void LiveRecorder::BindTables(RecordTable* cds560, RecordTable* cds_2) {
    F.cds560 = cds560;
    F.cds_2 = cds_2;
}

void LiveRecorder::RecordOrdinaryReading() {
    const TReadingState& r = *F.Reading;
    if (r.Flag(sfNoRecord))
        return;
    // The comparison ignores case, so "OL" after "ol" counts as a repeat. An empty SkipRepeat
    // function skips nothing.
    if (F.SkipRepeat && F.SkipRepeat() && r.FMainValueStr.compare(FOldMainValueStr, Qt::CaseInsensitive) == 0)
        return;
    // Set before the checks below, so a reading that passes the repeat check but is not stored
    // still becomes the value the next one is compared with. A reading stopped by sfNoRecord never
    // gets this far.
    FOldMainValueStr = r.FMainValueStr;
    if (r.FMain_vst != 0 || r.FMainValueStr.isEmpty() || !F.cds560)
        return;

    RecordTable& table = *F.cds560;
    const double value = F.Receiver->FMainValue;
    // The guard lives until the method returns, so it spans the row append and the chart calls
    // below.
    SuspendedViews suspended(table);
    // Taken once, so the row's DateTime and the point's label show the same moment.
    const DateAndTime now = Now();
    const int no = AppendReadingRow(table, r, *F.Ranges, now);

    // The point's x is the row's No, which keeps chart points and table rows matched one to one.
    F.cht2->AddPoint(no, value, RecordPointLabel(FLabels, r.FMain_dot, now));
    F.cht2->WidenLeftAxis(value);
    // Show the last page, where the new point is. Asking for page 1000 alone would do while the
    // chart has at most 1000 pages (the page number is capped at the page count), but leave the
    // view behind once a recording passes a million points.
    F.cht2->SelectPage(std::max(1000, F.cht2->PageCount()));
}

int LiveRecorder::AppendReadingRow(RecordTable& table, const TReadingState& r, const RangeInfo& ranges,
                                   const DateAndTime& when, const QString& remark) {
    if (!table.Active())
        table.Open();
    // Append first: it commits a row still being filled (an import that failed half-way), and
    // that row counts among the rows before the new one.
    table.Append();
    // With three rows already posted, RecordCount is 3 and the new row gets No 4.
    const int no = table.RecordCount() + 1;
    table.FieldByName(QStringLiteral("No")).SetAsInteger(no);
    table.FieldByName(QStringLiteral("DateTime")).SetAsDateTime(when);
    table.FieldByName(QStringLiteral("RangMin")).SetAsInteger(ranges.FRangeMin);
    table.FieldByName(QStringLiteral("RangMax")).SetAsInteger(ranges.FRangeMax);
    table.FieldByName(QStringLiteral("mainValue")).SetAsString(r.FMainValueStr);
    table.FieldByName(QStringLiteral("mainUnit")).SetAsString(r.FMainUnitStr);
    // Without the aux flag the aux fields of the new row are left unwritten.
    if (r.Flag(sfAux)) {
        table.FieldByName(QStringLiteral("auxValue")).SetAsString(r.FAuxValueStr);
        table.FieldByName(QStringLiteral("auxUnit")).SetAsString(r.FAuxUnitStr);
    }
    // The default QString() is null and leaves remark unwritten; an empty but non-null string
    // writes an empty remark.
    if (!remark.isNull())
        table.FieldByName(QStringLiteral("remark")).SetAsString(remark);
    table.Post();
    return no;
}

void LiveRecorder::RecordPulseOutputReading() {
    const TReadingState& r = *F.Reading;
    // Unlike ordinary readings, there is no sfNoRecord or FMain_vst check here: every reading that
    // passes the repeat check is stored.
    if (F.SkipRepeat && F.SkipRepeat() && r.FMainValueStr.compare(FOldMainValueStr, Qt::CaseInsensitive) == 0)
        return;
    FOldMainValueStr = r.FMainValueStr;

    // Without the pulse-output table neither a row nor a waveform is made, but the display code
    // and highlight below still run.
    if (F.cds_2) {
        RecordTable& table = *F.cds_2;
        if (!table.Active())
            table.Open();
        table.Append();
        // Numbered the same way as AppendReadingRow: the rows before plus one.
        const int no = table.RecordCount() + 1;
        table.FieldByName(QStringLiteral("No")).SetAsInteger(no);
        table.FieldByName(QStringLiteral("DateTime")).SetAsDateTime(Now());
        table.FieldByName(QStringLiteral("Freq")).SetAsString(r.FMainValueStr);
        table.FieldByName(QStringLiteral("Duty")).SetAsString(r.FAuxValueStr);
        table.FieldByName(QStringLiteral("Width")).SetAsString(r.FFreqWidthStr);
        table.Post();
        // Only drawn once the row is posted, so the waveform belongs to the new current row.
        if (DrawPulseWave)
            DrawPulseWave();
    }
    F.Display->SetDPCode(9);
    // The function group is highlighted only while the ribbon's Function tab is the active one.
    if (F.Window->TabFunctionActive)
        F.Lcd->HighlightFunctionGroup(F.Display->FDP_Code());
}
