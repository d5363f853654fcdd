#include "meter/files/FileReplacer.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a name stands for: links followed (also a link to a file not made yet), at most as
// deep as the system follows them.
QString FollowLinks(const QString& fileName) {
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

} // namespace

FileReplacer::FileReplacer(const QString& fileName) : FFileName(fileName) {}

FileReplacer::~FileReplacer() {
    Discard();
}

void FileReplacer::Discard() {
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
    if (!FBeside.isEmpty())
        ::unlink(FBeside.constData());
    FBeside.clear();
    FPending.clear();
}

bool FileReplacer::Fail(int error) {
    return Fail(qt_error_string(error));
}

bool FileReplacer::Fail(const QString& text) {
    FFailed = true;
    FError = text;
    return false;
}

bool FileReplacer::Open() {
    Discard();
    FFailed = false;
    FInPlace = false;
    FError.clear();
    FTarget = QFile::encodeName(FollowLinks(FFileName));
    if (FTarget.isEmpty())
        return Fail(ENOENT);

    struct stat old {};
    const bool exists = ::stat(FTarget.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Fail(EISDIR);
    // Moving a new file over a device or a FIFO would put a plain file in its place.
    if (exists && !S_ISREG(old.st_mode))
        return Fail(QStringLiteral("Not a regular file"));
    // A file the user may not write is not replaced behind its back.
    if (exists && ::access(FTarget.constData(), W_OK) != 0)
        return Fail(errno);

    int besideError = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name =
            FTarget + '.' + QByteArray::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36);
        FFd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FFd >= 0) {
            FBeside = name;
            // The new file keeps the rights of the one it replaces.
            if (exists)
                ::fchmod(FFd, old.st_mode & 07777);
            return true;
        }
        besideError = errno;
        if (besideError != EEXIST)
            break;
    }
    if (!exists)
        return Fail(besideError);
    return OpenInPlace(besideError);
}

bool FileReplacer::OpenInPlace(int besideError) {
    // Opened without waiting and without cutting it: nothing of the old file changes before
    // Commit. (It was a regular file a moment ago; it must still be one.)
    FFd = ::open(FTarget.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (FFd < 0)
        return Fail(errno == ENOENT ? besideError : errno);
    struct stat info {};
    if (::fstat(FFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Discard();
        return Fail(QStringLiteral("Not a regular file"));
    }
    ::fcntl(FFd, F_SETFL, ::fcntl(FFd, F_GETFL) & ~O_NONBLOCK);
    FInPlace = true;
    return true;
}

bool FileReplacer::WriteAll(const char* data, qsizetype size) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(FFd, data + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(errno);
        if (n == 0)
            return Fail(EIO);
        done += n;
    }
    return true;
}

bool FileReplacer::Write(const QByteArray& bytes) {
    if (FFailed || FFd < 0)
        return false;
    if (FInPlace) {
        FPending += bytes;
        return true;
    }
    return WriteAll(bytes.constData(), bytes.size());
}

bool FileReplacer::Commit() {
    if (FFailed || FFd < 0) {
        Discard();
        return false;
    }
    bool ok = true;
    if (FInPlace) {
        const qint64 size = FPending.size();
        // All the room first: when the disk cannot hold the new bytes, the old ones stay.
        if (size > 0) {
            const int error = ::posix_fallocate(FFd, 0, size);
            if (error != 0)
                ok = Fail(error);
        }
        ok = ok && WriteAll(FPending.constData(), FPending.size());
        if (ok && ::ftruncate(FFd, size) != 0)
            ok = Fail(errno);
    }
    // A disk that fills up may tell only now (a network file system does).
    if (ok && ::fsync(FFd) != 0 && errno != EINVAL)
        ok = Fail(errno);
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0 && ok)
        ok = Fail(errno);
    if (ok && !FInPlace) {
        if (::rename(FBeside.constData(), FTarget.constData()) != 0)
            ok = Fail(errno);
        else
            FBeside.clear();
    }
    Discard();
    return ok;
}
