// The ribbon as a user meets it: the tab that is never shown stays out of reach of every input;
// every function button of the model's table is on its bar.
#include "models/ModelProfile.h"
#include "models/RibbonLayout.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/ribbon/TRibbon.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

enum class Input {
    WheelDown,
    WheelUp,
    Right,
    Left,
    Down,
    Up,
    Home,
    End,
    CtrlTab,
    CtrlShiftTab,
    CtrlPageDown,
    CtrlPageUp
};

const char* Name(Input input) {
    static const char* const names[] = {
        "wheel down", "wheel up", "Right",    "Left",           "Down",          "Up",
        "Home",       "End",      "Ctrl+Tab", "Ctrl+Shift+Tab", "Ctrl+PageDown", "Ctrl+PageUp"};
    return names[int(input)];
}

// Sends the input as the focused tab bar receives it: keys the bar leaves go on to the ribbon.
void Send(QTabBar* bar, Input input) {
    if (input == Input::WheelDown || input == Input::WheelUp) {
        const QPointF at(bar->tabRect(bar->currentIndex()).center());
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(),
                          QPoint(0, input == Input::WheelDown ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        return;
    }
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Key keys[] = {{},
                               {},
                               {Qt::Key_Right, Qt::NoModifier},
                               {Qt::Key_Left, Qt::NoModifier},
                               {Qt::Key_Down, Qt::NoModifier},
                               {Qt::Key_Up, Qt::NoModifier},
                               {Qt::Key_Home, Qt::NoModifier},
                               {Qt::Key_End, Qt::NoModifier},
                               {Qt::Key_Tab, Qt::ControlModifier},
                               {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                               {Qt::Key_PageDown, Qt::ControlModifier},
                               {Qt::Key_PageUp, Qt::ControlModifier}};
    const Key k = keys[int(input)];
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
    QApplication::sendEvent(bar, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers);
    QApplication::sendEvent(bar, &release);
}

struct HiddenTabCase {
    MeterModel model;
    int from;
    Input input;
    int expected; // -1: any tab but the hidden one
};

class HiddenTab : public ProgramFixture, public ::testing::WithParamInterface<HiddenTabCase> {};

TEST_P(HiddenTab, NoInputMakesTheNeverShownTabCurrent) {
    const HiddenTabCase c = GetParam();
    Start(c.model);
    TRibbon& ribbon = window->Ribbon();
    ASSERT_FALSE(ribbon.isTabVisible(dxTabState));
    ribbon.setCurrentIndex(c.from);
    std::vector<int> entered;
    QObject::connect(&ribbon, &QTabWidget::currentChanged, [&](int index) { entered.push_back(index); });
    Send(ribbon.tabBar(), c.input);
    EXPECT_NE(ribbon.currentIndex(), int(dxTabState)) << Name(c.input) << " from tab " << c.from;
    for (int index : entered) {
        EXPECT_NE(index, int(dxTabState)) << Name(c.input) << ": entered on the way";
    }
    if (c.expected >= 0) {
        EXPECT_EQ(ribbon.currentIndex(), c.expected) << Name(c.input) << " from tab " << c.from;
    }
}

std::vector<HiddenTabCase> HiddenTabCases() {
    std::vector<HiddenTabCase> cases = {
        // QV560C: "FREQ And DUTY" lies beyond the hidden tab; every step goes over it.
        {MeterModel::C, 4, Input::WheelDown, 6},
        {MeterModel::C, 6, Input::WheelUp, 4},
        {MeterModel::C, 4, Input::Right, 6},
        {MeterModel::C, 6, Input::Left, 4},
        {MeterModel::C, 4, Input::CtrlTab, 6},
        {MeterModel::C, 6, Input::CtrlShiftTab, 4},
        // QV560A and QV560B: the hidden tab is the last; a step beyond "  Read And Delete  " stays
        // there or wraps round to the first tab.
        {MeterModel::A, 4, Input::WheelDown, 4},
        {MeterModel::B, 4, Input::Right, 4},
        {MeterModel::A, 4, Input::CtrlTab, 0},
        {MeterModel::B, 0, Input::CtrlShiftTab, 4},
    };
    for (MeterModel model : {MeterModel::A, MeterModel::B, MeterModel::C})
        for (int from : {0, 4})
            for (Input input :
                 {Input::Down, Input::Up, Input::Home, Input::End, Input::CtrlPageDown, Input::CtrlPageUp,
                  Input::WheelDown, Input::Right, Input::CtrlTab, Input::CtrlShiftTab})
                cases.push_back({model, from, input, -1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Inputs, HiddenTab, ::testing::ValuesIn(HiddenTabCases()));

// Ctrl+Tab pressed on a button of a tab's page reaches the ribbon too, and passes over the hidden
// tab.
using HiddenTabFromAPage = ProgramFixture;

TEST_F(HiddenTabFromAPage, CtrlTabOnAButtonPassesOverIt) {
    Start(MeterModel::C);
    TRibbon& ribbon = window->Ribbon();
    ribbon.setCurrentIndex(dxtabReadDelete);
    auto* button = ribbon.widget(dxtabReadDelete)->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(button, &press);
    EXPECT_EQ(ribbon.currentIndex(), int(dxRibbon1Tab1));
}

// The hidden tab's page keeps working for what the program itself does with it.
using HiddenTabPage = ProgramFixture;

TEST_F(HiddenTabPage, StaysEnabled) {
    Create(MeterModel::C);
    TRibbon& ribbon = window->Ribbon();
    EXPECT_TRUE(ribbon.widget(dxTabState)->isEnabled());
    EXPECT_TRUE(ribbon.isTabEnabled(dxRibbon1Tab1));
}

// Every row of every model's function-button table has its button on the Function tab, on the
// bar the row names, and the button selects the row's function.
TEST(RibbonFunctionButtons, EveryRowOfEveryModelIsBound) {
    for (MeterModel model : {MeterModel::A, MeterModel::B, MeterModel::C}) {
        const ModelProfile& profile = ProfileFor(model);
        TRibbon ribbon(profile);
        std::vector<int> selected;
        ribbon.OnFunctionClick = [&](int measureCode) { selected.push_back(measureCode); };
        ASSERT_EQ(ribbon.FunctionButtons().size(), profile.FunctionButtons.size());
        for (size_t i = 0; i < profile.FunctionButtons.size(); ++i) {
            const FunctionButton& row = profile.FunctionButtons[i];
            QToolButton* button = ribbon.FunctionButtons()[i];
            SCOPED_TRACE(row.Name.toStdString());
            EXPECT_EQ(button->objectName(), row.Name);
            EXPECT_EQ(button->text(), row.Caption);
            EXPECT_EQ(button->parentWidget()->objectName(), row.Bar);
            EXPECT_TRUE(ribbon.widget(TRibbon::kFunctionTab)->isAncestorOf(button));
            button->click();
            ASSERT_FALSE(selected.empty());
            EXPECT_EQ(selected.back(), row.MeasureCode);
        }
        EXPECT_EQ(selected.size(), profile.FunctionButtons.size());
    }
}

// A row that names a bar the ribbon does not have (a bar renamed in one table but not the other)
// stops the program's start rather than leaving the button out.
TEST(RibbonFunctionButtons, ARowNamingNoBarOfTheRibbonFailsAtStart) {
    ModelProfile profile = ProfileFor(MeterModel::B);
    profile.FunctionButtons.at(4).Bar = QStringLiteral("barDP3_");
    EXPECT_THROW(TRibbon ribbon(profile), std::logic_error);
}

// The command tabs' controls reach their bars by kind: each bar is on its tab under its component
// name; "FREQ And DUTY" only in the model that has that tab, asking for it elsewhere fails.
TEST(RibbonCommandBars, EachOnItsTabInEveryModel) {
    const struct {
        CommandBar bar;
        const char* name;
        int tab;
    } bars[] = {{CommandBar::RangeSetting, "barRange_set", tabRangeSetting},
                {CommandBar::RelativeValue, "barRelative_Value_Set", tabRelative_ValueSet},
                {CommandBar::SaveData, "barSave_data_set", dxtabSave},
                {CommandBar::ReadQuery, "dxbarReadDelte", dxtabReadDelete},
                {CommandBar::DeleteData, "barDelete_Data", dxtabReadDelete},
                {CommandBar::DeviceState, "dxbarState", dxTabState},
                {CommandBar::FreqDuty, "dxbarFREQ", dxRibbon1Tab1}};
    for (MeterModel model : {MeterModel::A, MeterModel::B, MeterModel::C}) {
        const ModelProfile& profile = ProfileFor(model);
        TRibbon ribbon(profile);
        for (const auto& b : bars) {
            SCOPED_TRACE(std::string(b.name) + " in model " + char('A' + int(model)));
            if (b.bar == CommandBar::FreqDuty && !profile.Features.HasFreqDuty) {
                EXPECT_THROW(ribbon.Bar(b.bar), std::logic_error);
                continue;
            }
            QGroupBox* box = ribbon.Bar(b.bar);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName().toStdString(), b.name);
            EXPECT_TRUE(ribbon.widget(b.tab)->isAncestorOf(box));
        }
    }
}

} // namespace
