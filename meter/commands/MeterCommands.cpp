#include "meter/commands/MeterCommands.h"

#include "meter/commands/CommandFrames.h"
#include "meter/commands/EditNumber.h"
#include "meter/frames/FrameReceiver.h"
#include "meter/frames/MeterFrame.h"
#include "meter/live/LcdPanelState.h"
#include "meter/live/RangeInfo.h"
#include "meter/live/ReadingState.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/TMeasureCode.h"

#include <QLocale>
#include <cmath>

const QString MeterCommands::EnterValueMessage =
    QStringLiteral("Please enter a Value, press the Enter key to confirm!");
const QString MeterCommands::InvalidValueWarning =
    QStringLiteral("This is an invalid value!we will use the default value.");
const QString MeterCommands::RelativeValueTooLargeMessage =
    QStringLiteral("The relative value is too large for the meter, please enter a number from -16777216 "
                   "to 16777216!");

QString MeterCommands::NoRelativeNumberMessage(const QString& text) {
    const QString separator = QLocale().decimalPoint();
    const QString separators = separator == QLatin1String(".")
                                   ? QStringLiteral("\".\"")
                                   : QStringLiteral("\".\" or \"%1\"").arg(separator);
    return QStringLiteral("\"%1\" is not a number, please enter digits with at most one decimal separator "
                          "(%2), such as %3!")
        .arg(text, separators, QStringLiteral("-2") + separator + QStringLiteral("5"));
}

namespace {

// The frame code of a recalled record: while it was the last frame, the modes of the live
// readings are not known.
constexpr int RecallFrameCode = 3;

bool FlagIs(const TReadingState& r, int index, char value) {
    return r.StatusFlags.at(index) == QLatin1Char(value);
}

// A value as the edit shows it after the program set it: the shortest text that reads back as it.
QString EditText(float value) {
    return QString::number(value, 'g', 9);
}

} // namespace

MeterCommands::MeterCommands(const Parts& parts, QObject* parent)
    : QObject(parent), F(parts), FSender(*parts.Link) {}

bool MeterCommands::Connected() const {
    return F.LinkConnected && F.LinkConnected();
}

void MeterCommands::Send(const Pass&, std::span<const uint8_t> frame, FrameId id) {
    FSender.Send(frame, F.FrameSet->WayOf(id));
}

void MeterCommands::btnHoldClick(const Pass& pass) {
    Send(pass, F.Frames->HoldFrame, FrameId::Hold);
}

void MeterCommands::btnHzViewClick(const Pass& pass) {
    Send(pass, F.Frames->HzViewFrame, FrameId::HzView);
}

void MeterCommands::btnPeakClick(const Pass& pass) {
    const TReadingState& r = *F.Reading;
    CommandFrames& f = *F.Frames;
    if (FlagIs(r, sfMaxMin, '1') || F.Receiver->Fframe_Code == RecallFrameCode)
        return;
    // While peak is on, each press steps the meter on; the press made while it reports the
    // aggregate code "11" turns it off.
    if (!FlagIs(r, sfPeak, '0') && r.FMaxMin_code == QLatin1String("11"))
        Send(pass, f.PeakOffFrame, FrameId::PeakOff);
    else
        Send(pass, f.PeakOnFrame, FrameId::PeakOn);
}

void MeterCommands::btnMaxMinClick(const Pass& pass) {
    const TReadingState& r = *F.Reading;
    CommandFrames& f = *F.Frames;
    if (FlagIs(r, sfRelative, '1') || FlagIs(r, sfPeak, '1') || F.Receiver->Fframe_Code == RecallFrameCode)
        return;
    if (!FlagIs(r, sfMaxMin, '0') && r.FMaxMin_code == QLatin1String("11"))
        Send(pass, f.MaxMinOffFrame, FrameId::MaxMinOff);
    else
        Send(pass, f.MaxMinOnFrame, FrameId::MaxMinOn);
}

void MeterCommands::btnRange_AutoModelClick(const Pass& pass) {
    if (Connected())
        Send(pass, F.Frames->AutoRangeFrame, FrameId::AutoRange);
}

void MeterCommands::btnRange_ManulModelClick(const Pass& pass) {
    if (!Connected() || !AskRange)
        return;
    const QStringList items = F.Ranges->FRangeSL;
    const int code = F.Reading->FRange_Code;
    const int selected = code >= 1 && code <= items.size() ? code - 1 : -1;
    const RangeChoice choice = AskRange(items, selected);
    // The frame carries range numbers 1 to 8; Ok without a selection sends nothing, so the meter
    // never gets a range number that was not chosen.
    if (!choice.Ok || choice.Item < 0 || choice.Item >= items.size() || choice.Item > 7)
        return;
    Send(pass, F.Frames->CompleteManualRangeFrame(choice.Item + 1), FrameId::ManualRange);
}

QChar MeterCommands::cxedtRelValueKeyPress(QChar key) {
    const char16_t c = key.unicode();
    if (c == 8 || c == 27 || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9'))
        return key;
    // The user's own decimal separator as well: the program writes the main value into this edit
    // with it, and a value typed with it must not lose its separator (a German "2,5" sent as 25).
    if (QLocale().decimalPoint() == QStringView(&key, 1))
        return key;
    return QChar(0);
}

void MeterCommands::cxedtRelValueCurChange(const QString& text) {
    FRelValue = text;
}

void MeterCommands::btnSetRelativeValueClick(const Pass& pass) {
    // An edit the user emptied again holds no value either.
    if (!FRelValue || FRelValue->trimmed().isEmpty()) {
        if (ShowMessage)
            ShowMessage(EnterValueMessage);
        return;
    }
    const std::optional<double> typed = EditNumber::ToValue(*FRelValue);
    if (!typed) {
        if (ShowMessage)
            ShowMessage(NoRelativeNumberMessage(FRelValue->trimmed()));
        return;
    }
    if (*typed == NotANumber)
        return;
    if (!(std::fabs(*typed) <= LargestRelativeValue)) {
        if (ShowMessage)
            ShowMessage(RelativeValueTooLargeMessage);
        return;
    }
    // The single nearest to the text; a number too small for a double is zero.
    const float value = EditNumber::ToSingle(*FRelValue).value_or(0.0f);
    Send(pass, F.Frames->CompleteRelativeOnFrame(value), FrameId::RelativeOn);
}

void MeterCommands::btnQuitRelativeModeClick(const Pass& pass) {
    Send(pass, F.Frames->RelativeOffFrame, FrameId::RelativeOff);
}

void MeterCommands::btnSaveCurrentDataClick(const Pass& pass) {
    Send(pass, F.Frames->SaveCurrentFrame, FrameId::SaveCurrent);
}

void MeterCommands::btnSartAutoSaveClick(const Pass& pass) {
    int interval = TPubShareInfo::DefaultInterVal_Second;
    int duration = TPubShareInfo::DefaultDuration_Minute;
    if (const TPubShareInfo* settings = F.Settings ? F.Settings() : nullptr) {
        interval = settings->FInterVal_Second;
        duration = settings->FDuration_Minute;
    }
    Send(pass, F.Frames->CompleteAutoSaveStartFrame(interval, duration), FrameId::AutoSaveStart);
    (*F.Lcd)[LcdControl::lblSto].Visible = true;
    F.Lcd->NotifyChanged();
}

void MeterCommands::dxbtnCloseSaveClick(const Pass& pass) {
    Send(pass, F.Frames->AutoSaveStopFrame, FrameId::AutoSaveStop);
    LcdPanelState& lcd = *F.Lcd;
    lcd[LcdControl::lblSto].Visible = false;
    lcd[LcdControl::lblRelTime].Visible = false;
    lcd.NotifyChanged();
    // At once, so that reading the stored records is not refused before the next frame.
    F.Reading->StatusFlags[sfAutoStore] = QLatin1Char('0');
}

void MeterCommands::dxbtnMemoryClick(const Pass& pass) {
    Send(pass, F.Frames->MemoryStateFrame, FrameId::MemoryState);
}

void MeterCommands::dxBarLargeButton2Click(const Pass& pass) {
    Send(pass, F.Frames->DeviceInfoFrame, FrameId::DeviceInfo);
}

void MeterCommands::edtFreqCurChange(const QString& text) {
    FFreq = text;
}

void MeterCommands::edtDutyCurChange(const QString& text) {
    FDuty = text;
}

void MeterCommands::btnFreqClick(const Pass& pass) {
    // Bounds inclusive; a text that is no number, NaN or beyond a single takes the default.
    std::optional<float> freq = EditNumber::ToSingle(FFreq);
    if (!freq || *freq < 0.5f || *freq > 4800.0f) {
        if (ShowWarning)
            ShowWarning(InvalidValueWarning);
        freq = DefaultFreq;
        FFreq = EditText(DefaultFreq);
        emit EditValuesChanged();
    }
    std::optional<float> duty = EditNumber::ToSingle(FDuty);
    if (!duty || *duty < 0.0f || *duty > 100.0f) {
        if (ShowWarning)
            ShowWarning(InvalidValueWarning);
        duty = DefaultDuty;
        FDuty = EditText(DefaultDuty);
        emit EditValuesChanged();
    }
    Send(pass, F.Frames->CompleteFreqDutyFrame(*freq, *duty), FrameId::FreqDuty);
}

void MeterCommands::FillFreqDutyFromReading() {
    const TReadingState& r = *F.Reading;
    if (r.FMeasure_Code != mcPulseOut)
        return;
    FFreq = r.FMainValueStr;
    FDuty = r.FAuxValueStr;
    emit EditValuesChanged();
}

void MeterCommands::FillRelValueFromReading() {
    const QString& text = F.Reading->FMainValueStr;
    if (!EditNumber::ToDouble(text))
        return;
    FRelValue = text;
    emit EditValuesChanged();
}
