/*
 * Tests the chart panel of the main window: the layout and looks of the record chart cht2 and the
 * pulse-wave chart cht3, the paging of recorded points 1000 to a page, coalesced repaints, the
 * snapping cursor and its label lbl1, saving the chart as a bitmap, the pulse wave, and where the
 * bottom-axis labels go. Most tests use ChartPanelTest's model C window and Record to add points;
 * others build a Program for model A or B. Dialogs and message boxes are answered through seam
 * handlers the tests install, and TearDown clears them. Several tests save screenshots to the
 * temporary folder.
 */
#include "ui/charts/ChartPanel.h"
#include "meter/charts/PointLabels.h"
#include "meter/records/LocaleFormats.h"
#include "meter/records/TDMFrm.h"
#include "models/ModelProfile.h"
#include "tests/common/FileFaults.h"
#include "tests/common/TypedFileDialog.h"
#include "tests/ui/charts/ChartPanelFixture.h"
#include "ui/charts/ChartPrintPreview.h"
#include "ui/charts/PageNumberTool.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// cxPageControl3 stacks cht2 at index 0 and cht3 at index 1, with the record chart shown first;
// Panel5 holds the tool row.
TEST_F(ChartPanelTest, ChartsSitOnTheirPagesWithTheirToolRow) {
    auto* pc3 = window.findChild<QStackedWidget*>("cxPageControl3");
    ASSERT_NE(pc3, nullptr);
    EXPECT_EQ(pc3->widget(0)->objectName(), "cht2");
    EXPECT_EQ(pc3->widget(1)->objectName(), "cht3");
    EXPECT_EQ(pc3->currentIndex(), 0);
    auto* panel5 = window.findChild<QWidget*>("Panel5");
    for (const char* name : {"spBtnSaveBmp", "spBtnViewBmp", "spBtnRefersh", "lbl1"})
        EXPECT_NE(panel5->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(charts->cht2->chart()->title(), "The Curent Function Data Record");
    EXPECT_TRUE(charts->cht2->chart()->titleFont().bold());
    EXPECT_EQ(charts->cht2->Line()->objectName(), "Series2");
    EXPECT_EQ(charts->cht2->Line()->pen().color(), QColor(0, 128, 255));
    EXPECT_EQ(charts->cht2->Line()->pen().width(), 2);
    // The Y axis shows four decimals and starts from -10 to 10 until points widen it.
    EXPECT_EQ(charts->cht2->AxisY()->labelFormat(), "%.4f");
    EXPECT_EQ(charts->cht2->AxisY()->min(), -10);
    EXPECT_EQ(charts->cht2->AxisY()->max(), 10);
    EXPECT_EQ(charts->cht3->Line()->objectName(), "LineSeries1");
    // The pulse-wave chart hides its Y-axis labels.
    EXPECT_FALSE(charts->cht3->AxisY()->labelsVisible());
}

// Model A builds no pulse-wave chart, so cht3 is null, and its record chart's title carries a
// model prefix.
TEST(ChartPanelModels, QV560AHasTheRecordChartOnlyWithItsOwnTitle) {
    Program program(ProfileFor(MeterModel::A));
    TMainFrm& window = program.MainFrm();
    EXPECT_EQ(window.Charts().cht3, nullptr);
    EXPECT_EQ(window.Charts().cht2->chart()->title(), "Korva 560A The Curent Function Data Record");
}

// With model A's label layout the cursor label shows a two-digit year and four decimals for 0.5.
TEST(ChartPanelModels, QV560ACursorShowsFourDecimalsAndTheTwoDigitYear) {
    QLocale::setDefault(QLocale::c());
    Program program(ProfileFor(MeterModel::A));
    ChartPanel& charts = program.MainFrm().Charts();
    charts.Record().AddPoint(
        1, 0.5, RecordPointLabel(PointLabelLayout::TimeFirst, 3, {QDate(2014, 12, 31), QTime(10, 20, 30)}));
    // Calls the snap handler directly, as the cursor tool would, for point index 0 of the record
    // series.
    charts.ChartTool1SnapChange(charts.cht2, 0, 0, 1, 0.5, &charts.Record().Series(), 0);
    EXPECT_EQ(charts.lbl1->text(), "index:1 DateTime:  14/12/31 10:20:30  MainValue: 0.5000");
}

// 2500 points at 1000 a page make 3 pages; after Refresh the line holds only page 3, the points
// 2001 to 2500.
TEST_F(ChartPanelTest, OnlyTheCurrentPageReachesTheLineSeries) {
    Record(*charts, 2500);
    charts->cht2->Refresh();
    EXPECT_EQ(charts->cht2->Line()->count(), 500);
    EXPECT_EQ(charts->cht2->Line()->at(0).x(), 2001);
    EXPECT_EQ(charts->cht2->PageTool()->Text(), "The 3 Page,Total 3 Pages");
    EXPECT_TRUE(charts->cht2->PageTool()->CanGoPrevious());
    EXPECT_FALSE(charts->cht2->PageTool()->CanGoNext());
    // The previous button of the page-number tool.
    QMouseEvent press(QEvent::MouseButtonPress,
                      QPointF(charts->cht2->PageTool()->PreviousButtonRect().center()), QPointF(),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A press at the centre of the previous button goes to page 2, a full page of 1000 points.
    QApplication::sendEvent(charts->cht2->PageTool(), &press);
    EXPECT_EQ(charts->cht2->PageTool()->Text(), "The 2 Page,Total 3 Pages");
    EXPECT_EQ(charts->cht2->Line()->count(), 1000);
}

// Point 1001 is alone on page 2, which spBtnRefershClick shows like Refresh.
TEST_F(ChartPanelTest, The1001stPointShowsTheSecondPage) {
    Record(*charts, 1001);
    charts->spBtnRefershClick();
    EXPECT_EQ(charts->cht2->PageTool()->Text(), "The 2 Page,Total 2 Pages");
    ASSERT_EQ(charts->cht2->Line()->count(), 1);
    EXPECT_EQ(charts->cht2->Line()->at(0).x(), 1001);
}

// Recording 5000 points must not repaint once per point: repaints wait for a timer, and only a few
// happen once it fires.
TEST_F(ChartPanelTest, RepaintsAreCoalescedWhateverTheDataRate) {
    charts->cht2->Refresh();
    const int before = charts->cht2->RefreshCount();
    Record(*charts, 5000);
    EXPECT_EQ(charts->cht2->RefreshCount(), before) << "no repaint per point";
    // The coalescing timer fires within its interval; wait for it (processEvents alone returns
    // at once when nothing is pending yet).
    QElapsedTimer waited;
    waited.start();
    // Each pass blocks for at most one repaint interval; the loop gives up after three seconds, so
    // a timer that never fires fails the test instead of hanging it.
    while (charts->cht2->RefreshCount() == before && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, ChartView::kRepaintIntervalMs);
    // Up to two repaints are allowed, far fewer than one per point.
    EXPECT_LE(charts->cht2->RefreshCount(), before + 2);
    EXPECT_GT(charts->cht2->RefreshCount(), before);
}

TEST_F(ChartPanelTest, CursorSnapsToTheNearestPointAndWritesTheLabel) {
    Record(*charts, 10);
    charts->cht2->Refresh();
    // X 7.2 is mapped to widget coordinates; the nearest point is X 7 at index 6.
    const QPointF at = charts->cht2->chart()->mapToPosition(QPointF(7.2, 0), charts->cht2->Line());
    charts->cht2->MoveCursorTo(charts->cht2->mapFromScene(at));
    EXPECT_EQ(charts->cht2->CursorIndex(), 6);
    const double y = charts->Record().Series().Point(6).Y;
    // Point 7 was stamped 14:05:09 plus 7 seconds, which is 14:05:16; model C shows three
    // decimals.
    EXPECT_EQ(charts->lbl1->text(), QStringLiteral("index:7 DateTime: 2015/01/27 14:05:16  MainValue: %1")
                                        .arg(QLocale::c().toString(y, 'f', 3)));
}

// No series, a label the layout cannot read and an index beyond the series each keep the old text;
// a blank callback returning true empties it.
TEST_F(ChartPanelTest, CursorLabelRules) {
    Record(*charts, 3);
    ChartSeries& series = charts->Record().Series();
    charts->lbl1->setText("old");
    charts->ChartTool1SnapChange(charts->cht2, 0, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(charts->lbl1->text(), "old") << "no series";
    charts->Record().AddPoint(4, 1.5, "garbage");
    charts->ChartTool1SnapChange(charts->cht2, 0, 0, 4, 1.5, &series, 3);
    EXPECT_EQ(charts->lbl1->text(), "old") << "a label out of layout keeps the text";
    charts->ChartTool1SnapChange(charts->cht2, 0, 0, 1, 1.5, &series, 99);
    EXPECT_EQ(charts->lbl1->text(), "old") << "an index beyond the series";
    charts->SetCursorLabelBlank([] { return true; });
    charts->ChartTool1SnapChange(charts->cht2, 0, 0, 1, 1.5, &series, 0);
    EXPECT_EQ(charts->lbl1->text(), "") << "pulse output";
}

// Index 1 of cxPageControl2 stands for the pulse grid; two blank pages are added so that index 1
// exists.
TEST_F(ChartPanelTest, CursorLabelIsEmptyWhileThePulseGridIsShown) {
    Record(*charts, 3);
    auto* pc2 = window.findChild<QStackedWidget*>("cxPageControl2");
    pc2->addWidget(new QWidget);
    pc2->addWidget(new QWidget);
    pc2->setCurrentIndex(1);
    charts->lbl1->setText("old");
    charts->ChartTool1SnapChange(charts->cht2, 0, 0, 1, 1, &charts->Record().Series(), 0);
    EXPECT_EQ(charts->lbl1->text(), "");
}

// During the save the shared dialog state shows only the bitmap filter, and afterwards Filter,
// FilterIndex and DefaultExt are restored; the suggested name is a fixed prefix with two digits,
// and the typed name with spaces around it is saved, trimmed, as chart.bmp.
TEST_F(ChartPanelTest, SaveBmpWritesARealBitmapAndRestoresTheFilter) {
    QTemporaryDir dir;
    Record(*charts, 300);
    FileDialogState& dlg = window.DMFrm().dlgSave1;
    dlg.Filter = "TXT|*.txt|EXCEL|*.xls";
    dlg.FilterIndex = 2;
    dlg.DefaultExt = "txt";
    QString seenFilter, seenName;
    FileDialogSeam::SetHandler([&](FileDialogSeam::Mode, FileDialogState& d) {
        seenFilter = d.Filter;
        seenName = d.FileName;
        d.FileName = QStringLiteral("  %1/chart  ").arg(dir.path());
        return true;
    });
    charts->spBtnSaveBmpClick();
    EXPECT_EQ(seenFilter, "BMP|*.bmp");
    EXPECT_TRUE(QRegularExpression("^QV560B_Chart\\d\\d$").match(seenName).hasMatch())
        << seenName.toStdString();
    EXPECT_EQ(dlg.Filter, "TXT|*.txt|EXCEL|*.xls");
    EXPECT_EQ(dlg.FilterIndex, 2);
    EXPECT_EQ(dlg.DefaultExt, "txt");
    // The state keeps the name exactly as typed, spaces included.
    EXPECT_EQ(dlg.FileName, QStringLiteral("  %1/chart  ").arg(dir.path()))
        << "the name stays for the next use";
    QFile file(dir.filePath("chart.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every BMP file begins with the bytes BM.
    EXPECT_EQ(file.read(2), "BM");
    file.close();
    QImage image(dir.filePath("chart.bmp"), "BMP");
    ASSERT_FALSE(image.isNull());
    // The picture has the size of the chart widget.
    EXPECT_EQ(image.size(), charts->cht2->size());
}

// Through the real dialog: a name typed without an extension gets the bitmap's, not the table
// dialog's default.
TEST_F(ChartPanelTest, SaveBmpThroughTheDialogGivesATypedNameTheBitmapExtension) {
    QTemporaryDir dir;
    Record(*charts, 10);
    QStringList shown;
    // The real dialog is answered with a name without extension; shown collects the filters it
    // offered, which must be the bitmap filter alone.
    TypedFileDialog::AnswerNext(0, dir.filePath("c_chart"), &shown);
    charts->spBtnSaveBmpClick();
    EXPECT_EQ(shown, QStringList{"BMP (*.bmp)"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"c_chart.bmp"});
    EXPECT_FALSE(QImage(dir.filePath("c_chart.bmp"), "BMP").isNull());
}

// A cancelled dialog and a name in a folder that does not exist both leave the filter restored.
TEST_F(ChartPanelTest, SaveBmpCancelledOrFailingStillRestoresTheFilter) {
    FileDialogState& dlg = window.DMFrm().dlgSave1;
    dlg.Filter = "TXT|*.txt";
    FileDialogSeam::SetHandler([](FileDialogSeam::Mode, FileDialogState&) { return false; });
    charts->spBtnSaveBmpClick();
    EXPECT_EQ(dlg.Filter, "TXT|*.txt");
    FileDialogSeam::SetHandler([](FileDialogSeam::Mode, FileDialogState& d) {
        d.FileName = "/no/such/dir/x";
        return true;
    });
    charts->spBtnSaveBmpClick(); // no message, nothing written
    EXPECT_EQ(dlg.Filter, "TXT|*.txt");
    EXPECT_FALSE(QFile::exists("/no/such/dir/x.bmp"));
}

// A FIFO at the bitmap's name is no file to write: nothing goes into it (without a reader, the
// write would wait for one for ever), it stays a FIFO, and nothing is said. A reader is held
// open here so that a program that wrote into it would not hang the test but be seen.
TEST_F(ChartPanelTest, SaveBmpWritesNothingIntoAFifo) {
    QTemporaryDir dir;
    Record(*charts, 10);
    // A 40 by 30 picture fits whole in the pipe's buffer, so had it been written, the read below
    // would find its first byte.
    charts->cht2->setFixedSize(40, 30); // a picture the FIFO's buffer holds whole
    const QByteArray fifo = QFile::encodeName(dir.filePath("chart.bmp"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    // Opened without blocking, so the open does not wait for a writer and the read below returns
    // at once on an empty FIFO.
    const int reader = open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    bool spoke = false;
    MessageSeam::SetHandler([&](auto...) {
        spoke = true;
        return QMessageBox::Ok;
    });
    FileDialogSeam::SetHandler([&](FileDialogSeam::Mode, FileDialogState& d) {
        d.FileName = dir.filePath("chart");
        return true;
    });
    charts->spBtnSaveBmpClick();
    char byte = 0;
    EXPECT_LE(read(reader, &byte, 1), 0) << "the picture went into the FIFO";
    close(reader);
    struct stat info {};
    ASSERT_EQ(lstat(fifo.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(spoke);
    // Only the FIFO remains, with no temporary or renamed file beside it.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"chart.bmp"});
}

// A bitmap that cannot be written whole (a full disk, a file larger than the system lets a file
// grow) leaves the old picture as it was and nothing beside it; the failure stays silent.
class SaveBmpWithoutRoom : public ChartPanelTest, public ::testing::WithParamInterface<int> {};

// FullDisk gives a small file system to fill, FileSizeLimit caps how large a file may grow; in
// both, 16 KiB leaves room for only part of a 300-point picture.
TEST_P(SaveBmpWithoutRoom, KeepsTheOldPictureAndSaysNothing) {
    FileFaults::FullDisk disk;
    QTemporaryDir dir;
    // Held through a pointer so that the limit is set only just before the save and lifted by
    // reset before the old file is read.
    std::unique_ptr<FileFaults::FileSizeLimit> limit;
    if (GetParam() == ENOSPC && !disk.Usable())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString folder = GetParam() == ENOSPC ? disk.Path() : dir.path();
    Record(*charts, 300);
    const QByteArray picture = "BM an old picture";
    QFile old(folder + "/chart.bmp");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(picture);
    old.close();
    bool spoke = false;
    MessageSeam::SetHandler([&](auto...) {
        spoke = true;
        return QMessageBox::Ok;
    });
    FileDialogSeam::SetHandler([&](FileDialogSeam::Mode, FileDialogState& d) {
        d.FileName = folder + "/chart.bmp";
        return true;
    });
    if (GetParam() == ENOSPC)
        disk.Fill(16 * 1024); // room for a part of the picture
    else
        limit = std::make_unique<FileFaults::FileSizeLimit>(16 * 1024);
    charts->spBtnSaveBmpClick();
    limit.reset();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), picture);
    EXPECT_FALSE(spoke);
    // filler is the file that fills the disk; apart from it only the old chart.bmp may remain,
    // with no partial file beside it.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeAll("filler");
    EXPECT_EQ(left, QStringList{"chart.bmp"});
}

INSTANTIATE_TEST_SUITE_P(Disks, SaveBmpWithoutRoom, ::testing::Values(ENOSPC, EFBIG), [](const auto& info) {
    return std::string(info.param == ENOSPC ? "Full" : "SizeLimit");
});

// Drawing the wave for "25.0" empties the record chart and gives 800 points for two periods;
// points 99 and 100 lie on either side of the step from -50 to 50.
TEST_F(ChartPanelTest, PulseWaveDrawsTwoPeriodsAndEmptiesTheRecordChart) {
    Record(*charts, 5);
    ASSERT_TRUE(charts->DrawPulseWave("25.0"));
    EXPECT_EQ(charts->Record().Series().Count(), 0);
    ASSERT_EQ(charts->Wave().Series().Count(), 800);
    EXPECT_EQ(charts->Wave().Series().Point(99).Y, -50);
    EXPECT_EQ(charts->Wave().Series().Point(100).Y, 50);
    EXPECT_EQ(charts->Wave().LeftAxis().Minimum, -100);
    EXPECT_EQ(charts->Wave().BottomAxis().Maximum, 800);
    charts->cht3->Refresh();
    EXPECT_EQ(charts->cht3->Line()->count(), 800);
}

// The record chart is emptied before the text is converted, so a value that is no number still
// clears it while the earlier wave stays.
TEST_F(ChartPanelTest, PulseWaveOfANonNumberShowsTheErrorBoxAndKeepsTheWave) {
    ASSERT_TRUE(charts->DrawPulseWave("50.0"));
    QString shown;
    MessageSeam::SetHandler(
        [&](MessageSeam::Kind, const QString&, const QString& text, QMessageBox::StandardButtons) {
            shown = text;
            return QMessageBox::Ok;
        });
    Record(*charts, 2);
    EXPECT_FALSE(charts->DrawPulseWave("abc"));
    EXPECT_TRUE(shown.contains("'abc' is not a valid floating point value"));
    EXPECT_EQ(charts->Wave().Series().Count(), 800);
    EXPECT_EQ(charts->Record().Series().Count(), 0) << "emptied before the conversion";
}

// Points whose X (the row's No) the bottom axis labels: crowded or sparse, a label is drawn only
// where it overlaps no other label of its row, and the first point of every crowd keeps its label.
struct AxisLabelCase {
    const char* name;
    MeterModel model;
    std::vector<double> xs;
    std::vector<double> mustBeLabelled; // X of points whose label is drawn
    bool everyPoint;                    // every point is labelled
};

// Both ends are included: NoRun(1, 20) gives 20 values.
std::vector<double> NoRun(double first, double last) {
    std::vector<double> xs;
    for (double x = first; x <= last; ++x)
        xs.push_back(x);
    return xs;
}

std::vector<double> Joined(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ChartAxisLabels : public ::testing::TestWithParam<AxisLabelCase> {};

// Labels are checked in the order given: each must lie inside the widget and start at or after the
// right edge of the previous label in its row.
TEST_P(ChartAxisLabels, NoTwoLabelsOfARowOverlap) {
    const AxisLabelCase& c = GetParam();
    QLocale::setDefault(QLocale::c());
    Program program(ProfileFor(c.model));
    TMainFrm& window = program.MainFrm();
    window.resize(1103, 572);
    window.show();
    ChartPanel& charts = window.Charts();
    const PointLabelLayout layout = PointLabelLayoutFor(c.model);
    // UTC keeps addSecs free of daylight-saving shifts.
    const QDateTime stamp(QDate(2015, 1, 27), QTime(14, 5, 9), Qt::UTC);
    for (double x : c.xs) {
        const QDateTime at = stamp.addSecs(qint64(x));
        charts.Record().AddPoint(
            x, std::sin(x / 7), RecordPointLabel(layout, 3, DateAndTime{at.date(), at.time()}, QLocale::c()));
    }
    charts.Record().SetLeftAxisAutomatic();
    charts.Record().SelectPage(1000);
    charts.cht2->Refresh();
    const QImage shot = charts.cht2->grab().toImage(); // paints, placing the labels where drawn
    shot.save(
        QDir::temp().filePath(QStringLiteral("qv560_axis_labels_%1.png").arg(QString::fromLatin1(c.name))));

    const std::vector<ChartView::AxisLabel>& labels = charts.cht2->AxisLabels();
    ASSERT_FALSE(labels.empty());
    std::map<int, double> rightOfRow;
    for (const ChartView::AxisLabel& label : labels) {
        // Labels use only rows 0 and 1.
        ASSERT_LT(label.Row, 2);
        EXPECT_GE(label.Left, 0) << "point " << label.Point << " is cut at the left";
        EXPECT_LE(label.Right, charts.cht2->width()) << "point " << label.Point << " is cut at the right";
        if (rightOfRow.count(label.Row)) {
            EXPECT_GE(label.Left, rightOfRow[label.Row])
                << "point " << label.Point << " runs into the label before it on row " << label.Row;
        }
        rightOfRow[label.Row] = label.Right;
    }
    const ChartSeries& series = charts.Record().Series();
    std::set<double> labelled;
    for (int i : charts.cht2->LabelledPoints())
        labelled.insert(series.Point(i).X);
    for (double x : c.mustBeLabelled)
        EXPECT_TRUE(labelled.count(x)) << "no label at " << x;
    // In sparse data the number of labelled points must equal the number of points on the line.
    if (c.everyPoint) {
        EXPECT_EQ(int(labelled.size()), charts.cht2->Line()->count());
    }
    // The locale is reset again because this test has no fixture TearDown.
    QLocale::setDefault(QLocale::c());
}

// The cases name in each set the points that must keep their label: the first of every crowd and
// every lone point.
INSTANTIATE_TEST_SUITE_P(
    Points, ChartAxisLabels,
    ::testing::Values(
        // An imported table whose No jumps: two crowds at the ends of the axis.
        AxisLabelCase{"NoJumps", MeterModel::A, Joined(NoRun(1, 20), NoRun(500, 520)), {1, 500}, false},
        // The last page of a recording: a crowd, then a few points far apart.
        AxisLabelCase{"LastPageOfARecording",
                      MeterModel::C,
                      Joined(NoRun(1, 1000), Joined(NoRun(1001, 1060), {1500, 1800, 2200})),
                      {1001, 1500, 1800, 2200},
                      false},
        // Evenly spaced, dense: every label drawn has room.
        AxisLabelCase{"Dense", MeterModel::C, NoRun(1, 900), {1}, false},
        // Sparse: every point labelled.
        AxisLabelCase{"Sparse", MeterModel::B, {1, 10, 20, 30, 40, 50, 60, 70}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// As a user meets it: a table whose No jumps from 20 to 500, imported into QV560A through the grid
// tool row's "Import".
TEST(ChartAxisLabelsOfAnImport, ATableWhoseNoJumpsIsLabelledLegibly) {
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    QFile file(dir.filePath("jumps.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QString text = "No\tDateTime\tRangMin\tRangMax\tmainValue\tmainUnit\tauxValue\tauxUnit\tremark\r\n";
    for (int no : Joined(NoRun(1, 20), NoRun(500, 520))) {
        const QString when = LocaleFormats::DateTimeText({QDate(2015, 1, 27), QTime(7, 0, 0).addSecs(no)});
        // Each row holds No, the date-time, RangMin -6, RangMax 6, the value with three decimals,
        // VDC, an aux value 0, Hz and an empty remark.
        text += QStringLiteral("%1\t%2\t-6\t6\t%3\tVDC\t0\tHz\t\r\n")
                    .arg(no)
                    .arg(when)
                    .arg(std::sin(no / 3.0), 0, 'f', 3);
    }
    file.write(text.toUtf8());
    file.close();
    FileDialogSeam::SetHandler([&](FileDialogSeam::Mode, FileDialogState& state) {
        state.FileName = file.fileName();
        return true;
    });
    QStringList messages;
    MessageSeam::SetHandler(
        [&](MessageSeam::Kind, const QString&, const QString& t, QMessageBox::StandardButtons) {
            messages << t;
            return QMessageBox::Ok;
        });
    {
        Program program(ProfileFor(MeterModel::A));
        TMainFrm& window = program.MainFrm();
        window.resize(1103, 572);
        window.show();
        window.findChild<QToolButton*>("spBtnImport")->click();
        ChartPanel& charts = window.Charts();
        // All 41 rows must reach the chart; on failure the collected messages say why.
        ASSERT_EQ(charts.Record().Series().Count(), 41) << messages.join('|').toStdString();
        charts.cht2->Refresh();
        charts.cht2->grab().save(QDir::temp().filePath("qv560a_import_no_jumps.png"));
        std::map<int, double> rightOfRow;
        for (const ChartView::AxisLabel& label : charts.cht2->AxisLabels()) {
            if (rightOfRow.count(label.Row)) {
                EXPECT_GE(label.Left, rightOfRow[label.Row]) << "point " << label.Point;
            }
            rightOfRow[label.Row] = label.Right;
        }
        std::set<double> labelled;
        for (int i : charts.cht2->LabelledPoints())
            labelled.insert(charts.Record().Series().Point(i).X);
        EXPECT_TRUE(labelled.count(1));
        EXPECT_TRUE(labelled.count(500));
    }
    // Without a fixture, this test clears the seams itself.
    FileDialogSeam::SetHandler(nullptr);
    MessageSeam::SetHandler(nullptr);
}

// Saves screenshots for inspection: a few hundred points with the cursor near X 200, the empty
// chart, page 1 of 1500 points, and the pulse wave.
TEST_F(ChartPanelTest, ScreenshotOfAFewHundredPoints) {
    Record(*charts, 345);
    charts->cht2->Refresh();
    EXPECT_FALSE(charts->cht2->LabelledPoints().isEmpty());
    const QPointF at = charts->cht2->chart()->mapToPosition(QPointF(200, 0), charts->cht2->Line());
    charts->cht2->MoveCursorTo(charts->cht2->mapFromScene(at));
    const QImage shot = charts->cht2->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QDir::temp().filePath("qv560_cht2.png"));
    window.grab().save(QDir::temp().filePath("qv560_main.png"));
    charts->Record().Clear();
    charts->cht2->Refresh();
    charts->cht2->grab().save(QDir::temp().filePath("qv560_cht2_empty.png"));
    Record(*charts, 1500);
    charts->Record().SetLeftAxisAutomatic();
    charts->Record().PreviousPage();
    charts->cht2->Refresh();
    charts->cht2->grab().save(QDir::temp().filePath("qv560_cht2_page.png"));
    charts->DrawPulseWave("25.0");
    charts->cht3->Refresh();
    // cht3 sits on the page not shown; it is given cht2's size so its picture matches the others.
    charts->cht3->resize(charts->cht2->size());
    charts->cht3->grab().save(QDir::temp().filePath("qv560_cht3.png"));
}

} // namespace
