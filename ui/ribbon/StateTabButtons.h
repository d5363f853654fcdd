#pragma once

#include <QObject>

class CommandGate;
class MeterCommands;
class QToolButton;
class TRibbon;

// The two buttons of the tab "  State Of Device  " (a tab that is never shown): they ask the
// meter for its memory state and its identity.
class StateTabButtons : public QObject {
    Q_OBJECT
public:
    StateTabButtons(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate, QObject* parent = nullptr);

    QToolButton* dxbtnMemory = nullptr;
    QToolButton* dxBarLargeButton2 = nullptr;
};
