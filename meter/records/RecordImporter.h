#pragma once

#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

#include "meter/charts/ChartSeries.h"
#include "meter/charts/PointLabels.h"
#include "meter/records/TableTextFile.h"

class RecordChart;
class RecordTable;
class TableTextReader;

// Puts the lines of a table text file into the record tables and the record chart.
//
// The first line is the header and is skipped. A line holding a TAB is one of the program's own
// files: its fields are read in column order, so every file the program writes comes back as the
// same rows. Other lines are split by the comma-text token rule (blanks separate too; the date and
// the time of a DateTime are two tokens). A line of six fields or tokens goes to the pulse-output
// table when there is one, every other line to the main table with the remark "Load".
class RecordImporter {
public:
    RecordTable* cds560 = nullptr;
    RecordTable* cds_2 = nullptr; // nullptr: every line goes to the main table
    RecordChart* cht2 = nullptr;  // the record chart (its series Series2 and left axis)
    PointLabelLayout Labels = PointLabelLayout::DecimalsPrefixed;
    std::function<void(int page)> ShowPage; // shows page 0 (main) or 1 (pulse output) of grids and charts
    // Runs every few dozen milliseconds of a long import, with the chart up to date, so that the
    // caller can let the window paint.
    std::function<void()> KeepResponsive;
    qint64 KeepResponsiveEveryNs = 50 * 1000 * 1000;

    // Imports the lines; both tables' views are suspended meanwhile. Throws RecordTableError at the
    // first line that cannot be converted: the rows before it stay, and so does the row begun for it
    // with the columns set before the failure. After a last line for the pulse-output table its
    // after-scroll hook runs once.
    void Import(const QStringList& lines);
    void Import(TableTextReader& reader);

private:
    template <typename NextLine> void Run(NextLine next);
    bool ImportLine(QStringView line);
    void ImportPulseLine(bool tabbed);
    void ImportMainLine(bool tabbed);
    void SetIfGiven(RecordTable& t, int column, QStringView value);
    QStringView Joined(QStringView date, QStringView time);
    void FlushPoints();
    void Show(int page);

    int FShownPage = -1;
    TableTextFile::Fields FFields;
    QString FJoined;
    std::vector<ChartPoint> FPoints; // points not yet in the chart
    bool FAxisAutomatic = false;     // a point made the left axis automatic
    // Columns by name and locale texts, looked up once per import.
    struct Columns {
        int No, DateTime, Freq, Duty, Width, Remark;
    } F2{};
    int F560[9] = {};
    QChar FDateSep, FTimeSep;
    QString FDecimalPoint;
};
