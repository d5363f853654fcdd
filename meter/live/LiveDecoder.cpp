/*
 * Decodes one live-reading frame from the receiver's FAnalySL by fixed byte positions. Status
 * flags are at 5 and 6, the measure code at 7 and the range at 8. The main display and unit bytes
 * are at 13 and 14, and the auxiliary, bar and auto-store fields follow at places that shift with
 * the flags. AnalyseLiveFrame picks the NCV, pulse-output or ordinary path by measure code. The
 * ordinary path fills TReadingState and the receiver's value fields, writes the LCD panel and
 * gauge, sets the record chart axes and window page, and then calls the recorder. Model
 * differences come only from the FProfile.Decode switches.
 */
#include "meter/live/LiveDecoder.h"

#include "meter/charts/RecordChart.h"
#include "meter/frames/FrameFields.h"
#include "meter/frames/FrameReceiver.h"
#include "meter/live/DisplayLogic.h"
#include "meter/live/LcdPanelState.h"
#include "meter/live/LiveRecorder.h"
#include "meter/live/RangeInfo.h"
#include "meter/live/ReadingState.h"
#include "meter/live/WindowState.h"
#include "meter/records/RecordTable.h"
#include "models/TMeasureCode.h"

using namespace FrameFields;

LiveDecoder::LiveDecoder(const ModelProfile& profile, const Parts& parts) : FProfile(profile), F(parts) {}

void LiveDecoder::BindTables(RecordTable* cds560, RecordTable* cds_2) {
    F.cds560 = cds560;
    F.cds_2 = cds_2;
}

void LiveDecoder::AnalyseLiveFrame() {
    TReadingState& r = *F.Reading;
    const QStringList& frame = F.Receiver->FAnalySL;
    const int count = static_cast<int>(frame.size());

    // Each of these fields is read only when the frame reaches it, so a short frame keeps the
    // previous flags and measure code.
    if (count > 5)
        HexToFlagsLow(r.StatusFlags, frame.at(5));
    if (count > 6)
        HexToFlagsHigh(r.StatusFlags, frame.at(6));
    // Runs before the measure code is read, on every path including NCV and pulse output.
    ModeLabels();
    Aggregate();

    if (count > 7) {
        const int code = ByteAt(frame, 7);
        // A new measure code empties both bound record tables and the record chart series, so
        // records of different functions are not mixed.
        if (FProfile.Decode.EmptyTablesOnMeasureChange && code != r.FMeasure_Code) {
            if (F.cds560)
                F.cds560->EmptyDataSet();
            if (F.cds_2)
                F.cds_2->EmptyDataSet();
            F.cht2->Clear();
        }
        r.FMeasure_Code = code;
    }

    // Pulse output uses its own layout only where the profile has one; otherwise the ordinary
    // layout is read.
    if (r.FMeasure_Code == mcNCV)
        NcvReading();
    else if (r.FMeasure_Code == mcPulseOut && FProfile.Decode.PulseOutputLayout)
        PulseOutputReading();
    else
        OrdinaryReading();
}

void LiveDecoder::ModeLabels() {
    const TReadingState& r = *F.Reading;
    LcdPanelState& lcd = *F.Lcd;
    lcd[LcdControl::lblSto].Visible = r.Flag(sfAutoStore);
    lcd[LcdControl::lblRel].Visible = r.Flag(sfRelative);
    lcd[LcdControl::lblPeak].Visible = r.Flag(sfPeak);
    lcd[LcdControl::lblHold].Visible = r.Flag(sfHold);
    lcd[LcdControl::lblAuto].Visible = r.Flag(sfAutoRange);
    lcd[LcdControl::imgFlash].Visible = r.Flag(sfFlash);
}

void LiveDecoder::Aggregate() {
    TReadingState& r = *F.Reading;
    // The two aggregate flag characters form a code: "01" MAX, "10" AVG, "11" MIN; "00" hides the
    // label.
    const QString code = QString(r.StatusFlags.at(sfAggregateHi)) + r.StatusFlags.at(sfAggregateLo);
    LcdControlState& label = (*F.Lcd)[LcdControl::lblAggregate];
    label.Visible = code != QLatin1String("00");
    if (code == QLatin1String("01"))
        label.Text = QStringLiteral("MAX");
    else if (code == QLatin1String("10"))
        label.Text = QStringLiteral("AVG");
    else if (code == QLatin1String("11"))
        label.Text = QStringLiteral("MIN");
    r.FMaxMin_code = code;
}

void LiveDecoder::ReadMainDisplayAndUnit(int at) {
    TReadingState& r = *F.Reading;
    const QStringList& frame = F.Receiver->FAnalySL;
    const int count = static_cast<int>(frame.size());
    if (count > at)
        DecodeDisplayByte(frame.at(at), r.FMain_dot, r.FMain_vst);
    r.FMain_dotStr = DotToFormat(r.FMain_dot);
    if (count > at + 1) {
        r.FMainUnit_Code = ByteAt(frame, at + 1);
        r.FMainUnitStr = F.Display->UnitCodeToStr(r.FMainUnit_Code, r.FMeasure_Code);
    }
}

void LiveDecoder::ShowMainValue() {
    TReadingState& r = *F.Reading;
    FrameReceiver& rx = *F.Receiver;
    LcdPanelState& lcd = *F.Lcd;
    r.FMainValueStr = FormatValue(rx.FMainValue, r.FMain_dotStr);
    // A non-zero value state replaces the number by a state text and zeroes FMainValue. The
    // gauge's red band, set later from FMainValue, therefore ends at 0.
    if (r.FMain_vst != 0) {
        r.FMainValueStr = MainStateText(r.FMain_vst, r.FMain_dot, r.FMainValueStr);
        rx.FMainValue = 0;
    }
    lcd[LcdControl::lblMainValue].Text = r.FMainValueStr;
    lcd[LcdControl::lblMainValue].Visible = true;

    F.Display->ShowMainValueAndUnit(r.FMainValueStr, r.FMeasure_Code, r.FMainUnit_Code, r.FRecalled);
}

void LiveDecoder::NcvReading() {
    F.Lcd->HideAllLabels();
    // Tag 0 matches no function button, so this disables them all, but only while the function tab
    // is active.
    if (F.Window->TabFunctionActive)
        F.Lcd->DisableFunctionButtons();
    (*F.Lcd)[LcdControl::cht1].Visible = false;
    F.Lcd->NotifyChanged();
}

void LiveDecoder::OrdinaryReading() {
    TReadingState& r = *F.Reading;
    FrameReceiver& rx = *F.Receiver;
    LcdPanelState& lcd = *F.Lcd;
    const QStringList& frame = rx.FAnalySL;
    const int count = static_cast<int>(frame.size());

    // Restores the record chart axes and returns to page 0, which the pulse-output path leaves at
    // 1; the window is notified only on an actual change.
    if (FProfile.Decode.SwitchPages) {
        F.cht2->SetAxisLabelsVisible(true);
        F.cht2->SetBottomAxisAutomatic();
        if (F.Window->PageIndex != 0) {
            F.Window->PageIndex = 0;
            F.Window->NotifyChanged();
        }
    }

    // BarGauge needs the range code for SetRangeInfo.
    if (count > 8)
        r.FRange_Code = ByteAt(frame, 8);

    rx.FMainValue = GetLiveMainValue(frame);
    ReadMainDisplayAndUnit(13);

    LcdControlState& auxValue = lcd[LcdControl::lblAuxValue];
    LcdControlState& auxUnit = lcd[LcdControl::lblAuxUnit];
    // The auxiliary block holds the value, the display byte at 19 and the unit byte at 20, read
    // without a count check. A frame too short for byte 19 makes AnalyItem raise FrameError.
    if (r.Flag(sfAux)) {
        rx.FAuxValue = GetLiveAuxValue(frame);
        DecodeDisplayByte(rx.AnalyItem(19), r.FAux_dot, r.FAux_vst);
        r.FAux_dotStr = DotToFormat(r.FAux_dot);
        r.FAuxValueStr = FormatValue(rx.FAuxValue, r.FAux_dotStr);
        r.FAuxUnit_Code = ByteAt(frame, 20);
        r.FAuxUnitStr = F.Display->UnitCodeToStr(r.FAuxUnit_Code, r.FMeasure_Code);
        auxUnit.Text = r.FAuxUnitStr;
        // Same state handling as the main value.
        if (r.FAux_vst != 0) {
            r.FAuxValueStr = AuxStateText(r.FAux_vst, r.FAux_dot, r.FAuxValueStr);
            rx.FAuxValue = 0;
        }
        auxValue.Text = r.FAuxValueStr;
        auxValue.Visible = true;
        auxUnit.Visible = true;
    } else {
        auxValue.Visible = false;
        auxUnit.Visible = false;
    }

    // Must come before BarGauge, so the gauge uses FMainValue already zeroed for a state text.
    ShowMainValue();

    BarGauge();

    if (FProfile.Decode.RecordAxisFromRange) {
        F.cht2->SetLeftAxis(F.Ranges->FRangeMin, F.Ranges->FRangeMax);
        F.cht2->SetLeftAxisFormat(QStringLiteral("0.") + QString(r.FMain_dot, QLatin1Char('0')));
    }

    LcdControlState& relTime = lcd[LcdControl::lblRelTime];
    if (r.Flag(sfAutoStore)) {
        // The time word follows the optional blocks: 15, plus 6 with aux, plus 4 with bar; with
        // both flags p = 25.
        const int p = 15 + (r.Flag(sfAux) ? 6 : 0) + (r.Flag(sfBar) ? 4 : 0);
        relTime.Text = AutoSaveTimeText(GetWordAt(frame, p));
        relTime.Visible = true;
    } else {
        relTime.Visible = false;
    }

    // Uses the group that ShowMainValue just made current.
    FunctionButtonHighlight();
    lcd.NotifyChanged();

    F.Recorder->RecordOrdinaryReading();
}

void LiveDecoder::BarGauge() {
    TReadingState& r = *F.Reading;
    FrameReceiver& rx = *F.Receiver;
    RangeInfo& ranges = *F.Ranges;
    LcdPanelState& lcd = *F.Lcd;
    r.FBarISView = r.Flag(sfBar);
    if (!r.FBarISView) {
        lcd[LcdControl::cht1].Visible = false;
        // Runs even with the bar hidden, so the range limits read for the record axis follow the
        // current range.
        ranges.SetRangeInfo(r.FMeasure_Code, r.FRange_Code);
        return;
    }
    // The bar value follows the auxiliary block: at 21 with it, else at 15.
    rx.FBarValue = GetBarValue(rx.FAnalySL, r.Flag(sfAux) ? 21 : 15);
    ranges.SetRangeInfo(r.FMeasure_Code, r.FRange_Code);
    if (FProfile.Decode.RecordAxisFromBar) {
        F.cht2->SetLeftAxisMinimum(ranges.FRangeMin);
        F.cht2->SetLeftAxisMaximum(ranges.FRangeMax);
    }
    ShowGauge();
}

void LiveDecoder::ShowGauge() {
    const FrameReceiver& rx = *F.Receiver;
    const RangeInfo& ranges = *F.Ranges;
    LcdPanelState& lcd = *F.Lcd;
    LcdGaugeState& g = lcd.Gauge;
    g.AxisIncrement = ranges.FIncrement;
    g.AxisMaximum = ranges.FRangeMax;
    g.GreenEnd = ranges.FRangeMax;
    g.AxisMinimum = ranges.FRangeMin;
    g.GreenStart = ranges.FRangeMin;
    // The hand rests at the range minimum; the red band from 0 to the main value shows the
    // reading.
    g.Value = ranges.FRangeMin;
    g.RedStart = 0;
    g.RedEnd = rx.FMainValue;
    g.AxisTitle = FormatValue(rx.FBarValue, QStringLiteral("0.00"));
    g.AxisTitleVisible = true;
    lcd[LcdControl::cht1].Visible = true;
}

void LiveDecoder::FunctionButtonHighlight() {
    // Highlights the buttons whose Tag is 10 times the current group, e.g. group 3 gives Tag 30.
    if (F.Window->TabFunctionActive)
        F.Lcd->HighlightFunctionGroup(F.Display->FDP_Code());
}

void LiveDecoder::PulseOutputReading() {
    TReadingState& r = *F.Reading;
    FrameReceiver& rx = *F.Receiver;
    const QStringList& frame = rx.FAnalySL;
    WindowState& w = *F.Window;

    // Page 1 holds the pulse-output labels; the window is notified once below.
    w.PageIndex = 1;
    // Main value, duty and width are 4-byte values at 9, 13 and 17; byte 21 gives the width's
    // decimal count.
    rx.FMainValue = SingleAt(frame, 9);
    r.FMainValueStr = FormatValue(rx.FMainValue, QStringLiteral("0.0"));
    rx.FAuxValue = SingleAt(frame, 13);
    r.FAuxValueStr = FormatValue(rx.FAuxValue, QStringLiteral("0.0"));
    r.FFreqWidth = SingleAt(frame, 17);
    r.FFreqWidthStr = FormatFixed(r.FFreqWidth, ByteAt(frame, 21));
    w.lblFreq = r.FMainValueStr;
    w.lblDuty = r.FAuxValueStr;
    w.lblWidth = r.FFreqWidthStr;
    w.NotifyChanged();

    F.Recorder->RecordPulseOutputReading();
    F.Lcd->NotifyChanged();
}
