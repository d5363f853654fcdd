/*
 * Holds the three status-panel texts, emitting TextChanged only when a text actually changes.
 */
#include "meter/live/StatusPanels.h"

void StatusPanels::SetText(int panel, const QString& text) {
    QString& slot = FTexts.at(static_cast<size_t>(panel));
    if (slot == text)
        return;
    slot = text;
    emit TextChanged(panel, text);
}
