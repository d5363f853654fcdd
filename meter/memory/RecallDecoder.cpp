/*
 * Decodes a record read back from the meter's memory, held in the receiver's split frame, into the
 * shared reading state, the LCD panel state and the range info. It reuses LiveDecoder for the mode
 * labels, aggregate, main display and gauge. It then appends the record as a main-table row and
 * chart point through LiveRecorder::AppendReadingRow. AnalyseRecallFrame wraps Decode so that
 * ReadAllState and FRecalled are restored whether decoding succeeds or throws. The row's time
 * comes from the record where the profile has HasRecordTime, else from Now.
 */
#include "meter/memory/RecallDecoder.h"

#include "meter/charts/RecordChart.h"
#include "meter/commands/PackedDateTime.h"
#include "meter/frames/FrameFields.h"
#include "meter/frames/FrameReceiver.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/DisplayLogic.h"
#include "meter/live/LcdPanelState.h"
#include "meter/live/LiveDecoder.h"
#include "meter/live/LiveRecorder.h"
#include "meter/live/RangeInfo.h"
#include "meter/live/ReadingState.h"
#include "meter/records/RecordTable.h"
#include "models/TMeasureCode.h"

using namespace FrameFields;

RecallDecoder::RecallDecoder(const ModelProfile& profile, const Parts& parts)
    : FProfile(profile), F(parts), FLabels(PointLabelLayoutFor(profile.Model)) {}

QString RecallDecoder::Remark() const {
    return FProfile.Features.HasRecordTime ? QStringLiteral("Recall") : QStringLiteral("*");
}

void RecallDecoder::AnalyseRecallFrame() {
    TReadingState& r = *F.Reading;
    *F.ReadAllState = false;
    // FRecalled holds the profile's RecalledKeepsGroup only while Decode runs.
    r.FRecalled = FProfile.RecalledKeepsGroup;
    try {
        Decode();
    } catch (...) {
        // Read-ALL learns of every answered request, also of one it could not decode; and the
        // marker must not outlive the record, or every later live reading would keep its group.
        *F.ReadAllState = true;
        r.FRecalled = false;
        // Decode may have changed parts of the panel before throwing, and its own NotifyChanged
        // comes late, so the panel is told here.
        F.Lcd->NotifyChanged();
        // The caller still gets the FrameError.
        throw;
    }
    *F.ReadAllState = true;
    r.FRecalled = false;
}

DateAndTime RecallDecoder::RecordTime() const {
    const QStringList& frame = F.Receiver->FAnalySL;
    // Bytes 5 to 8 form a little-endian 32-bit value: bytes 0x01, 0x02, 0x03, 0x04 give
    // 0x04030201.
    const uint32_t packed =
        static_cast<uint32_t>(ByteAt(frame, 8)) << 24 | static_cast<uint32_t>(ByteAt(frame, 7)) << 16 |
        static_cast<uint32_t>(ByteAt(frame, 6)) << 8 | static_cast<uint32_t>(ByteAt(frame, 5));
    const DateAndTime when = PackedDateTime::Unpack(packed);
    if (!when.IsValid())
        throw FrameError("the record's date and time is no calendar date");
    return when;
}

void RecallDecoder::Decode() {
    TReadingState& r = *F.Reading;
    FrameReceiver& rx = *F.Receiver;
    LcdPanelState& lcd = *F.Lcd;
    const QStringList& frame = rx.FAnalySL;
    const int count = static_cast<int>(frame.size());

    DateAndTime when;
    // Read before anything else, so an invalid date throws before the reading state is touched.
    if (FProfile.Features.HasRecordTime)
        when = RecordTime();

    // Byte 9 fills flags 0 to 7 and byte 10 fills flags 8 to 15; a frame too short keeps the
    // previous flags.
    if (count > 9)
        HexToFlagsLow(r.StatusFlags, frame.at(9));
    if (count > 10)
        HexToFlagsHigh(r.StatusFlags, frame.at(10));
    F.Live->ModeLabels();
    F.Live->Aggregate();

    if (count > 11)
        r.FMeasure_Code = ByteAt(frame, 11); // a recalled record empties nothing
    if (count > 12)
        r.FRange_Code = ByteAt(frame, 12);

    rx.FMainValue = GetRecallMainValue(frame);
    F.Live->ReadMainDisplayAndUnit(17);

    AuxValue();

    F.Live->ShowMainValue();
    SpecialFunctions();
    BarGauge();
    lcd.NotifyChanged();

    if (!FProfile.Features.HasRecordTime)
        when = Now(); // taken once, right after the row's number, for the row and the label alike
    // The row gets the same time as the chart label, whichever clock supplied it.
    AppendRow(when);
}

void RecallDecoder::AuxValue() {
    TReadingState& r = *F.Reading;
    FrameReceiver& rx = *F.Receiver;
    LcdControlState& auxValue = (*F.Lcd)[LcdControl::lblAuxValue];
    LcdControlState& auxUnit = (*F.Lcd)[LcdControl::lblAuxUnit];
    // Without the aux flag both aux labels are hidden. The aux fields keep their old values, and
    // AppendReadingRow will not write them either.
    if (!r.Flag(sfAux)) {
        auxValue.Visible = false;
        auxUnit.Visible = false;
        return;
    }
    rx.FAuxValue = GetRecallAuxValue(rx.FAnalySL);
    DecodeDisplayByte(rx.AnalyItem(23), r.FAux_dot, r.FAux_vst);
    r.FAux_dotStr = DotToFormat(r.FAux_dot);
    r.FAuxValueStr = FormatValue(rx.FAuxValue, r.FAux_dotStr);
    r.FAuxUnit_Code = ByteAt(rx.FAnalySL, 24);
    r.FAuxUnitStr = F.Display->UnitCodeToStr(r.FAuxUnit_Code, r.FMeasure_Code);
    // Only a state of 0 shows the value and unit; otherwise the aux labels are not touched.
    if (r.FAux_vst == 0) {
        auxValue.Text = r.FAuxValueStr;
        auxUnit.Text = r.FAuxUnitStr;
        auxValue.Visible = true;
        auxUnit.Visible = true;
    } else {
        // Stored with the state's text; the labels keep what the previous frame put there.
        r.FAuxValueStr = AuxStateText(r.FAux_vst, r.FAux_dot, r.FAuxValueStr);
    }
}

void RecallDecoder::SpecialFunctions() {
    const TReadingState& r = *F.Reading;
    LcdPanelState& lcd = *F.Lcd;
    // These overwrite only panel labels; FMainValueStr, which goes into the row, stays as decoded.
    if (r.FMeasure_Code == mcNCV) {
        lcd[LcdControl::lblMainValue].Text = QStringLiteral("EF");
        lcd[LcdControl::lblMainUnitA].Text = QStringLiteral("NCV");
        lcd[LcdControl::lblMainUnitA].Visible = true;
        lcd[LcdControl::lblMainUnitB].Visible = false;
        for (LcdControl temperature : {LcdControl::lbltempC, LcdControl::lblTempF})
            if (lcd.Present(temperature))
                lcd[temperature].Visible = false;
    } else if (r.FMeasure_Code == mcPercent) {
        lcd[LcdControl::lblMainValue].Text = QStringLiteral("Error");
    }
}

void RecallDecoder::BarGauge() {
    TReadingState& r = *F.Reading;
    FrameReceiver& rx = *F.Receiver;
    RangeInfo& ranges = *F.Ranges;
    // SetRangeInfo runs in both branches, so the row's RangMin and RangMax follow this record even
    // without a bar. Only with a bar are the chart axis and gauge set.
    r.FBarISView = r.Flag(sfBar);
    if (!r.FBarISView) {
        (*F.Lcd)[LcdControl::cht1].Visible = false;
        ranges.SetRangeInfo(r.FMeasure_Code, r.FRange_Code);
        return;
    }
    rx.FBarValue = GetBarValue(rx.FAnalySL, r.Flag(sfAux) ? 25 : 19);
    ranges.SetRangeInfo(r.FMeasure_Code, r.FRange_Code);
    F.cht2->SetLeftAxis(ranges.FRangeMin, ranges.FRangeMax);
    F.Live->ShowGauge();
}

void RecallDecoder::AppendRow(const DateAndTime& when) {
    // Without a table neither a row nor a chart point is added, though the panel already shows the
    // record.
    if (!F.cds560)
        return;
    const TReadingState& r = *F.Reading;
    RecordTable& table = *F.cds560;
    const double value = F.Receiver->FMainValue;
    int no = 0;
    {
        SuspendedViews suspended(table);
        no = LiveRecorder::AppendReadingRow(table, r, *F.Ranges, when, Remark());
    }
    // The x of the point is the row's No, as for live readings.
    F.cht2->AddPoint(no, value, RecordPointLabel(FLabels, r.FMain_dot, when));
    F.cht2->WidenLeftAxis(value);
}
