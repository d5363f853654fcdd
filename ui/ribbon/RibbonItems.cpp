/*
 * Adds items to ribbon bars: a large button with its icon over its text, a vertical column, and a
 * captioned edit row inside a column. AddLargeButton and AddColumn need a bar that already has a
 * layout, and AddEditItem needs a column whose layout is a box layout, which AddColumn gives it.
 */
#include "ui/ribbon/RibbonItems.h"

#include "ui/ribbon/TRibbonEdit.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace RibbonItems {

QToolButton* AddLargeButton(QGroupBox* bar, const QString& name, const QString& caption,
                            QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(bar->style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(64, 60);
    // The bar must already have a layout set.
    bar->layout()->addWidget(button);
    return button;
}

QWidget* AddColumn(QGroupBox* bar) {
    auto* column = new QWidget(bar);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(6);
    bar->layout()->addWidget(column);
    bar->layout()->setAlignment(column, Qt::AlignVCenter);
    return column;
}

TRibbonEdit* AddEditItem(QWidget* column, const QString& name, const QString& caption) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* label = new QLabel(caption, column);
    label->setObjectName(name + QStringLiteral("Caption"));
    label->setMinimumWidth(40);
    auto* edit = new TRibbonEdit(name, column);
    edit->setFixedWidth(100);
    // A mnemonic in the caption, if it has one, moves focus to the edit.
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit);
    // The cast holds for columns made by AddColumn, whose layout is a QVBoxLayout; once added,
    // that layout owns row.
    static_cast<QBoxLayout*>(column->layout())->addLayout(row);
    return edit;
}

} // namespace RibbonItems
