#pragma once

#include "models/MeterModel.h"

#include <QString>
#include <array>

// What the second unit label (lblMainUnitB) does for a unit code.
enum class UnitBLabel {
    Text,     // shown with the row's text
    Hidden,   // hidden
    KeepText, // shown with the text it already has (percent)
};

// The separate temperature labels (lbltempC, lblTempF) of the models that have them.
enum class TempLabel { None, Celsius, Fahrenheit };

// Where a model that moves lblMainUnitA puts it for a unit code.
enum class UnitAPlace {
    Standard,       // the model's standard left
    HalfPanel,      // half the panel width (ohm, frequency, percent, beeper)
    ValueRightEdge, // the right edge of lblMainValue (capacitance, conductance)
};

struct UnitLabelRow {
    bool UnitAShown = true;
    QString UnitA;
    UnitBLabel UnitBMode = UnitBLabel::Hidden;
    QString UnitB;
    bool BeeperSign = false; // lblFMQ shown
    TempLabel Temperature = TempLabel::None;
    UnitAPlace Place = UnitAPlace::Standard;
};

// Where a model shows temperatures: on the unit labels like any unit, or on lbltempC / lblTempF.
enum class TemperatureDisplay { UnitLabels, TemperatureLabels };

// Whether lblMainUnitA stays where it was designed or every reading moves it.
enum class UnitAMovement { Fixed, MovedByReadings };

// What the LCD panel shows for the main unit code. Codes without a row (above 29) leave the
// unit labels as they are.
class UnitLabelTable {
public:
    static constexpr int Rows = 30;
    static constexpr int StandardUnitALeft = 280; // models that move lblMainUnitA

    UnitLabelTable(const std::array<UnitLabelRow, Rows>& rows, TemperatureDisplay temperatures,
                   UnitAMovement unitA)
        : FRows(rows), FTemperatureLabels(temperatures == TemperatureDisplay::TemperatureLabels),
          FMovesMainUnitA(unitA == UnitAMovement::MovedByReadings) {}

    // The row of a unit code; null when the code changes nothing.
    const UnitLabelRow* Row(int unitCode) const {
        if (unitCode < 0 || unitCode >= Rows)
            return nullptr;
        return &FRows[static_cast<size_t>(unitCode)];
    }

    // Temperatures shown through lbltempC / lblTempF instead of the unit labels.
    bool TemperatureLabels() const { return FTemperatureLabels; }
    // lblMainUnitA is moved by every reading (to StandardUnitALeft, then by the row's place).
    bool MovesMainUnitA() const { return FMovesMainUnitA; }

private:
    std::array<UnitLabelRow, Rows> FRows;
    bool FTemperatureLabels;
    bool FMovesMainUnitA;
};

UnitLabelTable UnitLabelTableFor(MeterModel model);
