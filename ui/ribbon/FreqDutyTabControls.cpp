/*
 * Adds the frequency and duty edits and the send button to the ribbon's FreqDuty bar and keeps the
 * edits and MeterCommands in step both ways. Each keystroke forwards the edit's text to the
 * commands, and their EditValuesChanged signal writes the held values back.
 */
#include "ui/ribbon/FreqDutyTabControls.h"

#include "meter/commands/CommandGate.h"
#include "meter/commands/MeterCommands.h"
#include "ui/ribbon/RibbonItems.h"
#include "ui/ribbon/TRibbon.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QGroupBox>
#include <QToolButton>

FreqDutyTabControls::FreqDutyTabControls(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate,
                                         QObject* parent)
    : QObject(parent), FCommands(commands) {
    QGroupBox* bar = ribbon.Bar(CommandBar::FreqDuty);
    QWidget* column = RibbonItems::AddColumn(bar);
    edtFreq = RibbonItems::AddEditItem(column, QStringLiteral("edtFreq"), QStringLiteral("FREQ"));
    edtDuty = RibbonItems::AddEditItem(column, QStringLiteral("edtDuty"), QStringLiteral("DUTY"));
    btnFreq = RibbonItems::AddLargeButton(bar, QStringLiteral("btnFreq"), QStringLiteral("   Send   "),
                                          QStyle::SP_ArrowRight);
    // The edits are filled before the textChanged connections exist, so this first fill is not
    // sent back to the commands.
    MirrorValues();
    connect(edtFreq, &QLineEdit::textChanged, &commands, &MeterCommands::edtFreqCurChange);
    connect(edtDuty, &QLineEdit::textChanged, &commands, &MeterCommands::edtDutyCurChange);
    connect(&commands, &MeterCommands::EditValuesChanged, this, &FreqDutyTabControls::MirrorValues);
    // The click reaches btnFreqClick only through the callable that gate.Command builds around it.
    connect(btnFreq, &QToolButton::clicked, &commands, gate.Command(&commands, &MeterCommands::btnFreqClick));
}

// An edit is rewritten only when its text differs, so an edit whose typed text the commands
// already hold is left alone.
void FreqDutyTabControls::MirrorValues() {
    if (edtFreq->text() != FCommands.edtFreq())
        edtFreq->setText(FCommands.edtFreq());
    if (edtDuty->text() != FCommands.edtDuty())
        edtDuty->setText(FCommands.edtDuty());
}
