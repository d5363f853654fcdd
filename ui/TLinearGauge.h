#pragma once

#include <QWidget>

// A horizontal linear gauge: an axis with ticks and a title, a green band, a red band (the
// reading), a hand, and an optional maximum-value indicator. Paints only; its settings come from
// the display state.
class TLinearGauge : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        double Minimum = 0;
        double Maximum = 100;
        double Increment = 10;
        bool MinorTicks = true;
        QString Title;
        bool TitleVisible = false;
        double GreenStart = 0;
        double GreenEnd = 100;
        double RedStart = 0;
        double RedEnd = 0.2;
        double Value = 0;
        bool MaxIndicatorVisible = false;
    };

    explicit TLinearGauge(QWidget* parent = nullptr);

    void SetSettings(const Settings& settings);
    const Settings& GetSettings() const { return FSettings; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double ToX(double value, const QRectF& track) const;

    Settings FSettings;
};
