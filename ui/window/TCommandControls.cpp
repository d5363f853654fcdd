/*
 * Creates the ribbon's command tabs, each a child of this object, and fills MeterCommands'
 * message, warning and range-choice callbacks with dialogs over the window. Changes of the active
 * ribbon tab are forwarded to the core.
 */
#include "ui/window/TCommandControls.h"

#include "meter/TMainCore.h"
#include "ui/dialogs/TSetRangeCodeFrm.h"
#include "ui/ribbon/FreqDutyTabControls.h"
#include "ui/ribbon/RangeTabControls.h"
#include "ui/ribbon/SaveDataTabControls.h"
#include "ui/ribbon/StateTabButtons.h"
#include "ui/ribbon/ValueModelTabControls.h"
#include "ui/seams/MessageSeam.h"
#include "ui/ribbon/TRibbon.h"

#include <memory>

TCommandControls::TCommandControls(QWidget& window, TMainCore& core, TRibbon& ribbon)
    : QObject(&window), FWindow(window) {
    MeterCommands& commands = core.Commands();
    RangeTab = new RangeTabControls(ribbon, commands, core.Gate(), this);
    ValueModelTab = new ValueModelTabControls(ribbon, commands, core.Gate(), this);
    SaveDataTab = new SaveDataTabControls(ribbon, commands, core.Gate(), this);
    StateTab = new StateTabButtons(ribbon, commands, core.Gate(), this);
    if (core.Profile().Features.HasFreqDuty)
        FreqDutyTab = new FreqDutyTabControls(ribbon, commands, core.Gate(), this);

    // Messages and warnings are shown with the window as their parent.
    commands.ShowMessage = [this](const QString& text) { MessageSeam::ShowMessage(text, &FWindow); };
    commands.ShowWarning = [this](const QString& text) {
        MessageSeam::MessageDlg(text, MessageSeam::Kind::Warning, QMessageBox::Ok, &FWindow);
    };
    commands.AskRange = [this](const QStringList& items, int selected) {
        // The dialog lives only while it is open, also when showing it fails.
        if (!SetRangeCodeFrm)
            SetRangeCodeFrm = new TSetRangeCodeFrm(&FWindow);
        // Locals are destroyed in reverse order: clear resets SetRangeCodeFrm to null first, then
        // dialog deletes the window, whether exec returns or throws.
        std::unique_ptr<TSetRangeCodeFrm> dialog(SetRangeCodeFrm);
        struct Clear {
            TSetRangeCodeFrm*& instance;
            ~Clear() { instance = nullptr; }
        } clear{SetRangeCodeFrm};
        dialog->SetItems(items);
        dialog->SetItemIndex(selected);
        dialog->PlaceOnParent();
        const bool ok = dialog->exec() == QDialog::Accepted;
        // The index is read while the dialog still exists; on cancel ok is false and the index is
        // whatever the dialog holds.
        return MeterCommands::RangeChoice{ok, dialog->ItemIndex()};
    };
    connect(&ribbon, &QTabWidget::currentChanged, &core, &TMainCore::dxRibbon1TabChanged);
}

TCommandControls::~TCommandControls() = default;
