#include "models/ModelProfile.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/TApplication.h"
#include "ui/window/TMainFrm.h"

#ifndef QV_METER_MODEL
#error "QV_METER_MODEL must be set to 'A', 'B' or 'C' by the build"
#endif

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    constexpr MeterModel kModel = MeterModelFromLetter(QV_METER_MODEL);
    const ModelProfile& profile = ProfileFor(kModel);
    MessageSeam::SetApplicationTitle(profile.Texts.ApplicationTitle);
    QApplication::setApplicationName(profile.Texts.ApplicationTitle);

    TMainFrm MainFrm(profile);
    MainFrm.showMaximized();
    return app.exec();
}
