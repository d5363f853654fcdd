#pragma once

#include "meter/live/LcdPanelState.h"

#include <QRectF>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

// A horizontal linear gauge: an axis with ticks and a title, a green band, a red band (the
// reading), a hand, and an optional maximum-value indicator. Paints the display state's gauge.
class TLinearGauge : public QWidget {
    Q_OBJECT
public:
    explicit TLinearGauge(QWidget* parent = nullptr);

    void SetSettings(const LcdGaugeState& settings);

    struct AxisLabel {
        QString Text;
        QRectF Box; // where the text is drawn, inside the gauge
    };
    // The axis labels as drawn: one per axis step, less those that would run into another.
    std::vector<AxisLabel> AxisLabels() const;

    // Which of the labels spanning [left, right] (in axis order) to draw so that no two come
    // closer than `gap`: every k-th from the first, with the smallest k that allows it, and the
    // last; the one drawn before the last gives way when the two would meet. Only the first is
    // kept when even the first and the last meet.
    static std::vector<int> LabelsThatFit(const std::vector<std::pair<double, double>>& spans, double gap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double ToX(double value, const QRectF& track) const;
    QRectF Track() const;
    QFont LabelFont() const;

    LcdGaugeState FSettings;
};
