/*
 * Checks how chart bitmap file names are formed. A typed name gets ".bmp" unless it already ends
 * in "bmp", in any letter case. The preset name is a fixed stem followed by the two-digit seconds
 * of a time.
 */
#include "meter/charts/ChartFileNames.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

class BmpName : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BmpName, AppendsDotBmpUnlessTheNameEndsInBmp) {
    EXPECT_EQ(ChartFileNames::BmpFileName(QString::fromLatin1(GetParam().first)),
              QString::fromLatin1(GetParam().second));
}

// The name is trimmed of outer blanks before the check. Only the end of the whole string counts:
// "chartbmp" stays as it is, while "log.bmp.txt" and a file under a folder called "run.bmp" still
// get ".bmp" appended.
INSTANTIATE_TEST_SUITE_P(
    Names, BmpName,
    ::testing::Values(std::pair{"chart", "chart.bmp"}, std::pair{"chart.BMP", "chart.BMP"},
                      std::pair{"chartbmp", "chartbmp"}, std::pair{"chart.txt", "chart.txt.bmp"},
                      std::pair{"  /tmp/chart  ", "/tmp/chart.bmp"}, std::pair{"/tmp/x.Bmp ", "/tmp/x.Bmp"},
                      std::pair{"log.2024.bmp", "log.2024.bmp"}, std::pair{"log.2024.BMP", "log.2024.BMP"},
                      std::pair{"log.2024", "log.2024.bmp"}, std::pair{"log.bmp.txt", "log.bmp.txt.bmp"},
                      std::pair{"/data/run.bmp/chart", "/data/run.bmp/chart.bmp"}));

// The seconds are padded to two digits: 10:11:07 ends the name in "07".
TEST(BmpName, PresetIsTheNameAndTwoDigitSeconds) {
    EXPECT_EQ(ChartFileNames::PresetBmpName(QTime(10, 11, 7)), QStringLiteral("QV560B_Chart07"));
    EXPECT_EQ(ChartFileNames::PresetBmpName(QTime(0, 0, 59)), QStringLiteral("QV560B_Chart59"));
}

} // namespace
