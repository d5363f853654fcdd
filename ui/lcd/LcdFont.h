#pragma once

#include <QFont>
#include <QString>

// The seven-segment font of the LCD panel's value labels. The family name lives here only.
namespace LcdFont {

inline QString Family() {
    return QStringLiteral("DSEG7 Classic");
}

// A font of the family with the given character height in pixels. It draws from the family's own
// face only: a character it lacks is never taken from another face, whose other line height would
// move the whole text (TSegmentLabel draws only characters the face has).
inline QFont Make(int pixelHeight, bool bold = false) {
    QFont f(Family());
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setStyleHint(QFont::Monospace);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

} // namespace LcdFont
