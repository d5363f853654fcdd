#pragma once

#include "models/MeterModel.h"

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

// The two button styles of the data module. The live decoder gives the buttons of the current
// function group the highlight and every other function button the plain style.
struct FunctionButtonStyle {
    QString Name;
    bool SetsFont = false; // the plain style sets nothing: the button looks like any other
    QString FontFamily;
    int PixelHeight = 0;
    bool Bold = false;
    bool RedText = false;
};

inline FunctionButtonStyle HighlightButtonStyle() { return {"cxstyl1", true, "Tahoma", 11, true, true}; }
inline FunctionButtonStyle PlainButtonStyle() { return {"cxstyl2", false, QString(), 0, false, false}; }

// The function buttons a model offers, bar by bar in the order the bars hold them.
std::vector<FunctionButton> FunctionButtonsFor(MeterModel model);
