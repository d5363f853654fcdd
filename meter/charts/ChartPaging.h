#pragma once

#include "meter/charts/ChartSeries.h"

#include <QString>

// Paging of a chart series: pages of at most kPointsPerPage points, numbered from 1, cut by point
// index. Pure functions; the record chart and its benchmarks use them.
namespace ChartPaging {

inline constexpr int kPointsPerPage = 1000;

// The point indexes [First, Last) shown on one page.
struct IndexRange {
    int First = 0;
    int Last = 0;
    bool Empty() const { return Last <= First; }
    int Size() const { return Last - First; }
};

// The number of pages for count points; 1 when there is no point.
int PageCount(int count, int perPage = kPointsPerPage);
// The page (from 1) that shows the point with the given index (from 0).
int PageOfPoint(int index, int perPage = kPointsPerPage);
// The indexes shown on page (clamped to the pages there are).
IndexRange PageRange(int page, int count, int perPage = kPointsPerPage);
// Page selection: a number above the page count selects the last page, one below 1 the first.
int ClampPage(int requested, int count, int perPage = kPointsPerPage);
// The page-number tool's text, "The %d Page,Total %d Pages".
QString PageNumberText(int page, int pageCount);

// The smallest and largest X and Y of the points in range; Valid is false for an empty range.
struct Extent {
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    bool Valid = false;
};
Extent PageExtent(const ChartPoints& points, IndexRange range);

// The index of the point in range whose X is nearest to x (points in ascending X), -1 when the
// range is empty. On a tie the earlier point wins.
int NearestPoint(const ChartPoints& points, IndexRange range, double x);

} // namespace ChartPaging
