/*
 * Turns decoded reading fields into LCD panel state. ResetDisplay blanks the panel, and
 * ShowMainValueAndUnit writes the value text, the signs and the unit labels from the profile's
 * unit-label table. SetDPCode tracks the current function group, emptying the record chart series
 * when the group changes. ResetDisplay and ShowMainValueAndUnit each end with one NotifyChanged,
 * so the widget mirrors all of their changes together. The profile, panel and chart are held by
 * reference and must outlive this object.
 */
#include "meter/live/DisplayLogic.h"

DisplayLogic::DisplayLogic(const ModelProfile& profile, LcdPanelState& panel, RecordChart& cht2)
    : FProfile(profile), FPanel(panel), Fcht2(cht2) {}

void DisplayLogic::ResetDisplay() {
    using C = LcdControl;
    FPanel.HideAllLabels();
    FPanel[C::lblMainValue].Text = QStringLiteral("-.----");
    FPanel[C::lblMainValue].Visible = true;
    FPanel[C::cht1].Visible = true;

    LcdGaugeState& g = FPanel.Gauge;
    g.Bevel = false;
    g.MinorTicksVisible = true;
    g.AxisTitle.clear();
    g.AxisTitleVisible = false;
    g.AxisAutomatic = false;
    g.AxisIncrement = 10;
    g.MaxIndicatorVisible = false;
    g.AxisMaximum = 100;
    g.GreenEnd = 100;
    g.AxisMinimum = 0;
    g.GreenStart = 0;
    g.Value = 0;
    g.RedStart = 0;
    g.RedEnd = 0.2;
    FPanel.NotifyChanged();
}

void DisplayLogic::ShowMainValueAndUnit(const QString& FMainValueStr, int FMeasure_Code, int FMainUnit_Code,
                                        bool FRecalled) {
    using C = LcdControl;
    FPanel[C::lblMainValue].Text = FMainValueStr;
    // The three signs are hidden first and turned on again only by the measure code or the unit
    // row below, so a sign from the previous reading never lingers.
    FPanel[C::lblVFC].Visible = false;
    FPanel[C::lblloz].Visible = false;
    FPanel[C::lblFMQ].Visible = false;
    // Only panels that have the clamp picture touch it; it shows for the two 600 A clamp measure
    // codes.
    if (FPanel.Present(C::img1))
        FPanel[C::img1].Visible = FMeasure_Code == mcADC600A || FMeasure_Code == mcAAC600A;
    // Puts unit A back at its standard place first; ShowUnitLabels may move it again, but only
    // when the unit code has a row.
    if (FProfile.UnitLabels.MovesMainUnitA())
        FPanel[C::lblMainUnitA].Left = UnitLabelTable::StandardUnitALeft;

    // With RecalledKeepsGroup, browsing a recalled record never changes the group, so SetDPCode
    // cannot empty the record chart.
    if (!(FRecalled && FProfile.RecalledKeepsGroup)) {
        const int group = FProfile.Groups.GroupOf(FMeasure_Code);
        // A measure code outside every group leaves the current group and the chart as they are.
        if (group != FunctionGroupMap::NoGroup)
            SetDPCode(group);
    }

    ShowUnitLabels(FMainUnit_Code);

    // Set last so these override the hiding at the top.
    if (FMeasure_Code == mcLoZV) {
        FPanel[C::lblloz].Visible = true;
        FPanel[C::lblVFC].Visible = false;
    } else if (FMeasure_Code == mcVFC) {
        FPanel[C::lblloz].Visible = false;
        FPanel[C::lblVFC].Visible = true;
    }
    FPanel.NotifyChanged();
}

void DisplayLogic::ShowUnitLabels(int unitCode) {
    using C = LcdControl;
    const UnitLabelTable& table = FProfile.UnitLabels;
    const UnitLabelRow* row = table.Row(unitCode);
    if (!row)
        return; // codes above 29 leave the unit labels as they are

    if (table.TemperatureLabels()) {
        FPanel[C::lbltempC].Visible = row->Temperature == TempLabel::Celsius;
        FPanel[C::lblTempF].Visible = row->Temperature == TempLabel::Fahrenheit;
    }

    LcdControlState& a = FPanel[C::lblMainUnitA];
    a.Visible = row->UnitAShown;
    if (row->UnitAShown)
        a.Text = row->UnitA;

    LcdControlState& b = FPanel[C::lblMainUnitB];
    switch (row->UnitBMode) {
    case UnitBLabel::Text:
        b.Text = row->UnitB;
        b.Visible = true;
        break;
    case UnitBLabel::Hidden:
        b.Visible = false;
        break;
    // Shows label B with whatever text an earlier row left in it.
    case UnitBLabel::KeepText:
        b.Visible = true;
        break;
    }

    // The beeper sign is only ever turned on here; ShowMainValueAndUnit hides it before each call.
    if (row->BeeperSign)
        FPanel[C::lblFMQ].Visible = true;

    if (table.MovesMainUnitA()) {
        const LcdControlDesign& value = FPanel.Layout()[C::lblMainValue];
        switch (row->Place) {
        case UnitAPlace::Standard:
            a.Left = UnitLabelTable::StandardUnitALeft;
            break;
        case UnitAPlace::HalfPanel:
            a.Left = FPanel.Layout().Width / 2;
            break;
        // Right after the main value label: its current left plus its designed width.
        case UnitAPlace::ValueRightEdge:
            a.Left = FPanel[C::lblMainValue].Left + value.Width;
            break;
        }
    }
}

void DisplayLogic::SetDPCode(int group) {
    // The same group again is a no-op, so successive readings of one function keep the record
    // chart series.
    if (group == FDPCode)
        return;
    FDPCode = group;
    Fcht2.Clear();
}

QString DisplayLogic::UnitCodeToStr(int unitCode, int FMeasure_Code) const {
    return FProfile.UnitTexts.Text(unitCode, FMeasure_Code);
}
