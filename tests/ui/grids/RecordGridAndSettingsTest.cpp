/*
 * Tests the record grids, the settings dialog and the main window that holds them, each built over
 * a `TDMFrm` created for the test. Grids are bound to a table and a column set by `SetDataSet`,
 * and the view is checked against the table's current record. The settings dialog is modal, so
 * `AnswerDialog` must be called before `Execute` or the button click that opens it: its queued
 * callback then runs inside the dialog's own event loop. The fixture points the program folder at
 * a temporary directory, so settings files are written there.
 */
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "ui/dialogs/TSetSetParameterFrm.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/grids/TGridTitleHeader.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The frozen child view keeps column 1 and hides column 2, and its width is the sum of the first
// two columns' widths.
TEST(RecordGrid, TitlesWidthsAndFrozenColumnsOfTheMainGrid) {
    TDMFrm dm(true);
    TDBGridEh grid("DBGridEh1");
    grid.SetDataSet(dm.cds560, TDBGridEh::MainColumns());
    grid.resize(400, 200);
    grid.show();
    EXPECT_EQ(grid.TitleHeader()->Titles(),
              (QStringList{"No", "DateTime", "Range|Min", "Range|max", "Main|Value", "Main|Unit", "Aux|Value",
                           "Aux|Unit", "remark"}));
    EXPECT_EQ(grid.columnWidth(0), 45);
    EXPECT_EQ(grid.columnWidth(4), 60);
    EXPECT_EQ(grid.Columns()[4].Align & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    auto* frozen = grid.findChild<QTableView*>("DBGridEh1Frozen");
    ASSERT_NE(frozen, nullptr);
    EXPECT_FALSE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));
    EXPECT_EQ(frozen->width(), grid.columnWidth(0) + grid.columnWidth(1));
    EXPECT_EQ(grid.font().pointSize(), 8);
}

// The DateTime column takes the width of its text at its default width, in any locale.
class RecordGridDateTime : public ::testing::TestWithParam<const char*> {
protected:
    // Resets the process-wide default locale, so the next parameter and later tests do not start
    // in this one's locale.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(RecordGridDateTime, ColumnIsWideEnoughForItsText) {
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    TDMFrm dm(true);
    // Dates in four different months, so the column must fit the widest text among them.
    for (int month : {1, 5, 9, 12}) {
        dm.cds560->Append();
        dm.cds560->FieldByName("DateTime")
            .SetAsDateTime({QDate(2015, month, 27), QTime(23, 51, 53)});
        dm.cds_2->Append();
        dm.cds_2->FieldByName("DateTime").SetAsDateTime({QDate(2015, month, 27), QTime(10, 51, 53)});
    }
    dm.cds560->Post();
    dm.cds_2->Post();
    // Each table is checked with its own column set, using a fresh grid each time.
    for (auto [table, columns] :
         {std::pair{dm.cds560, TDBGridEh::MainColumns()}, std::pair{dm.cds_2, TDBGridEh::PulseColumns()}}) {
        TDBGridEh grid("grid");
        grid.SetDataSet(table, columns);
        grid.resize(900, 300);
        grid.show();
        // What the view itself needs to show every row's text uncut.
        EXPECT_GE(grid.columnWidth(1), static_cast<QAbstractItemView&>(grid).sizeHintForColumn(1))
            << table->Name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, RecordGridDateTime,
                         ::testing::Values("C", "en_US", "en_GB", "de_DE", "fi_FI", "zh_CN"));

TEST(RecordGrid, ChoosingARowMakesItCurrentAndAppendsAreShown) {
    TDMFrm dm(true);
    TDBGridEh grid("DBGridEh2");
    grid.SetDataSet(dm.cds_2, TDBGridEh::PulseColumns());
    std::vector<int> scrolled;
    // Records the table's record number each time the hook fires, so the test can tell which moves
    // reached the table.
    dm.cds_2->AfterScroll = [&](RecordTable& t) { scrolled.push_back(t.RecNo()); };
    for (int i = 1; i <= 3; ++i) {
        dm.cds_2->Append();
        dm.cds_2->FieldByName("No").SetAsInteger(i);
    }
    dm.cds_2->Post();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    // After three appends and a post, the grid's current row follows the last record, which is row
    // index 2.
    EXPECT_EQ(grid.currentIndex().row(), 2) << "the grid marks the current row";
    // Cleared so that only the scroll caused by `selectRow` is counted.
    scrolled.clear();
    grid.selectRow(0);
    EXPECT_EQ(dm.cds_2->RecNo(), 0);
    EXPECT_EQ(scrolled, std::vector<int>{0}) << "the hook redraws the chosen row";
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { TPubShareInfo::SetDefaultProgramFolder(dir.path()); }
    void TearDown() override { TPubShareInfo::SetDefaultProgramFolder(QString()); }
    // Sends one key press per character, with key code 0 and the character as its text, straight
    // to the edit. The edit's own key handling and range check then see each character as if it
    // were typed. No key release is sent.
    static void Type(QLineEdit* edit, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
    // Built before `SetUp` runs, and removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

// Out-of-range interval texts are replaced by "10", whether they are set in code or typed. Typing
// "300" over a selection passes "3" and "30" and is replaced once the third digit makes it "300".
// A duration of 40000 is kept, and an empty duration becomes "60".
TEST_F(SettingsDialogTest, RangeChecksReplaceTextsOutOfRange) {
    TSetSetParameterFrm d(true);
    d.edtInterVal->setText("500");
    EXPECT_EQ(d.edtInterVal->text(), "10");
    d.edtInterVal->selectAll(); // typing replaces the text
    Type(d.edtInterVal, "300");
    EXPECT_EQ(d.edtInterVal->text(), "10") << "after the third digit";
    d.edtDuration->setText("40000");
    EXPECT_EQ(d.edtDuration->text(), "40000");
    d.edtDuration->setText("");
    EXPECT_EQ(d.edtDuration->text(), "60");
}

// The static filter accepts the ten digits and backspace, and rejects letters, minus, space,
// carriage return, 0x16 and the period. Typing "a- " into the duration edit leaves "12" as it was,
// so that edit filters the same characters.
TEST_F(SettingsDialogTest, KeyFilterLetsOnlyDigitsAndBackspaceThrough) {
    for (char c : std::string("0123456789\b"))
        EXPECT_TRUE(TSetSetParameterFrm::edtInterValKeyPress(QLatin1Char(c)));
    for (char c : std::string("a- \r\x16."))
        EXPECT_FALSE(TSetSetParameterFrm::edtInterValKeyPress(QLatin1Char(c)));
    TSetSetParameterFrm d(true);
    d.edtDuration->setText("12");
    Type(d.edtDuration, "a- ");
    EXPECT_EQ(d.edtDuration->text(), "12");
}

// The constructor's flag decides whether the clock button exists: with false, `SpeedButton1` stays
// null.
TEST_F(SettingsDialogTest, ControlsOfTheModels) {
    TSetSetParameterFrm c(true);
    EXPECT_EQ(c.windowTitle(), "Setting Parameter...");
    ASSERT_NE(c.SpeedButton1, nullptr);
    EXPECT_EQ(c.SpeedButton1->text(), "Synchronization DateTime");
    EXPECT_EQ(c.chk1->text(), "Skip Repeat Reading");
    EXPECT_EQ(c.edtInterVal->toolTip(), "1 to 240 second between");
    TSetSetParameterFrm a(false);
    EXPECT_EQ(a.SpeedButton1, nullptr);
}

// Answers the next modal dialog: presses the clock button when asked, edits, then OK or Cancel.
void AnswerDialog(bool ok, bool pressClock, const QString& interval) {
    // A zero-delay timer runs only once the event loop turns, which here is the modal loop started
    // by `Execute`. `activeModalWidget` is therefore the dialog. The check box is always ticked,
    // so OK and Cancel can be told apart by `FiSskipRepeat`.
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<TSetSetParameterFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        if (pressClock)
            d->SpeedButton1->click();
        d->chk1->setChecked(true);
        d->edtInterVal->setText(interval);
        (ok ? d->btn3 : d->btn1)->click();
    });
}

// The first round presses the clock button and then cancels. The callback runs once at the press,
// while the stored settings keep their previous values. The second round presses OK with "abc",
// which stores the interval fallback 10 and the duration 60.
TEST_F(SettingsDialogTest, OkStoresCancelKeepsAndTheClockButtonActsAtOnce) {
    TPubShareInfo s("h.pdf", dir.path());
    s.FInterVal_Second = 500;
    int clock = 0;
    AnswerDialog(false, true, "20");
    TSetSetParameterFrm::Execute(s, true, [&] { ++clock; });
    EXPECT_EQ(clock, 1) << "sent although the dialog was cancelled";
    EXPECT_FALSE(s.FiSskipRepeat);
    EXPECT_EQ(s.FInterVal_Second, 500);
    AnswerDialog(true, false, "abc");
    TSetSetParameterFrm::Execute(s, true, nullptr);
    EXPECT_TRUE(s.FiSskipRepeat);
    EXPECT_EQ(s.FInterVal_Second, 10) << "an out-of-range value shows and is stored as the fallback";
    EXPECT_EQ(s.FDuration_Minute, 60);
}

TEST_F(SettingsDialogTest, MainWindowPlacesGridsToolRowAndSettings) {
    // The `SystemIni` folder is made before the program starts, as the place where `sys.ini` is
    // expected.
    QDir(dir.path()).mkdir("SystemIni");
    {
        Program program(ProfileFor(MeterModel::C));
        TMainFrm& w = program.MainFrm();
        auto* pages = w.findChild<QStackedWidget*>("cxPageControl2");
        ASSERT_EQ(pages->count(), 2);
        EXPECT_NE(pages->widget(0)->findChild<TDBGridEh*>("DBGridEh1"), nullptr);
        EXPECT_NE(pages->widget(1)->findChild<TDBGridEh*>("DBGridEh2"), nullptr);
        QStringList captions;
        for (const char* name : {"spBtnClearGrid", "sbBtnSave", "spBtnImport", "spBtnPrint"})
            captions << w.findChild<QWidget*>("pnlGridTool")->findChild<QToolButton*>(name)->text();
        EXPECT_EQ(captions, (QStringList{"Clear All Record", "Save", "Import", "Print View"}));
        ASSERT_NE(w.PubShareInfo(), nullptr);
        EXPECT_EQ(w.PubShareInfo()->FHelpFilePathName, dir.path() + "/UserManual.pdf");
        std::vector<std::vector<uint8_t>> writes;
        // Each transmit is recorded as its own byte vector and reported as successful, and the
        // clock is fixed, so the frame's bytes are the same on every run.
        w.Core().LinkTransmit = [&](const uint8_t* data, uint32_t count, uint32_t*) {
            writes.emplace_back(data, data + count);
            return true;
        };
        w.Core().Now = [] { return DateAndTime{QDate(2015, 1, 27), QTime(7, 51, 30)}; };
        AnswerDialog(true, true, "30");
        w.findChild<QToolButton*>("btnParameter")->click();
        // The frame arrives as 11 writes of one byte each. Bytes 5 to 8 are compared against the
        // fixed bytes expected for the pinned time.
        ASSERT_EQ(writes.size(), 11u) << "the clock frame, one byte per write";
        EXPECT_EQ((std::vector<uint8_t>{writes[5][0], writes[6][0], writes[7][0], writes[8][0]}),
                  (std::vector<uint8_t>{0x4F, 0xEC, 0x33, 0x7B}));
        EXPECT_EQ(w.PubShareInfo()->FInterVal_Second, 30);
    }
    QFile f(dir.path() + "/SystemIni/sys.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds a `[sys]` section with CRLF line ends, carrying the values confirmed in the
    // dialog.
    EXPECT_EQ(f.readAll(), "[sys]\r\nISskipRepeat=1\r\nInterVal_Second=30\r\nDuration_Minute=60\r\n");
    // Model A has no page control, and its single grid `DBGridEh1` is bound to `cds560`.
    Program a(ProfileFor(MeterModel::A));
    EXPECT_EQ(a.MainFrm().findChild<QStackedWidget*>("cxPageControl2"), nullptr);
    EXPECT_EQ(a.MainFrm().findChild<TDBGridEh*>("DBGridEh1")->DataSet(), a.DMFrm().cds560);
}

} // namespace
