/*
 * Routes every message box through one private Show, which asks the installed handler when there
 * is one and otherwise runs a modal QMessageBox. The title and the handler are file-wide state
 * shared by every call; until a title is set, plain and error boxes have an empty caption.
 */
#include "ui/seams/MessageSeam.h"

namespace {
QString gTitle;
MessageSeam::Handler gHandler;
} // namespace

void MessageSeam::SetApplicationTitle(const QString& title) { gTitle = title; }
QString MessageSeam::ApplicationTitle() { return gTitle; }
void MessageSeam::SetHandler(Handler handler) { gHandler = std::move(handler); }

void MessageSeam::ShowMessage(const QString& text, QWidget* parent) {
    Show(Kind::Plain, gTitle, text, QMessageBox::Ok, parent);
}

QMessageBox::StandardButton MessageSeam::MessageDlg(const QString& text, Kind kind,
                                                    QMessageBox::StandardButtons buttons, QWidget* parent,
                                                    QMessageBox::StandardButton defaultButton) {
    // Plain boxes take the application title; the other kinds take a fixed English caption, which
    // a handler receives too.
    QString caption;
    switch (kind) {
    case Kind::Information:
        caption = QStringLiteral("Information");
        break;
    case Kind::Warning:
        caption = QStringLiteral("Warning");
        break;
    case Kind::Error:
        caption = QStringLiteral("Error");
        break;
    case Kind::Confirmation:
        caption = QStringLiteral("Confirm");
        break;
    case Kind::Plain:
        caption = gTitle;
        break;
    }
    return Show(kind, caption, text, buttons, parent, defaultButton);
}

QString MessageSeam::ErrorText(const QString& message) {
    // Code order decides: letters and digits lie above '.', so "Port closed" becomes "Port
    // closed.", while "Done." and "Stop!" stay as they are ('!' lies below '.'); an empty message
    // stays empty.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void MessageSeam::ShowError(const QString& message, QWidget* parent) {
    // The error box keeps the application title as its caption, not the word "Error".
    Show(Kind::Error, gTitle, ErrorText(message), QMessageBox::Ok, parent);
}

QMessageBox::StandardButton MessageSeam::Show(Kind kind, const QString& caption, const QString& text,
                                              QMessageBox::StandardButtons buttons, QWidget* parent,
                                              QMessageBox::StandardButton defaultButton) {
    if (gHandler)
        return gHandler(kind, caption, text, buttons);
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setStandardButtons(buttons);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    switch (kind) {
    case Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Kind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case Kind::Plain:
        break;
    }
    // With standard buttons, exec returns the button pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
