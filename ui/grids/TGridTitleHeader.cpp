/*
 * Splits each column title at its first bar into an upper and a lower part, and paints a two-row
 * section whenever the upper part is non-empty. SetTitles stores the list that paintSection reads
 * by logical index; sections past the end of the list fall back to the model's header text.
 * sizeHint makes the header two text rows tall. Adjacent visible columns with the same upper title
 * share one upper cell. Each section paints that whole cell, clipped to its own slice.
 */
#include "ui/grids/TGridTitleHeader.h"

#include <QPainter>

TGridTitleHeader::TGridTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void TGridTitleHeader::SetTitles(const QStringList& titles) {
    FTitles = titles;
    updateGeometry();
    // Repaints every section from the new list.
    viewport()->update();
}

// Only the first bar splits the title: "A|B|C" gives "A" here and "B|C" from LowerTitle. A title
// without a bar has an empty upper part, and paintSection treats such a title as one-level.
QString TGridTitleHeader::UpperTitle(const QString& title) {
    const qsizetype bar = title.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : title.left(bar);
}

QString TGridTitleHeader::LowerTitle(const QString& title) {
    const qsizetype bar = title.indexOf(QLatin1Char('|'));
    return bar < 0 ? title : title.mid(bar + 1);
}

QSize TGridTitleHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    // Two text rows, each the font height plus 6 pixels of padding; a 16-pixel font gives 2 * (16
    // + 6) = 44.
    s.setHeight(2 * (fontMetrics().height() + 6));
    return s;
}

void TGridTitleHeader::PaintCell(QPainter* painter, const QRect& rect, const QString& text, int logicalIndex) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    // Each cell is styled as a middle section wherever it sits, and its text is always centred.
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

void TGridTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    // The neighbour scan below looks only at FTitles, so the upper part of a model-supplied title
    // never merges with its neighbours.
    const QString title = logicalIndex < FTitles.size() ? FTitles.at(logicalIndex)
                                                        : model()->headerData(logicalIndex, orientation()).toString();
    const QString upper = UpperTitle(title);
    // The state is saved because the clip rectangle is changed below.
    painter->save();
    if (upper.isEmpty()) {
        PaintCell(painter, rect, title, logicalIndex);
        painter->restore();
        return;
    }
    // Integer halving gives the odd pixel to the lower band: a height of 45 gives 22 above and 23
    // below.
    const int half = rect.height() / 2;
    // The upper band spans the adjacent visible columns with the same upper title; each column
    // paints its own slice of it.
    int first = visualIndex(logicalIndex);
    int last = first;
    auto upperAt = [this](int visual) {
        const int logical = this->logicalIndex(visual);
        return logical >= 0 && logical < FTitles.size() ? UpperTitle(FTitles.at(logical)) : QString();
    };
    // This walks outward in visual order. With the uppers "Range", "Range", "Other" and visual
    // section 1 being painted, first moves to 0 and last stays at 1.
    while (first > 0 && upperAt(first - 1) == upper)
        --first;
    while (last + 1 < count() && upperAt(last + 1) == upper)
        ++last;
    // Viewport positions are the coordinates of rect, so the spanning cell lines up with each
    // section's slice.
    const int left = sectionViewportPosition(this->logicalIndex(first));
    const int right = sectionViewportPosition(this->logicalIndex(last)) + sectionSize(this->logicalIndex(last));
    // Every section in the run draws the same wide cell, but only its own top half is let through;
    // together the slices form one cell.
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
    PaintCell(painter, QRect(left, rect.top(), right - left, half), upper, logicalIndex);
    // The clip widens back to the full section before the lower title is drawn in the bottom half.
    painter->setClipRect(rect);
    PaintCell(painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half),
              LowerTitle(title), logicalIndex);
    painter->restore();
}
