#pragma once

#include "meter/records/FileDialogState.h"

#include <functional>

class QWidget;

// The one way the program runs a file dialog. Tests install a handler that chooses a file (or
// cancels) instead of a person; the program shows real dialogs. The dialog starts from the
// state's last file name and filter and keeps the new ones in it.
class FileDialogSeam {
public:
    enum class Mode { Open, Save };
    // Returns true when a file was chosen; the handler sets state.FileName (and FilterIndex).
    using Handler = std::function<bool(Mode mode, FileDialogState& state)>;
    // The file a command writes for the name chosen in its save dialog.
    using WrittenName = std::function<QString(const QString& chosen)>;

    static void SetHandler(Handler handler);
    // A save dialog asks, once a name is chosen, before a file is replaced: about the file that
    // will be written (writtenName of the name chosen; the name chosen itself when none is given),
    // as MayWrite does. "No", or the name of a folder, opens the dialog again from the name and
    // filter chosen; cancelling it cancels. The same with Qt's own dialog and with the desktop's.
    static bool Execute(Mode mode, FileDialogState& state, QWidget* parent = nullptr,
                        const WrittenName& writtenName = {});

    // Whether the file a command writes may be written now that its name is chosen: a new file
    // may; an existing file only when the user agrees to replace it (Enter keeps it); a folder
    // never, the user told so. False sends the user back to the dialog that chose the name.
    static bool MayWrite(const QString& written, QWidget* parent = nullptr);

    // "Caption|*.a|Other|*.b" as Qt name filters ("Caption (*.a)", "Other (*.b)").
    static QStringList NameFilters(const QString& filter);
};
