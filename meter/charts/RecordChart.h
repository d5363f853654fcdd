#pragma once

#include "meter/charts/ChartPaging.h"
#include "meter/charts/ChartSeries.h"

#include <QObject>
#include <QString>

// The widget-free state of a line chart with paging: its series (the record chart's Series2, the
// waveform's LineSeries1), its left and bottom axes and the current page. Other code changes the
// chart only through this class; the chart widget mirrors it, at its own pace.
class RecordChart : public QObject {
    Q_OBJECT
public:
    // pointsPerPage 0: no paging limit (one page holds every point).
    explicit RecordChart(int pointsPerPage = ChartPaging::kPointsPerPage, QObject* parent = nullptr);

    ChartSeries& Series() { return FSeries; }
    const ChartSeries& Series() const { return FSeries; }

    // Adds a point (kept in ascending X) and returns its index. The page does not change.
    int AddPoint(double x, double y, const QString& label = QString());
    // Adds many points as AddPoint would one by one.
    void AddPoints(std::vector<ChartPoint>&& points) { FSeries.AddPoints(std::move(points)); }
    // Removes every point; the first page becomes current.
    void Clear();

    // Left axis: its limits, or automatic scaling to the current page's points.
    const ChartAxis& LeftAxis() const { return FLeftAxis; }
    void SetLeftAxis(double minimum, double maximum); // fixed limits
    void SetLeftAxisMinimum(double minimum);          // fixes the axis at its present maximum
    void SetLeftAxisMaximum(double maximum);          // fixes the axis at its present minimum
    void SetLeftAxisAutomatic();
    // Widens fixed limits to take value (below the minimum: new minimum; above the maximum: new
    // maximum). An automatic axis takes every value already.
    void WidenLeftAxis(double value);
    // Value format of the left axis labels ("0.0000", "0.", "#0.0000").
    const QString& LeftAxisFormat() const { return FLeftAxisFormat; }
    void SetLeftAxisFormat(const QString& format);

    const ChartAxis& BottomAxis() const { return FBottomAxis; }
    void SetBottomAxis(double minimum, double maximum);
    void SetBottomAxisAutomatic();

    bool AxisLabelsVisible() const { return FAxisLabelsVisible; }
    void SetAxisLabelsVisible(bool visible);

    // Paging. Page numbers count from 1.
    int Page() const;
    int PageCount() const;
    // A number above the page count selects the last page, one below 1 the first.
    void SelectPage(int page);
    void PreviousPage() { SelectPage(Page() - 1); }
    void NextPage() { SelectPage(Page() + 1); }
    ChartPaging::IndexRange PageRange() const;
    QString PageNumberText() const;

    // What the current page shows: its points and the ranges of both axes.
    struct View {
        ChartPaging::IndexRange Range;
        double MinX = 0, MaxX = 1, MinY = -1, MaxY = 1;
    };
    View CurrentView() const;

    // The index (over the whole series) of the point of the current page nearest to x; -1 when
    // the page shows no point.
    int SnapIndex(double x) const;

    // A round distance between axis labels (1, 2 or 5 times a power of ten) giving about
    // targetCount steps over span.
    static double AxisLabelStep(double span, int targetCount = 5);

    // The number of decimals the left axis format asks for ("0.0000": 4, "0.": 0).
    static int DecimalsOfFormat(const QString& format);

signals:
    // Points, axes or the page changed. Emitted per change; views repaint at their own pace.
    void Changed();

private:
    int FPointsPerPage;
    ChartSeries FSeries;
    ChartAxis FLeftAxis{-10, 10, false};
    ChartAxis FBottomAxis{0, 0, true};
    QString FLeftAxisFormat = QStringLiteral("0.0000");
    bool FAxisLabelsVisible = true;
    int FPage = 1;
};
