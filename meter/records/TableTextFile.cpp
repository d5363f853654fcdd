/*
 * Writes a record table as tab-separated UTF-8 text and splits import lines into fields. Save
 * walks the table with First and Next. AppendRowLine formats each row into a buffer, which goes to
 * a FileReplacer as UTF-8 a block at a time. Each splitter comes in two forms: a QStringList form
 * that copies, and a Fields form that keeps views into the line. ForEachCommaToken serves both
 * comma forms.
 */
#include "meter/records/TableTextFile.h"

#include "meter/files/FileReplacer.h"
#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TableTextReader.h"

#include <algorithm>

namespace {

bool IsSeparator(char16_t c) {
    return c >= 1 && c <= 32;
}

// Calls token(view, index) for each token of the comma-text rule until it returns false. A quoted
// token with doubled quotes is unquoted into storage(index) first.
template <typename Token, typename Storage>
void ForEachCommaToken(QStringView input, Token token, Storage storage) {
    // A NUL ends the line, as it ends a C string.
    const qsizetype nul = input.indexOf(QChar(0));
    const QStringView line = nul >= 0 ? input.left(nul) : input;
    const qsizetype n = line.size();
    qsizetype i = 0;
    int index = 0;
    while (i < n && IsSeparator(line[i].unicode()))
        ++i;
    while (i < n) {
        QStringView view;
        // A quoted token stays a view into the line unless it holds a doubled quote. Only then is
        // it copied into storage(index) and built up one character at a time, so "a""b" gives a"b.
        // An unclosed quote leaves end at n, and the token runs to the end of the line.
        if (line[i] == u'"') {
            const qsizetype begin = ++i;
            QString* unquoted = nullptr;
            qsizetype end = n;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        if (!unquoted) {
                            unquoted = &storage(index);
                            *unquoted = line.mid(begin, i - begin).toString();
                        }
                        *unquoted += u'"';
                        i += 2;
                        continue;
                    }
                    end = i++; // the closing quote
                    break;
                }
                if (unquoted)
                    *unquoted += line[i];
                ++i;
            }
            view = unquoted ? QStringView(*unquoted) : line.mid(begin, end - begin);
        } else {
            const qsizetype begin = i;
            // An unquoted token stops at any blank, control character or comma; a quote inside it
            // is kept, so ab"c stays ab"c.
            while (i < n && line[i].unicode() > 32 && line[i] != u',')
                ++i;
            view = line.mid(begin, i - begin);
        }
        if (!token(view, index++))
            return;
        while (i < n && IsSeparator(line[i].unicode()))
            ++i;
        // A comma that is the last character gives a final empty token, so "a," gives a and an
        // empty token. Two commas in a row give an empty token because the next round reads an
        // unquoted token of length zero.
        if (i < n && line[i] == u',') {
            if (i == n - 1 && !token(QStringView(), index++))
                return;
            ++i;
            while (i < n && IsSeparator(line[i].unicode()))
                ++i;
        }
    }
}

// Digits are collected lowest first and appended in reverse, so -305 is gathered as 5, 0, 3 and
// written as -305. The magnitude is 0 minus the value in unsigned arithmetic, so the most negative
// qint64 converts without overflow.
void AppendNumber(QString& out, qint64 value) {
    char16_t digits[24];
    int n = 0;
    const bool negative = value < 0;
    quint64 v = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    do {
        digits[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (negative)
        out += u'-';
    while (n > 0)
        out += QChar(digits[--n]);
}

// Trims what was appended to out from position from, as QString::trimmed would.
void TrimFrom(QString& out, qsizetype from) {
    qsizetype end = out.size();
    while (end > from && out.at(end - 1).isSpace())
        --end;
    out.truncate(end);
    qsizetype begin = from;
    while (begin < end && out.at(begin).isSpace())
        ++begin;
    if (begin > from)
        out.remove(from, begin - from);
}

// The values of one row, joined by TABs.
void AppendRowLine(QString& out, const RecordTable& table, int row,
                   LocaleFormats::DateTimeTextWriter& dates) {
    for (int c = 0; c < table.FieldCount(); ++c) {
        if (c > 0)
            out += u'\t';
        const qsizetype from = out.size();
        switch (table.Fields()[static_cast<size_t>(c)].Type) {
        // Integer cells skip the trimming below, since digits and a minus sign hold no blanks.
        case FieldType::Integer:
            AppendNumber(out, table.Values().IntegerAt(row, c));
            continue;
        case FieldType::DateTime: {
            const DateAndTime value = table.Values().DateTimeAt(row, c);
            if (value.IsValid())
                dates.Append(out, value);
            break;
        }
        case FieldType::String:
            table.Values().AppendTextTo(out, row, c);
            break;
        }
        // Only this cell's own text is trimmed, and only when it starts or ends with a blank, so
        // most cells cost no extra pass.
        if (out.size() > from && (out.at(from).isSpace() || out.back().isSpace()))
            TrimFrom(out, from);
    }
}

} // namespace

QString TableTextFile::HeaderLine(const RecordTable& table) {
    QStringList labels;
    for (const FieldDef& f : table.Fields())
        labels << f.Name.trimmed();
    return labels.join(QLatin1Char('\t'));
}

QString TableTextFile::RowLine(const RecordTable& table, int row) {
    QString line;
    LocaleFormats::DateTimeTextWriter dates;
    AppendRowLine(line, table, row, dates);
    return line;
}

bool TableTextFile::Save(RecordTable& table, const QString& fileName, QString* error) {
    // The file is made while the rows are walked, a block at a time; it replaces the old one only
    // when all of it is written. The walk runs also when the file cannot be made.
    FileReplacer file(fileName);
    bool ok = file.Open();
    QString text;
    // Block counts UTF-16 characters, not bytes. The reservation is capped at one block plus 1024
    // from 2047 rows up, which leaves room for the line that carries the text past Block. With 10
    // rows it is 11 × 128 + 1024 = 2432.
    constexpr qsizetype Block = 256 * 1024;
    // Room for the first block, or for a small table's lines, not more: a short save stays cheap.
    text.reserve(std::min<qsizetype>(Block, qsizetype(table.StoredRows() + 1) * 128) + 1024);
    auto flush = [&] {
        if (ok) {
            const QByteArray bytes = text.toUtf8();
            ok = file.Write(bytes);
        }
        text.clear();
    };
    // The mark is one character of the text and becomes three bytes at the start of the first
    // UTF-8 block.
    text += QChar(0xFEFF); // the byte-order mark: spreadsheets then read the text as UTF-8
    text += HeaderLine(table);
    text += QLatin1String("\r\n");
    LocaleFormats::DateTimeTextWriter dates;
    table.First();
    {
        // The views are resumed when this scope ends, even if formatting a row throws, and always
        // before the last flush and the commit.
        SuspendedViews suspended(table);
        while (!table.Eof()) {
            if (ok) {
                AppendRowLine(text, table, table.RecNo(), dates);
                text += QLatin1String("\r\n");
                if (text.size() >= Block)
                    flush();
            }
            table.Next();
        }
    }
    flush();
    ok = ok && file.Commit();
    if (!ok && error)
        *error = file.ErrorString();
    return ok;
}

QStringList TableTextFile::ReadLines(const QString& fileName) {
    TableTextReader reader(fileName);
    QStringList lines;
    QStringView line;
    // Each view is copied because it is valid only until the next NextLine call.
    while (reader.NextLine(&line))
        lines << line.toString();
    return lines;
}

QStringList TableTextFile::SplitCommaText(const QString& line) {
    QStringList tokens;
    QString storage;
    // One storage string serves every token, since each token is copied into the list before the
    // next can overwrite it.
    ForEachCommaToken(
        line,
        [&](QStringView token, int) {
            tokens << token.toString();
            return true;
        },
        [&](int) -> QString& { return storage; });
    return tokens;
}

QStringList TableTextFile::SplitTabFields(const QString& line) {
    // split keeps empty parts, so a\t\tb gives a, an empty field and b, and an empty line gives
    // one empty field.
    QStringList fields = line.split(QLatin1Char('\t'));
    for (QString& f : fields)
        f = f.trimmed();
    return fields;
}

void TableTextFile::CommaTextTokens(QStringView line, Fields& fields) {
    fields.Clear();
    // Each index has its own Unquoted string, so all fields' views stay valid together. Returning
    // false at Max stops the scan, and the rest of the line is never tokenized.
    ForEachCommaToken(
        line,
        [&](QStringView token, int index) {
            if (index >= Fields::Max)
                return false;
            fields.At[index] = token;
            fields.Count = index + 1;
            return fields.Count < Fields::Max;
        },
        [&](int index) -> QString& { return fields.Unquoted[index]; });
}

void TableTextFile::TabFields(QStringView line, Fields& fields) {
    fields.Clear();
    qsizetype begin = 0;
    for (;;) {
        const qsizetype tab = line.indexOf(u'\t', begin);
        // An empty line still gives Count 1 with one empty field. The Max-th field ends at its own
        // TAB, and the rest of the line is dropped.
        fields.At[fields.Count++] = line.mid(begin, (tab < 0 ? line.size() : tab) - begin).trimmed();
        if (tab < 0 || fields.Count == Fields::Max)
            return;
        begin = tab + 1;
    }
}
