#pragma once

#include "models/MeterModel.h"

#include <QString>
#include <vector>

// The ribbon's tabs and their captioned groups, per model.
struct RibbonGroup {
    QString Name;    // component name of the bar
    QString Caption; // group caption
    int Tag = 0;     // function groups: 10 x group number; 0 otherwise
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
