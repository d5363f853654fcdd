#include "meter/settings/IniFile.h"

#include "meter/files/FileReplacer.h"
#include "meter/files/RegularFileReader.h"

#include <cerrno>

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");

bool IsSectionLine(const QByteArray& trimmed) {
    return trimmed.startsWith('[') && trimmed.contains(']');
}

QByteArray SectionName(const QByteArray& trimmed) {
    return trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed();
}

// Names are compared as ASCII without regard to case; other bytes must match exactly.
bool SameName(const QByteArray& name, const QString& wanted) {
    return name.compare(wanted.toUtf8(), Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString& fileName) : FFileName(fileName) {
    QByteArray bytes;
    const auto read = RegularFileReader::ReadAll(fileName, MaxBytes, &bytes);
    if (!read.Ok()) {
        // A missing file reads as empty and may be made. Anything else that is there but cannot
        // be read (a FIFO, a device, a huge file) reads as empty too, and is never written over:
        // what it holds was not read, so it could not be kept.
        FUnread = !(read.Outcome == RegularFileReader::Status::CannotOpen &&
                    (read.Error == ENOENT || read.Error == ENOTDIR));
        return;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        FBom = bytes.left(3);
        bytes.remove(0, 3);
    }
    qsizetype begin = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype endLength = c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n' ? 2 : 1;
        FLines.push_back({bytes.mid(begin, i - begin), bytes.mid(i, endLength)});
        i += endLength - 1;
        begin = i + 1;
    }
    if (begin < bytes.size())
        FLines.push_back({bytes.mid(begin), QByteArray()});
}

int IniFile::FindSection(const QString& section) const {
    for (int i = 0; i < static_cast<int>(FLines.size()); ++i) {
        const QByteArray t = FLines[static_cast<size_t>(i)].Text.trimmed();
        if (IsSectionLine(t) && SameName(SectionName(t), section))
            return i;
    }
    return -1;
}

int IniFile::FindKey(int sectionLine, const QString& key) const {
    for (int i = sectionLine + 1; i < static_cast<int>(FLines.size()); ++i) {
        const QByteArray t = FLines[static_cast<size_t>(i)].Text.trimmed();
        if (IsSectionLine(t))
            break;
        const qsizetype eq = t.indexOf('=');
        if (eq > 0 && SameName(t.left(eq).trimmed(), key))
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
    const QByteArray& line = FLines[static_cast<size_t>(k)].Text;
    return QString::fromUtf8(line.mid(line.indexOf('=') + 1).trimmed());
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
    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();
    const int s = FindSection(section);
    if (s < 0) {
        Insert(static_cast<int>(FLines.size()), '[' + section.toUtf8() + ']');
        Insert(static_cast<int>(FLines.size()), entry);
    } else if (const int k = FindKey(s, key); k >= 0) {
        QByteArray& line = FLines[static_cast<size_t>(k)].Text;
        line = line.left(line.indexOf('=') + 1) + value.toUtf8();
    } else {
        // After the section's last key line (blank lines and comments before the next section stay below it).
        int at = s + 1;
        for (int i = s + 1; i < static_cast<int>(FLines.size()); ++i) {
            const QByteArray t = FLines[static_cast<size_t>(i)].Text.trimmed();
            if (IsSectionLine(t))
                break;
            if (t.contains('='))
                at = i + 1;
        }
        Insert(at, entry);
    }
    Save();
}

void IniFile::Insert(int at, const QByteArray& text) {
    // A line after a last line without a line end needs one in between.
    if (at > 0 && FLines[static_cast<size_t>(at - 1)].End.isEmpty())
        FLines[static_cast<size_t>(at - 1)].End = CrLf;
    FLines.insert(FLines.begin() + at, Line{text, CrLf});
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::Save() const {
    if (FUnread)
        throw IniWriteError(FFileName);
    QByteArray bytes = FBom;
    for (const Line& line : FLines)
        bytes += line.Text + line.End;
    // Written beside the file and then put in its place, so that a failure leaves the old file
    // whole; a folder where no new file can be made (read-only, with a writable file in it) still
    // lets the file itself be rewritten.
    FileReplacer file(FFileName);
    if (!file.Open() || !file.Write(bytes) || !file.Commit())
        throw IniWriteError(FFileName);
}
