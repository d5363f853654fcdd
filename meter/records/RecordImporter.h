#pragma once

#include <QStringList>
#include <functional>

#include "meter/charts/PointLabels.h"

class RecordChart;
class RecordTable;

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
    RecordTable* cds_2 = nullptr;       // nullptr: every line goes to the main table
    RecordChart* cht2 = nullptr;        // the record chart (its series Series2 and left axis)
    PointLabelLayout Labels = PointLabelLayout::DecimalsPrefixed;
    std::function<void(int page)> ShowPage; // shows page 0 (main) or 1 (pulse output) of grids and charts

    // Imports the lines; both tables' views are suspended meanwhile. Throws RecordTableError at the
    // first line that cannot be converted: the rows before it stay, and so does the row begun for it
    // with the columns set before the failure. After a last line for the pulse-output table its
    // after-scroll hook runs once.
    void Import(const QStringList& lines);

private:
    void ImportPulseLine(const QStringList& f, bool tabbed);
    void ImportMainLine(const QStringList& f, bool tabbed);
    void Show(int page);
    int FShownPage = -1;
};
