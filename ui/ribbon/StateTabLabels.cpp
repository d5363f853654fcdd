/*
 * Stacks three labels in a column on the Device State bar and keeps their texts equal to the
 * matching fields of MemoryReplies, rewriting all three on each Changed signal.
 */
#include "ui/ribbon/StateTabLabels.h"

#include "meter/memory/MemoryReplies.h"
#include "ui/ribbon/RibbonItems.h"
#include "ui/ribbon/TRibbon.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>

StateTabLabels::StateTabLabels(TRibbon& ribbon, MemoryReplies& replies, QObject* parent)
    : QObject(parent), FReplies(replies) {
    QGroupBox* bar = ribbon.Bar(CommandBar::DeviceState);
    QWidget* column = RibbonItems::AddColumn(bar);
    auto add = [column](const char* name) {
        auto* l = new QLabel(column);
        l->setObjectName(QString::fromLatin1(name));
        column->layout()->addWidget(l);
        return l;
    };
    dxlblState = add("dxlblState");
    lblModel = add("lblModel");
    lblID = add("lblID");
    connect(&replies, &MemoryReplies::Changed, this, &StateTabLabels::Mirror);
    // Fills the labels at once, so they show the replies already held before the first Changed
    // arrives.
    Mirror();
}

void StateTabLabels::Mirror() {
    dxlblState->setText(FReplies.dxlblState);
    lblModel->setText(FReplies.lblModel);
    lblID->setText(FReplies.lblID);
}
