/*
 * Builds each model's range table: a fixed array with one optional entry per measure code,
 * answering lookups for entries, rows and range texts. Each Table function fills only the codes
 * its model has, so every other slot stays empty and looks up as null. Model C uses the 6000-count
 * table unchanged. Model B copies it, drops the temperature and 600 A clamp entries, and redefines
 * nS and percent. Model A has its own 4000-count table with fractional steps, which is why
 * RangeTableFor marks it as Double. Row maps range code 1 to Rows[0], and Texts joins the function
 * text to each listed text.
 */
#include "models/RangeTable.h"

#include <utility>

namespace {

using Functions = std::array<std::optional<RangeFunction>, CodeSlots>;
using Rows = std::vector<TRangeEntry>;

// The rows follow range codes from 1 upward. EveryRangeCode stays false, so Row rejects any range
// code above the row count.
RangeFunction Ranges(const QString& functionText, Rows rows, QStringList texts) {
    return {functionText, std::move(texts), std::move(rows), false};
}

// One row that stands for every range code.
RangeFunction EveryRange(const QString& functionText, TRangeEntry row, QStringList texts) {
    // Row returns this single row before it checks bounds, so every range code gets it, including
    // 0 and codes past the listed texts.
    return {functionText, std::move(texts), {row}, true};
}

// The 6000-count table; model B starts from it.
Functions CountTable6000() {
    // Every slot starts empty. Codes this table never assigns (0, mcDIODE, 16, mcNCV, mcPulseOut)
    // have no entry, so Function returns null for them and Texts is empty.
    Functions t;
    // LoZV, VAC and VADC all share these rows and texts. Each Ranges call takes its own copy by
    // value.
    const Rows lozRows{{0, 6, 1}, {0, 60, 10}, {0, 600, 100}, {0, 1000, 200}};
    const QStringList lozTexts{" Range 1: 0 to 6", " Range 2: 0 to 60", " Range 3: 0 to 600", " Range 4: 0 to 1000"};
    t[mcLoZV] = Ranges("LoZV", lozRows, lozTexts);
    // The listed texts start with a space, so Texts(mcVDC) yields "VDC Range 1: -6 to 6".
    t[mcVDC] = Ranges("VDC", {{-6, 6, 3}, {-60, 60, 30}, {-600, 600, 300}, {-1000, 1000, 250}},
                      {" Range 1: -6 to 6", " Range 2: -60 to 60", " Range 3: -600 to 600", " Range 4: -1000 to 1000"});
    t[mcVAC] = Ranges("VAC", lozRows, lozTexts);
    t[mcVADC] = Ranges("VADC", lozRows, lozTexts);
    t[mcmVDC] = Ranges("mVDC", {{-600, 600, 300}}, {" Range 1: -600 to 600"});
    t[mcmVAC] = Ranges("mVAC", {{0, 600, 100}}, {" Range 1: 0 to 600"});
    t[mcmVADC] = Ranges("mVADC", {{0, 600, 100}}, {" Range 1: 0 to 600"});
    // The temperature texts really read 0 to 600 while the limits are wider.
    t[mcTempC] = Ranges("Temp-C", {{-40, 1000, 40}}, {" Range 1: 0 to 600"});
    t[mcTempF] = Ranges("Temp-F", {{-40, 1832, 40}}, {" Range 1: 0 to 600"});
    // An empty function text means the listed texts carry their own unit prefix. For example,
    // range code 5 reads Rows[4] = {0, 6, 1} and the text "MΩ Range 5: 0 to 6".
    t[mcOHM] = Ranges("", {{0, 600, 100}, {0, 6, 1}, {0, 60, 10}, {0, 600, 100}, {0, 6, 1}, {0, 60, 10}},
                      {"Ω Range 1: 0 to 600 Ω", "kΩ Range 2: 0 to 6", "kΩ Range 3: 0 to 60", "kΩ Range 4: 0 to 600",
                       "MΩ Range 5: 0 to 6", "MΩ Range 6: 0 to 60"});
    t[mcCAP] = Ranges("",
                      {{0, 6, 1}, {0, 60, 10}, {0, 600, 100}, {0, 6, 1}, {0, 60, 10}, {0, 600, 100}, {0, 6, 1}, {0, 60, 10}},
                      {"nf Range 1: 0 to 6", "nf Range 2: 0 to 60", "nf Range 3: 0 to 600", "uf Range 4: 0 to 6",
                       "uf Range 5: 0 to 60", "uf Range 6: 0 to 600", "mf Range 7: 0 to 6", "mf Range 8: 0 to 60"});
    t[mcBEEP] = Ranges("", {{0, 600, 100}}, {"BEEP Range 1: 0 to 600"});
    // Every range code of nS reads {0, 60, 10}, while Texts gives one line.
    t[mcnS] = EveryRange("", {0, 60, 10}, {"nS Range 1: 0 to 60"});
    // There are seven rows across three units. Range code 3 restarts at {0, 6, 1} with the text
    // "kHz Range 3: 0 to 6".
    t[mcHz] = Ranges("", {{0, 60, 10}, {0, 600, 100}, {0, 6, 1}, {0, 60, 10}, {0, 600, 100}, {0, 6, 1}, {0, 60, 10}},
                     {"Hz Range 1: 0 to 60", "Hz Range 2: 0 to 600", "kHz Range 3: 0 to 6", "kHz Range 4: 0 to 60",
                      "kHz Range 5: 0 to 600", "MHz Range 6: 0 to 6", "MHz Range 7: 0 to 60"});
    t[mcuADC] = Ranges("", {{-600, 600, 300}, {-6000, 6000, 3000}},
                       {"uADC Range 1: -600 to 600", "uADC Range 2: -6000 to 6000"});
    t[mcuAAC] = Ranges("", {{0, 600, 100}, {0, 6000, 1000}}, {"uAAC Range 1: 0 to 600", "uAAC Range 2: 0 to 6000"});
    t[mcuAADC] = Ranges("", {{0, 600, 100}, {0, 6000, 1000}}, {"uAADC Range 1: 0 to 600", "uAADC Range 2: 0 to 6000"});
    t[mcmADC] = Ranges("", {{-60, 60, 30}, {-600, 600, 300}}, {"mADC Range 1: -60 to 60", "mADC Range 2: -600 to 600"});
    t[mcmAAC] = Ranges("", {{0, 60, 10}, {0, 600, 100}}, {"mAAC Range 1: 0 to 60", "mAAC Range 2: 0 to 600"});
    t[mcmAADC] = Ranges("", {{0, 60, 10}, {0, 600, 100}}, {"mAADC Range 1: 0 to 60", "mAADC Range 2: 0 to 600"});
    t[mcADC] = Ranges("", {{-6, 6, 3}, {-20, 20, 5}}, {"ADC Range 1: -6 to 6", "ADC Range 2: -20 to 20"});
    t[mcAAC] = Ranges("AAC", {{0, 6, 1}, {0, 20, 5}}, {" Range 1: 0 to 6", " Range 2: 0 to 20"});
    t[mcAADC] = Ranges("AADC", {{0, 6, 1}, {0, 20, 5}}, {" Range 1: 0 to 6", " Range 2: 0 to 20"});
    t[mcADC600A] = Ranges("ADC600A", {{-60, 60, 15}, {-600, 600, 150}}, {" Range 1: -60 to 60", " Range 2: -600 to 600"});
    t[mcAAC600A] = Ranges("AAC600A", {{0, 60, 10}, {0, 600, 100}}, {" Range 1: 0 to 60", " Range 2: 0 to 600"});
    t[mcVFC] = Ranges("VFC", {{0, 600, 100}, {0, 1000, 200}}, {" Range 1: 0 to 600", " Range 2: 0 to 1000"});
    // Every range code of percent reads the row 0..100 with step 4, even though its text says 4 to
    // 20.
    t[mcPercent] = EveryRange("%", {0, 100, 4}, {" Range 1: 4 to 20"});
    return t;
}

Functions TableC() { return CountTable6000(); }

Functions TableB() {
    Functions t = CountTable6000();
    // Emptying these slots makes Function return null on model B for both temperature codes and
    // both 600 A clamp codes.
    t[mcTempC].reset();
    t[mcTempF].reset();
    t[mcADC600A].reset();
    t[mcAAC600A].reset();
    // Two rows but only the first range's text.
    t[mcnS] = Ranges("", {{0, 6, 1}, {0, 60, 10}}, {"nS Range 1: 0 to 6"});
    // The limits now match the 4 to 20 text. The one row still applies to every range code.
    t[mcPercent] = EveryRange("%", {4, 20, 4}, {" Range 1: 4 to 20"});
    return t;
}

// The 4000-count meter, with fractional steps.
Functions TableA() {
    // This table never assigns the temperature codes, the 600 A clamp codes or mcPercent, so model
    // A has no entry for any of them.
    Functions t;
    // Steps such as 0.5 need TRangeEntry::Step to be a double.
    const Rows lozRows{{0, 4, 0.5}, {0, 40, 5}, {0, 400, 50}, {0, 1000, 100}};
    const QStringList lozTexts{" Range 1: 0 to 4", " Range 2: 0 to 40", " Range 3: 0 to 400", " Range 4: 0 to 1000"};
    t[mcLoZV] = Ranges("LoZV", lozRows, lozTexts);
    t[mcVDC] = Ranges("VDC", {{-4, 4, 0.5}, {-40, 40, 5}, {-400, 400, 100}, {-1000, 1000, 200}},
                      {" Range 1: -4 to 4", " Range 2: -40 to 40", " Range 3: -400 to 400", " Range 4: -1000 to 1000"});
    t[mcVAC] = Ranges("VAC", lozRows, lozTexts);
    t[mcVADC] = Ranges("VADC", lozRows, lozTexts);
    t[mcmVDC] = Ranges("mVDC", {{-400, 400, 100}}, {" Range 1: -400 to 400"});
    t[mcmVAC] = Ranges("mVAC", {{0, 400, 50}}, {" Range 1: 0 to 400"});
    t[mcmVADC] = Ranges("mVADC", {{0, 400, 50}}, {" Range 1: 0 to 400"});
    t[mcOHM] = Ranges("", {{0, 400, 50}, {0, 4, 0.5}, {0, 40, 5}, {0, 400, 100}, {0, 4, 0.5}, {0, 40, 5}},
                      {"Ω Range 1: 0 to 400 Ω", "kΩ Range 2: 0 to 4", "kΩ Range 3: 0 to 40", "kΩ Range 4: 0 to 400",
                       "MΩ Range 5: 0 to 4", "MΩ Range 6: 0 to 40"});
    t[mcCAP] = Ranges(
        "", {{0, 4, 0.5}, {0, 40, 5}, {0, 400, 50}, {0, 4, 0.5}, {0, 40, 5}, {0, 400, 50}, {0, 4, 0.5}, {0, 40, 5}},
        {"nf Range 1: 0 to 4", "nf Range 2: 0 to 40", "nf Range 3: 0 to 400", "uf Range 4: 0 to 4", "uf Range 5: 0 to 40",
         "uf Range 6: 0 to 400", "mf Range 7: 0 to 4", "mf Range 8: 0 to 40"});
    t[mcBEEP] = Ranges("", {{0, 400, 50}}, {"BEEP Range 1: 0 to 400"});
    t[mcnS] = Ranges("", {{0, 4, 0.5}, {0, 40, 5}}, {"nS Range 1: 0 to 4"});
    t[mcHz] = Ranges("", {{0, 40, 5}, {0, 400, 50}, {0, 4, 0.5}, {0, 40, 5}, {0, 400, 50}, {0, 4, 0.5}, {0, 40, 5}},
                     {"Hz Range 1: 0 to 40", "Hz Range 2: 0 to 400", "kHz Range 3: 0 to 4", "kHz Range 4: 0 to 40",
                      "kHz Range 5: 0 to 400", "MHz Range 6: 0 to 4", "MHz Range 7: 0 to 40"});
    t[mcuADC] = Ranges("", {{-400, 400, 100}, {-4000, 4000, 1000}},
                       {"uADC Range 1: -400 to 400", "uADC Range 2: -4000 to 4000"});
    t[mcuAAC] = Ranges("", {{0, 400, 50}, {0, 4000, 500}}, {"uAAC Range 1: 0 to 400", "uAAC Range 2: 0 to 4000"});
    t[mcuAADC] = Ranges("", {{0, 400, 50}, {0, 4000, 500}}, {"uAADC Range 1: 0 to 400", "uAADC Range 2: 0 to 4000"});
    t[mcmADC] = Ranges("", {{-40, 40, 10}, {-400, 400, 100}}, {"mADC Range 1: -40 to 40", "mADC Range 2: -400 to 400"});
    t[mcmAAC] = Ranges("", {{0, 40, 5}, {0, 400, 50}}, {"mAAC Range 1: 0 to 40", "mAAC Range 2: 0 to 400"});
    t[mcmAADC] = Ranges("", {{0, 40, 5}, {0, 400, 50}}, {"mAADC Range 1: 0 to 40", "mAADC Range 2: 0 to 400"});
    t[mcADC] = Ranges("", {{-4, 4, 1}, {-20, 20, 5}}, {"ADC Range 1: -4 to 4", "ADC Range 2: -20 to 20"});
    t[mcAAC] = Ranges("AAC", {{0, 4, 0.5}, {0, 20, 5}}, {" Range 1: 0 to 4", " Range 2: 0 to 20"});
    t[mcAADC] = Ranges("AADC", {{0, 4, 0.5}, {0, 20, 5}}, {" Range 1: 0 to 4", " Range 2: 0 to 20"});
    t[mcVFC] = Ranges("VFC", {{0, 400, 50}, {0, 1000, 200}}, {" Range 1: 0 to 400", " Range 2: 0 to 1000"});
    return t;
}

} // namespace

// The bounds check comes before indexing because std::array's operator[] does not check. A
// negative code or 32 and above gives null, as does an empty slot. Otherwise the pointer refers
// into this table and stays valid only while the RangeTable lives.
const RangeFunction* RangeTable::Function(int measureCode) const {
    if (measureCode < 0 || measureCode >= CodeSlots)
        return nullptr;
    const auto& entry = FFunctions[static_cast<size_t>(measureCode)];
    return entry ? &*entry : nullptr;
}

const TRangeEntry* RangeTable::Row(int measureCode, int rangeCode) const {
    const RangeFunction* f = Function(measureCode);
    if (!f || f->Rows.empty())
        return nullptr;
    // An every-code entry answers before the bounds check below, so rangeCode is ignored here.
    if (f->EveryRangeCode)
        return &f->Rows.front();
    // Range codes count from 1. With the six ohm rows, code 0 or code 7 gives null, and code 6
    // gives Rows[5].
    if (rangeCode < 1 || rangeCode > static_cast<int>(f->Rows.size()))
        return nullptr;
    return &f->Rows[static_cast<size_t>(rangeCode - 1)];
}

// Each entry is the function text plus a listed text. For example, mcAAC on model C gives "AAC
// Range 1: 0 to 6" and "AAC Range 2: 0 to 20".
QStringList RangeTable::Texts(int measureCode) const {
    QStringList texts;
    if (const RangeFunction* f = Function(measureCode)) {
        for (const QString& listed : f->ListedTexts)
            texts.append(f->FunctionText + listed);
    }
    return texts;
}

// Model A gets Double steps and B and C get Integer steps. C is handled after the switch, so any
// value other than A or B also gets C's table.
RangeTable RangeTableFor(MeterModel model) {
    switch (model) {
    case MeterModel::A:
        return RangeTable(RangeStepType::Double, TableA());
    case MeterModel::B:
        return RangeTable(RangeStepType::Integer, TableB());
    case MeterModel::C:
        break;
    }
    return RangeTable(RangeStepType::Integer, TableC());
}
