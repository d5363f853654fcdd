#pragma once

#include "models/LcdPanelLayout.h"

#include <QObject>
#include <QString>
#include <array>

// What one control of the panel currently shows. Font, size and kind stay as designed
// (LcdPanelLayout); text, visibility and place change at run time.
struct LcdControlState {
    QString Text;
    bool Visible = true;
    int Left = 0;
    int Top = 0;
};

// The bar gauge Series1 in chart cht1: a horizontal linear gauge.
struct LcdGaugeState {
    bool Bevel = true;
    double AxisMinimum = 0;
    double AxisMaximum = 100;
    double AxisIncrement = 10;
    bool AxisAutomatic = true;
    bool MinorTicksVisible = true;
    QString AxisTitle; // carries the bar value as text
    bool AxisTitleVisible = true;
    double GreenStart = 0; // the range limits
    double GreenEnd = 100;
    double RedStart = 0; // 0 .. the main value
    double RedEnd = 0;
    double Value = 0; // the hand
    bool MaxIndicatorVisible = true;
};

// The LCD-style panel pnlLCD as plain state: every control's text, visibility and place, the
// gauge's settings and the highlight of the function buttons. The logic writes it and then calls
// NotifyChanged once; the panel widget mirrors it on Changed.
class LcdPanelState : public QObject {
    Q_OBJECT
public:
    // No highlight applied yet: every function button enabled with its normal look.
    static constexpr int NoHighlight = -1;

    explicit LcdPanelState(const LcdPanelLayout& layout, QObject* parent = nullptr);

    const LcdPanelLayout& Layout() const { return FLayout; }
    bool Present(LcdControl c) const { return FLayout[c].Present; }

    LcdControlState& operator[](LcdControl c) { return FControls[static_cast<size_t>(c)]; }
    const LcdControlState& operator[](LcdControl c) const { return FControls[static_cast<size_t>(c)]; }

    // Hides every label the model's panel has (pictures and the gauge chart are left alone).
    void HideAllLabels();

    LcdGaugeState Gauge;

    // The function buttons: while applied, those whose Tag equals HighlightTag are enabled and
    // drawn with the highlight style cxstyl1; all others are disabled with the plain style cxstyl2.
    int HighlightTag = NoHighlight;
    void HighlightFunctionGroup(int group) { HighlightTag = 10 * group; }
    void DisableFunctionButtons() { HighlightTag = 0; } // no function button has Tag 0

    void NotifyChanged() { emit Changed(); }

signals:
    void Changed();

private:
    LcdPanelLayout FLayout;
    std::array<LcdControlState, LcdControlCount> FControls;
};
