#pragma once

#include <QLabel>

// The continuity-beeper sign of the LCD panel (lblFMQ). The seven-segment font has no such
// glyph, so the label draws a loudspeaker with sound waves itself instead of its text.
class TBeeperSign : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
