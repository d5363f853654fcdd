#pragma once

#include "meter/clock/DateAndTime.h"

#include <QObject>
#include <QStringList>
#include <vector>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;
class TDBGridEh;

// The grid printer: renders the rows of a record grid into pages with the grid's titles and
// column widths, a page header and a page footer, and shows them in a print preview.
class TPrintDBGridEh : public QObject {
    Q_OBJECT
public:
    explicit TPrintDBGridEh(QObject* parent = nullptr);

    // The rows and columns of a grid at one moment; the preview keeps showing them.
    struct Snapshot {
        QStringList Titles;
        std::vector<int> Widths;
        std::vector<Qt::Alignment> Aligns;
        std::vector<QStringList> Rows;
    };

    TDBGridEh* DBGridEh = nullptr;
    QStringList PageHeaderCenter{QStringLiteral("QV560B  DataRecord"), QStringLiteral("  ")};
    QStringList PageFooterLeft;
    QStringList PageFooterCenter;
    double TopMarginMM = 10.0;
    double BottomMarginMM = 10.0;

    Snapshot Snap() const;
    // Renders the snapshot into the printer, printed at `when`; returns the number of pages.
    int PrintTo(QPrinter& printer, const Snapshot& snapshot, const DateAndTime& when) const;
    // Renders the grid's rows as they are now into a preview window that is not modal and frees
    // itself when closed.
    QPrintPreviewDialog* Preview(QWidget* parent);

    // Puts the date, time and page number in place of "&[date]", "&[time]" and "&[Page]".
    static QString Expand(const QString& text, const DateAndTime& when, int page);
};
