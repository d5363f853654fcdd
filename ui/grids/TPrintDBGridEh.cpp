#include "ui/grids/TPrintDBGridEh.h"

#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordTable.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/grids/TGridTitleHeader.h"
#include "ui/window/WindowFont.h"

#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>

TPrintDBGridEh::TPrintDBGridEh(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("PrintDBGridEh1"));
}

QString TPrintDBGridEh::Expand(const QString& text, const DateAndTime& when, int page) {
    const QLocale l;
    QString s = text;
    s.replace(QLatin1String("&[date]"), l.toString(when.Date, LocaleFormats::ShortDateFormat()));
    s.replace(QLatin1String("&[time]"), l.toString(when.Time, LocaleFormats::LongTimeFormat()));
    s.replace(QLatin1String("&[Page]"), QString::number(page));
    return s;
}

TPrintDBGridEh::Snapshot TPrintDBGridEh::Snap() const {
    Snapshot s;
    if (!DBGridEh || !DBGridEh->DataSet())
        return s;
    const RecordTable& t = *DBGridEh->DataSet();
    std::vector<int> fieldOf;
    for (int i = 0; i < static_cast<int>(DBGridEh->Columns().size()); ++i) {
        const GridColumn& c = DBGridEh->Columns()[static_cast<size_t>(i)];
        s.Titles << c.Title;
        s.Widths.push_back(DBGridEh->columnWidth(i));
        s.Aligns.push_back(c.Align);
        fieldOf.push_back(t.FieldIndex(c.FieldName));
    }
    s.Rows.reserve(static_cast<size_t>(t.StoredRows()));
    for (int r = 0; r < t.StoredRows(); ++r) {
        QStringList row;
        for (int f : fieldOf)
            row << (f >= 0 ? t.DisplayText(r, f) : QString());
        s.Rows.push_back(row);
    }
    return s;
}

int TPrintDBGridEh::PrintTo(QPrinter& printer, const Snapshot& s, const DateAndTime& when) const {
    printer.setPageMargins(QMarginsF(10, TopMarginMM, 10, BottomMarginMM), QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(&printer))
        return 0;
    const QFont font = WindowFont::WithPointSize(8);
    p.setFont(font);
    const QFontMetrics fm(font, &printer);
    const int lineH = fm.height() + fm.height() / 3;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    const double scale = printer.resolution() / 96.0; // grid widths are screen pixels
    std::vector<int> widths;
    for (int w : s.Widths)
        widths.push_back(static_cast<int>(w * scale));

    const int headerH = lineH * static_cast<int>(PageHeaderCenter.size()) + lineH / 2;
    const int footerH = lineH * static_cast<int>(std::max(PageFooterLeft.size(), PageFooterCenter.size())) + lineH / 2;
    const int titleH = 2 * lineH;
    const int rowsPerPage = std::max(1, (area.height() - headerH - footerH - titleH) / lineH);
    const int pages = std::max(1, static_cast<int>((s.Rows.size() + rowsPerPage - 1) / rowsPerPage));
    const int pad = static_cast<int>(2 * scale);

    for (int pg = 1; pg <= pages; ++pg) {
        if (pg > 1)
            printer.newPage();
        int y = area.top();
        for (const QString& h : PageHeaderCenter) {
            p.drawText(QRect(area.left(), y, area.width(), lineH), Qt::AlignCenter, Expand(h, when, pg));
            y += lineH;
        }
        y += lineH / 2;
        // Titles: upper band over adjacent columns with the same upper title, then the lower titles.
        int x = area.left();
        for (size_t c = 0; c < widths.size(); ++c) {
            const QString upper = TGridTitleHeader::UpperTitle(s.Titles[static_cast<qsizetype>(c)]);
            const QRect lower(x, upper.isEmpty() ? y : y + lineH, widths[c], upper.isEmpty() ? titleH : lineH);
            p.drawRect(lower);
            p.drawText(lower, Qt::AlignCenter, TGridTitleHeader::LowerTitle(s.Titles[static_cast<qsizetype>(c)]));
            if (!upper.isEmpty() &&
                (c == 0 || TGridTitleHeader::UpperTitle(s.Titles[static_cast<qsizetype>(c - 1)]) != upper)) {
                int span = 0;
                for (size_t k = c; k < widths.size() && TGridTitleHeader::UpperTitle(s.Titles[static_cast<qsizetype>(k)]) == upper; ++k)
                    span += widths[k];
                const QRect band(x, y, span, lineH);
                p.drawRect(band);
                p.drawText(band, Qt::AlignCenter, upper);
            }
            x += widths[c];
        }
        y += titleH;
        const size_t first = static_cast<size_t>((pg - 1) * rowsPerPage);
        for (size_t r = first; r < s.Rows.size() && r < first + static_cast<size_t>(rowsPerPage); ++r) {
            x = area.left();
            for (size_t c = 0; c < widths.size(); ++c) {
                const QRect cell(x, y, widths[c], lineH);
                p.drawRect(cell);
                p.drawText(cell.adjusted(pad, 0, -pad, 0), static_cast<int>(s.Aligns[c] | Qt::AlignVCenter),
                           s.Rows[r].value(static_cast<qsizetype>(c)));
                x += widths[c];
            }
            y += lineH;
        }
        int fy = area.bottom() - footerH + lineH / 2;
        for (const QString& f : PageFooterLeft) {
            p.drawText(QRect(area.left(), fy, area.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter, Expand(f, when, pg));
            fy += lineH;
        }
        fy = area.bottom() - footerH + lineH / 2;
        for (const QString& f : PageFooterCenter) {
            p.drawText(QRect(area.left(), fy, area.width(), lineH), Qt::AlignCenter, Expand(f, when, pg));
            fy += lineH;
        }
    }
    p.end();
    return pages;
}

QPrintPreviewDialog* TPrintDBGridEh::Preview(QWidget* parent) {
    auto* dialog = new QPrintPreviewDialog(parent);
    dialog->setObjectName(QStringLiteral("PrintDBGridEh1Preview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    const Snapshot snapshot = Snap();
    const DateAndTime when = DateAndTime::Now();
    QPointer<TPrintDBGridEh> self(this);
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [self, snapshot, when](QPrinter* printer) {
        if (self)
            self->PrintTo(*printer, snapshot, when);
    });
    dialog->show();
    return dialog;
}
