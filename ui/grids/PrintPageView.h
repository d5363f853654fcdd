#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSize>
#include <functional>

// The pages of a print preview, one under the other or two side by side, on a grey ground. A page
// is painted only while it is in sight, by the code that prints it, so a preview of thousands of
// pages opens at once and costs what the pages in sight cost.
class PrintPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The pages shown: their number, the paper and the top left of its printable area in the
    // printer's device pixels at its resolution, and the painter of a page (1-based) whose origin
    // is the printable area's top left.
    struct Pages {
        int Count = 0;
        QSize Paper;
        QPoint Origin;
        int Dpi = 96;
        std::function<void(QPainter&, int page)> Paint;
    };
    enum class Fit { Width, Page, None };
    // One page in a row, or two side by side.
    enum class Spread { Single, Facing };

    explicit PrintPageView(QWidget* parent = nullptr);

    // Shows these pages, the current page kept where it still exists.
    void SetPages(Pages pages);
    const Pages& Shown() const { return FPages; }
    int PageCount() const { return FPages.Count; }
    // The first page of the row of pages most in sight (1-based; 0 when there are none), and
    // bringing a page's row to the top. A row brought to the top stays the current one while it is
    // in sight and the view is not scrolled, also where the view cannot scroll that far (the last
    // rows, several rows in sight at once); zooming and resizing keep it in sight.
    int CurrentPage() const;
    void SetCurrentPage(int page);

    // 1: the paper at its own size on the screen. Setting a factor ends fitting.
    double ZoomFactor() const;
    void SetZoomFactor(double factor);
    void SetFit(Fit fit);
    void SetSpread(Spread spread);
    // The pages in a row: 1, or 2 side by side.
    int PagesPerRow() const { return FColumns; }

    // Where a page (1-based) is in the viewport now.
    QRect PageRect(int page) const;

signals:
    void CurrentPageChanged(int page);
    void ZoomChanged(double factor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int Gap = 10; // pixels around and between pages
    // Viewport pixels per device pixel of the printer at a zoom factor.
    double ScaleAt(double factor) const;
    QSize PageSize() const; // a page on the screen
    int Rows() const;
    QSize ContentSize() const;
    int Left() const; // the first column's left edge, the pages centred when narrower than the view
    // Zooms by FFit, or to factor when it is above 0, with `columns` pages a row when above 0;
    // the current page kept in sight.
    void Relayout(double factor = 0, int columns = 0);
    // The scroll position of the top of a page's row.
    int RowTop(int page) const;
    bool RowInSight(int page) const;
    void ScrollTo(int value); // scrolls without ending the current page's hold
    void UpdateScrollBars();
    void PaintPage(QPainter& p, int page, const QRect& onScreen, const QRect& exposed) const;
    void CheckCurrentPage();

    Pages FPages;
    Fit FFit = Fit::Width;
    double FFactor = 1.0;
    int FColumns = 1;
    int FCurrent = 0; // last reported by CurrentPageChanged
    int FHeld = 0;    // the page brought to the top, until the view is scrolled
    bool FScrolling = false;
};
