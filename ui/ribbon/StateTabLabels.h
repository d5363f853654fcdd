#pragma once

#include <QObject>

class MemoryReplies;
class QLabel;
class TRibbon;

// The three labels of the tab "  State Of Device  " (a tab that is never shown): the memory state,
// the model text and the ID of the meter's replies.
class StateTabLabels : public QObject {
    Q_OBJECT
public:
    StateTabLabels(TRibbon& ribbon, MemoryReplies& replies, QObject* parent = nullptr);

    QLabel* dxlblState = nullptr;
    QLabel* lblModel = nullptr;
    QLabel* lblID = nullptr;

private:
    void Mirror();

    MemoryReplies& FReplies;
};
