// The file a table is saved to, and in which form, for the name the save dialog gives: the
// extension runs from the last dot of the file part, so a name with more dots keeps its own.
#include "meter/records/TableFileNames.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* chosen;
    const char* written;
    TableFileNames::Form form;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.chosen << '"';
}

class TableFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TableFileName, TheLastDotOfTheFilePartStartsTheExtension) {
    const TableFileNames::Saved saved = TableFileNames::ForChosen(QString::fromUtf8(GetParam().chosen));
    EXPECT_EQ(saved.FileName, QString::fromUtf8(GetParam().written));
    EXPECT_EQ(saved.Kind, GetParam().form);
}

using enum TableFileNames::Form;

INSTANTIATE_TEST_SUITE_P(
    Names, TableFileName,
    ::testing::Values(
        NameCase{"log.2024.xml", "log.2024.xml", Xml}, NameCase{"log.2024.XML", "log.2024.XML", Xml},
        NameCase{"log.2024.txt", "log.2024.txt", Text}, NameCase{"log.2024.Xls", "log.2024.Xls", Text},
        NameCase{"log.xml.txt", "log.xml.txt", Text}, NameCase{"log.txt.xml", "log.txt.xml", Xml},
        NameCase{"log.2024", "log.2024.xls", Text}, NameCase{"log.2024.csv", "log.2024.csv.xls", Text},
        NameCase{"/data/run.1/log", "/data/run.1/log.xls", Text},
        NameCase{"/data/run.xml/log", "/data/run.xml/log.xls", Text},
        NameCase{"/data/run.1/log.2024.xml", "/data/run.1/log.2024.xml", Xml},
        NameCase{"log", "log.xls", Text}, NameCase{"log.", "log..xls", Text}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::to_string(info.index); });

} // namespace
