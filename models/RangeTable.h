#pragma once

#include "models/MeterModel.h"
#include "models/TMeasureCode.h"

#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// One range of a function: its limits and the axis step between gauge labels. The step is an
// Integer in models B and C and a Double in model A; it is kept as a double here, which holds
// every Integer step exactly (RangeTable::IntegerSteps says which form the model has).
struct TRangeEntry {
    int Minimum = 0;
    int Maximum = 0;
    double Step = 0;
};

// What one measure code has in the range table.
struct RangeFunction {
    QString FunctionText;        // each range text begins with it (empty where texts are whole)
    QStringList ListedTexts;     // the texts behind the function text, in range-code order
    std::vector<TRangeEntry> Rows; // Rows[0] is range code 1
    bool EveryRangeCode = false; // Rows[0] applies to every range code
};

// The form of a model's axis steps.
enum class RangeStepType { Double, Integer };

// Per model, for each measure code and range code: limits, axis step and the function's range
// texts. Built once per model; all models share the lookups below.
class RangeTable {
public:
    RangeTable(RangeStepType steps, std::array<std::optional<RangeFunction>, CodeSlots> functions)
        : FIntegerSteps(steps == RangeStepType::Integer), FFunctions(std::move(functions)) {}

    bool IntegerSteps() const { return FIntegerSteps; }

    // The entry of a measure code; null when the code has none (any code outside 0..31 included).
    const RangeFunction* Function(int measureCode) const;

    // The row of a range code within a function's entry; null when there is none.
    const TRangeEntry* Row(int measureCode, int rangeCode) const;

    // The function's range texts (function text + listed text), range code 1 first; empty when the
    // code has no entry.
    QStringList Texts(int measureCode) const;

private:
    bool FIntegerSteps;
    std::array<std::optional<RangeFunction>, CodeSlots> FFunctions;
};

RangeTable RangeTableFor(MeterModel model);
