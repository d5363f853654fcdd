#include "meter/files/FileReplacer.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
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

// A name of its own for the new file beside the old one: short, whatever the old one's length.
QByteArray BesideName() {
    return ".qv560-" + QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36) +
           ".tmp";
}

// While it lives, the signal the system sends for a write beyond the process's file-size limit
// (whose default is to end the process) is held off in this thread, so that such a write fails
// with "File too large" instead; one raised meanwhile is taken back before the thread's mask is
// restored. Only the calling thread's mask changes, and only for the write: how the program
// handles the signal, and every other thread, stay as they were. A thread that held the signal
// off before keeps what is pending for it.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&FSet);
        sigaddset(&FSet, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &FSet, &FOld);
        FWasHeld = sigismember(&FOld, SIGXFSZ) == 1;
    }
    ~FileSizeSignalHeld() {
        if (!FWasHeld) {
            const timespec now{};
            for (;;) {
                const int taken = sigtimedwait(&FSet, nullptr, &now);
                if (taken != SIGXFSZ && !(taken < 0 && errno == EINTR))
                    break;
            }
        }
        pthread_sigmask(SIG_SETMASK, &FOld, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t FSet{};
    sigset_t FOld{};
    bool FWasHeld = false;
};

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
        ::unlinkat(FFolder, FBeside.constData(), 0);
    FBeside.clear();
    if (FFolder >= 0)
        ::close(FFolder);
    FFolder = -1;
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
    const QFileInfo target(FollowLinks(FFileName));
    const QByteArray path = QFile::encodeName(target.filePath());
    if (path.isEmpty())
        return Fail(ENOENT);

    struct stat old {};
    const bool exists = ::stat(path.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Fail(EISDIR);
    // Moving a new file over a device or a FIFO would put a plain file in its place.
    if (exists && !S_ISREG(old.st_mode))
        return Fail(QStringLiteral("Not a regular file"));
    // A file the user may not write is not replaced behind its back.
    if (exists && ::access(path.constData(), W_OK) != 0)
        return Fail(errno);

    // Both files are reached from their folder, which is synced once the new one is in place. A
    // folder that may be searched but not read still takes the new file; only its sync cannot be
    // asked for.
    const QByteArray folder = QFile::encodeName(target.path());
    FFolder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FFolderSyncable = FFolder >= 0;
    if (FFolder < 0 && errno == EACCES)
        FFolder = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (FFolder < 0)
        return Fail(errno);
    FName = QFile::encodeName(target.fileName());

    int besideError = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = BesideName();
        FFd = ::openat(FFolder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    // Only a folder that refuses new files has its file rewritten in place. Any other cause (too
    // many open files, a full disk or quota) is the failure itself: the old file stays untouched.
    const bool folderRefuses = besideError == EACCES || besideError == EPERM || besideError == EROFS;
    if (!exists || !folderRefuses)
        return Fail(besideError);
    return OpenInPlace();
}

bool FileReplacer::OpenInPlace() {
    // Opened without waiting and without cutting it: nothing of the old file changes before
    // Commit. (It was a regular file a moment ago; it must still be one.) Opened for reading too:
    // where the file system cannot reserve room itself (NFSv3, many FUSE mounts), the C library
    // reads each block before it writes it.
    FFd = ::openat(FFolder, FName.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (FFd < 0)
        return Fail(errno);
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
    FileSizeSignalHeld held;
    return WriteAll(bytes.constData(), bytes.size());
}

bool FileReplacer::CommitInPlace() {
    const qint64 size = FPending.size();
    // All the room first: when the disk cannot hold the new bytes, the old ones stay.
    if (size > 0) {
        const int error = ::posix_fallocate(FFd, 0, size);
        if (error != 0)
            return Fail(error);
    }
    if (!WriteAll(FPending.constData(), FPending.size()))
        return false;
    if (::ftruncate(FFd, size) != 0)
        return Fail(errno);
    return true;
}

bool FileReplacer::MoveIn() {
    if (::renameat(FFolder, FBeside.constData(), FFolder, FName.constData()) != 0)
        return Fail(errno);
    FBeside.clear();
    // The new name is on the disk only once the folder is: until then a crash could bring the old
    // file back, or none, after a save reported as done.
    if (FFolderSyncable && ::fsync(FFolder) != 0 && errno != EINVAL)
        return Fail(errno);
    return true;
}

bool FileReplacer::Commit() {
    if (FFailed || FFd < 0) {
        Discard();
        return false;
    }
    FileSizeSignalHeld held;
    bool ok = !FInPlace || CommitInPlace();
    // A disk that fills up may tell only now (a network file system does).
    if (ok && ::fsync(FFd) != 0 && errno != EINVAL)
        ok = Fail(errno);
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0 && ok)
        ok = Fail(errno);
    if (ok && !FInPlace)
        ok = MoveIn();
    Discard();
    return ok;
}
