#pragma once

#include "meter/commands/CommandGate.h"
#include "meter/commands/CommandSender.h"
#include "models/CommandFrameSet.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

class CommandFrames;
class FrameReceiver;
class LcdPanelState;
class LinkWriter;
class RangeInfo;
class TPubShareInfo;
struct TReadingState;

// The meter commands of the toolbar and of the ribbon tabs "    Range    ", " Value Model",
// "Save Data", "  State Of Device  " and "FREQ And DUTY", without widgets. Each handler checks
// what the program knows of the meter's state, completes its frame and sends it as the model
// writes it; none waits for an answer: the meter's next readings show what it did. The values of
// the ribbon's edits live here; the window's edits commit into them and mirror them when the
// program changes them (EditValuesChanged). Messages and the range dialog are asked for through
// the callbacks. Every command here takes the gate's Pass: it is entered through the CommandGate,
// which runs nothing while a memory command holds it (no frame, no message, no dialog, no label
// changed): its frames would land among the memory command's requests.
class MeterCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        TReadingState* Reading;        // StatusFlags, FMaxMin_code, FRange_Code, the values
        const FrameReceiver* Receiver; // Fframe_Code: the code of the last frame
        const RangeInfo* Ranges;       // FRangeSL: the items of the range dialog
        LcdPanelState* Lcd;            // the auto-save labels
        CommandFrames* Frames;
        const CommandFrameSet* FrameSet; // how each frame is written
        LinkWriter* Link;
        std::function<bool()> LinkConnected;            // unbound: not connected
        std::function<const TPubShareInfo*()> Settings; // the settings object, null while there is none
    };
    using Pass = CommandGate::Pass;

    MeterCommands(const Parts& parts, QObject* parent = nullptr);

    // Toolbar.
    void btnHoldClick(const Pass& pass);
    void btnHzViewClick(const Pass& pass);
    void btnPeakClick(const Pass& pass);
    void btnMaxMinClick(const Pass& pass);

    // Tab "    Range    ". AskRange shows the range dialog with its items and the item selected at
    // first (-1: none) and returns how it closed and the item then selected (-1: none).
    struct RangeChoice {
        bool Ok = false;
        int Item = -1;
    };
    std::function<RangeChoice(const QStringList& items, int selected)> AskRange;
    void btnRange_AutoModelClick(const Pass& pass);
    void btnRange_ManulModelClick(const Pass& pass);

    // Tab " Value Model". The edit's value is empty (Null) until a first value is entered or set.
    // The key filter lets through Backspace, Escape, digits, '-', '.' and the default locale's
    // decimal separator; it turns every other key into the null character.
    static QChar cxedtRelValueKeyPress(QChar key);
    void cxedtRelValueCurChange(const QString& text);
    const std::optional<QString>& cxedtRelValue() const { return FRelValue; }
    // Sends the value typed as the meter's reference. Nothing is sent, and the user is told why,
    // for an empty edit, a text that is no number, or a number the meter's field cannot carry;
    // -99 is sent never and refused without a word.
    void btnSetRelativeValueClick(const Pass& pass);
    void btnQuitRelativeModeClick(const Pass& pass);
    static constexpr double NotANumber = -99; // the value that is never sent
    // The meter takes the reference as an IEEE single, which holds every whole number up to 2^24
    // and no longer every one beyond: 16777217 would reach it as 16777216, typed digits lost.
    static constexpr double LargestRelativeValue = 16777216;

    // Tab "Save Data".
    void btnSaveCurrentDataClick(const Pass& pass);
    void btnSartAutoSaveClick(const Pass& pass);
    void dxbtnCloseSaveClick(const Pass& pass);

    // Tab "  State Of Device  " (never shown): the replies are decoded elsewhere.
    void dxbtnMemoryClick(const Pass& pass);
    void dxBarLargeButton2Click(const Pass& pass);

    // Tab "FREQ And DUTY" (models with pulse output).
    void edtFreqCurChange(const QString& text);
    void edtDutyCurChange(const QString& text);
    const QString& edtFreq() const { return FFreq; }
    const QString& edtDuty() const { return FDuty; }
    void btnFreqClick(const Pass& pass);
    static constexpr float DefaultFreq = 1000;
    static constexpr float DefaultDuty = 50;

    // What the ribbon's tab change fills in: the pulse-output reading into the frequency and duty
    // edits (only while the meter reports pulse output); the main value into the relative-value
    // edit (only when it is a number).
    void FillFreqDutyFromReading();
    void FillRelValueFromReading();

    // A plain message box, and a warning dialog with an OK button.
    std::function<void(const QString& text)> ShowMessage;
    std::function<void(const QString& text)> ShowWarning;

    static const QString EnterValueMessage;
    static const QString InvalidValueWarning;
    static const QString RelativeValueTooLargeMessage;
    // What the user is told of a relative value that is no number: the text typed and how a number
    // is written in the default locale.
    static QString NoRelativeNumberMessage(const QString& text);

signals:
    // The program changed an edit's value (not the user's typing).
    void EditValuesChanged();

private:
    bool Connected() const;
    void Send(const Pass& pass, std::span<const uint8_t> frame, FrameId id);

    Parts F;
    CommandSender FSender;
    std::optional<QString> FRelValue;
    QString FFreq = QStringLiteral("1000.0");
    QString FDuty = QStringLiteral("50.0");
};
