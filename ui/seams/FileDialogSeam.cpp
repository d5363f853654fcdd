#include "ui/seams/FileDialogSeam.h"

#include <QFileDialog>

namespace {
FileDialogSeam::Handler gHandler;
}

void FileDialogSeam::SetHandler(Handler handler) { gHandler = std::move(handler); }

QStringList FileDialogSeam::NameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return out;
}

bool FileDialogSeam::Execute(Mode mode, FileDialogState& state, QWidget* parent) {
    if (gHandler)
        return gHandler(mode, state);
    QFileDialog dialog(parent);
    dialog.setObjectName(state.Name);
    dialog.setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(state.DefaultExt);
    const QStringList filters = NameFilters(state.Filter);
    dialog.setNameFilters(filters);
    if (state.FilterIndex >= 1 && state.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(state.FilterIndex - 1));
    if (!state.FileName.isEmpty())
        dialog.selectFile(state.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    state.FileName = dialog.selectedFiles().constFirst();
    state.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}
