// The meter commands of the toolbar and the ribbon, end to end: the buttons and edits of the
// window, the link, the simulated bridge (which records every write call) and the simulated
// meter, whose next live readings show what the command did.
#include "meter/live/LcdPanelState.h"
#include "models/RibbonLayout.h"
#include "models/TMeasureCode.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/dialogs/TSetRangeCodeFrm.h"
#include "ui/ribbon/TRibbonEdit.h"
#include "ui/window/TCommandControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

// Turns space-separated hex pairs into bytes, for example "AB CD 04" into {0xAB, 0xCD, 0x04}. An
// empty string gives an empty vector, which stands for "nothing written".
Bytes Hex(const char* spaced) {
    Bytes out;
    for (const QString& part : QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts))
        out.push_back(static_cast<uint8_t>(part.toUInt(nullptr, 16)));
    return out;
}

// Call sizes for a command written one byte per write call: ByteWise(8) is eight calls of 1 byte.
std::vector<uint32_t> ByteWise(size_t n) {
    return std::vector<uint32_t>(n, 1);
}

class MeterCommandsEndToEnd : public ProgramFixture, public ::testing::WithParamInterface<MeterModel> {
protected:
    // Starts the program of the model, connects it and waits for the meter's first reading.
    void OpenConnected(MeterModel m) {
        Start(m);
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(NextReading()) << "no reading arrived";
        // The writes of connecting are forgotten, so a test's first ExpectWritten sees only the
        // bytes of its own command.
        Sim.ClearWritten(nullptr);
    }

    TRibbonEdit* Edit(const char* name) { return window->findChild<TRibbonEdit*>(QString::fromLatin1(name)); }
    TReadingState& Reading() { return window->Core().Reading(); }
    const LcdControlState& Lcd(LcdControl c) { return window->Core().LcdPanel()[c]; }

    // The bytes and write calls since the last look, then forgets them.
    void ExpectWritten(const char* bytes, const std::vector<uint32_t>& calls, const char* what) {
        // Both the bytes and the size of each write call are compared. Clearing afterwards lets
        // the next check see only the next command.
        EXPECT_EQ(Sim.WrittenBytes(), Hex(bytes)) << what;
        EXPECT_EQ(Sim.WriteCallCounts(), calls) << what;
        Sim.ClearWritten(nullptr);
    }

    // Turns the meter's own function switch: the ribbon offers only the current group's buttons.
    void TurnSwitchTo(int measureCode) {
        // The function frame goes out through the link to the simulated meter, which answers with
        // readings of that function. The frame's own write is cleared once the matching reading
        // has arrived.
        const auto frame = window->Core().Frames().FunctionFrames(measureCode);
        ASSERT_TRUE(window->Link().Transmit(frame.data(), uint32_t(frame.size()), nullptr));
        ASSERT_TRUE(NextReading([&] { return Reading().FMeasure_Code == measureCode; }));
        Sim.ClearWritten(nullptr);
    }

    void Type(QWidget* edit, const QString& text) {
        edit->setFocus();
        for (QChar ch : text) {
            // Only KeyPress events, with key 0 and the character as text, so each character passes
            // through the edit's key filter; no release events are sent.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    }
    void ShowTab(int index) { window->Ribbon().setCurrentIndex(index); }
};

TEST_P(MeterCommandsEndToEnd, HoldHzAndMaxMinFromTheToolbar) {
    OpenConnected(GetParam());
    Button("btnHold")->click();
    ExpectWritten("AB CD 04 00 07 5A 65 00", ByteWise(8), "Hold");
    ASSERT_TRUE(NextReading([&] { return Reading().Flag(sfHold); }));
    EXPECT_TRUE(Lcd(LcdControl::lblHold).Visible);
    // The second Hold press is not checked with ExpectWritten: TurnSwitchTo clears its bytes once
    // the switch's reading has arrived.
    Button("btnHold")->click();
    ASSERT_TRUE(NextReading([&] { return !Reading().Flag(sfHold); }));

    TurnSwitchTo(mcVAC);
    // Hz view is used after the switch is turned to AC volts; the reading then carries the aux
    // flag and the Hz unit.
    Button("btnHzView")->click();
    ExpectWritten("AB CD 04 00 03 5A 61 00", ByteWise(8), "Hz%");
    ASSERT_TRUE(NextReading([&] { return Reading().Flag(sfAux); }));
    EXPECT_EQ(Reading().FAuxUnitStr, "Hz");

    // Max Min steps the meter through MAX, AVG and MIN; the press at MIN turns it off.
    const char* labels[] = {"MAX", "AVG", "MIN"};
    // The first three presses write the same frame, and the meter's next reading shows MAX, AVG
    // and MIN in turn. The fourth press writes a different frame, which turns the mode off.
    for (const char* label : labels) {
        Button("btnMaxMin")->click();
        ExpectWritten("AB CD 04 00 05 01 0A 00", ByteWise(8), label);
        ASSERT_TRUE(NextReading([&] { return Lcd(LcdControl::lblAggregate).Text == label; })) << label;
        EXPECT_TRUE(Reading().Flag(sfMaxMin));
    }
    Button("btnMaxMin")->click();
    ExpectWritten("AB CD 04 00 05 00 09 00", ByteWise(8), "Max Min off");
    ASSERT_TRUE(NextReading([&] { return Reading().StatusFlags.at(sfMaxMin) == QLatin1Char('0'); }));
    EXPECT_FALSE(Lcd(LcdControl::lblAggregate).Visible);
}

TEST_P(MeterCommandsEndToEnd, PeakWhereTheModelHasIt) {
    OpenConnected(GetParam());
    // Model A builds no Peak button, so the test ends once it has checked that the button is
    // absent.
    if (GetParam() == MeterModel::A) {
        EXPECT_EQ(window->findChild<QToolButton*>("btnPeak"), nullptr);
        return;
    }
    Button("btnPeak")->click();
    ExpectWritten("AB CD 04 00 06 01 0B 00", ByteWise(8), "Peak on");
    ASSERT_TRUE(NextReading([&] { return Reading().Flag(sfPeak) && Reading().FMaxMin_code == "01"; }));
    EXPECT_TRUE(Lcd(LcdControl::lblPeak).Visible);
    // While peak is on, Max Min writes nothing at all.
    Button("btnMaxMin")->click();
    ExpectWritten("", {}, "Max Min while peak is on");
    // A second press while peak is on writes the same frame again, and the meter's FMaxMin_code
    // moves from "01" to "11"; only the following press writes the off frame.
    Button("btnPeak")->click();
    ExpectWritten("AB CD 04 00 06 01 0B 00", ByteWise(8), "Peak on again");
    ASSERT_TRUE(NextReading([&] { return Reading().FMaxMin_code == "11"; }));
    Button("btnPeak")->click();
    ExpectWritten("AB CD 04 00 06 00 0A 00", ByteWise(8), "Peak off");
    ASSERT_TRUE(NextReading([&] { return Reading().StatusFlags.at(sfPeak) == QLatin1Char('0'); }));
    EXPECT_FALSE(Lcd(LcdControl::lblPeak).Visible);
}

TEST_P(MeterCommandsEndToEnd, RangeTabAutoAndManualThroughTheDialog) {
    OpenConnected(GetParam());
    ASSERT_TRUE(Reading().Flag(sfAutoRange));
    const int autoRange = Reading().FRange_Code;
    QString title;
    QStringList items;
    int preselected = -2;
    bool fixedSize = false;
    // click() on the range button blocks in the dialog's modal loop, so this zero-delay timer runs
    // inside that loop and finds the dialog as the active modal widget. A failed ASSERT here
    // returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TSetRangeCodeFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(window->CommandControls().SetRangeCodeFrm, d);
        title = d->windowTitle();
        items = d->Items();
        preselected = d->ItemIndex();
        fixedSize = d->minimumSize() == d->maximumSize();
        d->findChild<QRadioButton*>("rg1Item0")->click();
        d->btn1->click();
    });
    Button("btnRange_ManulModel")->click();
    EXPECT_EQ(title, "Range Selecting...");
    EXPECT_EQ(items, window->Core().Ranges().FRangeSL);
    // The dialog's item index is the range code less one: a range code of 3 preselects item 2.
    // Choosing rg1Item0 therefore asks for range 1, as checked below.
    EXPECT_EQ(preselected, autoRange - 1);
    EXPECT_TRUE(fixedSize);
    // The window keeps the dialog pointer only while the dialog is open.
    EXPECT_EQ(window->CommandControls().SetRangeCodeFrm, nullptr) << "freed when closed";
    ExpectWritten("AB CD 04 00 02 01 07 00", ByteWise(8), "Manual range 1");
    ASSERT_TRUE(NextReading([&] { return Reading().StatusFlags.at(sfAutoRange) == QLatin1Char('0'); }))
        << Reading().StatusFlags.toStdString();
    EXPECT_EQ(Reading().FRange_Code, 1);

    // Cancel, and Ok without a choice, send nothing.
    for (bool ok : {false, true}) {
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TSetRangeCodeFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->SetItemIndex(-1);
            (ok ? d->btn1 : d->btn2)->click();
        });
        Button("btnRange_ManulModel")->click();
        ExpectWritten("", {}, ok ? "Ok without a range" : "Cancel");
    }

    // Auto range writes its own frame and brings back the range code the meter had before the
    // manual choice.
    Button("btnRange_AutoModel")->click();
    ExpectWritten("AB CD 04 00 02 00 06 00", ByteWise(8), "Auto range");
    ASSERT_TRUE(NextReading([&] { return Reading().Flag(sfAutoRange); }));
    EXPECT_EQ(Reading().FRange_Code, autoRange);
}

TEST_P(MeterCommandsEndToEnd, RelativeValueTypedSetAndQuit) {
    OpenConnected(GetParam());
    TRibbonEdit* edit = Edit("cxedtRelValue");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toolTip(), "valid Data Of Key Enter");
    Button("btnSetRelativeValue")->click();
    // With the edit empty, Set shows a plain message and writes nothing.
    EXPECT_EQ(messages, QStringList{"Please enter a Value, press the Enter key to confirm!"});
    EXPECT_EQ(kinds.back(), MessageSeam::Kind::Plain);
    ExpectWritten("", {}, "no value");

    Type(edit, QStringLiteral("1a.,5\r"));
    EXPECT_EQ(edit->text(), "1.5") << "the key filter drops letters, ',' and Enter";
    Button("btnSetRelativeValue")->click();
    ExpectWritten("AB CD 08 00 04 01 00 00 C0 3F 0C 01", ByteWise(12), "Relative 1.5");
    ASSERT_TRUE(NextReading([&] { return Reading().Flag(sfRelative); }));
    EXPECT_TRUE(Lcd(LcdControl::lblRel).Visible);
    // The main value now lies 1.5 below the meter's value, within 0.05.
    EXPECT_NEAR(window->Core().Receiver().FMainValue, 5.013 - 1.5, 0.05);

    // While relative mode is on, Max Min writes nothing.
    Button("btnMaxMin")->click();
    ExpectWritten("", {}, "Max Min under relative mode");

    edit->setText(QStringLiteral("-99"));
    Button("btnSetRelativeValue")->click();
    ExpectWritten("", {}, "-99");
    // -99 writes nothing and adds no message, so the list still holds only the first one.
    EXPECT_EQ(messages.size(), 1);

    Button("btnQuitRelativeMode")->click();
    ExpectWritten("AB CD 04 00 04 00 08 00", ByteWise(8), "Quit relative");
    ASSERT_TRUE(NextReading([&] { return Reading().StatusFlags.at(sfRelative) == QLatin1Char('0'); }));
}

TEST_P(MeterCommandsEndToEnd, SaveDataTabStoresAndRunsAutoSave) {
    OpenConnected(GetParam());
    Button("btnSaveCurrentData")->click();
    ExpectWritten("AB CD 04 00 0B 5A 69 00", ByteWise(8), "Save current");
    ASSERT_TRUE(WaitUntil([&] {
        // Simulated time moves 50 ms on each poll, so the meter's answer can arrive and the core
        // can report "Instruct Send Ok" in status panel 1.
        Sim.AdvanceTime(50);
        return window->Core().Panels().Text(1) == "Instruct Send Ok";
    }));

    // The interval and the duration are set in the shared settings before the click, so the start
    // frame is built from these values.
    window->PubShareInfo()->FInterVal_Second = 10;
    window->PubShareInfo()->FDuration_Minute = 60;
    Button("btnSartAutoSave")->click();
    ExpectWritten("AB CD 06 00 0C 0A 3C 00 58 00", ByteWise(10), "Start auto save");
    EXPECT_TRUE(Lcd(LcdControl::lblSto).Visible) << "shown at once";
    ASSERT_TRUE(NextReading([&] { return Reading().Flag(sfAutoStore); }));

    Button("dxbtnCloseSave")->click();
    // Closing clears the auto-store flag and hides the Sto and RelTime labels at once, before any
    // reading arrives; the next reading then shows that the meter itself stopped.
    ExpectWritten("AB CD 04 00 0D 5A 6B 00", ByteWise(8), "Close auto save");
    EXPECT_EQ(Reading().StatusFlags.at(sfAutoStore), QLatin1Char('0'));
    EXPECT_FALSE(Lcd(LcdControl::lblSto).Visible);
    EXPECT_FALSE(Lcd(LcdControl::lblRelTime).Visible);
    ASSERT_TRUE(NextReading());
    EXPECT_EQ(Reading().StatusFlags.at(sfAutoStore), QLatin1Char('0')) << "the meter stopped saving";
}

TEST_P(MeterCommandsEndToEnd, HiddenStateTabAsksForMemoryStateAndDeviceInfo) {
    OpenConnected(GetParam());
    // The tab stays hidden, but its buttons still exist and can be clicked, and each one writes
    // its request.
    EXPECT_FALSE(window->Ribbon().isTabVisible(dxTabState));
    Button("dxbtnMemory")->click();
    ExpectWritten("AB CD 04 00 12 5A 70 00", ByteWise(8), "Memory state");
    Button("dxBarLargeButton2")->click();
    ExpectWritten("AB CD 04 00 16 5A 74 00", ByteWise(8), "Device info");
    EXPECT_EQ(Button("dxbtnMemory")->text(), "Memory\nState");
}

TEST_P(MeterCommandsEndToEnd, StreamStartAndPauseAsTheModelWritesThem) {
    OpenConnected(GetParam());
    // Model B writes the stream commands as one 8-byte call; the other models write them byte by
    // byte. Pause sets FIsPause, and Start clears it.
    const bool oneBlock = GetParam() == MeterModel::B;
    Button("btnCurentData")->click();
    ExpectWritten("AB CD 04 00 0A 00 0E 00", oneBlock ? std::vector<uint32_t>{8} : ByteWise(8), "Pause");
    EXPECT_TRUE(window->Core().FIsPause);
    Button("btnContinData")->click();
    ExpectWritten("AB CD 04 00 0A 01 0F 00", oneBlock ? std::vector<uint32_t>{8} : ByteWise(8), "Start");
    EXPECT_FALSE(window->Core().FIsPause);
}

TEST_P(MeterCommandsEndToEnd, EveryTabAUserCanOpenHasControls) {
    OpenConnected(GetParam());
    TRibbon& ribbon = window->Ribbon();
    for (int i = 0; i < ribbon.count(); ++i) {
        if (!ribbon.isTabVisible(i) || i == dxtabReadDelete) // the memory tab is built beside these
            continue;
        int controls = 0;
        for (QGroupBox* bar : ribbon.widget(i)->findChildren<QGroupBox*>())
            controls +=
                int(bar->findChildren<QToolButton*>().size() + bar->findChildren<TRibbonEdit*>().size());
        // Counts tool buttons and ribbon edits inside the tab's group boxes only; hidden tabs and
        // the Read And Delete tab are skipped.
        EXPECT_GT(controls, 0) << ribbon.tabText(i).toStdString();
    }
    // Only model C has 7 tabs.
    EXPECT_EQ(ribbon.count() == 7, GetParam() == MeterModel::C);
}

INSTANTIATE_TEST_SUITE_P(Models, MeterCommandsEndToEnd, ::testing::ValuesIn(kModels), ModelParamName);

using PulseOutputEndToEnd = MeterCommandsEndToEnd;

// Pulse output exists on model C only, so this is a plain test rather than one per model.
TEST_F(PulseOutputEndToEnd, FreqAndDutyReachTheMeterAndComeBackOnTabChange) {
    OpenConnected(MeterModel::C);
    TRibbonEdit* freq = Edit("edtFreq");
    TRibbonEdit* duty = Edit("edtDuty");
    ASSERT_NE(freq, nullptr);
    EXPECT_EQ(freq->text(), "1000.0");
    EXPECT_EQ(duty->text(), "50.0");

    ShowTab(dxRibbon1Tab1);
    // Showing this tab while the meter is not in pulse output leaves the edits as they were.
    EXPECT_EQ(freq->text(), "1000.0") << "not in pulse output: the edits stay";

    TurnSwitchTo(mcPulseOut);
    freq->setText(QStringLiteral("4800.5"));
    duty->setText(QStringLiteral("25"));
    Button("btnFreq")->click();
    // 4800.5 is refused with a warning. The frequency edit falls back to "1000", and the command
    // is still written with 1000 Hz and the typed 25 % duty.
    EXPECT_EQ(messages, QStringList{"This is an invalid value!we will use the default value."});
    EXPECT_EQ(kinds.back(), MessageSeam::Kind::Warning);
    EXPECT_EQ(freq->text(), "1000");
    ExpectWritten("AB CD 0B 00 14 00 00 7A 44 00 00 C8 41 E6 01", ByteWise(15), "1000 Hz, 25 %");

    freq->setText(QStringLiteral("2000"));
    Button("btnFreq")->click();
    // The new frequency reaches the meter, and the window's lblFreq shows it with one decimal.
    ASSERT_TRUE(NextReading([&] { return window->Core().Window().lblFreq == "2000.0"; }));
    EXPECT_EQ(window->Core().Window().lblDuty, "25.0");

    // The frequency edit is emptied while another tab is shown. Returning to this tab refills both
    // edits from the pulse-output reading.
    ShowTab(tabFunction);
    freq->setText(QString());
    ShowTab(dxRibbon1Tab1);
    EXPECT_EQ(freq->text(), "2000.0") << "the tab takes the pulse-output reading";
    EXPECT_EQ(duty->text(), "25.0");
}

TEST_F(PulseOutputEndToEnd, ValueModelTabTakesTheMainValue) {
    OpenConnected(MeterModel::C);
    // Opening the relative value tab copies the reading's main value string into the edit.
    ShowTab(tabRelative_ValueSet);
    EXPECT_EQ(Edit("cxedtRelValue")->text(), Reading().FMainValueStr);
    EXPECT_FALSE(Reading().FMainValueStr.isEmpty());
    ShowTab(tabFunction);
}

} // namespace
