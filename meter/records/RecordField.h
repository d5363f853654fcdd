#pragma once

#include "meter/clock/DateAndTime.h"

#include <QString>

class RecordTable;

// One column of a record table as seen from its current row, as the program's writers use it:
// table.FieldByName("MainValue").SetAsString(text). Cheap to copy; valid while the table lives.
class RecordField {
public:
    RecordField(RecordTable& table, int column) : FTable(&table), FColumn(column) {}

    int Index() const { return FColumn; }
    bool IsNull() const;
    // The value as text; empty when the column is empty.
    QString AsString() const;
    // Integer columns: the value, 0 when empty; other columns: the text converted (throws
    // RecordTableError when it is no integer).
    int AsInteger() const;
    // The value as a number; throws RecordTableError for a text that is no number.
    double AsFloat() const;
    // The value as a date and time; invalid when empty; throws RecordTableError for a text that
    // is no date and time.
    DateAndTime AsDateTime() const;

    void SetAsString(const QString& value);
    void SetAsInteger(int value);
    void SetAsDateTime(const DateAndTime& value);
    void Clear();

private:
    RecordTable* FTable;
    int FColumn;
};
