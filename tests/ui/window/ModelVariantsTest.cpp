// Where the QV560A and QV560B programs differ from QV560C, checked in the built window connected
// to the simulated meter: the grid commands on the main table, the cancelled save, the cursor
// label.
#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordTable.h"
#include "tests/ui/window/ProgramFixture.h"
#include "ui/charts/ChartPanel.h"
#include "ui/grids/TGridToolCommands.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ModelVariants : public ProgramFixture, public ::testing::WithParamInterface<MeterModel> {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        Start(GetParam());
    }

    TMainCore& Core() { return window->Core(); }
    bool IsC() const { return GetParam() == MeterModel::C; }

    // Connects and waits for the meter's first recorded readings.
    void ConnectAndRecord(int rows) {
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(Record(rows)) << "no readings arrived";
    }
    std::vector<uint8_t> Frame(const CommandFrames::Frame8& f) {
        return std::vector<uint8_t>(f.begin(), f.end());
    }
};

TEST_P(ModelVariants, CancelledSaveStartsTheStreamAgainOnlyInAAndB) {
    ConnectAndRecord(1);
    Sim.ClearWritten(nullptr);
    answer.clear();
    Button("sbBtnSave")->click();
    std::vector<uint8_t> expected = Frame(Core().Frames().StreamOffFrame);
    if (!IsC()) {
        const auto on = Frame(Core().Frames().StreamOnFrame);
        expected.insert(expected.end(), on.begin(), on.end());
    }
    EXPECT_EQ(Sim.WrittenBytes(), expected);
    EXPECT_EQ(Core().FIsPause, IsC());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(ModelVariants, SaveWritesTheMainTableWhateverTheFunction) {
    ConnectAndRecord(2);
    // In QV560C the pulse-output function saves its own table; A and B know only the main one.
    Core().Reading().FMeasure_Code = 29;
    answer = dir.filePath("saved.txt");
    Button("sbBtnSave")->click();
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.readLine();
    EXPECT_EQ(header.startsWith("\xEF\xBB\xBFNo\tDateTime\tRangMin"), !IsC()) << header.toStdString();
    EXPECT_EQ(messages, QStringList{"Table has been saved successfully!"});
}

TEST_P(ModelVariants, ImportPutsSixFieldLinesIntoTheMainTableInAAndB) {
    if (IsC())
        GTEST_SKIP() << "QV560C sends six-field lines to its pulse-output table";
    QFile f(dir.filePath("pulse.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString when = LocaleFormats::DateTimeText({QDate(2015, 1, 27), QTime(7, 51, 3)});
    f.write(("No\tDateTime\tFreq\tDuty\tWidth\tRemark\r\n1\t" + when + "\t1000\t25\t0.25\t\r\n").toUtf8());
    f.close();
    answer = f.fileName();
    Button("spBtnImport")->click();
    ASSERT_EQ(Table().RecordCount(), 1) << messages.join('|').toStdString();
    EXPECT_EQ(Table().FieldByName("remark").AsString(), "Load");
    EXPECT_EQ(Core().cht2().Series().Count(), 1);
}

TEST_P(ModelVariants, ClearEmptiesTheMainTableAndTheRecordChart) {
    ConnectAndRecord(2);
    Button("btnCurentData")->click();
    Button("spBtnClearGrid")->click();
    EXPECT_EQ(Table().RecordCount(), 0);
    EXPECT_EQ(Core().cht2().Series().Count(), 0);
}

TEST_P(ModelVariants, CursorLabelOfALivePoint) {
    ConnectAndRecord(1);
    ChartPanel& charts = window->Charts();
    const ChartSeries& series = charts.Record().Series();
    charts.ChartTool1SnapChange(charts.cht2, 0, 0, 1, series.Point(0).Y, &series, 0);
    const QString label = charts.lbl1->text();
    // A and B: four decimals always and the date as the label holds it (two-digit year, before
    // the time); C takes the decimals from the label and adds the century.
    const QRegularExpression ab(
        R"(^index:1 DateTime:  \d\d/\d\d/\d\d \d\d:\d\d:\d\d  MainValue: -?\d+\.\d{4}$)");
    const QRegularExpression c(R"(^index:1 DateTime: 20\d\d/\d\d/\d\d \d\d:\d\d:\d\d  MainValue: )");
    EXPECT_TRUE((IsC() ? c : ab).match(label).hasMatch()) << label.toStdString();
}

// An imported point under the cursor: A and B show its date as its label holds it, four digits
// and hyphens; C reads its own layout back and adds the century.
TEST_P(ModelVariants, CursorLabelOfAnImportedPoint) {
    QFile f(dir.filePath("main.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString when = LocaleFormats::DateTimeText({QDate(2015, 1, 27), QTime(7, 51, 3)});
    f.write(("No\tDateTime\tRangMin\tRangMax\tmainValue\tmainUnit\tauxValue\tauxUnit\tremark\r\n1\t" + when +
             "\t-6\t6\t1.234\tVDC\t\t\t\r\n")
                .toUtf8());
    f.close();
    answer = f.fileName();
    Button("spBtnImport")->click();
    ChartPanel& charts = window->Charts();
    const ChartSeries& series = charts.Record().Series();
    ASSERT_EQ(series.Count(), 1) << messages.join('|').toStdString();
    charts.ChartTool1SnapChange(charts.cht2, 0, 0, 1, series.Point(0).Y, &series, 0);
    EXPECT_EQ(charts.lbl1->text(), IsC() ? "index:1 DateTime: 2015/01/27 07:51:03  MainValue: 1.234"
                                         : "index:1 DateTime:  2015-01-27 07:51:03  MainValue: 1.2340");
}

INSTANTIATE_TEST_SUITE_P(Models, ModelVariants, ::testing::ValuesIn(kModels), ModelParamName);

} // namespace
