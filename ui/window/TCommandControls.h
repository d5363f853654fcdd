#pragma once

#include <QObject>

class FreqDutyTabControls;
class QWidget;
class RangeTabControls;
class SaveDataTabControls;
class StateTabButtons;
class TMainCore;
class TRibbon;
class TSetRangeCodeFrm;
class ValueModelTabControls;

// The window side of the meter commands: binds the command tabs of the ribbon to the core's
// MeterCommands, shows the messages of the commands (those of the toolbar's "Hold", "Hz%", "Peak"
// and "Max Min", which the window binds as it creates them, too) and the manual-range dialog, and
// hands every change of the active ribbon tab to the core.
class TCommandControls : public QObject {
    Q_OBJECT
public:
    TCommandControls(QWidget& window, TMainCore& core, TRibbon& ribbon);
    ~TCommandControls() override;

    RangeTabControls* RangeTab = nullptr;
    ValueModelTabControls* ValueModelTab = nullptr;
    SaveDataTabControls* SaveDataTab = nullptr;
    StateTabButtons* StateTab = nullptr;
    FreqDutyTabControls* FreqDutyTab = nullptr; // null in models without the tab "FREQ And DUTY"

    // The manual-range dialog while it is open, else null.
    TSetRangeCodeFrm* SetRangeCodeFrm = nullptr;

private:
    QWidget& FWindow;
};
