/*
 * Puts the three large buttons of the Save Data command bar on the ribbon and sends each click to
 * its command. TRibbon::Bar throws std::logic_error for a model whose ribbon lacks that bar, and
 * the buttons are added at the bar's end, so the order of these calls sets their order from left
 * to right.
 */
#include "ui/ribbon/SaveDataTabControls.h"

#include "meter/commands/CommandGate.h"
#include "meter/commands/MeterCommands.h"
#include "ui/ribbon/RibbonItems.h"
#include "ui/ribbon/TRibbon.h"

#include <QGroupBox>
#include <QToolButton>

SaveDataTabControls::SaveDataTabControls(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate,
                                         QObject* parent)
    : QObject(parent) {
    QGroupBox* bar = ribbon.Bar(CommandBar::SaveData);
    btnSaveCurrentData =
        RibbonItems::AddLargeButton(bar, QStringLiteral("btnSaveCurrentData"),
                                    QStringLiteral("Save Current Data"), QStyle::SP_DialogSaveButton);
    btnSartAutoSave = RibbonItems::AddLargeButton(bar, QStringLiteral("btnSartAutoSave"),
                                                  QStringLiteral("Start Auto Save"), QStyle::SP_MediaPlay);
    dxbtnCloseSave = RibbonItems::AddLargeButton(bar, QStringLiteral("dxbtnCloseSave"),
                                                 QStringLiteral("Close Auto Save"), QStyle::SP_MediaStop);
    // With commands as the context object, the connection ends when commands is destroyed; a click
    // runs what gate.Command makes of the handler.
    connect(btnSaveCurrentData, &QToolButton::clicked, &commands,
            gate.Command(&commands, &MeterCommands::btnSaveCurrentDataClick));
    connect(btnSartAutoSave, &QToolButton::clicked, &commands,
            gate.Command(&commands, &MeterCommands::btnSartAutoSaveClick));
    connect(dxbtnCloseSave, &QToolButton::clicked, &commands,
            gate.Command(&commands, &MeterCommands::dxbtnCloseSaveClick));
}
