#include "ui/seams/FileDialogSeam.h"
#include "meter/records/TableFileNames.h"
#include "tests/common/TypedFileDialog.h"
#include "ui/seams/MessageSeam.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The real dialog: a name typed without an extension gets the one of the filter chosen; a name
// typed with one keeps it. Each filter shows its pattern once.
struct TypedCase {
    const char* name;
    FileDialogSeam::Mode mode;
    const char* filters;
    int startFilter; // the filter chosen at the last use
    int filter;
    const char* typed;
    const char* chosen;
    int filterIndex;
    QStringList shown;
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
};

const char* const kTableFilter = "TXT 文件(*.txt)|*.txt|EXCEL文件(*.xls)|*.xls";

class FileDialogTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(FileDialogTyped, ANameWithoutExtensionGetsTheChosenFiltersOne) {
    QTemporaryDir dir;
    QFile existing(dir.filePath("data.xls")); // for the open dialog
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    FileDialogState state{"dlg", "txt", QString::fromUtf8(GetParam().filters), dir.filePath("preset"),
                          GetParam().startFilter};
    QStringList shown;
    TypedFileDialog::AnswerNext(GetParam().filter, GetParam().typed, &shown);
    ASSERT_TRUE(FileDialogSeam::Execute(GetParam().mode, state));
    EXPECT_EQ(state.FileName, dir.filePath(GetParam().chosen));
    EXPECT_EQ(state.FilterIndex, GetParam().filterIndex);
    EXPECT_EQ(shown, GetParam().shown);
}

const QStringList kTableShown{QString::fromUtf8("TXT 文件(*.txt)"), QString::fromUtf8("EXCEL文件(*.xls)")};

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDialogTyped,
    ::testing::Values(TypedCase{"Excel", FileDialogSeam::Mode::Save, kTableFilter, 1, 2, "xl_noext",
                                "xl_noext.xls", 2, kTableShown},
                      TypedCase{"LastChosenFilter", FileDialogSeam::Mode::Save, kTableFilter, 2, 0, "again",
                                "again.xls", 2, kTableShown},
                      TypedCase{"BackToText", FileDialogSeam::Mode::Save, kTableFilter, 2, 1, "back",
                                "back.txt", 1, kTableShown},
                      TypedCase{"Text", FileDialogSeam::Mode::Save, kTableFilter, 1, 0, "plain", "plain.txt",
                                1, kTableShown},
                      TypedCase{"TypedExtensionKept", FileDialogSeam::Mode::Save, kTableFilter, 1, 2,
                                "log.xml", "log.xml", 2, kTableShown},
                      TypedCase{"Bitmap",
                                FileDialogSeam::Mode::Save,
                                "BMP|*.bmp",
                                1,
                                0,
                                "c_chart",
                                "c_chart.bmp",
                                1,
                                {"BMP (*.bmp)"}},
                      TypedCase{"OpenExcel",
                                FileDialogSeam::Mode::Open,
                                "Txt File|*.txt|Xls File|*.xls",
                                1,
                                2,
                                "data",
                                "data.xls",
                                2,
                                {"Txt File (*.txt)", "Xls File (*.xls)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileDialogSeam, NameFiltersShowEachPatternOnce) {
    EXPECT_EQ(FileDialogSeam::NameFilters(QString::fromUtf8(kTableFilter)), kTableShown);
    EXPECT_EQ(FileDialogSeam::NameFilters("BMP|*.bmp"), QStringList{"BMP (*.bmp)"});
    EXPECT_EQ(FileDialogSeam::NameFilters("Text (*.txt *.log)|*.txt;*.log|All|*.*"),
              (QStringList{"Text (*.txt *.log)", "All (*.*)"}));
    EXPECT_EQ(FileDialogSeam::NameFilters("Odd(*.txt)|*.xls"), QStringList{"Odd(*.txt) (*.xls)"})
        << "a caption naming other patterns still shows the filter's own";
}

// Once a name is chosen the save dialog asks about the file that will be written; "No" opens the
// dialog again, offering the name chosen under the filter chosen, and another name can be given;
// "Yes" takes it; cancelling the dialog opened again cancels. Nothing is asked for a new file.
class FileDialogQuestion : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"c1.xls", "c2.xls"}) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        MessageSeam::SetHandler([this](MessageSeam::Kind, const QString&, const QString& text,
                                       QMessageBox::StandardButtons buttons) {
            EXPECT_TRUE(buttons.testFlag(QMessageBox::Yes) && buttons.testFlag(QMessageBox::No));
            questions << text;
            if (answers.isEmpty())
                return QMessageBox::Yes;
            const auto next = answers.takeFirst();
            next();
            return QMessageBox::No;
        });
    }
    void TearDown() override { MessageSeam::SetHandler(nullptr); }
    bool Save() {
        return FileDialogSeam::Execute(FileDialogSeam::Mode::Save, state, nullptr, [](const QString& chosen) {
            return TableFileNames::ForChosen(chosen).FileName;
        });
    }
    static QString Question(const char* name) {
        return QString::fromLatin1(name) + QStringLiteral(" already exists.\nDo you want to replace it?");
    }

    QTemporaryDir dir;
    FileDialogState state{"dlgSave1", "txt", QString::fromUtf8(kTableFilter), dir.filePath("preset"), 1};
    QStringList questions;
    QList<std::function<void()>> answers; // what "No" does before the dialog opens again
};

TEST_F(FileDialogQuestion, NoOpensTheDialogAgainFromTheNameAndFilterChosen) {
    QString offered;
    TypedFileDialog::AnswerNext(2, "c1");
    answers << [&] { TypedFileDialog::AnswerNext(0, "c2", nullptr, &offered); };
    ASSERT_TRUE(Save());
    EXPECT_EQ(questions, (QStringList{Question("c1.xls"), Question("c2.xls")}));
    EXPECT_EQ(offered, "c1.xls") << "the dialog opened again with the name chosen";
    EXPECT_EQ(state.FileName, dir.filePath("c2.xls")) << "under the filter chosen";
    EXPECT_EQ(state.FilterIndex, 2);
}

TEST_F(FileDialogQuestion, NoThenANewNameAsksNothingMore) {
    TypedFileDialog::AnswerNext(2, "c1");
    answers << [] { TypedFileDialog::AnswerNext(1, "c9"); };
    ASSERT_TRUE(Save());
    EXPECT_EQ(questions, QStringList{Question("c1.xls")});
    EXPECT_EQ(state.FileName, dir.filePath("c9.txt"));
    EXPECT_EQ(state.FilterIndex, 1);
}

TEST_F(FileDialogQuestion, NoThenCancelCancels) {
    TypedFileDialog::AnswerNext(2, "c1");
    answers << [] { TypedFileDialog::CancelNext(); };
    EXPECT_FALSE(Save());
    EXPECT_EQ(questions, QStringList{Question("c1.xls")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog left open";
}

TEST_F(FileDialogQuestion, AnOpenDialogAsksNothing) {
    TypedFileDialog::AnswerNext(2, "c1");
    ASSERT_TRUE(FileDialogSeam::Execute(FileDialogSeam::Mode::Open, state));
    EXPECT_EQ(state.FileName, dir.filePath("c1.xls"));
    EXPECT_TRUE(questions.isEmpty());
}

// The real question box, answered with Enter as a person who only confirms does: the file is
// kept and the dialog comes back (cancelled here).
TEST_F(FileDialogQuestion, EnterKeepsTheFile) {
    MessageSeam::SetHandler(nullptr);
    QStringList boxes, pressed;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            boxes << box->text();
            // Enter where the focus is, as a key pressed; the default button takes it.
            QApplication::setActiveWindow(box);
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            TypedFileDialog::Key(focus, Qt::Key_Return);
            if (box->isVisible()) { // Enter did nothing: no button to take it
                pressed << QStringLiteral("none");
                box->reject();
            }
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !boxes.isEmpty()) {
            dialog->reject();
        }
    });
    answer.start();
    TypedFileDialog::AnswerNext(2, "c1");
    EXPECT_FALSE(Save()) << "Enter replaced the file";
    EXPECT_EQ(boxes, QStringList{Question("c1.xls")});
    EXPECT_TRUE(pressed.isEmpty());
}

// The name of a folder is not offered for replacing: the user is told, and the dialog comes back
// for another name; the folder stays as it was. Here the name typed has a dot of its own, so the
// dialog adds no extension; the file written gets ".pdf".
TEST_F(FileDialogQuestion, AFoldersNameIsRefusedAndTheDialogComesBack) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("log.2024.pdf/inside"));
    QStringList refused;
    MessageSeam::SetHandler([&](MessageSeam::Kind kind, const QString&, const QString& text,
                                QMessageBox::StandardButtons buttons) {
        EXPECT_EQ(kind, MessageSeam::Kind::Warning);
        EXPECT_EQ(buttons, QMessageBox::Ok) << "nothing to choose but another name";
        refused << text;
        TypedFileDialog::AnswerNext(0, "log.2025");
        return QMessageBox::Ok;
    });
    state = FileDialogState{"dlgPrintToPdf", "pdf", "PDF files|*.pdf", dir.filePath("preset"), 1};
    TypedFileDialog::AnswerNext(0, "log.2024");
    ASSERT_TRUE(FileDialogSeam::Execute(FileDialogSeam::Mode::Save, state, nullptr,
                                        [](const QString& chosen) { return chosen + ".pdf"; }));
    EXPECT_EQ(refused, QStringList{"log.2024.pdf is a folder.\nPlease choose a different file name."});
    EXPECT_EQ(state.FileName, dir.filePath("log.2025"));
    EXPECT_TRUE(QDir(dir.filePath("log.2024.pdf/inside")).exists());
}

} // namespace
