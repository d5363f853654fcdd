#pragma once

#include "models/MeterModel.h"

#include <QString>
#include <array>

// The controls of the LCD-style panel pnlLCD. Not every model has every control (Present).
enum class LcdControl {
    lblMainValue,
    lblMainUnitA,
    lblMainUnitB,
    lblAuxValue,
    lblAuxUnit,
    lblAuto,
    lblAggregate,
    lblPeak,
    lblHold,
    lblRel,
    lblSto,
    lblRelTime,
    lblloz,
    lblVFC,
    lblFMQ,
    lbltempC,
    lblTempF,
    imgFlash,
    img1,
    cht1,
};
constexpr int LcdControlCount = static_cast<int>(LcdControl::cht1) + 1;

enum class LcdControlKind { Label, Picture, GaugeChart };

// How a label's text is drawn. The seven-segment family is configured in one place by the panel.
enum class LcdFontFamily { SevenSegment, Tahoma };

struct LcdFontRole {
    LcdFontFamily Family = LcdFontFamily::Tahoma;
    int PixelHeight = 16;
    bool Bold = false;
    bool Inverse = false;      // white on black
    bool RightAligned = false; // right-aligned in its fixed box
};

// A control as placed at design time. Width and height are 0 where the control sizes itself.
struct LcdControlDesign {
    QString Name; // component name (objectName)
    LcdControlKind Kind = LcdControlKind::Label;
    bool Present = true;
    QString Text; // design text (labels)
    LcdFontRole Font;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true; // at design time
};

struct LcdPanelLayout {
    int Width = 500;
    int Height = 211;
    std::array<LcdControlDesign, LcdControlCount> Controls;

    const LcdControlDesign& operator[](LcdControl c) const { return Controls[static_cast<size_t>(c)]; }
};

LcdPanelLayout LcdPanelLayoutFor(MeterModel model);
