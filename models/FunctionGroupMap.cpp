/*
 * Builds each model's table from measure code to function group, which FunctionGroupMap::GroupOf
 * reads. Build starts from an all-zero array, so any code not listed stays NoGroup. Models B and C
 * share one table, and C adds group 10 for the two 600 A codes.
 */
#include "models/FunctionGroupMap.h"

#include <initializer_list>

namespace {

// One group number and the measure codes that belong to it.
struct GroupCodes {
    int Group;
    std::initializer_list<int> Codes;
};

// Writes each listed code's group into a zeroed array; a code listed twice keeps the later group.
// Codes index the array without a check, so each must be below CodeSlots.
std::array<int, CodeSlots> Build(std::initializer_list<GroupCodes> groups) {
    std::array<int, CodeSlots> map{};
    for (const GroupCodes& g : groups)
        for (int code : g.Codes)
            map[static_cast<size_t>(code)] = g.Group;
    return map;
}

} // namespace

FunctionGroupMap FunctionGroupMapFor(MeterModel model) {
    // Pulse output (29) is in no group: the live decoder makes group 9 current for it itself.
    switch (model) {
    case MeterModel::A:
        // No LoZ group: group 1 is the capacitance bar, and nS is read into the resistance group.
        return FunctionGroupMap(Build({{1, {mcCAP}},
                                       {2, {mcVAC, mcVFC}},
                                       {3, {mcVDC, mcVADC}},
                                       {4, {mcmVDC, mcmVAC, mcmVADC, mcTempC, mcTempF}},
                                       {5, {mcOHM, mcBEEP, mcDIODE, mcnS}},
                                       {6, {mcHz}},
                                       {7, {mcADC, mcAAC, mcAADC}},
                                       {8, {mcmADC, mcmAAC, mcmAADC}},
                                       {9, {mcuADC, mcuAAC, mcuAADC}}}));
    case MeterModel::B:
    case MeterModel::C:
        // B and C go on to the common table below.
        break;
    }
    std::array<int, CodeSlots> map = Build({{1, {mcLoZV}},
                                            {2, {mcVAC, mcVFC}},
                                            {3, {mcVDC, mcVADC}},
                                            {4, {mcmVDC, mcmVAC, mcmVADC, mcTempC, mcTempF}},
                                            {5, {mcOHM, mcCAP, mcBEEP, mcDIODE, mcnS}},
                                            {6, {mcHz}},
                                            {7, {mcADC, mcAAC, mcAADC}},
                                            {8, {mcmADC, mcmAAC, mcmAADC}},
                                            {9, {mcuADC, mcuAAC, mcuAADC}}});
    // Only C maps the 600 A codes, to group 10, the 600 A bar; in A and B they stay NoGroup.
    if (model == MeterModel::C) {
        map[mcADC600A] = 10;
        map[mcAAC600A] = 10;
    }
    return FunctionGroupMap(map);
}
