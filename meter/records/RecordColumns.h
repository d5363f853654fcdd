#pragma once

#include "meter/clock/DateAndTime.h"
#include "meter/records/FieldDef.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <deque>
#include <vector>

// The values of a record table, column by column: numbers as 64-bit integers, texts in one
// character store per column (per value its length, then its characters), so that a row costs a
// few dozen bytes. Rows are added at the end only; a cell may be set again. Every cell starts
// empty.
class RecordColumns {
public:
    explicit RecordColumns(const std::vector<FieldDef>& fields);

    void AppendRow();

    // Reading a cell; a row or column out of range throws std::out_of_range.
    bool IsNull(int row, int column) const;
    qint64 IntegerAt(int row, int column) const;                // Integer column; 0 when empty
    DateAndTime DateTimeAt(int row, int column) const;          // DateTime column; invalid when empty
    QString TextAt(int row, int column) const;                  // String column; empty when empty
    void AppendTextTo(QString& out, int row, int column) const; // the same, appended to out
    // Integer in decimal, DateTime as LocaleFormats::DateTimeText, the text; empty when empty.
    QString DisplayText(int row, int column) const;

    // Setting a cell, by the column's type.
    void SetNull(int row, int column);
    void SetInteger(int row, int column, qint64 value);
    void SetDateTime(int row, int column, const DateAndTime& value); // a valid one
    // False, the cell unchanged, when the column's character store cannot take the text.
    bool SetText(int row, int column, QStringView text);

private:
    static constexpr qint64 NullNumber = INT64_MIN;
    static constexpr std::uint32_t NullText = UINT32_MAX;

    struct Column {
        // Deques: a table of hours of readings grows without moving what it holds.
        std::deque<qint64> Numbers;        // Integer and DateTime columns
        std::deque<std::uint32_t> Offsets; // String columns: offset into Chars, or NullText
        std::deque<char16_t> Chars;        // String columns: per value its length, then its characters
    };

    bool IsText(int column) const { return FTypes.at(static_cast<size_t>(column)) == FieldType::String; }

    std::vector<FieldType> FTypes;
    std::vector<Column> FColumns;
};
