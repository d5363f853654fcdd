#include "models/ModelProfile.h"
#include "tests/common/TypedFileDialog.h"
#include "ui/charts/ChartPanel.h"
#include "ui/grids/TGridToolCommands.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// The two save commands of the main window through their real dialogs, with the replace
// question answered (and recorded) in place of a person.
class SaveQuestionTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        window.resize(1366, 700);
        window.show();
        MessageSeam::SetHandler([this](MessageSeam::Kind, const QString&, const QString& text,
                                       QMessageBox::StandardButtons buttons) {
            if (!buttons.testFlag(QMessageBox::Yes))
                return QMessageBox::Ok;
            questions << text;
            if (!replace) // the dialog opens again: cancelled
                TypedFileDialog::CancelNext();
            return replace ? QMessageBox::Yes : QMessageBox::No;
        });
    }
    void TearDown() override { MessageSeam::SetHandler(nullptr); }

    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    static QString Question(const QString& name) {
        return name + QStringLiteral(" already exists.\nDo you want to replace it?");
    }

    Program program{ProfileFor(MeterModel::C)};
    TMainFrm& window = program.MainFrm();
    QTemporaryDir dir;
    QStringList questions;
    bool replace = true;
};

// After "Save BMP" of "c1" the table's Save offers "c1.bmp" and writes "c1.bmp.xls": the question
// names that file, comes only when it exists, and the file replaced is the one asked about.
TEST_F(SaveQuestionTest, AfterSaveBmpTheTableSaveAsksAboutTheFileItWrites) {
    TypedFileDialog::AnswerNext(0, dir.filePath("c1"));
    window.Charts().spBtnSaveBmpClick();
    ASSERT_EQ(Files(), QStringList{"c1.bmp"});
    const QByteArray picture = Read("c1.bmp");
    ASSERT_TRUE(picture.startsWith("BM"));

    QString offered;
    TypedFileDialog::AnswerNext(0, QString(), nullptr, &offered);
    window.findChild<QToolButton*>("sbBtnSave")->click();
    EXPECT_EQ(offered, "c1.bmp");
    EXPECT_TRUE(questions.isEmpty()) << "c1.bmp.xls was not there";
    EXPECT_EQ(Files(), (QStringList{"c1.bmp", "c1.bmp.xls"}));
    EXPECT_EQ(Read("c1.bmp"), picture);

    Write("c1.bmp.xls", "old");
    replace = false;
    TypedFileDialog::AnswerNext(0, QString());
    window.findChild<QToolButton*>("sbBtnSave")->click();
    EXPECT_EQ(questions, QStringList{Question("c1.bmp.xls")});
    EXPECT_EQ(Read("c1.bmp.xls"), "old") << "No replaces nothing";

    replace = true;
    questions.clear();
    TypedFileDialog::AnswerNext(0, QString());
    window.findChild<QToolButton*>("sbBtnSave")->click();
    EXPECT_EQ(questions, QStringList{Question("c1.bmp.xls")});
    EXPECT_TRUE(Read("c1.bmp.xls").startsWith("\xEF\xBB\xBFNo\t"));
    EXPECT_EQ(Read("c1.bmp"), picture);
}

// A name typed with another filter's extension, or with the extension of the other command's
// files: the question names the file written, and a file of the typed name stays as it was.
struct TypedCase {
    const char* name;
    bool chart; // "Save BMP", else the table's "Save"
    int filter; // chosen as TypedFileDialog chooses it
    const char* typed;
    const char* written;
    bool writtenExisted;
    const char* other; // a file of the typed name, or none
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
};

class SaveQuestionTyped : public SaveQuestionTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(SaveQuestionTyped, NamesTheFileWritten) {
    const TypedCase& c = GetParam();
    if (c.writtenExisted)
        Write(c.written, "old");
    if (*c.other)
        Write(c.other, "other");
    TypedFileDialog::AnswerNext(c.filter, dir.filePath(c.typed));
    if (c.chart)
        window.Charts().spBtnSaveBmpClick();
    else
        window.findChild<QToolButton*>("sbBtnSave")->click();
    EXPECT_EQ(questions, c.writtenExisted ? QStringList{Question(c.written)} : QStringList());
    const QByteArray written = Read(c.written);
    EXPECT_TRUE(written != "old" && written != "<none>") << written.left(20).toStdString();
    QStringList expected{c.written};
    if (*c.other) {
        EXPECT_EQ(Read(c.other), "other");
        expected << c.other;
    }
    expected.sort();
    EXPECT_EQ(Files(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveQuestionTyped,
    ::testing::Values(TypedCase{"TableAsBitmapName", false, 1, "c2.bmp", "c2.bmp.xls", true, "c2.bmp"},
                      TypedCase{"TableOverAPictureOnly", false, 1, "c5.bmp", "c5.bmp.xls", false, "c5.bmp"},
                      TypedCase{"TextNameUnderExcelFilter", false, 2, "log.txt", "log.txt", true, ""},
                      TypedCase{"XmlName", false, 1, "log.XML", "log.XML", true, ""},
                      TypedCase{"BitmapAsTextName", true, 0, "c3.txt", "c3.txt.bmp", true, "c3.txt"},
                      TypedCase{"BitmapOverATextOnly", true, 0, "c6.txt", "c6.txt.bmp", false, "c6.txt"},
                      TypedCase{"BitmapInCapitals", true, 0, "c4.BMP", "c4.BMP", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
