#include "ui/ribbon/TRibbonEdit.h"

#include <QKeyEvent>

TRibbonEdit::TRibbonEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
}

void TRibbonEdit::keyPressEvent(QKeyEvent* event) {
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (KeyPress && !shortcut && Refused(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TRibbonEdit::Refused(const QString& text) const {
    // One key may bring several characters (a compose sequence, a character beyond 16 bits as
    // two halves): the key is refused when any of them is.
    for (const QChar key : text) {
        const bool typed =
            key.isPrint() || key.isSurrogate() || key == QLatin1Char('\r') || key == QLatin1Char('\n');
        if (typed && KeyPress(key).isNull())
            return true;
    }
    return false;
}
