#pragma once

#include <QString>
#include <QStringList>

class RecordTable;

// The tab-separated text form of a record table and the reading of such files for the import.
// Files are UTF-8 without a byte-order mark; lines end with CR LF.
class TableTextFile {
public:
    // The display labels of all columns, trimmed, joined by TABs.
    static QString HeaderLine(const RecordTable& table);
    // The values of one row, joined by TABs: Integer columns in decimal (an empty one as 0), the
    // others as their trimmed text (dates and times in the user's locale).
    static QString RowLine(const RecordTable& table, int row);
    // Walks the table from the first row to the last with its views suspended (the current row
    // moves, so the after-scroll hook runs per row) and writes header and rows to fileName,
    // creating or replacing it. Returns false when the file cannot be written; a file that was
    // there stays as it was then.
    static bool Save(RecordTable& table, const QString& fileName);

    // Reads a text file as lines: a byte-order mark selects UTF-8 or UTF-16, otherwise UTF-8; a
    // line ends at CR LF, CR or LF; an empty last line is not counted. Throws RecordTableError
    // when the file cannot be read or is larger than MaxImportBytes.
    static QStringList ReadLines(const QString& fileName);
    static constexpr qint64 MaxImportBytes = 256LL * 1024 * 1024;

    // The comma-text token rule: blanks, TABs and control characters separate tokens (a run of
    // them counts once), a comma separates too (two in a row give an empty token), a double-quoted
    // token may hold separators ("" stands for one quote).
    static QStringList SplitCommaText(const QString& line);
    // A line of the program's own files: the fields between TABs, each trimmed.
    static QStringList SplitTabFields(const QString& line);
};
