/*
 * Reads and writes the cell of one column in the table's current row. Each reader first checks
 * that the table has a current row and throws RecordTableError otherwise. It reads the stored form
 * directly when the column's type matches. Otherwise it parses the cell's display text with
 * LocaleFormats and throws when that text does not parse. The setters pass only the column to the
 * table's own setters.
 */
#include "meter/records/RecordField.h"

#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"

namespace {
// A negative RecNo means there is no current row; the message names the table.
void CheckRow(const RecordTable& t) {
    if (t.RecNo() < 0)
        throw RecordTableError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(t.Name()));
}
} // namespace

bool RecordField::IsNull() const {
    CheckRow(*FTable);
    return FTable->Values().IsNull(FTable->RecNo(), FColumn);
}

QString RecordField::AsString() const {
    CheckRow(*FTable);
    return FTable->Values().DisplayText(FTable->RecNo(), FColumn);
}

int RecordField::AsInteger() const {
    CheckRow(*FTable);
    const int row = FTable->RecNo();
    switch (FTable->Fields().at(static_cast<size_t>(FColumn)).Type) {
    case FieldType::Integer:
        return static_cast<int>(FTable->Values().IntegerAt(row, FColumn));
    case FieldType::DateTime:
    case FieldType::String:
        break;
    }
    // DateTime and String cells are converted through their display text, so a String "12" reads
    // as 12. An empty cell's empty text fails ParseInteger and throws.
    const QString text = FTable->Values().DisplayText(row, FColumn);
    bool ok = false;
    const int v = LocaleFormats::ParseInteger(text, &ok);
    if (!ok)
        throw RecordTableError(
            QStringLiteral("%1 is not a valid integer value").arg(RecordTableError::Quote(text)));
    return v;
}

double RecordField::AsFloat() const {
    CheckRow(*FTable);
    const int row = FTable->RecNo();
    if (FTable->Fields().at(static_cast<size_t>(FColumn)).Type == FieldType::Integer)
        return static_cast<double>(FTable->Values().IntegerAt(row, FColumn));
    // DateTime and String cells go through ParseFloat, which expects the locale's decimal
    // separator. An empty cell fails and throws.
    const QString text = FTable->Values().DisplayText(row, FColumn);
    bool ok = false;
    const double v = LocaleFormats::ParseFloat(text, &ok);
    if (!ok)
        throw RecordTableError(
            QStringLiteral("%1 is not a valid floating point value").arg(RecordTableError::Quote(text)));
    return v;
}

DateAndTime RecordField::AsDateTime() const {
    CheckRow(*FTable);
    const int row = FTable->RecNo();
    switch (FTable->Fields().at(static_cast<size_t>(FColumn)).Type) {
    case FieldType::DateTime:
        return FTable->Values().DateTimeAt(row, FColumn);
    case FieldType::Integer:
    case FieldType::String:
        break;
    }
    // An empty Integer or String cell gives an invalid value here instead of an error, unlike
    // AsInteger and AsFloat.
    if (FTable->Values().IsNull(row, FColumn))
        return {};
    const QString text = FTable->Values().DisplayText(row, FColumn);
    const DateAndTime v = LocaleFormats::ParseDateTime(text);
    if (!v.IsValid())
        throw RecordTableError(
            QStringLiteral("%1 is not a valid date and time").arg(RecordTableError::Quote(text)));
    return v;
}

void RecordField::SetAsString(const QString& value) { FTable->SetText(FColumn, value); }
void RecordField::SetAsInteger(int value) { FTable->SetInteger(FColumn, value); }
void RecordField::SetAsDateTime(const DateAndTime& value) { FTable->SetDateTime(FColumn, value); }
void RecordField::Clear() { FTable->SetNull(FColumn); }
