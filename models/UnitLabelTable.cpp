/*
 * Builds the 30 LCD unit-label rows, one per unit code from 0 to 29. All models share the common
 * rows. Models A and B then replace the two temperature rows so that temperatures appear on the
 * separate temperature labels, and their readings move lblMainUnitA.
 */
#include "models/UnitLabelTable.h"

namespace {

// The row keeps the default Standard place and shows no beeper sign or temperature label.
UnitLabelRow Shown(const QString& a, const QString& b) { return {true, a, UnitBLabel::Text, b}; }
// The second label is hidden and its text left empty.
UnitLabelRow Alone(const QString& a, UnitAPlace place = UnitAPlace::Standard) {
    return {true, a, UnitBLabel::Hidden, QString(), false, TempLabel::None, place};
}

std::array<UnitLabelRow, UnitLabelTable::Rows> CommonRows() {
    std::array<UnitLabelRow, UnitLabelTable::Rows> r;
    const char* first[] = {"V", "mV", "uA", "mA", "A"};
    const char* second[] = {"DC", "AC", "AC+DC"};
    // i / 3 picks the unit and i % 3 picks the kind. For example, i = 7 gives "uA" with "AC", the
    // same order as the stored text "uAAC" for unit code 7.
    for (int i = 0; i < 15; ++i)
        r[static_cast<size_t>(i)] = Shown(first[i / 3], second[i % 3]);
    r[15] = Alone("Ω", UnitAPlace::HalfPanel);
    r[16] = Alone("KΩ", UnitAPlace::HalfPanel); // capital K on the panel; the stored text has a small k
    r[17] = Alone("MΩ", UnitAPlace::HalfPanel);
    r[18] = Alone("Hz", UnitAPlace::HalfPanel);
    r[19] = Alone("kHz", UnitAPlace::HalfPanel);
    r[20] = Alone("MHz", UnitAPlace::HalfPanel);
    // Percent keeps whatever text lblMainUnitB already has.
    r[21] = {true, "%", UnitBLabel::KeepText, QString(), false, TempLabel::None, UnitAPlace::HalfPanel};
    r[22] = Alone("nF", UnitAPlace::ValueRightEdge);
    r[23] = Alone("uF", UnitAPlace::ValueRightEdge);
    r[24] = Alone("mF", UnitAPlace::ValueRightEdge);
    r[25] = Alone("°C");
    r[26] = Alone("°F");
    r[27] = Shown("V", "DIODE");
    // Code 28 shows Ω with the beeper sign. The stored text for this code is "BEEP".
    r[28] = {true, "Ω", UnitBLabel::Hidden, QString(), true, TempLabel::None, UnitAPlace::HalfPanel};
    // The last row is code 29. Codes 30 and 31 fall outside Rows, so Row returns null and the
    // labels stay unchanged.
    r[29] = Alone("nS", UnitAPlace::ValueRightEdge);
    return r;
}

} // namespace

UnitLabelTable UnitLabelTableFor(MeterModel model) {
    std::array<UnitLabelRow, UnitLabelTable::Rows> rows = CommonRows();
    // Model C keeps °C and °F on the unit labels, and lblMainUnitA stays where it was placed.
    if (model == MeterModel::C)
        return UnitLabelTable(rows, TemperatureDisplay::UnitLabels, UnitAMovement::Fixed);
    // Models A and B show temperatures through their own two labels, both unit labels hidden.
    rows[25] = {false, QString(), UnitBLabel::Hidden, QString(), false, TempLabel::Celsius, UnitAPlace::Standard};
    // Both unit labels are hidden, and TempLabel picks which temperature label to show.
    rows[26] = {false, QString(), UnitBLabel::Hidden, QString(), false, TempLabel::Fahrenheit, UnitAPlace::Standard};
    return UnitLabelTable(rows, TemperatureDisplay::TemperatureLabels, UnitAMovement::MovedByReadings);
}
