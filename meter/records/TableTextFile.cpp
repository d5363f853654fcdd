#include "meter/records/TableTextFile.h"

#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

QString TableTextFile::HeaderLine(const RecordTable& table) {
    QStringList labels;
    for (const FieldDef& f : table.Fields())
        labels << f.Name.trimmed();
    return labels.join(QLatin1Char('\t'));
}

QString TableTextFile::RowLine(const RecordTable& table, int row) {
    QString line;
    for (int c = 0; c < table.FieldCount(); ++c) {
        if (c > 0)
            line += QLatin1Char('\t');
        if (table.Fields()[static_cast<size_t>(c)].Type == FieldType::Integer)
            line += QString::number(table.IntegerAt(row, c));
        else
            line += table.DisplayText(row, c).trimmed();
    }
    return line;
}

bool TableTextFile::Save(RecordTable& table, const QString& fileName) {
    QString text = HeaderLine(table) + QLatin1String("\r\n");
    table.First();
    table.DisableControls();
    try {
        while (!table.Eof()) {
            text += RowLine(table, table.RecNo());
            text += QLatin1String("\r\n");
            table.Next();
        }
    } catch (...) {
        table.EnableControls();
        throw;
    }
    table.EnableControls();

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

QStringList TableTextFile::ReadLines(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw RecordTableError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    if (file.size() > MaxImportBytes)
        throw RecordTableError(QStringLiteral("Cannot import file \"%1\": it is larger than %2 MB")
                                   .arg(fileName)
                                   .arg(MaxImportBytes / (1024 * 1024)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RecordTableError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));

    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (const auto bom = QStringConverter::encodingForData(bytes))
        encoding = *bom;
    QStringDecoder decoder(encoding); // drops the byte-order mark
    const QString text = decoder.decode(bytes);

    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QStringList TableTextFile::SplitCommaText(const QString& input) {
    // A NUL ends the line, as it ends a C string.
    const qsizetype nul = input.indexOf(QChar(0));
    const QString line = nul >= 0 ? input.left(nul) : input;
    const qsizetype n = line.size();
    auto isSpace = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; };
    QStringList tokens;
    qsizetype i = 0;
    while (i < n && isSpace(line.at(i)))
        ++i;
    while (i < n) {
        QString token;
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        token += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i; // the closing quote
                    break;
                }
                token += line.at(i++);
            }
        } else {
            const qsizetype begin = i;
            while (i < n && line.at(i).unicode() > 32 && line.at(i) != QLatin1Char(','))
                ++i;
            token = line.mid(begin, i - begin);
        }
        tokens << token;
        while (i < n && isSpace(line.at(i)))
            ++i;
        if (i < n && line.at(i) == QLatin1Char(',')) {
            if (i == n - 1)
                tokens << QString();
            ++i;
            while (i < n && isSpace(line.at(i)))
                ++i;
        }
    }
    return tokens;
}

QStringList TableTextFile::SplitTabFields(const QString& line) {
    QStringList fields = line.split(QLatin1Char('\t'));
    for (QString& f : fields)
        f = f.trimmed();
    return fields;
}
