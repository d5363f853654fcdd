#include "ui/dialogs/ModalExcept.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

int ModalExcept::Exec(QDialog& dialog, QWidget* window, QWidget* open) {
    ModalExcept filter(window, open); // filters until it is destroyed on return
    qApp->installEventFilter(&filter);
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.activateWindow();
    if (dialog.isVisible()) // closed while it was being shown: nothing to wait for
        loop.exec(QEventLoop::DialogExec);
    return dialog.result();
}

bool ModalExcept::Blocked(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !FWindow || widget->window() != FWindow)
        return false; // the dialog, its own message boxes and every other window go on
    return !FOpen || (widget != FOpen && !FOpen->isAncestorOf(widget));
}

bool ModalExcept::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        if (Blocked(watched)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::Close:
        // As under a modal dialog, the window is not closed while the dialog is open (nothing of
        // the program closes it meanwhile: its Close button takes no click).
        if (watched == FWindow) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}
