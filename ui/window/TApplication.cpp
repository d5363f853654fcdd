/*
 * Catches whatever escapes any event's delivery, shows its text (or a generic one) in the error
 * box, and reports the event as unhandled.
 */
#include "ui/window/TApplication.h"

#include "ui/seams/MessageSeam.h"

#include <exception>

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        MessageSeam::ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        MessageSeam::ShowError(QStringLiteral("Unknown error"));
    }
    return false;
}
