#pragma once

#include "models/ModelProfile.h"

#include <QTabWidget>
#include <functional>
#include <vector>

class QToolButton;

// The ribbon dxRibbon1: tabs of captioned groups, the Function tab's function-select buttons, and
// whether the tabs show their groups at all (they follow the link state).
class TRibbon : public QTabWidget {
    Q_OBJECT
public:
    explicit TRibbon(const ModelProfile& profile, QWidget* parent = nullptr);

    // Runs with the measure code of a function-select button when it is clicked.
    std::function<void(int measureCode)> OnFunctionClick;

    void SetShowTabGroups(bool show);
    bool ShowTabGroups() const { return FShowTabGroups; }

    // Applies the function-button highlight: with a tag, the buttons of that tag are enabled and
    // highlighted (cxstyl1), the others disabled with the plain style (cxstyl2); without one
    // (LcdPanelState::NoHighlight) every button is enabled and plain.
    void ApplyHighlight(int tag);

    const std::vector<QToolButton*>& FunctionButtons() const { return FFunctionButtons; }
    static constexpr int kFunctionTab = 0;

private:
    std::vector<QToolButton*> FFunctionButtons;
    bool FShowTabGroups = true;
    int FAppliedTag = -2;
};
