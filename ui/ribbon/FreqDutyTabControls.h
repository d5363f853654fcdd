#pragma once

#include <QObject>

class CommandGate;
class MeterCommands;
class QToolButton;
class TRibbon;
class TRibbonEdit;

// The tab "FREQ And DUTY" of the models with pulse output: frequency, duty and "   Send   ", in
// the bar "    FREQ And DUTY    ".
class FreqDutyTabControls : public QObject {
    Q_OBJECT
public:
    FreqDutyTabControls(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate,
                        QObject* parent = nullptr);

    TRibbonEdit* edtFreq = nullptr;
    TRibbonEdit* edtDuty = nullptr;
    QToolButton* btnFreq = nullptr;

private:
    void MirrorValues();

    MeterCommands& FCommands;
};
