#pragma once

#include "meter/charts/PointLabels.h"
#include "meter/commands/CommandGate.h"
#include "models/ModelProfile.h"

#include <QObject>
#include <QPointer>
#include <functional>

class GridPrintPreview;
class QStackedWidget;
class QWidget;
class RecordChart;
class RecordTable;
class TDBGridEh;
class TDMFrm;
class TPrintDBGridEh;

// The commands of the grid tool row ("Clear All Record", "Save", "Import", "Print View") and the
// table writer they use. The window binds the hooks to its own commands and widgets. "Save",
// "Import" and a new print preview pause the stream and start it again: the window enters them
// through the CommandGate, and they hand its pass on to the stream commands.
class TGridToolCommands : public QObject {
    Q_OBJECT
public:
    // cht3: the waveform chart, absent in models without pulse output.
    TGridToolCommands(const ModelProfile& profile, TDMFrm& dm, RecordChart& cht2, RecordChart* cht3,
                      CommandGate& gate, QWidget* window);

    // Hooks the window binds: the stream commands of the toolbar, and the current measure code
    // (FMeasure_Code).
    using Pass = CommandGate::Pass;
    std::function<void(const Pass&)> btnCurentDataClick; // "Pause Receive Data"
    std::function<void(const Pass&)> btnContinDataClick; // "Start Receive Data"
    std::function<int()> MeasureCode;
    // While an import runs no frame may be cut from the receive buffer: the window binds this to
    // blocking its frame timer (true) and back; it returns whether the timer was blocked before.
    std::function<bool(bool block)> BlockFrames;

    // The page controls of grids and charts (absent in models without pulse output).
    QPointer<QStackedWidget> cxPageControl2;
    QPointer<QStackedWidget> cxPageControl3;
    TDBGridEh* DBGridEh1 = nullptr;
    TDBGridEh* DBGridEh2 = nullptr;
    TPrintDBGridEh* PrintDBGridEh1 = nullptr;

    // How long Import lets frames arrive after pausing the stream, in ms (0: no wait).
    int ImportWaitMs;

    void spBtnClearGridClick();
    void sbBtnSaveClick(const Pass& pass);
    void spBtnImportClick(const Pass& pass);
    // "Print View": the preview of the grid shown comes to the front when it is open already, also
    // while a memory command runs; else a new one is opened through the gate.
    void spBtnPrintClick();
    // Writes the table to the file by its extension and shows the result.
    void SaveDataSetToFile(RecordTable& dataSet, const QString& fileName);

    static constexpr int PulseOutputMeasureCode = 29;

private:
    bool MainPageShown() const;
    void Run(const std::function<void(const Pass&)>& hook, const Pass& pass) const;
    // The grid "Print View" prints now, and where its open preview is kept.
    TDBGridEh* PrintedGrid() const;
    QPointer<GridPrintPreview>& OpenPreview();
    bool RaiseOpenPreview();
    void NewPreview(const Pass& pass);

    TDMFrm& FDM;
    RecordChart& Fcht2;
    RecordChart* Fcht3;
    CommandGate& FGate;
    QWidget* FWindow;
    bool FPulseTable;             // the model keeps a pulse-output table
    bool FRestartAfterCancel;     // a cancelled save starts the stream again
    bool FOpeningPreview = false; // "Print View" is under way
    // The open previews of the main grid and of the pulse-output grid.
    QPointer<GridPrintPreview> FPreview1;
    QPointer<GridPrintPreview> FPreview2;
    PointLabelLayout FLabels;
};
