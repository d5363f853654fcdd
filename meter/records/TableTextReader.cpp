#include "meter/records/TableTextReader.h"

#include "meter/records/RecordTableError.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 BlockBytes = 8 * 1024 * 1024;

// Closes the file however the read ends.
class FileHandle {
public:
    explicit FileHandle(int fd) : FFd(fd) {}
    ~FileHandle() {
        if (FFd >= 0)
            ::close(FFd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

QString TooLarge(const QString& fileName) {
    return QStringLiteral("Cannot import file \"%1\": it is larger than %2 MB")
        .arg(fileName)
        .arg(TableTextReader::MaxBytes / (1024 * 1024));
}

} // namespace

TableTextReader::TableTextReader(const QString& fileName, const std::function<void()>& keepResponsive) {
    // Opened without waiting, so that a FIFO without a writer cannot hang the window; only a
    // regular file is read (a device such as /dev/zero never ends, a pipe may never send).
    const QByteArray path = QFile::encodeName(fileName);
    FileHandle file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Fd() < 0)
        throw RecordTableError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, qt_error_string(errno)));
    struct stat info {};
    if (::fstat(file.Fd(), &info) != 0)
        throw RecordTableError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, qt_error_string(errno)));
    if (!S_ISREG(info.st_mode))
        throw RecordTableError(
            QStringLiteral("Cannot import file \"%1\": it is not a regular file").arg(fileName));
    if (info.st_size > MaxBytes)
        throw RecordTableError(TooLarge(fileName));
    ::fcntl(file.Fd(), F_SETFL, ::fcntl(file.Fd(), F_GETFL) & ~O_NONBLOCK);

    // Never more than the limit, even when the file grows while it is read.
    qint64 total = 0;
    for (;;) {
        // Blocks no larger than what is left of the file (and one byte more, to see it end).
        const qint64 wanted = std::min({BlockBytes, MaxBytes + 1 - total,
                                        std::max<qint64>(info.st_size - total + 1, 64 * 1024)});
        QByteArray block(static_cast<qsizetype>(wanted), Qt::Uninitialized);
        qsizetype filled = 0;
        while (filled < block.size()) {
            const ssize_t n =
                ::read(file.Fd(), block.data() + filled, static_cast<size_t>(block.size() - filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw RecordTableError(
                    QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, qt_error_string(errno)));
            if (n == 0)
                break;
            filled += n;
        }
        total += filled;
        if (total > MaxBytes)
            throw RecordTableError(TooLarge(fileName));
        if (filled == 0)
            break;
        block.truncate(filled);
        FBlocks.push_back(std::move(block));
        if (keepResponsive)
            keepResponsive();
    }
    Start();
}

TableTextReader TableTextReader::FromBytes(const QByteArray& bytes, qsizetype blockBytes) {
    TableTextReader reader;
    const qsizetype step = blockBytes > 0 ? blockBytes : std::max<qsizetype>(bytes.size(), 1);
    for (qsizetype at = 0; at < bytes.size(); at += step)
        reader.FBlocks.push_back(bytes.mid(at, step));
    reader.Start();
    return reader;
}

void TableTextReader::Start() {
    QByteArray head; // enough bytes for any byte-order mark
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
        if (end == size) {
            // The line goes on in the next block.
            FLine += QStringView(text + FPos, size - FPos);
            FHasCarry = true;
            FPos = size;
            continue;
        }
        const QStringView segment(text + FPos, end - FPos);
        FPos = end + 1;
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
