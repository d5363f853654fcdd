#include "ui/charts/ChartView.h"

#include "meter/charts/AxisLabelPlacement.h"
#include "ui/charts/PageNumberTool.h"

#include <QChart>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>

#include <cmath>

ChartView::ChartView(RecordChart& state, const Options& options, QWidget* parent)
    : QChartView(parent), FState(state), FOptions(options) {
    auto* c = new QChart;
    c->setTheme(QChart::ChartThemeLight);
    c->setBackgroundBrush(Qt::white);
    c->setBackgroundRoundness(0);
    c->setDropShadowEnabled(false);
    c->setPlotAreaBackgroundVisible(false); // no back wall
    c->legend()->hide();
    c->setTitle(options.Title);
    QFont titleFont = c->titleFont();
    titleFont.setBold(true);
    c->setTitleFont(titleFont);
    c->setLocalizeNumbers(true);

    FLine = new QLineSeries(c);
    FLine->setObjectName(options.SeriesName);
    c->addSeries(FLine);
    // After addSeries: adding a series gives it the theme's pen.
    FLine->setPen(QPen(QColor(0, 128, 255), 2));
    FLine->setPointsVisible(false);
    FLine->setPointLabelsVisible(false);

    FAxisX = new QValueAxis(c);
    FAxisX->setLabelsVisible(false); // the point labels are drawn in their place
    FAxisX->setTickCount(11);
    c->addAxis(FAxisX, Qt::AlignBottom);
    FLine->attachAxis(FAxisX);
    FAxisY = new QValueAxis(c);
    c->addAxis(FAxisY, Qt::AlignLeft);
    FLine->attachAxis(FAxisY);
    setChart(c);
    c->layout()->setContentsMargins(0, 0, 0, 0);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::white);

    setRenderHint(QPainter::Antialiasing);
    // The point labels are drawn over the scene, where the plot area puts them now. The view's
    // default repaints only the parts of the scene that changed, and the chart lays its plot area
    // out again after a refresh (a value axis whose labels grew), so the labels would move while
    // most of the old ones stayed on the screen beneath the new. Each repaint paints everything.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setMouseTracking(true);
    if (options.ZoomAllowed) {
        setRubberBand(QChartView::RectangleRubberBand);
        QPalette pal = palette();
        pal.setColor(QPalette::Highlight, Qt::red); // the zoom rectangle
        setPalette(pal);
    }
    if (!options.PageToolName.isEmpty()) {
        FPageTool = new PageNumberTool(this);
        FPageTool->setObjectName(options.PageToolName);
        connect(FPageTool, &PageNumberTool::PreviousClicked, this, [this] {
            FState.PreviousPage();
            Refresh();
        });
        connect(FPageTool, &PageNumberTool::NextClicked, this, [this] {
            FState.NextPage();
            Refresh();
        });
    }

    FRepaintTimer.setSingleShot(true);
    FRepaintTimer.setInterval(kRepaintIntervalMs);
    connect(&FRepaintTimer, &QTimer::timeout, this, &ChartView::Refresh);
    connect(&FState, &RecordChart::Changed, this, &ChartView::ScheduleRefresh);
    Refresh();
}

void ChartView::ScheduleRefresh() {
    if (!FRepaintTimer.isActive())
        FRepaintTimer.start();
}

int ChartView::BottomLabelSpace() const {
    const int lineHeight = QFontMetrics(FAxisY->labelsFont()).height();
    int space = FState.AxisLabelsVisible() ? 4 * lineHeight + 8 : 8;
    if (FPageTool)
        space += PageNumberTool::kHeight + 6;
    return space;
}

void ChartView::Refresh() {
    FRepaintTimer.stop();
    ++FRefreshCount;
    const RecordChart::View view = FState.CurrentView();
    const ChartPoints& points = FState.Series().Points();
    QList<QPointF> shown;
    shown.reserve(view.Range.Size());
    for (int i = view.Range.First; i < view.Range.Last; ++i)
        shown.append(QPointF(points[size_t(i)].X, points[size_t(i)].Y));
    FLine->replace(shown);

    const bool labels = FState.AxisLabelsVisible();
    FAxisY->setLabelsVisible(labels);
    FAxisY->setLabelFormat(
        QStringLiteral("%.%1f").arg(RecordChart::DecimalsOfFormat(FState.LeftAxisFormat())));
    QMargins margins = chart()->margins();
    margins.setBottom(BottomLabelSpace());
    margins.setRight(16);
    margins.setLeft(8);
    if (chart()->margins() != margins)
        chart()->setMargins(margins);
    FRange = view.Range;
    if (!chart()->isZoomed())
        ApplyAxes(view);
    // The value axis's new labels decide how wide the plot area is, and the grid lines through the
    // points follow from that width; then the grid lines are laid out where they now fall.
    LayOutNow();
    SetGridLines(view);
    LayOutNow();
    PlaceLabels();

    if (FCursorIndex >= view.Range.Last || FCursorIndex < view.Range.First)
        FCursorIndex = -1;
    if (FPageTool)
        FPageTool->SetPage(FState.PageNumberText(), FState.Page() > 1, FState.Page() < FState.PageCount());
    viewport()->update();
}

void ChartView::LayOutNow() {
    // The chart takes a new label format or tick setting only when it is next laid out, and it
    // leaves that to the event loop. A paint before then (the Refresh button's, the bitmap's grab,
    // the print preview's, one the window system asks for) would draw the previous reading's
    // decimals around the previous plot area, and only a later layout and repaint would mend it.
    // Laid out here, the chart as any paint draws it is the state this refresh mirrors.
    chart()->layout()->activate();
}

void ChartView::ApplyAxes(const RecordChart::View& view) {
    double minY = view.MinY, maxY = view.MaxY;
    if (FState.LeftAxis().Automatic) {
        // A little air above and below, so the line is not drawn on the frame.
        const double pad = (maxY - minY) * 0.03;
        minY -= pad;
        maxY += pad;
    }
    // Value labels at round numbers, whatever the limits.
    const double step = RecordChart::AxisLabelStep(maxY - minY);
    if ((maxY - minY) / step < 50) {
        FAxisY->setTickAnchor(std::ceil(minY / step) * step);
        FAxisY->setTickInterval(step);
        FAxisY->setTickType(QValueAxis::TicksDynamic);
    } else {
        FAxisY->setTickType(QValueAxis::TicksFixed);
    }
    FAxisX->setRange(view.MinX, view.MaxX);
    FAxisY->setRange(minY, maxY);
}

int ChartView::LabelGap() const {
    // A label keeps a character's width clear on either side.
    return 2 * QFontMetrics(FAxisY->labelsFont()).averageCharWidth();
}

int ChartView::LabelWidth(const QString& label) const {
    const QFontMetrics fm(FAxisY->labelsFont());
    int width = 0;
    for (const QString& line : AxisLabelLines(FOptions.Layout, label))
        width = std::max(width, fm.horizontalAdvance(line));
    return width + LabelGap();
}

QList<int> ChartView::LabelCandidates(double minX, double maxX) const {
    const ChartPoints& points = FState.Series().Points();
    const QRectF plot = chart()->plotArea();
    const int last = std::min(FRange.Last, int(points.size()));
    if (!FState.AxisLabelsVisible() || FRange.First >= last || plot.width() <= 0)
        return {};
    // The points' centres as the bottom axis from minX to maxX puts them; those outside the plot
    // carry no label.
    const double span = maxX > minX ? maxX - minX : 1;
    std::vector<double> centres;
    QList<int> shown;
    for (int i = FRange.First; i < last; ++i) {
        const double x = plot.left() + (points[size_t(i)].X - minX) / span * plot.width();
        if (x < plot.left() - 0.5 || x > plot.right() + 0.5)
            continue;
        centres.push_back(x);
        shown.append(i);
    }
    if (shown.isEmpty())
        return {};
    QList<int> candidates;
    const double width = LabelWidth(points[size_t(shown.first())].Label);
    for (int c : AxisLabelPlacement::Candidates(centres, width))
        candidates.append(shown.at(c));
    return candidates;
}

void ChartView::SetGridLines(const RecordChart::View& view) {
    // Vertical grid lines through the candidates where they lie at one interval (evenly spaced
    // points); elsewhere the axis's own few lines.
    const QList<int> candidates = LabelCandidates(view.MinX, view.MaxX);
    if (candidates.size() > 1 && !chart()->isZoomed()) {
        const ChartPoints& points = FState.Series().Points();
        const double anchor = points[size_t(candidates.at(0))].X;
        const double interval = points[size_t(candidates.at(1))].X - anchor;
        bool even = interval > 0 && (view.MaxX - view.MinX) / interval < 200;
        for (int k = 2; even && k < candidates.size(); ++k)
            even = std::abs(points[size_t(candidates.at(k))].X - (anchor + k * interval)) <= interval * 1e-6;
        if (even) {
            FAxisX->setTickType(QValueAxis::TicksDynamic);
            FAxisX->setTickAnchor(anchor);
            FAxisX->setTickInterval(interval);
            return;
        }
    }
    FAxisX->setTickType(QValueAxis::TicksFixed);
}

void ChartView::PlaceLabels() {
    FAxisLabels.clear();
    FLabelled.clear();
    const ChartPoints& points = FState.Series().Points();
    const QList<int> candidates = LabelCandidates(FAxisX->min(), FAxisX->max());
    const double span = FAxisX->max() > FAxisX->min() ? FAxisX->max() - FAxisX->min() : 1;
    const QRectF plot = chart()->plotArea();
    std::vector<AxisLabelPlacement::Candidate> boxes;
    for (int i : candidates)
        boxes.push_back({plot.left() + (points[size_t(i)].X - FAxisX->min()) / span * plot.width(),
                         double(LabelWidth(points[size_t(i)].Label))});
    // Labels are read whole: none reaches past the chart's sides.
    const QRectF scene = chart()->rect();
    for (const AxisLabelPlacement::Placed& placed :
         AxisLabelPlacement::Place(boxes, scene.left() + 2, scene.right() - 2)) {
        const int point = candidates.at(placed.Candidate);
        FAxisLabels.push_back(
            {point, placed.Row, boxes[size_t(placed.Candidate)].Center, placed.Left, placed.Right});
        FLabelled.append(point);
    }
}

void ChartView::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const ChartPoints& points = FState.Series().Points();
    const QRectF plot = chart()->plotArea();
    painter->save();
    // Where the chart now puts the points (a resize or a zoom moves them).
    PlaceLabels();
    if (!FAxisLabels.empty()) {
        painter->setFont(FAxisY->labelsFont());
        const QFontMetrics fm(painter->font());
        const int lineHeight = fm.height();
        for (const AxisLabel& label : FAxisLabels) {
            painter->setPen(QColor(128, 128, 128));
            painter->drawLine(QPointF(label.Tick, plot.bottom()), QPointF(label.Tick, plot.bottom() + 4));
            const double x = (label.Left + label.Right) / 2;
            painter->setPen(FAxisY->labelsBrush().color());
            double top = plot.bottom() + 5 + label.Row * 2 * lineHeight;
            for (const QString& line : AxisLabelLines(FOptions.Layout, points[size_t(label.Point)].Label)) {
                const double w = fm.horizontalAdvance(line);
                painter->drawText(QPointF(x - w / 2, top + fm.ascent()), line);
                top += lineHeight;
            }
        }
    }
    if (FOptions.CursorDrawn && FCursorIndex >= 0 && FCursorIndex < int(points.size())) {
        const double x = chart()->mapToPosition(QPointF(points[size_t(FCursorIndex)].X, 0), FLine).x();
        if (x >= plot.left() - 0.5 && x <= plot.right() + 0.5) {
            painter->setPen(QPen(Qt::red, 1));
            painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    painter->restore();
}

void ChartView::MoveCursorTo(const QPoint& pos) {
    if (!FOptions.CursorBound)
        return;
    const QPointF value = chart()->mapToValue(chart()->mapFromScene(mapToScene(pos)), FLine);
    const int index = FState.SnapIndex(value.x());
    if (index < 0 || index == FCursorIndex)
        return;
    FCursorIndex = index;
    viewport()->update();
    const ChartPoint& p = FState.Series().Point(index);
    emit SnapChange(pos.x(), pos.y(), p.X, p.Y, index);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    MoveCursorTo(event->position().toPoint());
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && FOptions.ZoomAllowed) {
        chart()->zoomReset();
        Refresh();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    if (FPageTool)
        FPageTool->move(width() - FPageTool->width() - 8, height() - FPageTool->height() - 6);
    ScheduleRefresh();
}
