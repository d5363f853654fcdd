#pragma once

#include "meter/charts/RecordChart.h"
#include "meter/records/FileDialogState.h"
#include "models/ModelProfile.h"
#include "ui/charts/ChartView.h"

#include <QObject>
#include <functional>

class QLabel;
class QStackedWidget;
class QToolButton;

// The charts of the main window's right half and their tool row: the record chart cht2 (page 0 of
// cxPageControl3, or the whole area below the tool row in models without page controls), the pulse
// waveform chart cht3 (page 1, models with pulse output), the buttons
// "Save BMP", "Print View", "Refresh" and the cursor label lbl1 in Panel5, and their handlers.
//
// Other code changes the charts through Record() (Series2 and the left axis of cht2) and Wave()
// (LineSeries1 of cht3); the widgets catch up at their own pace.
class ChartPanel : public QObject {
    Q_OBJECT
public:
    // record and wave are the chart states the panel draws (cht2's and cht3's). chartArea is the
    // page control cxPageControl3, or the panel whose layout takes cht2 below the tool row.
    ChartPanel(const ModelProfile& profile, RecordChart& record, RecordChart& wave, QWidget* panel5,
               QWidget* chartArea, QWidget* window);

    RecordChart& Record() { return FRecord; }
    RecordChart& Wave() { return FWave; }

    // The data module's save dialog, shared with the table save; "Save BMP" does nothing until it
    // is bound.
    void BindSaveDialog(FileDialogState* dlgSave1) { FSaveDialog = dlgSave1; }

    // When this says so, the cursor label is emptied instead of written: while the last decoded
    // function is pulse output or the pulse-output grid is shown.
    void SetCursorLabelBlank(std::function<bool()> blank) { FCursorLabelBlank = std::move(blank); }

    // Handlers.
    void ChartTool1SnapChange(QObject* sender, int x, int y, double xValue, double yValue,
                              const ChartSeries* series, int valueIndex);
    void spBtnSaveBmpClick();
    void spBtnViewBmpClick();
    void spBtnRefershClick();
    // Draws two periods of the square wave of dutyText (a pulse-output row's Duty) on cht3 and
    // empties the record series. A text that is no number shows the error box and returns false.
    bool DrawPulseWave(const QString& dutyText);

    ChartView* cht2 = nullptr;
    ChartView* cht3 = nullptr; // only with pulse output
    QToolButton* spBtnSaveBmp = nullptr;
    QToolButton* spBtnViewBmp = nullptr;
    QToolButton* spBtnRefersh = nullptr;
    QLabel* lbl1 = nullptr;

private:
    const ModelProfile& FProfile;
    QWidget* FWindow;
    RecordChart& FRecord;
    RecordChart& FWave;
    FileDialogState* FSaveDialog = nullptr;
    FileDialogState FPdfFile; // the file the chart print preview prints to
    std::function<bool()> FCursorLabelBlank;
};
