// The main window's life: binding the data module, creation, first showing and destruction, and
// the toolbar commands About, Help and Close.
#include "ui/window/TMainFrm.h"

#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "ui/dialogs/TAboutFrm.h"
#include "ui/grids/TDBGridEh.h"
#include "ui/grids/TGridToolCommands.h"
#include "ui/seams/MessageSeam.h"

#include <QDesktopServices>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>

#include <exception>
#include <memory>

void TMainFrm::BindDataModule(TDMFrm& DMFrm) {
    const ModelProfile& p = FCore.Profile();
    FCore.BindDataModule(&DMFrm);
    DBGridEh1->SetDataSet(DMFrm.cds560, TDBGridEh::MainColumns());
    if (DBGridEh2 && DMFrm.cds_2)
        DBGridEh2->SetDataSet(DMFrm.cds_2, TDBGridEh::PulseColumns());
    FCharts->BindSaveDialog(&DMFrm.dlgSave1);

    delete FGridTool;
    FGridTool = new TGridToolCommands(
        p, DMFrm, FCore.cht2(), p.Features.HasPulseOutput ? &FCore.cht3() : nullptr, FCore.Gate(), this);
    FGridTool->cxPageControl2 = cxPageControl2;
    FGridTool->cxPageControl3 = cxPageControl3;
    FGridTool->DBGridEh1 = DBGridEh1;
    FGridTool->DBGridEh2 = DBGridEh2;
    FGridTool->PrintDBGridEh1 = PrintDBGridEh1;
    FGridTool->MeasureCode = [this] { return FCore.Reading().FMeasure_Code; };
    FGridTool->BlockFrames = [this](bool block) { return FCore.Receiver().tmr1.blockSignals(block); };
    // The stream commands of the toolbar, with the pass of the grid tool's command.
    FGridTool->btnCurentDataClick = [this](const CommandGate::Pass& pass) { FCore.btnCurentDataClick(pass); };
    FGridTool->btnContinDataClick = [this](const CommandGate::Pass& pass) { FCore.btnContinDataClick(pass); };
    // The data module may go first at shut-down: nothing of the window may point into it then.
    connect(&DMFrm, &QObject::destroyed, this, &TMainFrm::DataModuleDestroyed, Qt::UniqueConnection);
}

void TMainFrm::DataModuleDestroyed() {
    delete FGridTool;
    FGridTool = nullptr;
    FCharts->BindSaveDialog(nullptr);
    DBGridEh1->SetDataSet(nullptr, TDBGridEh::MainColumns());
    if (DBGridEh2)
        DBGridEh2->SetDataSet(nullptr, TDBGridEh::PulseColumns());
}

void TMainFrm::FormCreate() {
    const ModelProfile& p = FCore.Profile();
    try {
        if (!p.Window.CaptionOnShow)
            setWindowTitle(p.Texts.MainCaption);
        // The status bar sits directly below the ribbon: the window's column puts it there.
        connect(&FCore.Panels(), &StatusPanels::TextChanged, this,
                [this](int panel, const QString& text) { FStatusPanels.at(size_t(panel))->setText(text); });
        FCore.PubShareInfo = std::make_unique<TPubShareInfo>(p.Texts.HelpFileName);
        FCore.PubShareInfo->OnWriteError = [this](const QString& message) {
            MessageSeam::ShowError(message, this);
        };
        FCore.Display().ResetDisplay();
        // The gauge at rest: a green band over the whole scale and a short red one at its start.
        LcdGaugeState& gauge = FCore.LcdPanel().Gauge;
        gauge.GreenStart = 0;
        gauge.GreenEnd = 100;
        gauge.RedStart = 0;
        gauge.RedEnd = 0.5;
        FCore.LcdPanel().NotifyChanged();
        // Only a data module created before the window is there to bind to; the pulse-output
        // table is in the models whose data module comes first.
        if (FCore.HasDataModule())
            if (RecordTable* cds_2 = FCore.DMFrm().cds_2)
                cds_2->AfterScroll = [this](RecordTable& table) { cds_2AfterScroll(table); };
        FCore.Recorder().DrawPulseWave = [this] { DrawPulseWave(); };
    } catch (const std::exception& error) {
        // The window is created all the same.
        MessageSeam::ShowError(QString::fromUtf8(error.what()), this);
    }
}

void TMainFrm::FormShow() {
    const ModelProfile& p = FCore.Profile();
    if (p.Window.CaptionOnShow)
        setWindowTitle(p.Texts.MainCaption);
    dxRibbon1->setCurrentIndex(0);
    // Page controls show no tab headers (a stacked widget has none); the record chart comes first.
    if (cxPageControl3)
        cxPageControl3->setCurrentIndex(0);
}

void TMainFrm::FormDestroy() {
    // Writes sys.ini; a failed write shows in the error box (OnWriteError) and the link is still
    // closed.
    FCore.PubShareInfo.reset();
    CP21101->Disconnect(); // no received block reaches the window afterwards
}

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TMainFrm::btnAboutClick() {
    // A fresh box each time; nothing of it survives the showing.
    const ModelTexts& texts = FCore.Profile().Texts;
    const bool setOnClick = FCore.Profile().Window.AboutTextsSetOnClick;
    std::unique_ptr<TAboutFrm> box;
    if (setOnClick)
        box = std::make_unique<TAboutFrm>();
    else
        box = std::make_unique<TAboutFrm>(texts.AboutProduct, texts.AboutVersion);
    AboutFrm = box.get();
    const auto clear = qScopeGuard([] { AboutFrm = nullptr; });
    if (setOnClick) {
        box->lblProduct->setText(texts.AboutProduct);
        box->lblVersion->setText(texts.AboutVersion);
    }
    box->exec();
}

void TMainFrm::btnCloseClick() {
    close();
}

void TMainFrm::btnHelpClick() {
    // The result is not looked at: a missing file or no program for PDF files shows nothing here.
    if (FCore.PubShareInfo)
        QDesktopServices::openUrl(QUrl::fromLocalFile(FCore.PubShareInfo->FHelpFilePathName));
}
