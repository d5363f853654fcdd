#pragma once

#include <QObject>

class CommandGate;
class MeterCommands;
class QToolButton;
class TRibbon;

// The tab "    Range    ": automatic and manual range, in the bar "Range  Setting".
class RangeTabControls : public QObject {
    Q_OBJECT
public:
    RangeTabControls(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate, QObject* parent = nullptr);

    QToolButton* btnRange_AutoModel = nullptr;
    QToolButton* btnRange_ManulModel = nullptr;
};
