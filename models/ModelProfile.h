#pragma once

#include "models/CommandFrameSet.h"
#include "models/FunctionButtons.h"
#include "models/FunctionGroupMap.h"
#include "models/LcdPanelLayout.h"
#include "models/MeterModel.h"
#include "models/RangeTable.h"
#include "models/UnitLabelTable.h"
#include "models/UnitTextTable.h"
#include "models/WindowVariant.h"

#include <vector>

// Everything that MeterModel selects, chosen once at start-up.
struct ModelProfile {
    MeterModel Model;
    ModelTexts Texts;
    ModelFeatures Features;
    ReceiveLimit Receive;
    WindowVariant Window;
    bool HandlesTabChange; // the ribbon's tab change fills edits (and queries the count)

    RangeTable Ranges;
    FunctionGroupMap Groups;
    UnitLabelTable UnitLabels;
    UnitTextTable UnitTexts;
    LcdPanelLayout Panel;
    std::vector<FunctionButton> FunctionButtons;
    CommandFrameSet Frames;
    // A recalled record leaves the current function group alone (the model keeps FRecalled);
    // otherwise recalled records change the group like live readings.
    bool RecalledKeepsGroup;
    LiveDecodeVariant Decode;
};

const ModelProfile& ProfileFor(MeterModel model);
