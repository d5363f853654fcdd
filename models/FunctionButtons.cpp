/*
 * Picks each model's function buttons from one shared table. Every row holds a button and one flag
 * per model. FunctionButtonsFor keeps the rows flagged for the model, in table order, so the table
 * order is the order on the bars. Model A gets 16 buttons, B 25 and C 28.
 */
#include "models/FunctionButtons.h"
#include "models/TMeasureCode.h"

namespace {

// One button and whether models A, B and C offer it.
struct ButtonRow {
    FunctionButton Button;
    bool InA, InB, InC;
};

// All buttons of the three models. Model A's capacitance button is a different component on a bar
// of its own, and its V DC caption is padded.
const std::vector<ButtonRow>& AllButtons() {
    // Built on first use and shared by every later call. DP3_btnVDC appears twice with different
    // captions: the padded one for A only and the plain one for B and C, so no model gets both.
    // mcCAP also has two rows: btnCAP on barDP1 for A, and DP5_BtnDisc on barDP5 for B and C. The
    // pulse-output button sits on the uA bar in group 9, and the two 600 A buttons form group 10.
    static const std::vector<ButtonRow> rows = {
        {{"DP1_BtnLoZV", "LoZV", "barDP1", 1, mcLoZV}, false, true, true},
        {{"btnCAP", "   CAP   ", "barDP1", 1, mcCAP}, true, false, false},
        {{"DP2_BtnVFC", "VFC", "barPD2", 2, mcVFC}, true, true, true},
        {{"DP2_BtnVAC", "VAC", "barPD2", 2, mcVAC}, true, true, true},
        {{"DP3_btnVDC", "    VDC    ", "barDP3", 3, mcVDC}, true, false, false},
        {{"DP3_btnVDC", "VDC", "barDP3", 3, mcVDC}, false, true, true},
        {{"DP3_VADC", "VAC+DC", "barDP3", 3, mcVADC}, false, true, true},
        {{"DP4_btnmvdc", "mVDC", "dxbarDP4", 4, mcmVDC}, true, true, true},
        {{"DP4_btnmVAC", "mVAC", "dxbarDP4", 4, mcmVAC}, true, true, true},
        {{"DP4_mVADC", "mVAC+DC", "dxbarDP4", 4, mcmVADC}, false, true, true},
        {{"DP4_btnTempC", "   ℃   ", "dxbarDP4", 4, mcTempC}, false, true, true},
        {{"DP4_btnTempF", "   ℉   ", "dxbarDP4", 4, mcTempF}, false, true, true},
        {{"DP5_btnOHM", "OHM", "barDP5", 5, mcOHM}, true, true, true},
        {{"DP5_BtnDisc", "CAP", "barDP5", 5, mcCAP}, false, true, true},
        {{"DP5_btnBEEP", "BEEP", "barDP5", 5, mcBEEP}, true, true, true},
        {{"DP5_btnDIODE", "DIOD", "barDP5", 5, mcDIODE}, true, true, true},
        {{"DP5_btnnS", "nS", "barDP5", 5, mcnS}, false, true, true},
        {{"DP6_btnHz", "Hz%", "barDP6", 6, mcHz}, true, true, true},
        {{"DP7_btnADC", "ADC", "barDP7", 7, mcADC}, true, true, true},
        {{"DP7_BtnAAC", "AAC", "barDP7", 7, mcAAC}, true, true, true},
        {{"DP7_btnAADC", "AAC+DC", "barDP7", 7, mcAADC}, false, true, true},
        {{"DP8_btnmADC", "mADC", "DP8_mA", 8, mcmADC}, true, true, true},
        {{"DP8_btnmAAC", "mAAC", "DP8_mA", 8, mcmAAC}, true, true, true},
        {{"DP8_btnmAADC", "mAAC+DC", "DP8_mA", 8, mcmAADC}, false, true, true},
        {{"DP9_btnuADC", "uADC", "DP9_uA", 9, mcuADC}, true, true, true},
        {{"DP9_btnuAAC", "uAAC", "DP9_uA", 9, mcuAAC}, true, true, true},
        {{"DP9_btnuAADC", "uAAC+DC", "DP9_uA", 9, mcuAADC}, false, true, true},
        {{"DP9_btnPluseO", "PLUSE_O", "DP9_uA", 9, mcPulseOut}, false, false, true},
        {{"btn600ADC", "ADC", "barDP_600A", 10, mcADC600A}, false, false, true},
        {{"btn600AAC", "AAC", "barDP_600A", 10, mcAAC600A}, false, false, true},
    };
    return rows;
}

} // namespace

std::vector<FunctionButton> FunctionButtonsFor(MeterModel model) {
    std::vector<FunctionButton> buttons;
    for (const ButtonRow& row : AllButtons()) {
        // Any model other than A or B takes the C column.
        const bool offered = model == MeterModel::A ? row.InA : model == MeterModel::B ? row.InB : row.InC;
        if (offered)
            buttons.push_back(row.Button);
    }
    // A model with no flagged row would get an empty list.
    return buttons;
}
