// The meter commands of the toolbar and the ribbon, through the core with a recording link: which
// frame each handler sends, how it writes it, and when it sends nothing.
#include "meter/commands/MeterCommands.h"
#include "meter/commands/EditNumber.h"
#include "models/RibbonLayout.h"
#include "models/TMeasureCode.h"
#include "tests/common/Gated.h"
#include "tests/meter/live/LiveCoreFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using live::LiveCore;
using live::Reading;
using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;

Bytes Hex(const char* spaced) {
    Bytes out;
    for (const QString& part : QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts))
        out.push_back(static_cast<uint8_t>(part.toUInt(nullptr, 16)));
    return out;
}

// A core whose link records every Transmit call; `connected` is what the link reports.
class Commands {
public:
    // The link lambdas capture this, so a Commands object must stay where it was built. A copy's
    // core would keep calling into the original.
    explicit Commands(MeterModel model) : c(model) {
        // Records every write, connected or not, then reports all bytes written or none, depending
        // on connected.
        c.core.LinkTransmit = [this](const uint8_t* data, uint32_t count, uint32_t* written) {
            Calls.emplace_back(data, data + count);
            if (written)
                *written = connected ? count : 0;
            return connected;
        };
        c.core.LinkConnected = [this] { return connected; };
        // Collects messages and warnings instead of showing them, so the tests can check their
        // text.
        cmd().ShowMessage = [this](const QString& text) { Messages << text; };
        cmd().ShowWarning = [this](const QString& text) { Warnings << text; };
    }

    MeterCommands& cmd() { return c.core.Commands(); }
    // Clicks the control of a command: through the gate.
    void Click(void (MeterCommands::*handler)(const MeterCommands::Pass&)) {
        // Runs the handler through the core's gate with Gated::Click, which supplies the Pass the
        // handler needs.
        Gated::Click(c.core.Gate(), cmd(), handler);
    }
    TReadingState& reading() { return c.core.Reading(); }

    // All bytes written since the last call, and the byte count of each write.
    Bytes Written() const {
        Bytes all;
        for (const Bytes& call : Calls)
            all.insert(all.end(), call.begin(), call.end());
        return all;
    }
    std::vector<size_t> CallSizes() const {
        std::vector<size_t> sizes;
        for (const Bytes& call : Calls)
            sizes.push_back(call.size());
        return sizes;
    }
    // Clears only what has been recorded. connected and the core's state stay as they are.
    void Clear() {
        Calls.clear();
        Messages.clear();
        Warnings.clear();
    }

    LiveCore c;
    // Controls both what LinkConnected reports and what each Transmit returns.
    bool connected = true;
    std::vector<Bytes> Calls;
    QStringList Messages;
    QStringList Warnings;
};

// The call sizes of a byte-wise write of n bytes: n calls of one byte each.
std::vector<size_t> ByteWise(size_t n) {
    return std::vector<size_t>(n, 1);
}

// Reads four frame bytes as a float in host byte order. memcpy is used because the value can sit
// at any offset in the byte vector.
float SingleAt(const uint8_t* p) {
    float value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// ---- toolbar and the fixed frames of the ribbon ----

struct FixedCase {
    const char* name;
    void (MeterCommands::*handler)(const MeterCommands::Pass&);
    const char* bytes;
};

class FixedCommandTest : public ::testing::TestWithParam<FixedCase> {};

// Each handler writes its 8-byte frame one byte per call, whether or not the link reports
// connected, and shows no message.
TEST_P(FixedCommandTest, SendsItsFrameByteByByteWithoutLookingAtTheLink) {
    for (bool connected : {true, false}) {
        Commands t(MeterModel::C);
        t.connected = connected;
        t.Click(GetParam().handler);
        EXPECT_EQ(t.Written(), Hex(GetParam().bytes)) << GetParam().name << " connected " << connected;
        EXPECT_EQ(t.CallSizes(), ByteWise(8)) << GetParam().name;
        EXPECT_TRUE(t.Messages.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, FixedCommandTest,
    ::testing::Values(
        FixedCase{"Hold", &MeterCommands::btnHoldClick, "AB CD 04 00 07 5A 65 00"},
        FixedCase{"HzView", &MeterCommands::btnHzViewClick, "AB CD 04 00 03 5A 61 00"},
        FixedCase{"QuitRelative", &MeterCommands::btnQuitRelativeModeClick, "AB CD 04 00 04 00 08 00"},
        FixedCase{"SaveCurrent", &MeterCommands::btnSaveCurrentDataClick, "AB CD 04 00 0B 5A 69 00"},
        FixedCase{"MemoryState", &MeterCommands::dxbtnMemoryClick, "AB CD 04 00 12 5A 70 00"},
        FixedCase{"DeviceInfo", &MeterCommands::dxBarLargeButton2Click, "AB CD 04 00 16 5A 74 00"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the link disconnected, selecting a function, auto range and manual range write nothing and
// do not open the range dialog. Hold still writes its eight bytes.
TEST(MeterCommands, FunctionAndRangeNeedTheLinkConnectedHoldDoesNot) {
    Commands t(MeterModel::C);
    t.connected = false;
    // SelectFunction takes a CommandGate::Pass, so it runs through the gate with Gated::Run.
    Gated::Run(t.c.core.Gate(), [&](const CommandGate::Pass& pass) { t.c.core.SelectFunction(pass, mcVAC); });
    t.Click(&MeterCommands::btnRange_AutoModelClick);
    bool asked = false;
    // AskRange is set after the auto-range click. asked stays false only if the manual-range
    // handler checks the link before it asks.
    t.cmd().AskRange = [&](const QStringList&, int) {
        asked = true;
        return MeterCommands::RangeChoice{true, 0};
    };
    t.Click(&MeterCommands::btnRange_ManulModelClick);
    EXPECT_TRUE(t.Calls.empty());
    EXPECT_FALSE(asked) << "no dialog while not connected";

    t.Click(&MeterCommands::btnHoldClick);
    EXPECT_EQ(t.CallSizes(), ByteWise(8)) << "the link is called once per byte all the same";

    t.Clear();
    t.connected = true;
    // Once connected, auto range writes AutoRangeFrame: 04 + 02 + 00 = 06.
    t.Click(&MeterCommands::btnRange_AutoModelClick);
    EXPECT_EQ(t.Written(), Hex("AB CD 04 00 02 00 06 00"));
}

// ---- peak and max/min: first matching rule wins ----

enum class Sent { Nothing, On, Off };

struct ModeCase {
    const char* name;
    const char* flags; // status flag characters at sfRelative, sfMaxMin, sfPeak ('z': not yet set)
    const char* aggregate;
    // Stored in the receiver's Fframe_Code; 3 is the code a recalled record leaves, as the next
    // test shows.
    int frameCode;
    Sent peak;
    Sent maxMin;
};

class ModeRuleTest : public ::testing::TestWithParam<ModeCase> {};

// Turns the written bytes into the mode that was sent. Nothing written means nothing sent;
// otherwise it expects an 8-byte frame with code as its command byte, and byte 5 set to 1 means On
// while any other value means Off.
Sent WhatWasSent(const Bytes& written, uint8_t code) {
    if (written.empty())
        return Sent::Nothing;
    EXPECT_EQ(written.size(), 8u);
    EXPECT_EQ(written[4], code);
    return written[5] == 1 ? Sent::On : Sent::Off;
}

TEST_P(ModeRuleTest, PeakAndMaxMin) {
    const ModeCase c = GetParam();
    // Models B and C must follow the same rules.
    for (MeterModel model : {MeterModel::B, MeterModel::C}) {
        Commands t(model);
        auto put = [&](int index, char ch) {
            // 'z' leaves a null QChar, so a flag can be left as it is before any frame sets it.
            t.reading().StatusFlags[index] = ch == 'z' ? QChar(0) : QChar::fromLatin1(ch);
        };
        put(sfRelative, c.flags[0]);
        put(sfMaxMin, c.flags[1]);
        put(sfPeak, c.flags[2]);
        t.reading().FMaxMin_code = QString::fromLatin1(c.aggregate);
        // Set directly on the receiver, without feeding a frame.
        t.c.core.Receiver().Fframe_Code = c.frameCode;

        t.Click(&MeterCommands::btnPeakClick);
        EXPECT_EQ(WhatWasSent(t.Written(), 0x06), c.peak) << c.name << " Peak";
        // Cleared so that Written holds only the Max Min frame.
        t.Clear();
        t.Click(&MeterCommands::btnMaxMinClick);
        EXPECT_EQ(WhatWasSent(t.Written(), 0x05), c.maxMin) << c.name << " Max Min";
    }
}

// Across the table, frame code 3 blocks both modes and relative blocks only Max Min. A mode that
// is on blocks the other, and sends Off when the aggregate is "11" and On otherwise. A mode that
// is off sends On even with "11".
INSTANTIATE_TEST_SUITE_P(
    Rules, ModeRuleTest,
    ::testing::Values(ModeCase{"BeforeAnyFrame", "zzz", "", 0, Sent::On, Sent::On},
                      ModeCase{"AllOff", "000", "00", 2, Sent::On, Sent::On},
                      ModeCase{"AfterRecalledRecord", "000", "00", 3, Sent::Nothing, Sent::Nothing},
                      ModeCase{"RelativeBlocksMaxMinNotPeak", "100", "00", 2, Sent::On, Sent::Nothing},
                      ModeCase{"MaxMinOnBlocksPeak", "010", "01", 2, Sent::Nothing, Sent::On},
                      ModeCase{"MaxMinAtMin", "010", "11", 2, Sent::Nothing, Sent::Off},
                      ModeCase{"MaxMinAtAvg", "010", "10", 2, Sent::Nothing, Sent::On},
                      ModeCase{"PeakOnBlocksMaxMin", "001", "01", 2, Sent::On, Sent::Nothing},
                      ModeCase{"PeakAtMin", "001", "11", 2, Sent::Off, Sent::Nothing},
                      // Peak off but the meter reports "11": the mode that is off is switched on.
                      ModeCase{"PeakOffAggregate11", "000", "11", 2, Sent::On, Sent::On}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeterCommands, PeakAndMaxMinSendNothingRightAfterARecalledRecord) {
    Commands t(MeterModel::C);
    // A normal reading first, so that only the recall frame's code blocks the clicks.
    t.c.Feed(Reading{});
    // A recalled record as the last frame: the frame timer takes its code before decoding it.
    t.c.FeedBytes(MeterFrame::Build(MeterFrame::fcRecall, QByteArray(24, '\0')));
    ASSERT_EQ(t.c.core.Receiver().Fframe_Code, 3);
    t.Click(&MeterCommands::btnPeakClick);
    t.Click(&MeterCommands::btnMaxMinClick);
    EXPECT_TRUE(t.Calls.empty());
    // A new live reading replaces the frame code, and Max Min is sent again: 04 + 05 + 01 = 0A.
    t.c.Feed(Reading{});
    t.Click(&MeterCommands::btnMaxMinClick);
    EXPECT_EQ(t.Written(), Hex("AB CD 04 00 05 01 0A 00"));
}

TEST(MeterCommands, MaxMinUnderRelativeModeFromTheMetersFrame) {
    Commands t(MeterModel::C);
    Reading r;
    r.Status1 = 0x10; // relative
    t.c.Feed(r);
    // Relative blocks Max Min but not Peak, as in the rule table.
    t.Click(&MeterCommands::btnMaxMinClick);
    EXPECT_TRUE(t.Calls.empty());
    t.Click(&MeterCommands::btnPeakClick);
    EXPECT_EQ(t.Written(), Hex("AB CD 04 00 06 01 0B 00"));
}

// ---- manual range ----

TEST(MeterCommands, ManualRangeDialogOffersTheRangeTextsWithTheCurrentRangeSelected) {
    struct Case {
        int rangeCode;
        int selected;
    };
    // Range code 2 preselects item 1 and code 1 preselects item 0, so the item is the code less
    // one. Codes 0 and 9 have no item and preselect -1.
    for (const Case rc : {Case{2, 1}, Case{1, 0}, Case{0, -1}, Case{9, -1}}) {
        Commands t(MeterModel::C);
        t.c.Feed(Reading{}.Code(mcVDC, uint8_t(rc.rangeCode)));
        QStringList offered;
        // -2 is never passed by the handler, so a dialog that is never called fails the check.
        int preselected = -2;
        t.cmd().AskRange = [&](const QStringList& items, int selected) {
            offered = items;
            preselected = selected;
            return MeterCommands::RangeChoice{false, selected};
        };
        t.Click(&MeterCommands::btnRange_ManulModelClick);
        EXPECT_EQ(offered, t.c.core.Ranges().FRangeSL);
        EXPECT_FALSE(offered.isEmpty());
        EXPECT_EQ(preselected, rc.selected) << "range code " << rc.rangeCode;
        EXPECT_TRUE(t.Calls.empty()) << "Cancel sends nothing";
    }
}

TEST(MeterCommands, ManualRangeSendsTheChosenRangeNumberAndNothingWithoutAChoice) {
    Commands t(MeterModel::C);
    t.c.Feed(Reading{}.Code(mcVDC, 1));
    // Item 2 is sent as range number 3 in byte 5, the item plus one; the checksum is 04 + 02 + 03
    // = 09.
    MeterCommands::RangeChoice answer{true, 2};
    t.cmd().AskRange = [&](const QStringList&, int) { return answer; };
    t.Click(&MeterCommands::btnRange_ManulModelClick);
    EXPECT_EQ(t.Written(), Hex("AB CD 04 00 02 03 09 00"));
    EXPECT_EQ(t.CallSizes(), ByteWise(8));

    // An item before the list, an item past it, or a cancelled dialog sends nothing.
    for (MeterCommands::RangeChoice none :
         {MeterCommands::RangeChoice{true, -1}, MeterCommands::RangeChoice{true, 99},
          MeterCommands::RangeChoice{false, 0}}) {
        t.Clear();
        answer = none;
        t.Click(&MeterCommands::btnRange_ManulModelClick);
        EXPECT_TRUE(t.Calls.empty()) << "Ok " << none.Ok << " item " << none.Item;
    }
}

// ---- relative value ----

struct KeyFilterCase {
    const char* locale;
    char16_t separator;  // the locale's decimal separator, accepted with '.'
    char16_t otherComma; // a separator of other locales, refused
};

// Shows the parameter by its locale in gtest output instead of as raw bytes.
void PrintTo(const KeyFilterCase& c, std::ostream* os) {
    *os << c.locale;
}

class RelativeValueKeyFilter : public ::testing::TestWithParam<KeyFilterCase> {
protected:
    // Restores the C locale after each case, so the default this test sets does not reach later
    // tests.
    ~RelativeValueKeyFilter() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(RelativeValueKeyFilter, DigitsMinusPointAndTheLocalesSeparator) {
    const KeyFilterCase c = GetParam();
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    // Stops the table from running against locale data that names a different separator.
    ASSERT_EQ(QLocale().decimalPoint(), QString(QChar(c.separator)));
    // Backspace (8) and Escape (27) pass through as well. An accepted key comes back unchanged and
    // a refused key comes back as a null QChar.
    for (char16_t accepted : {u'0', u'9', u'-', u'.', char16_t(8), char16_t(27), c.separator})
        EXPECT_EQ(MeterCommands::cxedtRelValueKeyPress(QChar(accepted)), QChar(accepted)) << int(accepted);
    // Neither Arabic-Indic digits, nor the Arabic group separator, nor the minus sign U+2212: the
    // program writes none of them.
    for (char16_t rejected : {u'a', u'e', u'+', u' ', char16_t(13), u'\u00B5', u'\u0660', u'\u06F2',
                              u'\u066C', u'\u2212', c.otherComma})
        EXPECT_TRUE(MeterCommands::cxedtRelValueKeyPress(QChar(rejected)).isNull()) << int(rejected);
}

// The C and European locales accept ',' only where it is the decimal point. ps_AF and ar_EG take
// U+066B and refuse ','.
INSTANTIATE_TEST_SUITE_P(
    Locales, RelativeValueKeyFilter,
    ::testing::Values(KeyFilterCase{"C", u'.', u','}, KeyFilterCase{"de_DE", u',', u'\u066B'},
                      KeyFilterCase{"fr_FR", u',', u'\u066B'}, KeyFilterCase{"ps_AF", u'\u066B', u','},
                      KeyFilterCase{"ar_EG", u'\u066B', u','}),
    [](const ::testing::TestParamInfo<KeyFilterCase>& info) { return std::string(info.param.locale); });

// Model A. A click on an empty field, and another after text is typed and cleared, each show
// EnterValueMessage once and send nothing.
TEST(MeterCommands, RelativeValueWithoutAValueAsksForOne) {
    Commands t(MeterModel::A);
    t.Click(&MeterCommands::btnSetRelativeValueClick);
    t.cmd().cxedtRelValueCurChange(QStringLiteral("5"));
    t.cmd().cxedtRelValueCurChange(QString());
    t.Click(&MeterCommands::btnSetRelativeValueClick);
    EXPECT_THAT(t.Messages, ElementsAre(MeterCommands::EnterValueMessage, MeterCommands::EnterValueMessage));
    EXPECT_EQ(t.Messages[0], "Please enter a Value, press the Enter key to confirm!");
    EXPECT_TRUE(t.Calls.empty());
}

// What a relative value that is not sent says: the text that is no number, with how a number is
// written; a number beyond what the meter's single holds whole; -99, never sent, nothing.
struct RefusedRelativeValue {
    const char* text;
    const char* message; // empty: none
};

// Quotes the text so that leading and trailing spaces show in the gtest name.
void PrintTo(const RefusedRelativeValue& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class RelativeValueRefused : public ::testing::TestWithParam<RefusedRelativeValue> {};

TEST_P(RelativeValueRefused, SendsNothingAndSaysWhy) {
    Commands t(MeterModel::C);
    t.cmd().cxedtRelValueCurChange(QString::fromLatin1(GetParam().text));
    t.Click(&MeterCommands::btnSetRelativeValueClick);
    EXPECT_TRUE(t.Calls.empty());
    // An empty expected message means no message at all.
    if (*GetParam().message)
        EXPECT_THAT(t.Messages, ElementsAre(QString::fromUtf8(GetParam().message)));
    else
        EXPECT_TRUE(t.Messages.isEmpty());
}

// ±16777216 is 2^24, the largest magnitude up to which every integer is exact in a single.
const char kTooLarge[] =
    "The relative value is too large for the meter, please enter a number from -16777216 to 16777216!";

// The non-number message quotes the trimmed text, so " - " appears as "-". "-16777216.5" lies just
// past the bound. "1e400" counts as a number that is too large, not as text that is no number,
// because ToValue saturates it. Cases are named by index because the texts hold characters that
// gtest names do not allow.
INSTANTIATE_TEST_SUITE_P(
    Texts, RelativeValueRefused,
    ::testing::Values(
        RefusedRelativeValue{"-99", ""}, RefusedRelativeValue{"-99.0", ""}, RefusedRelativeValue{" -99 ", ""},
        RefusedRelativeValue{"2,5,5",
                             "\"2,5,5\" is not a number, please enter digits with at most one decimal "
                             "separator (\".\"), such as -2.5!"},
        RefusedRelativeValue{"1.2.3",
                             "\"1.2.3\" is not a number, please enter digits with at most one decimal "
                             "separator (\".\"), such as -2.5!"},
        RefusedRelativeValue{" - ", "\"-\" is not a number, please enter digits with at most one decimal "
                                    "separator (\".\"), such as -2.5!"},
        RefusedRelativeValue{"nan", "\"nan\" is not a number, please enter digits with at most one decimal "
                                    "separator (\".\"), such as -2.5!"},
        RefusedRelativeValue{"16777217", kTooLarge}, RefusedRelativeValue{"-16777216.5", kTooLarge},
        RefusedRelativeValue{"1234567890123456789012345", kTooLarge},
        RefusedRelativeValue{"10000000000000000000000000", kTooLarge},
        RefusedRelativeValue{"-1e25", kTooLarge}, RefusedRelativeValue{"1e400", kTooLarge}),
    [](const ::testing::TestParamInfo<RefusedRelativeValue>& info) { return std::to_string(info.index); });

TEST(MeterCommands, RelativeValueNoNumberMessageNamesTheLocalesSeparator) {
    // Builds both messages first and restores C before the checks, so later tests start from C.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = MeterCommands::NoRelativeNumberMessage(QStringLiteral("2,5,5"));
    QLocale::setDefault(QLocale(QLocale::Pashto, QLocale::Afghanistan));
    const QString pashto = MeterCommands::NoRelativeNumberMessage(QStringLiteral("2.5.5"));
    QLocale::setDefault(QLocale::c());
    // German lists '.' or ',' and writes the example with ','. Pashto names U+066B.
    EXPECT_EQ(german, "\"2,5,5\" is not a number, please enter digits with at most one decimal separator "
                      "(\".\" or \",\"), such as -2,5!");
    EXPECT_EQ(pashto, QString::fromUtf8("\"2.5.5\" is not a number, please enter digits with at most one "
                                        "decimal separator (\".\" or \"\u066B\"), such as -2\u066B5!"));
}

// The largest magnitude is sent whole, as is the smallest number a double cannot hold (as 0).
TEST(MeterCommands, RelativeValueUpToTwoToThe24IsSent) {
    Commands t(MeterModel::C);
    // 16777215.9 rounds to the single 16777216, since singles just below 2^24 are one apart.
    // 1e-400 underflows and goes out as 0.
    for (const char* text : {"16777216", "-16777216", "16777215.9", "1e-400"}) {
        t.Clear();
        t.cmd().cxedtRelValueCurChange(QString::fromLatin1(text));
        t.Click(&MeterCommands::btnSetRelativeValueClick);
        EXPECT_TRUE(t.Messages.isEmpty()) << text;
        const Bytes sent = t.Written();
        // The 12-byte frame holds the header, the length, command 04, 01, the four value bytes
        // from byte 6, and the checksum.
        ASSERT_EQ(sent.size(), 12u) << text;
        EXPECT_EQ(SingleAt(&sent[6]), EditNumber::ToSingle(QString::fromLatin1(text)).value_or(0.0f)) << text;
    }
    t.Clear();
    t.cmd().cxedtRelValueCurChange(QStringLiteral("16777216"));
    t.Click(&MeterCommands::btnSetRelativeValueClick);
    // 16777216 is the single 4B800000, little-endian 00 00 80 4B; the checksum is 08 + 04 + 01 +
    // 80 + 4B = 0xD8.
    EXPECT_EQ(t.Written(), Hex("AB CD 08 00 04 01 00 00 80 4B D8 00"));
}

TEST(MeterCommands, RelativeValueIsSentAsTheNearestSingle) {
    Commands t(MeterModel::C);
    t.cmd().cxedtRelValueCurChange(QStringLiteral("1.5"));
    t.Click(&MeterCommands::btnSetRelativeValueClick);
    EXPECT_EQ(t.Written(), Hex("AB CD 08 00 04 01 00 00 C0 3F 0C 01"));
    EXPECT_EQ(t.CallSizes(), ByteWise(12));

    t.Clear();
    t.cmd().cxedtRelValueCurChange(QStringLiteral("0.1")); // single 3D CC CC CD
    t.Click(&MeterCommands::btnSetRelativeValueClick);
    // The checksum is 08 + 04 + 01 + CD + CC + CC + 3D = 0x2AF, stored as AF 02.
    EXPECT_EQ(t.Written(), Hex("AB CD 08 00 04 01 CD CC CC 3D AF 02"));

    // The locale's own separator is read as well as '.'.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    t.Clear();
    t.cmd().cxedtRelValueCurChange(QStringLiteral("1,5"));
    t.Click(&MeterCommands::btnSetRelativeValueClick);
    // Restored before the check, so later tests start with C.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(t.Written(), Hex("AB CD 08 00 04 01 00 00 C0 3F 0C 01"));
}

// ---- auto-save ----

TEST(MeterCommands, StartAutoSaveSendsTheSettingsAndShowsSto) {
    // Model B. Interval and duration come from PubShareInfo: 10 goes out as the single byte 0A and
    // 60 as 3C 00, and the checksum is 06 + 0C + 0A + 3C = 0x58.
    Commands t(MeterModel::B);
    t.c.core.PubShareInfo->FInterVal_Second = 10;
    t.c.core.PubShareInfo->FDuration_Minute = 60;
    t.Click(&MeterCommands::btnSartAutoSaveClick);
    EXPECT_EQ(t.Written(), Hex("AB CD 06 00 0C 0A 3C 00 58 00"));
    EXPECT_EQ(t.CallSizes(), ByteWise(10));
    // Sto is shown at once, without waiting for a frame from the meter.
    EXPECT_TRUE(t.c.Lcd(LcdControl::lblSto).Visible);

    t.Clear();
    t.c.core.PubShareInfo->FInterVal_Second = 240;
    t.c.core.PubShareInfo->FDuration_Minute = 40000; // 9C 40
    t.Click(&MeterCommands::btnSartAutoSaveClick);
    // 240 is F0; the checksum is 06 + 0C + F0 + 40 + 9C = 0x1DE.
    EXPECT_EQ(t.Written(), Hex("AB CD 06 00 0C F0 40 9C DE 01"));
}

TEST(MeterCommands, CloseAutoSaveClearsTheFlagAtOnceUntilTheNextFrame) {
    Commands t(MeterModel::C);
    Reading saving;
    // A non-zero AutoSave in the reading sets sfAutoStore and shows Sto.
    saving.AutoSave = 3;
    t.c.Feed(saving);
    ASSERT_TRUE(t.reading().Flag(sfAutoStore));
    ASSERT_TRUE(t.c.Lcd(LcdControl::lblSto).Visible);
    // The close click writes the stop frame, then clears the flag and hides Sto and the
    // relative-time label at once.
    t.Click(&MeterCommands::dxbtnCloseSaveClick);
    EXPECT_EQ(t.Written(), Hex("AB CD 04 00 0D 5A 6B 00"));
    EXPECT_EQ(t.reading().StatusFlags.at(sfAutoStore), QLatin1Char('0'));
    EXPECT_FALSE(t.c.Lcd(LcdControl::lblSto).Visible);
    EXPECT_FALSE(t.c.Lcd(LcdControl::lblRelTime).Visible);
    // The meter still saving: its next frame sets them again.
    t.c.Feed(saving);
    EXPECT_EQ(t.reading().StatusFlags.at(sfAutoStore), QLatin1Char('1'));
    EXPECT_TRUE(t.c.Lcd(LcdControl::lblSto).Visible);
}

// ---- pulse output ----

struct PulseCase {
    const char* freq;
    const char* duty;
    // One warning per invalid field, so 0, 1 or 2.
    int warnings;
    float sentFreq;
    float sentDuty;
    // The text left in the field: the default "1000" or "50" for an invalid field, and the typed
    // text for a valid one.
    const char* freqAfter;
    const char* dutyAfter;
};

class PulseOutputTest : public ::testing::TestWithParam<PulseCase> {};

TEST_P(PulseOutputTest, InvalidFieldsTakeTheirDefaultAfterOneWarningEach) {
    const PulseCase c = GetParam();
    Commands t(MeterModel::C);
    t.cmd().edtFreqCurChange(QString::fromLatin1(c.freq));
    t.cmd().edtDutyCurChange(QString::fromLatin1(c.duty));
    t.Click(&MeterCommands::btnFreqClick);
    EXPECT_EQ(t.Warnings.size(), c.warnings) << c.freq << " / " << c.duty;
    for (const QString& w : t.Warnings)
        EXPECT_EQ(w, "This is an invalid value!we will use the default value.");
    // The 15-byte frame goes out one byte per call, with the frequency single at byte 5 and the
    // duty single at byte 9.
    ASSERT_EQ(t.CallSizes(), ByteWise(15));
    const Bytes w = t.Written();
    EXPECT_EQ(SingleAt(&w[5]), c.sentFreq);
    EXPECT_EQ(SingleAt(&w[9]), c.sentDuty);
    EXPECT_EQ(t.cmd().edtFreq(), c.freqAfter);
    EXPECT_EQ(t.cmd().edtDuty(), c.dutyAfter);
}

// For frequency, 0.5 and 4800 are valid while 0 and 4800.5 are not; for duty, 0 to 100 are valid
// while 101 and -0.1 are not. An invalid field is reset to its default and sent as that. A valid
// one is sent as read and left as typed, spaces and exponent included.
INSTANTIATE_TEST_SUITE_P(Fields, PulseOutputTest,
                         ::testing::Values(PulseCase{"1000.0", "50.0", 0, 1000, 50, "1000.0", "50.0"},
                                           PulseCase{"4800", "100", 0, 4800, 100, "4800", "100"},
                                           PulseCase{"0.5", "0", 0, 0.5f, 0, "0.5", "0"},
                                           PulseCase{"4800.5", "50", 1, 1000, 50, "1000", "50"},
                                           PulseCase{"abc", "50", 1, 1000, 50, "1000", "50"},
                                           PulseCase{"0", "101", 2, 1000, 50, "1000", "50"},
                                           PulseCase{"", "", 2, 1000, 50, "1000", "50"},
                                           PulseCase{"nan", "inf", 2, 1000, 50, "1000", "50"},
                                           PulseCase{"1.2.3", "-", 2, 1000, 50, "1000", "50"},
                                           PulseCase{"99999999999999999999999999999999999999999", "-0.1", 2,
                                                     1000, 50, "1000", "50"},
                                           PulseCase{"2e3", " 25.5 ", 0, 2000, 25.5f, "2e3", " 25.5 "}));

TEST(MeterCommands, PulseOutputFrameOfTheExample) {
    Commands t(MeterModel::C);
    // The fields start with these texts, so a click without typing sends 1000 and 50.
    EXPECT_EQ(t.cmd().edtFreq(), "1000.0");
    EXPECT_EQ(t.cmd().edtDuty(), "50.0");
    t.Click(&MeterCommands::btnFreqClick);
    EXPECT_EQ(t.Written(), Hex("AB CD 0B 00 14 00 00 7A 44 00 00 48 42 67 01"));
    EXPECT_TRUE(t.Warnings.isEmpty());
}

// ---- the ribbon's tab change ----

TEST(MeterCommands, ValueModelTabTakesTheMainValueWhenItIsANumber) {
    Commands t(MeterModel::C);
    t.c.core.dxRibbon1TabChanged(tabRelative_ValueSet);
    // Before any reading, the field gets nothing.
    EXPECT_FALSE(t.cmd().cxedtRelValue()) << "no reading yet: the panel shows no number";
    t.c.Feed(Reading{}.Value(1.234f));
    t.c.core.dxRibbon1TabChanged(tabRelative_ValueSet);
    EXPECT_EQ(t.cmd().cxedtRelValue().value_or("null"), "1.234");
    t.c.Feed(Reading{}.Value(0, 0x31)); // "OL"
    ASSERT_EQ(t.reading().FMainValueStr, "OL");
    t.c.core.dxRibbon1TabChanged(tabRelative_ValueSet);
    // A main value that is no number leaves the field as it was.
    EXPECT_EQ(t.cmd().cxedtRelValue().value_or("null"), "1.234");
    EXPECT_TRUE(t.Calls.empty());
}

TEST(MeterCommands, FreqAndDutyTabTakesThePulseOutputReadingOnly) {
    Commands t(MeterModel::C);
    t.c.Feed(Reading{}.Value(2.5f));
    // A main reading does not reach the frequency field. Only a pulse reading does, and only on
    // the change to dxRibbon1Tab1.
    t.c.core.dxRibbon1TabChanged(dxRibbon1Tab1);
    EXPECT_EQ(t.cmd().edtFreq(), "1000.0");
    live::PulseReading pulse;
    pulse.Freq = 2000;
    pulse.Duty = 25;
    t.c.Feed(pulse);
    t.c.core.dxRibbon1TabChanged(dxtabSave); // another tab: nothing
    EXPECT_EQ(t.cmd().edtFreq(), "1000.0");
    t.c.core.dxRibbon1TabChanged(dxRibbon1Tab1);
    // The pulse values are written back with one decimal.
    EXPECT_EQ(t.cmd().edtFreq(), "2000.0");
    EXPECT_EQ(t.cmd().edtDuty(), "25.0");
}

TEST(MeterCommands, ModelsAAndBHaveNoTabChangeHandler) {
    for (MeterModel model : {MeterModel::A, MeterModel::B}) {
        Commands t(model);
        t.c.Feed(Reading{}.Value(1.234f));
        t.c.core.dxRibbon1TabChanged(tabRelative_ValueSet);
        // In models A and B, a tab change neither fills the field nor sends anything.
        EXPECT_FALSE(t.cmd().cxedtRelValue());
        t.c.core.dxRibbon1TabChanged(dxtabReadDelete);
        EXPECT_TRUE(t.Calls.empty());
    }
}

// ---- the stream commands per model ----

TEST(MeterCommands, StreamStartAndPauseWriteOneBlockInModelBOnly) {
    // StreamOn, then StreamOff. Model B writes each as one 8-byte block, while A and C write byte
    // by byte, as WayOf reports in the send-way cases.
    for (MeterModel model : {MeterModel::A, MeterModel::B, MeterModel::C}) {
        Commands t(model);
        Gated::Click(t.c.core.Gate(), t.c.core, &TMainCore::btnContinDataClick);
        Gated::Click(t.c.core.Gate(), t.c.core, &TMainCore::btnCurentDataClick);
        EXPECT_EQ(t.Written(), Hex("AB CD 04 00 0A 01 0F 00 AB CD 04 00 0A 00 0E 00"));
        const std::vector<size_t> expected =
            model == MeterModel::B ? std::vector<size_t>{8, 8} : ByteWise(16);
        EXPECT_EQ(t.CallSizes(), expected) << live::ModelName(model);
    }
}

} // namespace
