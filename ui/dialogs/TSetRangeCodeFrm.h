#pragma once

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

// The manual-range dialog: a radio group of the current function's range texts, Ok and Cancel.
// It has no logic of its own; whoever opens it fills the items, selects one and reads the choice.
class TSetRangeCodeFrm : public QDialog {
    Q_OBJECT
public:
    explicit TSetRangeCodeFrm(QWidget* parent = nullptr);

    // Replaces the radio group's items; none is selected afterwards.
    void SetItems(const QStringList& items);
    QStringList Items() const;
    // The selected item, -1 when none; selecting -1 or an index out of range selects none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Fixes the dialog's size to what its items need and centres it on its parent (or the screen).
    void PlaceOnParent();

    QGroupBox* rg1;
    QPushButton* btn1; // Ok
    QPushButton* btn2; // Cancel

private:
    QButtonGroup* FGroup;
    QVBoxLayout* FItemsLayout;
};
