#pragma once

#include <QString>
#include <stdexcept>

// A table operation that cannot be done: an unknown column, no current row, a text that does not
// convert to the column's type. The message is meant for the application's error box.
class RecordTableError : public std::runtime_error {
public:
    explicit RecordTableError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};
