/*
 * Paints a filled loudspeaker and two sound-wave arcs in the palette's text colour, scaled to the
 * label's height.
 */
#include "ui/lcd/TBeeperSign.h"

#include <QPainter>
#include <QPainterPath>

void TBeeperSign::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const double h = height();
    // All coordinates are in eighths of the height and the width is not consulted. The outer arc
    // reaches 5.5 + 3.2 = 8.7 units, so the label must be about 1.1 times as wide as it is tall to
    // show the arc whole.
    const double unit = h / 8.0;
    QPainterPath speaker;
    speaker.moveTo(1 * unit, 3 * unit);
    speaker.lineTo(3 * unit, 3 * unit);
    speaker.lineTo(5.5 * unit, 1 * unit);
    speaker.lineTo(5.5 * unit, 7 * unit);
    speaker.lineTo(3 * unit, 5 * unit);
    speaker.lineTo(1 * unit, 5 * unit);
    speaker.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, std::max(1.5, unit * 0.6), Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= 2; ++i) {
        const double r = 1.6 * i * unit;
        const QRectF arc(5.5 * unit - r, 4 * unit - r, 2 * r, 2 * r);
        // Angles are in sixteenths of a degree: a 90-degree arc from -45 to +45, opening to the
        // right.
        p.drawArc(arc, -45 * 16, 90 * 16);
    }
}
