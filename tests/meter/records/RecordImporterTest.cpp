/*
 * Tests RecordImporter, which reads the lines of a table text file into the main table (cds560) or
 * the pulse table (cds_2) of a data module and adds a chart point for each main row with a numeric
 * value. The first line is a header and gives no row. The fixture binds an importer to dm and to
 * the shared chart, and records each page that ShowPage asks for. RoundTrip saves a table with
 * TableTextFile and imports the file into back with a second importer bound to the same chart. The
 * tests cover TAB lines and space-separated token lines, the errors that stop an import partway
 * through, the rows kept when that happens, and the periodic KeepResponsive callback.
 */
#include "meter/records/RecordTableError.h"
#include "tests/common/ZoneAndLocale.h"
#include "tests/meter/records/TextFileRoundTrip.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecordImporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // en_US, so TAB lines carry dates such as "1/27/2015 2:05:09 PM".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Bind(importer, dm);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void Bind(RecordImporter& imp, TDMFrm& target) {
        // ImporterInto replaces the whole importer. ShowPage must therefore be set afterwards, or
        // it would be lost.
        imp = ImporterInto(target, chart);
        imp.ShowPage = [this](int page) { pages.push_back(page); };
    }

    // The range is always -6 to 6 and the main unit MΩ. The aux unit °C is set only when an aux
    // value is given, and the remark only when one is given.
    static void AddMain(RecordTable& t, int no, const DateAndTime& when, const char* value,
                        const char* aux = nullptr, const char* remark = nullptr) {
        t.Append();
        t.FieldByName("No").SetAsInteger(no);
        t.FieldByName("DateTime").SetAsDateTime(when);
        t.FieldByName("RangMin").SetAsInteger(-6);
        t.FieldByName("RangMax").SetAsInteger(6);
        t.FieldByName("mainValue").SetAsString(value);
        t.FieldByName("mainUnit").SetAsString(QString::fromUtf8("MΩ"));
        if (aux) {
            t.FieldByName("auxValue").SetAsString(aux);
            t.FieldByName("auxUnit").SetAsString(QString::fromUtf8("°C"));
        }
        if (remark)
            t.FieldByName("remark").SetAsString(remark);
        t.Post();
    }

    // Saves a table as text and imports the file into a fresh data module.
    TDMFrm& RoundTrip(RecordTable& source) {
        // Inside a temporary directory, so the file goes away with the fixture.
        const QString name = dir.filePath("rt.txt");
        EXPECT_TRUE(TableTextFile::Save(source, name));
        RecordImporter imp;
        Bind(imp, back);
        imp.Import(TableTextFile::ReadLines(name));
        return back;
    }

    TDMFrm dm{true};
    TDMFrm back{true};
    RecordImporter importer;
    RecordChart chart;
    // Bound after chart is built, because it is declared after it. Both importers add points to
    // this one series.
    const ChartSeries& series = chart.Series();
    std::vector<int> pages;
    QTemporaryDir dir;
    // The stamp 2015-01-27 14:05:09. Row data and expected values both use it.
    const DateAndTime when{QDate(2015, 1, 27), QTime(14, 5, 9)};
};

// Every kind of row the program writes comes back as the same row; the remark becomes "Load".
TEST_F(RecordImporterTest, EveryKindOfMainRowComesBackTheSame) {
    RecordTable& t = *dm.cds560;
    AddMain(t, 1, when, "1.234");                                   // live reading, no aux
    AddMain(t, 2, when, "-0.5", "21.5");                            // live reading with aux
    AddMain(t, 3, when, "OL", nullptr, "Recall");                   // recalled record
    AddMain(t, 4, {QDate(2015, 1, 28), QTime(0, 0)}, "2");          // a time of 00:00:00
    AddMain(t, 5, when, "3.5", nullptr, "Load");                    // imported before
    TDMFrm& r = RoundTrip(t);
    ASSERT_EQ(r.cds560->RecordCount(), 5);
    EXPECT_EQ(r.cds_2->RecordCount(), 0);
    // Columns 0 to 7 come back as they were saved. Column 8, the remark, is "Load" on every
    // imported row, whatever it was before.
    for (int row = 0; row < 5; ++row)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(r.cds560->Values().DisplayText(row, c), t.Values().DisplayText(row, c)) << "row " << row << " column " << c;
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(r.cds560->Values().TextAt(row, 8), "Load");
    // The "OL" row is the third of five. Point 2 is therefore the fourth row, the one at midnight.
    ASSERT_EQ(series.Count(), 4) << "the recalled OL row keeps its row and gets no point";
    EXPECT_EQ(series.Point(0).X, 1);
    EXPECT_DOUBLE_EQ(series.Point(0).Y, 1.234);
    // The label is a two-character prefix and the time, then CRLF, then the date as yy/MM/dd.
    EXPECT_EQ(series.Point(0).Label, "0314:05:09\r\n15/01/27") << "the layout of recorded points";
    EXPECT_EQ(series.Point(2).Label, "0000:00:00\r\n15/01/28");
}

TEST_F(RecordImporterTest, PulseRowsWithAndWithoutRemarksGoBackToThePulseTable) {
    RecordTable& t = *dm.cds_2;
    for (int i = 1; i <= 2; ++i) {
        t.Append();
        t.FieldByName("No").SetAsInteger(i);
        t.FieldByName("DateTime").SetAsDateTime(when);
        t.FieldByName("Freq").SetAsString("1000");
        t.FieldByName("Duty").SetAsString("25.5");
        t.FieldByName("Width").SetAsString("0.255");
        if (i == 2)
            t.FieldByName("Remark").SetAsString("Load");
        t.Post();
    }
    int hookRuns = 0;
    // Counts only calls made while the table is not filling, so the appends during the import do
    // not count.
    back.cds_2->AfterScroll = [&](RecordTable& table) {
        if (!table.Filling())
            ++hookRuns;
    };
    TDMFrm& r = RoundTrip(t);
    ASSERT_EQ(r.cds_2->RecordCount(), 2);
    EXPECT_EQ(r.cds560->RecordCount(), 0);
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(r.cds_2->Values().DisplayText(row, c), t.Values().DisplayText(row, c));
    EXPECT_EQ(r.cds_2->Values().TextAt(0, 5), "Load");
    EXPECT_EQ(hookRuns, 1) << "the after-scroll hook runs once at the end";
    // Page 1 is shown once, because pulse rows were imported. Pulse rows add no chart points.
    EXPECT_EQ(pages, std::vector<int>{1});
    EXPECT_EQ(series.Count(), 0);
}

// A TAB line cut short before its main value (a file cut short) stops the import as a short token
// line does; a main value that is there but no number (a recalled "OL") keeps its row.
class ShortTabLine : public RecordImporterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShortTabLine, StopsTheImportAtTheLine) {
    try {
        // The first line is complete and imports. The parameter is the short line, and the last
        // line is never reached.
        importer.Import({"h", "1\t1/27/2015 2:05:09 PM\t-6\t6\t1.5\tV\t\t\t", GetParam(),
                         "3\t1/27/2015 2:05:09 PM\t-6\t6\t1.5\tV\t\t\t"});
        FAIL() << "no error";
    } catch (const RecordTableError& e) {
        EXPECT_EQ(e.Message(), "'' is not a valid floating point value");
    }
    // The row begun for the short line stays stored, with its remark already "Load".
    EXPECT_EQ(dm.cds560->StoredRows(), 2) << "the earlier row and the row begun for the failing line";
    EXPECT_EQ(dm.cds560->Values().TextAt(1, 8), "Load");
    // After the error the table controls are enabled again, and the point of the first line
    // remains.
    EXPECT_FALSE(dm.cds560->ControlsDisabled());
    EXPECT_EQ(series.Count(), 1);
}

// The line is cut after the date, after the range, or right at the start.
INSTANTIATE_TEST_SUITE_P(Cases, ShortTabLine,
                         ::testing::Values("2\t1/27/2015 2:05:09 PM", "2\t1/27/2015 2:05:09 PM\t-6\t6",
                                           "\t"));

// Fields of a TAB line are trimmed, as the program's own files are written; a spreadsheet that
// pads its cells gives the same row.
TEST_F(RecordImporterTest, TabFieldsAreTrimmed) {
    // Every field is padded with spaces, and the last field holds "x" where the remark goes.
    importer.Import({"h", " 2 \t 1/27/2015 2:05:09 PM \t -6 \t 6 \t 1.5 \t V \t 0.25 \t mV \t x "});
    RecordTable& t = *dm.cds560;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.Values().IntegerAt(0, t.FieldIndex("No")), 2);
    EXPECT_EQ(t.Values().DateTimeAt(0, t.FieldIndex("DateTime")), when);
    EXPECT_EQ(t.Values().IntegerAt(0, t.FieldIndex("RangMin")), -6);
    const std::pair<const char*, const char*> texts[] = {
        {"mainValue", "1.5"}, {"mainUnit", "V"}, {"auxValue", "0.25"}, {"auxUnit", "mV"}, {"remark", "Load"}};
    for (const auto& [column, text] : texts)
        EXPECT_EQ(t.Values().TextAt(0, t.FieldIndex(column)), text) << column;
    ASSERT_EQ(series.Count(), 1);
    EXPECT_EQ(series.Point(0).X, 2);
}

TEST_F(RecordImporterTest, TabLineWithAMainValueThatIsNoNumberKeepsItsRow) {
    // The second line has every TAB, so its empty main value is present rather than cut off. Like
    // "OL", it keeps its row and gets no point, and no error is raised.
    importer.Import({"h", "1\t1/27/2015 2:05:09 PM\t-6\t6\tOL", "2\t1/27/2015 2:05:09 PM\t-6\t6\t\tV\t\t\t"});
    EXPECT_EQ(dm.cds560->RecordCount(), 2);
    EXPECT_EQ(series.Count(), 0);
}

// A long import looks at the window now and then; each time the chart holds the points of the rows
// imported so far, and the grids still wait for the end.
TEST_F(RecordImporterTest, LongImportKeepsTheWindowResponsiveWithTheChartUpToDate) {
    QStringList lines{"h"};
    for (int i = 1; i <= 2000; ++i)
        lines << QStringLiteral("%1\t1/27/2015 2:05:09 PM\t-6\t6\t1.5\tV\t\t\t").arg(i);
    int looks = 0;
    // With 0 ns, time never holds a look back, so looks come from the line count alone.
    importer.KeepResponsiveEveryNs = 0;
    importer.KeepResponsive = [&] {
        ++looks;
        // At each look, the chart holds a point for every row imported so far, while the controls
        // stay disabled until the end.
        EXPECT_EQ(series.Count(), dm.cds560->RecordCount());
        EXPECT_TRUE(dm.cds560->ControlsDisabled());
    };
    importer.Import(lines);
    EXPECT_EQ(looks, 7) << "every 256 lines";
    EXPECT_EQ(series.Count(), 2000);
    EXPECT_FALSE(dm.cds560->ControlsDisabled());
}

// Lines without TABs (files made by hand or by other programs) follow the token rule.
class TokenImportTest : public RecordImporterTest {
protected:
    void SetUp() override {
        RecordImporterTest::SetUp();
        // Set after the base SetUp, so the en_GB dd/MM/yyyy form replaces en_US.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); // dd/MM/yyyy HH:mm:ss
    }
};

TEST_F(TokenImportTest, SevenTokensGiveARowWithoutAuxAndTheRemarkLoad) {
    // Seven tokens are No, date, time, range min, range max, value and unit. An eighth token is
    // the aux value and a ninth the aux unit.
    importer.Import({"No DateTime", "1 27/01/2015 14:05:09 -6 6 1.234 VDC",
                     "2 27/01/2015 14:05:10 -6 6 1.5 VDC Recall", "3 27/01/2015 14:05:11 -6 6 2.5 VDC 0.1 mV x y"});
    RecordTable& t = *dm.cds560;
    ASSERT_EQ(t.RecordCount(), 3);
    t.First();
    EXPECT_EQ(t.FieldByName("No").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("DateTime").AsDateTime(), when);
    EXPECT_EQ(t.FieldByName("RangMin").AsInteger(), -6);
    EXPECT_EQ(t.FieldByName("mainUnit").AsString(), "VDC");
    EXPECT_TRUE(t.FieldByName("auxValue").IsNull());
    EXPECT_EQ(t.FieldByName("remark").AsString(), "Load");
    t.Next();
    EXPECT_EQ(t.FieldByName("auxValue").AsString(), "Recall") << "an eighth token is the aux value";
    t.Next();
    EXPECT_EQ(t.FieldByName("auxUnit").AsString(), "mV");
    EXPECT_EQ(t.FieldByName("remark").AsString(), "Load") << "tokens after the ninth are ignored";
    EXPECT_EQ(series.Count(), 3);
    // No value passes 6, so the left axis keeps its fixed range, and page 0 is shown once.
    EXPECT_FALSE(chart.LeftAxis().Automatic);
    EXPECT_EQ(pages, std::vector<int>{0});
}

TEST_F(TokenImportTest, SixTokensGoToThePulseTable) {
    // Six tokens with no range become a pulse row: No, date, time, Freq, Duty and Width.
    importer.Import({"h", "7 27/01/2015 14:05:09 1000 25.5 0.255"});
    ASSERT_EQ(dm.cds_2->RecordCount(), 1);
    dm.cds_2->First();
    EXPECT_EQ(dm.cds_2->FieldByName("Duty").AsString(), "25.5");
    EXPECT_EQ(dm.cds_2->FieldByName("remark").AsString(), "Load");
    EXPECT_EQ(dm.cds560->RecordCount(), 0);
}

TEST_F(TokenImportTest, ModelsWithoutPulseTableTakeSixTokenLinesIntoTheMainTable) {
    // Passing false gives a data module whose six-token lines go into the main table.
    TDMFrm ab(false);
    RecordImporter imp;
    Bind(imp, ab);
    // Cleared after Bind, so no page is asked for.
    imp.ShowPage = nullptr;
    imp.Labels = PointLabelLayout::TimeFirst;
    imp.Import({"h", "7 27/01/2015 14:05:09 -6 6 0.5"});
    EXPECT_EQ(ab.cds560->RecordCount(), 1);
    ASSERT_EQ(series.Count(), 1);
    // TimeFirst gives the time, then CRLF, then a yyyy-MM-dd date, with no prefix.
    EXPECT_EQ(series.Point(0).Label, "14:05:09\r\n2015-01-27")
        << "an imported point: four-digit year, hyphens";
}

TEST_F(TokenImportTest, AValueAboveSixMakesTheLeftAxisAutomatic) {
    importer.Import({"h", "1 27/01/2015 14:05:09 -6 6 2.5 V"});
    EXPECT_FALSE(chart.LeftAxis().Automatic);
    // 8.1 passes 6, so this import switches the left axis to automatic.
    importer.Import({"h", "2 27/01/2015 14:05:09 -6 6 8.1 V"});
    EXPECT_TRUE(chart.LeftAxis().Automatic);
}

TEST_F(TokenImportTest, HeaderOnlyImportsNothingAndShowsNoPage) {
    // A header alone adds no row, and no page is shown.
    importer.Import({"No\tDateTime"});
    EXPECT_EQ(dm.cds560->RecordCount(), 0);
    EXPECT_TRUE(pages.empty());
}

struct FailureCase {
    const char* line;
    const char* message;
};

class ImportFailure : public TokenImportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImportFailure, StopsAtTheLineKeepingEarlierRows) {
    int hookRuns = 0;
    // Counts every call. The pulse row appended by the first line is the only one, because the
    // error stops the import before its end.
    dm.cds_2->AfterScroll = [&](RecordTable&) { ++hookRuns; };
    try {
        importer.Import({"h", "5 27/01/2015 14:05:09 1000 25.5 0.255", "1 27/01/2015 14:05:09 -6 6 1.5 V",
                         GetParam().line, "3 27/01/2015 14:05:09 -6 6 1.5 V"});
        FAIL() << "no error";
    } catch (const RecordTableError& e) {
        EXPECT_EQ(e.Message(), GetParam().message);
    }
    EXPECT_EQ(dm.cds560->StoredRows(), 2) << "the earlier row and the row begun for the failing line";
    EXPECT_EQ(dm.cds560->Values().TextAt(1, 8), "Load");
    EXPECT_FALSE(dm.cds560->ControlsDisabled());
    EXPECT_FALSE(dm.cds_2->ControlsDisabled());
    EXPECT_EQ(hookRuns, 1) << "only the append ran the hook; none at the end";
    EXPECT_EQ(series.Count(), 1);
}

// Token lines refuse "OL", although TAB lines keep such a row. A line without a time pairs
// "28/01/2015" with "-6" as date and time. "1.5" in the range position fails as an integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportFailure,
    ::testing::Values(
        FailureCase{"2 27/01/2015 14:05:09 -6 6 OL V", "'OL' is not a valid floating point value"},
        FailureCase{"", "'' is not a valid floating point value"},
        // five tokens after a complete line: no main value, not the one of the line before
        FailureCase{"2 27/01/2015 14:05:09 -6 6", "'' is not a valid floating point value"},
        FailureCase{"x 27/01/2015 14:05:09 -6 6 1 V", "'x' is not a valid integer value"},
        FailureCase{"2 28/01/2015 -6 6 2 VDC x", "'28/01/2015 -6' is not a valid date and time"},
        FailureCase{"2 27/01/2015 14:05:09 1.5 6 1 V", "'1.5' is not a valid integer value"}));

TEST(ImportTokens, DecimalCommaSplitsIntoTwoTokens) {
    // The comma splits tokens as a space does. A decimal comma such as "2,5" therefore gives two
    // tokens, "2" and "5".
    EXPECT_EQ(TableTextFile::SplitCommaText("1 2,5"), (QStringList{"1", "2", "5"}));
}

} // namespace
