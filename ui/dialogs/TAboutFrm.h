#pragma once

#include <QDialog>

class QLabel;

// The About box: product and version labels in a bevelled panel, and an OK button.
class TAboutFrm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget* parent = nullptr);

    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
};
