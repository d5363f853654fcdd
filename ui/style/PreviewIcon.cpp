/*
 * Builds a named icon from the desktop theme, adding Qt's own print-preview images at 24 and 32
 * pixels as sizes.
 */
#include "ui/style/PreviewIcon.h"

#include <QString>

QIcon PreviewIcon(const char* name) {
    const QString base =
        QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/") + QLatin1String(name);
    QIcon icon = QIcon::fromTheme(QLatin1String(name));
    icon.addFile(base + QLatin1String("-24.png"), QSize(24, 24));
    icon.addFile(base + QLatin1String("-32.png"), QSize(32, 32));
    return icon;
}
