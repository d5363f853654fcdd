#pragma once

#include "meter/live/LcdPanelState.h"

#include <QWidget>
#include <array>

class QLabel;
class TLinearGauge;

// The LCD-style panel pnlLCD: the value and sign labels on the seven-segment font, the two
// pictures and the bar gauge cht1. It mirrors an LcdPanelState whenever that state changes.
class TLcdPanel : public QWidget {
    Q_OBJECT
public:
    explicit TLcdPanel(LcdPanelState& state, QWidget* parent = nullptr);

    // Brings every control up to date with the state.
    void Mirror();

    QWidget* Control(LcdControl c) const { return FControls[static_cast<size_t>(c)]; }
    TLinearGauge* Gauge() const { return FGauge; }

private:
    QWidget* MakeControl(const LcdControlDesign& design);

    LcdPanelState& FState;
    std::array<QWidget*, LcdControlCount> FControls{};
    TLinearGauge* FGauge = nullptr;
};
