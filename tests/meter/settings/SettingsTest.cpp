#include "meter/settings/IniFile.h"
#include "meter/settings/TPubShareInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct IntCase {
    const char* text;
    bool ok;
    int value;
};
class IniInteger : public ::testing::TestWithParam<IntCase> {};
TEST_P(IniInteger, DecimalOrHexWithinThirtyTwoBits) {
    bool ok = false;
    const int v = IniFile::ParseInteger(GetParam().text, &ok);
    EXPECT_EQ(ok, GetParam().ok) << GetParam().text;
    if (ok) {
        EXPECT_EQ(v, GetParam().value) << GetParam().text;
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, IniInteger,
                         ::testing::Values(IntCase{"10", true, 10}, IntCase{"-7", true, -7}, IntCase{"+3", true, 3},
                                           IntCase{"0x1E", true, 30}, IntCase{"0X1e", true, 30}, IntCase{"$10", true, 16},
                                           IntCase{"2147483647", true, INT32_MAX},
                                           IntCase{"-2147483648", true, INT32_MIN},
                                           IntCase{"2147483648", false, 0}, IntCase{"abc", false, 0},
                                           IntCase{"", false, 0}, IntCase{"1.5", false, 0}, IntCase{"0x", false, 0},
                                           IntCase{"$1FFFFFFFF", false, 0}, IntCase{"12 ", true, 12}));

class SettingsTest : public ::testing::Test {
protected:
    QString IniPath() const { return dir.path() + "/SystemIni/sys.ini"; }
    void MakeIniFolder() { ASSERT_TRUE(QDir(dir.path()).mkdir("SystemIni")); }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, PathsComeFromTheProgramFolder) {
    TPubShareInfo s("UserManual.pdf", dir.path());
    EXPECT_EQ(s.FexeFilePathName, dir.path() + "/");
    EXPECT_EQ(s.FIniFilePath, dir.path() + "/SystemIni");
    EXPECT_EQ(s.FSysIniFileName, IniPath());
    EXPECT_EQ(s.FHelpFilePathName, dir.path() + "/UserManual.pdf");
}

TEST_F(SettingsTest, MissingFolderGivesDefaultsAndShutDownCreatesTheFile) {
    {
        TPubShareInfo s("h.pdf", dir.path());
        EXPECT_FALSE(s.FiSskipRepeat);
        EXPECT_EQ(s.FInterVal_Second, 10);
        EXPECT_EQ(s.FDuration_Minute, 60);
        s.OnWriteError = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
    }
    EXPECT_EQ(ReadAll(IniPath()), "[sys]\r\nISskipRepeat=0\r\nInterVal_Second=10\r\nDuration_Minute=60\r\n");
}

TEST_F(SettingsTest, ValuesAreReadByTheRulesAndWrittenBackInPlaceKeepingForeignLines) {
    MakeIniFolder();
    WriteAll(IniPath(), "; note\r\n[Other]\r\nA=1\r\n\r\n[SYS]\r\nisSKIPrepeat=2\r\nFoo=bar\r\n"
                        "interval_second=0x1E\r\nDuration_Minute=abc\r\n\r\n[Last]\r\nB=2\r\n");
    {
        TPubShareInfo s("h.pdf", dir.path());
        EXPECT_TRUE(s.FiSskipRepeat);
        EXPECT_EQ(s.FInterVal_Second, 30);
        EXPECT_EQ(s.FDuration_Minute, 60);
        s.FDuration_Minute = 500;
    }
    EXPECT_EQ(ReadAll(IniPath()), "; note\r\n[Other]\r\nA=1\r\n\r\n[SYS]\r\nisSKIPrepeat=1\r\nFoo=bar\r\n"
                                  "interval_second=30\r\nDuration_Minute=500\r\n\r\n[Last]\r\nB=2\r\n");
    TPubShareInfo again("h.pdf", dir.path());
    EXPECT_EQ(again.FDuration_Minute, 500) << "values outside the dialog's ranges stay as they are";
}

TEST_F(SettingsTest, MissingKeysAreAddedInOrderAfterTheSectionsKeys) {
    MakeIniFolder();
    WriteAll(IniPath(), "[sys]\nDuration_Minute=5\n[x]\ny=1\n");
    { TPubShareInfo s("h.pdf", dir.path()); }
    // Lines the program does not own keep their own line ends; the lines it adds end with CR LF.
    EXPECT_EQ(ReadAll(IniPath()),
              "[sys]\nDuration_Minute=5\nISskipRepeat=0\r\nInterVal_Second=10\r\n[x]\ny=1\n");
}

// Only the program's own values change: every other byte of the file stays as it was, whatever
// its encoding or content.
struct ForeignBytesCase {
    const char* name;
    QByteArray before;
    QByteArray after;
};

class SettingsForeignBytes : public SettingsTest, public ::testing::WithParamInterface<ForeignBytesCase> {};

TEST_P(SettingsForeignBytes, OnlyTheProgramsValuesChange) {
    MakeIniFolder();
    WriteAll(IniPath(), GetParam().before);
    {
        TPubShareInfo s("h.pdf", dir.path());
        s.FiSskipRepeat = true;
        s.FInterVal_Second = 20;
        s.FDuration_Minute = 90;
        s.OnWriteError = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
    }
    EXPECT_EQ(ReadAll(IniPath()).toHex(' '), GetParam().after.toHex(' '));
}

const QByteArray kJunk("\x00\xFF\xFE\x80[\x01]\xC3\x28\r\r\n\xE2\x82\n\x00=\x9F\xEF\xBB\xBF", 21);

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsForeignBytes,
    ::testing::Values(
        ForeignBytesCase{"Latin1",
                         "[Other]\r\nName=caf\xE9\r\n[sys]\r\nISskipRepeat=0\r\nInterVal_Second=10\r\n"
                         "Duration_Minute=60\r\n; \xA9 \xE9t\xE9\r\n",
                         "[Other]\r\nName=caf\xE9\r\n[sys]\r\nISskipRepeat=1\r\nInterVal_Second=20\r\n"
                         "Duration_Minute=90\r\n; \xA9 \xE9t\xE9\r\n"},
        ForeignBytesCase{"BinaryJunk", kJunk + "\n[sys]\nInterVal_Second=10\n" + kJunk,
                         // The junk's last line holds a "=": the new keys follow it.
                         kJunk + "\n[sys]\nInterVal_Second=20\n" + kJunk +
                             "\r\nISskipRepeat=1\r\nDuration_Minute=90\r\n"},
        ForeignBytesCase{"NoLineEndAtTheEnd", "[a]\r\nb=\xE9",
                         "[a]\r\nb=\xE9\r\n[sys]\r\nISskipRepeat=1\r\n"
                         "InterVal_Second=20\r\nDuration_Minute=90\r\n"},
        ForeignBytesCase{"ByteOrderMark", "\xEF\xBB\xBF[sys]\nDuration_Minute=60\n",
                         "\xEF\xBB\xBF[sys]\nDuration_Minute=90\nISskipRepeat=1\r\nInterVal_Second=20\r\n"},
        // Inside the file the mark is a character of its line: no section header starts there.
        ForeignBytesCase{"ByteOrderMarkInsideTheFile", "[sys]\r\n\xEF\xBB\xBF[x]\r\nDuration_Minute=60\r\n",
                         "[sys]\r\n\xEF\xBB\xBF[x]\r\nDuration_Minute=90\r\nISskipRepeat=1\r\n"
                         "InterVal_Second=20\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Makes a folder one where no new file can be made, for as long as it lives; Usable() is false
// when the user running the test can create files whatever the folder's rights.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : FPath(path) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
        if (!CanCreate())
            return;
        // Rights do not stop root: an immutable folder does.
        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            FImmutable = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            close(fd);
    }
    ~ReadOnlyFolder() {
        if (FImmutable) {
            const int fd = open(QFile::encodeName(FPath).constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                close(fd);
        }
        QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool Usable() const { return !CanCreate(); }

private:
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

TEST_F(SettingsTest, ReadOnlyFolderWithAWritableFileIsWrittenInPlace) {
    MakeIniFolder();
    WriteAll(IniPath(), "[x]\r\ny=1\r\n[sys]\r\nInterVal_Second=10\r\n");
    QFile::setPermissions(IniPath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    {
        ReadOnlyFolder readOnly(dir.path() + "/SystemIni");
        if (!readOnly.Usable())
            GTEST_SKIP() << "this user can create files in any folder";
        QString reported;
        {
            TPubShareInfo s("h.pdf", dir.path());
            s.FInterVal_Second = 30;
            s.OnWriteError = [&](const QString& m) { reported = m; };
        }
        EXPECT_EQ(reported, "");
    }
    EXPECT_EQ(ReadAll(IniPath()),
              "[x]\r\ny=1\r\n[sys]\r\nInterVal_Second=30\r\nISskipRepeat=0\r\nDuration_Minute=60\r\n");
}

TEST_F(SettingsTest, ReadOnlyFolderWithoutTheFileIsReported) {
    MakeIniFolder();
    ReadOnlyFolder readOnly(dir.path() + "/SystemIni");
    if (!readOnly.Usable())
        GTEST_SKIP() << "this user can create files in any folder";
    QString reported;
    {
        TPubShareInfo s("h.pdf", dir.path());
        s.OnWriteError = [&](const QString& m) { reported = m; };
    }
    EXPECT_EQ(reported, "Unable to write to " + IniPath());
}

TEST_F(SettingsTest, UnwritableFileIsReportedWithItsPath) {
    // A plain file named SystemIni: the settings folder can be neither used nor made, whatever
    // the rights of the user running the test.
    WriteAll(dir.path() + "/SystemIni", "not a folder");
    QString reported;
    {
        TPubShareInfo s("h.pdf", dir.path());
        s.OnWriteError = [&](const QString& m) { reported = m; };
    }
    EXPECT_EQ(reported, "Unable to write to " + IniPath());
    EXPECT_EQ(ReadAll(dir.path() + "/SystemIni"), "not a folder");
}

} // namespace
