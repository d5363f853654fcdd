/*
 * Builds the Relative Value bar: a captioned edit in its own column, then the set and quit buttons
 * after it. The edit and MeterCommands mirror each other: each new text goes to
 * cxedtRelValueCurChange, and EditValuesChanged writes the commands' value back into the edit.
 */
#include "ui/ribbon/ValueModelTabControls.h"

#include "meter/commands/CommandGate.h"
#include "meter/commands/MeterCommands.h"
#include "ui/ribbon/RibbonItems.h"
#include "ui/ribbon/TRibbon.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QGroupBox>
#include <QToolButton>

ValueModelTabControls::ValueModelTabControls(TRibbon& ribbon, MeterCommands& commands, CommandGate& gate,
                                             QObject* parent)
    : QObject(parent), FCommands(commands) {
    QGroupBox* bar = ribbon.Bar(CommandBar::RelativeValue);
    cxedtRelValue = RibbonItems::AddEditItem(RibbonItems::AddColumn(bar), QStringLiteral("cxedtRelValue"),
                                             QStringLiteral("Relative Value"));
    cxedtRelValue->setToolTip(QStringLiteral("valid Data Of Key Enter"));
    // Each typed character passes through this function first; TRibbonEdit drops a key that it
    // maps to the null character.
    cxedtRelValue->KeyPress = &MeterCommands::cxedtRelValueKeyPress;
    btnSetRelativeValue =
        RibbonItems::AddLargeButton(bar, QStringLiteral("btnSetRelativeValue"),
                                    QStringLiteral("Set Relative Value"), QStyle::SP_DialogApplyButton);
    btnQuitRelativeMode =
        RibbonItems::AddLargeButton(bar, QStringLiteral("btnQuitRelativeMode"),
                                    QStringLiteral("Quit Relative Model"), QStyle::SP_DialogCancelButton);
    // Runs before the textChanged connection, so filling the edit at start sends nothing back to
    // the commands.
    MirrorValue();
    // Every change of the text is the value at once: no Enter needed.
    connect(cxedtRelValue, &QLineEdit::textChanged, &commands, &MeterCommands::cxedtRelValueCurChange);
    connect(&commands, &MeterCommands::EditValuesChanged, this, &ValueModelTabControls::MirrorValue);
    connect(btnSetRelativeValue, &QToolButton::clicked, &commands,
            gate.Command(&commands, &MeterCommands::btnSetRelativeValueClick));
    connect(btnQuitRelativeMode, &QToolButton::clicked, &commands,
            gate.Command(&commands, &MeterCommands::btnQuitRelativeModeClick));
}

void ValueModelTabControls::MirrorValue() {
    // No value leaves the edit empty.
    const QString value = FCommands.cxedtRelValue().value_or(QString());
    // When the value coming back equals what the user just typed, the edit is left alone, so
    // setText does not move the cursor mid-typing.
    if (cxedtRelValue->text() != value)
        cxedtRelValue->setText(value);
}
