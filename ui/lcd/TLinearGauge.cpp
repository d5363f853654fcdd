/*
 * Paints a horizontal gauge: a grey track, a green range band with a narrower red reading band
 * over it, and a triangular hand under the track. Below sits an axis with major ticks, optional
 * minor ticks and labels, and an optional title sits above. SetSettings stores the state and
 * schedules a repaint. paintEvent derives everything from that state. Track gives the track's
 * rectangle, ToX maps values onto it, and AxisLabels thins the labels through LabelsThatFit so
 * that none overlap.
 */
#include "ui/lcd/TLinearGauge.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

TLinearGauge::TLinearGauge(QWidget* parent) : QWidget(parent) {
    // Not opaque: the panel's background shows around the track and the labels.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TLinearGauge::SetSettings(const LcdGaugeState& settings) {
    FSettings = settings;
    update();
}

double TLinearGauge::ToX(double value, const QRectF& track) const {
    const double span = FSettings.AxisMaximum - FSettings.AxisMinimum;
    // A zero, negative or NaN span, or a non-finite value, puts the point at the track's left end.
    if (!(span > 0) || !std::isfinite(value))
        return track.left();
    // Out-of-range values stop at the ends. For an axis of 0..10 over a track 200 wide starting at
    // x 8, a value of 2.5 gives 8 + 0.25 * 200 = 58, and 12 gives 208.
    const double t = std::clamp((value - FSettings.AxisMinimum) / span, 0.0, 1.0);
    return track.left() + t * track.width();
}

QRectF TLinearGauge::Track() const {
    // The area is inset 8 pixels at each side and 2 at top and bottom. A visible, non-empty title
    // takes 12 pixels above, then comes a 2-pixel gap and a track 10 pixels high.
    const QRectF area = QRectF(rect()).adjusted(8, 2, -8, -2);
    const double titleHeight = FSettings.AxisTitleVisible && !FSettings.AxisTitle.isEmpty() ? 12 : 0;
    return QRectF(area.left(), area.top() + titleHeight + 2, area.width(), 10);
}

QFont TLinearGauge::LabelFont() const {
    QFont small = font();
    small.setPixelSize(9);
    return small;
}

std::vector<int> TLinearGauge::LabelsThatFit(const std::vector<std::pair<double, double>>& spans,
                                             double gap) {
    const int n = static_cast<int>(spans.size());
    // No labels give an empty list; a single label is always shown.
    if (n <= 1)
        return n == 1 ? std::vector<int>{0} : std::vector<int>{};
    auto apart = [&](int a, int b) {
        return spans[static_cast<size_t>(b)].first >= spans[static_cast<size_t>(a)].second + gap;
    };
    // Strides k = 1, 2, ... are tried in turn. Each k-th label from the first must start at least
    // gap right of the end of the one shown before it.
    for (int k = 1; k < n; ++k) {
        std::vector<int> shown;
        bool fits = true;
        for (int i = 0; i < n && fits; i += k) {
            fits = shown.empty() || apart(shown.back(), i);
            shown.push_back(i);
        }
        if (!fits)
            continue;
        // When the stride skips the last label, that label is appended, and the last one shown
        // gives way if it is too close. For 6 labels with k = 2, the labels shown are 0, 2 and 4,
        // then 5. If 4 and 5 are closer than gap, 4 is dropped, giving 0, 2, 5. If 5 still meets
        // 2, the next stride is tried.
        if (shown.back() != n - 1) {
            if (shown.size() > 1 && !apart(shown.back(), n - 1))
                shown.pop_back();
            if (!apart(shown.back(), n - 1))
                continue;
            shown.push_back(n - 1);
        }
        return shown;
    }
    return {0};
}

std::vector<TLinearGauge::AxisLabel> TLinearGauge::AxisLabels() const {
    const LcdGaugeState& s = FSettings;
    const double span = s.AxisMaximum - s.AxisMinimum;
    // Nothing is labelled for an empty or reversed axis, a non-positive increment, or more than
    // 200 steps; paintEvent applies the same limit to its ticks.
    if (!(span > 0) || !(s.AxisIncrement > 0) || span / s.AxisIncrement > 200)
        return {};
    const QRectF track = Track();
    const double axisY = track.bottom() + 7;
    const QFontMetricsF fm(LabelFont());
    // The 1e-9 absorbs rounding: for an axis of 0..0.3 with increment 0.1, the quotient is
    // 2.9999999999999996, which would floor to 2 and lose the last step.
    const int steps = static_cast<int>(std::floor(span / s.AxisIncrement + 1e-9));
    // Numbers in the user's format, as every other number of the window (no group separators).
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    std::vector<AxisLabel> all;
    std::vector<std::pair<double, double>> spans;
    for (int i = 0; i <= steps; ++i) {
        // Each value is computed from the minimum, not accumulated, so rounding errors do not
        // build up along the axis.
        const double v = s.AxisMinimum + i * s.AxisIncrement;
        // Up to six significant digits, with the locale's decimal separator.
        const QString text = locale.toString(v, 'g', 6);
        // The width is the text's advance rounded up, plus 2 pixels of room.
        const double w = std::ceil(fm.horizontalAdvance(text)) + 2;
        // Centred under its tick, but never reaching past the gauge's edges.
        const double left = std::clamp(ToX(v, track) - w / 2, 0.0, std::max(0.0, width() - w));
        // Boxes are 11 pixels high and start 4 pixels below the axis line, level with the ends of
        // the major ticks.
        all.push_back({text, QRectF(left, axisY + 4, w, 11)});
        spans.emplace_back(left, left + w);
    }
    std::vector<AxisLabel> shown;
    // Shown labels keep at least 3 pixels between them.
    for (int i : LabelsThatFit(spans, 3))
        shown.push_back(all[static_cast<size_t>(i)]);
    return shown;
}

void TLinearGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const LcdGaugeState& s = FSettings;
    const QRectF area = QRectF(rect()).adjusted(8, 2, -8, -2);
    // The same title height as Track uses, for placing the title itself.
    const double titleHeight = s.AxisTitleVisible && !s.AxisTitle.isEmpty() ? 12 : 0;
    const QRectF track = Track();

    // Bands: the green range band under the red reading band.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 225, 225));
    p.drawRect(track);
    auto band = [&](double from, double to, const QColor& colour, double inset) {
        // The ends are sorted so that a band given backwards still draws. The band is at least 1
        // pixel wide, so a zero-length band shows as a line.
        double x0 = ToX(std::min(from, to), track);
        double x1 = ToX(std::max(from, to), track);
        p.setBrush(colour);
        p.drawRect(QRectF(x0, track.top() + inset, std::max(1.0, x1 - x0), track.height() - 2 * inset));
    };
    band(s.GreenStart, s.GreenEnd, QColor(0, 160, 0), 0);
    // The red band is inset 2 pixels top and bottom, so the green band shows above and below it.
    band(s.RedStart, s.RedEnd, QColor(220, 0, 0), 2);

    // Hand.
    const double hx = ToX(s.Value, track);
    QPainterPath hand;
    // A triangle 8 wide and 6 deep, with its tip on the track's bottom edge at the value.
    hand.moveTo(hx, track.bottom());
    hand.lineTo(hx - 4, track.bottom() + 6);
    hand.lineTo(hx + 4, track.bottom() + 6);
    hand.closeSubpath();
    p.setBrush(Qt::black);
    p.drawPath(hand);

    // Axis ticks at every step; labels where they fit.
    p.setPen(QPen(Qt::black, 1));
    p.setFont(LabelFont());
    const double span = s.AxisMaximum - s.AxisMinimum;
    const double axisY = track.bottom() + 7;
    p.drawLine(QPointF(track.left(), axisY), QPointF(track.right(), axisY));
    if (span > 0 && s.AxisIncrement > 0 && span / s.AxisIncrement <= 200) {
        // The step count uses the same epsilon as AxisLabels, so ticks and labels agree.
        const int steps = static_cast<int>(std::floor(span / s.AxisIncrement + 1e-9));
        for (int i = 0; i <= steps; ++i) {
            const double v = s.AxisMinimum + i * s.AxisIncrement;
            const double x = ToX(v, track);
            p.drawLine(QPointF(x, axisY), QPointF(x, axisY + 4));
            // Four minor ticks, half as tall as the major ones, split each step into fifths; none
            // are drawn after the last major tick.
            if (s.MinorTicksVisible && i < steps)
                for (int m = 1; m < 5; ++m) {
                    const double mx = ToX(v + m * s.AxisIncrement / 5, track);
                    p.drawLine(QPointF(mx, axisY), QPointF(mx, axisY + 2));
                }
        }
        for (const AxisLabel& label : AxisLabels())
            p.drawText(label.Box, Qt::AlignHCenter | Qt::AlignTop, label.Text);
    }
    // The title is centred in the 12-pixel strip at the top of the inner area.
    if (titleHeight > 0)
        p.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight), Qt::AlignCenter, s.AxisTitle);
}
