#include "ui/style/PreviewSize.h"

#include <QScreen>

#include <algorithm>

QSize PreviewOpeningSize(const QScreen* screen, int toolBarWidth) {
    // The tool bar's width and the dialog's margins around it.
    const QSize readable(std::max(700, toolBarWidth + 24), 720);
    if (!screen)
        return readable;
    // Room for the window's frame and the desktop's panels.
    return readable.boundedTo(screen->availableSize() * 9 / 10);
}
