/*
 * Puts two large buttons on the ribbon's RangeSetting bar and sends each click, through the
 * command gate, to the matching MeterCommands handler. After construction the object holds no
 * state; the buttons are parented to the bar and reached through the public pointers.
 */
#include "ui/ribbon/RangeTabControls.h"

#include "meter/commands/CommandGate.h"
#include "meter/commands/MeterCommands.h"
#include "ui/ribbon/RibbonItems.h"
#include "ui/ribbon/TRibbon.h"

#include <QGroupBox>
#include <QToolButton>

RangeTabControls::RangeTabControls(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate,
                                   QObject* parent)
    : QObject(parent) {
    QGroupBox* bar = ribbon.Bar(CommandBar::RangeSetting);
    btnRange_AutoModel = RibbonItems::AddLargeButton(bar, QStringLiteral("btnRange_AutoModel"),
                                                     QStringLiteral("Auto Model"), QStyle::SP_BrowserReload);
    btnRange_ManulModel =
        RibbonItems::AddLargeButton(bar, QStringLiteral("btnRange_ManulModel"), QStringLiteral("Manual Mode"),
                                    QStyle::SP_FileDialogListView);
    // The connections use &commands as their context, so they end when the command object is
    // destroyed.
    connect(btnRange_AutoModel, &QToolButton::clicked, &commands,
            gate.Command(&commands, &MeterCommands::btnRange_AutoModelClick));
    connect(btnRange_ManulModel, &QToolButton::clicked, &commands,
            gate.Command(&commands, &MeterCommands::btnRange_ManulModelClick));
}
