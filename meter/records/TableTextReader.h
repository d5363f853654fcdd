#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <deque>
#include <functional>

// Reads a text file for the import: a regular file of at most MaxBytes bytes, read whole before
// anything is imported (a file that cannot be read imports nothing), then handed out line by
// line. A byte-order mark selects UTF-8 or UTF-16, otherwise the text is UTF-8; a line ends at
// CR LF, CR or LF; an empty last line is not counted.
//
// The bytes are kept in blocks and each block is let go once its lines are handed out, so that a
// large file does not stay in memory beside the rows made from it.
class TableTextReader {
public:
    static constexpr qint64 MaxBytes = 256LL * 1024 * 1024;

    // Reads the file; throws RecordTableError when it is no regular file, cannot be read or is
    // larger than MaxBytes. keepResponsive runs between blocks of the read.
    explicit TableTextReader(const QString& fileName, const std::function<void()>& keepResponsive = {});
    // The text of a file already in memory, in blocks of blockBytes (0: one block).
    static TableTextReader FromBytes(const QByteArray& bytes, qsizetype blockBytes = 0);

    // The next line; false at the end. The view is valid until the next call.
    bool NextLine(QStringView* line);

private:
    TableTextReader() = default;
    void Start();
    bool Decode();

    std::deque<QByteArray> FBlocks; // the bytes not decoded yet
    QStringDecoder FDecoder;
    QString FText; // decoded text not handed out yet, from FPos
    qsizetype FPos = 0;
    QString FLine; // a line that runs over the end of a decoded block
    bool FHasCarry = false;
    QString FOut;         // the last such line handed out
    bool FSkipLf = false; // the last block ended in CR: an LF at the start of the next belongs to it
};
