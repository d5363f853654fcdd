/*
 * Drives TGridToolCommands, the save, import, clear and print commands of the grid tool row,
 * against a TDMFrm data module, two RecordCharts and two stacked page widgets, with message boxes
 * and file dialogs routed through seams the fixture records. The fixture answers each file dialog
 * with the path in answer, or cancels when answer is empty, and turns the pause and continue
 * callbacks into entries of stream. Each test can then check the file written or read, the
 * messages shown and the order in which the stream was paused and restarted. Commands run through
 * Gated::Click with the fixture's CommandGate, except where a test calls a handler directly or
 * posts real input events.
 */
#include "meter/charts/RecordChart.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/records/XmlDataPacket.h"
#include "models/ModelProfile.h"
#include "tests/common/FileFaults.h"
#include "tests/common/Gated.h"
#include "tests/common/SimLink.h"
#include "tests/common/TypedFileDialog.h"
#include "ui/grids/GridPrintPreview.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/grids/TGridToolCommands.h"
#include "ui/grids/TPrintDBGridEh.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/MessageSeam.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <ostream>
#include <sys/stat.h>

namespace {

// One message box the seam was asked to show, kept as its kind and body text; the title and the
// button argument are dropped.
struct Shown {
    MessageSeam::Kind kind;
    QString text;
};

// The grid tool row of one model with answered dialogs and recorded stream commands.
class GridToolTest : public ::testing::Test {
protected:
    // Fixes the locale to English (United Kingdom) so dates come out as 27/01/2015 in the expected
    // texts, installs handlers that record each message (answering Ok) and each dialog mode, then
    // builds model C.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        MessageSeam::SetHandler([this](MessageSeam::Kind kind, const QString&, const QString& text, auto) {
            messages.push_back({kind, text});
            return QMessageBox::Ok;
        });
        // A false return is taken as a cancelled dialog, so every test that leaves answer unset
        // cancels.
        FileDialogSeam::SetHandler([this](FileDialogSeam::Mode mode, FileDialogState& state) {
            dialogs.push_back(mode);
            if (answer.isEmpty())
                return false;
            state.FileName = answer;
            return true;
        });
        Make(MeterModel::C);
    }
    // Removes both handlers, whose lambdas capture this fixture, and restores the C locale so
    // later suites do not see the UK date form.
    void TearDown() override {
        MessageSeam::SetHandler(nullptr);
        FileDialogSeam::SetHandler(nullptr);
        QLocale::setDefault(QLocale::c());
    }
    // Builds a fresh set for the given model; cmds is reset first so the old command object is
    // gone before the window, data module and charts it was built on are replaced.
    void Make(MeterModel model) {
        cmds.reset();
        window = std::make_unique<QWidget>();
        // The data module takes the profile's pulse output flag and is parented to window, so it
        // is destroyed with it.
        dm = new TDMFrm(ProfileFor(model).Features.HasPulseOutput, window.get());
        cht2 = std::make_unique<RecordChart>();
        cht3 = std::make_unique<RecordChart>(0);
        cmds = std::make_unique<TGridToolCommands>(ProfileFor(model), *dm, *cht2, cht3.get(), gate,
                                                   window.get());
        grids = new QStackedWidget(window.get());
        chartPages = new QStackedWidget(window.get());
        // Two pages on each stack: the tests use index 0 for the main table and chart, and index 1
        // for the pulse table and chart.
        for (int i = 0; i < 2; ++i) {
            grids->addWidget(new QWidget);
            chartPages->addWidget(new QWidget);
        }
        cmds->cxPageControl2 = grids;
        cmds->cxPageControl3 = chartPages;
        // Both stream callbacks only append to stream, so the tests can check how often and in
        // what order the stream was paused and started.
        cmds->btnCurentDataClick = [this](const CommandGate::Pass&) { stream.push_back("pause"); };
        cmds->btnContinDataClick = [this](const CommandGate::Pass&) { stream.push_back("start"); };
        // MeasureCode reads measureCode at each call, so a test may change it after Make.
        cmds->MeasureCode = [this] { return measureCode; };
        // Zero so that imports do not wait unless a test sets its own wait.
        cmds->ImportWaitMs = 0;
    }
    // Appends and posts one record numbered no at 27/01/2015 07:51:03; the value goes to mainValue
    // in a table of nine fields and to Freq otherwise, so one helper fills both cds560 and cds_2.
    void AddRow(RecordTable& t, int no, const char* value) {
        t.Append();
        t.FieldByName("No").SetAsInteger(no);
        t.FieldByName("DateTime").SetAsDateTime({QDate(2015, 1, 27), QTime(7, 51, 3)});
        t.FieldByName(t.FieldCount() == 9 ? "mainValue" : "Freq").SetAsString(value);
        t.Post();
    }
    // Writes bytes into the temporary folder and returns the full path; the QFile is closed, and
    // its data flushed, when it goes out of scope after the return.
    QString WriteFile(const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // Every file the tests write lives here and is removed with the fixture.
    QTemporaryDir dir;
    CommandGate gate;
    // Owns dm, both stacks, the buttons and every preview that findChild later looks for.
    std::unique_ptr<QWidget> window;
    TDMFrm* dm = nullptr;
    std::unique_ptr<RecordChart> cht2;
    std::unique_ptr<RecordChart> cht3;
    std::unique_ptr<TGridToolCommands> cmds;
    QStackedWidget* grids = nullptr;
    QStackedWidget* chartPages = nullptr;
    // Each message box asked for, in order.
    std::vector<Shown> messages;
    // The mode of each file dialog asked for, including cancelled ones.
    std::vector<FileDialogSeam::Mode> dialogs;
    std::vector<std::string> stream;
    // The path every dialog answers with; empty means cancel.
    QString answer;
    int measureCode = 1;
};

// One save case: the name passed in, the name expected on disk, and whether the content should
// start with an XML declaration.
struct ExtCase {
    const char* given;
    const char* written;
    bool xml;
};
class SaveExtension : public GridToolTest, public ::testing::WithParamInterface<ExtCase> {};

// Calls SaveDataSetToFile directly, bypassing the dialog and the gate, and checks the file under
// its expected name and the one success message. The cases show the rule: a name ending in .txt or
// .xml in either case, or in .xls, is kept, and .xml chooses the XML form; any other name, even
// one with a dot such as log.csv or log.2024, gets .xls appended, so log. becomes log..xls.
TEST_P(SaveExtension, ExtensionChoosesTheFormAndTheFileName) {
    AddRow(*dm->cds560, 1, "1.234");
    cmds->SaveDataSetToFile(*dm->cds560, dir.filePath(GetParam().given));
    QFile f(dir.filePath(GetParam().written));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << GetParam().written;
    EXPECT_EQ(f.readAll().startsWith("<?xml"), GetParam().xml);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageSeam::Kind::Information);
    EXPECT_EQ(messages[0].text, "Table has been saved successfully!");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveExtension,
    ::testing::Values(ExtCase{"log", "log.xls", false}, ExtCase{"log.TXT", "log.TXT", false},
                      ExtCase{"log.XML", "log.XML", true}, ExtCase{"log.csv", "log.csv.xls", false},
                      ExtCase{"log.xls", "log.xls", false}, ExtCase{"log.", "log..xls", false},
                      ExtCase{"log.2024.xml", "log.2024.xml", true},
                      ExtCase{"log.2024.txt", "log.2024.txt", false},
                      ExtCase{"log.2024", "log.2024.xls", false}));

// The answer points into a folder that does not exist, so the text save cannot open its file: the
// message joins the fixed text and the system's error with a full stop, the stream is paused and
// started again, and the table keeps its row.
TEST_F(GridToolTest, TextSaveThatCannotWriteSaysSoAndTheStreamStartsAgain) {
    AddRow(*dm->cds560, 1, "1");
    answer = dir.filePath("missing/log.txt");
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Table can not be saved in this format!\nNo such file or directory.");
    EXPECT_EQ(stream, (std::vector<std::string>{"pause", "start"}));
    EXPECT_EQ(dm->cds560->RecordCount(), 1);
}

// The same missing folder with an .xml name goes the XML way: the message comes through the error
// box, starts with Cannot create file, and the stream is not restarted.
TEST_F(GridToolTest, XmlSaveThatFailsGoesToTheErrorBoxAndLeavesTheStreamPaused) {
    answer = dir.filePath("missing/log.xml");
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageSeam::Kind::Error);
    EXPECT_TRUE(messages[0].text.startsWith("Cannot create file")) << messages[0].text.toStdString();
    EXPECT_EQ(stream, std::vector<std::string>{"pause"});
}

// Through the real dialog: a name typed without an extension gets the one of the filter chosen.
TEST_F(GridToolTest, SaveThroughTheDialogWritesTheExtensionOfTheChosenFilter) {
    // With the handler removed the real dialog runs, answered by TypedFileDialog with a filter
    // index and a typed name; filter 2 yields noext.xls and filter 1 noext.txt, and the preset
    // name in dlgSave1 never reaches the disk.
    FileDialogSeam::SetHandler(nullptr);
    AddRow(*dm->cds560, 1, "1.234");
    dm->dlgSave1.FileName = dir.filePath("preset");
    TypedFileDialog::AnswerNext(2, "noext");
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"noext.xls"});
    TypedFileDialog::AnswerNext(1, "noext");
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"noext.txt", "noext.xls"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "Table has been saved successfully!");
}

// Over an existing file the user may write, in a folder where no new file can be made: the
// file itself is rewritten, in either form.
class SaveInPlace : public GridToolTest, public ::testing::WithParamInterface<const char*> {};

// The old file is created before the folder turns read only, so only that file is writable; the
// text save must then succeed with the success message and restart the stream, just as a save to a
// new file does.
TEST_P(SaveInPlace, OverAWritableFileInAFolderThatTakesNoNewFile) {
    AddRow(*dm->cds560, 1, "1.234");
    ASSERT_TRUE(QDir(dir.path()).mkdir("ro"));
    answer = dir.filePath(QStringLiteral("ro/") + GetParam());
    QFile old(answer);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'o')); // longer than the table: nothing of it may stay behind
    old.close();
    // Made read only only after the file exists; when Usable says the folder still lets this user
    // create files, the case cannot be tested and is skipped.
    FileFaults::ReadOnlyFolder readOnly(dir.filePath("ro"));
    if (!readOnly.Usable())
        GTEST_SKIP() << "this user can create files in any folder";
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Table has been saved successfully!") << messages[0].text.toStdString();
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The XML form must equal a fresh XmlDataPacket::Build of the same table; the text form is
    // compared byte for byte, as a tab separated header of the nine field names and one row with
    // the UK date and empty cells for the units and the remark, each line ending in CR LF.
    if (answer.endsWith(".xml"))
        EXPECT_EQ(bytes, XmlDataPacket::Build(*dm->cds560));
    else
        EXPECT_EQ(
            bytes,
            "\xEF\xBB\xBFNo\tDateTime\tRangMin\tRangMax\tmainValue\tmainUnit\tauxValue\tauxUnit\tremark\r\n"
            "1\t27/01/2015 07:51:03\t0\t0\t1.234\t\t\t\t\r\n");
    EXPECT_EQ(stream, (std::vector<std::string>{"pause", "start"}));
}

// Runs the in-place save once with a text name and once with an XML name.
INSTANTIATE_TEST_SUITE_P(Forms, SaveInPlace, ::testing::Values("log.txt", "log.xml"));

// A disk without room for the table (full, or the file larger than the system lets a file grow;
// the system's signal for that is left at its default, which ends the process): the save fails
// with its cause, the old file stays, nothing is left beside it, and the program goes on. The XML
// save's cause goes to the error box and leaves the stream paused; the text save says it cannot
// save and why.
struct NoRoomCase {
    const char* name;
    int error;
    const char* file;
    // Lets gtest print the case name instead of the raw bytes of the struct when a case fails.
    friend void PrintTo(const NoRoomCase& c, std::ostream* os) { *os << c.name; }
};
class SaveWithoutRoom : public GridToolTest, public ::testing::WithParamInterface<NoRoomCase> {};

// Two thousand rows give the save more to write than the room left, and the old file holds three
// bytes that must survive. ENOSPC runs on a mounted file system filled to leave 16 KiB; EFBIG runs
// in the plain temporary folder under a 64 KiB file size limit.
TEST_P(SaveWithoutRoom, NamesTheCauseAndKeepsTheOldFile) {
    const int error = GetParam().error;
    const bool xml = QByteArray(GetParam().file).endsWith(".xml");
    FileFaults::FullDisk disk;
    std::unique_ptr<FileFaults::FileSizeLimit> limit;
    // Only the full disk case needs the mounted file system; the size limit case runs anywhere.
    if (error == ENOSPC && !disk.Usable())
        GTEST_SKIP() << "no file system can be mounted here";
    for (int no = 1; no <= 2000; ++no)
        AddRow(*dm->cds560, no, "1.234");
    const QString folder = error == ENOSPC ? disk.Path() : dir.path();
    answer = folder + "/" + GetParam().file;
    QFile old(answer);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    if (error == ENOSPC)
        disk.Fill(16 * 1024); // room for a part of the table
    else
        limit = std::make_unique<FileFaults::FileSizeLimit>(64 * 1024);
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    // Lifted as soon as the save returns, so the checks below and the rest of the process run
    // without the limit.
    limit.reset();
    ASSERT_EQ(messages.size(), 1u);
    if (xml) {
        EXPECT_EQ(messages[0].kind, MessageSeam::Kind::Error);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("Cannot create file \"%1\". %2.").arg(answer, qt_error_string(error)));
        EXPECT_EQ(stream, std::vector<std::string>{"pause"});
    } else {
        EXPECT_EQ(messages[0].kind, MessageSeam::Kind::Information);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("Table can not be saved in this format!\n%1.").arg(qt_error_string(error)));
        EXPECT_EQ(stream, (std::vector<std::string>{"pause", "start"}));
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // Hidden files are listed too, so a leftover file from the failed write would show; after the
    // file named filler is dropped, only the original name may remain.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeAll("filler");
    EXPECT_EQ(left, QStringList{GetParam().file});
}

// Names each instance after its case, such as FullXml or SizeLimitText, instead of a number.
INSTANTIATE_TEST_SUITE_P(Disks, SaveWithoutRoom,
                         ::testing::Values(NoRoomCase{"FullXml", ENOSPC, "log.xml"},
                                           NoRoomCase{"SizeLimitXml", EFBIG, "log.xml"},
                                           NoRoomCase{"FullText", ENOSPC, "log.txt"},
                                           NoRoomCase{"SizeLimitText", EFBIG, "log.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the stub returning 29 the save writes cds_2, not cds560, so the text starts with a header
// whose third column is Freq.
TEST_F(GridToolTest, SaveWritesThePulseTableWhenThePulseFunctionIsOn) {
    AddRow(*dm->cds_2, 1, "1000");
    measureCode = 29;
    answer = dir.filePath("p.txt");
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\xEF\xBB\xBFNo\tDateTime\tFreq"));
}

// In model C a cancelled dialog leaves the stream paused and shows nothing; Make then rebuilds
// everything for model A, where a cancel starts the stream again. stream is cleared by hand, as
// Make does not touch it.
TEST_F(GridToolTest, CancelledSaveLeavesTheStreamPausedExceptInModelsAAndB) {
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    EXPECT_EQ(stream, std::vector<std::string>{"pause"});
    EXPECT_TRUE(messages.empty());
    Make(MeterModel::A);
    stream.clear();
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    EXPECT_EQ(stream, (std::vector<std::string>{"pause", "start"}));
}

// Clear acts on the page shown in grids: page 1 empties cds_2 and cht3, page 0 empties cds560 and
// cht2, and neither touches the other pair. The handler is called directly, outside the gate.
TEST_F(GridToolTest, ClearEmptiesTheTableAndSeriesOfThePageShown) {
    AddRow(*dm->cds560, 1, "1");
    AddRow(*dm->cds_2, 1, "1000");
    cht2->AddPoint(1, 1);
    cht3->AddPoint(1, 1);
    grids->setCurrentIndex(1);
    cmds->spBtnClearGridClick();
    EXPECT_EQ(dm->cds_2->RecordCount(), 0);
    EXPECT_EQ(cht3->Series().Count(), 0);
    EXPECT_EQ(dm->cds560->RecordCount(), 1);
    EXPECT_EQ(cht2->Series().Count(), 1);
    grids->setCurrentIndex(0);
    cmds->spBtnClearGridClick();
    EXPECT_EQ(dm->cds560->RecordCount(), 0);
    EXPECT_EQ(cht2->Series().Count(), 0);
}

// The timer fires 10 ms into a 100 ms wait, so its row can only appear if the import lets events
// run while it waits. The file's one line lands in cds_2, both stacks turn to page 1, and the
// stream stays paused with no message.
TEST_F(GridToolTest, ImportPausesWaitsWhileEventsRunAndLeavesTheStreamPaused) {
    answer = WriteFile("in.txt", "h\r\n1 27/01/2015 07:51:03 1000 25.5 0.255\r\n");
    cmds->ImportWaitMs = 100;
    // A frame that arrives during the wait is still recorded.
    QTimer::singleShot(10, [this] { AddRow(*dm->cds560, 1, "0.5"); });
    Gated::Click(gate, *cmds, &TGridToolCommands::spBtnImportClick);
    EXPECT_EQ(dm->cds560->RecordCount(), 1) << "events ran during the wait";
    EXPECT_EQ(dm->cds_2->RecordCount(), 1);
    EXPECT_EQ(grids->currentIndex(), 1);
    EXPECT_EQ(chartPages->currentIndex(), 1);
    EXPECT_EQ(stream, std::vector<std::string>{"pause"});
    EXPECT_TRUE(messages.empty());
}

// The empty answer cancels the single Open dialog, before anything pauses the stream.
TEST_F(GridToolTest, CancelledImportDoesNothing) {
    Gated::Click(gate, *cmds, &TGridToolCommands::spBtnImportClick);
    EXPECT_TRUE(stream.empty());
    EXPECT_EQ(dialogs, std::vector<FileDialogSeam::Mode>{FileDialogSeam::Mode::Open});
}

// OL in the second line is no number: the first row is kept with its chart point, the second row
// was begun and stays, and the table's controls are enabled again after the failure.
TEST_F(GridToolTest, ImportFailureStopsWithTheErrorBox) {
    answer = WriteFile("in.txt", "h\r\n1 27/01/2015 07:51:03 -6 6 1.5 V\r\n2 27/01/2015 07:51:03 -6 6 OL V\r\n");
    Gated::Click(gate, *cmds, &TGridToolCommands::spBtnImportClick);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageSeam::Kind::Error);
    EXPECT_EQ(messages[0].text, "'OL' is not a valid floating point value.") << "the error box adds the full stop";
    EXPECT_EQ(dm->cds560->RecordCount(), 2);
    EXPECT_EQ(cht2->Series().Count(), 1);
    EXPECT_FALSE(dm->cds560->ControlsDisabled());
}

// The answer names a file that was never written.
TEST_F(GridToolTest, UnreadableImportFileIsAnErrorAndImportsNothing) {
    answer = dir.filePath("nothing.txt");
    Gated::Click(gate, *cmds, &TGridToolCommands::spBtnImportClick);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageSeam::Kind::Error);
    EXPECT_EQ(dm->cds560->RecordCount(), 0);
}

// A FIFO without a writer would hang the window, a device such as /dev/zero never ends.
TEST_F(GridToolTest, ImportOfWhatIsNoRegularFileIsAnErrorAndImportsNothing) {
    // mkfifo makes a named pipe that no one writes to; both it and /dev/zero must be turned away
    // with one error box each, and no row may be stored.
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& name : {fifo, QStringLiteral("/dev/zero")}) {
        messages.clear();
        answer = name;
        Gated::Click(gate, *cmds, &TGridToolCommands::spBtnImportClick);
        ASSERT_EQ(messages.size(), 1u) << qPrintable(name);
        EXPECT_EQ(messages[0].kind, MessageSeam::Kind::Error);
        EXPECT_TRUE(messages[0].text.contains("not a regular file")) << qPrintable(messages[0].text);
    }
    EXPECT_EQ(dm->cds560->StoredRows(), 0);
}

// A line of megabytes without a separator is one token: the error box quotes a short piece of it.
TEST_F(GridToolTest, ImportErrorQuotesAShortPieceOfAHugeToken) {
    // Two million letters with no separator make one token; the message quotes its first 40
    // characters, an ellipsis and its full length.
    answer = WriteFile("huge.txt", "h\r\n" + QByteArray(2'000'000, 'A') + "\r\n");
    Gated::Click(gate, *cmds, &TGridToolCommands::spBtnImportClick);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QString(40, u'A').prepend(u'\'') +
                  QString::fromUtf8("…' (2000000 characters) is not a valid integer value."));
    EXPECT_EQ(dm->cds560->StoredRows(), 1) << "the row begun for the line stays";
}

// No frame is cut from the receive buffer while an import runs, also when it fails.
TEST_F(GridToolTest, ImportBlocksTheFrameTimerUntilItEnds) {
    // The stub records each BlockFrames call and returns the state it replaces. Each import, the
    // good one and the one failing on the x in the number column, must block once and then unblock
    // once, and the listener counts how often page 1 comes up while frames are blocked.
    bool blocked = false;
    std::vector<bool> calls;
    cmds->BlockFrames = [&](bool block) {
        calls.push_back(block);
        const bool was = blocked;
        blocked = block;
        return was;
    };
    int shownBlocked = 0, shownUnblocked = 0;
    QObject::connect(chartPages, &QStackedWidget::currentChanged, [&](int page) {
        if (page == 1)
            ++(blocked ? shownBlocked : shownUnblocked);
    });
    for (const char* line :
         {"1 27/01/2015 07:51:03 1000 25.5 0.255", "x 27/01/2015 07:51:03 1000 25.5 0.255"}) {
        calls.clear();
        answer = WriteFile("in.txt", QByteArray("h\r\n") + line + "\r\n");
        Gated::Click(gate, *cmds, &TGridToolCommands::spBtnImportClick);
        EXPECT_EQ(calls, (std::vector<bool>{true, false})) << line;
        EXPECT_FALSE(blocked);
        // Back to page 0 so that the next import changes the page again and fires currentChanged.
        chartPages->setCurrentIndex(0);
    }
    EXPECT_EQ(messages.size(), 1u) << "the second file fails";
    EXPECT_EQ(shownBlocked, 2) << "each import shows the pulse page while it runs";
    EXPECT_EQ(shownUnblocked, 0);
}

// A round trip in model A: the OL value saved as text reads back as the text OL in column 4 of row
// 1, and only the numeric row gives a chart point, whose label is the time, CR LF and the date.
TEST_F(GridToolTest, SaveThenImportGivesTheSameRowsInModelA) {
    Make(MeterModel::A);
    AddRow(*dm->cds560, 1, "1.234");
    AddRow(*dm->cds560, 2, "OL");
    answer = dir.filePath("a.txt");
    Gated::Click(gate, *cmds, &TGridToolCommands::sbBtnSaveClick);
    dm->cds560->EmptyDataSet();
    Gated::Click(gate, *cmds, &TGridToolCommands::spBtnImportClick);
    ASSERT_EQ(dm->cds560->RecordCount(), 2);
    EXPECT_EQ(dm->cds560->Values().TextAt(1, 4), "OL");
    ASSERT_EQ(cht2->Series().Count(), 1);
    EXPECT_EQ(cht2->Series().Point(0).Label, "07:51:03\r\n2015-01-27")
        << "models A and B: no decimals prefix, the date with four digits and hyphens";
}

// Print view takes the grid of the page shown, sets both footers, opens a non-modal preview named
// PrintDBGridEh1Preview under window and restarts the stream at once; column 2 of the pulse grid's
// pages is Freq.
TEST_F(GridToolTest, PrintViewShowsAPreviewThatIsNotModalAndRestartsTheStream) {
    TDBGridEh grid1("DBGridEh1"), grid2("DBGridEh2");
    grid1.SetDataSet(dm->cds560, TDBGridEh::MainColumns());
    grid2.SetDataSet(dm->cds_2, TDBGridEh::PulseColumns());
    TPrintDBGridEh printer;
    cmds->DBGridEh1 = &grid1;
    cmds->DBGridEh2 = &grid2;
    cmds->PrintDBGridEh1 = &printer;
    grids->setCurrentIndex(1);
    cmds->spBtnPrintClick();
    EXPECT_EQ(printer.DBGridEh, &grid2);
    EXPECT_EQ(stream, (std::vector<std::string>{"pause", "start"}));
    EXPECT_EQ(printer.PageFooterLeft, QStringList{"Print DateTime:&[date] &[time] "});
    EXPECT_EQ(printer.PageFooterCenter, QStringList{"Page:&[Page] "});
    auto* preview = window->findChild<GridPrintPreview*>("PrintDBGridEh1Preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(preview->Pages().Titles.at(2), "Freq");
    // With the preview of the pulse grid open, the main grid's is a preview of its own.
    grids->setCurrentIndex(0);
    cmds->spBtnPrintClick();
    EXPECT_EQ(printer.DBGridEh, &grid1);
    EXPECT_EQ(window->findChildren<GridPrintPreview*>().size(), 2u);
    // Both previews are closed before the grids and the printer on the stack go away.
    for (GridPrintPreview* open : window->findChildren<GridPrintPreview*>())
        open->close();
}

// A second click on "Print View" while the first opens its preview, by the mouse or by keys, does
// nothing: one preview, the stream paused and started once. Once it is open, a click brings it to
// the front.
class PrintViewTwice : public GridToolTest, public ::testing::WithParamInterface<bool> {};

// The button is wired straight to spBtnPrintClick and given focus, so a space key pressed on it
// clicks it too; WaitUntil polls until the window shows and the focus has arrived.
TEST_P(PrintViewTwice, SecondClickWhileThePreviewOpensDoesNothing) {
    TDBGridEh grid1("DBGridEh1");
    grid1.SetDataSet(dm->cds560, TDBGridEh::MainColumns());
    TPrintDBGridEh printer;
    cmds->DBGridEh1 = &grid1;
    cmds->PrintDBGridEh1 = &printer;
    AddRow(*dm->cds560, 1, "1.234");
    auto* button = new QToolButton(window.get());
    QObject::connect(button, &QToolButton::clicked, cmds.get(), &TGridToolCommands::spBtnPrintClick);
    window->show();
    button->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return button->isVisible() && button->hasFocus(); }));
    // Both clicks wait in the queue: the second arrives while the first is at work.
    const QPoint at = button->rect().center();
    for (int click = 0; click < 2; ++click) {
        if (GetParam()) {
            QApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        } else {
            QApplication::postEvent(button,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
            QApplication::postEvent(button,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
        }
    }
    // One call delivers all four posted events; afterwards exactly one preview may exist and the
    // stream must have been paused and started once.
    QApplication::processEvents();
    const auto previews = window->findChildren<GridPrintPreview*>();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(stream, (std::vector<std::string>{"pause", "start"}));
    // Afterwards, with the main window in front, a click brings the open preview to the front
    // instead of opening a second one; closed, the next click opens a new one.
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
    button->click();
    EXPECT_EQ(window->findChildren<GridPrintPreview*>(), previews);
    EXPECT_TRUE(WaitUntil([&] { return previews.front()->isActiveWindow(); }));
    EXPECT_EQ(stream, (std::vector<std::string>{"pause", "start"})) << "the stream left alone";
    previews.front()->close();
    // Waiting 20 ms on a condition that never holds lets the close be processed before the next
    // click.
    WaitUntil([] { return false; }, 20);
    button->click();
    const auto reopened = window->findChildren<GridPrintPreview*>();
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_TRUE(reopened.front()->isVisible());
    EXPECT_EQ(stream, (std::vector<std::string>{"pause", "start", "pause", "start"}));
}

INSTANTIATE_TEST_SUITE_P(ByMouseOrKeys, PrintViewTwice, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Mouse" : "Keys"; });

// Runs without the fixture: 150 rows whose mainValue is half the row number, so the last row,
// index 149, shows 75. The pages take the grid's rows, its nine shown column widths and titles,
// with the grouped title Range|Min at column 2. Expand fills the date and time tokens from When in
// the UK form and the page token from the page number it is given.
TEST(GridPrinter, PagesTakeTheGridsColumnsItsRowsAndThePageTexts) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TDMFrm dm(true);
    for (int i = 1; i <= 150; ++i) {
        dm.cds560->Append();
        dm.cds560->FieldByName("No").SetAsInteger(i);
        dm.cds560->FieldByName("mainValue").SetAsString(QString::number(i * 0.5));
    }
    dm.cds560->Post();
    TDBGridEh grid("DBGridEh1");
    grid.SetDataSet(dm.cds560, TDBGridEh::MainColumns());
    TPrintDBGridEh p;
    p.DBGridEh = &grid;
    p.PageFooterLeft = {"Print DateTime:&[date] &[time] "};
    const GridPrintPages pages = p.Pages({QDate(2015, 1, 27), QTime(7, 51, 3)});
    ASSERT_EQ(pages.Rows.Count(), 150);
    EXPECT_EQ(pages.Titles.at(2), "Range|Min");
    ASSERT_EQ(pages.Widths.size(), 9u);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(pages.Widths[size_t(c)], grid.columnWidth(c)) << "the widths the grid shows, column " << c;
    EXPECT_EQ(pages.Cell(149, 4), "75");
    EXPECT_EQ(pages.Cell(149, 0), "150");
    EXPECT_EQ(pages.HeaderCenter, (QStringList{"QV560B  DataRecord", "  "}));
    EXPECT_EQ(pages.FooterLeft, p.PageFooterLeft);
    EXPECT_EQ(GridPrintPages::Expand(pages.FooterLeft.at(0), pages.When, 2),
              "Print DateTime:27/01/2015 07:51:03 ");
    EXPECT_EQ(GridPrintPages::Expand("Page:&[Page] ", {}, 2), "Page:2 ");
    QLocale::setDefault(QLocale::c());
}

} // namespace
