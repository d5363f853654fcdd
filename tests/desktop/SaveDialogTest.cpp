// The commands that save a file, through the file dialog the desktop shows, answered by keys sent
// through the X server as a person types them: Qt's own dialog, or, where the program runs with
// QT_QPA_PLATFORMTHEME=gtk3 (ctest's "gtk3." tests), the GTK dialog, which closes itself whatever
// the program does. A name whose file exists is asked about once the dialog has returned: "No"
// brings the dialog back for another name, "Yes" writes; either way the main window still takes
// clicks afterwards.
#include "tests/desktop/DesktopFixture.h"

#include "meter/records/RecordTable.h"
#include "ui/charts/ChartPrintPreview.h"
#include "ui/grids/GridPrintPreview.h"
#include "ui/seams/FileDialogSeam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <set>

namespace {

// Whether the program shows the GTK dialogs: the GTK platform theme is loaded.
bool GtkThemeInUse() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqgtk3");
}

class SaveDialogTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (IsSkipped())
            return;
        if (qgetenv("QT_QPA_PLATFORMTHEME") == "gtk3" && !GtkThemeInUse())
            GTEST_SKIP() << "the GTK platform theme is not in use (Debian: qt6-gtk-platformtheme)";
        FileDialogSeam::SetHandler(nullptr); // the real dialog
        MessageSeam::SetHandler([this](MessageSeam::Kind kind, const QString&, const QString& text,
                                       QMessageBox::StandardButtons buttons) {
            messages << text;
            if (!buttons.testFlag(QMessageBox::Yes)) {
                // A name refused: the dialog comes back, and the next name is typed into it.
                if (kind == MessageSeam::Kind::Warning && !replies.isEmpty())
                    TypeIntoDialog(replies.takeFirst());
                return QMessageBox::Ok;
            }
            questions << text;
            if (replies.isEmpty())
                return QMessageBox::Yes;
            // "No", and the name typed into the dialog that comes back.
            TypeIntoDialog(replies.takeFirst());
            return QMessageBox::No;
        });
        // The dialogs open in the test's folder, as if the person had gone there before: the folder
        // a file dialog opens in is the one the last of them was in.
        QDir::setCurrent(dir.path());
        QFileDialog().setDirectory(dir.path());
        // Against a hang: a file dialog still open a minute on is cancelled, failing the test.
        FWatchdog.setInterval(60000);
        FWatchdog.setSingleShot(true);
        QObject::connect(&FWatchdog, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    }
    void TearDown() override {
        FWatchdog.stop();
        QDir::setCurrent(QDir::rootPath());
        DesktopFixture::TearDown();
    }

    // Types the name into the next file dialog to appear (Alt+N goes to its name field, Ctrl+A
    // takes what it holds), then Enter: each dialog window is answered once, so that one still on
    // its way out is not typed into.
    void TypeIntoDialog(const QString& name) {
        FWatchdog.start();
        auto* search = new QProcess;
        QObject::connect(search, &QProcess::finished, search, [this, search, name](int code) {
            search->deleteLater();
            QString window;
            for (const QByteArray& id : search->readAllStandardOutput().split('\n'))
                if (!id.isEmpty() && !FAnswered.count(QString::fromLatin1(id)))
                    window = QString::fromLatin1(id);
            if (code != 0 || window.isEmpty()) {
                QTimer::singleShot(50, [this, name] { TypeIntoDialog(name); }); // not yet shown
                return;
            }
            FAnswered.insert(window);
            // "type" takes the rest of the command as its text: Enter is a command of its own.
            auto* typing = new QProcess;
            QObject::connect(typing, &QProcess::finished, typing, [this, typing, window] {
                typing->deleteLater();
                PressEnterWhileShown(window, 20);
            });
            typing->start(QStringLiteral("xdotool"),
                          {"windowfocus", "--sync", window, "key", "--clearmodifiers", "alt+n", "ctrl+a",
                           "type", "--delay", "20", name});
        });
        search->start(QStringLiteral("xdotool"),
                      {"search", "--sync", "--onlyvisible", "--name", QStringLiteral("^Save As")});
    }

    // Presses Enter in the dialog window while it is shown, as a person does again when the first
    // press went to the name field's completion (the GTK dialog takes it so while it looks the
    // folder through).
    static void PressEnterWhileShown(const QString& window, int presses) {
        auto* shown = new QProcess;
        QObject::connect(shown, &QProcess::finished, shown, [shown, window, presses] {
            shown->deleteLater();
            if (presses == 0 || !shown->readAllStandardOutput().split('\n').contains(window.toLatin1()))
                return;
            auto* enter = new QProcess;
            QObject::connect(enter, &QProcess::finished, enter, [enter, window, presses] {
                enter->deleteLater();
                QTimer::singleShot(500, [window, presses] { PressEnterWhileShown(window, presses - 1); });
            });
            enter->start(QStringLiteral("xdotool"), {"windowfocus", "--sync", window, "key", "Return"});
        });
        shown->start(QStringLiteral("xdotool"),
                     {"search", "--onlyvisible", "--name", QStringLiteral("^Save As")});
    }

    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static QString Question(const QString& name) {
        return name + QStringLiteral(" already exists.\nDo you want to replace it?");
    }
    // No modal window is left: every dialog has ended.
    static bool NoModal() { return QApplication::activeModalWidget() == nullptr; }

    // Whether the X server still shows a file dialog window: the GTK dialog's window goes some
    // moments after the dialog has returned, and a click meanwhile lands on it.
    static bool SaveWindowShown() {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {"search", "--onlyvisible", "--name", QStringLiteral("^Save As")});
        search.waitForFinished(5000);
        return !search.readAllStandardOutput().trimmed().isEmpty();
    }

    // A click on "Conn" connects: the main window takes clicks, once the dialog has gone from the
    // screen as a person sees it go.
    void ExpectTheWindowTakesClicks() {
        ASSERT_TRUE(NoModal());
        ASSERT_TRUE(WaitUntil([] { return !SaveWindowShown(); }, 10000))
            << "a file dialog stays on the screen";
        XClick(Button("btnConn"));
        EXPECT_TRUE(WaitForX());
        EXPECT_TRUE(WaitUntil([this] { return window->Link().Connected(); }, 10000));
    }

    // Runs the command as a click through the X server, the dialog answered with `typed`, and
    // waits until it has ended.
    void Run(const char* button, const QString& typed, const std::function<bool()>& done) {
        TypeIntoDialog(typed);
        XClick(Button(button));
        ASSERT_TRUE(WaitUntil([&] { return done() && NoModal(); }, 120000));
        EXPECT_TRUE(WaitForX());
        FWatchdog.stop();
    }

    QStringList questions;
    QStringList replies; // a name for each "No" and each name refused

    // QV560C on screen with `rows` rows, the grid's preview open as where no printer is
    // installed (a print goes to a PDF file); its Print button.
    QToolButton* OpenGridPreview(int rows, GridPrintPreview*& preview) {
        StartOnScreen(MeterModel::C);
        RecordTable& table = Table();
        for (int r = 1; r <= rows; ++r) {
            table.Append();
            table.SetInteger(0, r);
        }
        table.Post();
        Button("spBtnPrint")->click();
        preview = window->findChild<GridPrintPreview*>("PrintDBGridEh1Preview");
        if (!preview)
            return nullptr;
        preview->Printer().setOutputFormat(QPrinter::PdfFormat);
        if (!WaitUntil([&] { return preview->isVisible() && preview->windowHandle()->isExposed(); }, 10000))
            return nullptr;
        return qobject_cast<QToolButton*>(
            preview->findChild<QToolBar*>()->widgetForAction(preview->findChild<QAction*>("actionPrint")));
    }

    // Prints from the preview by its Print button, `typed` typed into the save dialog; waits until
    // `written` exists and the print and every dialog have ended.
    bool PrintAs(QToolButton* print, GridPrintPreview* preview, const QString& typed,
                 const QString& written) {
        TypeIntoDialog(typed);
        XClick(print);
        const bool ended = WaitUntil(
            [&] { return QFile::exists(dir.filePath(written)) && !preview->Printing() && NoModal(); },
            120000);
        return WaitForX() && ended;
    }

private:
    QTimer FWatchdog;
    std::set<QString> FAnswered;
};

struct SaveCase {
    const char* name;
    const char* button;
    const char* ext;  // of the files written
    const char* head; // their first bytes
};

class SaveDialog : public SaveDialogTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveDialog, NoBringsTheDialogBackForAnotherName) {
    const SaveCase& c = GetParam();
    StartOnScreen(MeterModel::C);
    const QString first = QStringLiteral("c1.") + c.ext, second = QStringLiteral("c2.") + c.ext;
    Write(first, "old");
    replies << QStringLiteral("c2");
    Run(c.button, QStringLiteral("c1"), [&] { return QFile::exists(dir.filePath(second)); });
    EXPECT_EQ(questions, QStringList{Question(first)});
    EXPECT_EQ(Read(first), "old") << "No replaces nothing";
    EXPECT_TRUE(Read(second).startsWith(c.head)) << Read(second).left(20).toStdString();
    ExpectTheWindowTakesClicks();
}

TEST_P(SaveDialog, YesReplacesTheFile) {
    const SaveCase& c = GetParam();
    StartOnScreen(MeterModel::C);
    const QString first = QStringLiteral("c1.") + c.ext;
    Write(first, "old");
    Run(c.button, QStringLiteral("c1"), [&] { return Read(first) != "old"; });
    EXPECT_EQ(questions, QStringList{Question(first)});
    EXPECT_TRUE(Read(first).startsWith(c.head)) << Read(first).left(20).toStdString();
    ExpectTheWindowTakesClicks();
}

INSTANTIATE_TEST_SUITE_P(Commands, SaveDialog,
                         ::testing::Values(SaveCase{"TableSave", "sbBtnSave", "txt", "\xEF\xBB\xBFNo\t"},
                                           SaveCase{"ChartBitmap", "spBtnSaveBmp", "bmp", "BM"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Print to PDF from the grid's print preview: the same question, the same dialog back on "No".
TEST_F(SaveDialogTest, PrintToPdfNoBringsTheDialogBack) {
    Write("g1.pdf", "old");
    GridPrintPreview* preview = nullptr;
    QToolButton* print = OpenGridPreview(200, preview);
    ASSERT_NE(print, nullptr);
    replies << QStringLiteral("g2");
    ASSERT_TRUE(PrintAs(print, preview, QStringLiteral("g1"), QStringLiteral("g2.pdf")));
    EXPECT_EQ(questions, QStringList{Question("g1.pdf")});
    EXPECT_EQ(Read("g1.pdf"), "old");
    EXPECT_TRUE(Read("g2.pdf").startsWith("%PDF")) << Read("g2.pdf").left(20).toStdString();
    EXPECT_TRUE(messages.filter("Cannot").isEmpty()) << messages.join('\n').toStdString();
    preview->close();
    ExpectTheWindowTakesClicks();
}

// The name of a folder is refused, not offered for replacing: here a name with a dot of its own,
// to which the print adds ".pdf", the name of a folder. The dialog comes back for another name and
// the folder stays as it was.
TEST_F(SaveDialogTest, PrintToPdfRefusesAFoldersName) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("q3.x.pdf/inside"));
    GridPrintPreview* preview = nullptr;
    QToolButton* print = OpenGridPreview(20, preview);
    ASSERT_NE(print, nullptr);
    replies << QStringLiteral("q4");
    ASSERT_TRUE(PrintAs(print, preview, QStringLiteral("q3.x"), QStringLiteral("q4.pdf")));
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
    EXPECT_EQ(messages, QStringList{"q3.x.pdf is a folder.\nPlease choose a different file name."});
    EXPECT_TRUE(QDir(dir.filePath("q3.x.pdf/inside")).exists());
    EXPECT_TRUE(Read("q4.pdf").startsWith("%PDF")) << Read("q4.pdf").left(20).toStdString();
    preview->close();
    ExpectTheWindowTakesClicks();
}

// Print to PDF from the chart's print preview, a modal dialog of its own: the same question, the
// same dialog back on "No"; the preview closes after the print.
TEST_F(SaveDialogTest, ChartPrintToPdfNoBringsTheDialogBack) {
    StartOnScreen(MeterModel::C);
    Write("h1.pdf", "old");
    replies << QStringLiteral("h2");
    bool clicked = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<ChartPrintPreview*>(QApplication::activeModalWidget());
        if (clicked || !preview || !preview->windowHandle() || !preview->windowHandle()->isExposed())
            return;
        clicked = true;
        preview->Printer().setOutputFormat(QPrinter::PdfFormat); // as where no printer is installed
        auto* bar = preview->findChild<QToolBar*>();
        auto* print = qobject_cast<QToolButton*>(bar->widgetForAction(preview->findChild<QAction*>("actionPrint")));
        if (!print || !print->isVisible() || !bar->rect().contains(print->geometry())) {
            ADD_FAILURE() << "the preview shows no print button";
            preview->reject();
            return;
        }
        TypeIntoDialog(QStringLiteral("h1"));
        XClick(print);
    });
    poll.start();
    // Against a hang: a preview still open a minute on is closed, failing the test.
    QTimer previewWatchdog;
    previewWatchdog.setSingleShot(true);
    QObject::connect(&previewWatchdog, &QTimer::timeout, [] {
        if (auto* preview = qobject_cast<ChartPrintPreview*>(QApplication::activeModalWidget()))
            preview->reject();
    });
    previewWatchdog.start(60000);
    XClick(Button("spBtnViewBmp"));
    ASSERT_TRUE(
        WaitUntil([&] { return clicked && QFile::exists(dir.filePath("h2.pdf")) && NoModal(); }, 120000));
    poll.stop();
    EXPECT_TRUE(WaitForX());
    EXPECT_EQ(questions, QStringList{Question("h1.pdf")});
    EXPECT_EQ(Read("h1.pdf"), "old");
    EXPECT_TRUE(Read("h2.pdf").startsWith("%PDF")) << Read("h2.pdf").left(20).toStdString();
    EXPECT_TRUE(messages.filter("Cannot").isEmpty()) << messages.join('\n').toStdString();
    ExpectTheWindowTakesClicks();
}

} // namespace
