// Readings in a locale whose decimal separator takes several bytes (Pashto: U+066B), with the C
// library's numbers in that locale too, as the programs run there: live readings and recalled
// records of every decimals count on the panel, in the gauge title, in the table and its file, and
// the file imported again. The digits stay ASCII; the separator goes in whole.
#include "tests/common/ZoneAndLocale.h"
#include "tests/meter/memory/MemoryCoreFixture.h"
#include "tests/meter/records/TextFileRoundTrip.h"

#include <QFile>

using namespace live;
using namespace memory;

namespace {

// 5.125 and 21.5 as the meter sends them (exact in a float), with 0 to 4 decimals; "." for the
// separator.
const char* const kMain[5] = {"5.125", "5.1", "5.13", "5.125", "5.1250"};
const char* const kAux[5] = {"21.5", "21.5", "21.50", "21.500", "21.5000"};

QString Localised(const char* text) { return QString::fromLatin1(text).replace(u'.', QLocale().decimalPoint()); }

Reading WithDecimals(int decimals) {
    const uint8_t display = static_cast<uint8_t>(decimals << 4);
    Reading r;
    r.Value(5.125f, display);
    r.Aux = AuxField{21.5f, display, 0};
    r.Bar = 1.25f;
    return r;
}

class PashtoReadings : public ::testing::TestWithParam<MeterModel> {
protected:
    void Expect(int row, int decimals) {
        const QString main = Localised(kMain[decimals]), aux = Localised(kAux[decimals]);
        EXPECT_EQ(m.Lcd(LcdControl::lblMainValue).Text, main) << decimals << " decimals";
        EXPECT_EQ(m.Lcd(LcdControl::lblAuxValue).Text, aux) << decimals << " decimals";
        EXPECT_EQ(m.core.LcdPanel().Gauge.AxisTitle, Localised("1.25"));
        EXPECT_EQ(m.Cell(row, "mainValue"), main);
        EXPECT_EQ(m.Cell(row, "auxValue"), aux);
    }

    MemoryCore m{GetParam()};               // sets a locale of its own
    ScopedUserLocale user{kPashtoC, Pashto()}; // then the user's
};

TEST_P(PashtoReadings, LiveReadingsOfEveryDecimalsCount) {
    ASSERT_TRUE(user.Ok()) << kPashtoC << " is missing (Debian: locales-all)";
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral("\u066B"));
    for (int decimals = 0; decimals <= 4; ++decimals) {
        m.Feed(WithDecimals(decimals));
        ASSERT_EQ(m.Rows(), decimals + 1);
        Expect(decimals, decimals);
    }
    if (GetParam() != MeterModel::C)
        return;
    PulseReading pulse;
    pulse.Freq = 1000.5f;
    pulse.Duty = 25.25f;
    pulse.Width = 0.25f;
    for (uint8_t decimals : {0, 2, 4}) {
        pulse.WidthDecimals = decimals;
        m.Feed(pulse);
        EXPECT_EQ(m.core.Reading().FMainValueStr, Localised("1000.5"));
        EXPECT_EQ(m.core.Reading().FAuxValueStr, Localised("25.3"));
        EXPECT_EQ(m.core.Reading().FFreqWidthStr, Localised(decimals == 0 ? "0" : decimals == 2 ? "0.25" : "0.2500"));
    }
}

TEST_P(PashtoReadings, RecalledRecordsOfEveryDecimalsCount) {
    ASSERT_TRUE(user.Ok()) << kPashtoC << " is missing (Debian: locales-all)";
    for (int decimals = 0; decimals <= 4; ++decimals) {
        m.FeedRecall(kExampleDate, WithDecimals(decimals));
        ASSERT_EQ(m.Rows(), decimals + 1);
        Expect(decimals, decimals);
    }
}

// The file holds the separator as UTF-8 and every digit; imported again it gives the same rows
// and points at the same values.
TEST_P(PashtoReadings, SavedAndImportedAgainTheTextsAndValuesStay) {
    ASSERT_TRUE(user.Ok()) << kPashtoC << " is missing (Debian: locales-all)";
    for (int decimals = 0; decimals <= 4; ++decimals) {
        m.Feed(WithDecimals(decimals));
        m.FeedRecall(kExampleDate, WithDecimals(decimals));
    }
    ASSERT_EQ(m.Rows(), 10);
    QTemporaryDir dir;
    const QString name = dir.filePath("pashto.txt");
    ASSERT_TRUE(TableTextFile::Save(m.Main(), name));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("\xEF\xBF\xBD")) << "no replacement character";
    for (int decimals = 1; decimals <= 4; ++decimals)
        EXPECT_TRUE(bytes.contains(Localised(kMain[decimals]).toUtf8() + '\t')) << kMain[decimals];

    TDMFrm back(ProfileFor(GetParam()).Features.HasPulseOutput);
    RecordChart chart;
    RecordImporter imp = ImporterInto(back, chart);
    imp.Labels = PointLabelLayoutFor(GetParam());
    ASSERT_NO_THROW(imp.Import(TableTextFile::ReadLines(name)));
    ASSERT_EQ(back.cds560->RecordCount(), 10);
    for (int row = 0; row < 10; ++row) {
        for (const char* column : {"mainValue", "auxValue"}) {
            const int c = m.Main().FieldIndex(column);
            EXPECT_EQ(back.cds560->Values().DisplayText(row, c), m.Main().Values().DisplayText(row, c)) << row << " " << column;
        }
    }
    ASSERT_EQ(chart.Series().Count(), 10);
    for (int row = 0; row < 10; ++row)
        EXPECT_DOUBLE_EQ(chart.Series().Point(row).Y, QString::fromLatin1(kMain[row / 2]).toDouble()) << row;
    if (GetParam() == MeterModel::C) {
        EXPECT_TRUE(chart.Series().Point(9).Label.startsWith(QStringLiteral("04"))) << "four decimals read back";
    }
}

INSTANTIATE_TEST_SUITE_P(Models, PashtoReadings,
                         ::testing::Values(MeterModel::A, MeterModel::B, MeterModel::C),
                         [](const auto& info) { return std::string(ModelName(info.param)); });

} // namespace
