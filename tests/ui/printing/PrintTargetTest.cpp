// Where a print goes when the print dialog chooses a file to print to: a PDF file whose name ends
// in ".pdf", written through the file writer, and asked about as the save dialog asks.
#include "ui/printing/PrintTarget.h"
#include "tests/common/SimLink.h"
#include "ui/seams/MessageSeam.h"
#include "ui/seams/PrintDialogSeam.h"

#include <QDir>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One run from setup to folder contents; the list fields are consumed in order as the dialog and
// message boxes are driven.
struct DialogFileCase {
    const char* name;
    QStringList existing;   // files there before ("name/": a folder)
    QStringList chosen;     // the file chosen each time the print dialog opens
    QList<bool> replace;    // the answers to the questions asked, in order
    QStringList asked;      // the messages shown
    QStringList afterwards; // the files of the folder after the print
    const char* printedTo;  // the file holding the print; "" when nothing was printed
    // Lets gtest print a case by its name instead of a byte dump of the struct.
    friend void PrintTo(const DialogFileCase& c, std::ostream* os) { *os << c.name; }
};

// The exact warning texts, compared against what the message handler records.
QString Question(const QString& name) {
    return name + QStringLiteral(" already exists.\nDo you want to replace it?");
}

QString Refusal(const QString& name) {
    return name + QStringLiteral(" is a folder.\nPlease choose a different file name.");
}

class PrintDialogFile : public ::testing::TestWithParam<DialogFileCase> {
protected:
    // Both handlers capture a test's locals by reference, so they are cleared after each test.
    // Left set, the next dialog or message would call into a finished frame.
    void TearDown() override {
        MessageSeam::SetHandler(nullptr);
        PrintDialogSeam::SetHandler(nullptr);
    }
    QTemporaryDir dir;
};

TEST_P(PrintDialogFile, IsAPdfFileAskedAboutByTheNameWritten) {
    const DialogFileCase& c = GetParam();
    for (const QString& name : c.existing) {
        if (name.endsWith('/')) {
            // A trailing slash marks a folder: "x.pdf/" becomes a folder named x.pdf.
            ASSERT_TRUE(QDir(dir.path()).mkdir(name.chopped(1)));
            continue;
        }
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QStringList chosen = c.chosen;
    int opened = 0;
    // Each opening checks the page range 1 to 4 and takes the next chosen name as a PDF file. With
    // no names left it returns false, as a cancelled dialog does.
    PrintDialogSeam::SetHandler([&](QPrinter& printer, int minPage, int maxPage) {
        ++opened;
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(maxPage, 4);
        if (chosen.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(chosen.takeFirst()));
        return true;
    });
    QStringList shown;
    QList<bool> replace = c.replace;
    // A message without a Yes button is a refusal and is answered Ok; a question takes the next
    // answer, or No once the answers run out.
    MessageSeam::SetHandler([&](MessageSeam::Kind kind, const QString&, const QString& text,
                                QMessageBox::StandardButtons buttons) {
        shown << text;
        EXPECT_EQ(kind, MessageSeam::Kind::Warning);
        if (!buttons.testFlag(QMessageBox::Yes))
            return QMessageBox::Ok;
        return !replace.isEmpty() && replace.takeFirst() ? QMessageBox::Yes : QMessageBox::No;
    });
    QPrinter printer;
    const std::unique_ptr<PrintTarget> target = PrintTarget::AskPrintDialog(printer, 1, 4, nullptr);
    // One opening per chosen name, plus a last cancelled one when nothing is printed. For example,
    // ReplaceNoThenCancel chooses x, answers No to replacing x.pdf, then finds the list empty: 2
    // openings.
    EXPECT_EQ(opened, c.chosen.size() + (QByteArray(c.printedTo).isEmpty() ? 1 : 0));
    QStringList asked;
    for (const QString& message : c.asked)
        asked << (message.startsWith('?') ? Question(message.mid(1)) : Refusal(message));
    EXPECT_EQ(shown, asked);
    if (QByteArray(c.printedTo).isEmpty()) {
        EXPECT_EQ(target, nullptr);
    } else {
        ASSERT_NE(target, nullptr);
        // A page painted through the target and finished must leave a file that starts with the
        // PDF header at the expected name.
        ASSERT_TRUE(target->Begin());
        QPainter painter(&target->Device());
        painter.drawText(100, 100, QStringLiteral("the new file"));
        ASSERT_TRUE(painter.end());
        ASSERT_TRUE(target->Finish()) << target->ErrorString().toStdString();
        QFile printed(dir.filePath(c.printedTo));
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        EXPECT_TRUE(printed.readAll().startsWith("%PDF-"));
    }
    // Sorted by name and including hidden entries, so any extra entry fails the check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              c.afterwards);
    // Files not printed to, including one whose replacement was refused, must still hold "old".
    for (const QString& name : c.existing)
        if (!name.endsWith('/') && name != c.printedTo) {
            QFile f(dir.filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == "old") << name.toStdString();
        }
}

// "?name": the replace question about it; "name": the refusal of a folder's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintDialogFile,
    ::testing::Values(
        DialogFileCase{"NewName", {}, {"x"}, {}, {}, {"x.pdf"}, "x.pdf"},
        DialogFileCase{"NameWithADot", {}, {"log.2024"}, {}, {}, {"log.2024.pdf"}, "log.2024.pdf"},
        DialogFileCase{"PdfNameTheDialogAskedAbout", {"x.pdf"}, {"x.pdf"}, {}, {}, {"x.pdf"}, "x.pdf"},
        DialogFileCase{"ReplaceYes", {"x.pdf"}, {"x"}, {true}, {"?x.pdf"}, {"x.pdf"}, "x.pdf"},
        DialogFileCase{
            "ReplaceNoThenAnother", {"x.pdf"}, {"x", "y"}, {false}, {"?x.pdf"}, {"x.pdf", "y.pdf"}, "y.pdf"},
        DialogFileCase{"ReplaceNoThenCancel", {"x.pdf"}, {"x"}, {false}, {"?x.pdf"}, {"x.pdf"}, ""},
        DialogFileCase{
            "AFoldersNameIsRefused", {"x.pdf/"}, {"x", "y"}, {}, {"x.pdf"}, {"x.pdf", "y.pdf"}, "y.pdf"},
        DialogFileCase{
            "TheNameChosenAlsoThere", {"x", "x.pdf"}, {"x"}, {true}, {"?x.pdf"}, {"x", "x.pdf"}, "x.pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
