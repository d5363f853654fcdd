/*
 * Reads a snapshot row's text from the shared values, empty past its count.
 */
#include "meter/records/RecordRows.h"

#include "meter/records/RecordColumns.h"

QString RecordRows::DisplayText(int row, int column) const {
    if (!FValues || row < 0 || row >= FCount)
        return QString();
    return FValues->DisplayText(row, column);
}
