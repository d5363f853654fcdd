#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// A save-file dialog that keeps its file name, filter and default extension from one use to the
// next (the data module's dlgSave1). Filters are written "Description|*.ext|Description|*.ext".
// Tests install a handler that answers in place of a person.
class SaveFileDialog {
public:
    QString Filter;
    QString FileName;
    QString DefaultExt; // with or without the leading dot: ".txt"

    // The handler gets the dialog as it would open and returns the chosen name, or nothing for
    // Cancel. nullptr restores the real dialog.
    using Handler = std::function<std::optional<QString>(const SaveFileDialog& dialog)>;
    static void SetHandler(Handler handler);

    // Shows the dialog; true when the user chose a file, which FileName then holds.
    bool Execute(QWidget* parent = nullptr);

    // "BMP|*.bmp" as the file dialog writes filters: "BMP (*.bmp)".
    static QStringList NameFilters(const QString& filter);
};
