#pragma once

#include "meter/charts/PointLabels.h"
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
// table writer they use. The window binds the hooks to its own commands and widgets.
class TGridToolCommands : public QObject {
    Q_OBJECT
public:
    // cht3: the waveform chart, absent in models without pulse output.
    TGridToolCommands(const ModelProfile& profile, TDMFrm& dm, RecordChart& cht2, RecordChart* cht3,
                      QWidget* window);

    // Hooks the window binds: the stream commands run as if their buttons were clicked, and the
    // current measure code (FMeasure_Code).
    std::function<void()> btnCurentDataClick; // "Pause Receive Data"
    std::function<void()> btnContinDataClick; // "Start Receive Data"
    // Whether a command may start or stop the stream now: false while a memory command runs, and
    // "Save", "Import" and "Print View", which pause the stream and start it again, do nothing
    // (a preview open already still comes to the front). Unbound: they may.
    std::function<bool()> StreamFree;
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
    void sbBtnSaveClick();
    void spBtnImportClick();
    void spBtnPrintClick();
    // Writes the table to the file by its extension and shows the result.
    void SaveDataSetToFile(RecordTable& dataSet, const QString& fileName);

    static constexpr int PulseOutputMeasureCode = 29;

private:
    bool MainPageShown() const;
    bool MayTouchStream() const;
    void Run(const std::function<void()>& hook) const;

    TDMFrm& FDM;
    RecordChart& Fcht2;
    RecordChart* Fcht3;
    QWidget* FWindow;
    bool FPulseTable;             // the model keeps a pulse-output table
    bool FRestartAfterCancel;     // a cancelled save starts the stream again
    bool FOpeningPreview = false; // "Print View" is under way
    // The open previews of the main grid and of the pulse-output grid.
    QPointer<GridPrintPreview> FPreview1;
    QPointer<GridPrintPreview> FPreview2;
    PointLabelLayout FLabels;
};
