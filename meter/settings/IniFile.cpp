#include "meter/settings/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool IsSectionLine(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'));
}

QString SectionName(const QString& trimmed) {
    return trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
}

} // namespace

IniFile::IniFile(const QString& fileName) : FFileName(fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(f.readAll());
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            FLines << line;
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        FLines << line;
}

int IniFile::FindSection(const QString& section) const {
    for (int i = 0; i < FLines.size(); ++i) {
        const QString t = FLines.at(i).trimmed();
        if (IsSectionLine(t) && SectionName(t).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::FindKey(int sectionLine, const QString& key) const {
    for (int i = sectionLine + 1; i < FLines.size(); ++i) {
        const QString t = FLines.at(i).trimmed();
        if (IsSectionLine(t))
            break;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    const int s = FindSection(section);
    return s >= 0 && FindKey(s, key) >= 0;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const int s = FindSection(section);
    if (s < 0)
        return defaultValue;
    const int k = FindKey(s, key);
    if (k < 0)
        return defaultValue;
    const QString& line = FLines.at(k);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int IniFile::ParseInteger(const QString& text, bool* ok) {
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s.remove(0, 2);
    }
    bool good = !s.isEmpty();
    for (QChar c : s)
        if (!(c.isDigit() || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c))) || c.unicode() > 127)
            good = false;
    qint64 v = 0;
    if (good) {
        bool parsed = false;
        const qulonglong u = s.toULongLong(&parsed, base);
        good = parsed;
        if (good && base == 16) {
            // Hexadecimal spells the 32-bit pattern: $FFFFFFFF is -1.
            good = u <= 0xFFFFFFFFULL;
            v = static_cast<qint32>(static_cast<quint32>(u));
        } else if (good) {
            good = u <= 0x80000000ULL;
            v = static_cast<qint64>(u);
        }
        if (negative)
            v = -v;
        if (good && (v < INT32_MIN || v > INT32_MAX))
            good = false;
    }
    if (ok)
        *ok = good;
    return good ? static_cast<int>(v) : 0;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    const int v = ParseInteger(ReadString(section, key, QString()), &ok);
    return ok ? v : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    int s = FindSection(section);
    if (s < 0) {
        FLines << QLatin1Char('[') + section + QLatin1Char(']');
        FLines << key + QLatin1Char('=') + value;
    } else if (const int k = FindKey(s, key); k >= 0) {
        const QString& line = FLines.at(k);
        FLines[k] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
    } else {
        // After the section's last key line (blank lines and comments before the next section stay below it).
        int at = s + 1;
        for (int i = s + 1; i < FLines.size(); ++i) {
            const QString t = FLines.at(i).trimmed();
            if (IsSectionLine(t))
                break;
            if (t.contains(QLatin1Char('=')))
                at = i + 1;
        }
        FLines.insert(at, key + QLatin1Char('=') + value);
    }
    Save();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::Save() const {
    QByteArray bytes;
    for (const QString& line : FLines)
        bytes += line.toUtf8() + "\r\n";
    QSaveFile f(FFileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw IniWriteError(FFileName);
}
