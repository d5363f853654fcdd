/*
 * Builds the design-time placement of each control on the LCD panel for a model. Each design is
 * stored at the index of its LcdControl value. Models A and B share one panel. C differs only in
 * the main value's left edge, the first unit's position, the missing temperature labels and the
 * present clamp picture.
 */
#include "models/LcdPanelLayout.h"

namespace {

// Not inverse; right places the text at the right edge of its fixed box.
constexpr LcdFontRole SevenSeg(int px, bool bold = false, bool right = false) {
    return {LcdFontFamily::SevenSegment, px, bold, false, right};
}
// Bold unless asked otherwise; never inverse or right-aligned.
constexpr LcdFontRole Tahoma(int px, bool bold = true) { return {LcdFontFamily::Tahoma, px, bold, false, false}; }

// Labels are always present; visible unless told otherwise.
LcdControlDesign Label(const QString& name, const QString& text, LcdFontRole font, int left, int top, int width = 0,
                       int height = 0, bool visible = true) {
    return {name, LcdControlKind::Label, true, text, font, left, top, width, height, visible};
}

} // namespace

LcdPanelLayout LcdPanelLayoutFor(MeterModel model) {
    const bool panelAB = model != MeterModel::C; // the panel of models A and B
    LcdPanelLayout p;
    // Each of the 20 controls is set below; a control not set would keep a default design with an
    // empty name.
    auto set = [&p](LcdControl c, LcdControlDesign d) { p.Controls[static_cast<size_t>(c)] = std::move(d); };
    using C = LcdControl;
    set(C::lblMainValue, Label("lblMainValue", "-.----", SevenSeg(53, false, true), panelAB ? 105 : 99, 89, 244, 50));
    set(C::lblMainUnitA, Label("lblMainUnitA", "V", Tahoma(16), panelAB ? 282 : 361, panelAB ? 57 : 117));
    set(C::lblMainUnitB, Label("lblMainUnitB", "AC", Tahoma(16), 145, 57));
    set(C::lblAuxValue, Label("lblAuxValue", "0.000", SevenSeg(27), 237, 18, 104, 25));
    set(C::lblAuxUnit, Label("lblAuxUnit", "kHz", Tahoma(16), 347, 24));
    set(C::lblAuto, Label("lblAuto", "Auto", Tahoma(16), 83, 19));
    set(C::lblAggregate, Label("lblAggregate", "Max", Tahoma(16), 150, 24));
    set(C::lblPeak, Label("lblPeak", "Peak", Tahoma(16, false), 128, 4));
    // The hold mark is the only label drawn white on black.
    LcdControlDesign hold = Label("lblHold", " H ", Tahoma(16), 51, 158);
    hold.Font.Inverse = true;
    set(C::lblHold, hold);
    // The relative sign stands clear of the widest second unit part, "AC+DC" (145 + 58 pixels in
    // bold Tahoma 16), in every model.
    set(C::lblRel, Label("lblRel", "△", Tahoma(13), 213, 60));
    set(C::lblSto, Label("lblSto", "STO", Tahoma(13), 21, 160, 0, 0, false));
    set(C::lblRelTime, Label("lblRelTime", "H 00:54", SevenSeg(13), 84, 159));
    set(C::lblloz, Label("lblloz", "LoZ", Tahoma(16), 51, 128));
    set(C::lblVFC, Label("lblVFC", "VFC", Tahoma(16), 51, 107));
    set(C::lblFMQ, Label("lblFMQ", "(", SevenSeg(27, true), 50, 53, 32, 23));
    // The two temperature labels exist in models A and B only.
    LcdControlDesign tempC = Label("lbltempC", "°C", Tahoma(27, false), 358, 79, 29, 33);
    LcdControlDesign tempF = Label("lblTempF", "°F", Tahoma(27, false), 358, 118, 27, 33);
    // Present, not Visible, is cleared, so in model C the labels are not shown at any time.
    tempC.Present = tempF.Present = panelAB;
    set(C::lbltempC, tempC);
    set(C::lblTempF, tempF);
    set(C::imgFlash, {"imgFlash", LcdControlKind::Picture, true, QString(), {}, 50, 82, 32, 32, false});
    // The clamp picture exists only in the model with the 600 A functions.
    set(C::img1, {"img1", LcdControlKind::Picture, !panelAB, QString(), {}, 361, 57, 32, 17, false});
    set(C::cht1, {"cht1", LcdControlKind::GaugeChart, true, QString(), {}, 16, 179, 492, 50, true});
    return p;
}
