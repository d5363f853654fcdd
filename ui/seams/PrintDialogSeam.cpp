/*
 * Runs the print dialog on a printer, or asks the installed handler instead; setMinMax bounds the
 * pages the user may choose.
 */
#include "ui/seams/PrintDialogSeam.h"

#include <QPrintDialog>

namespace {
PrintDialogSeam::Handler gHandler;
} // namespace

void PrintDialogSeam::SetHandler(Handler handler) {
    gHandler = std::move(handler);
}

bool PrintDialogSeam::Execute(QPrinter& printer, int minPage, int maxPage, QWidget* parent) {
    if (gHandler)
        return gHandler(printer, minPage, maxPage);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(minPage, maxPage);
    return dialog.exec() == QDialog::Accepted;
}
