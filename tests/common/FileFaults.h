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
#include <vector>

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
// with "File too large", as the system's own limit on file sizes makes it fail. The system also
// sends the writer a signal whose default ends the process; that default is in force meanwhile,
// as it is in the program, so a writer that does not hold the signal off ends the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        FOldHandler = std::signal(SIGXFSZ, SIG_DFL);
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

// No file can be opened while it lives: every descriptor the process may have is taken, so that
// an open fails with "Too many open files".
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        FHaveOld = getrlimit(RLIMIT_NOFILE, &FOld) == 0;
        const int probe = dup(0);
        if (!FHaveOld || probe < 0)
            return;
        close(probe);
        // A low limit keeps the number of descriptors to take small.
        rlimit limit{rlim_t(probe) + 8, FOld.rlim_max};
        FLimited = setrlimit(RLIMIT_NOFILE, &limit) == 0;
        for (int fd; FLimited && (fd = dup(0)) >= 0;)
            FTaken.push_back(fd);
    }
    ~NoFreeDescriptors() {
        for (const int fd : FTaken)
            close(fd);
        if (FLimited)
            setrlimit(RLIMIT_NOFILE, &FOld);
    }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;
    bool Usable() const { return FLimited && !FTaken.empty(); }

private:
    rlimit FOld{};
    bool FHaveOld = false;
    bool FLimited = false;
    std::vector<int> FTaken;
};

// A disk of a few pages that can be filled up: a write that finds no room left fails with "No
// space left on device". Needs the right to mount a file system.
class FullDisk {
public:
    // options: the mount options of the disk (its size, its number of files).
    explicit FullDisk(const char* options = "size=64k") {
        if (FDir.isValid())
            FMounted = mount("qvtest", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, options) == 0;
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
    // Takes every file the disk may still hold (its room for data stays): making one more fails.
    void FillFiles() const {
        for (int i = 0;; ++i) {
            const int fd = open(QFile::encodeName(Path() + QStringLiteral("/f%1").arg(i)).constData(),
                                O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0)
                return;
            close(fd);
        }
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

// A folder that refuses new files because it is on a read-only mount, holding one file that
// stays writable (a file mounted over its own name), on a file system that cannot reserve room
// for a file itself, as NFSv3 and many FUSE mounts cannot: the C library then reserves it by
// reading and writing each block. Needs the right to mount file systems.
class ReadOnlyMountWithWritableFile {
public:
    ReadOnlyMountWithWritableFile(const QString& fileName, const QByteArray& bytes) {
        if (!FDisk.isValid() || !FView.isValid())
            return;
        const QByteArray disk = QFile::encodeName(FDisk.path());
        const QByteArray view = QFile::encodeName(FView.path());
        if (mount("qvtest", disk.constData(), "ramfs", 0, nullptr) != 0)
            return;
        FMounts.push_back(disk);
        QFile file(FDisk.path() + "/" + fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return;
        file.close();
        const QByteArray inView = QFile::encodeName(Path() + "/" + fileName);
        if (mount(disk.constData(), view.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        FMounts.push_back(view);
        if (mount(nullptr, view.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return;
        if (mount(QFile::encodeName(file.fileName()).constData(), inView.constData(), nullptr, MS_BIND,
                  nullptr) != 0)
            return;
        FMounts.push_back(inView);
        FUsable = true;
    }
    ~ReadOnlyMountWithWritableFile() {
        for (auto at = FMounts.rbegin(); at != FMounts.rend(); ++at)
            umount2(at->constData(), MNT_DETACH);
    }
    ReadOnlyMountWithWritableFile(const ReadOnlyMountWithWritableFile&) = delete;
    ReadOnlyMountWithWritableFile& operator=(const ReadOnlyMountWithWritableFile&) = delete;
    bool Usable() const { return FUsable; }
    // The read-only folder; the file is Path() + "/" + its name.
    QString Path() const { return FView.path(); }

private:
    QTemporaryDir FDisk;
    QTemporaryDir FView;
    std::vector<QByteArray> FMounts;
    bool FUsable = false;
};

} // namespace FileFaults
