#include "meter/files/FileReplacer.h"
#include "tests/common/FileFaults.h"
#include "tests/common/SyncLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

bool Replace(const QString& name, const QByteArray& bytes, QString* error = nullptr) {
    FileReplacer file(name);
    const bool ok = file.Open() && file.Write(bytes.left(bytes.size() / 2)) &&
                    file.Write(bytes.mid(bytes.size() / 2)) && file.Commit();
    if (error)
        *error = file.ErrorString();
    return ok;
}

// Writes text through a replacer, which must succeed; returns whether it wrote in place.
bool WriteWhole(const QString& name, const QByteArray& text) {
    FileReplacer file(name);
    EXPECT_TRUE(file.Open()) << file.ErrorString().toStdString();
    const bool inPlace = file.InPlace();
    EXPECT_TRUE(file.Write(text));
    EXPECT_TRUE(file.Commit()) << file.ErrorString().toStdString();
    EXPECT_EQ(ReadAll(name), text);
    return inPlace;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

ino_t Inode(const QString& name) {
    struct stat info {};
    return stat(QFile::encodeName(name).constData(), &info) == 0 ? info.st_ino : 0;
}

class FileReplacerTest : public ::testing::Test {
protected:
    QString Name() const { return dir.filePath("t.txt"); }
    QTemporaryDir dir;
};

TEST_F(FileReplacerTest, MakesANewFileAndReplacesAnOldOneKeepingItsRights) {
    ASSERT_TRUE(Replace(Name(), "first"));
    EXPECT_EQ(ReadAll(Name()), "first");
    ASSERT_TRUE(QFile::setPermissions(Name(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(Replace(Name(), "second, longer"));
    EXPECT_EQ(ReadAll(Name()), "second, longer");
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(Name()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(dir.path()), QStringList{"t.txt"}) << "nothing is left beside it";
}

TEST_F(FileReplacerTest, ALinkIsFollowedAndStays) {
    WriteAll(dir.filePath("real.txt"), "old");
    ASSERT_TRUE(QFile::link(dir.filePath("real.txt"), Name()));
    ASSERT_TRUE(Replace(Name(), "new"));
    EXPECT_EQ(QFile::symLinkTarget(Name()), dir.filePath("real.txt"));
    EXPECT_EQ(ReadAll(dir.filePath("real.txt")), "new");
}

TEST_F(FileReplacerTest, AWriteNotCommittedLeavesTheOldFileAndNothingBesideIt) {
    WriteAll(Name(), "old");
    {
        FileReplacer file(Name());
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new"));
    }
    EXPECT_EQ(ReadAll(Name()), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList{"t.txt"});
}

// A FIFO or a folder is no file to replace: a plain file moved in its place would be a surprise
// (for a device as root, a harmful one), and writing into a FIFO would wait for a reader.
TEST_F(FileReplacerTest, WhatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(mkfifo(QFile::encodeName(Name()).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(Name(), dir.filePath("link")));
    for (const QString& name : {Name(), dir.filePath("folder"), dir.filePath("link")}) {
        QString error;
        EXPECT_FALSE(Replace(name, "x", &error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    struct stat info {};
    ASSERT_EQ(lstat(QFile::encodeName(Name()).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    EXPECT_EQ(Entries(dir.path()), (QStringList{"folder", "link", "t.txt"}));
}

TEST_F(FileReplacerTest, AMissingFolderIsNamedAsTheCause) {
    QString error;
    EXPECT_FALSE(Replace(dir.filePath("missing/t.txt"), "x", &error));
    EXPECT_EQ(error, qt_error_string(ENOENT));
}

// A folder where no new file can be made: the file itself is rewritten, to a longer or a
// shorter text.
TEST_F(FileReplacerTest, AFolderThatTakesNoNewFileHasItsFileRewrittenInPlace) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("ro"));
    const QString name = dir.filePath("ro/t.txt");
    WriteAll(name, "the old text");
    FileFaults::ReadOnlyFolder readOnly(dir.filePath("ro"));
    if (!readOnly.Usable())
        GTEST_SKIP() << "this user can create files in any folder";
    for (const QByteArray& text : {QByteArray("a longer new text than before"), QByteArray("short")})
        EXPECT_TRUE(WriteWhole(name, text));
    QString error;
    EXPECT_FALSE(Replace(dir.filePath("ro/new.txt"), "x", &error)) << "no new file is made there";
    EXPECT_FALSE(error.isEmpty());
}

// In place, the room for the new text is taken before a byte of the old one is overwritten: when
// the disk cannot hold it, the old file stays whole and the cause is named.
TEST_F(FileReplacerTest, InPlaceOnADiskWithoutRoomKeepsTheOldFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("ro"));
    const QString name = dir.filePath("ro/t.txt");
    const QByteArray old(3000, 'o');
    WriteAll(name, old);
    FileFaults::ReadOnlyFolder readOnly(dir.filePath("ro"));
    if (!readOnly.Usable())
        GTEST_SKIP() << "this user can create files in any folder";
    FileFaults::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Usable());
    QString error;
    EXPECT_FALSE(Replace(name, QByteArray(5000, 'n'), &error));
    EXPECT_EQ(error, qt_error_string(EFBIG));
    EXPECT_EQ(ReadAll(name), old);
}

// The new file beside the old one has a short name of its own: a file whose name is as long as
// the folder allows is replaced (or made) beside it like any other, not rewritten in place.
TEST_F(FileReplacerTest, ANameAsLongAsTheFolderTakesIsWrittenBesideIt) {
    const QString utf8 = QString(127, QChar(0xE9)) + "x"; // 255 bytes in UTF-8
    for (const QString& base : {QString(251, 'n'), QString(255, 'n'), utf8}) {
        ASSERT_LE(QFile::encodeName(base).size(), 255);
        const QString name = dir.filePath(base);
        ASSERT_TRUE(Replace(name, "first")) << base.size();
        const ino_t before = Inode(name);
        EXPECT_FALSE(WriteWhole(name, "second"));
        EXPECT_NE(Inode(name), before) << "a new file was moved in";
        EXPECT_EQ(Entries(dir.path()), QStringList{base});
        ASSERT_TRUE(QFile::remove(name));
    }
}

// A failure to make the new file where the folder does take new files is the cause of the
// failure: the old file is not rewritten in place, it stays as it was.
TEST_F(FileReplacerTest, NoNewFileForAnotherCauseThanTheFolderFailsAndKeepsTheOldFile) {
    FileFaults::FullDisk disk("size=64k,nr_inodes=8");
    if (!disk.Usable())
        GTEST_SKIP() << "no file system can be mounted here";
    struct Case {
        const char* what;
        QString name;
        int error;
    };
    for (const Case& c : {Case{"too many open files", Name(), EMFILE},
                          Case{"no file left on the disk", disk.Path() + "/t.txt", ENOSPC}}) {
        WriteAll(c.name, "old");
        QString error;
        bool ok = false;
        bool inPlace = false;
        {
            std::unique_ptr<FileFaults::NoFreeDescriptors> noFd;
            if (c.error == EMFILE)
                noFd = std::make_unique<FileFaults::NoFreeDescriptors>();
            else
                disk.FillFiles();
            ASSERT_TRUE(c.error != EMFILE || noFd->Usable());
            FileReplacer file(c.name);
            ok = file.Open() && file.Write("new") && file.Commit();
            inPlace = file.InPlace();
            error = file.ErrorString();
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_FALSE(inPlace) << c.what;
        EXPECT_EQ(error, qt_error_string(c.error)) << c.what;
        EXPECT_EQ(ReadAll(c.name), "old") << c.what;
        EXPECT_EQ(Entries(QFileInfo(c.name).path()).filter("t.txt"), QStringList{"t.txt"}) << c.what;
    }
}

// In place on a file system that cannot reserve room itself (NFSv3, many FUSE mounts) the C
// library reserves it by reading each block of the old file before it writes it: the file must
// be open for reading too. Here a read-only mount makes the folder refuse the new file.
TEST_F(FileReplacerTest, InPlaceWhereTheLibraryReservesTheRoomByReadingTheFile) {
    QByteArray old(10000, 'o');
    FileFaults::ReadOnlyMountWithWritableFile mount("t.txt", old);
    if (!mount.Usable())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString name = mount.Path() + "/t.txt";
    for (const QByteArray& text : {QByteArray(30000, 'n'), QByteArray(5000, 's')})
        EXPECT_TRUE(WriteWhole(name, text));
    QString error;
    EXPECT_FALSE(Replace(mount.Path() + "/new.txt", "x", &error));
    EXPECT_EQ(error, qt_error_string(EROFS));
}

// Once the new file is moved in, its folder is synced, so that the new name is on the disk when
// the save is reported as done; the file itself was synced before it was moved.
TEST_F(FileReplacerTest, TheFolderIsSyncedOnceItHoldsTheNewFile) {
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    for (const bool existed : {false, true}) {
        SyncLog::Start(Name());
        ASSERT_TRUE(Replace(Name(), existed ? "second" : "first"));
        const std::vector<SyncLog::Entry> syncs = SyncLog::Stop();
        ASSERT_EQ(syncs.size(), 2u) << existed;
        EXPECT_FALSE(syncs[0].Folder);
        EXPECT_EQ(syncs[0].Watched, existed ? "first" : "<none>") << "the file is synced before it is moved";
        EXPECT_TRUE(syncs[1].Folder);
        EXPECT_EQ(syncs[1].Path, folder);
        EXPECT_EQ(syncs[1].Watched, existed ? "second" : "first");
    }
}

// The system ends a process that writes beyond its file-size limit unless the writer holds off
// the signal it sends: the write fails with its cause instead, nothing stays beside the file, and
// the process lives on. Beside the file and in place.
TEST_F(FileReplacerTest, AWriteBeyondTheFileSizeLimitFailsWithoutEndingTheProcess) {
    for (const char* folder : {"rw", "ro"}) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
        WriteAll(dir.filePath(folder + QStringLiteral("/t.txt")), "old");
    }
    FileFaults::ReadOnlyFolder readOnly(dir.filePath("ro"));
    for (const QString& name : {dir.filePath("rw/t.txt"), dir.filePath("ro/t.txt")}) {
        if (name.contains("/ro/") && !readOnly.Usable())
            continue;
        EXPECT_EXIT(
            {
                QString error;
                bool ok = false;
                {
                    FileFaults::FileSizeLimit limit(64 * 1024);
                    ok = limit.Usable() && Replace(name, QByteArray(200 * 1024, 'n'), &error);
                }
                const bool clean = !ok && error == qt_error_string(EFBIG) && ReadAll(name) == "old" &&
                                   Entries(QFileInfo(name).path()) == QStringList{"t.txt"};
                std::_Exit(clean ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << name.toStdString();
    }
}

// A disk that fills up while the new file is written: the failure names its cause and the old
// file stays.
struct NoRoomCase {
    const char* name;
    int error;
    friend void PrintTo(const NoRoomCase& c, std::ostream* os) { *os << c.name; }
};

class FileReplacerNoRoom : public FileReplacerTest, public ::testing::WithParamInterface<NoRoomCase> {};

TEST_P(FileReplacerNoRoom, TheCauseIsNamedAndTheOldFileStays) {
    FileFaults::FullDisk disk;
    std::unique_ptr<FileFaults::FileSizeLimit> limit;
    QString name = Name();
    if (GetParam().error == ENOSPC) {
        if (!disk.Usable())
            GTEST_SKIP() << "no file system can be mounted here";
        name = disk.Path() + "/t.txt";
    }
    WriteAll(name, "old");
    if (GetParam().error == ENOSPC)
        disk.Fill(16 * 1024); // room for a part of the new file
    else
        limit = std::make_unique<FileFaults::FileSizeLimit>(64 * 1024);
    QString error;
    EXPECT_FALSE(Replace(name, QByteArray(200 * 1024, 'n'), &error));
    EXPECT_EQ(error, qt_error_string(GetParam().error));
    limit.reset();
    EXPECT_EQ(ReadAll(name), "old");
    EXPECT_EQ(Entries(QFileInfo(name).path()).filter("t.txt"), QStringList{"t.txt"});
}

INSTANTIATE_TEST_SUITE_P(Disks, FileReplacerNoRoom,
                         ::testing::Values(NoRoomCase{"Full", ENOSPC}, NoRoomCase{"SizeLimit", EFBIG}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
