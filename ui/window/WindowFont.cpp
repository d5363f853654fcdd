/*
 * Supplies fonts of one family: each size helper first calls EnsureLoaded, which checks once per
 * process whether the font database lists the family, and otherwise registers the replacement
 * files and checks again.
 */
#include "ui/window/WindowFont.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

namespace {

// Where fonts-wine puts its fonts; they are not on the system's font path.
const char* const ReplacementFolder = "/usr/share/wine/fonts";
const char* const ReplacementFiles[] = {"tahoma.ttf", "tahomabd.ttf"};

bool Listed() {
    return QFontDatabase::families().contains(WindowFont::Family(), Qt::CaseInsensitive);
}

} // namespace

namespace WindowFont {

QString Family() {
    return QStringLiteral("Tahoma");
}

bool EnsureLoaded() {
    // The result is computed once, on the first call; later calls return it without checking
    // again.
    static const bool usable = [] {
        if (Listed())
            return true;
        const QDir folder(QString::fromLatin1(ReplacementFolder));
        for (const char* file : ReplacementFiles)
            QFontDatabase::addApplicationFont(folder.filePath(QString::fromLatin1(file)));
        // When neither file loads, the family stays unlisted and this returns false.
        return Listed();
    }();
    return usable;
}

QFont WithPointSize(int points, bool bold) {
    EnsureLoaded();
    QFont f(Family());
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QFont WithPixelSize(int pixels, bool bold) {
    EnsureLoaded();
    QFont f(Family());
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace WindowFont
