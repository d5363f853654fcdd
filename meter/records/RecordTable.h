#pragma once

#include "meter/clock/DateAndTime.h"
#include "meter/records/RecordColumns.h"
#include "meter/records/FieldDef.h"
#include "meter/records/RecordField.h"
#include "meter/records/RecordRows.h"

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// An in-memory record table: typed columns, rows in the order they were appended, a current row,
// every column possibly empty. It is the model behind a grid; while the views are suspended
// (DisableControls) the grid sees the table as it was, and the last EnableControls brings it up
// to date at once. The views are told only what changed: the rows appended, the cells set in rows
// they show, and the header sections the row indicator left and entered, so that a reading costs
// a grid the same at the millionth row as at the first.
//
// A row is first being filled (Append, then setting columns), then committed (Post, or the next
// Append or First). RecordCount counts committed rows only. Values are kept column by column
// (RecordColumns) so that a row costs a few dozen bytes; Rows() hands them out as they are now,
// shared, not copied.
class RecordTable : public QAbstractTableModel {
    Q_OBJECT
public:
    RecordTable(const QString& name, std::vector<FieldDef> fields, QObject* parent = nullptr);

    QString Name() const { return objectName(); }
    const std::vector<FieldDef>& Fields() const { return FFields; }
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    // Column index by name without regard to case; -1 when there is none.
    int FieldIndex(const QString& name) const;
    // The column by name without regard to case; throws RecordTableError when there is none.
    RecordField FieldByName(const QString& name);

    // Operations of the table.
    void Open();
    bool Active() const { return FActive; }
    void Append();
    void Post();
    int RecordCount() const;
    void First();
    void Next();
    bool Eof() const { return FEof; }
    void EmptyDataSet();
    // Makes row `row` (0-based) current, as a click in the grid does; commits a row being filled.
    void MoveTo(int row);
    void DisableControls();
    void EnableControls();
    // The same, for the end of a long import: when it is the last resume, the views learn of a
    // great many new rows a slice at a time, betweenSlices running after each slice (so that the
    // window can paint), then of the rest as EnableControls tells them.
    void EnableControls(const std::function<void()>& betweenSlices);
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // The current row (0-based), -1 when the table is empty.
    int RecNo() const { return FCurrent; }
    // Whether the current row is being filled (appended and not yet committed).
    bool Filling() const { return FFilling; }
    // All rows, committed or being filled.
    int StoredRows() const { return FRowCount; }
    // The committed rows as they are now, kept so whatever the table does next.
    RecordRows Rows();

    // Runs whenever another row becomes current, also when a row is appended (while it is being
    // filled).
    std::function<void(RecordTable&)> AfterScroll;

    // The cells of every row, committed or being filled, for writers and views: valid until the
    // table next changes.
    const RecordColumns& Values() const { return *FValues; }

    // Setting a cell of the current row; a String value is cut to the column's size. An empty
    // text leaves the cell empty.
    void SetNull(int column);
    void SetInteger(int column, qint64 value);
    // An invalid date and time leaves the cell empty.
    void SetDateTime(int column, const DateAndTime& value);
    // Converts the text to the column's type; throws RecordTableError when it does not convert.
    void SetText(int column, QStringView value);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The current row changed (not emitted while the views are suspended; EnableControls emits it).
    void CurrentRowChanged(int row);

private:
    void CheckCurrent() const;
    void CheckColumn(int column) const;
    void SetCurrent(int row);
    void CellChanged(int row, int column);
    void StoreText(int column, QStringView value);
    // The values, for a change of a cell of `row`.
    RecordColumns& Writable(int row);
    void Publish();
    void IndicatorMoved(int from, int to);

    std::vector<FieldDef> FFields;
    std::shared_ptr<RecordColumns> FValues;
    // Rows handed out by Rows() from FValues: while one of them is kept, FValues is copied before
    // such a row changes.
    int FSharedRows = 0;
    int FRowCount = 0;
    int FCurrent = -1;
    bool FFilling = false;
    bool FEof = true;
    bool FActive = false;
    int FDisableCount = 0;

    // What the views have been told: the rows they know, and what changed while suspended.
    int FViewRows = 0;
    bool FViewReset = false;
    int FDirtyFirst = -1;
    int FDirtyLast = -1;
    bool FCurrentMoved = false;
    int FViewCurrent = -1; // the row whose header section shows the indicator, -1 when none does
};

// Keeps a table's views from redrawing per column while a row is filled or the table walked;
// resumes them however the work ends.
class SuspendedViews {
public:
    explicit SuspendedViews(RecordTable& table) : FTable(table) { FTable.DisableControls(); }
    ~SuspendedViews() { FTable.EnableControls(); }
    SuspendedViews(const SuspendedViews&) = delete;
    SuspendedViews& operator=(const SuspendedViews&) = delete;

private:
    RecordTable& FTable;
};
