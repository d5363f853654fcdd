#pragma once

#include <QString>

// The main window's status texts as the receiver writes them: panel 1 shows the result of the
// last acknowledgement. StatusPanels (meter/live) keeps them and tells the window.
class StatusTexts {
public:
    virtual ~StatusTexts() = default;
    virtual void SetText(int panel, const QString& text) = 0;
};
