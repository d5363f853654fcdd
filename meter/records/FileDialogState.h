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

    // The extension a name typed without one gets while the filter at index (1-based) is chosen:
    // the extension of the filter's first pattern ("*.xls" gives "xls"), or DefaultExt when that
    // pattern names none ("*.*", "*") or there is no such filter.
    QString ExtensionFor(int index) const;
};
