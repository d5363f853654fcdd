#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The one way the program runs a print dialog. Tests install a handler that answers it instead of
// a person; the program shows the real dialog.
class PrintDialogSeam {
public:
    // Returns true when the user chose to print; the handler sets on the printer what the dialog
    // would (the page range, a file to print to).
    using Handler = std::function<bool(QPrinter& printer, int minPage, int maxPage)>;

    // Installs a handler in place of the real dialog (nullptr restores it).
    static void SetHandler(Handler handler);
    // The print dialog for the printer, for a print of pages minPage to maxPage; true when the
    // user chose to print, with the choice (printer, page range ...) set on the printer.
    static bool Execute(QPrinter& printer, int minPage, int maxPage, QWidget* parent = nullptr);
};
