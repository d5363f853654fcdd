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

std::vector<RibbonTab> RibbonTabsFor(MeterModel model);
