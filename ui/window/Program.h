#pragma once

#include "link/TCP2110.h"
#include "models/ModelProfile.h"

#include <memory>

class TDMFrm;
class TMainFrm;

// The program's main block: the application title, then the data module and the main window in
// the model's order, the message loop, and at the end the two destroyed in the reverse order of
// their creation. The application object exists before it.
class Program {
public:
    // Sets the application title and creates DMFrm and MainFrm in the model's order.
    // linkOptions: how the main window's link binds the bridge library.
    explicit Program(const ModelProfile& profile, TCP2110Options linkOptions = {});
    // Shut-down: destroys the forms in the reverse order of their creation.
    ~Program();

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TMainFrm& MainFrm() const { return *FMainFrm; }
    TDMFrm& DMFrm() const { return *FDMFrm; }

    // Shows the main window maximised.
    void ShowMainForm();
    // Shows the main window and runs the message loop until it closes; returns the exit code.
    int Run();

private:
    bool FDataModuleFirst;
    std::unique_ptr<TDMFrm> FDMFrm;
    std::unique_ptr<TMainFrm> FMainFrm;
};
