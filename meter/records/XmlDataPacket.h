#pragma once

#include <QByteArray>
#include <QString>

class RecordTable;
struct DateAndTime;

// The client-dataset XML data packet of a record table: every row an inserted row of an unmerged
// change log. The bytes are plain ASCII (other characters as numeric character references), on
// one line after the declaration and two blanks, with no byte-order mark.
class XmlDataPacket {
public:
    static QByteArray Build(const RecordTable& table);
    // Writes the packet to fileName, replacing a file of that name. Throws RecordTableError when
    // the file cannot be written; a file that was there then stays as it was.
    static void Save(const RecordTable& table, const QString& fileName);

    // Attribute value escaping and the date-time form of the packet.
    static QByteArray Escape(const QString& value);
    static QByteArray DateTimeValue(const DateAndTime& value);
};
