/*
 * Lays a snapshot of a record grid out on a printer's pages and paints any one page from that
 * layout. LayOut sets the printer's margins and turns the font height, the printer's resolution
 * and the header, title and footer line counts into a Layout. PaintPage then uses that Layout to
 * draw the header, the two-band column titles, the page's rows and the footers. Expand fills in
 * the date, time and page placeholders of header and footer texts.
 */
#include "ui/grids/GridPrintPages.h"

#include "meter/records/LocaleFormats.h"
#include "ui/grids/TGridTitleHeader.h"
#include "ui/style/WindowFont.h"

#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

QFont PrintFont() {
    return WindowFont::WithPointSize(8);
}

} // namespace

QString GridPrintPages::Expand(const QString& text, const DateAndTime& when, int page) {
    const QLocale l;
    QString s = text;
    s.replace(QLatin1String("&[date]"), l.toString(when.Date, LocaleFormats::ShortDateFormat()));
    s.replace(QLatin1String("&[time]"), l.toString(when.Time, LocaleFormats::LongTimeFormat()));
    // The replacements are case-sensitive, so "&[Page]" matches only with its capital P.
    s.replace(QLatin1String("&[Page]"), QString::number(page));
    return s;
}

QString GridPrintPages::Cell(int row, int column) const {
    const int field = Columns.at(static_cast<size_t>(column));
    return field >= 0 ? Rows.DisplayText(row, field) : QString();
}

GridPrintPages::Layout GridPrintPages::LayOut(QPrinter& printer) const {
    printer.setPageMargins(QMarginsF(10, TopMarginMM, 10, BottomMarginMM), QPageLayout::Millimeter);
    Layout l;
    const QFontMetrics fm(PrintFont(), &printer);
    // A line is the font height plus a third for spacing: a 30-pixel font gives 40-pixel lines.
    l.LineH = fm.height() + fm.height() / 3;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    l.Area = QRect(0, 0, page.width(), page.height());
    // At 600 dpi the scale is 6.25, so a 100-pixel grid column prints 625 device pixels wide.
    const double scale = printer.resolution() / 96.0; // grid widths are screen pixels
    for (int w : Widths)
        l.Widths.push_back(static_cast<int>(w * scale));
    l.HeaderH = l.LineH * static_cast<int>(HeaderCenter.size()) + l.LineH / 2;
    l.FooterH = l.LineH * static_cast<int>(std::max(FooterLeft.size(), FooterCenter.size())) + l.LineH / 2;
    l.TitleH = 2 * l.LineH;
    // There is at least one row per page, even when the header, titles and footer fill the area.
    l.RowsPerPage = std::max(1, (l.Area.height() - l.HeaderH - l.FooterH - l.TitleH) / l.LineH);
    // This rounds up in 64 bits so the sum cannot overflow: 95 rows at 40 a page make 3 pages, and
    // no rows still make 1 page.
    l.Pages = std::max(1, static_cast<int>((qint64(Rows.Count()) + l.RowsPerPage - 1) / l.RowsPerPage));
    l.Pad = static_cast<int>(2 * scale);
    return l;
}

void GridPrintPages::PaintPage(QPainter& p, const Layout& l, int pg) const {
    p.setFont(PrintFont());
    const QRect& area = l.Area;
    const int lineH = l.LineH;
    int y = area.top();
    for (const QString& h : HeaderCenter) {
        p.drawText(QRect(area.left(), y, area.width(), lineH), Qt::AlignCenter, Expand(h, When, pg));
        y += lineH;
    }
    y += lineH / 2;
    // Titles: upper band over adjacent columns with the same upper title, then the lower titles.
    int x = area.left();
    for (size_t c = 0; c < l.Widths.size(); ++c) {
        const QString upper = TGridTitleHeader::UpperTitle(Titles[static_cast<qsizetype>(c)]);
        // A column without an upper title gets a lower cell the full two-line title height; a
        // column with one gets only the second line.
        const QRect lower(x, upper.isEmpty() ? y : y + lineH, l.Widths[c],
                          upper.isEmpty() ? l.TitleH : lineH);
        p.drawRect(lower);
        p.drawText(lower, Qt::AlignCenter, TGridTitleHeader::LowerTitle(Titles[static_cast<qsizetype>(c)]));
        // The band is drawn once, at the first column of a run of neighbours sharing the upper
        // title, and spans the summed widths of that run.
        if (!upper.isEmpty() &&
            (c == 0 || TGridTitleHeader::UpperTitle(Titles[static_cast<qsizetype>(c - 1)]) != upper)) {
            int span = 0;
            for (size_t k = c; k < l.Widths.size() &&
                               TGridTitleHeader::UpperTitle(Titles[static_cast<qsizetype>(k)]) == upper;
                 ++k)
                span += l.Widths[k];
            const QRect band(x, y, span, lineH);
            p.drawRect(band);
            p.drawText(band, Qt::AlignCenter, upper);
        }
        x += l.Widths[c];
    }
    y += l.TitleH;
    // Page 3 at 40 rows a page starts at row 80; the last page stops at the row count.
    const int first = (pg - 1) * l.RowsPerPage;
    for (int r = first; r < Rows.Count() && r < first + l.RowsPerPage; ++r) {
        x = area.left();
        for (size_t c = 0; c < l.Widths.size(); ++c) {
            const QRect cell(x, y, l.Widths[c], lineH);
            p.drawRect(cell);
            p.drawText(cell.adjusted(l.Pad, 0, -l.Pad, 0), static_cast<int>(Aligns[c] | Qt::AlignVCenter),
                       Cell(r, static_cast<int>(c)));
            x += l.Widths[c];
        }
        y += lineH;
    }
    // Footers are anchored to the bottom of the area. The left and centre lists both start at the
    // same line, so line n of each shares a band.
    int fy = area.bottom() - l.FooterH + lineH / 2;
    for (const QString& f : FooterLeft) {
        p.drawText(QRect(area.left(), fy, area.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter,
                   Expand(f, When, pg));
        fy += lineH;
    }
    fy = area.bottom() - l.FooterH + lineH / 2;
    for (const QString& f : FooterCenter) {
        p.drawText(QRect(area.left(), fy, area.width(), lineH), Qt::AlignCenter, Expand(f, When, pg));
        fy += lineH;
    }
}
