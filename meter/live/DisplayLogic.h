#pragma once

#include "meter/charts/RecordChart.h"
#include "meter/live/LcdPanelState.h"
#include "models/ModelProfile.h"

#include <QString>

// The main window's display routines without widgets: they write the LCD panel state, keep the
// current function group and empty the record chart series when the group changes. The decoders
// fill their reading fields and then call these with them.
class DisplayLogic {
public:
    DisplayLogic(const ModelProfile& profile, LcdPanelState& panel, RecordChart& cht2);
    DisplayLogic(const DisplayLogic&) = delete;
    DisplayLogic& operator=(const DisplayLogic&) = delete;

    // Blanks the panel: every label hidden but lblMainValue ("-.----"); the gauge at rest.
    void ResetDisplay();

    // Shows the main value text and the unit labels of the main unit code, the LoZ/VFC/beeper
    // signs and (with the clamp picture) the clamp sign, and makes the function group of the
    // measure code current. In the model that keeps FRecalled, a recalled record leaves the group.
    void ShowMainValueAndUnit(const QString& FMainValueStr, int FMeasure_Code, int FMainUnit_Code, bool FRecalled);

    // Makes a function group current; a change of group empties the record chart series.
    void SetDPCode(int group);

    // The unit text stored with a recorded reading.
    QString UnitCodeToStr(int unitCode, int FMeasure_Code) const;

    // The current function group; 0 until the first reading sets one. Not reset on disconnect.
    int FDP_Code() const { return FDPCode; }

private:
    void ShowUnitLabels(int unitCode);

    const ModelProfile& FProfile;
    LcdPanelState& FPanel;
    RecordChart& Fcht2;
    int FDPCode = 0;
};
