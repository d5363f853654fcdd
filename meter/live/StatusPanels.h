#pragma once

#include "meter/frames/StatusTexts.h"

#include <QObject>
#include <QString>
#include <array>

// The texts of the main window's three status panels: 0 link state, 1 result of the last
// acknowledgement, 2 progress of reading stored records. The window mirrors them.
class StatusPanels : public QObject, public StatusTexts {
    Q_OBJECT
public:
    using QObject::QObject;

    QString Text(int panel) const { return FTexts.at(static_cast<size_t>(panel)); }
    void SetText(int panel, const QString& text) override;

signals:
    void TextChanged(int panel, const QString& text);

private:
    std::array<QString, 3> FTexts;
};
