/*
 * Paints the page box as a white field with the page text centred in it, between two arrow buttons
 * whose look follows their enabled state, and turns presses on an enabled button into
 * PreviousClicked or NextClicked. SetPage stores the text and both flags, and paintEvent and
 * mousePressEvent read them back, so a button drawn disabled also raises nothing when pressed.
 */
#include "ui/charts/PageNumberTool.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

enum class Arrow { Left, Right };

// An enabled button is filled with a gradient from black at the top to silver at the bottom, a
// disabled one with flat silver; both get the same grey outline.
void DrawButton(QPainter& p, const QRect& r, bool enabled, Arrow arrowPoints) {
    if (enabled) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, QColor(192, 192, 192));
        p.fillRect(r, g);
    } else {
        p.fillRect(r, QColor(192, 192, 192));
    }
    p.setPen(QColor(128, 128, 128));
    // Shrinking by one pixel keeps the outline inside r, because drawRect with a one-pixel pen
    // reaches one pixel past the right and bottom edges.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // A small triangle pointing the way the button moves.
    const QPointF c = QRectF(r).center();
    // The triangle is 4 wide and 10 high about the centre; for Left the tip is at c.x() - 2 and
    // the base at c.x() + 2.
    const double w = 4, h = 5;
    QPainterPath arrow;
    if (arrowPoints == Arrow::Left) {
        arrow.moveTo(c.x() - w / 2, c.y());
        arrow.lineTo(c.x() + w / 2, c.y() - h);
        arrow.lineTo(c.x() + w / 2, c.y() + h);
    } else {
        arrow.moveTo(c.x() + w / 2, c.y());
        arrow.lineTo(c.x() - w / 2, c.y() - h);
        arrow.lineTo(c.x() - w / 2, c.y() + h);
    }
    arrow.closeSubpath();
    p.fillPath(arrow, enabled ? Qt::white : QColor(140, 140, 140));
}

} // namespace

PageNumberTool::PageNumberTool(QWidget* parent) : QWidget(parent) {
    setFixedSize(2 * kButtonWidth + kTextWidth, kHeight);
    setCursor(Qt::ArrowCursor);
}

void PageNumberTool::SetPage(const QString& text, bool canGoPrevious, bool canGoNext) {
    // Skips update() when nothing changed, so repeated calls with the same page cost no repaint.
    if (text == FText && canGoPrevious == FCanPrevious && canGoNext == FCanNext)
        return;
    FText = text;
    FCanPrevious = canGoPrevious;
    FCanNext = canGoNext;
    update();
}

void PageNumberTool::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect textRect(kButtonWidth, 0, kTextWidth, kHeight);
    p.fillRect(textRect, Qt::white);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(textRect.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(textRect, Qt::AlignCenter, FText);
    DrawButton(p, PreviousButtonRect(), FCanPrevious, Arrow::Left);
    DrawButton(p, NextButtonRect(), FCanNext, Arrow::Right);
}

void PageNumberTool::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (PreviousButtonRect().contains(pos) && FCanPrevious)
        emit PreviousClicked();
    else if (NextButtonRect().contains(pos) && FCanNext)
        emit NextClicked();
    // The press is accepted even off the buttons or on a disabled one, so it is not passed on to
    // the parent widget.
    event->accept();
}
