#pragma once

#include "models/MeterModel.h"

#include <QString>
#include <vector>

// The bars of the command tabs, which the window fills with controls of its own. The bars of the
// tab "Function" are command bars of none: the model's function-button table fills them.
enum class CommandBar {
    None,
    RangeSetting,
    RelativeValue,
    SaveData,
    ReadQuery,
    DeleteData,
    DeviceState,
    FreqDuty
};

// The ribbon's tabs and their captioned groups, per model.
struct RibbonGroup {
    QString Name;                          // component name of the bar
    QString Caption;                       // group caption
    int Tag = 0;                           // function groups: 10 x group number; 0 otherwise
    CommandBar Command = CommandBar::None; // which command bar it is
};

struct RibbonTab {
    int Index; // tab index the handlers switch on
    QString Name;
    QString Caption;
    bool Visible; // "  State Of Device  " exists but is never shown
    std::vector<RibbonGroup> Groups;
};

// The tab indexes, named after the tabs ("  State Of Device  " is never shown; "FREQ And DUTY"
// exists in the models with pulse output only).
enum RibbonTabIndex {
    tabFunction = 0,
    tabRangeSetting = 1,
    tabRelative_ValueSet = 2,
    dxtabSave = 3,
    dxtabReadDelete = 4,
    dxTabState = 5,
    dxRibbon1Tab1 = 6,
};

std::vector<RibbonTab> RibbonTabsFor(MeterModel model);
