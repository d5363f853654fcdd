#include "ui/seams/FileDialogSeam.h"

#include "ui/seams/MessageSeam.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

FileDialogSeam::Handler gHandler;

// A file dialog whose replace question names the file the command will write, which need not be
// the one chosen (a name the command gives an extension of its own).
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const FileDialogSeam::WrittenName& writtenName)
        : QFileDialog(parent), FWrittenName(writtenName) {
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (acceptMode() == QFileDialog::AcceptSave && !chosen.isEmpty() &&
            !QFileInfo(chosen.first()).isDir()) {
            const QFileInfo written(FWrittenName ? FWrittenName(chosen.first()) : chosen.first());
            if (written.exists() &&
                MessageSeam::MessageDlg(
                    QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(written.fileName()),
                    MessageSeam::Kind::Warning, QMessageBox::Yes | QMessageBox::No, this,
                    QMessageBox::No) != QMessageBox::Yes)
                return;
        }
        QFileDialog::accept();
    }

private:
    const FileDialogSeam::WrittenName& FWrittenName;
};

} // namespace

void FileDialogSeam::SetHandler(Handler handler) { gHandler = std::move(handler); }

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

bool FileDialogSeam::Execute(Mode mode, FileDialogState& state, QWidget* parent,
                             const WrittenName& writtenName) {
    if (gHandler)
        return gHandler(mode, state);
    FileDialog dialog(parent, writtenName);
    dialog.setObjectName(state.Name);
    dialog.setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = NameFilters(state.Filter);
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
    state.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}
