// Numbers typed key by key into the ribbon's edits, in the C locale, in German (decimal comma) and
// in Pashto (U+066B, two bytes in UTF-8), through the running program to the bytes the simulated
// bridge took and the meter's next readings: the relative value in every model, frequency and
// duty in QV560C. The locale's separator and '.' both make the number the user typed; what the
// program writes into an edit itself reads back as the same number.
#include "meter/commands/MeterCommands.h"
#include "meter/live/LcdPanelState.h"
#include "models/RibbonLayout.h"
#include "models/TMeasureCode.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/ribbon/FreqDutyTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"
#include "ui/ribbon/ValueModelTabControls.h"
#include "ui/window/TCommandControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <tuple>

namespace {

using Bytes = std::vector<uint8_t>;

struct TypingLocale {
    const char* name;
    const char* cName;
    QLocale (*locale)();
    char16_t separator;
};

void PrintTo(const TypingLocale& l, std::ostream* os) {
    *os << l.name;
}

const TypingLocale kLocales[] = {
    {"C", "C.UTF-8", &QLocale::c, u'.'},
    {"de_DE", "de_DE.UTF-8", [] { return QLocale(QLocale::German, QLocale::Germany); }, u','},
    {"ps_AF", kPashtoC, &Pashto, u'\u066B'},
};

Bytes Hex(const char* spaced) {
    Bytes out;
    for (const QString& part : QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts))
        out.push_back(static_cast<uint8_t>(part.toUInt(nullptr, 16)));
    return out;
}

// A frame completed with singles at byte 5 on: the parameters, then the 16-bit sum of every byte
// from the length field on.
Bytes Frame(const char* head, std::initializer_list<float> singles) {
    Bytes frame = Hex(head);
    for (float value : singles) {
        uint8_t b[4];
        std::memcpy(b, &value, 4);
        frame.insert(frame.end(), b, b + 4);
    }
    unsigned sum = 0;
    for (size_t i = 2; i < frame.size(); ++i)
        sum += frame[i];
    frame.push_back(uint8_t(sum & 0xFF));
    frame.push_back(uint8_t(sum >> 8));
    return frame;
}

// One key as a keyboard sends it: pressed, then released.
void Key(QWidget* widget, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Types the text one key per character; a key's code is its character's (Qt's key codes are the
// upper-case character), Enter's is Return.
void Type(QWidget* edit, const QString& text) {
    edit->setFocus();
    for (const QChar ch : text)
        Key(edit, ch == QLatin1Char('\r') ? int(Qt::Key_Return) : int(ch.toUpper().unicode()), QString(ch));
}

class TypedNumbersEndToEnd : public ProgramFixture,
                             public ::testing::WithParamInterface<std::tuple<MeterModel, TypingLocale>> {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        const TypingLocale& l = std::get<1>(GetParam());
        user.emplace(l.cName, l.locale());
        ASSERT_TRUE(user->Ok()) << l.cName << " is missing (Debian: locales-all)";
        ASSERT_EQ(QLocale().decimalPoint(), QString(Separator()));
        Start(std::get<0>(GetParam()));
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(NextReading()) << "no reading arrived";
        Sim.ClearWritten(nullptr);
    }

    QChar Separator() const { return QChar(std::get<1>(GetParam()).separator); }
    // The text with the locale's separator for every '.'.
    QString Local(const char* text) const { return QString::fromLatin1(text).replace(u'.', Separator()); }
    TReadingState& Reading() { return window->Core().Reading(); }
    ValueModelTabControls& ValueTab() { return *window->CommandControls().ValueModelTab; }

    // The bytes written since the last look, written one per call; then forgets them.
    void ExpectWrittenByteWise(const Bytes& bytes, const std::string& what) {
        EXPECT_EQ(Sim.WrittenBytes(), bytes) << what;
        EXPECT_EQ(Sim.WriteCallCounts(), std::vector<uint32_t>(bytes.size(), 1)) << what;
        Sim.ClearWritten(nullptr);
    }

    std::optional<ScopedUserLocale> user;
};

std::string TypingName(const ::testing::TestParamInfo<std::tuple<MeterModel, TypingLocale>>& info) {
    return std::string(1, ModelLetter(std::get<0>(info.param))) + '_' + std::get<1>(info.param).name;
}

using TypedRelativeValue = TypedNumbersEndToEnd;

TEST_P(TypedRelativeValue, TheLocalesSeparatorAndThePointMakeTheNumberTheMeterSubtracts) {
    TRibbonEdit* edit = ValueTab().cxedtRelValue;
    QToolButton* set = ValueTab().btnSetRelativeValue;
    const Bytes twoAndAHalf = Hex("AB CD 08 00 04 01 00 00 20 40 6D 00");

    // "2", the separator, "5": the edit keeps every key, the meter gets 2.5.
    window->Ribbon().setCurrentIndex(tabRelative_ValueSet);
    edit->clear();
    Type(edit, QStringLiteral("2") + Separator() + QStringLiteral("5\r"));
    EXPECT_EQ(edit->text(), Local("2.5")) << "Enter is dropped, the separator kept";
    Shot(window, QStringLiteral("typed_relative_") + QLatin1String(std::get<1>(GetParam()).name));
    set->click();
    ExpectWrittenByteWise(twoAndAHalf, "2.5 with the locale's separator");
    ASSERT_TRUE(NextReading([&] { return Reading().Flag(sfRelative); }));
    ASSERT_TRUE(NextReading()) << "a reading made after the reference was taken";
    EXPECT_NEAR(window->Core().Receiver().FMainValue, 5.013 - 2.5, 0.05);
    const QString shown = window->Core().LcdPanel()[LcdControl::lblMainValue].Text;
    EXPECT_TRUE(shown.startsWith(Local("2.5"))) << shown.toStdString();
    EXPECT_EQ(Cell(Rows() - 1, "mainValue"), Reading().FMainValueStr) << "the recorded row";

    // Twice in a row: the same frame twice.
    set->click();
    set->click();
    Bytes twice = twoAndAHalf;
    twice.insert(twice.end(), twoAndAHalf.begin(), twoAndAHalf.end());
    ExpectWrittenByteWise(twice, "set twice");

    // '.' in every locale.
    edit->clear();
    Type(edit, QStringLiteral("-0.25"));
    EXPECT_EQ(edit->text(), "-0.25");
    set->click();
    ExpectWrittenByteWise(Frame("AB CD 08 00 04 01", {-0.25f}), "-0.25 with '.'");

    // Texts that are no number send nothing and say what is wrong: two separators of the locale,
    // one of each, a lone separator or minus sign.
    const QStringList noNumbers{Local("2.5.5"), QStringLiteral("2.5") + Separator() + u'1',
                                QString(Separator()), QStringLiteral("-")};
    for (const QString& text : noNumbers) {
        edit->clear();
        Type(edit, text);
        EXPECT_EQ(edit->text(), text);
        messages.clear();
        set->click();
        ExpectWrittenByteWise({}, text.toStdString());
        EXPECT_EQ(messages, QStringList{MeterCommands::NoRelativeNumberMessage(text)}) << text.toStdString();
    }
    EXPECT_EQ(MeterCommands::NoRelativeNumberMessage(Local("2.5.5")),
              QStringLiteral("\"%1\" is not a number, please enter digits with at most one decimal separator "
                             "(%2), such as %3!")
                  .arg(Local("2.5.5"),
                       Separator() == u'.' ? QStringLiteral("\".\"")
                                           : QStringLiteral("\".\" or \"") + Separator() + u'"',
                       Local("-2.5")));

    // 25 digits are more than the meter's single holds: nothing is sent, the user is told.
    edit->clear();
    Type(edit, QStringLiteral("1234567890123456789012345"));
    messages.clear();
    set->click();
    ExpectWrittenByteWise({}, "25 digits");
    EXPECT_EQ(messages,
              QStringList{"The relative value is too large for the meter, please enter a number from "
                          "-16777216 to 16777216!"});
    // The largest it holds whole reaches the meter as typed; -99 is never sent, without a word.
    edit->clear();
    Type(edit, QStringLiteral("-16777216"));
    messages.clear();
    set->click();
    ExpectWrittenByteWise(Hex("AB CD 08 00 04 01 00 00 80 CB 58 01"), "-16777216");
    edit->clear();
    Type(edit, QStringLiteral("-99"));
    set->click();
    ExpectWrittenByteWise({}, "-99");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    Shot(window, QStringLiteral("typed_relative_refused_") + QLatin1String(std::get<1>(GetParam()).name));

    // Backspace takes the last key back: "2,5" then Backspace, "7" is 2.7.
    edit->clear();
    Type(edit, QStringLiteral("2") + Separator() + QStringLiteral("5"));
    Key(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    Type(edit, QStringLiteral("7"));
    set->click();
    ExpectWrittenByteWise(Frame("AB CD 08 00 04 01", {2.7f}), "2.7 after Backspace");
}

INSTANTIATE_TEST_SUITE_P(ModelsAndLocales, TypedRelativeValue,
                         ::testing::Combine(::testing::ValuesIn(kModels), ::testing::ValuesIn(kLocales)),
                         TypingName);

using TypedPulseOutput = TypedNumbersEndToEnd;

TEST_P(TypedPulseOutput, FrequencyAndDutyWithTheLocalesSeparatorReachTheMeterAndComeBack) {
    const auto frame = window->Core().Frames().FunctionFrames(mcPulseOut);
    ASSERT_TRUE(window->Link().Transmit(frame.data(), uint32_t(frame.size()), nullptr));
    ASSERT_TRUE(NextReading([&] { return Reading().FMeasure_Code == mcPulseOut; }));
    Sim.ClearWritten(nullptr);
    FreqDutyTabControls& tab = *window->CommandControls().FreqDutyTab;
    window->Ribbon().setCurrentIndex(tabFunction);

    tab.edtFreq->clear();
    Type(tab.edtFreq, QStringLiteral("1234") + Separator() + u'5');
    tab.edtDuty->clear();
    Type(tab.edtDuty, QStringLiteral("37") + Separator() + u'5');
    tab.btnFreq->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const Bytes sent = Hex("AB CD 0B 00 14 00 50 9A 44 00 00 16 42 A5 01");
    ExpectWrittenByteWise(sent, "1234.5 Hz, 37.5 %");
    ASSERT_TRUE(NextReading([&] { return window->Core().Window().lblFreq == Local("1234.5"); }))
        << window->Core().Window().lblFreq.toStdString();
    EXPECT_EQ(window->Core().Window().lblDuty, Local("37.5"));

    // The tab fills the edits from the reading, with the locale's separator; sent as they stand,
    // they are the same numbers.
    tab.edtFreq->clear();
    window->Ribbon().setCurrentIndex(dxRibbon1Tab1);
    EXPECT_EQ(tab.edtFreq->text(), Local("1234.5"));
    EXPECT_EQ(tab.edtDuty->text(), Local("37.5"));
    Shot(window, QStringLiteral("typed_freq_") + QLatin1String(std::get<1>(GetParam()).name));
    tab.btnFreq->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ExpectWrittenByteWise(sent, "the edits as the program filled them");

    // '.' in every locale; a text with both separators is no number and takes the default.
    tab.edtFreq->clear();
    Type(tab.edtFreq, QStringLiteral("2000.5"));
    tab.edtDuty->clear();
    Type(tab.edtDuty, QStringLiteral("1.2") + Separator() + u'5');
    tab.btnFreq->click();
    EXPECT_EQ(messages, QStringList{"This is an invalid value!we will use the default value."});
    EXPECT_EQ(tab.edtDuty->text(), "50");
    ExpectWrittenByteWise(Frame("AB CD 0B 00 14", {2000.5f, 50.0f}), "2000.5 Hz, duty refused");
}

INSTANTIATE_TEST_SUITE_P(Locales, TypedPulseOutput,
                         ::testing::Combine(::testing::Values(MeterModel::C), ::testing::ValuesIn(kLocales)),
                         TypingName);

// What the program writes into the relative-value edit itself (the main value, when QV560C's tab
// " Value Model" opens) is typeable: the user edits it key by key and sends the number shown.
using FilledRelativeValue = TypedNumbersEndToEnd;

TEST_P(FilledRelativeValue, TheMainValueTheProgramFillsInIsEditedAndSentAsShown) {
    TRibbonEdit* edit = ValueTab().cxedtRelValue;
    edit->clear();
    window->Ribbon().setCurrentIndex(tabRelative_ValueSet);
    const QString filled = Reading().FMainValueStr;
    ASSERT_EQ(edit->text(), filled);
    ASSERT_TRUE(filled.contains(Separator())) << filled.toStdString();
    // The last decimal replaced by 7 with Backspace and a key.
    edit->setFocus();
    Key(edit, Qt::Key_End);
    Key(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    Type(edit, QStringLiteral("7"));
    const QString edited = filled.left(filled.size() - 1) + u'7';
    ASSERT_EQ(edit->text(), edited);
    ValueTab().btnSetRelativeValue->click();
    bool ok = false;
    const float expected = QString(edited).replace(Separator(), u'.').toFloat(&ok);
    ASSERT_TRUE(ok) << edited.toStdString();
    ExpectWrittenByteWise(Frame("AB CD 08 00 04 01", {expected}), edited.toStdString());
    window->Ribbon().setCurrentIndex(tabFunction);
}

INSTANTIATE_TEST_SUITE_P(Locales, FilledRelativeValue,
                         ::testing::Combine(::testing::Values(MeterModel::C), ::testing::ValuesIn(kLocales)),
                         TypingName);

} // namespace
