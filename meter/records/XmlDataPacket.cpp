/*
 * Builds the whole packet in memory as ASCII bytes, then writes it in one piece. Build writes the
 * field metadata and a change log with one entry per row. It then writes one ROW element per
 * stored row, whose non-empty cells become attributes named after their fields. Escape and
 * DateTimeValue shape the values.
 */
#include "meter/records/XmlDataPacket.h"

#include "meter/files/FileReplacer.h"
#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"

#include <cstdio>

namespace {

const char* FieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return "i4";
    case FieldType::DateTime:
        return "dateTime";
    case FieldType::String:
        break;
    }
    return "string";
}

} // namespace

QByteArray XmlDataPacket::Escape(const QString& value) {
    QByteArray out;
    out.reserve(value.size());
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
        char32_t cp = it->unicode();
        // A surrogate pair becomes one code point and one reference, so U+1F600 gives &#128512;. A
        // lone surrogate falls to the question mark below.
        if (it->isHighSurrogate() && it + 1 != value.cend() && (it + 1)->isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        switch (cp) {
        case U'&': out += "&amp;"; continue;
        case U'<': out += "&lt;"; continue;
        case U'>': out += "&gt;"; continue;
        case U'"': out += "&quot;"; continue;
        case U'\'': out += "&apos;"; continue;
        // CR, LF, TAB and backslash become references, so the packet stays on one line.
        case U'\r': out += "&#013;"; continue;
        case U'\n': out += "&#010;"; continue;
        case U'\t': out += "&#009;"; continue;
        case U'\\': out += "&#092;"; continue;
        default: break;
        }
        // Every other non-ASCII character becomes a decimal reference, so é gives &#233;.
        if (cp < 0x20 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            out += '?'; // no XML document can carry these characters
        else if (cp < 0x80)
            out += static_cast<char>(cp);
        else
            out += "&#" + QByteArray::number(static_cast<uint>(cp)).rightJustified(3, '0') + ';';
    }
    return out;
}

QByteArray XmlDataPacket::DateTimeValue(const DateAndTime& value) {
    const QDate& d = value.Date;
    const QTime& t = value.Time;
    char buf[48];
    // Exactly midnight writes only yyyymmdd. Otherwise seconds are written as milliseconds in five
    // digits, so 14:05:07.250 gives T14:05:07250.
    if (t.msecsSinceStartOfDay() == 0)
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day());
    else
        std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d:%02d:%05d", d.year(), d.month(), d.day(), t.hour(),
                      t.minute(), t.second() * 1000 + t.msec());
    return QByteArray(buf);
}

QByteArray XmlDataPacket::Build(const RecordTable& table) {
    // StoredRows counts a row still being filled, so that row is written too.
    const int rows = table.StoredRows();
    QByteArray out;
    out.reserve(256 + rows * 120);
    out += "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (const FieldDef& f : table.Fields()) {
        out += "<FIELD attrname=\"" + Escape(f.Name) + "\" fieldtype=\"" + FieldTypeName(f.Type) + '"';
        if (f.Type == FieldType::String)
            out += " WIDTH=\"" + QByteArray::number(f.Size) + '"';
        out += "/>";
    }
    out += "</FIELDS>";
    if (rows == 0) {
        out += "<PARAMS/>";
    } else {
        out += "<PARAMS CHANGE_LOG=\"";
        // Two rows give CHANGE_LOG "1 0 4 2 0 4".
        for (int r = 1; r <= rows; ++r) {
            if (r > 1)
                out += ' ';
            out += QByteArray::number(r) + " 0 4";
        }
        out += "\"/>";
    }
    out += "</METADATA><ROWDATA>";
    for (int r = 0; r < rows; ++r) {
        out += "<ROW RowState=\"4\"";
        for (int c = 0; c < table.FieldCount(); ++c) {
            // An empty cell gets no attribute at all.
            if (table.Values().IsNull(r, c))
                continue;
            const FieldDef& f = table.Fields()[static_cast<size_t>(c)];
            out += ' ';
            out += Escape(f.Name);
            out += "=\"";
            switch (f.Type) {
            case FieldType::Integer:
                out += QByteArray::number(table.Values().IntegerAt(r, c));
                break;
            case FieldType::DateTime:
                out += DateTimeValue(table.Values().DateTimeAt(r, c));
                break;
            case FieldType::String:
                out += Escape(table.Values().TextAt(r, c));
                break;
            }
            out += '"';
        }
        out += "/>";
    }
    out += "</ROWDATA></DATAPACKET>";
    return out;
}

void XmlDataPacket::Save(const RecordTable& table, const QString& fileName) {
    const QByteArray bytes = Build(table);
    FileReplacer file(fileName);
    // Open, Write and Commit stop at the first failure.
    if (!file.Open() || !file.Write(bytes) || !file.Commit())
        throw RecordTableError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.ErrorString()));
}
