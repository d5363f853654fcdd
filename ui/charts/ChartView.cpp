#include "ui/charts/ChartView.h"

#include "ui/charts/PageNumberTool.h"

#include <QChart>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>

#include <array>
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
    // Tick settings before ranges: the axes lay their labels out when their range changes.
    ChooseLabelledPoints(view);
    if (!chart()->isZoomed())
        ApplyAxes(view);

    if (FCursorIndex >= view.Range.Last || FCursorIndex < view.Range.First)
        FCursorIndex = -1;
    if (FPageTool)
        FPageTool->SetPage(FState.PageNumberText(), FState.Page() > 1, FState.Page() < FState.PageCount());
    viewport()->update();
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

void ChartView::ChooseLabelledPoints(const RecordChart::View& view) {
    FLabelled.clear();
    if (!FState.AxisLabelsVisible() || view.Range.Empty()) {
        FAxisX->setTickType(QValueAxis::TicksFixed);
        return;
    }
    const ChartPoints& points = FState.Series().Points();
    const QFontMetrics fm(FAxisY->labelsFont());
    int labelWidth = 0;
    for (const QString& line : AxisLabelLines(FOptions.Layout, points[size_t(view.Range.First)].Label))
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(line));
    labelWidth += fm.averageCharWidth() * 2;
    // Point spacing in pixels, from the X values the page spans.
    const double spanX = view.MaxX - view.MinX;
    const double firstX = points[size_t(view.Range.First)].X;
    const double lastX = points[size_t(view.Range.Last - 1)].X;
    const double plotWidth = chart()->plotArea().width();
    const double perPoint = view.Range.Size() > 1 && spanX > 0
                                ? plotWidth * (lastX - firstX) / spanX / (view.Range.Size() - 1)
                                : plotWidth;
    // Labels alternate between two rows; labels of one row stay a label's width apart, and at
    // most every hundredth point is labelled.
    int step = 100;
    for (int candidate : std::array{1, 2, 5, 10, 20, 50, 100}) {
        if (2 * candidate * perPoint >= labelWidth) {
            step = candidate;
            break;
        }
    }
    for (int i = view.Range.First; i < view.Range.Last; i += step)
        FLabelled.append(i);
    // Vertical grid lines through the labelled points.
    if (FLabelled.size() > 1 && !chart()->isZoomed()) {
        const double interval = points[size_t(FLabelled.at(1))].X - points[size_t(FLabelled.at(0))].X;
        if (interval > 0 && (view.MaxX - view.MinX) / interval < 200) {
            FAxisX->setTickType(QValueAxis::TicksDynamic);
            FAxisX->setTickAnchor(points[size_t(FLabelled.at(0))].X);
            FAxisX->setTickInterval(interval);
            return;
        }
    }
    FAxisX->setTickType(QValueAxis::TicksFixed);
}

void ChartView::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const ChartPoints& points = FState.Series().Points();
    const QRectF plot = chart()->plotArea();
    painter->save();
    if (!FLabelled.isEmpty()) {
        painter->setFont(FAxisY->labelsFont());
        const QFontMetrics fm(painter->font());
        const int lineHeight = fm.height();
        int row = 0;
        for (int i : FLabelled) {
            if (i >= int(points.size()))
                break;
            const ChartPoint& p = points[size_t(i)];
            const double x = chart()->mapToPosition(QPointF(p.X, 0), FLine).x();
            if (x < plot.left() - 0.5 || x > plot.right() + 0.5)
                continue;
            painter->setPen(QColor(128, 128, 128));
            painter->drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
            painter->setPen(FAxisY->labelsBrush().color());
            double top = plot.bottom() + 5 + (row % 2) * 2 * lineHeight;
            for (const QString& line : AxisLabelLines(FOptions.Layout, p.Label)) {
                const double w = fm.horizontalAdvance(line);
                painter->drawText(QPointF(x - w / 2, top + fm.ascent()), line);
                top += lineHeight;
            }
            ++row;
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
