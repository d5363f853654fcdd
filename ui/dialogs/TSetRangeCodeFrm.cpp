/*
 * Holds a variable list of radio buttons in the group box rg1, each registered in an exclusive
 * QButtonGroup with its position as its id, so the group's ids serve as the item indexes that
 * ItemIndex and SetItemIndex use. SetItems rebuilds the list, and PlaceOnParent fixes the size
 * from the current size hint, so it belongs after the items are set.
 */
#include "ui/dialogs/TSetRangeCodeFrm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TSetRangeCodeFrm::TSetRangeCodeFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetRangeCodeFrm"));
    setWindowTitle(QStringLiteral("Range Selecting..."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* column = new QVBoxLayout(this);

    rg1 = new QGroupBox(QStringLiteral("Range Selecting..."), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    FItemsLayout = new QVBoxLayout(rg1);
    FGroup = new QButtonGroup(this);
    FGroup->setExclusive(true);
    column->addWidget(rg1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btn1 = new QPushButton(QStringLiteral("Ok"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setDefault(true);
    btn2 = new QPushButton(QStringLiteral("Cancel"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    column->addLayout(buttons);
    connect(btn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetRangeCodeFrm::SetItems(const QStringList& items) {
    // buttons() returns a list taken before the loop, so removing each button from the group while
    // iterating leaves the loop's list intact; deleting the widget also takes it out of
    // FItemsLayout.
    for (QAbstractButton* b : FGroup->buttons()) {
        FGroup->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items.at(i), rg1);
        radio->setObjectName(QStringLiteral("rg1Item%1").arg(i));
        // The id equals the position, so the third item gets id 2, and checkedId() gives -1 when
        // no item is checked.
        FGroup->addButton(radio, i);
        FItemsLayout->addWidget(radio);
    }
}

QStringList TSetRangeCodeFrm::Items() const {
    QStringList out;
    for (QAbstractButton* b : FGroup->buttons())
        out << b->text();
    return out;
}

int TSetRangeCodeFrm::ItemIndex() const {
    return FGroup->checkedId();
}

void TSetRangeCodeFrm::SetItemIndex(int index) {
    // button() finds no button for -1 or an out-of-range index, which falls through to clearing
    // the selection.
    if (QAbstractButton* b = FGroup->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its checked button directly.
    if (QAbstractButton* checked = FGroup->checkedButton()) {
        // Turning exclusivity off lets the checked button be unchecked, and turning it back on
        // leaves the group with none checked.
        FGroup->setExclusive(false);
        checked->setChecked(false);
        FGroup->setExclusive(true);
    }
}

void TSetRangeCodeFrm::PlaceOnParent() {
    // The dialog cannot be resized and is at least 300 by 200.
    setFixedSize(sizeHint().expandedTo(QSize(300, 200)));
    // The parent's top-level window frame is used when there is a parent, otherwise the screen's
    // available area; with neither, the rect is invalid and the dialog is not moved.
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}
