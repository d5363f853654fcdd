#pragma once

// Places where files cannot be written, made for a test and undone when it ends; each says
// whether it could be made here (Usable), so that a test can skip where it cannot.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace FileFaults {

// Makes a folder one where no new file can be made, for as long as it lives. Rights do not stop
// root, so the folder is made immutable as well where the file system allows it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : FPath(path) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
        if (!CanCreate())
            return;
        FImmutable = SetImmutable(true);
    }
    ~ReadOnlyFolder() {
        if (FImmutable)
            SetImmutable(false);
        QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Usable() const { return !CanCreate(); }

private:
    bool SetImmutable(bool on) const {
        const int fd = open(QFile::encodeName(FPath).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool done = false;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            close(fd);
        return done;
    }
    bool CanCreate() const {
        QFile probe(FPath + "/probe");
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }
    QString FPath;
    bool FImmutable = false;
};

// Files of this process cannot grow beyond `bytes` while it lives: a write past the limit fails
// with "File too large", as the system's own limit on file sizes makes it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN); // else the process would end at the limit
        FHaveOld = getrlimit(RLIMIT_FSIZE, &FOld) == 0;
        rlimit limit{bytes, FHaveOld ? FOld.rlim_max : RLIM_INFINITY};
        FActive = FHaveOld && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        if (FActive)
            setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Usable() const { return FActive; }

private:
    rlimit FOld{};
    bool FHaveOld = false;
    bool FActive = false;
    void (*FOldHandler)(int) = SIG_DFL;
};

// A disk of a few pages that can be filled up: a write that finds no room left fails with "No
// space left on device". Needs the right to mount a file system.
class FullDisk {
public:
    FullDisk() {
        if (FDir.isValid())
            FMounted =
                mount("qvtest", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    // Fills the disk, leaving `room` bytes free: a file that needs more fails partway.
    void Fill(off_t room = 0) const {
        const int fd = open(QFile::encodeName(Path() + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'x');
        off_t size = 0;
        for (ssize_t n; (n = write(fd, block.constData(), block.size())) > 0;)
            size += n;
        for (ssize_t n; (n = write(fd, block.constData(), 1)) > 0;)
            size += n;
        if (room > 0)
            ftruncate(fd, size > room ? size - room : 0);
        close(fd);
    }
    ~FullDisk() {
        if (FMounted)
            umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool Usable() const { return FMounted; }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

} // namespace FileFaults
