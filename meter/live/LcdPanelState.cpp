/*
 * Holds the run-time state of each panel control, seeded from its designed text, place and
 * visibility; a control the model's panel lacks starts hidden.
 */
#include "meter/live/LcdPanelState.h"

LcdPanelState::LcdPanelState(const LcdPanelLayout& layout, QObject* parent) : QObject(parent), FLayout(layout) {
    for (size_t i = 0; i < FControls.size(); ++i) {
        const LcdControlDesign& d = FLayout.Controls[i];
        FControls[i] = {d.Text, d.Present && d.Visible, d.Left, d.Top};
    }
}

void LcdPanelState::HideAllLabels() {
    for (size_t i = 0; i < FControls.size(); ++i)
        if (FLayout.Controls[i].Kind == LcdControlKind::Label)
            FControls[i].Visible = false;
}
