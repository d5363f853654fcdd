#include "meter/records/RecordImporter.h"

#include "meter/charts/ChartSeries.h"
#include "meter/charts/RecordChart.h"
#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"
#include "meter/records/TableTextFile.h"

namespace {

// Sets a column from a field when the field has a value.
void SetIfGiven(RecordTable& t, const char* column, const QString& value) {
    if (!value.isEmpty())
        t.FieldByName(QLatin1String(column)).SetAsString(value);
}

} // namespace

void RecordImporter::Show(int page) {
    if (ShowPage && page != FShownPage) {
        FShownPage = page;
        ShowPage(page);
    }
}

void RecordImporter::Import(const QStringList& lines) {
    FShownPage = -1;
    cds560->DisableControls();
    if (cds_2)
        cds_2->DisableControls();
    auto resume = [this] {
        cds560->EnableControls();
        if (cds_2)
            cds_2->EnableControls();
    };
    bool lastWasPulse = false;
    try {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            const bool tabbed = line.contains(QLatin1Char('\t'));
            const QStringList f = tabbed ? TableTextFile::SplitTabFields(line) : TableTextFile::SplitCommaText(line);
            lastWasPulse = cds_2 && f.size() == 6;
            if (lastWasPulse)
                ImportPulseLine(f, tabbed);
            else
                ImportMainLine(f, tabbed);
        }
    } catch (...) {
        resume();
        throw;
    }
    resume();
    if (lastWasPulse && cds_2->AfterScroll)
        cds_2->AfterScroll(*cds_2);
}

void RecordImporter::ImportPulseLine(const QStringList& f, bool tabbed) {
    Show(1);
    RecordTable& t = *cds_2;
    t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("Load"));
    if (tabbed) {
        // No, DateTime, Freq, Duty, Width, Remark (the remark becomes "Load")
        SetIfGiven(t, "No", f[0]);
        SetIfGiven(t, "DateTime", f[1]);
        SetIfGiven(t, "Freq", f[2]);
        SetIfGiven(t, "Duty", f[3]);
        SetIfGiven(t, "Width", f[4]);
    } else {
        t.FieldByName(QStringLiteral("No")).SetAsString(f[0]);
        t.FieldByName(QStringLiteral("DateTime")).SetAsString(f[1] + QLatin1Char(' ') + f[2]);
        t.FieldByName(QStringLiteral("Freq")).SetAsString(f[3]);
        t.FieldByName(QStringLiteral("Duty")).SetAsString(f[4]);
        t.FieldByName(QStringLiteral("Width")).SetAsString(f[5]);
    }
    t.Post();
}

void RecordImporter::ImportMainLine(const QStringList& f, bool tabbed) {
    Show(0);
    RecordTable& t = *cds560;
    t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("remark")).SetAsString(QStringLiteral("Load"));
    static const char* const after[] = {"RangMin", "RangMax", "mainValue", "mainUnit", "auxValue", "auxUnit"};
    const qsizetype n = f.size();
    if (tabbed) {
        // Column order of the file: No, DateTime, then the columns above; the remark becomes "Load".
        if (n >= 1)
            SetIfGiven(t, "No", f[0]);
        if (n >= 2)
            SetIfGiven(t, "DateTime", f[1]);
        for (qsizetype k = 0; k < 6 && k + 2 < n; ++k)
            SetIfGiven(t, after[k], f[k + 2]);
    } else {
        if (n >= 1)
            t.FieldByName(QStringLiteral("No")).SetAsString(f[0]);
        if (n >= 3)
            t.FieldByName(QStringLiteral("DateTime")).SetAsString(f[1] + QLatin1Char(' ') + f[2]);
        for (qsizetype k = 0; k < 6 && k + 3 < n; ++k)
            t.FieldByName(QLatin1String(after[k])).SetAsString(f[k + 3]);
    }
    t.Post();

    // The row's point in the record chart. A line of the program's own files whose main value is no
    // number ("OL" of a recalled record) keeps its row and gets no point.
    const RecordField value = t.FieldByName(QStringLiteral("mainValue"));
    double y = 0;
    if (tabbed) {
        bool ok = false;
        y = LocaleFormats::ParseFloat(value.AsString(), &ok);
        if (!ok)
            return;
    } else {
        y = value.AsFloat();
    }
    const int x = t.FieldByName(QStringLiteral("No")).AsInteger();
    if (!cht2)
        return;
    if (y < -6.0 || y > 6.0)
        cht2->SetLeftAxisAutomatic();
    QDate d;
    QTime time;
    t.DateAndTimeAt(t.RecNo(), t.FieldIndex(QStringLiteral("DateTime")), &d, &time);
    cht2->AddPoint(x, y, ImportedPointLabel(Labels, value.AsString(), QDateTime(d, time)));
}
