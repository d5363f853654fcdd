#pragma once

#include <QWidget>

class QLabel;

// The pulse-output panel pnl1: frequency, duty and pulse width of the last pulse-output reading.
class TPulsePanel : public QWidget {
    Q_OBJECT
public:
    explicit TPulsePanel(QWidget* parent = nullptr);

    void SetTexts(const QString& freq, const QString& duty, const QString& width);

    QLabel* lblFreq = nullptr;
    QLabel* lblDuty = nullptr;
    QLabel* lblWidth = nullptr;
};
