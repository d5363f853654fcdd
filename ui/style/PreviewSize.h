#pragma once

#include <QSize>

class QScreen;

// The size every print preview opens at: a page can be read and the whole tool bar shows (a
// desktop style with larger icons would otherwise hide its last commands, Print among them, behind
// the bar's extension button), within the screen. toolBarWidth: the width the preview's tool bar
// asks for.
QSize PreviewOpeningSize(const QScreen* screen, int toolBarWidth);
