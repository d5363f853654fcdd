#pragma once

#include "MeterModel.h"

// Everything that MeterModel selects, chosen once at start-up.
struct ModelProfile {
    MeterModel Model;
    ModelTexts Texts;
    ModelFeatures Features;
    ReceiveLimit Receive;
    bool CaptionOnShow; // the caption is set when the window is first shown, not when it is created
};

const ModelProfile& ProfileFor(MeterModel model);
