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

    explicit PrintPageView(QWidget* parent = nullptr);

    // Shows these pages, the current page kept where it still exists.
    void SetPages(Pages pages);
    int PageCount() const { return FPages.Count; }
    // The page most in sight (1-based; 0 when there are none), and bringing a page to the top.
    int CurrentPage() const;
    void SetCurrentPage(int page);

    // 1: the paper at its own size on the screen. Setting a factor ends fitting.
    double ZoomFactor() const;
    void SetZoomFactor(double factor);
    void SetFit(Fit fit);
    Fit Fitting() const { return FFit; }
    // Two pages side by side.
    void SetFacing(bool facing);
    bool Facing() const { return FColumns == 2; }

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
    // Zooms by FFit, or to factor when it is above 0, the current page kept in sight.
    void Relayout(double factor = 0);
    void UpdateScrollBars();
    void PaintPage(QPainter& p, int page, const QRect& onScreen, const QRect& exposed) const;
    void CheckCurrentPage();

    Pages FPages;
    Fit FFit = Fit::Width;
    double FFactor = 1.0;
    int FColumns = 1;
    int FLaidColumns = 1; // the columns the scroll bars were set for
    int FCurrent = 0;     // last reported by CurrentPageChanged
};
