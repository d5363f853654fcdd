#pragma once

#include <QString>
#include <QStyle>

class QGroupBox;
class QToolButton;
class QWidget;
class TRibbonEdit;

// Building the items of the ribbon's bars: large buttons and captioned edit items.
namespace RibbonItems {

// A large button at the end of the bar: icon above its caption.
QToolButton* AddLargeButton(QGroupBox* bar, const QString& name, const QString& caption,
                            QStyle::StandardPixmap icon);

// A column at the end of the bar, centred in its height, for edit items one below the other.
QWidget* AddColumn(QGroupBox* bar);

// An edit item (its caption left of the edit) at the foot of a column.
TRibbonEdit* AddEditItem(QWidget* column, const QString& name, const QString& caption);

} // namespace RibbonItems
