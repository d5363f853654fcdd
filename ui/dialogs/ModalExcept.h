#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

// Runs a dialog as exec() does, in an event loop of its own until it closes, with the window
// under it taking no input, except that one widget of that window keeps taking the mouse and the
// keyboard. Qt's own modality blocks a whole window; the Read-ALL progress dialog must leave the
// toolbar's "DisConn" clickable, which ends the read.
class ModalExcept : public QObject {
    Q_OBJECT
public:
    // The dialog's result (QDialog::Accepted or Rejected). `window`: the window it blocks;
    // `open`: the widget there that stays usable (with its children).
    static int Exec(QDialog& dialog, QWidget* window, QWidget* open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ModalExcept(QWidget* window, QWidget* open) : FWindow(window), FOpen(open) {}
    bool Blocked(QObject* watched) const;

    QPointer<QWidget> FWindow;
    QPointer<QWidget> FOpen;
};
