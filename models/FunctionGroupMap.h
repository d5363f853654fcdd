#pragma once

#include "models/MeterModel.h"
#include "models/TMeasureCode.h"

#include <array>

// Measure code to function group (1 to 10): the bar of the Function tab the meter's function
// belongs to. Every function-select button and its bar carry the Tag 10 x group.
class FunctionGroupMap {
public:
    static constexpr int NoGroup = 0;

    explicit FunctionGroupMap(const std::array<int, CodeSlots>& groups) : FGroups(groups) {}

    // The group of a measure code, or NoGroup when the code is in none (any code outside 0..31).
    int GroupOf(int measureCode) const {
        if (measureCode < 0 || measureCode >= CodeSlots)
            return NoGroup;
        return FGroups[static_cast<size_t>(measureCode)];
    }

    static constexpr int TagOf(int group) { return 10 * group; }

private:
    std::array<int, CodeSlots> FGroups;
};

FunctionGroupMap FunctionGroupMapFor(MeterModel model);
