#pragma once

#include <QString>
#include <QStringView>
#include <stdexcept>

// A table operation that cannot be done: an unknown column, no current row, a text that does not
// convert to the column's type. The message is meant for the application's error box.
class RecordTableError : public std::runtime_error {
public:
    explicit RecordTableError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }

    // A value quoted for a message: 'text', or for a long text (a line of a file without
    // separators, say) its first characters, an ellipsis and its length, so that the message box
    // stays small.
    static QString Quote(QStringView text) {
        constexpr qsizetype Shown = 40;
        if (text.size() <= Shown + 10)
            return QLatin1Char('\'') + text.toString() + QLatin1Char('\'');
        const qsizetype cut = text.at(Shown - 1).isHighSurrogate() ? Shown - 1 : Shown;
        return QLatin1Char('\'') + text.left(cut).toString() +
               QStringLiteral("\u2026' (%1 characters)").arg(text.size());
    }
};
