/*
 * Holds a record table's rows in a shared RecordColumns store and presents them as a Qt table
 * model, with a cursor (FCurrent) choosing the row the setters write. Append, Post, First, Next
 * and MoveTo move the cursor, note what changed and call Publish. Publish turns the pending state
 * (a reset, new rows, a dirty row range, an indicator move) into model signals unless
 * DisableControls has suspended it, so the views' FViewRows can lag FRowCount. Rows hands out
 * snapshots sharing the store, and Writable copies the store before writing a row that a snapshot
 * may still hold.
 */
#include "meter/records/RecordTable.h"

#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordColumns.h"
#include "meter/records/RecordTableError.h"

#include <algorithm>
#include <cstdlib>

RecordTable::RecordTable(const QString& name, std::vector<FieldDef> fields, QObject* parent)
    : QAbstractTableModel(parent), FFields(std::move(fields)),
      FValues(std::make_shared<RecordColumns>(FFields)) {
    setObjectName(name);
}

// Case-insensitive linear search; the first match wins, -1 when none.
int RecordTable::FieldIndex(const QString& name) const {
    for (size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

RecordField RecordTable::FieldByName(const QString& name) {
    const int i = FieldIndex(name);
    if (i < 0)
        throw RecordTableError(QStringLiteral("%1: Field '%2' not found").arg(Name(), name));
    return RecordField(*this, i);
}

void RecordTable::Open() { FActive = true; }

void RecordTable::Append() {
    if (!FActive)
        throw RecordTableError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
    // Commits any row still being filled, so at most one row is in filling state, always the last.
    Post();
    FValues->AppendRow(); // past every row handed out: it needs no copy
    ++FRowCount;
    // Until Post, RecordCount leaves this row out and its header shows an asterisk.
    FFilling = true;
    FEof = false;
    SetCurrent(FRowCount - 1);
    Publish();
    if (AfterScroll)
        AfterScroll(*this);
}

void RecordTable::Post() {
    if (!FFilling)
        return;
    FFilling = false;
    // The cursor stays put, but its indicator changes from the asterisk to the arrow, so its
    // section must be redrawn.
    FCurrentMoved = true;
    Publish();
}

// A row being filled is no record yet: 5 rows with the last being filled count as 4.
int RecordTable::RecordCount() const { return FRowCount - (FFilling ? 1 : 0); }

void RecordTable::First() {
    Post();
    // On an empty table only FEof is raised; the cursor stays and no hook runs.
    if (FRowCount == 0) {
        FEof = true;
        return;
    }
    FEof = false;
    SetCurrent(0);
    Publish();
    if (AfterScroll)
        AfterScroll(*this);
}

void RecordTable::Next() {
    Post();
    // At the last row Next sets FEof and leaves the cursor there, ending a First/Next loop on the
    // last row.
    if (FCurrent + 1 >= FRowCount) {
        FEof = true;
        return;
    }
    SetCurrent(FCurrent + 1);
    Publish();
    if (AfterScroll)
        AfterScroll(*this);
}

void RecordTable::MoveTo(int row) {
    // Out-of-range rows are ignored without even committing a row being filled.
    if (row < 0 || row >= FRowCount)
        return;
    Post();
    // Moving to the current row still commits it, but no hook runs.
    if (row == FCurrent)
        return;
    FEof = false;
    SetCurrent(row);
    Publish();
    if (AfterScroll)
        AfterScroll(*this);
}

void RecordTable::EmptyDataSet() {
    // The store is replaced rather than cleared, so snapshots keep their rows and FSharedRows can
    // drop to zero.
    FValues = std::make_shared<RecordColumns>(FFields); // rows handed out keep the old values
    FSharedRows = 0;
    FRowCount = 0;
    FCurrent = -1;
    FFilling = false;
    FEof = true;
    // The views get a full reset at the next publish rather than a row removal.
    FViewReset = true;
    FCurrentMoved = true;
    Publish();
}

// Counted, so nested pairs publish only at the outermost enable.
void RecordTable::DisableControls() { ++FDisableCount; }

void RecordTable::EnableControls() {
    if (FDisableCount == 0)
        return;
    if (--FDisableCount == 0)
        Publish();
}

void RecordTable::EnableControls(const std::function<void()>& betweenSlices) {
    // A view takes a while per row it is told of (a table view's row header keeps an entry per
    // row): millions at once would hold the window for a second.
    constexpr int Slice = 250000;
    // Only at the outermost enable and without a pending reset, which would hand over all rows at
    // once anyway. Example: 600000 new rows give two slices of 250000 with the callback after
    // each, and Publish inserts the last 100000.
    if (FDisableCount == 1 && betweenSlices && !FViewReset) {
        while (FRowCount - FViewRows > Slice) {
            beginInsertRows(QModelIndex(), FViewRows, FViewRows + Slice - 1);
            FViewRows += Slice;
            endInsertRows();
            betweenSlices();
        }
    }
    EnableControls();
}

void RecordTable::SetCurrent(int row) {
    FCurrent = row;
    FCurrentMoved = true;
}

void RecordTable::Publish() {
    // While suspended, everything stays pending in the flags and the dirty range.
    if (FDisableCount > 0)
        return;
    // A reset covers new rows and dirty cells, so these are cleared rather than signalled.
    if (FViewReset) {
        beginResetModel();
        FViewRows = FRowCount;
        FViewReset = false;
        FDirtyFirst = FDirtyLast = -1;
        FViewCurrent = -1; // a reset view draws every row afresh, the indicator included
        endResetModel();
    } else if (FRowCount > FViewRows) {
        beginInsertRows(QModelIndex(), FViewRows, FRowCount - 1);
        FViewRows = FRowCount;
        endInsertRows();
    }
    if (FDirtyFirst >= 0) {
        // Clipped to the rows the views know; later rows reach them as inserted rows.
        const int last = std::min(FDirtyLast, FViewRows - 1);
        if (FDirtyFirst <= last)
            emit dataChanged(index(FDirtyFirst, 0), index(last, columnCount() - 1));
        FDirtyFirst = FDirtyLast = -1;
    }
    if (FCurrentMoved) {
        FCurrentMoved = false;
        const int before = FViewCurrent;
        // A cursor beyond the rows the views know is shown nowhere.
        FViewCurrent = FCurrent < FViewRows ? FCurrent : -1;
        IndicatorMoved(before, FViewCurrent);
        emit CurrentRowChanged(FCurrent);
    }
}

// The row indicator is drawn in the current row's header section only: tell the views about the
// section it left and the one it is in now (the same one when a row being filled is committed),
// never about the rows in between. One signal when the two are neighbours, as when a row is appended.
void RecordTable::IndicatorMoved(int from, int to) {
    const auto shown = [this](int section) { return section >= 0 && section < FViewRows; };
    // Example: 4 to 5, as an append gives, is one signal over 4..5; 2 to 9 gives two
    // single-section signals.
    if (shown(from) && shown(to) && std::abs(from - to) <= 1) {
        emit headerDataChanged(Qt::Vertical, std::min(from, to), std::max(from, to));
        return;
    }
    if (shown(from))
        emit headerDataChanged(Qt::Vertical, from, from);
    if (shown(to))
        emit headerDataChanged(Qt::Vertical, to, to);
}

void RecordTable::CellChanged(int row, int /*column*/) {
    if (row >= FViewRows)
        return; // the views learn of it when the row is inserted
    // Dirty rows merge into one range: changes to rows 3 and 7 mark 3..7.
    FDirtyFirst = FDirtyFirst < 0 ? row : std::min(FDirtyFirst, row);
    FDirtyLast = std::max(FDirtyLast, row);
    Publish();
}

void RecordTable::CheckCurrent() const {
    if (FCurrent < 0)
        throw RecordTableError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(Name()));
}

void RecordTable::CheckColumn(int column) const {
    if (column < 0 || column >= FieldCount())
        throw RecordTableError(QStringLiteral("%1: Field index out of range").arg(Name()));
}

RecordRows RecordTable::Rows() {
    const int rows = RecordCount();
    // Rows below FSharedRows may be held by a snapshot. The row being filled is left out, so
    // writing it never copies the store.
    FSharedRows = std::max(FSharedRows, rows);
    return RecordRows(FValues, rows);
}

RecordColumns& RecordTable::Writable(int row) {
    // Someone keeps this row as it was: the table goes on with a copy of its own.
    if (row < FSharedRows && FValues.use_count() > 1) {
        FValues = std::make_shared<RecordColumns>(*FValues);
        FSharedRows = 0;
    }
    return *FValues;
}

void RecordTable::SetNull(int column) {
    CheckCurrent();
    CheckColumn(column);
    Writable(FCurrent).SetNull(FCurrent, column);
    CellChanged(FCurrent, column);
}

void RecordTable::SetInteger(int column, qint64 value) {
    CheckCurrent();
    CheckColumn(column);
    // Integer columns store the value as 32 bits, text columns its decimal text, and date-time
    // columns refuse it.
    switch (FFields[static_cast<size_t>(column)].Type) {
    case FieldType::Integer:
        Writable(FCurrent).SetInteger(FCurrent, column, static_cast<qint32>(value));
        CellChanged(FCurrent, column);
        return;
    case FieldType::String:
        SetText(column, QString::number(value));
        return;
    case FieldType::DateTime:
        break;
    }
    throw RecordTableError(QStringLiteral("%1: Field '%2' cannot take an integer")
                               .arg(Name(), FFields[static_cast<size_t>(column)].Name));
}

void RecordTable::SetDateTime(int column, const DateAndTime& value) {
    CheckCurrent();
    CheckColumn(column);
    switch (FFields[static_cast<size_t>(column)].Type) {
    case FieldType::DateTime:
        // An invalid date and time clears the cell instead of being stored.
        if (!value.IsValid()) {
            SetNull(column);
            return;
        }
        Writable(FCurrent).SetDateTime(FCurrent, column, value);
        CellChanged(FCurrent, column);
        return;
    case FieldType::String:
        SetText(column, LocaleFormats::DateTimeText(value));
        return;
    case FieldType::Integer:
        break;
    }
    throw RecordTableError(QStringLiteral("%1: Field '%2' cannot take a date and time")
                               .arg(Name(), FFields[static_cast<size_t>(column)].Name));
}

void RecordTable::SetText(int column, QStringView value) {
    CheckCurrent();
    CheckColumn(column);
    const FieldDef& f = FFields[static_cast<size_t>(column)];
    // Empty text clears the cell for every column type, so an empty field imports as null.
    if (value.isEmpty()) {
        SetNull(column);
        return;
    }
    switch (f.Type) {
    case FieldType::Integer: {
        bool ok = false;
        // Numeric and date text is parsed by the locale rules and stored typed; a failed parse
        // throws before the cell changes.
        const int v = LocaleFormats::ParseInteger(value, &ok);
        if (!ok)
            throw RecordTableError(
                QStringLiteral("%1 is not a valid integer value").arg(RecordTableError::Quote(value)));
        SetInteger(column, v);
        return;
    }
    case FieldType::DateTime: {
        const DateAndTime v = LocaleFormats::ParseDateTime(value);
        if (!v.IsValid())
            throw RecordTableError(
                QStringLiteral("%1 is not a valid date and time").arg(RecordTableError::Quote(value)));
        SetDateTime(column, v);
        return;
    }
    case FieldType::String:
        break;
    }
    StoreText(column, value);
}

void RecordTable::StoreText(int column, QStringView value) {
    // Text longer than the field's Size is cut: with Size 5, "Overload" is stored as "Overl".
    QStringView text = value.left(FFields[static_cast<size_t>(column)].Size);
    // A cut inside a character of two UTF-16 units would keep half of it: drop that half.
    if (text.size() < value.size() && !text.isEmpty() && text.back().isHighSurrogate() &&
        value.at(text.size()).isLowSurrogate())
        text.chop(1);
    // A false return from the store is reported as a full table, and the views hear of no change.
    if (!Writable(FCurrent).SetText(FCurrent, column, text))
        throw RecordTableError(QStringLiteral("%1: the table is full").arg(Name()));
    CellChanged(FCurrent, column);
}

// Views see FViewRows, so rows added while suspended stay out of sight until published.
int RecordTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FViewRows; }

int RecordTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FieldCount(); }

QVariant RecordTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= FViewRows || index.column() >= FieldCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return FValues->DisplayText(index.row(), index.column());
    return QVariant();
}

QVariant RecordTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < FieldCount() ? FFields[static_cast<size_t>(section)].Name : QVariant();
    // The row indicator: the current row, "*" while it is being filled.
    if (section == FCurrent)
        return FFilling ? QStringLiteral("*") : QStringLiteral("\u25B6");
    return QString();
}
