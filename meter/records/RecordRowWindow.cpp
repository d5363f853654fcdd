/*
 * Keeps a slice of a record table in step with the views: row numbers are shifted by FTop, and
 * FRows, the count the views were told, follows WantedRows through insert, remove or reset
 * signals. SetSource, SetTop and SetSize move or resize the slice. Insertions above the slice
 * shift FTop so the same rows stay shown. Removals, moves and layout changes restart the slice at
 * row 0.
 */
#include "meter/records/RecordRowWindow.h"

#include "meter/records/RecordTable.h"

#include <algorithm>

RecordRowWindow::RecordRowWindow(QObject* parent) : QAbstractTableModel(parent) {}

void RecordRowWindow::SetSource(RecordTable* table) {
    // The disconnect and reconnect sit inside one reset, so views never read the new table under
    // the old row count.
    beginResetModel();
    if (FSource)
        disconnect(FSource, nullptr, this, nullptr);
    FSource = table;
    FTop = 0;
    if (FSource) {
        connect(FSource, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { SourceRowsInserted(first, last); });
        connect(FSource, &QAbstractItemModel::dataChanged, this, &RecordRowWindow::SourceDataChanged);
        connect(FSource, &QAbstractItemModel::headerDataChanged, this,
                &RecordRowWindow::SourceHeaderDataChanged);
        connect(FSource, &QAbstractItemModel::modelAboutToBeReset, this,
                &RecordRowWindow::SourceAboutToBeReset);
        connect(FSource, &QAbstractItemModel::modelReset, this, &RecordRowWindow::SourceReset);
        // A record table only appends rows or empties itself; anything else starts the window afresh.
        const auto restart = [this] {
            SourceAboutToBeReset();
            SourceReset();
        };
        connect(FSource, &QAbstractItemModel::rowsRemoved, this, restart);
        connect(FSource, &QAbstractItemModel::rowsMoved, this, restart);
        connect(FSource, &QAbstractItemModel::layoutChanged, this, restart);
        // The QPointer already reads null here, so data and columnCount return nothing while the
        // row count drops to zero inside a reset.
        connect(FSource, &QObject::destroyed, this, [this] {
            beginResetModel();
            FTop = 0;
            FRows = 0;
            endResetModel();
        });
    }
    // Counted after FTop is zeroed, so a new table shows from its first row.
    FRows = WantedRows();
    endResetModel();
    emit SourceRowsChanged();
}

int RecordRowWindow::SourceRows() const {
    return FSource ? FSource->rowCount() : 0;
}

int RecordRowWindow::WantedRows() const {
    // Example: 100 table rows, FTop 90 and FSize 64 give 10 rows; an FTop past the table gives 0.
    return std::clamp(SourceRows() - FTop, 0, FSize);
}

int RecordRowWindow::WindowRow(int sourceRow) const {
    const int row = sourceRow - FTop;
    return row >= 0 && row < FRows ? row : -1;
}

void RecordRowWindow::SetTop(int top) {
    // Top is at most the last row, so a non-empty table always shows at least one row; an empty
    // table gives 0.
    top = std::clamp(top, 0, std::max(0, SourceRows() - 1));
    if (top == FTop)
        return;
    FTop = top;
    FitRows();
    // Every row that stays in the window now maps to a different table row.
    AllShownRowsChanged();
}

void RecordRowWindow::SetSize(int rows) {
    rows = std::max(1, rows);
    if (rows == FSize)
        return;
    FSize = rows;
    // Rows that stay keep their table rows, so only the count changes and no data signal is sent.
    FitRows();
}

void RecordRowWindow::FitRows() {
    const int wanted = WantedRows();
    // Rows are added or removed only at the tail, so window rows that stay keep their indices.
    if (wanted > FRows) {
        beginInsertRows(QModelIndex(), FRows, wanted - 1);
        FRows = wanted;
        endInsertRows();
    } else if (wanted < FRows) {
        beginRemoveRows(QModelIndex(), wanted, FRows - 1);
        FRows = wanted;
        endRemoveRows();
    }
}

void RecordRowWindow::AllShownRowsChanged() {
    if (FRows == 0)
        return;
    emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, FRows - 1);
}

void RecordRowWindow::SourceRowsInserted(int first, int last) {
    // Example: FTop 10 and FRows 64; inserting 3 rows at row 5 moves FTop to 13, while an insert
    // at row 80 only fills free room in a window that is not full.
    if (first < FTop + FRows) {
        // Rows put before or among the shown ones: every shown row may have changed.
        const int added = last - first + 1;
        if (first < FTop)
            FTop += added; // keep showing the same rows
        FitRows();
        AllShownRowsChanged();
    } else {
        FitRows();
    }
    // Sent for every insert, shown or not, because the table's length sets the scroll range.
    emit SourceRowsChanged();
}

void RecordRowWindow::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles) {
    // Clips the changed range to the shown rows and shifts it by FTop; columns pass through
    // unchanged.
    const int first = std::max(topLeft.row(), FTop);
    const int last = std::min(bottomRight.row(), FTop + FRows - 1);
    if (first <= last)
        emit dataChanged(index(first - FTop, topLeft.column()), index(last - FTop, bottomRight.column()),
                         roles);
}

void RecordRowWindow::SourceHeaderDataChanged(Qt::Orientation orientation, int first, int last) {
    // Columns are the same in the window and the table.
    if (orientation == Qt::Horizontal) {
        emit headerDataChanged(orientation, first, last);
        return;
    }
    first = std::max(first, FTop);
    last = std::min(last, FTop + FRows - 1);
    if (first <= last)
        emit headerDataChanged(orientation, first - FTop, last - FTop);
}

void RecordRowWindow::SourceAboutToBeReset() {
    beginResetModel();
}

void RecordRowWindow::SourceReset() {
    FTop = 0;
    FRows = WantedRows();
    endResetModel();
    emit SourceRowsChanged();
}

int RecordRowWindow::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FRows;
}

int RecordRowWindow::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !FSource ? 0 : FSource->columnCount();
}

QVariant RecordRowWindow::data(const QModelIndex& index, int role) const {
    if (!FSource || !index.isValid() || index.row() >= FRows)
        return QVariant();
    return FSource->data(FSource->index(FTop + index.row(), index.column()), role);
}

QVariant RecordRowWindow::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!FSource)
        return QVariant();
    // Vertical sections are window rows and need FTop added; horizontal ones are columns.
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= FRows)
            return QVariant();
        section += FTop;
    }
    return FSource->headerData(section, orientation, role);
}
