#pragma once

#include "meter/live/LcdPanelState.h"

#include <QWidget>

// A horizontal linear gauge: an axis with ticks and a title, a green band, a red band (the
// reading), a hand, and an optional maximum-value indicator. Paints the display state's gauge.
class TLinearGauge : public QWidget {
    Q_OBJECT
public:
    explicit TLinearGauge(QWidget* parent = nullptr);

    void SetSettings(const LcdGaugeState& settings);
    const LcdGaugeState& GetSettings() const { return FSettings; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double ToX(double value, const QRectF& track) const;

    LcdGaugeState FSettings;
};
