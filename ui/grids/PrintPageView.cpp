/*
 * Lays out a print preview's pages in rows of one or two, sized from the ratio of the viewport's
 * DPI to the printer's DPI, on a scroll area whose offsets are in viewport pixels. Relayout is the
 * central step: it settles the zoom factor (fit mode, explicit factor, a cap that keeps content
 * height within scroll-bar range), resets the scroll bars and scrolls back to the current page's
 * row. The current page is either FHeld, set by SetCurrentPage and Relayout and cleared when the
 * user scrolls, or the row taking most of the view. CheckCurrentPage emits CurrentPageChanged only
 * on a change. Painting visits only the rows overlapping the exposed rectangle and renders each
 * page through the Pages::Paint callback.
 */
#include "ui/grids/PrintPageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Bounds applied by SetZoomFactor and fitting; the scroll-range cap in Relayout never lowers the
// factor below MinZoom.
constexpr double MinZoom = 0.05;
constexpr double MaxZoom = 8.0;

} // namespace

PrintPageView::PrintPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("PrintPageView"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PrintPageView::SetPages(Pages pages) {
    // Read before the pages are replaced, because it depends on the old count and page size; it is
    // then clamped to the new count, e.g. page 12 becomes page 8 when eight pages remain.
    const int current = CurrentPage();
    FPages = std::move(pages);
    Relayout();
    if (current > 0)
        SetCurrentPage(std::min(current, FPages.Count));
    viewport()->update();
    CheckCurrentPage();
}

double PrintPageView::ScaleAt(double factor) const {
    // At a 96 DPI viewport and a 600 DPI printer, factor 1 gives 0.16 viewport pixels per printer
    // pixel; the max guards against a Dpi of 0.
    return factor * viewport()->logicalDpiX() / std::max(1, FPages.Dpi);
}

double PrintPageView::ZoomFactor() const {
    return FFactor;
}

QSize PrintPageView::PageSize() const {
    const double s = ScaleAt(FFactor);
    // At least one pixel, so a page never vanishes at a tiny scale.
    return QSize(std::max(1, int(std::lround(FPages.Paper.width() * s))),
                 std::max(1, int(std::lround(FPages.Paper.height() * s))));
}

int PrintPageView::Rows() const {
    // Ceiling division: 5 pages in 2 columns give 3 rows.
    return (FPages.Count + FColumns - 1) / FColumns;
}

QSize PrintPageView::ContentSize() const {
    const QSize page = PageSize();
    // A Gap before the first page and after each one: two 400-pixel columns need 10 + 2 × 410 =
    // 830 pixels.
    return QSize(Gap + FColumns * (page.width() + Gap), Gap + Rows() * (page.height() + Gap));
}

int PrintPageView::Left() const {
    // Centres the pages while they are narrower than the view; otherwise 0, and the horizontal
    // scroll bar takes over.
    return std::max(0, (viewport()->width() - ContentSize().width()) / 2);
}

QRect PrintPageView::PageRect(int page) const {
    const QSize size = PageSize();
    const int i = page - 1;
    // Content position less the scroll values, giving viewport coordinates.
    const int x = Left() + Gap + (i % FColumns) * (size.width() + Gap) - horizontalScrollBar()->value();
    const int y = Gap + (i / FColumns) * (size.height() + Gap) - verticalScrollBar()->value();
    return QRect(QPoint(x, y), size);
}

void PrintPageView::SetZoomFactor(double factor) {
    FFit = Fit::None;
    Relayout(std::clamp(factor, MinZoom, MaxZoom));
}

void PrintPageView::SetFit(Fit fit) {
    FFit = fit;
    Relayout();
}

void PrintPageView::SetSpread(Spread spread) {
    // A factor of 0 keeps the current factor, or lets the fit mode recompute it.
    Relayout(0, spread == Spread::Facing ? 2 : 1);
}

int PrintPageView::RowTop(int page) const {
    // Excludes the leading Gap above the first row; RowInSight adds it back.
    return ((page - 1) / FColumns) * (PageSize().height() + Gap);
}

bool PrintPageView::RowInSight(int page) const {
    const int top = RowTop(page) + Gap, value = verticalScrollBar()->value();
    return top < value + viewport()->height() && top + PageSize().height() > value;
}

void PrintPageView::ScrollTo(int value) {
    // Marks the scroll as the view's own, so scrollContentsBy keeps FHeld.
    FScrolling = true;
    verticalScrollBar()->setValue(value);
    FScrolling = false;
}

void PrintPageView::Relayout(double factor, int columns) {
    // The current page stays in sight: the view's top as far into its row as it was, or at the
    // row's top where the row began lower in the view (where the view could not scroll further).
    const int current = CurrentPage();
    // How far into its row the view's top lies: scroll value 1500, row top 1230, row height 540
    // give 0.5.
    const double into =
        current > 0
            ? std::max(0.0, double(verticalScrollBar()->value() - RowTop(current)) / (PageSize().height() + Gap))
            : 0;
    const double before = FFactor;
    if (columns > 0)
        FColumns = columns;
    if (factor > 0)
        FFactor = factor;
    if (FPages.Count > 0 && !FPages.Paper.isEmpty() && FFit != Fit::None) {
        // The factor at which the pages fill the view's width (and height): at factor 1 a page is
        // one screen-sized paper wide.
        const double one = ScaleAt(1.0);
        // Room left after the gaps, divided by the paper width at factor 1: at 830 pixels wide and
        // one column, 810 pixels hold one page.
        const double width =
            double(viewport()->width() - Gap - FColumns * Gap) / (FColumns * FPages.Paper.width() * one);
        double f = width;
        if (FFit == Fit::Page)
            f = std::min(f, double(viewport()->height() - 2 * Gap) / (FPages.Paper.height() * one));
        FFactor = std::clamp(f, MinZoom, MaxZoom);
    }
    // However many pages, the whole column stays within what a scroll bar counts.
    if (FPages.Count > 0 && !FPages.Paper.isEmpty()) {
        // Largest factor whose full column stays under half of INT_MAX; Rows() is at least 1
        // because Count > 0.
        const double most = double(INT_MAX / 2) / Rows() / (FPages.Paper.height() * ScaleAt(1.0));
        FFactor = std::min(FFactor, std::max(MinZoom, most));
    }
    UpdateScrollBars();
    if (current > 0) {
        // Held so that the same row stays current after scrolling back, even when another row
        // fills more of the view.
        FHeld = current;
        ScrollTo(RowTop(current) + int(std::lround(into * (PageSize().height() + Gap))));
    }
    viewport()->update();
    CheckCurrentPage();
    if (FFactor != before)
        emit ZoomChanged(FFactor);
}

void PrintPageView::UpdateScrollBars() {
    const QSize content = ContentSize();
    const QSize view = viewport()->size();
    // Zero range when everything fits.
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    // One arrow step moves a twentieth of a page.
    verticalScrollBar()->setSingleStep(std::max(1, PageSize().height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(1, PageSize().width() / 20));
}

int PrintPageView::CurrentPage() const {
    if (FPages.Count == 0)
        return 0;
    if (FHeld > 0 && FHeld <= FPages.Count && RowInSight(FHeld))
        return (FHeld - 1) / FColumns * FColumns + 1;
    // The row of pages that takes the most of the view's height.
    const int rowH = PageSize().height() + Gap;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // Starts at the row under the view's top and measures the visible part of each page area, gaps
    // excluded; on a tie the upper row wins because the comparison is strict.
    int best = std::clamp(top / rowH, 0, Rows() - 1), bestSeen = -1;
    for (int row = best; row < Rows() && row * rowH < bottom; ++row) {
        const int y = Gap + row * rowH;
        const int seen = std::min(bottom, y + rowH - Gap) - std::max(top, y);
        if (seen > bestSeen) {
            best = row;
            bestSeen = seen;
        }
    }
    return best * FColumns + 1;
}

void PrintPageView::SetCurrentPage(int page) {
    if (FPages.Count == 0)
        return;
    FHeld = std::clamp(page, 1, FPages.Count);
    ScrollTo(RowTop(FHeld));
    CheckCurrentPage();
}

void PrintPageView::CheckCurrentPage() {
    const int page = CurrentPage();
    if (page != FCurrent) {
        FCurrent = page;
        emit CurrentPageChanged(page);
    }
}

void PrintPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes the fitted factor and the scroll ranges.
    Relayout();
}

void PrintPageView::scrollContentsBy(int dx, int dy) {
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    // Scrolled by the user: the page most in sight is the current one from now on.
    if (!FScrolling && dy != 0)
        FHeld = 0;
    CheckCurrentPage();
}

void PrintPageView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (FPages.Count == 0 || FPages.Paper.isEmpty())
        return;
    const int rowH = PageSize().height() + Gap;
    const int top = verticalScrollBar()->value() + event->rect().top();
    const int bottom = verticalScrollBar()->value() + event->rect().bottom();
    // The rows overlapping the exposed band, clamped to existing rows.
    const int firstRow = std::max(0, (top - Gap) / rowH);
    const int lastRow = std::min(Rows() - 1, bottom / rowH);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = 0; col < FColumns; ++col) {
            const int page = row * FColumns + col + 1;
            if (page > FPages.Count)
                break;
            const QRect r = PageRect(page);
            // The 3-pixel margin covers the shadow drawn below and to the right.
            if (!r.adjusted(0, 0, 3, 3).intersects(event->rect()))
                continue;
            p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 70));
            const QRect exposed = r & event->rect();
            if (!exposed.isEmpty())
                PaintPage(p, page, r, exposed);
        }
    }
}

// Paints the exposed part of a page through an image whose resolution is the printer's, so that
// the print's fonts take the same size relative to the page as on paper.
void PrintPageView::PaintPage(QPainter& p, int page, const QRect& onScreen, const QRect& exposed) const {
    const qreal dpr = viewport()->devicePixelRatioF();
    // Sized in device pixels, so high-DPI screens get sharp pages.
    QImage image(exposed.size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    // 600 DPI gives about 23622 dots per meter.
    const int dpm = int(std::lround(FPages.Dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    {
        QPainter ip(&image);
        // Puts the page's top left at its offset from the exposed corner, so the image holds only
        // the exposed part.
        ip.translate(onScreen.topLeft() - exposed.topLeft());
        // Screen pixels per printer pixel; the Origin shift then puts the painter's origin at the
        // printable area's top left.
        const double s = double(onScreen.width()) / FPages.Paper.width();
        ip.scale(s, s);
        ip.translate(FPages.Origin);
        if (FPages.Paint)
            FPages.Paint(ip, page);
    }
    p.drawImage(exposed.topLeft(), image);
}
