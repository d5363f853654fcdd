/*
 * Splits a point count into pages of perPage points, numbered from 1. Within one page's index
 * range, it also finds the extent of the finite points and the point nearest an X. PageRange and
 * ClampPage both go through PageCount, so an empty series still has exactly one page.
 */
#include "meter/charts/ChartPaging.h"

#include <algorithm>
#include <cmath>

namespace ChartPaging {

int PageCount(int count, int perPage) {
    if (count <= 0)
        return 1;
    // Ceiling division: 1000 points at 1000 per page give 999/1000+1 = 1 page, and 1001 points
    // give 2.
    return (count - 1) / perPage + 1;
}

int PageOfPoint(int index, int perPage) {
    // A negative index counts as index 0 and so falls on page 1.
    return std::max(index, 0) / perPage + 1;
}

int ClampPage(int requested, int count, int perPage) {
    return std::clamp(requested, 1, PageCount(count, perPage));
}

IndexRange PageRange(int page, int count, int perPage) {
    if (count <= 0)
        return {};
    const int p = ClampPage(page, count, perPage);
    // Page 3 at 1000 per page starts at index 2000; the last page is cut short at count.
    const int first = (p - 1) * perPage;
    return {first, std::min(count, first + perPage)};
}

QString PageNumberText(int page, int pageCount) {
    return QStringLiteral("The %1 Page,Total %2 Pages").arg(page).arg(pageCount);
}

Extent PageExtent(const ChartPoints& points, IndexRange range) {
    Extent e;
    // The range is bounded by the deque's size and by 0, so a range taken before the series
    // changed cannot index past the points.
    const int last = std::min<int>(range.Last, static_cast<int>(points.size()));
    for (int i = std::max(range.First, 0); i < last; ++i) {
        const ChartPoint& p = points[static_cast<size_t>(i)];
        // NaN or infinite coordinates are skipped so they cannot spoil the min and max; a page
        // holding only such points stays invalid.
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            continue;
        if (!e.Valid) {
            e = {p.X, p.X, p.Y, p.Y, true};
            continue;
        }
        e.MinX = std::min(e.MinX, p.X);
        e.MaxX = std::max(e.MaxX, p.X);
        e.MinY = std::min(e.MinY, p.Y);
        e.MaxY = std::max(e.MaxY, p.Y);
    }
    return e;
}

int NearestPoint(const ChartPoints& points, IndexRange range, double x) {
    const int first = std::max(range.First, 0);
    const int last = std::min<int>(range.Last, static_cast<int>(points.size()));
    if (last <= first)
        return -1;
    auto begin = points.begin() + first;
    auto end = points.begin() + last;
    // This finds the first point with X >= x. That point and the one before it bracket x; points
    // must be in ascending X for the search to hold.
    auto it = std::lower_bound(begin, end, x, [](const ChartPoint& p, double v) { return p.X < v; });
    if (it == end)
        return last - 1;
    if (it == begin)
        return first;
    const auto before = it - 1;
    const int index = static_cast<int>(it - points.begin());
    // A tie goes to the earlier point: x = 5 between X 4 and X 6 returns index - 1.
    return (x - before->X <= it->X - x) ? index - 1 : index;
}

} // namespace ChartPaging
