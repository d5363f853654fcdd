#pragma once

#include <vector>

// Where the record chart's bottom axis draws the labels of its points. Each label is centred under
// its point, and the labels drawn take turns between the rows (two, one under the other).
//
// First the candidates: on evenly spaced points every step-th point, the step the smallest of 1, 2,
// 5, 10, 20, 50 and 100 that keeps the labels of a row a label's width apart; where points are not
// evenly spaced, also every point that lies farther than one and a half labels from the last
// candidate, so that no stretch of the axis wide enough for a label goes without one.
//
// Then the placement: a label that would reach past either end of the space it is drawn in is moved
// in, so it is read whole. The labels' separation is a percentage of their size, and a candidate
// whose label would come nearer to the last label drawn on its row than that is left out; at 100 per
// cent two labels of a row may touch but never overlap. Wherever points crowd, only the labels that
// can be read are drawn.
namespace AxisLabelPlacement {

inline constexpr int kRows = 2;
inline constexpr double kSeparationPercent = 100;
inline constexpr int kMaxStep = 100;

// The indexes of the points that may carry a label, from the points' centres in pixels (from left
// to right) and the width of a label.
std::vector<int> Candidates(const std::vector<double>& centres, double labelWidth, int maxStep = kMaxStep);

// A label that may be drawn: the centre of its point and its width, in pixels. Candidates come in
// the order of their points, from left to right.
struct Candidate {
    double Center = 0;
    double Width = 0;
};

// A label to draw: which candidate, on which row (from 0), and where its box begins and ends.
struct Placed {
    int Candidate = 0;
    int Row = 0;
    double Left = 0;
    double Right = 0;
};

// The labels drawn in the space from left to right.
std::vector<Placed> Place(const std::vector<Candidate>& candidates, double left, double right,
                          int rows = kRows, double separationPercent = kSeparationPercent);

} // namespace AxisLabelPlacement
