#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

// Failure to write an ini file; the message is "Unable to write to <path>".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& path)
        : std::runtime_error(QStringLiteral("Unable to write to %1").arg(path).toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// A settings file in the ini layout: "[section]" lines and "key=value" lines, section and key
// names matched without regard to case. Opening never fails: only a regular file of at most
// MaxBytes is read; a missing one reads as empty, and so does one that is there but cannot be
// read (a FIFO, a device, a file too large), which is then never written over.
// Every write updates the file at once and changes only the value of the key written: every other
// byte (foreign sections in any encoding, comments, line ends, even binary junk) stays exactly as
// it was. New keys go after the last key of their section, a new section at the end; added lines
// end with CR LF.
class IniFile {
public:
    static constexpr qint64 MaxBytes = 1024 * 1024;

    explicit IniFile(const QString& fileName);

    QString FileName() const { return FFileName; }
    bool ValueExists(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal with an optional sign, or hexadecimal after "$", "0x" or "0X"; anything else, or a
    // number outside 32 bits, gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Throws IniWriteError when the file cannot be written, or was there but could not be read.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // The integer rule of ReadInteger; ok tells whether the text was an integer.
    static int ParseInteger(const QString& text, bool* ok);

private:
    // One line of the file as bytes, and the line end that followed it ("\r\n", "\r", "\n" or
    // none for a last line without one).
    struct Line {
        QByteArray Text;
        QByteArray End;
    };

    // Index of the section's header line, -1 when missing.
    int FindSection(const QString& section) const;
    // Index of the key's line in the section starting at header line `sectionLine`, -1 when missing.
    int FindKey(int sectionLine, const QString& key) const;
    void Insert(int at, const QByteArray& text);
    void Save() const;

    QString FFileName;
    bool FUnread = false; // the file is there but was not read
    QByteArray FBom;      // a UTF-8 byte-order mark in front of the first line, kept as it was
    std::vector<Line> FLines;
};
