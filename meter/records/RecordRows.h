#pragma once

#include <QString>
#include <memory>

class RecordColumns;

// The committed rows of a record table at one moment, as a print keeps them while the table goes
// on: rows recorded after it, or the table emptied, leave it as it was. It shares the table's
// values, so taking one copies nothing however long the table; the table copies them only when
// it changes a row that one of these holds. Cheap to copy.
class RecordRows {
public:
    RecordRows() = default; // no rows

    int Count() const { return FCount; }
    // RecordColumns::DisplayText of a row as it was; empty outside the rows held.
    QString DisplayText(int row, int column) const;

private:
    friend class RecordTable;
    RecordRows(std::shared_ptr<const RecordColumns> values, int count)
        : FValues(std::move(values)), FCount(count) {}

    std::shared_ptr<const RecordColumns> FValues;
    int FCount = 0;
};
