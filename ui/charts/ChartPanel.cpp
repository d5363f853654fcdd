/*
 * Builds the tool row in Panel5 and the record chart cht2 and, for models with pulse output and a
 * page control, the waveform chart cht3, then connects the buttons and the charts' cursor snaps to
 * the panel's handlers. The drawn data lives in the two RecordChart objects passed in, so the
 * handlers change that state or call Refresh rather than touching series directly. "Save BMP"
 * stays inert until BindSaveDialog supplies the shared dialog, and the cursor label asks the hook
 * from SetCursorLabelBlank before writing. DrawPulseWave fills the wave state from a duty text and
 * empties the record series.
 */
#include "ui/charts/ChartPanel.h"

#include "meter/charts/ChartFileNames.h"
#include "meter/charts/PointLabels.h"
#include "meter/charts/PulseWave.h"
#include "meter/files/FileReplacer.h"
#include "ui/charts/ChartPrintPreview.h"
#include "ui/printing/PdfFile.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/MessageSeam.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTime>
#include <QToolButton>

namespace {

// Auto-raised flat button with an object name so it can be found by name; the minimum width of 72
// stops short captions from shrinking the button.
QToolButton* FlatButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setMinimumWidth(72);
    return b;
}

} // namespace

ChartPanel::ChartPanel(const ModelProfile& profile, RecordChart& record, RecordChart& wave, QWidget* panel5,
                       QWidget* chartArea, QWidget* window)
    : QObject(window), FProfile(profile), FWindow(window), FRecord(record), FWave(wave) {
    FPdfFile = PdfFile::SaveDialog(QStringLiteral("dlgChartToPdf"));
    // Null when chartArea is no QStackedWidget; that null chooses the layout path for cht2 below
    // and leaves cht3 unbuilt.
    auto* pageControl3 = qobject_cast<QStackedWidget*>(chartArea);
    // A horizontal layout already on Panel5 is reused; otherwise one is made on it.
    auto* row = qobject_cast<QHBoxLayout*>(panel5->layout());
    if (!row)
        row = new QHBoxLayout(panel5);
    row->setContentsMargins(4, 1, 4, 1);
    spBtnSaveBmp = FlatButton(QStringLiteral("spBtnSaveBmp"), QStringLiteral("Save BMP"), panel5);
    spBtnViewBmp = FlatButton(QStringLiteral("spBtnViewBmp"), QStringLiteral("Print View"), panel5);
    spBtnRefersh = FlatButton(QStringLiteral("spBtnRefersh"), QStringLiteral("Refresh"), panel5);
    lbl1 = new QLabel(panel5);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    // The ignored horizontal policy lets long cursor text shrink to whatever the buttons leave,
    // instead of widening the row.
    lbl1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbl1->setWordWrap(true); // two lines fit the tool row when the chart half is narrow
    lbl1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(spBtnSaveBmp);
    row->addWidget(spBtnViewBmp);
    row->addWidget(spBtnRefersh);
    // Stretch 1 hands all spare width of the row to the label.
    row->addWidget(lbl1, 1);
    connect(spBtnSaveBmp, &QToolButton::clicked, this, &ChartPanel::spBtnSaveBmpClick);
    connect(spBtnViewBmp, &QToolButton::clicked, this, &ChartPanel::spBtnViewBmpClick);
    connect(spBtnRefersh, &QToolButton::clicked, this, &ChartPanel::spBtnRefershClick);

    // Worked out once from the model and given to both charts, and used again for the cursor label
    // text.
    const PointLabelLayout layout = PointLabelLayoutFor(profile.Model);
    ChartView::Options recordOptions;
    recordOptions.Title = profile.Texts.RecordChartTitle;
    recordOptions.SeriesName = QStringLiteral("Series2");
    recordOptions.CursorName = QStringLiteral("ChartTool1");
    recordOptions.PageToolName = QStringLiteral("ChartTool2");
    recordOptions.Layout = layout;
    // QV560A and QV560B keep the form's value format; QV560C's decoder sets its own later.
    FRecord.SetLeftAxisFormat(profile.Model == MeterModel::C ? QStringLiteral("0.0000")
                                                             : QStringLiteral("#0.0000"));
    // cht2 holds FRecord by reference, so changes made later through Record() reach it through its
    // Changed signal.
    cht2 = new ChartView(FRecord, recordOptions, chartArea);
    cht2->setObjectName(QStringLiteral("cht2"));
    // Without a page control, chartArea must carry a QBoxLayout, because the static_cast below
    // does not check it.
    if (pageControl3)
        pageControl3->addWidget(cht2);
    else
        static_cast<QBoxLayout*>(chartArea->layout())->addWidget(cht2, 1);
    // The lambda passes FRecord's series, so the handler can look up the snapped point's label.
    connect(cht2, &ChartView::SnapChange, this,
            [this](int x, int y, double xValue, double yValue, int index) {
                ChartTool1SnapChange(cht2, x, y, xValue, yValue, &FRecord.Series(), index);
            });

    // cht3 stays null unless both hold, and callers must check it before use.
    if (profile.Features.HasPulseOutput && pageControl3) {
        ChartView::Options waveOptions;
        waveOptions.Title = profile.Texts.RecordChartTitle;
        waveOptions.SeriesName = QStringLiteral("LineSeries1");
        waveOptions.CursorName = QStringLiteral("CursorTool1");
        waveOptions.CursorBound = false; // no series: its snap handler has nothing to show
        waveOptions.CursorDrawn = false;
        waveOptions.ZoomAllowed = false;
        waveOptions.Layout = layout;
        // The wave's axes are fixed here: left from kAxisMin to kAxisMax, bottom from 0 to
        // kSamples, labels hidden.
        FWave.SetLeftAxisFormat(QStringLiteral("#0.0000"));
        FWave.SetLeftAxis(PulseWave::kAxisMin, PulseWave::kAxisMax);
        FWave.SetBottomAxis(0, PulseWave::kSamples);
        FWave.SetAxisLabelsVisible(false);
        cht3 = new ChartView(FWave, waveOptions, pageControl3);
        cht3->setObjectName(QStringLiteral("cht3"));
        pageControl3->addWidget(cht3);
        connect(cht3, &ChartView::SnapChange, this,
                [this](int x, int y, double xValue, double yValue, int index) {
                    // A null series makes the handler return at once, so a snap on cht3 never
                    // changes lbl1.
                    ChartTool1SnapChange(cht3, x, y, xValue, yValue, nullptr, index);
                });
    }
}

void ChartPanel::ChartTool1SnapChange(QObject*, int, int, double, double yValue, const ChartSeries* series,
                                      int valueIndex) {
    // Empty series or an index outside it leaves the label as it is; for example, index 5 on a
    // 5-point series returns here.
    if (!series || series->Count() == 0 || valueIndex < 0 || valueIndex >= series->Count())
        return;
    // The hook is asked only once the index is valid; when no hook is set, the label is always
    // written.
    if (FCursorLabelBlank && FCursorLabelBlank()) {
        lbl1->setText(QString());
        return;
    }
    // Built from the model's label layout, the snapped point's label, the y value and the index;
    // an empty result means the label is not in that layout.
    const auto text = CursorLabelText(PointLabelLayoutFor(FProfile.Model), series->Point(valueIndex).Label,
                                      yValue, valueIndex);
    // A label that is not in the recorded layout leaves the old text; a box on every mouse move
    // over the chart would make the chart unusable.
    if (text)
        lbl1->setText(*text);
}

void ChartPanel::spBtnSaveBmpClick() {
    if (!FSaveDialog)
        return;
    FileDialogState& dialog = *FSaveDialog;
    // The dialog is shared with the table save, so its filter and filter index are kept here and
    // put back at the end, whether the user saves or cancels.
    const QString filter = dialog.Filter;
    const int filterIndex = dialog.FilterIndex;
    dialog.Filter = ChartFileNames::kBmpFilter;
    dialog.FilterIndex = 1;
    // The preset name is derived from the current time.
    dialog.FileName = ChartFileNames::PresetBmpName(QTime::currentTime());
    if (FileDialogSeam::Execute(FileDialogSeam::Mode::Save, dialog, FWindow, ChartFileNames::BmpFileName)) {
        // Refresh lays the chart out at once, so the grab draws the current reading rather than a
        // layout still pending in the event loop.
        cht2->Refresh();
        // Written whole or not at all, as a table is (no FIFO or device is written to); a failed
        // write is ignored.
        QByteArray bytes;
        // The bitmap is encoded in memory first, so only the bytes of a successful encode are
        // handed to the file writer.
        QBuffer buffer(&bytes);
        if (buffer.open(QIODevice::WriteOnly) && cht2->grab().save(&buffer, "BMP")) {
            FileReplacer file(ChartFileNames::BmpFileName(dialog.FileName));
            if (file.Open() && file.Write(bytes))
                file.Commit();
        }
        cht2->Refresh();
    }
    // Restored on every path through the method after the dialog is bound.
    dialog.Filter = filter;
    dialog.FilterIndex = filterIndex;
}

void ChartPanel::spBtnViewBmpClick() {
    // Refreshed before the preview so its render shows the current layout.
    cht2->Refresh();
    ShowChartPrintPreview(FWindow, cht2, QStringLiteral("KORVA Chart Print..."), FPdfFile);
    cht2->Refresh();
}

void ChartPanel::spBtnRefershClick() {
    cht2->Refresh();
    // Refresh only schedules an update; repaint paints the viewport at once.
    cht2->viewport()->repaint();
}

bool ChartPanel::DrawPulseWave(const QString& dutyText) {
    // The left axis is reset and the record series emptied before parsing, so an invalid text
    // still leaves Series2 empty.
    FWave.SetLeftAxis(PulseWave::kAxisMin, PulseWave::kAxisMax);
    FRecord.Clear();
    const auto duty = PulseWave::ParseDuty(dutyText);
    // An unparsable text returns before the wave is cleared, so the previous wave stays drawn.
    if (!duty) {
        MessageSeam::ShowError(QStringLiteral("'%1' is not a valid floating point value").arg(dutyText),
                               FWindow);
        return false;
    }
    FWave.SetBottomAxis(0, PulseWave::kSamples);
    // Cleared so the new samples replace, rather than follow, the previous wave.
    FWave.Clear();
    const std::vector<double> samples = PulseWave::Samples(*duty);
    // Sample i is drawn at x = i with no label, filling the bottom axis from 0.
    for (size_t i = 0; i < samples.size(); ++i)
        FWave.AddPoint(double(i), samples[i], QString());
    return true;
}
