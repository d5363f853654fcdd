#pragma once

#include "models/MeterModel.h"
#include "models/TMeasureCode.h"

#include <QString>
#include <array>

// Whether unit codes 12 and 13 have texts of their own in the 600 A clamp functions.
enum class ClampTexts { Without, With };

// The unit text stored with a recorded reading (record columns mainUnit and auxUnit).
class UnitTextTable {
public:
    UnitTextTable(const std::array<QString, CodeSlots>& texts, ClampTexts clamp)
        : FTexts(texts), FClampTexts(clamp == ClampTexts::With) {}

    // The text of a unit code; the empty text outside 0..31. In the model with the 600 A clamp,
    // codes 12 and 13 name the clamp while the meter is in its clamp functions.
    QString Text(int unitCode, int measureCode) const;

private:
    std::array<QString, CodeSlots> FTexts;
    bool FClampTexts;
};

UnitTextTable UnitTextTableFor(MeterModel model);
