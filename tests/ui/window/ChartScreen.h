#pragma once

// The record chart as the window's backing store holds it, for the tests that compare what was
// painted with a full repaint of the same chart, in the locales whose numbers it draws.

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <ostream>

struct ChartLocale {
    const char* name;
    const char* cName;
    QLocale (*locale)();
};

inline void PrintTo(const ChartLocale& l, std::ostream* os) {
    *os << l.name;
}

inline const ChartLocale kChartLocales[] = {
    {"C", "C.UTF-8", &QLocale::c},
    {"de_DE", "de_DE.UTF-8", [] { return QLocale(QLocale::German, QLocale::Germany); }},
};

// The pixels of the widget as the window's backing store holds them: what was painted, part by
// part, not a fresh paint such as QWidget::grab() makes.
inline QImage OnScreen(QWidget* top, QWidget* widget) {
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Every event already posted, and those they post in turn (layouts, scene updates, paints), has
// been handled.
inline void HandlePostedEvents() {
    for (int round = 0; round < 50; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The pixels that differ and the box around them; -1 pixels for pictures of different sizes.
struct Difference {
    int Pixels = 0;
    QRect Box;
};

inline Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    if (a.size() != b.size()) {
        d.Pixels = -1;
        return d;
    }
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x]) {
                ++d.Pixels;
                d.Box |= QRect(x, y, 1, 1);
            }
    }
    return d;
}

inline std::ostream& operator<<(std::ostream& os, const Difference& d) {
    return os << d.Pixels << " pixels in the box (" << d.Box.x() << ", " << d.Box.y() << ") " << d.Box.width()
              << " x " << d.Box.height();
}
