#pragma once

#include <QObject>

class CommandGate;
class MeterCommands;
class QToolButton;
class TRibbon;

// The tab "Save Data": storing the current reading in the meter and its auto-save, in the bar
// "Save Data Setting of Device".
class SaveDataTabControls : public QObject {
    Q_OBJECT
public:
    SaveDataTabControls(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate,
                        QObject* parent = nullptr);

    QToolButton* btnSaveCurrentData = nullptr;
    QToolButton* btnSartAutoSave = nullptr;
    QToolButton* dxbtnCloseSave = nullptr;
};
