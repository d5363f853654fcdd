#pragma once

#include <QString>

// What a file dialog of the data module keeps from one use to the next: its default extension,
// its filter ("Caption|*.ext|Caption|*.ext"), the file name and the filter chosen last.
struct FileDialogState {
    QString Name;
    QString DefaultExt; // without the dot
    QString Filter;
    QString FileName;
    int FilterIndex = 1; // 1-based, as the filter lists them
};
