#pragma once

#include "meter/charts/PointLabels.h"
#include "meter/charts/RecordChart.h"

#include <QChartView>
#include <QTimer>

#include <vector>

class QLineSeries;
class QValueAxis;
class PageNumberTool;

// A line chart widget that mirrors a RecordChart: the record chart cht2 and the waveform chart
// cht3. Only the current page's points are handed to the line series, and the widget catches up
// with the state at most every kRepaintIntervalMs whatever the data rate, so a recording of
// hundreds of thousands of points costs a repaint what a page of them costs.
//
// The bottom axis shows the point labels (two lines, alternating between two rows; a label that
// would overlap the last one drawn on its row is left out, so crowded points stay legible); the cursor
// tool is a vertical red line snapping to the nearest point of the page, raising SnapChange each
// time the point it snaps to changes.
class ChartView : public QChartView {
    Q_OBJECT
public:
    static constexpr int kRepaintIntervalMs = 40;

    struct Options {
        QString Title;
        QString SeriesName;      // objectName of the line series (Series2, LineSeries1)
        QString CursorName;      // objectName of the cursor tool (ChartTool1, CursorTool1)
        QString PageToolName;    // objectName of the page-number tool; empty: no such tool
        bool CursorBound = true; // the cursor snaps to the series and raises SnapChange
        bool CursorDrawn = true; // the cursor's line is drawn
        bool ZoomAllowed = true; // rectangle zoom with the mouse (right click resets it)
        PointLabelLayout Layout = PointLabelLayout::DecimalsPrefixed;
    };

    ChartView(RecordChart& state, const Options& options, QWidget* parent = nullptr);

    RecordChart& State() { return FState; }
    QLineSeries* Line() const { return FLine; }
    QValueAxis* AxisY() const { return FAxisY; }
    PageNumberTool* PageTool() const { return FPageTool; }

    // Brings the widget up to date with the state now and repaints it.
    void Refresh();
    // How often the widget has caught up with its state (for tests and benchmarks).
    int RefreshCount() const { return FRefreshCount; }

    // The index of the point the cursor snaps to (over the whole series), -1 when none.
    int CursorIndex() const { return FCursorIndex; }
    // Moves the cursor as a mouse at pos (viewport coordinates) would.
    void MoveCursorTo(const QPoint& pos);

    // The indexes of the points whose labels the bottom axis shows on the current page.
    QList<int> LabelledPoints() const { return FLabelled; }
    // The labels the bottom axis draws: the point (index over the whole series), the row (0 the
    // upper), where the point's tick mark is and the label's box from left to right, in the chart's
    // pixels.
    struct AxisLabel {
        int Point = 0;
        int Row = 0;
        double Tick = 0;
        double Left = 0;
        double Right = 0;
    };
    const std::vector<AxisLabel>& AxisLabels() const { return FAxisLabels; }

signals:
    // The cursor snapped to another point: mouse position, the point's values and its index.
    void SnapChange(int x, int y, double xValue, double yValue, int valueIndex);

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ScheduleRefresh();
    // Lays the chart out at once with the axes as last set.
    void LayOutNow();
    void ApplyAxes(const RecordChart::View& view);
    // The points of the page shown whose labels may be drawn, with the bottom axis from minX to
    // maxX (AxisLabelPlacement::Candidates).
    QList<int> LabelCandidates(double minX, double maxX) const;
    void SetGridLines(const RecordChart::View& view);
    // The labels drawn where the chart now puts their points: none that would overlap the last
    // label drawn on its row.
    void PlaceLabels();
    int LabelGap() const;
    int LabelWidth(const QString& label) const;
    int BottomLabelSpace() const;

    RecordChart& FState;
    Options FOptions;
    QLineSeries* FLine = nullptr;
    QValueAxis* FAxisX = nullptr;
    QValueAxis* FAxisY = nullptr;
    PageNumberTool* FPageTool = nullptr;
    QTimer FRepaintTimer;
    int FRefreshCount = 0;
    int FCursorIndex = -1;
    ChartPaging::IndexRange FRange; // the points the line series holds
    QList<int> FLabelled;
    std::vector<AxisLabel> FAxisLabels;
};
