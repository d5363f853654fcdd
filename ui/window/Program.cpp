#include "ui/window/Program.h"

#include "meter/records/TDMFrm.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/TMainFrm.h"

#include <QApplication>

Program::Program(const ModelProfile& profile, TCP2110Options linkOptions)
    : FDataModuleFirst(profile.Window.DataModuleFirst) {
    // The application title is the caption of the plain message boxes and of the error box. A
    // top-level window has a task-bar button of its own.
    MessageSeam::SetApplicationTitle(profile.Texts.ApplicationTitle);
    QApplication::setApplicationName(profile.Texts.ApplicationTitle);
    const bool pulseTable = profile.Features.HasPulseOutput;
    if (FDataModuleFirst) {
        FDMFrm = std::make_unique<TDMFrm>(pulseTable);
        FMainFrm = std::make_unique<TMainFrm>(profile, FDMFrm.get(), std::move(linkOptions));
    } else {
        // The window's FormCreate runs without a data module; its grids are bound once it exists.
        FMainFrm = std::make_unique<TMainFrm>(profile, nullptr, std::move(linkOptions));
        FDMFrm = std::make_unique<TDMFrm>(pulseTable);
        FMainFrm->BindDataModule(*FDMFrm);
    }
}

Program::~Program() {
    if (FDataModuleFirst) {
        FMainFrm.reset();
        FDMFrm.reset();
    } else {
        FDMFrm.reset();
        FMainFrm.reset();
    }
}

void Program::ShowMainForm() {
    FMainFrm->showMaximized();
}

int Program::Run() {
    ShowMainForm();
    return QApplication::exec();
}
