#pragma once

#include "MeterModel.h"

#include <QString>
#include <vector>

// One function-select button of the ribbon tab "Function" as a model offers it: the button sends
// the function frame of its measure code; its Tag (10 x group) equals the Tag of its bar.
struct FunctionButton {
    QString Name;    // component name (objectName)
    QString Caption; // exactly as shown, blanks included
    QString Bar;     // component name of the bar that holds it
    int Group = 0;
    int MeasureCode = 0;
    int Tag() const { return 10 * Group; }
};

// The function buttons a model offers, bar by bar in the order the bars hold them.
std::vector<FunctionButton> FunctionButtonsFor(MeterModel model);
