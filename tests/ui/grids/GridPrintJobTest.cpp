// Printing from the grid's print preview: every page, a slice at a time, under a progress dialog
// that can cancel; the preview and the program stay usable whatever happens to the print.
#include "ui/grids/GridPrintJob.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "tests/common/DrawnText.h"
#include "tests/common/FailingPrint.h"
#include "tests/common/FileFaults.h"
#include "tests/common/SimLink.h"
#include "tests/ui/grids/PrintedRows.h"
#include "ui/grids/GridPrintPreview.h"
#include "ui/grids/PrintPageView.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/grids/TPrintDBGridEh.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/MessageSeam.h"
#include "ui/seams/PrintDialogSeam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

int PdfPages(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                            pdf.count("/Type /Page/") + pdf.count("/Type /Page "));
}

// A PDF file without what differs from one writing to the next (the time it was made, its id).
QByteArray SamePdf(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromLatin1(f.readAll());
    text.remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")));
    text.remove(QRegularExpression(QStringLiteral("/ID \\[[^]]*\\]")));
    text.remove(QRegularExpression(QStringLiteral("startxref\\s+\\d+")));
    return text.toLatin1();
}

QByteArray Bytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A PDF file that was there before a print, to see whether the print leaves it as it was.
QByteArray OldPdf(const QString& name) {
    QPdfWriter writer(name);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("the old file"));
    painter.end();
    return Bytes(name);
}

class GridPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        MessageSeam::SetHandler([this](MessageSeam::Kind, const QString&, const QString& text, auto) {
            messages << text;
            return QMessageBox::Ok;
        });
        FileDialogSeam::SetHandler([this](FileDialogSeam::Mode mode, FileDialogState& state) {
            ++dialogs;
            EXPECT_EQ(mode, FileDialogSeam::Mode::Save);
            if (answer.isEmpty())
                return false;
            state.FileName = answer;
            return true;
        });
        owner = std::make_unique<QWidget>();
        grid.SetDataSet(dm.cds560, TDBGridEh::MainColumns());
        printer.DBGridEh = &grid;
        printer.PageFooterCenter = {QStringLiteral("Page:&[Page] ")};
    }
    void TearDown() override {
        delete preview;
        MessageSeam::SetHandler(nullptr);
        FileDialogSeam::SetHandler(nullptr);
        PrintDialogSeam::SetHandler(nullptr);
        QLocale::setDefault(QLocale::c());
    }
    // A preview of many pages that has begun to print them.
    GridPrintPreview& Printing() {
        GridPrintPreview& p = Open(12000);
        p.Print();
        EXPECT_TRUE(WaitUntil([&] { return Progress() && Progress()->value() > 0; }, 60000));
        return p;
    }
    GridPrintPreview& Open(int rows) {
        RecordTable& t = *dm.cds560;
        for (int r = 0; r < rows; ++r) {
            t.Append();
            t.SetInteger(0, r + 1);
            t.SetText(4, QString::number(r * 0.5));
        }
        t.Post();
        preview = printer.Preview(owner.get());
        preview->Printer().setOutputFormat(QPrinter::PdfFormat); // as where no printer is installed
        return *preview;
    }
    QProgressDialog* Progress() {
        return preview ? preview->findChild<QProgressDialog*>("PrintProgress") : nullptr;
    }
    bool Ended() { return !preview || !preview->Printing(); }
    // The files of the folder: no new file left beside the old one.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString answer = dir.filePath("grid.pdf");
    QStringList messages;
    int dialogs = 0;
    std::unique_ptr<QWidget> owner;
    TDMFrm dm{true};
    TDBGridEh grid{"DBGridEh1"};
    TPrintDBGridEh printer;
    QPointer<GridPrintPreview> preview;
};

// The print in slices writes what painting every page in one go writes, one page per page of the
// preview.
TEST_F(GridPrintTest, PrintsEveryPageOfThePreviewAsOneUninterruptedRunWould) {
    GridPrintPreview& p = Open(400);
    ASSERT_GT(p.PageCount(), 5);
    p.findChild<QAction*>("actionPrint")->trigger();
    EXPECT_TRUE(p.Printing());
    EXPECT_FALSE(p.findChild<QToolBar*>()->isEnabled()) << "no command changes the pages while they print";
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 60000));
    EXPECT_TRUE(p.findChild<QToolBar*>()->isEnabled());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    QFile sliced(answer);
    ASSERT_TRUE(sliced.open(QIODevice::ReadOnly));
    EXPECT_EQ(PdfPages(sliced.readAll()), p.PageCount());

    const QString wholeName = dir.filePath("whole.pdf");
    QPdfWriter whole(wholeName);
    whole.setResolution(p.Printer().resolution());
    whole.setPageLayout(p.Printer().pageLayout());
    const GridPrintPages::Layout layout = p.Pages().LayOut(p.Printer());
    QPainter painter(&whole);
    for (int page = 1; page <= layout.Pages; ++page) {
        if (page > 1)
            whole.newPage();
        p.Pages().PaintPage(painter, layout, page);
    }
    painter.end();
    EXPECT_EQ(SamePdf(answer), SamePdf(wholeName));
}

// What the printed pages hold, read from the PDF file: page 1 rows 1 to N, page 2 from N + 1,
// none skipped, none repeated, none running into the footer.
TEST_F(GridPrintTest, EachPrintedPageHoldsTheRowsAfterThoseOfThePageBefore) {
    QPrinter probe;
    const int rows = printer.Pages({}).LayOut(probe).RowsPerPage * 5 / 2;
    GridPrintPreview& p = Open(rows);
    ASSERT_EQ(p.PageCount(), 3);
    p.Print();
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 60000));
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const auto pages = DrawnText::PdfWords(answer);
    if (!pages)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_EQ(int(pages->size()), p.PageCount());
    PrintedRows::ExpectRowsInOrder(*pages, rows);
}

// The page range chosen in the print dialog is what is printed; here the dialog prints to a file,
// as its "print to file" does.
TEST_F(GridPrintTest, ThePrintDialogsPageRangeIsWhatIsPrinted) {
    GridPrintPreview& p = Open(400);
    ASSERT_GE(p.PageCount(), 6);
    int asked = 0, maxPage = 0;
    PrintDialogSeam::SetHandler([&](QPrinter& printer, int minPage, int max) {
        ++asked;
        EXPECT_EQ(minPage, 1);
        maxPage = max;
        printer.setOutputFileName(answer);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(3, 5);
        return true;
    });
    p.PrintThroughDialog();
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 60000));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(maxPage, p.PageCount());
    EXPECT_EQ(dialogs, 0) << "the print dialog chose the file";
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(PdfPages(Bytes(answer)), 3);
    const auto pages = DrawnText::PdfWords(answer);
    if (!pages)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_EQ(pages->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        QStringList footer;
        for (const DrawnText::Box& word : (*pages)[size_t(i)])
            if (word.Text.startsWith("Page:"))
                footer << word.Text;
        EXPECT_EQ(footer, QStringList{QStringLiteral("Page:%1").arg(3 + i)});
    }
    const int perPage = int(PrintedRows::Of((*pages)[0]).Nos.size());
    EXPECT_EQ(PrintedRows::Of((*pages)[0]).Nos.front(), 2 * perPage + 1);

    // Cancelled: nothing printed.
    QFile::remove(answer);
    PrintDialogSeam::SetHandler([&](QPrinter&, int, int) { return false; });
    p.PrintThroughDialog();
    EXPECT_FALSE(p.Printing());
    EXPECT_FALSE(QFile::exists(answer));
}

TEST_F(GridPrintTest, NoFileChosenPrintsNothing) {
    GridPrintPreview& p = Open(10);
    answer.clear();
    p.Print();
    EXPECT_FALSE(p.Printing());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Progress(), nullptr);
}

// The name chosen in the save dialog and the file printed: the dialog adds ".pdf" only to a name
// without a dot, so a name with a dot of its own gets it from the print.
TEST_F(GridPrintTest, ThePdfFileAlwaysEndsInPdf) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"grid.pdf", "grid.pdf"}, {"grid.PDF", "grid.PDF"}, {"log.2024", "log.2024.pdf"},
                 {"log.2024.txt", "log.2024.txt.pdf"}};
    GridPrintPreview& p = Open(30);
    for (const auto& c : cases) {
        answer = dir.filePath(c.chosen);
        p.Print();
        ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 60000));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(c.written))) << c.chosen;
    }
    EXPECT_EQ(Files(), (QStringList{"grid.PDF", "grid.pdf", "log.2024.pdf", "log.2024.txt.pdf"}));
}

TEST_F(GridPrintTest, AFileThatCannotBeWrittenIsAnError) {
    GridPrintPreview& p = Open(10);
    answer = dir.filePath("missing/grid.pdf");
    p.Print();
    EXPECT_FALSE(p.Printing());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("missing/grid.pdf")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("No such file or directory")) << messages[0].toStdString();
    EXPECT_TRUE(p.findChild<QToolBar*>()->isEnabled());
}

// A disk that cannot hold the print (full, or the file larger than the system lets a file grow;
// the system's signal for that left at its default, which ends the process), the PDF file chosen
// in the save dialog or in the print dialog: the print stops with its cause, the old file stays
// whole and nothing is left beside it; the preview prints again.
struct NoRoomCase {
    const char* name;
    int error;
    bool printDialog; // the file chosen in the print dialog, else in the save dialog
    friend void PrintTo(const NoRoomCase& c, std::ostream* os) { *os << c.name; }
};
class PrintWithoutRoom : public GridPrintTest, public ::testing::WithParamInterface<NoRoomCase> {};

TEST_P(PrintWithoutRoom, KeepsTheOldFileAndSaysWhy) {
    const NoRoomCase& c = GetParam();
    FileFaults::FullDisk disk("size=256k");
    std::unique_ptr<FileFaults::FileSizeLimit> limit;
    if (c.error == ENOSPC && !disk.Usable())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString folder = c.error == ENOSPC ? disk.Path() : dir.path();
    answer = folder + "/grid.pdf";
    const QByteArray old = OldPdf(answer);
    ASSERT_TRUE(old.startsWith("%PDF"));
    int asked = 0;
    PrintDialogSeam::SetHandler([&](QPrinter& printer, int, int) {
        ++asked;
        printer.setOutputFileName(answer);
        return true;
    });
    GridPrintPreview& p = Open(3000);
    if (c.error == ENOSPC)
        disk.Fill(16 * 1024);
    else
        limit = std::make_unique<FileFaults::FileSizeLimit>(16 * 1024);
    if (c.printDialog)
        p.PrintThroughDialog();
    else
        p.Print();
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 300000));
    limit.reset();
    EXPECT_EQ(asked, c.printDialog ? 1 : 0);
    EXPECT_EQ(dialogs, c.printDialog ? 0 : 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Cannot write %1: %2.").arg(answer, qt_error_string(c.error)));
    EXPECT_EQ(Bytes(answer), old);
    WaitUntil([] { return false; }, 50); // the print let go
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeAll("filler");
    EXPECT_EQ(left, QStringList{"grid.pdf"});
    EXPECT_TRUE(p.findChild<QToolBar*>()->isEnabled());
    EXPECT_EQ(Progress(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Disks, PrintWithoutRoom,
                         ::testing::Values(NoRoomCase{"Full", ENOSPC, false},
                                           NoRoomCase{"SizeLimit", EFBIG, false},
                                           NoRoomCase{"SizeLimitPrintDialog", EFBIG, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancelled by the dialog's button or by Escape: the print stops, its file is gone, and the
// preview prints again as before.
class CancelledPrint : public GridPrintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CancelledPrint, StopsKeepsTheOldFileAndThePreviewPrintsAgain) {
    const QByteArray old = OldPdf(answer);
    GridPrintPreview& p = Open(12000);
    p.Print();
    ASSERT_TRUE(WaitUntil([&] { return Progress() && Progress()->isVisible(); }, 60000));
    QProgressDialog* progress = Progress();
    EXPECT_TRUE(progress->isModal());
    EXPECT_LT(progress->value(), p.PageCount());
    if (GetParam()) {
        auto* cancel = progress->findChild<QPushButton*>();
        const QPoint at = cancel->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, cancel->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cancel, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, cancel->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cancel, &release);
    } else {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(progress, &escape);
    }
    EXPECT_FALSE(p.Printing());
    EXPECT_EQ(Bytes(answer), old);
    ASSERT_TRUE(WaitUntil([&] { return !Progress(); }));
    EXPECT_EQ(Files(), QStringList{"grid.pdf"}) << "nothing left beside it";
    EXPECT_TRUE(p.isVisible());
    EXPECT_TRUE(p.findChild<QToolBar*>()->isEnabled());

    p.findChild<QAction*>("actionLastPage")->trigger();
    EXPECT_EQ(p.View().CurrentPage(), p.PageCount());
    p.Print();
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 300000));
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(PdfPages(f.readAll()), p.PageCount());
    EXPECT_TRUE(messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ByButtonOrKey, CancelledPrint, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Button" : "Escape"; });

// "Print View" again while a preview prints: another preview opens beside it, and the print goes
// on to its last page.
TEST_F(GridPrintTest, AnotherPreviewWhileOnePrints) {
    GridPrintPreview& p = Open(3000);
    p.Print();
    ASSERT_TRUE(p.Printing());
    QPointer<GridPrintPreview> second = printer.Preview(owner.get());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->PageCount(), p.PageCount());
    second->findChild<QAction*>("actionLastPage")->trigger();
    EXPECT_EQ(second->View().CurrentPage(), second->PageCount());
    EXPECT_TRUE(p.Printing());
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 300000));
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(PdfPages(f.readAll()), p.PageCount());
    delete second;
}

// The preview closed, or the window it belongs to destroyed, while it prints: the print stops, the
// old file stays as it was and nothing is left beside it.
TEST_F(GridPrintTest, ClosingThePreviewWhileItPrintsEndsThePrint) {
    const QByteArray old = OldPdf(answer);
    GridPrintPreview& p = Printing();
    p.close();
    EXPECT_TRUE(WaitUntil([&] { return preview.isNull(); })) << "the preview frees itself";
    EXPECT_EQ(Bytes(answer), old);
    EXPECT_EQ(Files(), QStringList{"grid.pdf"});
}

TEST_F(GridPrintTest, DestroyingItsWindowWhileItPrintsEndsThePrint) {
    const QByteArray old = OldPdf(answer);
    Printing();
    owner.reset();
    EXPECT_TRUE(preview.isNull());
    EXPECT_EQ(Bytes(answer), old);
    EXPECT_EQ(Files(), QStringList{"grid.pdf"});
    WaitUntil([] { return false; }, 50); // nothing left to run on the events of what is gone
}

// A page the printer or PDF writer refuses to begin, or a painter that cannot end (the last page
// not written): the print ends as failed, at that page, and the target is not finished.
struct PagesCase {
    const char* name;
    int failingPage; // 0: none
    bool endFails;
    GridPrintJob::Outcome outcome;
    int painted;
    friend void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }
};
class FailingPages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(FailingPages, EndThePrintAsFailed) {
    const PagesCase& c = GetParam();
    FailingPrint::Target target(c.failingPage, c.endFails);
    QList<int> painted;
    GridPrintJob job(
        target, [&](QPainter&, int page) { painted << page; }, 3, 9);
    std::optional<GridPrintJob::Outcome> outcome;
    QObject::connect(&job, &GridPrintJob::Finished, [&](GridPrintJob::Outcome o) { outcome = o; });
    ASSERT_TRUE(job.Start());
    ASSERT_TRUE(WaitUntil([&] { return outcome.has_value(); }, 60000));
    EXPECT_EQ(*outcome, c.outcome);
    EXPECT_EQ(painted.size(), c.painted);
    EXPECT_EQ(painted.value(0), 3);
    EXPECT_EQ(target.Finished(), c.outcome == GridPrintJob::Outcome::Printed);
    EXPECT_FALSE(job.Running());
}

INSTANTIATE_TEST_SUITE_P(Pages, FailingPages,
                         ::testing::Values(PagesCase{"AllBegun", 0, false, GridPrintJob::Outcome::Printed, 7},
                                           PagesCase{"FourthPageRefused", 4, false,
                                                     GridPrintJob::Outcome::Failed, 3},
                                           PagesCase{"EndFails", 0, true, GridPrintJob::Outcome::Failed, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
