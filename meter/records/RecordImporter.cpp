#include "meter/records/RecordImporter.h"

#include "meter/charts/RecordChart.h"
#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"
#include "meter/records/TableTextReader.h"

#include <QElapsedTimer>
#include <QLocale>

namespace {

constexpr int PointBatch = 4096;

enum Main { mNo, mDateTime, mRangMin, mRangMax, mMainValue, mMainUnit, mAuxValue, mAuxUnit, mRemark };

} // namespace

void RecordImporter::Show(int page) {
    if (ShowPage && page != FShownPage) {
        FShownPage = page;
        ShowPage(page);
    }
}

void RecordImporter::Import(const QStringList& lines) {
    qsizetype i = 0;
    Run([&](QStringView* line) {
        if (i >= lines.size())
            return false;
        *line = lines.at(i++);
        return true;
    });
}

void RecordImporter::Import(TableTextReader& reader) {
    Run([&](QStringView* line) { return reader.NextLine(line); });
}

template <typename NextLine> void RecordImporter::Run(NextLine next) {
    FShownPage = -1;
    FPoints.clear();
    FAxisAutomatic = false;
    const char* const names[] = {"No",       "DateTime", "RangMin", "RangMax", "mainValue",
                                 "mainUnit", "auxValue", "auxUnit", "remark"};
    for (int k = 0; k < 9; ++k)
        F560[k] = cds560->FieldByName(QLatin1String(names[k])).Index();
    if (cds_2)
        F2 = {cds_2->FieldByName(QStringLiteral("No")).Index(),
              cds_2->FieldByName(QStringLiteral("DateTime")).Index(),
              cds_2->FieldByName(QStringLiteral("Freq")).Index(),
              cds_2->FieldByName(QStringLiteral("Duty")).Index(),
              cds_2->FieldByName(QStringLiteral("Width")).Index(),
              cds_2->FieldByName(QStringLiteral("Remark")).Index()};
    FDateSep = LocaleFormats::DateSeparator();
    FTimeSep = LocaleFormats::TimeSeparator();
    FDecimalPoint = QLocale().decimalPoint();

    cds560->DisableControls();
    if (cds_2)
        cds_2->DisableControls();
    auto resume = [this] {
        cds560->EnableControls(KeepResponsive);
        if (cds_2)
            cds_2->EnableControls(KeepResponsive);
    };
    bool lastWasPulse = false;
    QElapsedTimer sinceLook;
    sinceLook.start();
    try {
        QStringView line;
        if (next(&line)) { // the header, whatever it holds
            for (unsigned count = 1; next(&line); ++count) {
                lastWasPulse = ImportLine(line);
                if (KeepResponsive && count % 256 == 0 && sinceLook.nsecsElapsed() >= KeepResponsiveEveryNs) {
                    FlushPoints();
                    KeepResponsive();
                    sinceLook.restart();
                }
            }
        }
        FlushPoints();
    } catch (...) {
        FlushPoints();
        resume();
        throw;
    }
    resume();
    if (lastWasPulse && cds_2->AfterScroll)
        cds_2->AfterScroll(*cds_2);
}

bool RecordImporter::ImportLine(QStringView line) {
    const bool tabbed = line.contains(u'\t');
    if (tabbed)
        TableTextFile::TabFields(line, FFields);
    else
        TableTextFile::CommaTextTokens(line, FFields);
    const bool pulse = cds_2 && FFields.Count == 6;
    if (pulse)
        ImportPulseLine(tabbed);
    else
        ImportMainLine(tabbed);
    return pulse;
}

// The date and the time token of a DateTime, joined by one blank.
QStringView RecordImporter::Joined(QStringView date, QStringView time) {
    FJoined.clear();
    FJoined += date;
    FJoined += u' ';
    FJoined += time;
    return FJoined;
}

// Sets a column from a field when the field has a value.
void RecordImporter::SetIfGiven(RecordTable& t, int column, QStringView value) {
    if (!value.isEmpty())
        t.SetText(column, value);
}

void RecordImporter::ImportPulseLine(bool tabbed) {
    Show(1);
    RecordTable& t = *cds_2;
    const QStringView* f = FFields.At;
    t.Open();
    t.Append();
    t.SetText(F2.Remark, u"Load");
    if (tabbed) {
        // No, DateTime, Freq, Duty, Width, Remark (the remark becomes "Load")
        SetIfGiven(t, F2.No, f[0]);
        SetIfGiven(t, F2.DateTime, f[1]);
        SetIfGiven(t, F2.Freq, f[2]);
        SetIfGiven(t, F2.Duty, f[3]);
        SetIfGiven(t, F2.Width, f[4]);
    } else {
        t.SetText(F2.No, f[0]);
        t.SetText(F2.DateTime, Joined(f[1], f[2]));
        t.SetText(F2.Freq, f[3]);
        t.SetText(F2.Duty, f[4]);
        t.SetText(F2.Width, f[5]);
    }
    t.Post();
}

void RecordImporter::ImportMainLine(bool tabbed) {
    Show(0);
    RecordTable& t = *cds560;
    const QStringView* f = FFields.At;
    const int n = FFields.Count;
    t.Open();
    t.Append();
    t.SetText(F560[mRemark], u"Load");
    if (tabbed) {
        // Column order of the file: No, DateTime, RangMin ... auxUnit; the remark becomes "Load".
        for (int k = 0; k < 8 && k < n; ++k)
            SetIfGiven(t, F560[k], f[k]);
    } else {
        if (n >= 1)
            t.SetText(F560[mNo], f[0]);
        if (n >= 3) {
            t.SetText(F560[mDateTime], Joined(f[1], f[2]));
        }
        for (int k = 0; k < 6 && k + 3 < n; ++k)
            t.SetText(F560[mRangMin + k], f[k + 3]);
    }
    t.Post();

    // The row's point in the record chart, from the main value as stored. A line of the program's
    // own files whose main value is no number ("OL" of a recalled record) keeps its row and gets no
    // point; a line without a main value (a token line of fewer than six tokens, a TAB line of fewer
    // than five fields, as a file cut short has) stops the import here.
    const bool hasValue = tabbed ? n > mMainValue : n > mMainValue + 1;
    const QStringView text = hasValue ? f[tabbed ? mMainValue : mMainValue + 1].left(20) : QStringView();
    bool ok = false;
    const double y = LocaleFormats::ParseFloat(text, &ok);
    if (!ok) {
        if (tabbed && hasValue)
            return;
        throw RecordTableError(
            QStringLiteral("%1 is not a valid floating point value").arg(RecordTableError::Quote(text)));
    }
    const int x = static_cast<int>(t.Values().IntegerAt(t.RecNo(), F560[mNo]));
    if (!cht2)
        return;
    if (y < -6.0 || y > 6.0)
        FAxisAutomatic = true;
    FPoints.push_back({static_cast<double>(x), y,
                       ImportedPointLabel(Labels, DecimalsOfValueText(text, FDecimalPoint),
                                          t.Values().DateTimeAt(t.RecNo(), F560[mDateTime]), FDateSep, FTimeSep)});
    if (FPoints.size() >= PointBatch)
        FlushPoints();
}

void RecordImporter::FlushPoints() {
    if (!cht2)
        return;
    if (FAxisAutomatic && !cht2->LeftAxis().Automatic)
        cht2->SetLeftAxisAutomatic();
    FAxisAutomatic = false;
    if (!FPoints.empty())
        cht2->AddPoints(std::move(FPoints));
    FPoints.clear();
}
