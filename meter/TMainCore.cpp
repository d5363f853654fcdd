#include "TMainCore.h"

TMainCore::TMainCore(const ModelProfile& profile, QObject* parent)
    : QObject(parent), FProfile(profile), FPanels(this), FReceiver(profile.Receive, &FPanels, this) {}
