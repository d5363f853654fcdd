#include "meter/charts/ChartFileNames.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

class BmpName : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BmpName, AppendsDotBmpUnlessTheNameEndsInBmp) {
    EXPECT_EQ(ChartFileNames::BmpFileName(QString::fromLatin1(GetParam().first)),
              QString::fromLatin1(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(
    Names, BmpName,
    ::testing::Values(std::pair{"chart", "chart.bmp"}, std::pair{"chart.BMP", "chart.BMP"},
                      std::pair{"chartbmp", "chartbmp"}, std::pair{"chart.txt", "chart.txt.bmp"},
                      std::pair{"  /tmp/chart  ", "/tmp/chart.bmp"}, std::pair{"/tmp/x.Bmp ", "/tmp/x.Bmp"}));

TEST(BmpName, PresetIsTheNameAndTwoDigitSeconds) {
    EXPECT_EQ(ChartFileNames::PresetBmpName(QTime(10, 11, 7)), QStringLiteral("QV560B_Chart07"));
    EXPECT_EQ(ChartFileNames::PresetBmpName(QTime(0, 0, 59)), QStringLiteral("QV560B_Chart59"));
}

} // namespace
