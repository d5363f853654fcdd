#pragma once

#include <QDialog>

class QLabel;

// The About box: product and version labels in a bevelled panel, and an OK button. product and
// version are the box's own texts (empty: the caller sets the labels).
class TAboutFrm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutFrm(const QString& product = QString(), const QString& version = QString(),
                       QWidget* parent = nullptr);

    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
};

// The About box while it is shown; null otherwise.
inline TAboutFrm* AboutFrm = nullptr;
