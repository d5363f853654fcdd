#include "meter/charts/AxisLabelPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace AxisLabelPlacement {

std::vector<int> Candidates(const std::vector<double>& centres, double labelWidth, int maxStep) {
    const int count = int(centres.size());
    if (count == 0)
        return {};
    maxStep = std::max(maxStep, 1);
    const double spacing = count > 1 ? (centres.back() - centres.front()) / (count - 1) : 0;
    int step = maxStep;
    for (int candidate : std::array{1, 2, 5, 10, 20, 50, 100}) {
        if (candidate > maxStep)
            break;
        if (2 * candidate * spacing >= labelWidth) {
            step = candidate;
            break;
        }
    }
    // On evenly spaced points the step leaves less than 1.25 labels between two candidates, so the
    // gap rule only adds points where the spacing is uneven.
    const double gap = 1.5 * labelWidth;
    std::vector<int> out{0};
    for (int i = 1; i < count; ++i)
        if (i % step == 0 || std::abs(centres[size_t(i)] - centres[size_t(out.back())]) >= gap)
            out.push_back(i);
    return out;
}

std::vector<Placed> Place(const std::vector<Candidate>& candidates, double left, double right, int rows,
                          double separationPercent) {
    rows = std::max(rows, 1);
    const double separation = std::max(separationPercent, 0.0) / 100;
    std::vector<Placed> placed;
    std::vector<int> lastOnRow(size_t(rows), -1); // index into placed
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        // Moved in from an end of the space; a label wider than the space starts at its left.
        double boxLeft = std::min(c.Center - c.Width / 2, right - c.Width);
        boxLeft = std::max(boxLeft, left);
        const double boxRight = boxLeft + c.Width;
        const int row = placed.empty() ? 0 : (placed.back().Row + 1) % rows;
        const int last = lastOnRow[size_t(row)];
        if (last >= 0) {
            const Placed& before = placed[size_t(last)];
            const double beforeWidth = before.Right - before.Left;
            // At 100 per cent the boxes may touch; each further per cent asks for more room.
            const double gap = (separation - 1) * (beforeWidth + c.Width) / 2;
            if (boxLeft - before.Right < gap)
                continue;
        }
        lastOnRow[size_t(row)] = int(placed.size());
        placed.push_back({int(i), row, boxLeft, boxRight});
    }
    return placed;
}

} // namespace AxisLabelPlacement
