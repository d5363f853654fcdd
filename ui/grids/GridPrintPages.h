#pragma once

#include "meter/clock/DateAndTime.h"
#include "meter/records/RecordRows.h"

#include <QRect>
#include <QStringList>
#include <vector>

class QPainter;
class QPrinter;

// The pages of one print of a record grid: its rows, column titles, widths and alignments, the
// page header and footer texts and the time of printing, all as they were when it was made. It
// lays them out on a printer (the rows a page takes, the number of pages) at once, and paints any
// one page on its own: a preview paints only the pages in sight, a print goes page by page, both
// with this same code.
class GridPrintPages {
public:
    QStringList Titles;      // "Upper|Lower" for a two-level title
    std::vector<int> Widths; // screen pixels
    std::vector<Qt::Alignment> Aligns;
    std::vector<int> Columns; // the table column each grid column shows, -1 for none
    RecordRows Rows;
    QStringList HeaderCenter;
    QStringList FooterLeft;
    QStringList FooterCenter;
    double TopMarginMM = 10.0;
    double BottomMarginMM = 10.0;
    DateAndTime When;

    // Where everything goes on the pages of one printer, in its device pixels.
    struct Layout {
        QRect Area; // the printable area, its top left the painter's origin
        int LineH = 0;
        int HeaderH = 0;
        int FooterH = 0;
        int TitleH = 0;
        int RowsPerPage = 1;
        int Pages = 1;
        int Pad = 0;
        std::vector<int> Widths;
    };

    // The text of a cell as printed.
    QString Cell(int row, int column) const;
    // Sets the printer's margins and lays the rows out on its pages.
    Layout LayOut(QPrinter& printer) const;
    // Paints page `page` (1-based) as the printer prints it, the painter's origin at the top left
    // of the printable area.
    void PaintPage(QPainter& p, const Layout& layout, int page) const;

    // Puts the date, time and page number in place of "&[date]", "&[time]" and "&[Page]".
    static QString Expand(const QString& text, const DateAndTime& when, int page);
};
