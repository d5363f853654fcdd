#pragma once

// Answers the next file dialog the program opens as a person would: the filter chosen on the file
// type box with the Home and Down keys (0: the filter the dialog opened with), then the name typed
// into the name field after Ctrl+A (nothing typed: the name the dialog offers is kept), and Enter. A name
// with a folder in front is typed in that folder, as if the person had gone there first. For the real dialog
// the program shows, so no file dialog handler may be installed.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace TypedFileDialog {

inline void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Ctrl+A, the text, Enter.
inline void Type(QWidget* field, const QString& text) {
    Key(field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        Key(field, 0, Qt::NoModifier, QString(c));
    Key(field, Qt::Key_Return);
}

// shownFilters (when given) receives the texts of the file type box, shownName the name the
// dialog offers.
inline void AnswerNext(int filter, const QString& typed, QStringList* shownFilters = nullptr,
                       QString* shownName = nullptr) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (types && shownFilters)
            for (int i = 0; i < types->count(); ++i)
                *shownFilters << types->itemText(i);
        if (types && filter > 0) {
            Key(types, Qt::Key_Home);
            for (int i = 1; i < filter; ++i)
                Key(types, Qt::Key_Down);
        }
        if (name && shownName)
            *shownName = name->text();
        if (name) {
            const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
            if (slash >= 0)
                dialog->setDirectory(typed.left(slash + 1));
            // A warning the dialog may show (a file not found) is closed, so that the test goes on;
            // a box of the program's, shown once the dialog has gone, is left to the test.
            QTimer::singleShot(0, [shown = QPointer<QFileDialog>(dialog)] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box && shown && box->parentWidget() == shown)
                    box->accept();
            });
            // Typed into the focused field, as a person types: the dialog then takes the name typed
            // alone, not together with a file it had selected.
            QApplication::setActiveWindow(dialog);
            name->setFocus();
            Type(name, typed.mid(slash + 1));
        }
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Cancels the next file dialog the program opens.
inline void CancelNext() {
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

} // namespace TypedFileDialog
