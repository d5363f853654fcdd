#pragma once

#include <QIcon>

// The icon of a print preview's command, by the name of Qt's own preview icons ("zoom-in",
// "printer" ...): the desktop theme's icon of that name, else Qt's, so that every preview of the
// program looks alike and like the desktop's.
QIcon PreviewIcon(const char* name);
