#include "ui/lcd/TLinearGauge.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

TLinearGauge::TLinearGauge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TLinearGauge::SetSettings(const LcdGaugeState& settings) {
    FSettings = settings;
    update();
}

double TLinearGauge::ToX(double value, const QRectF& track) const {
    const double span = FSettings.AxisMaximum - FSettings.AxisMinimum;
    if (!(span > 0) || !std::isfinite(value))
        return track.left();
    const double t = std::clamp((value - FSettings.AxisMinimum) / span, 0.0, 1.0);
    return track.left() + t * track.width();
}

void TLinearGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const LcdGaugeState& s = FSettings;
    const QRectF area = QRectF(rect()).adjusted(8, 2, -8, -2);
    const double titleHeight = s.AxisTitleVisible && !s.AxisTitle.isEmpty() ? 12 : 0;
    const QRectF track(area.left(), area.top() + titleHeight + 2, area.width(), 10);

    // Bands: the green range band under the red reading band.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 225, 225));
    p.drawRect(track);
    auto band = [&](double from, double to, const QColor& colour, double inset) {
        double x0 = ToX(std::min(from, to), track);
        double x1 = ToX(std::max(from, to), track);
        p.setBrush(colour);
        p.drawRect(QRectF(x0, track.top() + inset, std::max(1.0, x1 - x0), track.height() - 2 * inset));
    };
    band(s.GreenStart, s.GreenEnd, QColor(0, 160, 0), 0);
    band(s.RedStart, s.RedEnd, QColor(220, 0, 0), 2);

    // Hand.
    const double hx = ToX(s.Value, track);
    QPainterPath hand;
    hand.moveTo(hx, track.bottom());
    hand.lineTo(hx - 4, track.bottom() + 6);
    hand.lineTo(hx + 4, track.bottom() + 6);
    hand.closeSubpath();
    p.setBrush(Qt::black);
    p.drawPath(hand);

    // Axis ticks and labels.
    p.setPen(QPen(Qt::black, 1));
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    const double span = s.AxisMaximum - s.AxisMinimum;
    const double axisY = track.bottom() + 7;
    p.drawLine(QPointF(track.left(), axisY), QPointF(track.right(), axisY));
    if (span > 0 && s.AxisIncrement > 0 && span / s.AxisIncrement <= 200) {
        const int steps = static_cast<int>(std::floor(span / s.AxisIncrement + 1e-9));
        for (int i = 0; i <= steps; ++i) {
            const double v = s.AxisMinimum + i * s.AxisIncrement;
            const double x = ToX(v, track);
            p.drawLine(QPointF(x, axisY), QPointF(x, axisY + 4));
            const QString label = QString::number(v, 'g', 6);
            const QRectF box(x - 30, axisY + 4, 60, 11);
            p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, label);
            if (s.MinorTicksVisible && i < steps)
                for (int m = 1; m < 5; ++m) {
                    const double mx = ToX(v + m * s.AxisIncrement / 5, track);
                    p.drawLine(QPointF(mx, axisY), QPointF(mx, axisY + 2));
                }
        }
    }
    if (titleHeight > 0)
        p.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight), Qt::AlignCenter, s.AxisTitle);
}
