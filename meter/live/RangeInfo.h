#pragma once

#include "models/RangeTable.h"

#include <QStringList>

// The range of the last decoded reading, looked up in the model's RangeTable: limits for the
// gauge, the record chart's value axis and the record table; the axis step; the texts the
// manual-range dialog offers.
class RangeInfo {
public:
    explicit RangeInfo(const RangeTable& table) : FTable(table) {}

    // Limits default to 0 and 6. A measure code without an entry changes nothing else; a range code
    // without a row keeps the step; the texts are those of the function whatever the range code.
    void SetRangeInfo(int FMeasure_Code, int FRange_Code);

    int FRangeMin = 0;
    int FRangeMax = 0;
    double FIncrement = 0; // always integral in the models with Integer steps
    QStringList FRangeSL;  // item 0 is range code 1

private:
    const RangeTable& FTable;
};
