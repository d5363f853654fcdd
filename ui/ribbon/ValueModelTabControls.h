#pragma once

#include <QObject>

class CommandGate;
class MeterCommands;
class QToolButton;
class TRibbon;
class TRibbonEdit;

// The tab " Value Model": the relative value, setting it and quitting relative mode, in the bar
// "Relative Value Mode".
class ValueModelTabControls : public QObject {
    Q_OBJECT
public:
    ValueModelTabControls(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate,
                          QObject* parent = nullptr);

    TRibbonEdit* cxedtRelValue = nullptr;
    QToolButton* btnSetRelativeValue = nullptr;
    QToolButton* btnQuitRelativeMode = nullptr;

private:
    void MirrorValue();

    MeterCommands& FCommands;
};
