#pragma once

#include "meter/clock/DateAndTime.h"
#include "ui/grids/GridPrintPages.h"

#include <QObject>
#include <QStringList>

class GridPrintPreview;
class QWidget;
class TDBGridEh;

// The grid printer: prints the rows of a record grid with the grid's titles and column widths, a
// page header and a page footer, and shows them in a print preview.
class TPrintDBGridEh : public QObject {
    Q_OBJECT
public:
    explicit TPrintDBGridEh(QObject* parent = nullptr);

    TDBGridEh* DBGridEh = nullptr;
    QStringList PageHeaderCenter{QStringLiteral("QV560B  DataRecord"), QStringLiteral("  ")};
    QStringList PageFooterLeft;
    QStringList PageFooterCenter;
    double TopMarginMM = 10.0;
    double BottomMarginMM = 10.0;

    // The grid's rows and columns as they are now and the page texts, printed at `when`. The rows
    // are the table's own, shared: this costs nothing however long the table.
    GridPrintPages Pages(const DateAndTime& when) const;
    // Shows the grid's rows as they are now in a print preview window that is not modal and frees
    // itself when closed.
    GridPrintPreview* Preview(QWidget* parent);
};
