#include "ui/style/PreviewSize.h"

#include <QScreen>

QSize PreviewOpeningSize(const QScreen* screen) {
    const QSize readable(700, 720);
    if (!screen)
        return readable;
    // Room for the window's frame and the desktop's panels.
    return readable.boundedTo(screen->availableSize() * 9 / 10);
}
