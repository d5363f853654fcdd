#include "meter/settings/IniFile.h"
#include "meter/settings/TPubShareInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    EXPECT_EQ(ReadAll(IniPath()), "[sys]\r\nDuration_Minute=5\r\nISskipRepeat=0\r\nInterVal_Second=10\r\n[x]\r\ny=1\r\n");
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
