#pragma once

#include <QObject>
#include <QString>

// The parts of the main window's state that the decoders write and that are not the LCD panel or
// a chart: the page shown by the three page controls, the pulse-output panel's texts, whether the
// ribbon's Function tab is the active one and whether the ribbon shows its groups.
class WindowState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // 0: LCD panel, main table grid, record chart; 1: pulse-output panel, its grid, waveform chart.
    int PageIndex = 0;

    // The pulse-output panel pnl1.
    QString lblFreq;
    QString lblDuty;
    QString lblWidth;

    // Set by the window whenever the active ribbon tab changes.
    bool TabFunctionActive = true;

    void NotifyChanged() { emit Changed(); }

signals:
    void Changed();
};
