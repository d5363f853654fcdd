/*
 * Builds the ribbon for each model. The Function tab's groups depend on the model and take their
 * tags from the function-group numbers. Tabs 0 to 5 are common to all models. Tab 6 is added for
 * model C only, so each tab's Index equals its position in the list.
 */
#include "models/RibbonLayout.h"

namespace {

// Model A has nine groups. Its capacitance group reuses the component name barDP1, which the other
// models give to LoZ.
std::vector<RibbonGroup> FunctionGroups(MeterModel model) {
    if (model == MeterModel::A) {
        // Model A has no LoZ group; its capacitance button sits in a group of its own, tag 10.
        return {
            {"barPD2", "  V~   ", 20}, {"barDP3", "V---", 30},  {"dxbarDP4", "mV---", 40},
            {"barDP5", "Ω", 50},       {"barDP1", "CAP", 10},   {"barDP6", "Hz%", 60},
            {"barDP7", "A---", 70},    {"DP8_mA", "mA---", 80}, {"DP9_uA", "uA---", 90},
        };
    }
    // Models B and C share these six groups, with tags rising by 10.
    std::vector<RibbonGroup> groups = {
        {"barDP1", "LoZ V~", 10}, {"barPD2", "  V~   ", 20}, {"barDP3", "V---", 30},
        {"dxbarDP4", "mV---", 40}, {"barDP5", "Ω", 50},     {"barDP6", "Hz%", 60},
    };
    // Model C inserts the 600 A group, tag 100, before the current groups, so ribbon order is not
    // tag order.
    if (model == MeterModel::C)
        groups.push_back({"barDP_600A", "   600A   ", 100});
    groups.push_back({"barDP7", "A---", 70});
    groups.push_back({"DP8_mA", "mA---", 80});
    groups.push_back({"DP9_uA", "uA---", 90});
    return groups;
}

// The bar of a command tab.
RibbonGroup Bar(const char* name, const char* caption, CommandBar command) {
    // Tag 0 marks a group as a command bar rather than a function group.
    return {name, caption, 0, command};
}

} // namespace

// Tab 5 is built with Visible false, so it exists but never shows. Its bar still names
// CommandBar::DeviceState.
std::vector<RibbonTab> RibbonTabsFor(MeterModel model) {
    std::vector<RibbonTab> tabs = {
        {0, "tabFunction", "Function", true, FunctionGroups(model)},
        {1,
         "tabRangeSetting",
         "    Range    ",
         true,
         {Bar("barRange_set", "Range  Setting", CommandBar::RangeSetting)}},
        {2,
         "tabRelative_ValueSet",
         " Value Model",
         true,
         {Bar("barRelative_Value_Set", "Relative Value Mode", CommandBar::RelativeValue)}},
        {3,
         "dxtabSave",
         "Save Data",
         true,
         {Bar("barSave_data_set", "Save Data Setting of Device", CommandBar::SaveData)}},
        {4,
         "dxtabReadDelete",
         "  Read And Delete  ",
         true,
         {Bar("dxbarReadDelte", "Read and Query Of Device", CommandBar::ReadQuery),
          Bar("barDelete_Data", "Delete Data Of Device", CommandBar::DeleteData)}},
        {5,
         "dxTabState",
         "  State Of Device  ",
         false,
         {Bar("dxbarState", "Memoty State Of Device", CommandBar::DeviceState)}},
    };
    // Appending FREQ And DUTY last keeps its Index, 6, equal to its position.
    if (model == MeterModel::C)
        tabs.push_back({6,
                        "dxRibbon1Tab1",
                        "FREQ And DUTY",
                        true,
                        {Bar("dxbarFREQ", "    FREQ And DUTY    ", CommandBar::FreqDuty)}});
    return tabs;
}
