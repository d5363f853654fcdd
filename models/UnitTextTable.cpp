/*
 * Maps a unit code to the text stored with a record. In model C, unit codes 12 and 13 instead name
 * the 600 A clamp while the measure code is a clamp function.
 */
#include "models/UnitTextTable.h"

QString UnitTextTable::Text(int unitCode, int measureCode) const {
    if (unitCode < 0 || unitCode >= CodeSlots)
        return QString();
    // Code 12 becomes "ADC600A" only with measure code 27. With any other measure code it keeps
    // "ADC".
    if (FClampTexts && unitCode == 12 && measureCode == mcADC600A)
        return QStringLiteral("ADC600A");
    if (FClampTexts && unitCode == 13 && measureCode == mcAAC600A)
        return QStringLiteral("AAC600A");
    return FTexts[static_cast<size_t>(unitCode)];
}

UnitTextTable UnitTextTableFor(MeterModel model) {
    // The position in this list is the unit code. For example, 12 is "ADC", 27 is "DIOD" and 31 is
    // "ms".
    std::array<QString, CodeSlots> texts = {
        "VDC",   "VAC",  "VADC", "mVDC", "mVAC", "mVADC", "uADC", "uAAC", "uAADC", "mADC", "mAAC",
        "mAADC", "ADC",  "AAC",  "AADC", "Ω",    "kΩ",    "MΩ",   "Hz",   "kHz",   "MHz",  "%",
        "nF",    "uF",   "mF",   "°C",   "°F",   "DIOD",  "BEEP", "nS",   "NCV",   "ms",
    };
    // Only model C gets the clamp texts. Models A and B fall through to the 'o' temperature texts.
    if (model == MeterModel::C)
        return UnitTextTable(texts, ClampTexts::With);
    // A small letter o stands for the degree sign in the stored texts of models A and B.
    texts[25] = QStringLiteral("oC");
    texts[26] = QStringLiteral("oF");
    return UnitTextTable(texts, ClampTexts::Without);
}
