/*
 * Turns a file into lines for the import. The constructor reads the whole file into a queue of
 * byte blocks and throws on any failure before a line is handed out. Start picks the decoder from
 * a byte-order mark. NextLine decodes one block at a time with that one stateful decoder and frees
 * each block as it goes. A line crossing a block boundary is joined in FLine and handed out from
 * FOut.
 */
#include "meter/records/TableTextReader.h"

#include "meter/files/RegularFileReader.h"
#include "meter/records/RecordTableError.h"

#include <algorithm>

namespace {

QString TooLarge(const QString& fileName) {
    return QStringLiteral("Cannot import file \"%1\": it is larger than %2 MB")
        .arg(fileName)
        .arg(TableTextReader::MaxBytes / (1024 * 1024));
}

} // namespace

TableTextReader::TableTextReader(const QString& fileName, const std::function<void()>& keepResponsive) {
    using Status = RegularFileReader::Status;
    const auto result = RegularFileReader::Read(
        fileName, MaxBytes, [this](QByteArray&& block) { FBlocks.push_back(std::move(block)); },
        keepResponsive);
    switch (result.Outcome) {
    case Status::Read:
        break;
    case Status::CannotOpen:
        throw RecordTableError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, result.ErrorText()));
    case Status::CannotRead:
        throw RecordTableError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, result.ErrorText()));
    case Status::NotRegular:
        throw RecordTableError(
            QStringLiteral("Cannot import file \"%1\": it is not a regular file").arg(fileName));
    case Status::TooLarge:
        throw RecordTableError(TooLarge(fileName));
    }
    Start();
}

TableTextReader TableTextReader::FromBytes(const QByteArray& bytes, qsizetype blockBytes) {
    TableTextReader reader;
    // blockBytes 0 makes the whole input one block. The max with 1 keeps step positive, so empty
    // input gives no blocks and NextLine returns false at once. Ten bytes in blocks of 4 give
    // blocks of 4, 4 and 2.
    const qsizetype step = blockBytes > 0 ? blockBytes : std::max<qsizetype>(bytes.size(), 1);
    for (qsizetype at = 0; at < bytes.size(); at += step)
        reader.FBlocks.push_back(bytes.mid(at, step));
    reader.Start();
    return reader;
}

void TableTextReader::Start() {
    QByteArray head; // enough bytes for any byte-order mark
    // With tiny blocks (blockBytes 1) a mark spans several blocks, so up to four bytes are
    // gathered across them.
    for (auto it = FBlocks.begin(); it != FBlocks.end() && head.size() < 4; ++it)
        head += it->left(4 - head.size());
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (const auto bom = QStringConverter::encodingForData(head))
        encoding = *bom;
    FDecoder = QStringDecoder(encoding); // drops the byte-order mark
}

bool TableTextReader::Decode() {
    if (FBlocks.empty())
        return false;
    // A block holding only part of a character decodes to empty text, and NextLine then decodes
    // the next one. Replacing FText ends every view into it.
    FText = FDecoder.decode(FBlocks.front());
    FBlocks.pop_front();
    FPos = 0;
    return true;
}

bool TableTextReader::NextLine(QStringView* line) {
    for (;;) {
        if (FPos >= FText.size()) {
            FText.clear();
            if (Decode())
                continue;
            // Text ending in a line break leaves nothing carried, so "a\r\n" gives one line and no
            // empty last line.
            if (!FHasCarry)
                return false;
            FOut = std::move(FLine);
            FLine.clear();
            FHasCarry = false;
            *line = FOut;
            return true;
        }
        if (FSkipLf) {
            FSkipLf = false;
            if (FText.at(FPos) == u'\n') {
                ++FPos;
                continue;
            }
        }
        const char16_t* text = reinterpret_cast<const char16_t*>(FText.constData());
        const qsizetype size = FText.size();
        qsizetype end = FPos;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        // The rest is copied because FText is about to be replaced by the next block.
        if (end == size) {
            // The line goes on in the next block.
            FLine += QStringView(text + FPos, size - FPos);
            FHasCarry = true;
            FPos = size;
            continue;
        }
        const QStringView segment(text + FPos, end - FPos);
        FPos = end + 1;
        // CR LF is one break. When the CR ends a block, FSkipLf drops a leading LF of the next, so
        // blocks "x\r" and "\ny" give x and y.
        if (text[end] == u'\r') {
            if (FPos < size) {
                if (text[FPos] == u'\n')
                    ++FPos;
            } else {
                FSkipLf = true;
            }
        }
        if (!FHasCarry) {
            *line = segment;
            return true;
        }
        FOut = std::move(FLine);
        FOut += segment;
        FLine.clear();
        FHasCarry = false;
        *line = FOut;
        return true;
    }
}
