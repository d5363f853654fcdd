/*
 * Tests TableTextFile's text handling. It checks how a line splits into comma-text tokens or into
 * tab fields, and how a file is read into lines, including byte-order marks and any line end. It
 * also checks how a table is saved as UTF-8 tab-separated text, with a header line and one line
 * per row. The save tests use a US English default locale, so dates are written month first with
 * AM or PM, and the C locale is restored after each test. SaveAndRead writes to one file in a
 * temporary directory and returns its raw bytes.
 */
#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"
#include "meter/records/TDMFrm.h"
#include "meter/records/TableTextFile.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TokenCase {
    const char* line;
    std::vector<const char*> tokens;
};

class CommaTextTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(CommaTextTokens, FollowTheCommaTextRule) {
    QStringList expected;
    for (const char* t : GetParam().tokens)
        expected << QString::fromUtf8(t);
    EXPECT_EQ(TableTextFile::SplitCommaText(QString::fromUtf8(GetParam().line)), expected) << GetParam().line;
}

// Blanks and tabs separate tokens, so a date and time become two tokens and trailing tabs add
// none. A comma separates tokens and keeps empty ones; blanks around a comma add nothing. Double
// quotes group text, and a doubled quote inside them becomes one quote. An unclosed quote runs to
// the end of the line, and the control byte splits tokens. The literal is split after \x01 so that
// the hex escape does not take in the b.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommaTextTokens,
    ::testing::Values(TokenCase{"", {}}, TokenCase{" \t ", {}},
                      TokenCase{"1\t1/27/2015 7:51:03\t-6\t6\t1.234\tVDC\t\t\t",
                                {"1", "1/27/2015", "7:51:03", "-6", "6", "1.234", "VDC"}},
                      TokenCase{"  a  b", {"a", "b"}}, TokenCase{"1,5", {"1", "5"}},
                      TokenCase{"a,,b", {"a", "", "b"}}, TokenCase{"a,", {"a", ""}},
                      TokenCase{"a , b", {"a", "b"}}, TokenCase{"\"x y\" z", {"x y", "z"}},
                      TokenCase{"\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}},
                      TokenCase{"\"open quote", {"open quote"}}, TokenCase{"a\x01" "b", {"a", "b"}}));

TEST(TableTextFile, TabFieldsAreTrimmedAndEmptyOnesKept) {
    // Unlike comma text, every tab separates a field, so empty fields, including a trailing one,
    // are kept and each field is trimmed.
    EXPECT_EQ(TableTextFile::SplitTabFields(" 1 \t\tOL\t"), (QStringList{"1", "", "OL", ""}));
}

// The import splits every line into the same fields; a short line leaves nothing of a longer line
// before it, so that a cut line cannot take a value of another.
TEST(TableTextFile, AShortLineLeavesNoFieldOfTheLineBefore) {
    using Split = void (*)(QStringView, TableTextFile::Fields&);
    // Each case pairs a splitter with a longer line and a shorter line and gives their counts. The
    // tab line has eight tabs, so nine fields; the comma-text line has seven tokens, because the
    // date and time split.
    const struct {
        Split split;
        const char *longer, *shorter;
        int longCount, shortCount;
    } cases[] = {
        {TableTextFile::TabFields, "1\t1/27/2015 7:51:03 AM\t-6\t6\t1.5\tV\t\t\t", "2\t1/27/2015", 9, 2},
        {TableTextFile::CommaTextTokens, "1 27/01/2015 14:05:09 -6 6 1.5 V", "2 27/01/2015 14:05:09 -6 6", 7, 5}};
    for (const auto& c : cases) {
        // One Fields object is reused for both lines, as the import does, so the check can see
        // values left over from the longer line.
        TableTextFile::Fields fields;
        const QString longer = c.longer, shorter = c.shorter;
        c.split(longer, fields);
        ASSERT_EQ(fields.Count, c.longCount);
        c.split(shorter, fields);
        ASSERT_EQ(fields.Count, c.shortCount);
        // The check runs to Fields::Max, not just to the longer count, so every slot past the
        // short line's count must be null.
        for (int k = c.shortCount; k < TableTextFile::Fields::Max; ++k)
            EXPECT_TRUE(fields.At[k].isNull()) << c.shorter << ": field " << k;
    }
}

class TableTextFileTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // EXPECT rather than ASSERT is used because gtest's ASSERT macros cannot return from a
    // function that returns a value. Every call overwrites the same t.txt.
    QByteArray SaveAndRead(RecordTable& t) {
        const QString name = dir.filePath("t.txt");
        EXPECT_TRUE(TableTextFile::Save(t, name));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir;
    TDMFrm dm{true};
};

TEST_F(TableTextFileTest, EmptyTableGivesTheHeaderLineOnly) {
    // An empty table still writes a UTF-8 byte-order mark, then the column names separated by tabs
    // and ended with CR LF; the second table has six columns.
    EXPECT_EQ(
        SaveAndRead(*dm.cds560),
        "\xEF\xBB\xBFNo\tDateTime\tRangMin\tRangMax\tmainValue\tmainUnit\tauxValue\tauxUnit\tremark\r\n");
    EXPECT_EQ(SaveAndRead(*dm.cds_2), "\xEF\xBB\xBFNo\tDateTime\tFreq\tDuty\tWidth\tRemark\r\n");
}

TEST_F(TableTextFileTest, RowsAreTabSeparatedWithLocaleDatesAndZeroForEmptyIntegers) {
    RecordTable& t = *dm.cds560;
    t.Append();
    t.FieldByName("No").SetAsInteger(1);
    // The 250 milliseconds are kept in the table, but the saved text shows whole seconds only.
    t.FieldByName("DateTime").SetAsDateTime({QDate(2015, 1, 27), QTime(7, 51, 3, 250)});
    t.FieldByName("RangMin").SetAsInteger(-6);
    t.FieldByName("RangMax").SetAsInteger(6);
    // The surrounding blanks do not reach the file, and MΩ is written as UTF-8.
    t.FieldByName("mainValue").SetAsString(" 1.234 ");
    t.FieldByName("mainUnit").SetAsString(QString::fromUtf8("MΩ"));
    // The second row is left unposted; the save commits it, so the table counts two rows
    // afterwards.
    t.Append();
    t.FieldByName("DateTime").SetAsDateTime({QDate(2015, 1, 28), QTime(0, 0, 0, 500)});
    const QByteArray text = SaveAndRead(t);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines and the empty rest after the last CR LF
    EXPECT_EQ(lines[1], QByteArray("1\t1/27/2015 7:51:03 AM\t-6\t6\t1.234\tM\xCE\xA9\t\t\t\r"));
    EXPECT_EQ(lines[2], QByteArray("0\t1/28/2015\t0\t0\t\t\t\t\t\r")) << "midnight without time; empty integers as 0";
    // Nine columns always give eight tabs, even when the trailing text columns are empty.
    EXPECT_EQ(lines[1].count('\t'), 8);
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBFNo\t"))
        << "a UTF-8 byte-order mark, so that spreadsheets read UTF-8";
    EXPECT_EQ(t.RecNo(), 1) << "after a save the last row is current";
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(TableTextFileTest, SaveToAnUnwritablePlaceFailsAndKeepsTheTable) {
    RecordTable& t = *dm.cds560;
    t.Append();
    t.Post();
    // The missing subdirectory makes the save fail. The table keeps its row, and its views are not
    // left suspended.
    EXPECT_FALSE(TableTextFile::Save(t, dir.filePath("missing/t.txt")));
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_FALSE(t.ControlsDisabled());
}

struct LinesCase {
    QByteArray bytes;
    QStringList lines;
};

class ReadLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ReadLines, HonourByteOrderMarksAndEveryLineEnd) {
    QTemporaryDir dir;
    QFile f(dir.filePath("in.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().bytes);
    f.close();
    EXPECT_EQ(TableTextFile::ReadLines(f.fileName()), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLines,
    ::testing::Values(LinesCase{"h\r\na\rb\nc\r\n", {"h", "a", "b", "c"}}, LinesCase{"h\r\n\r\nx", {"h", "", "x"}},
                      LinesCase{"\xEF\xBB\xBFh\r\n\xC2\xB0", {"h", QString::fromUtf8("°")}},
                      LinesCase{QByteArray("\xFF\xFEh\0\r\0\n\0\xA9\x03", 10), {"h", QString::fromUtf8("Ω")}},
                      LinesCase{QByteArray("\xFE\xFF\0h\0\n\x03\xA9", 8), {"h", QString::fromUtf8("Ω")}},
                      LinesCase{"", {}}));

TEST(TableTextFile, MissingFileIsAnError) {
    // A file that cannot be opened throws RecordTableError rather than returning no lines.
    EXPECT_THROW(TableTextFile::ReadLines("/nonexistent/x.txt"), RecordTableError);
}

} // namespace
