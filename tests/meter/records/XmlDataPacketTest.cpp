/*
 * Tests XmlDataPacket, which writes a RecordTable as one line of ASCII XML: FIELDS metadata with
 * the types i4, dateTime and string (WIDTH 20), a PARAMS element with a CHANGE_LOG, then one ROW
 * per record. One test pins the exact bytes of a small table. Others parse the output with
 * QXmlStreamReader through Parse and compare every field and value with the table, and check the
 * escaping of special and non-ASCII characters, the date-time text, and Save's file and its
 * failure. The fixture sets a German default locale, so any number or date formatted through the
 * default locale would show up as a difference.
 */
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/records/XmlDataPacket.h"
#include "tests/common/ZoneAndLocale.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace {

// A packet as an independent XML reader sees it: the field definitions, the change log and every
// row's attributes.
struct ParsedPacket {
    QString version;
    std::vector<std::map<QString, QString>> fields;
    bool hasParams = false;
    QString changeLog;
    // Kept apart from changeLog so that a missing CHANGE_LOG attribute and an empty one can be
    // told apart.
    bool hasChangeLog = false;
    std::vector<std::map<QString, QString>> rows;
};

// The path of open elements is kept as a slash-joined string, so FIELD is taken only under
// METADATA/FIELDS and ROW only under ROWDATA, whatever other elements use those names.
ParsedPacket Parse(const QByteArray& bytes) {
    ParsedPacket p;
    QXmlStreamReader r(bytes);
    QStringList path;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.name().toString();
            std::map<QString, QString> attrs;
            for (const QXmlStreamAttribute& a : r.attributes())
                attrs[a.name().toString()] = a.value().toString();
            const QString where = path.join('/');
            if (where == "DATAPACKET")
                p.version = attrs["Version"];
            else if (where == "DATAPACKET/METADATA/FIELDS/FIELD")
                p.fields.push_back(attrs);
            else if (where == "DATAPACKET/METADATA/PARAMS") {
                p.hasParams = true;
                // count must be taken before attrs["CHANGE_LOG"] below, because operator[] inserts
                // a missing key and would make the attribute look present.
                p.hasChangeLog = attrs.count("CHANGE_LOG") > 0;
                p.changeLog = attrs["CHANGE_LOG"];
            } else if (where == "DATAPACKET/ROWDATA/ROW")
                p.rows.push_back(attrs);
        } else if (r.isEndElement()) {
            path.removeLast();
        }
    }
    // A malformed packet fails the calling test here, but what was read up to the error is still
    // returned.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return p;
}

// The date-time form read back the way the packet's own engine reads it: yyyymmdd, then after "T"
// hours at T+1, minutes at T+4 and the milliseconds of the minute at T+7 (five digits).
DateAndTime ReadPacketDateTime(const QString& v) {
    const QDate d(v.mid(0, 4).toInt(), v.mid(4, 2).toInt(), v.mid(6, 2).toInt());
    // Eight characters are the date alone, the form DateTimeValue writes for midnight.
    if (v.size() == 8)
        return {d, QTime(0, 0)};
    EXPECT_EQ(v.at(8), 'T');
    EXPECT_EQ(v.at(11), ':');
    EXPECT_EQ(v.at(14), ':');
    // Seconds and milliseconds are one five-digit number of milliseconds, split by division and
    // remainder by 1000.
    const int ms = v.mid(15).toInt();
    return {d, QTime(v.mid(9, 2).toInt(), v.mid(12, 2).toInt(), ms / 1000, ms % 1000)};
}

class XmlDataPacketTest : public ::testing::Test {
protected:
    // German uses a comma as its decimal separator, so a number written through the default locale
    // would differ from the form the packet expects.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Restores the C locale so that later tests in the same process are not affected.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    TDMFrm dm{true};
};

TEST_F(XmlDataPacketTest, ReferenceExampleIsWrittenByteForByte) {
    // The second row never sets mainValue, so its ROW carries no mainValue attribute: null values
    // are left out, not written empty.
    RecordTable t("t", {{"No", FieldType::Integer}, {"DateTime", FieldType::DateTime}, {"mainValue", FieldType::String}});
    t.Open();
    t.Append();
    t.FieldByName("No").SetAsInteger(1);
    t.FieldByName("DateTime").SetAsDateTime({QDate(2015, 1, 27), QTime(7, 51, 3, 250)});
    t.FieldByName("mainValue").SetAsString("0.123");
    t.Append();
    t.FieldByName("No").SetAsInteger(2);
    t.FieldByName("DateTime").SetAsDateTime({QDate(2015, 1, 27), QTime(7, 51, 4)});
    t.Post();
    // CHANGE_LOG holds a triple "n 0 4" per row, matching RowState 4; 07:51:04 is written with
    // 04000 as seconds and milliseconds. Two spaces follow the XML declaration.
    EXPECT_EQ(XmlDataPacket::Build(t),
              QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                         "<FIELD attrname=\"No\" fieldtype=\"i4\"/><FIELD attrname=\"DateTime\" fieldtype=\"dateTime\"/>"
                         "<FIELD attrname=\"mainValue\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS>"
                         "<PARAMS CHANGE_LOG=\"1 0 4 2 0 4\"/></METADATA><ROWDATA>"
                         "<ROW RowState=\"4\" No=\"1\" DateTime=\"20150127T07:51:03250\" mainValue=\"0.123\"/>"
                         "<ROW RowState=\"4\" No=\"2\" DateTime=\"20150127T07:51:04000\"/></ROWDATA></DATAPACKET>"));
}

// cds_2 has no rows, so PARAMS is written without a CHANGE_LOG attribute and ROWDATA is empty.
TEST_F(XmlDataPacketTest, EmptyTableHasEmptyParamsAndRowData) {
    const QByteArray b = XmlDataPacket::Build(*dm.cds_2);
    EXPECT_TRUE(b.contains("<PARAMS/></METADATA><ROWDATA></ROWDATA></DATAPACKET>"));
    const ParsedPacket p = Parse(b);
    EXPECT_EQ(p.fields.size(), 6u);
    EXPECT_TRUE(p.hasParams);
    EXPECT_FALSE(p.hasChangeLog) << "an empty change log is an error for readers";
}

struct EscapeCase {
    const char* text;
    const char* written;
};
class XmlEscape : public ::testing::TestWithParam<EscapeCase> {};
// Besides the XML entities, CR, LF, tab, backslash and every non-ASCII character become decimal
// references of at least three digits: LF is 010, ° is 176, Ω is 937.
TEST_P(XmlEscape, SpecialCharactersAreWrittenAsReferences) {
    EXPECT_EQ(XmlDataPacket::Escape(QString::fromUtf8(GetParam().text)), QByteArray(GetParam().written));
}
INSTANTIATE_TEST_SUITE_P(Cases, XmlEscape,
                         ::testing::Values(EscapeCase{"<a&b>", "&lt;a&amp;b&gt;"},
                                           EscapeCase{"'\"", "&apos;&quot;"},
                                           EscapeCase{"\r\n\t\\", "&#013;&#010;&#009;&#092;"},
                                           EscapeCase{"°C", "&#176;C"}, EscapeCase{"MΩ", "M&#937;"}));

TEST_F(XmlDataPacketTest, DateTimeAtMidnightIsTheDateAlone) {
    EXPECT_EQ(XmlDataPacket::DateTimeValue({QDate(2015, 1, 27), QTime(0, 0)}), "20150127");
    // One millisecond past midnight is no longer midnight and takes the full form.
    EXPECT_EQ(XmlDataPacket::DateTimeValue({QDate(2015, 1, 27), QTime(0, 0, 0, 1)}), "20150127T00:00:00001");
    // Year 999 is padded to four digits.
    EXPECT_EQ(XmlDataPacket::DateTimeValue({QDate(999, 12, 31), QTime(23, 59, 59, 999)}),
              "09991231T23:59:59999");
}

// Thirty rows leave RangMax, auxValue, auxUnit and remark null in some rows and put XML special
// characters, a tab and non-ASCII units into the text; an outside parser must get each value back.
TEST_F(XmlDataPacketTest, AnIndependentReaderGetsEveryFieldAndRowBack) {
    RecordTable& t = *dm.cds560;
    const QString units[] = {QString::fromUtf8("MΩ"), QString::fromUtf8("°C"), "VDC"};
    for (int i = 0; i < 30; ++i) {
        t.Append();
        t.FieldByName("No").SetAsInteger(i + 1);
        // ms is 0 whenever i is a multiple of 3, so those rows are exactly midnight and take the
        // date-only form; each step adds 1 h 2 min 3.456 s, and i = 29 gives 107980224 ms, one day
        // plus 21580224 ms.
        const qint64 ms = qint64(i) * 3723456 * (i % 3 != 0);
        t.FieldByName("DateTime").SetAsDateTime(
            {QDate(2015, 1, 27).addDays(ms / 86400000), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000))});
        t.FieldByName("RangMin").SetAsInteger(-6 * i);
        // RangMax stays null for i = 1, 5, 9, and so on.
        if (i % 4 != 1)
            t.FieldByName("RangMax").SetAsInteger(6 * i);
        // Every fifth row gets the text OL instead of a number.
        t.FieldByName("mainValue").SetAsString(i % 5 == 0 ? QString("OL") : QString::number(i * 1.25));
        t.FieldByName("mainUnit").SetAsString(units[i % 3]);
        if (i % 2) {
            t.FieldByName("auxValue").SetAsString("a<b>&\"c'\\");
            t.FieldByName("auxUnit").SetAsString("x\ty");
        }
        if (i % 7 == 0)
            t.FieldByName("remark").SetAsString("Recall");
    }
    t.Post();
    const ParsedPacket p = Parse(XmlDataPacket::Build(t));
    EXPECT_EQ(p.version, "2.0");
    // cds560 has nine fields; each FIELD must carry the table's name and type, and only string
    // fields a WIDTH of 20.
    ASSERT_EQ(p.fields.size(), 9u);
    for (size_t c = 0; c < 9; ++c) {
        const FieldDef& f = t.Fields()[c];
        EXPECT_EQ(p.fields[c].at("attrname"), f.Name);
        const char* type = f.Type == FieldType::Integer ? "i4" : f.Type == FieldType::DateTime ? "dateTime" : "string";
        EXPECT_EQ(p.fields[c].at("fieldtype"), type);
        EXPECT_EQ(p.fields[c].count("WIDTH") ? p.fields[c].at("WIDTH") : QString(),
                  f.Type == FieldType::String ? "20" : "");
    }
    QStringList log;
    // Row numbers in the change log count from 1.
    for (int r = 1; r <= 30; ++r)
        log << QString("%1 0 4").arg(r);
    EXPECT_EQ(p.changeLog, log.join(' '));
    ASSERT_EQ(p.rows.size(), 30u);
    for (int r = 0; r < 30; ++r) {
        const auto& row = p.rows[size_t(r)];
        EXPECT_EQ(row.at("RowState"), "4");
        for (int c = 0; c < 9; ++c) {
            const FieldDef& f = t.Fields()[size_t(c)];
            // A field is absent from a ROW exactly when its value is null; ASSERT ends the test
            // here, so at() below never meets a missing attribute.
            ASSERT_EQ(row.count(f.Name) == 0, t.Values().IsNull(r, c)) << "row " << r << " " << f.Name.toStdString();
            if (t.Values().IsNull(r, c))
                continue;
            const QString v = row.at(f.Name);
            if (f.Type == FieldType::Integer)
                EXPECT_EQ(v.toLongLong(), t.Values().IntegerAt(r, c));
            else if (f.Type == FieldType::DateTime)
                EXPECT_EQ(ReadPacketDateTime(v), t.Values().DateTimeAt(r, c)) << v.toStdString();
            else
                EXPECT_EQ(v, t.Values().TextAt(r, c));
        }
    }
}

// A unit ending in CR LF must come out escaped, so the packet stays on one line.
TEST_F(XmlDataPacketTest, BytesAreAsciiOnOneLineWithoutByteOrderMark) {
    RecordTable& t = *dm.cds560;
    t.Append();
    t.FieldByName("mainUnit").SetAsString(QString::fromUtf8("°C\r\n"));
    t.Post();
    const QByteArray b = XmlDataPacket::Build(t);
    // No byte order mark comes before the XML declaration.
    EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET"));
    EXPECT_FALSE(b.contains('\n'));
    EXPECT_FALSE(b.contains('\r'));
    // Each byte must be at least 0x20, so no control byte such as CR, LF or tab is left.
    for (char c : b)
        EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    EXPECT_TRUE(b.endsWith("</ROWDATA></DATAPACKET>"));
}

TEST_F(XmlDataPacketTest, SaveReplacesTheFileAndFailsLoudlyWhenItCannot) {
    QTemporaryDir dir;
    const QString name = dir.filePath("t.xml");
    XmlDataPacket::Save(*dm.cds560, name);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Save writes exactly the bytes Build returns.
    EXPECT_EQ(f.readAll(), XmlDataPacket::Build(*dm.cds560));
    // A folder that does not exist makes Save throw instead of failing quietly.
    EXPECT_ANY_THROW(XmlDataPacket::Save(*dm.cds560, dir.filePath("missing/t.xml")));
}

} // namespace
