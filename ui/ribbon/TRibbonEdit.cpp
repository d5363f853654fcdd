#include "ui/ribbon/TRibbonEdit.h"

#include <QKeyEvent>

TRibbonEdit::TRibbonEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
}

void TRibbonEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (KeyPress && !shortcut && text.size() == 1) {
        const QChar key = text.at(0);
        const bool typed = key.isPrint() || key == QLatin1Char('\r') || key == QLatin1Char('\n');
        if (typed && KeyPress(key).isNull()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
