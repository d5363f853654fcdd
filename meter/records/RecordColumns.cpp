/*
 * Stores a record table column by column. Each appended row adds one slot per column: a number for
 * Integer and DateTime columns, an offset for String columns, both starting as the null marker.
 * Setters overwrite the slot. SetText appends the text, length first, to the column's character
 * store and points the offset at it, so a text set again leaves its old characters in the store.
 * Readers turn the null marker into zero, an invalid value or an empty text.
 */
#include "meter/records/RecordColumns.h"

#include "meter/records/LocaleFormats.h"

#include <algorithm>
#include <iterator>

namespace {

// Packing multiplies the Julian day by this and adds the milliseconds of the day below it.
constexpr qint64 MsPerDay = 86400000;

// A DateTime cell holds the day number and the milliseconds of the day as one number.
qint64 PackDateTime(const DateAndTime& value) {
    // For example, Julian day 2451545 at 00:00:01.000 packs to 2451545 * 86400000 + 1000.
    return value.Date.toJulianDay() * MsPerDay + value.Time.msecsSinceStartOfDay();
}

// Division and remainder undo the packing: for the example above, quotient 2451545 and remainder
// 1000.
DateAndTime UnpackDateTime(qint64 value) {
    return {QDate::fromJulianDay(value / MsPerDay),
            QTime::fromMSecsSinceStartOfDay(static_cast<int>(value % MsPerDay))};
}

} // namespace

// FColumns gets one empty column per field and FTypes the matching type, both indexed by column
// number.
RecordColumns::RecordColumns(const std::vector<FieldDef>& fields) : FColumns(fields.size()) {
    for (const FieldDef& f : fields)
        FTypes.push_back(f.Type);
}

void RecordColumns::AppendRow() {
    for (size_t c = 0; c < FColumns.size(); ++c) {
        if (FTypes[c] == FieldType::String)
            FColumns[c].Offsets.push_back(NullText);
        else
            FColumns[c].Numbers.push_back(NullNumber);
    }
}

bool RecordColumns::IsNull(int row, int column) const {
    const Column& c = FColumns.at(static_cast<size_t>(column));
    if (IsText(column))
        return c.Offsets.at(static_cast<size_t>(row)) == NullText;
    return c.Numbers.at(static_cast<size_t>(row)) == NullNumber;
}

qint64 RecordColumns::IntegerAt(int row, int column) const {
    const qint64 v = FColumns.at(static_cast<size_t>(column)).Numbers.at(static_cast<size_t>(row));
    return v == NullNumber ? 0 : v;
}

DateAndTime RecordColumns::DateTimeAt(int row, int column) const {
    const qint64 v = FColumns.at(static_cast<size_t>(column)).Numbers.at(static_cast<size_t>(row));
    return v == NullNumber ? DateAndTime() : UnpackDateTime(v);
}

QString RecordColumns::TextAt(int row, int column) const {
    const Column& c = FColumns.at(static_cast<size_t>(column));
    const std::uint32_t at = c.Offsets.at(static_cast<size_t>(row));
    if (at == NullText)
        return QString();
    const auto first = c.Chars.begin() + at;
    // The unit at the offset is the text's length, and its characters follow it.
    const qsizetype length = *first;
    QString text(length, Qt::Uninitialized);
    std::copy(first + 1, first + 1 + length, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

void RecordColumns::AppendTextTo(QString& out, int row, int column) const {
    const Column& c = FColumns.at(static_cast<size_t>(column));
    const std::uint32_t at = c.Offsets.at(static_cast<size_t>(row));
    if (at == NullText)
        return;
    const auto first = c.Chars.begin() + at;
    const qsizetype length = *first;
    // Texts of up to 64 units are copied through this stack buffer; longer ones go through
    // TextAt's QString.
    char16_t text[64];
    if (length > qsizetype(std::size(text))) {
        out += TextAt(row, column);
        return;
    }
    std::copy(first + 1, first + 1 + length, text);
    out.append(reinterpret_cast<const QChar*>(text), length);
}

QString RecordColumns::DisplayText(int row, int column) const {
    if (IsNull(row, column))
        return QString();
    // Only Integer and DateTime return from the switch; String falls through to TextAt below it.
    switch (FTypes[static_cast<size_t>(column)]) {
    case FieldType::Integer:
        return QString::number(IntegerAt(row, column));
    case FieldType::DateTime:
        return LocaleFormats::DateTimeText(DateTimeAt(row, column));
    case FieldType::String:
        break;
    }
    return TextAt(row, column);
}

void RecordColumns::SetNull(int row, int column) {
    Column& c = FColumns.at(static_cast<size_t>(column));
    if (IsText(column))
        c.Offsets.at(static_cast<size_t>(row)) = NullText;
    else
        c.Numbers.at(static_cast<size_t>(row)) = NullNumber;
}

void RecordColumns::SetInteger(int row, int column, qint64 value) {
    FColumns.at(static_cast<size_t>(column)).Numbers.at(static_cast<size_t>(row)) = value;
}

void RecordColumns::SetDateTime(int row, int column, const DateAndTime& value) {
    FColumns.at(static_cast<size_t>(column)).Numbers.at(static_cast<size_t>(row)) = PackDateTime(value);
}

bool RecordColumns::SetText(int row, int column, QStringView text) {
    Column& c = FColumns.at(static_cast<size_t>(column));
    // The length unit and the characters must leave the store's size below NullText, so no offset
    // can equal the null marker. For example, a store of 10 units taking 5 characters grows to 16.
    if (c.Chars.size() + static_cast<size_t>(text.size()) + 1 >= NullText)
        return false;
    // The offset is the store's size before the append, which is where the length unit lands.
    c.Offsets.at(static_cast<size_t>(row)) = static_cast<std::uint32_t>(c.Chars.size());
    c.Chars.push_back(static_cast<char16_t>(text.size()));
    const auto* p = reinterpret_cast<const char16_t*>(text.data());
    c.Chars.insert(c.Chars.end(), p, p + text.size());
    return true;
}
