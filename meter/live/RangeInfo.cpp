#include "meter/live/RangeInfo.h"

void RangeInfo::SetRangeInfo(int FMeasure_Code, int FRange_Code) {
    FRangeMin = 0;
    FRangeMax = 6;
    if (!FTable.Function(FMeasure_Code))
        return; // step and texts stay those of the function decoded before
    if (const TRangeEntry* row = FTable.Row(FMeasure_Code, FRange_Code)) {
        FRangeMin = row->Minimum;
        FRangeMax = row->Maximum;
        FIncrement = row->Step;
    }
    FRangeSL = FTable.Texts(FMeasure_Code);
}
