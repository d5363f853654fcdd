/*
 * Puts the memory-state and device-info buttons on the Device State bar, left to right in call
 * order, and sends their clicks to their commands through gate.Command.
 */
#include "ui/ribbon/StateTabButtons.h"

#include "meter/commands/CommandGate.h"
#include "meter/commands/MeterCommands.h"
#include "ui/ribbon/RibbonItems.h"
#include "ui/ribbon/TRibbon.h"

#include <QGroupBox>
#include <QToolButton>

StateTabButtons::StateTabButtons(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate, QObject* parent)
    : QObject(parent) {
    // Throws std::logic_error when the model's ribbon has no Device State bar; StateTabLabels adds
    // its column to this same bar.
    QGroupBox* bar = ribbon.Bar(CommandBar::DeviceState);
    dxbtnMemory = RibbonItems::AddLargeButton(bar, QStringLiteral("dxbtnMemory"),
                                              QStringLiteral("Memory\nState"), QStyle::SP_DriveHDIcon);
    dxBarLargeButton2 =
        RibbonItems::AddLargeButton(bar, QStringLiteral("dxBarLargeButton2"), QStringLiteral("Device Info"),
                                    QStyle::SP_MessageBoxInformation);
    connect(dxbtnMemory, &QToolButton::clicked, &commands,
            gate.Command(&commands, &MeterCommands::dxbtnMemoryClick));
    connect(dxBarLargeButton2, &QToolButton::clicked, &commands,
            gate.Command(&commands, &MeterCommands::dxBarLargeButton2Click));
}
