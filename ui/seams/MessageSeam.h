#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// The one way the program shows a message box. Tests install a handler that answers instead of a
// person; the program shows real boxes.
class MessageSeam {
public:
    enum class Kind { Plain, Information, Warning, Error, Confirmation };
    using Handler = std::function<QMessageBox::StandardButton(Kind kind, const QString& caption,
                                                              const QString& text,
                                                              QMessageBox::StandardButtons buttons)>;

    // Caption of plain message boxes and of the error box.
    static void SetApplicationTitle(const QString& title);
    static QString ApplicationTitle();

    // Installs a handler in place of real boxes (nullptr restores them).
    static void SetHandler(Handler handler);

    // A plain box with the application title as caption and an OK button.
    static void ShowMessage(const QString& text, QWidget* parent = nullptr);
    // A typed message dialog; returns the button chosen. Enter chooses defaultButton (when none is
    // given, the box's own choice).
    static QMessageBox::StandardButton
    MessageDlg(const QString& text, Kind kind, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
               QWidget* parent = nullptr, QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // The application's error box: the message with a full stop added after a letter or digit.
    static void ShowError(const QString& message, QWidget* parent = nullptr);
    static QString ErrorText(const QString& message);

private:
    static QMessageBox::StandardButton
    Show(Kind kind, const QString& caption, const QString& text, QMessageBox::StandardButtons buttons,
         QWidget* parent, QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};
