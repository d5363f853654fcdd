#pragma once

#include <QLineEdit>
#include <functional>

// An edit item of the ribbon. With a key filter, every typed character (printable, or Enter) goes
// through it first; a key any of whose characters it turns into the null character is discarded.
// Editing keys (Backspace, Delete, arrows) and shortcuts pass untouched.
class TRibbonEdit : public QLineEdit {
    Q_OBJECT
public:
    TRibbonEdit(const QString& name, QWidget* parent = nullptr);

    std::function<QChar(QChar key)> KeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Refused(const QString& text) const;
};
