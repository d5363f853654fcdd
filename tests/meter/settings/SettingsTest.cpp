/*
 * Tests the settings kept in SystemIni/sys.ini below the program folder: IniFile::ParseInteger's
 * number rules, and TPubShareInfo, which reads three values of the [sys] section when constructed
 * and writes them back when destroyed. The write-back changes only the lines of those keys, adds
 * missing keys after the section's last key line or a new section at the end, and keeps every
 * other byte and line end. A failed write reaches the OnWriteError callback as "Unable to write
 * to" followed by the path. Something at that path that is no regular file of at most
 * IniFile::MaxBytes is not read and is left untouched.
 */
#include "meter/settings/IniFile.h"
#include "meter/settings/TPubShareInfo.h"
#include "tests/common/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty
// content.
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
    // The value is checked only when parsing succeeds; on failure only ok is compared.
    const int v = IniFile::ParseInteger(GetParam().text, &ok);
    EXPECT_EQ(ok, GetParam().ok) << GetParam().text;
    if (ok) {
        EXPECT_EQ(v, GetParam().value) << GetParam().text;
    }
}
// Accepted are an optional sign, decimal digits, and hex after 0x, 0X or $; 2147483648 and
// $1FFFFFFFF do not fit in 32 bits and fail, as do an empty text, a bare 0x and a fraction, while
// a trailing space in "12 " still gives 12.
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
    // Only tests that put a file in the settings folder make it first; the others start without
    // the folder.
    void MakeIniFolder() { ASSERT_TRUE(QDir(dir.path()).mkdir("SystemIni")); }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, PathsComeFromTheProgramFolder) {
    TPubShareInfo s("UserManual.pdf", dir.path());
    // Every path is built from the folder passed in, and the program folder keeps a trailing
    // slash.
    EXPECT_EQ(s.FexeFilePathName, dir.path() + "/");
    EXPECT_EQ(s.FIniFilePath, dir.path() + "/SystemIni");
    EXPECT_EQ(s.FSysIniFileName, IniPath());
    EXPECT_EQ(s.FHelpFilePathName, dir.path() + "/UserManual.pdf");
}

// Without the folder the constructor gives the defaults 0, 10 and 60, and the destructor creates
// both folder and file with a [sys] section in CR LF lines.
TEST_F(SettingsTest, MissingFolderGivesDefaultsAndShutDownCreatesTheFile) {
    {
        TPubShareInfo s("h.pdf", dir.path());
        EXPECT_FALSE(s.FiSskipRepeat);
        EXPECT_EQ(s.FInterVal_Second, 10);
        EXPECT_EQ(s.FDuration_Minute, 60);
        // The handler is set before the object leaves the scope, so a write error during
        // destruction fails the test.
        s.OnWriteError = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
    }
    EXPECT_EQ(ReadAll(IniPath()), "[sys]\r\nISskipRepeat=0\r\nInterVal_Second=10\r\nDuration_Minute=60\r\n");
}

// Section and key names match whatever their case; ISskipRepeat=2 reads as true, 0x1E as 30, and
// the bad Duration_Minute keeps the default 60. On write-back each key keeps its spelling and
// place, its value is written normalised, and comments, foreign keys and other sections stay as
// they were.
TEST_F(SettingsTest, ValuesAreReadByTheRulesAndWrittenBackInPlaceKeepingForeignLines) {
    MakeIniFolder();
    WriteAll(IniPath(), "; note\r\n[Other]\r\nA=1\r\n\r\n[SYS]\r\nisSKIPrepeat=2\r\nFoo=bar\r\n"
                        "interval_second=0x1E\r\nDuration_Minute=abc\r\n\r\n[Last]\r\nB=2\r\n");
    {
        TPubShareInfo s("h.pdf", dir.path());
        EXPECT_TRUE(s.FiSskipRepeat);
        EXPECT_EQ(s.FInterVal_Second, 30);
        EXPECT_EQ(s.FDuration_Minute, 60);
        // 500 is written and read back unchanged: the settings file does not clamp values.
        s.FDuration_Minute = 500;
    }
    EXPECT_EQ(ReadAll(IniPath()), "; note\r\n[Other]\r\nA=1\r\n\r\n[SYS]\r\nisSKIPrepeat=1\r\nFoo=bar\r\n"
                                  "interval_second=30\r\nDuration_Minute=500\r\n\r\n[Last]\r\nB=2\r\n");
    TPubShareInfo again("h.pdf", dir.path());
    EXPECT_EQ(again.FDuration_Minute, 500) << "values outside the dialog's ranges stay as they are";
}

TEST_F(SettingsTest, MissingKeysAreAddedInOrderAfterTheSectionsKeys) {
    MakeIniFolder();
    // An LF-only file in which Duration_Minute exists and the two other keys are missing.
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
    // Compared as hex so that unprintable bytes show readably in a failure message.
    EXPECT_EQ(ReadAll(IniPath()).toHex(' '), GetParam().after.toHex(' '));
}

// The length is passed explicitly because the bytes contain NUL.
const QByteArray kJunk("\x00\xFF\xFE\x80[\x01]\xC3\x28\r\r\n\xE2\x82\n\x00=\x9F\xEF\xBB\xBF", 21);

// In each case only the three values change; a file without a final line end first gets CR LF
// before the new [sys] section, and a byte order mark at the start of the file does not stop [sys]
// from being the first section.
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

using FileFaults::ReadOnlyFolder;

// The folder allows no new file but the file itself is writable, so it is rewritten in place, the
// missing keys are added, and no error is reported.
TEST_F(SettingsTest, ReadOnlyFolderWithAWritableFileIsWrittenInPlace) {
    MakeIniFolder();
    WriteAll(IniPath(), "[x]\r\ny=1\r\n[sys]\r\nInterVal_Second=10\r\n");
    QFile::setPermissions(IniPath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    {
        // ReadOnlyFolder takes write rights from the folder while it lives; Usable is false when
        // the current user can still create files there.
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

// With no file and a read-only folder the file cannot be made, and the message names the full
// path.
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
    // The plain file standing where the folder should be is not overwritten.
    EXPECT_EQ(ReadAll(dir.path() + "/SystemIni"), "not a folder");
}

// What stands at the place of sys.ini but is no regular file of a sensible size is not read: a
// FIFO would make the start wait for a writer, a device never ends, a huge file fills the memory.
// The program starts with the defaults, and at shut-down leaves the thing as it was, reporting
// that the settings could not be written.
struct UnreadableCase {
    const char* name;
    void (*make)(const QString& path);
    void (*check)(const QString& path);
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

// Written at the start of each large file, so if such a file were read, InterVal_Second would be
// 30 instead of the default 10.
const QByteArray kSysSection("[sys]\r\nInterVal_Second=30\r\n");

void MakeLargeFile(const QString& path, qint64 size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kSysSection);
    // resize pads the file with zero bytes up to the requested size.
    ASSERT_TRUE(f.resize(size)); // sparse: no disk space taken
}

void CheckLargeFile(const QString& path, qint64 size) {
    QFile f(path);
    EXPECT_EQ(f.size(), size);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Reading one byte past the section must find the zero padding, so nothing was rewritten or
    // added at the start.
    EXPECT_EQ(f.read(kSysSection.size() + 1), kSysSection + '\0');
}

class SettingsUnreadable : public SettingsTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(SettingsUnreadable, StartsWithTheDefaultsAndLeavesItAsItWas) {
    MakeIniFolder();
    GetParam().make(IniPath());
    QString reported;
    {
        TPubShareInfo s("h.pdf", dir.path());
        EXPECT_FALSE(s.FiSskipRepeat);
        EXPECT_EQ(s.FInterVal_Second, 10);
        EXPECT_EQ(s.FDuration_Minute, 60);
        s.OnWriteError = [&](const QString& m) { reported = m; };
    }
    // The settings cannot be written, since the thing at the path is not replaced.
    EXPECT_EQ(reported, "Unable to write to " + IniPath());
    GetParam().check(IniPath());
}

// For the link case the check requires the link itself to remain, still pointing at /dev/zero; for
// the large files the size and the first bytes must be unchanged.
INSTANTIATE_TEST_SUITE_P(
    Things, SettingsUnreadable,
    ::testing::Values(
        UnreadableCase{
            "Fifo",
            [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
            [](const QString& path) {
                // lstat, not stat, so the check sees the path itself rather than what it points
                // to.
                struct stat info {};
                ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0);
                EXPECT_TRUE(S_ISFIFO(info.st_mode));
            }},
        UnreadableCase{"LinkToDevZero",
                       [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
                       [](const QString& path) { EXPECT_EQ(QFile::symLinkTarget(path), "/dev/zero"); }},
        UnreadableCase{"OneByteOverTheBound",
                       [](const QString& path) { MakeLargeFile(path, IniFile::MaxBytes + 1); },
                       [](const QString& path) { CheckLargeFile(path, IniFile::MaxBytes + 1); }},
        UnreadableCase{"ThreeGigabytes", [](const QString& path) { MakeLargeFile(path, 3LL << 30); },
                       [](const QString& path) { CheckLargeFile(path, 3LL << 30); }}),
    [](const auto& info) { return std::string(info.param.name); });

// MaxBytes itself is allowed, and the zero padding after the section does not stop
// InterVal_Second=30 from being read.
TEST_F(SettingsTest, AFileOfTheBoundIsStillRead) {
    MakeIniFolder();
    MakeLargeFile(IniPath(), IniFile::MaxBytes);
    TPubShareInfo s("h.pdf", dir.path());
    EXPECT_EQ(s.FInterVal_Second, 30);
}

} // namespace
