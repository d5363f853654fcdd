#include "TMainCore.h"

TMainCore::TMainCore(const ModelProfile& profile, QObject* parent)
    : QObject(parent), FProfile(profile), FPanels(this), FReceiver(profile.Receive, &FPanels, this),
      FSeries2(this), FLcdPanel(profile.Panel, this), FDisplay(profile, FLcdPanel, FSeries2), FRanges(profile.Ranges),
      FFrames(profile.Frames) {}
