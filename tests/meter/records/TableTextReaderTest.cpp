/*
 * Checks that TableTextReader gives the same lines whatever the encoding and however its input is
 * cut into blocks, that it reads a regular file with a UTF-8 byte order mark, and that it refuses
 * anything else with RecordTableError. The parameterised test builds random texts from pieces,
 * encodes them, and compares the reader's lines with those Lines takes from the whole text.
 * ReadAll drains any reader through NextLine.
 */
#include "meter/records/TableTextReader.h"
#include "meter/records/RecordTableError.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each view is turned into an owned string at once, so the list does not depend on how long the
// reader keeps the viewed text valid.
QStringList ReadAll(TableTextReader& reader) {
    QStringList lines;
    QStringView line;
    while (reader.NextLine(&line))
        lines << line.toString();
    return lines;
}

// Lines of a text: each ends at CR LF, CR or LF; an empty rest after the last end is no line.
QStringList Lines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r' || text.at(i) == u'\n') {
            lines << text.mid(start, i - start);
            // A CR directly followed by LF is one line end, so the LF is skipped rather than
            // giving an empty line: "a\r\nb" gives "a", "b", while "a\r\rb" gives "a", "", "b".
            if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // A rest without a line end is still a line, but a text ending in a line end adds no empty
    // last line: "a\n" gives just "a".
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// The name only labels failure messages; bom decides whether the encoder writes a byte order mark.
struct EncodingCase {
    const char* name;
    QStringConverter::Encoding encoding;
    bool bom;
};

class ReaderBlocks : public ::testing::TestWithParam<EncodingCase> {};

// However the bytes fall into blocks (a line end, a CR LF pair or a character cut between two),
// the lines are those of the whole text.
TEST_P(ReaderBlocks, LinesDoNotDependOnWhereBlocksEnd) {
    // A fixed seed builds the same 20 texts on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    // The pieces mix all three line ends with multi-byte characters, a character outside the basic
    // plane (a surrogate pair in UTF-16) and right-to-left text, so random joins put CR LF pairs
    // and character boundaries at many byte offsets.
    const QString pieces[] = {QStringLiteral("\r\n"),    QStringLiteral("\r"),
                              QStringLiteral("\n"),      QStringLiteral("ab"),
                              QStringLiteral("\t1.5\t"), QString::fromUtf8("kΩ"),
                              QString::fromUtf8("°C"),   QString::fromUtf8("€"),
                              QString::fromUtf8("😀"),    QString::fromUtf8("٢٧\u200F/")};
    for (int round = 0; round < 20; ++round) {
        QString text;
        for (int k = 0; k < 60; ++k)
            text += pieces[random.bounded(int(std::size(pieces)))];
        // With WriteBom the encoded bytes begin with a byte order mark; the reader must drop it,
        // since Lines(text) has none.
        QStringEncoder encoder(GetParam().encoding, GetParam().bom ? QStringConverter::Flag::WriteBom
                                                                   : QStringConverter::Flag::Default);
        const QByteArray bytes = encoder.encode(text);
        // Blocks of 1 to 7 bytes split CR LF pairs and multi-byte characters at every position; 64
        // spans several pieces; 0 is passed as well and must give the same lines.
        for (int block : {1, 2, 3, 5, 7, 64, 0}) {
            TableTextReader reader = TableTextReader::FromBytes(bytes, block);
            ASSERT_EQ(ReadAll(reader), Lines(text))
                << GetParam().name << " block " << block << " round " << round;
        }
    }
}

// The UTF-16 cases always carry a byte order mark, while UTF-8 is tried both with and without one.
INSTANTIATE_TEST_SUITE_P(Encodings, ReaderBlocks,
                         ::testing::Values(EncodingCase{"utf8", QStringConverter::Utf8, false},
                                           EncodingCase{"utf8bom", QStringConverter::Utf8, true},
                                           EncodingCase{"utf16le", QStringConverter::Utf16LE, true},
                                           EncodingCase{"utf16be", QStringConverter::Utf16BE, true}));

TEST(TableTextReader, ReadsARegularFile) {
    QTemporaryDir dir;
    QFile f(dir.filePath("in.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file starts with the UTF-8 byte order mark, which must not show up in the first line
    // "h"; each CR LF ends one line.
    f.write("\xEF\xBB\xBFh\r\na\r\n");
    f.close();
    TableTextReader reader(f.fileName());
    EXPECT_EQ(ReadAll(reader), (QStringList{"h", "a"}));
}

// Only a regular file is read: a FIFO without a writer would hang the window, a device such as
// /dev/zero never ends.
TEST(TableTextReader, RefusesWhatIsNoRegularFile) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    // No writer is ever attached to the FIFO, so the constructor has to refuse it without waiting
    // for data.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The temporary folder itself is the third case, since a directory is no regular file either.
    for (const QString& name : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        try {
            TableTextReader reader(name);
            // Reached only when the constructor returned instead of throwing.
            ADD_FAILURE() << qPrintable(name) << " was read";
        } catch (const RecordTableError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Cannot import file \"%1\": it is not a regular file").arg(name));
        }
    }
}

TEST(TableTextReader, RefusesAFileAboveTheLimitAndAMissingFile) {
    QTemporaryDir dir;
    QFile f(dir.filePath("big.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // MaxBytes + 1 is the smallest size above the limit, so the refusal is tested right at the
    // boundary.
    ASSERT_TRUE(f.resize(TableTextReader::MaxBytes + 1)); // sparse: no disk space taken
    f.close();
    EXPECT_THROW(TableTextReader reader(f.fileName()), RecordTableError);
    EXPECT_THROW(TableTextReader reader(dir.filePath("missing.txt")), RecordTableError);
}

} // namespace
