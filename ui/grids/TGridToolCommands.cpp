#include "ui/grids/TGridToolCommands.h"

#include "meter/charts/RecordChart.h"
#include "meter/records/RecordImporter.h"
#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"
#include "meter/records/TDMFrm.h"
#include "meter/records/TableFileNames.h"
#include "meter/records/TableTextFile.h"
#include "meter/records/TableTextReader.h"
#include "meter/records/XmlDataPacket.h"
#include "ui/grids/GridPrintPreview.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/grids/TPrintDBGridEh.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/MessageSeam.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Blocks the frame timer for a scope.
class FramesBlocked {
public:
    explicit FramesBlocked(const std::function<bool(bool)>& block) : FBlock(block) {
        if (FBlock)
            FWasBlocked = FBlock(true);
    }
    ~FramesBlocked() {
        if (FBlock)
            FBlock(FWasBlocked);
    }
    FramesBlocked(const FramesBlocked&) = delete;
    FramesBlocked& operator=(const FramesBlocked&) = delete;

private:
    const std::function<bool(bool)>& FBlock;
    bool FWasBlocked = false;
};

} // namespace

TGridToolCommands::TGridToolCommands(const ModelProfile& profile, TDMFrm& dm, RecordChart& cht2,
                                     RecordChart* cht3, CommandGate& gate, QWidget* window)
    : QObject(window), FDM(dm), Fcht2(cht2), Fcht3(cht3), FGate(gate), FWindow(window),
      FLabels(PointLabelLayoutFor(profile.Model)) {
    // The model with pulse output also waits for the stream to settle before an import, keeps a
    // cancelled save paused and labels points with their decimals; the others do none of that.
    FPulseTable = profile.Features.HasPulseOutput;
    ImportWaitMs = FPulseTable ? 1000 : 0;
    FRestartAfterCancel = !FPulseTable;
}

void TGridToolCommands::Run(const std::function<void(const Pass&)>& hook, const Pass& pass) const {
    if (hook)
        hook(pass);
}

bool TGridToolCommands::MainPageShown() const {
    return !FPulseTable || !cxPageControl2 || cxPageControl2->currentIndex() == 0;
}

void TGridToolCommands::spBtnClearGridClick() {
    if (MainPageShown() || !FDM.cds_2) {
        FDM.cds560->EmptyDataSet();
        Fcht2.Clear();
    } else {
        FDM.cds_2->EmptyDataSet();
        if (Fcht3)
            Fcht3->Clear();
    }
}

void TGridToolCommands::sbBtnSaveClick(const Pass& pass) {
    Run(btnCurentDataClick, pass);
    const auto written = [](const QString& chosen) { return TableFileNames::ForChosen(chosen).FileName; };
    if (!FileDialogSeam::Execute(FileDialogSeam::Mode::Save, FDM.dlgSave1, FWindow, written)) {
        if (FRestartAfterCancel)
            Run(btnContinDataClick, pass);
        return;
    }
    RecordTable* table = FDM.cds560;
    if (FDM.cds_2 && MeasureCode && MeasureCode() == PulseOutputMeasureCode)
        table = FDM.cds_2;
    try {
        SaveDataSetToFile(*table, FDM.dlgSave1.FileName);
    } catch (const RecordTableError& e) {
        // The XML write failed: the error box, no success message, the stream stays paused.
        MessageSeam::ShowError(e.Message(), FWindow);
        return;
    }
    QCoreApplication::processEvents();
    Run(btnContinDataClick, pass);
}

void TGridToolCommands::SaveDataSetToFile(RecordTable& dataSet, const QString& fileName) {
    const TableFileNames::Saved saved = TableFileNames::ForChosen(fileName);
    dataSet.Post();
    if (saved.Kind == TableFileNames::Form::Xml) {
        // A failure goes up to the application's error box.
        XmlDataPacket::Save(dataSet, saved.FileName);
        MessageSeam::MessageDlg(QStringLiteral("Table has been saved successfully!"),
                                MessageSeam::Kind::Information, QMessageBox::Ok, FWindow);
        return;
    }
    QString error;
    if (TableTextFile::Save(dataSet, saved.FileName, &error))
        MessageSeam::MessageDlg(QStringLiteral("Table has been saved successfully!"),
                                MessageSeam::Kind::Information, QMessageBox::Ok, FWindow);
    else // with the cause, so that a full disk does not read as a wrong format
        MessageSeam::MessageDlg(
            QStringLiteral("Table can not be saved in this format!\n%1").arg(MessageSeam::ErrorText(error)),
            MessageSeam::Kind::Information, QMessageBox::Ok, FWindow);
}

void TGridToolCommands::spBtnImportClick(const Pass& pass) {
    if (!FileDialogSeam::Execute(FileDialogSeam::Mode::Open, FDM.dlgOpen1, FWindow))
        return;
    Run(btnCurentDataClick, pass);
    if (ImportWaitMs > 0) {
        // Frames that arrive meanwhile are still decoded and recorded.
        QEventLoop wait;
        QTimer::singleShot(ImportWaitMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    RecordImporter importer;
    importer.cds560 = FDM.cds560;
    importer.cds_2 = FPulseTable ? FDM.cds_2 : nullptr;
    importer.cht2 = &Fcht2;
    importer.Labels = FLabels;
    if (FPulseTable)
        importer.ShowPage = [this](int page) {
            if (cxPageControl2)
                cxPageControl2->setCurrentIndex(page);
            if (cxPageControl3)
                cxPageControl3->setCurrentIndex(page);
        };
    // A large file takes a while: the window goes on painting meanwhile, but nothing else runs
    // that could touch the tables (no frame is cut, no input is taken, no link data is taken in)
    // until the import has ended, as if it ran in one piece.
    const auto keepPainting = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
    };
    importer.KeepResponsive = keepPainting;
    try {
        FramesBlocked blocked(BlockFrames);
        TableTextReader reader(FDM.dlgOpen1.FileName, keepPainting);
        importer.Import(reader);
    } catch (const RecordTableError& e) {
        MessageSeam::ShowError(e.Message(), FWindow);
    }
}

TDBGridEh* TGridToolCommands::PrintedGrid() const {
    return MainPageShown() ? DBGridEh1 : DBGridEh2;
}

QPointer<GridPrintPreview>& TGridToolCommands::OpenPreview() {
    return PrintedGrid() == DBGridEh2 && DBGridEh2 ? FPreview2 : FPreview1;
}

bool TGridToolCommands::RaiseOpenPreview() {
    QPointer<GridPrintPreview>& open = OpenPreview();
    if (!open)
        return false;
    if (open->isMinimized())
        open->showNormal();
    open->raise();
    open->activateWindow();
    return true;
}

void TGridToolCommands::spBtnPrintClick() {
    // A second click while the preview is being opened (its events processed below) does nothing.
    if (!PrintDBGridEh1 || FOpeningPreview || RaiseOpenPreview())
        return;
    FGate.Enter([this](const Pass& pass) { NewPreview(pass); });
}

void TGridToolCommands::NewPreview(const Pass& pass) {
    QPointer<GridPrintPreview>& open = OpenPreview();
    FOpeningPreview = true;
    const auto opened = qScopeGuard([this] { FOpeningPreview = false; });
    PrintDBGridEh1->DBGridEh = PrintedGrid();
    Run(btnCurentDataClick, pass);
    PrintDBGridEh1->PageFooterLeft = {QStringLiteral("Print DateTime:&[date] &[time] ")};
    PrintDBGridEh1->PageFooterCenter = {QStringLiteral("Page:&[Page] ")};
    open = PrintDBGridEh1->Preview(FWindow);
    QCoreApplication::processEvents();
    Run(btnContinDataClick, pass);
}
