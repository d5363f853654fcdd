#pragma once

#include <QSize>

class QScreen;

// The size every print preview opens at: a page can be read, within the screen.
QSize PreviewOpeningSize(const QScreen* screen);
