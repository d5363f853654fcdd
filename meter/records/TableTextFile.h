#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class RecordTable;

// The tab-separated text form of a record table and the splitting of its lines for the import.
// Files are UTF-8 with a byte-order mark (so that spreadsheets read them as UTF-8); lines end
// with CR LF.
class TableTextFile {
public:
    // The display labels of all columns, trimmed, joined by TABs.
    static QString HeaderLine(const RecordTable& table);
    // The values of one row, joined by TABs: Integer columns in decimal (an empty one as 0), the
    // others as their trimmed text (dates and times in the user's locale).
    static QString RowLine(const RecordTable& table, int row);
    // Walks the table from the first row to the last with its views suspended (the current row
    // moves, so the after-scroll hook runs per row) and writes header and rows to fileName,
    // creating or replacing it. Returns false when the file cannot be written, and why in error
    // ("No space left on device"); a file that was there stays as it was then.
    static bool Save(RecordTable& table, const QString& fileName, QString* error = nullptr);

    // Reads a text file as lines (TableTextReader). Throws RecordTableError when the file cannot
    // be read or is too large.
    static QStringList ReadLines(const QString& fileName);

    // The comma-text token rule: blanks, TABs and control characters separate tokens (a run of
    // them counts once), a comma separates too (two in a row give an empty token), a double-quoted
    // token may hold separators ("" stands for one quote); a NUL ends the line.
    static QStringList SplitCommaText(const QString& line);
    // A line of the program's own files: the fields between TABs, each trimmed.
    static QStringList SplitTabFields(const QString& line);

    // The first fields of a line as the import reads them, without copying the line. The places
    // past Count are empty: nothing of an earlier line is left in them.
    struct Fields {
        static constexpr int Max = 10;
        QStringView At[Max];
        int Count = 0;         // the fields of the line, counted up to Max
        QString Unquoted[Max]; // quoted tokens that held doubled quotes
        void Clear() {
            for (int k = 0; k < Count; ++k)
                At[k] = QStringView();
            Count = 0;
        }
    };
    static void CommaTextTokens(QStringView line, Fields& fields);
    static void TabFields(QStringView line, Fields& fields);
};
