/*
 * Holds a paged line chart's state: the series, both axes and the requested page. The series'
 * Changed is forwarded, and every setter emits Changed itself. FPage stores the requested page,
 * and Page clamps it against the current point count on each read, so adding or clearing points
 * needs no page bookkeeping. CurrentView combines the page range, the page's extent and each
 * axis's fixed or automatic limits into the ranges to draw.
 */
#include "meter/charts/RecordChart.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Automatic limits of a single value: one unit either side, so the line is not drawn on an edge.
void Spread(double& lo, double& hi) {
    // Equal limits widen to a span of 2: a single point at Y 3 gives 2..4.
    if (hi <= lo) {
        lo -= 1;
        hi += 1;
    }
}

// The limits an axis shows: the page's extent when it scales itself (and the page has points),
// else its own limits; either way never an empty span.
void AxisLimits(const ChartAxis& axis, bool pageValid, double pageMin, double pageMax, double& lo, double& hi) {
    // Fixed limits given in reverse are swapped, so 10..-10 shows -10..10.
    if (!axis.Automatic) {
        lo = std::min(axis.Minimum, axis.Maximum);
        hi = std::max(axis.Minimum, axis.Maximum);
    } else if (pageValid) {
        lo = pageMin;
        hi = pageMax;
    }
    Spread(lo, hi);
}

} // namespace

RecordChart::RecordChart(int pointsPerPage, QObject* parent)
    : QObject(parent), FPointsPerPage(pointsPerPage > 0 ? pointsPerPage : std::numeric_limits<int>::max()) {
    // Series changes reach views as the chart's own Changed.
    connect(&FSeries, &ChartSeries::Changed, this, &RecordChart::Changed);
}

int RecordChart::AddPoint(double x, double y, const QString& label) {
    return FSeries.AddXY(x, y, label);
}

void RecordChart::Clear() {
    // Clear emits Changed itself, because the page reset must be signalled and ChartSeries::Clear
    // stays silent on an empty series.
    FPage = 1;
    FSeries.Clear();
    emit Changed();
}

void RecordChart::SetLeftAxis(double minimum, double maximum) {
    FLeftAxis = {minimum, maximum, false};
    emit Changed();
}

void RecordChart::SetLeftAxisMinimum(double minimum) {
    FLeftAxis.Minimum = minimum;
    FLeftAxis.Automatic = false;
    emit Changed();
}

void RecordChart::SetLeftAxisMaximum(double maximum) {
    FLeftAxis.Maximum = maximum;
    FLeftAxis.Automatic = false;
    emit Changed();
}

void RecordChart::SetLeftAxisAutomatic() {
    FLeftAxis.Automatic = true;
    emit Changed();
}

void RecordChart::WidenLeftAxis(double value) {
    if (FLeftAxis.Automatic)
        return;
    // Each widening step emits Changed through its setter; a value already inside the limits emits
    // nothing.
    if (value < FLeftAxis.Minimum)
        SetLeftAxisMinimum(value);
    if (value > FLeftAxis.Maximum)
        SetLeftAxisMaximum(value);
}

void RecordChart::SetLeftAxisFormat(const QString& format) {
    FLeftAxisFormat = format;
    emit Changed();
}

void RecordChart::SetBottomAxis(double minimum, double maximum) {
    FBottomAxis = {minimum, maximum, false};
    emit Changed();
}

void RecordChart::SetBottomAxisAutomatic() {
    FBottomAxis.Automatic = true;
    emit Changed();
}

void RecordChart::SetAxisLabelsVisible(bool visible) {
    FAxisLabelsVisible = visible;
    emit Changed();
}

int RecordChart::Page() const {
    // Clamped on every read, so a stale FPage still yields a valid page after Clear or fewer
    // points.
    return ChartPaging::ClampPage(FPage, FSeries.Count(), FPointsPerPage);
}

int RecordChart::PageCount() const {
    return ChartPaging::PageCount(FSeries.Count(), FPointsPerPage);
}

void RecordChart::SelectPage(int page) {
    const int p = ChartPaging::ClampPage(page, FSeries.Count(), FPointsPerPage);
    // Selecting the page already stored emits nothing.
    if (p == FPage)
        return;
    FPage = p;
    emit Changed();
}

ChartPaging::IndexRange RecordChart::PageRange() const {
    return ChartPaging::PageRange(Page(), FSeries.Count(), FPointsPerPage);
}

QString RecordChart::PageNumberText() const {
    return ChartPaging::PageNumberText(Page(), PageCount());
}

RecordChart::View RecordChart::CurrentView() const {
    View v;
    v.Range = PageRange();
    const ChartPaging::Extent e = ChartPaging::PageExtent(FSeries.Points(), v.Range);
    AxisLimits(FBottomAxis, e.Valid, e.MinX, e.MaxX, v.MinX, v.MaxX);
    AxisLimits(FLeftAxis, e.Valid, e.MinY, e.MaxY, v.MinY, v.MaxY);
    return v;
}

int RecordChart::SnapIndex(double x) const {
    return ChartPaging::NearestPoint(FSeries.Points(), PageRange(), x);
}

double RecordChart::AxisLabelStep(double span, int targetCount) {
    // A non-positive, NaN or infinite span, or a target below 1, falls back to a step of 1.
    if (!(span > 0) || !std::isfinite(span) || targetCount < 1)
        return 1;
    const double raw = span / targetCount;
    // Span 37 over 5 steps: raw 7.4, power 1, scaled 7.4 rounds up to 10, giving a step of 10.
    // Span 0.9: raw 0.18, power 0.1, scaled 1.8 gives a step of 0.2.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double scaled = raw / power;
    const double nice = scaled <= 1 ? 1 : scaled <= 2 ? 2 : scaled <= 5 ? 5 : 10;
    return nice * power;
}

int RecordChart::DecimalsOfFormat(const QString& format) {
    const qsizetype dot = format.indexOf(u'.');
    if (dot < 0)
        return 0;
    int n = 0;
    // Counts the '0' and '#' characters right after the first dot: "#0.0000" gives 4, "0." gives
    // 0, and "0.00%" gives 2.
    for (qsizetype i = dot + 1; i < format.size() && (format.at(i) == u'0' || format.at(i) == u'#'); ++i)
        ++n;
    return n;
}
