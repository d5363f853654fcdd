#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class RecordTable;

// The rows of a record table that a grid shows at a time: at most Size() rows from row Top() on.
// The grid's views see only these rows, so what they keep and recompute per row (header sections
// and their positions, selection) stays as small as the screen, however long the table grows;
// scrolling moves the window instead of the views.
//
// Row r of the window is row Top() + r of the table. Every change of the table reaches the views
// as the change of the window rows it touches; moving the window tells them that every row they
// show changed.
class RecordRowWindow : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordRowWindow(QObject* parent = nullptr);

    void SetSource(RecordTable* table);
    RecordTable* Source() const { return FSource; }

    int Top() const { return FTop; }
    int Size() const { return FSize; }
    // The rows of the whole table.
    int SourceRows() const;
    // Moves the window to start at table row top (kept within the table).
    void SetTop(int top);
    // The most rows the window holds (at least 1).
    void SetSize(int rows);

    // The table row of window row `row`, and the window row of table row `sourceRow` (-1 when the
    // window does not hold it).
    int SourceRow(int row) const { return FTop + row; }
    int WindowRow(int sourceRow) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The table grew or was emptied: the scroll range of the grid changes.
    void SourceRowsChanged();

private:
    int WantedRows() const;
    // Brings the window's row count to what the table and Top() give, telling the views.
    void FitRows();
    void AllShownRowsChanged();
    void SourceRowsInserted(int first, int last);
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);
    void SourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void SourceAboutToBeReset();
    void SourceReset();

    QPointer<RecordTable> FSource; // the table may go before the grid when a window closes
    int FTop = 0;
    int FSize = 64;
    int FRows = 0; // the rows the views know
};
