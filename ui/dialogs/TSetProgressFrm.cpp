/*
 * Shows a ReadAllProgress as a frameless row with a bar and buttons. The constructor connects the
 * progress object's Changed signal to Mirror, and its CloseWithOk and Aborted signals to accept
 * and reject, so the dialog closes itself when the progress object says so. Mirror also runs once
 * during construction, so the bar is right before the first change arrives. showEvent centres the
 * dialog on the main window each time it is shown.
 */
#include "ui/dialogs/TSetProgressFrm.h"

#include "meter/memory/ReadAllProgress.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TSetProgressFrm::TSetProgressFrm(ReadAllProgress& progress, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), FProgress(progress),
      FMainWindow(mainWindow) {
    setObjectName(QStringLiteral("SetProgressFrm"));
    setModal(true);
    setFixedSize(514, 43);

    // No title bar; a sunken edge stands in for the thick frame.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* edge = new QFrame(this);
    edge->setFrameShape(QFrame::StyledPanel);
    edge->setFrameShadow(QFrame::Sunken);
    outer->addWidget(edge);
    auto* row = new QHBoxLayout(edge);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);

    cxProgressBar1 = new QProgressBar(edge);
    cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
    cxProgressBar1->setTextVisible(true);
    row->addWidget(cxProgressBar1, 1);

    btn2 = new QPushButton(QStringLiteral("OK"), edge);
    btn2->setObjectName(QStringLiteral("btn2"));
    // Whether OK is shown comes from the progress object's model variant.
    btn2->setVisible(progress.Variant().ProgressHasOkButton);
    row->addWidget(btn2);
    connect(btn2, &QPushButton::clicked, this, &QDialog::accept);

    btn1 = new QPushButton(QStringLiteral("Cancel"), edge);
    btn1->setObjectName(QStringLiteral("btn1"));
    row->addWidget(btn1);
    connect(btn1, &QPushButton::clicked, this, &QDialog::reject);

    connect(&progress, &ReadAllProgress::Changed, this, &TSetProgressFrm::Mirror);
    connect(&progress, &ReadAllProgress::CloseWithOk, this, &QDialog::accept);
    connect(&progress, &ReadAllProgress::Aborted, this, &QDialog::reject);
    // Mirror runs here because the bar starts with its own default range until the first Changed
    // signal.
    Mirror();
}

void TSetProgressFrm::Mirror() {
    // The values are whole record numbers. A bar whose limits are both 0 would show a busy
    // animation, and one whose maximum is below its minimum nothing sensible: both show a range.
    const int minimum = static_cast<int>(std::lround(FProgress.Minimum()));
    // Example: Minimum 0.4 and Maximum -3 round to 0 and -3; maximum becomes max(-3, 0) = 0, then
    // 1 below, and the position is clamped into 0..1.
    int maximum = std::max(static_cast<int>(std::lround(FProgress.Maximum())), minimum);
    if (minimum == 0 && maximum == 0)
        maximum = 1;
    cxProgressBar1->setRange(minimum, maximum);
    cxProgressBar1->setValue(
        std::clamp(static_cast<int>(std::lround(FProgress.Position())), minimum, maximum));
}

void TSetProgressFrm::showEvent(QShowEvent* event) {
    // Without a main window the dialog keeps the position Qt gives it.
    if (FMainWindow) {
        const QRect frame = FMainWindow->frameGeometry();
        // The dialog's centre is placed on the main window's frame centre: with that centre at
        // (500, 400) and rect() 514 x 43 (centre (256, 21)), the top-left goes to (244, 379).
        move(frame.center() - rect().center());
    }
    QDialog::showEvent(event);
}
