#include "meter/charts/AxisLabelPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace AxisLabelPlacement;

constexpr double kFar = 1e9; // a space without ends

// Candidates of one width at the given centres.
std::vector<Candidate> At(const std::vector<double>& centres, double width = 50) {
    std::vector<Candidate> out;
    for (double c : centres)
        out.push_back({c, width});
    return out;
}

// Evenly spaced centres: count of them from first, step apart.
std::vector<double> Spaced(double first, double step, int count) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        out.push_back(first + step * i);
    return out;
}

std::vector<double> Joined(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PlacementCase {
    std::string name;
    std::vector<Candidate> candidates;
    int rows;
    double separation;
    std::vector<std::pair<int, int>> expected; // candidate, row
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, LeavesOutEveryLabelThatWouldMeetTheLastOneOnItsRow) {
    const PlacementCase& c = GetParam();
    const std::vector<Placed> placed = Place(c.candidates, -kFar, kFar, c.rows, c.separation);
    std::vector<std::pair<int, int>> got;
    for (const Placed& p : placed) {
        got.emplace_back(p.Candidate, p.Row);
        const Candidate& candidate = c.candidates[size_t(p.Candidate)];
        EXPECT_DOUBLE_EQ(p.Left, candidate.Center - candidate.Width / 2);
        EXPECT_DOUBLE_EQ(p.Right, candidate.Center + candidate.Width / 2);
    }
    EXPECT_EQ(got, c.expected);
}

const std::vector<PlacementCase> kCases = {
    {"NoCandidate", {}, 2, 100, {}},
    {"SparsePointsAreAllLabelledOnAlternateRows",
     At({0, 100, 200, 300, 400}),
     2,
     100,
     {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}},
    {"TouchingLabelsOfARowAreBothDrawn", At({0, 25, 50, 75}), 2, 100, {{0, 0}, {1, 1}, {2, 0}, {3, 1}}},
    {"OnePixelShortOfTouchingIsLeftOut", At({0, 25, 49, 75}), 2, 100, {{0, 0}, {1, 1}, {3, 0}}},
    // Ten points 10 pixels apart under labels 50 wide: the first two, then the next two that clear
    // them, one row each.
    {"CrowdedPointsKeepOnlyLabelsThatClearTheirRow",
     At(Spaced(0, 10, 10)),
     2,
     100,
     {{0, 0}, {1, 1}, {5, 0}, {6, 1}}},
    // Rows 1 to 20 a pixel apart, then 500 to 520 far off: one label per row in each crowd.
    {"ATableWhoseNoJumps",
     At(Joined(Spaced(1, 1, 20), Spaced(500, 1, 21))),
     2,
     100,
     {{0, 0}, {1, 1}, {20, 0}, {21, 1}}},
    {"OneRowHoldsEveryOtherLabel", At({0, 30, 60, 90, 120}), 1, 100, {{0, 0}, {2, 0}, {4, 0}}},
    {"ASeparationOfTwiceTheSizeLeavesMoreOut",
     At({0, 25, 50, 75, 100, 125}),
     2,
     200,
     {{0, 0}, {1, 1}, {4, 0}, {5, 1}}},
    // A wide label keeps its neighbours on its row farther off than a narrow one does.
    {"EachLabelTakesItsOwnWidth",
     {{0, 100}, {10, 20}, {40, 20}, {60, 20}, {80, 20}},
     2,
     100,
     {{0, 0}, {1, 1}, {3, 0}, {4, 1}}},
    {"NoRowsCountAsOne", At({0, 30, 60}), 0, 100, {{0, 0}, {2, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

struct CandidatesCase {
    std::string name;
    std::vector<double> centres;
    double labelWidth;
    int maxStep;
    std::vector<int> expected;
};

class CandidatePoints : public ::testing::TestWithParam<CandidatesCase> {};

TEST_P(CandidatePoints, EveryStepthPointAndEveryPointPastAGap) {
    const CandidatesCase& c = GetParam();
    EXPECT_EQ(Candidates(c.centres, c.labelWidth, c.maxStep), c.expected);
}

std::vector<int> EveryNth(int n, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; i += n)
        out.push_back(i);
    return out;
}

const std::vector<CandidatesCase> kCandidateCases = {
    {"NoPoint", {}, 50, 100, {}},
    {"OnePoint", {40}, 50, 100, {0}},
    // 30 pixels apart: labels 50 wide alternate rows and fit at every point.
    {"SparseEveryPoint", Spaced(0, 30, 6), 50, 100, {0, 1, 2, 3, 4, 5}},
    // 10 pixels apart: every third point would do, the step rounds up to 5.
    {"EvenEveryFifth", Spaced(0, 10, 23), 50, 100, EveryNth(5, 23)},
    {"EvenEverySecond", Spaced(0, 20, 9), 60, 100, EveryNth(2, 9)},
    // 1000 points on 700 pixels: at most every hundredth point.
    {"DenseAtMostEveryHundredth", Spaced(0, 0.7, 1000), 300, 100, EveryNth(100, 1000)},
    {"TheStepNeverExceedsTheMaximum", Spaced(0, 0.1, 60), 300, 20, EveryNth(20, 60)},
    // A crowd on the left, then three points far apart: the step of the mean spacing misses them,
    // the gap rule takes each.
    {"UnevenPointsPastAGapAreTaken",
     Joined(Spaced(0, 1, 60), {400, 550, 700}),
     50,
     100,
     {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 61, 62}},
    // A table whose No jumps: every second point, the step of the mean spacing.
    {"ACrowdAtEachEnd", Joined(Spaced(0, 1, 20), Spaced(680, 1, 21)), 50, 100, EveryNth(2, 41)},
};

INSTANTIATE_TEST_SUITE_P(Cases, CandidatePoints, ::testing::ValuesIn(kCandidateCases),
                         [](const auto& info) { return info.param.name; });

// A label at an end of the space is moved in and read whole; the labels beside it then make room
// for it where it now stands.
TEST(AxisLabelPlacement, LabelsAtTheEndsAreMovedIn) {
    struct Case {
        std::vector<Candidate> candidates;
        std::vector<std::tuple<int, int, double, double>> expected; // candidate, row, left, right
    };
    const Case cases[] = {
        {At({10, 200, 495}), {{0, 0, 0, 50}, {1, 1, 175, 225}, {2, 0, 450, 500}}},
        // Moved in, the last label meets the one before it on its row: left out.
        {At({10, 200, 440, 480, 500}), {{0, 0, 0, 50}, {1, 1, 175, 225}, {2, 0, 415, 465}, {3, 1, 450, 500}}},
        // Wider than the space: from its left end.
        {At({250}, 600), {{0, 0, 0, 600}}},
    };
    for (const Case& c : cases) {
        std::vector<std::tuple<int, int, double, double>> got;
        for (const Placed& p : Place(c.candidates, 0, 500))
            got.emplace_back(p.Candidate, p.Row, p.Left, p.Right);
        EXPECT_EQ(got, c.expected);
    }
}

// Whatever the points, no two labels drawn on one row overlap, and the first label is drawn.
TEST(AxisLabelPlacement, NoTwoLabelsOfARowOverlapWhereverPointsCrowd) {
    std::vector<double> centres;
    unsigned seed = 7;
    double x = 0;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1103515245u + 12345u;
        x += (seed >> 16) % 7 == 0 ? double((seed >> 8) % 90) : double((seed >> 8) % 3) * 0.5;
        centres.push_back(x);
    }
    for (double width : {20.0, 57.0, 120.0}) {
        const std::vector<Placed> placed = Place(At(centres, width), -kFar, kFar);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.front().Candidate, 0);
        std::vector<double> rightOfRow(kRows, -1e9);
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            EXPECT_EQ(p.Row, int(i % kRows)) << "labels drawn take turns between the rows";
            EXPECT_GE(p.Left, rightOfRow[size_t(p.Row)]) << "label " << p.Candidate;
            rightOfRow[size_t(p.Row)] = p.Right;
        }
    }
}

} // namespace
