/*
 * Execute asks the shared test handler for a name when one is installed, and otherwise opens a
 * real save-mode QFileDialog built from Filter, DefaultExt and FileName. A chosen name goes into
 * FileName and Execute returns true; a Cancel returns false and leaves FileName as it was.
 * NameFilters turns the pipe-separated pairs into Qt's filter strings.
 */
#include "SaveFileDialog.h"

#include <QFileDialog>

namespace {

// A function-local static, so every SaveFileDialog shares this one handler, which stays empty
// until SetHandler is called.
SaveFileDialog::Handler& TestHandler() {
    static SaveFileDialog::Handler handler;
    return handler;
}

} // namespace

void SaveFileDialog::SetHandler(Handler handler) {
    TestHandler() = std::move(handler);
}

QStringList SaveFileDialog::NameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // The filter is read in description/mask pairs, and a trailing description with no masks is
    // dropped. For example, "BMP|*.bmp;*.dib" becomes "BMP (*.bmp *.dib)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts.at(i + 1);
        masks.replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(parts.at(i), masks);
    }
    return filters;
}

bool SaveFileDialog::Execute(QWidget* parent) {
    std::optional<QString> chosen;
    if (TestHandler()) {
        chosen = TestHandler()(*this);
    } else {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(NameFilters(Filter));
        QString ext = DefaultExt;
        // setDefaultSuffix expects no dot, so ".txt" and "txt" both become "txt".
        if (ext.startsWith(u'.'))
            ext.remove(0, 1);
        dialog.setDefaultSuffix(ext);
        dialog.selectFile(FileName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}
