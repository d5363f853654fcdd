/*
 * Reads a bounded regular file in blocks and hands each block on. Read opens the file without
 * blocking, checks its type and size on the open descriptor, then clears O_NONBLOCK so later reads
 * wait normally. FileHandle closes the descriptor on every return. Blocks are read until one comes
 * back empty. ReadAll gathers them into one array through Read's callback.
 */
#include "meter/files/RegularFileReader.h"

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

RegularFileReader::Result Failed(RegularFileReader::Status status, int error = 0) {
    return {status, error};
}

} // namespace

QString RegularFileReader::Result::ErrorText() const {
    return qt_error_string(Error);
}

RegularFileReader::Result RegularFileReader::Read(const QString& fileName, qint64 maxBytes,
                                                  const std::function<void(QByteArray&&)>& onBlock,
                                                  const std::function<void()>& keepResponsive) {
    const QByteArray path = QFile::encodeName(fileName);
    FileHandle file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Fd() < 0)
        return Failed(Status::CannotOpen, errno);
    struct stat info {};
    if (::fstat(file.Fd(), &info) != 0)
        return Failed(Status::CannotRead, errno);
    if (!S_ISREG(info.st_mode))
        return Failed(Status::NotRegular);
    if (info.st_size > maxBytes)
        return Failed(Status::TooLarge);
    ::fcntl(file.Fd(), F_SETFL, ::fcntl(file.Fd(), F_GETFL) & ~O_NONBLOCK);

    qint64 total = 0;
    for (;;) {
        // Blocks no larger than what is left of the file (and one byte more, to see it end).
        const qint64 wanted = std::min(
            {BlockBytes, maxBytes + 1 - total, std::max<qint64>(info.st_size - total + 1, 64 * 1024)});
        // Example: a 100-byte file with maxBytes 1 MiB asks for min(8 MiB, 1 MiB + 1, max(101, 64
        // KiB)) = 64 KiB. The read gets 100 bytes and then end of file; the next pass gets 0 bytes
        // and stops the loop.
        QByteArray block(static_cast<qsizetype>(wanted), Qt::Uninitialized);
        qsizetype filled = 0;
        while (filled < block.size()) {
            const ssize_t n =
                ::read(file.Fd(), block.data() + filled, static_cast<size_t>(block.size() - filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Failed(Status::CannotRead, errno);
            // End of file ends this block early; the block of zero bytes on the following pass
            // ends the whole read.
            if (n == 0)
                break;
            filled += n;
        }
        total += filled;
        // Each block asks for at most maxBytes + 1 - total bytes, so total passes the bound by at
        // most one byte, which shows the file grew past it after fstat.
        if (total > maxBytes)
            return Failed(Status::TooLarge);
        if (filled == 0)
            break;
        block.truncate(filled);
        onBlock(std::move(block));
        if (keepResponsive)
            keepResponsive();
    }
    return {};
}

RegularFileReader::Result RegularFileReader::ReadAll(const QString& fileName, qint64 maxBytes,
                                                     QByteArray* bytes) {
    bytes->clear();
    // The first block is moved in whole, so a file read in a single block is not copied again.
    const Result result = Read(fileName, maxBytes, [bytes](QByteArray&& block) {
        if (bytes->isEmpty())
            *bytes = std::move(block);
        else
            *bytes += block;
    });
    // A failure after some blocks arrived would leave part of the file here, so the caller gets
    // either nothing or the whole file.
    if (!result.Ok())
        bytes->clear();
    return result;
}
