#pragma once

#include "models/ModelProfile.h"
#include "models/RibbonLayout.h"

#include <QTabWidget>
#include <functional>
#include <map>
#include <vector>

class QGroupBox;
class QToolButton;

// The ribbon dxRibbon1: tabs of captioned groups, the Function tab's function-select buttons, and
// whether the tabs show their groups at all (they follow the link state).
//
// Every function button of the model's table is put on the bar its row names: a row naming a bar
// the model's ribbon does not have stops the construction with std::logic_error, so that a renamed
// bar or a wrong row fails at start-up instead of leaving a button out.
class TRibbon : public QTabWidget {
    Q_OBJECT
public:
    explicit TRibbon(const ModelProfile& profile, QWidget* parent = nullptr);

    // The bar of a command tab, for the controls of that tab. Throws std::logic_error when the
    // model's ribbon has no such bar: those controls are created only in the models that have it.
    QGroupBox* Bar(CommandBar command) const;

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
    std::vector<QGroupBox*> FBars; // every bar of every tab
    std::map<CommandBar, QGroupBox*> FCommandBars;
    std::vector<QToolButton*> FFunctionButtons;
    bool FShowTabGroups = true;
    int FAppliedTag = -2;
};
