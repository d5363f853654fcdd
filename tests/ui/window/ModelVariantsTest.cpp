// Where the QV560A and QV560B programs differ from QV560C, checked in the built window connected
// to the simulated meter: the grid commands on the main table, the cancelled save, the cursor
// label.
#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "tests/common/SimLink.h"
#include "ui/charts/ChartPanel.h"
#include "ui/grids/TGridToolCommands.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ModelVariants : public ::testing::TestWithParam<MeterModel> {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        QDir(dir.path()).mkdir("SystemIni");
        TPubShareInfo::SetDefaultProgramFolder(dir.path());
        Sim.Reset(0);
        MessageSeam::SetHandler(
            [this](MessageSeam::Kind, const QString&, const QString& text, QMessageBox::StandardButtons) {
                messages << text;
                return QMessageBox::Ok;
            });
        FileDialogSeam::SetHandler([this](FileDialogSeam::Mode, FileDialogState& state) {
            if (answer.isEmpty())
                return false;
            state.FileName = answer;
            return true;
        });
        TCP2110Options options;
        options.DLLName = SimControls::LibraryPath();
        options.WatchDevices = false;
        Sim.SetModel(GetParam() == MeterModel::A ? 'A' : GetParam() == MeterModel::B ? 'B' : 'C');
        program = std::make_unique<Program>(ProfileFor(GetParam()), options);
        program->MainFrm().show();
    }
    void TearDown() override {
        program.reset();
        MessageSeam::SetHandler(nullptr);
        FileDialogSeam::SetHandler(nullptr);
        TPubShareInfo::SetDefaultProgramFolder(QString());
        Sim.Reset(0);
    }

    TMainFrm& Window() { return program->MainFrm(); }
    TMainCore& Core() { return Window().Core(); }
    QToolButton* Button(const char* name) { return Window().findChild<QToolButton*>(name); }
    RecordTable& Main() { return *program->DMFrm().cds560; }
    bool IsC() const { return GetParam() == MeterModel::C; }

    // Connects and waits for the meter's first recorded readings.
    void ConnectAndRecord(int rows) {
        Button("btnConn")->click();
        ASSERT_TRUE(Window().Link().Connected());
        for (int i = 0; i < rows + 2 && Main().RecordCount() < rows; ++i) {
            Sim.AdvanceTime(333); // about one reading
            WaitUntil([&] { return Main().RecordCount() > i; }, 10000);
        }
        ASSERT_GE(Main().RecordCount(), rows) << "no readings arrived";
    }
    std::vector<uint8_t> Written() {
        std::vector<uint8_t> bytes(Sim.Written(nullptr, nullptr, 0));
        Sim.Written(nullptr, bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }
    std::vector<uint8_t> Frame(const CommandFrames::Frame8& f) {
        return std::vector<uint8_t>(f.begin(), f.end());
    }

    SimControls& Sim = SimControls::Get();
    QTemporaryDir dir;
    std::unique_ptr<Program> program;
    QStringList messages;
    QString answer;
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
    EXPECT_EQ(Written(), expected);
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
    ASSERT_EQ(Main().RecordCount(), 1) << messages.join('|').toStdString();
    EXPECT_EQ(Main().FieldByName("remark").AsString(), "Load");
    EXPECT_EQ(Core().cht2().Series().Count(), 1);
}

TEST_P(ModelVariants, ClearEmptiesTheMainTableAndTheRecordChart) {
    ConnectAndRecord(2);
    Button("btnCurentData")->click();
    Button("spBtnClearGrid")->click();
    EXPECT_EQ(Main().RecordCount(), 0);
    EXPECT_EQ(Core().cht2().Series().Count(), 0);
}

TEST_P(ModelVariants, CursorLabelOfALivePoint) {
    ConnectAndRecord(1);
    ChartPanel& charts = Window().Charts();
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
    ChartPanel& charts = Window().Charts();
    const ChartSeries& series = charts.Record().Series();
    ASSERT_EQ(series.Count(), 1) << messages.join('|').toStdString();
    charts.ChartTool1SnapChange(charts.cht2, 0, 0, 1, series.Point(0).Y, &series, 0);
    EXPECT_EQ(charts.lbl1->text(), IsC() ? "index:1 DateTime: 2015/01/27 07:51:03  MainValue: 1.234"
                                         : "index:1 DateTime:  2015-01-27 07:51:03  MainValue: 1.2340");
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelVariants, ::testing::Values(MeterModel::A, MeterModel::B, MeterModel::C),
    [](const auto& info) {
        return std::string(info.param == MeterModel::A ? "A" : info.param == MeterModel::B ? "B" : "C");
    });

} // namespace
