#pragma once

#include <QFont>
#include <QString>

// The font of the windows and of the LCD panel's word labels. The family name lives here only.
// Where the system does not list the family, the free replacement of it that Debian's fonts-wine
// installs is loaded into the program, so that every text takes the width the layout was made for;
// fontconfig says which of that package's files hold its regular and its bold face. Without them
// the program goes on with the face the system puts in the family's place.
namespace WindowFont {

QString Family();

// The files of the family's upright regular and bold faces among the font files of a folder, as
// fontconfig reads them, whatever the files are called; empty where the folder has no such face.
struct FaceFiles {
    QString Regular;
    QString Bold;
};
FaceFiles FacesIn(const QString& folder);

// Loads the replacement once per process when the system lacks the family; true when the family
// can be used afterwards.
bool EnsureLoaded();

// A font of the family with the given size in points.
QFont WithPointSize(int points, bool bold = false);
// A font of the family with the given character height in pixels.
QFont WithPixelSize(int pixels, bool bold = false);

} // namespace WindowFont
