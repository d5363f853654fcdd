#pragma once

#include <QFont>
#include <QString>

// The font of the windows and of the LCD panel's word labels. The family name lives here only.
// Where the system does not list the family, the free replacement of it that Debian's fonts-wine
// installs is loaded into the program, so that every text takes the width the layout was made for.
namespace WindowFont {

QString Family();

// Loads the replacement once per process when the system lacks the family; true when the family
// can be used afterwards.
bool EnsureLoaded();

// A font of the family with the given size in points.
QFont WithPointSize(int points, bool bold = false);
// A font of the family with the given character height in pixels.
QFont WithPixelSize(int pixels, bool bold = false);

} // namespace WindowFont
