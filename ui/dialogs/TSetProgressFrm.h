#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;
class ReadAllProgress;

// The Read-ALL progress dialog: a frame without a title bar, 514 x 43 pixels of client area,
// centred on the main window, with the progress bar, Cancel and (in the models that have it) OK.
// Its timer and counters are the ReadAllProgress it shows; when that says every record is read,
// the dialog closes with Ok, when it says Read-ALL was aborted, as if cancelled.
class TSetProgressFrm : public QDialog {
    Q_OBJECT
public:
    TSetProgressFrm(ReadAllProgress& progress, QWidget* mainWindow);

    QProgressBar* cxProgressBar1 = nullptr;
    QPushButton* btn1 = nullptr; // Cancel
    QPushButton* btn2 = nullptr; // OK, hidden in the models without it

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Mirror();

    ReadAllProgress& FProgress;
    QWidget* FMainWindow;
};
