// A table text file through the importer, as "Import" reads it: the file's bytes are read back
// with TableTextFile::ReadLines (byte-order marks, line ends) and imported into the record tables
// and the record chart of the model, under the user's locale the input picks.
//
// Input: byte 0 picks the locale, byte 1 the model (modulo 3: QV560A, QV560B, QV560C), the rest
// is the file.
//
// Invariants besides "no crash" (and besides RecordTableError, the one failure an import may
// raise), whether the import succeeds or fails part-way:
//   - both tables have their views resumed and the views know every row;
//   - a successful import adds one row per line after the header;
//   - the record chart holds exactly one point per main-table row whose main value is a number,
//     at (No, value): a failed import leaves no point without its row and no row's point missing;
//   - the tables as imported, saved as text and imported again, give the same rows (the program
//     reads back every file it writes, in every locale).
#include "meter/charts/PointLabels.h"
#include "meter/charts/RecordChart.h"
#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordImporter.h"
#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"
#include "meter/records/TDMFrm.h"
#include "meter/records/TableTextFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QLocale>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

using FuzzSupport::Require;

namespace {

// Latin and other scripts, decimal commas, dots as time separators, AM/PM markers, digits other
// than ASCII, right-to-left languages.
const char* const kLocales[] = {"C",     "en_US", "en_GB", "de_DE", "fr_FR", "fi_FI", "it_IT", "nl_NL",
                                "pt_BR", "ru_RU", "pl_PL", "cs_CZ", "sv_SE", "da_DK", "nb_NO", "es_ES",
                                "tr_TR", "ja_JP", "zh_CN", "zh_TW", "ko_KR", "ar_EG", "ar_SA", "fa_IR",
                                "he_IL", "hi_IN", "bn_BD", "th_TH", "my_MM", "mr_IN", "de_CH", "en_ZA"};

struct Target {
    explicit Target(MeterModel model) : dm(model == MeterModel::C), labels(PointLabelLayoutFor(model)) {}
    TDMFrm dm;
    RecordChart chart;
    PointLabelLayout labels;

    RecordImporter Importer() {
        RecordImporter imp;
        imp.cds560 = dm.cds560;
        imp.cds_2 = dm.cds_2;
        imp.cht2 = &chart;
        imp.Labels = labels;
        imp.ShowPage = [](int page) {
            Require(page == 0 || page == 1, "the importer shows a page that is not there");
        };
        return imp;
    }

    int Rows() const { return dm.cds560->StoredRows() + (dm.cds_2 ? dm.cds_2->StoredRows() : 0); }
};

// Imports the lines; false when the import stopped at a line it could not convert.
bool Import(Target& t, const QStringList& lines) {
    RecordImporter imp = t.Importer();
    try {
        imp.Import(lines);
        return true;
    } catch (const RecordTableError&) {
        return false;
    }
}

void CheckViews(const RecordTable* t) {
    if (!t)
        return;
    Require(!t->ControlsDisabled(), "a record table's views stay suspended after an import");
    Require(t->rowCount() == t->StoredRows(), "a record table's views miss rows after an import");
    Require(t->RecordCount() == t->StoredRows() - (t->Filling() ? 1 : 0),
            "a record table miscounts its rows");
}

using Point = std::pair<double, uint64_t>; // X, and Y by its bits so that NaN compares equal

void CheckChart(Target& t) {
    RecordTable& main = *t.dm.cds560;
    const int no = main.FieldIndex(QStringLiteral("No"));
    const int value = main.FieldIndex(QStringLiteral("mainValue"));
    std::vector<Point> expected;
    for (int row = 0; row < main.StoredRows(); ++row) {
        bool ok = false;
        const double y = LocaleFormats::ParseFloat(main.Values().TextAt(row, value), &ok);
        if (ok)
            expected.emplace_back(static_cast<double>(main.Values().IntegerAt(row, no)), std::bit_cast<uint64_t>(y));
    }
    std::vector<Point> actual;
    const ChartSeries& series = t.chart.Series();
    for (int i = 0; i < series.Count(); ++i) {
        const ChartPoint& p = series.Point(i);
        actual.emplace_back(p.X, std::bit_cast<uint64_t>(p.Y));
        // What the chart's cursor and bottom axis make of the label.
        (void)CursorLabelText(t.labels, p.Label, p.Y, i);
        (void)AxisLabelLines(t.labels, p.Label);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    Require(expected == actual, "the record chart's points do not match the main table's rows");
}

// Saves the table as text and imports it into a fresh target: every row must come back as it was.
void CheckRoundTrip(RecordTable& table, MeterModel model, const QString& fileName) {
    if (table.StoredRows() == 0)
        return;
    Require(TableTextFile::Save(table, fileName), "a table cannot be saved");
    Target back(model);
    Require(Import(back, TableTextFile::ReadLines(fileName)), "a file the program wrote does not import");
    RecordTable* again = table.Name() == back.dm.cds560->Name() ? back.dm.cds560 : back.dm.cds_2;
    Require(again && again->StoredRows() == table.StoredRows(), "a saved table comes back with other rows");
    for (int row = 0; row < table.StoredRows(); ++row)
        Require(TableTextFile::RowLine(table, row) == TableTextFile::RowLine(*again, row),
                "a saved row comes back different");
    CheckChart(back);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    FuzzSupport::EnsureApplication();
    QLocale::setDefault(QLocale(QString::fromLatin1(kLocales[data[0] % std::size(kLocales)])));
    const MeterModel model = static_cast<MeterModel>(data[1] % 3);
    const QString fileName = FuzzSupport::ScratchFolder() + QStringLiteral("/import.txt");
    FuzzSupport::WriteFile(fileName,
                           QByteArray(reinterpret_cast<const char*>(data) + 2, qsizetype(size) - 2));

    const QStringList lines = TableTextFile::ReadLines(fileName);
    Target t(model);
    const bool imported = Import(t, lines);
    CheckViews(t.dm.cds560);
    CheckViews(t.dm.cds_2);
    const int lineRows = lines.size() > 1 ? static_cast<int>(lines.size()) - 1 : 0;
    if (imported)
        Require(t.Rows() == lineRows, "a successful import does not add one row per line");
    else
        Require(t.Rows() >= 1 && t.Rows() <= lineRows, "a failed import adds rows for lines it never read");
    CheckChart(t);

    const QString savedName = FuzzSupport::ScratchFolder() + QStringLiteral("/saved.txt");
    CheckRoundTrip(*t.dm.cds560, model, savedName);
    if (t.dm.cds_2)
        CheckRoundTrip(*t.dm.cds_2, model, savedName);
    return 0;
}
