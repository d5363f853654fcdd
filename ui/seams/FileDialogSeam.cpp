#include "ui/seams/FileDialogSeam.h"

#include "ui/seams/MessageSeam.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

FileDialogSeam::Handler gHandler;

// Runs the dialog once from the state's file name and filter; true with the name and filter
// chosen in the state, false when the dialog was cancelled.
bool RunDialog(FileDialogSeam::Mode mode, FileDialogState& state, QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName(state.Name);
    // Qt's own captions, set for the desktop's dialogs too, which otherwise show none.
    dialog.setWindowTitle(mode == FileDialogSeam::Mode::Save ? QFileDialog::tr("Save As") : QFileDialog::tr("Open"));
    dialog.setAcceptMode(mode == FileDialogSeam::Mode::Save ? QFileDialog::AcceptSave
                                                            : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == FileDialogSeam::Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks its own question about the file it writes, which need not be the one
    // chosen (a name to which it adds an extension of its own); the dialog's would name the other.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = FileDialogSeam::NameFilters(state.Filter);
    dialog.setNameFilters(filters);
    int chosen = state.FilterIndex >= 1 && state.FilterIndex <= filters.size() ? state.FilterIndex : 1;
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.at(chosen - 1));
    // A name typed without an extension gets the one of the filter chosen, not always the first.
    dialog.setDefaultSuffix(state.ExtensionFor(chosen));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& nameFilter) {
        chosen = static_cast<int>(filters.indexOf(nameFilter)) + 1;
        dialog.setDefaultSuffix(state.ExtensionFor(chosen));
    });
    if (!state.FileName.isEmpty())
        dialog.selectFile(state.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    state.FileName = dialog.selectedFiles().constFirst();
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    state.FilterIndex = index > 0 ? index : chosen;
    return true;
}

} // namespace

void FileDialogSeam::SetHandler(Handler handler) {
    gHandler = std::move(handler);
}

QStringList FileDialogSeam::NameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = QLatin1Char('(') + patterns + QLatin1Char(')');
        // A caption that already ends in its patterns ("TXT 文件(*.txt)") shows them once.
        if (parts[i].trimmed().endsWith(shown))
            out << parts[i];
        else
            out << QStringLiteral("%1 %2").arg(parts[i], shown);
    }
    return out;
}

bool FileDialogSeam::MayWrite(const QString& written, QWidget* parent) {
    const QFileInfo file(written);
    if (!file.exists())
        return true;
    // A folder cannot be written as a file, and replacing it is not what anyone choosing its name
    // means: it is refused before anything is asked or written.
    if (file.isDir()) {
        MessageSeam::MessageDlg(
            QStringLiteral("%1 is a folder.\nPlease choose a different file name.").arg(file.fileName()),
            MessageSeam::Kind::Warning, QMessageBox::Ok, parent);
        return false;
    }
    // Enter keeps the file: replacing it takes a choice of its own.
    return MessageSeam::MessageDlg(
               QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
               MessageSeam::Kind::Warning, QMessageBox::Yes | QMessageBox::No, parent,
               QMessageBox::No) == QMessageBox::Yes;
}

bool FileDialogSeam::Execute(Mode mode, FileDialogState& state, QWidget* parent,
                             const WrittenName& writtenName) {
    if (gHandler)
        return gHandler(mode, state);
    // The question comes once the dialog has returned: a desktop's own dialog has closed by then
    // whatever the program does, so "No" opens the dialog again, from the name and filter chosen.
    for (;;) {
        if (!RunDialog(mode, state, parent))
            return false;
        if (mode == Mode::Open ||
            MayWrite(writtenName ? writtenName(state.FileName) : state.FileName, parent))
            return true;
    }
}
