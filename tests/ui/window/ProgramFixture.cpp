/*
 * Drives a model's program against the simulated meter for window tests. SetUp points the program
 * at a fresh temporary folder and installs seam handlers that record every message box and answer
 * file dialogs from `answer`; TearDown removes them only after the program is destroyed. Create
 * builds the program and counts each LcdPanel change in FDecoded; NextReading and Record then
 * advance the meter's virtual time one live interval at a time until that count moves.
 * WatchProgressDialogs runs a 20 ms timer that keeps firing inside modal Read-ALL dialogs, so a
 * test can close them from outside.
 */
#include "tests/ui/window/ProgramFixture.h"

#include "meter/live/LcdPanelState.h"
#include "meter/memory/ReadAllProgress.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/settings/TPubShareInfo.h"
#include "models/ModelProfile.h"
#include "ui/dialogs/TSetProgressFrm.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"
#include "ui/seams/FileDialogSeam.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QToolButton>

namespace {

// How long a wait for the program may take: enough for a loaded machine; a wait ends as soon as
// what it waits for holds.
constexpr int kWaitMs = 10000;

// The simulated meter's time between two live readings: each step of it brings one reading.
constexpr int kLiveIntervalMs = 333;

} // namespace

// Any model other than A or B maps to 'C'.
char ModelLetter(MeterModel model) {
    return model == MeterModel::A ? 'A' : model == MeterModel::B ? 'B' : 'C';
}

// A one-character name such as "A", usable as a gtest parameter name.
std::string ModelParamName(const ::testing::TestParamInfo<MeterModel>& info) {
    return {ModelLetter(info.param)};
}

// Packs the fields into bit ranges: year-2000 from bit 0, month from 6, day from 10, hour from 15,
// minute from 20 and second from 26. For example, 07:51:00 on 27 January 2015 gives 15 + (1<<6) +
// (27<<10) + (7<<15) + (51<<20) = 53734479.
uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
    return uint32_t(year - 2000) | uint32_t(month) << 6 | uint32_t(day) << 10 | uint32_t(hour) << 15 |
           uint32_t(minute) << 20 | uint32_t(second) << 26;
}

SimHidUart_Record VdcRecord(uint32_t packed, float value, uint8_t display) {
    // Value-initialised, so every field not set below stays zero.
    SimHidUart_Record r{};
    r.PackedDateTime = packed;
    r.Status2 = 0x01; // auto range
    r.MeasureCode = 2;
    r.RangeCode = 1;
    r.MainValue = value;
    r.MainDisplay = display;
    r.MainUnit = 0;
    return r;
}

ProgramFixture::ProgramFixture() {
    // Set in the base constructor so that it runs before the members of a derived fixture are
    // built.
    QLocale::setDefault(QLocale::c());
}

void ProgramFixture::SetUp() {
    QDir(dir.path()).mkdir(QStringLiteral("SystemIni"));
    TPubShareInfo::SetDefaultProgramFolder(dir.path());
    Sim.Reset(0);
    // Each box is answered with OK and its text, caption and kind are appended in step, so
    // messages[i], captions[i] and kinds[i] describe the same box.
    MessageSeam::SetHandler([this](MessageSeam::Kind kind, const QString& caption, const QString& text,
                                   QMessageBox::StandardButtons) {
        messages << text;
        captions << caption;
        kinds.push_back(kind);
        return QMessageBox::Ok;
    });
    FileDialogSeam::SetHandler([this](FileDialogSeam::Mode, FileDialogState& state) {
        if (answer.isEmpty())
            return false;
        state.FileName = answer;
        return true;
    });
}

// The watch timer stops first so that a pending step never runs against a window that is being
// destroyed.
void ProgramFixture::TearDown() {
    FWatch.stop();
    // `window` points into `program`, so it is cleared before the program that owns it goes away.
    window = nullptr;
    program.reset();
    // The handlers are removed only after program.reset(), so boxes shown while the program shuts
    // down are still recorded.
    MessageSeam::SetHandler(nullptr);
    FileDialogSeam::SetHandler(nullptr);
    TPubShareInfo::SetDefaultProgramFolder(QString());
    Sim.Reset(0);
    QLocale::setDefault(QLocale::c());
}

void ProgramFixture::Create(MeterModel m) {
    model = m;
    Sim.SetModel(ModelLetter(m));
    program = std::make_unique<Program>(ProfileFor(m), SimLinkOptions());
    window = &program->MainFrm();
    // Each decoded reading raises FDecoded by one; NextReading waits for that change. The window
    // is the connection's context, so the counting ends with the window.
    QObject::connect(&window->Core().LcdPanel(), &LcdPanelState::Changed, window, [this] { ++FDecoded; });
}

void ProgramFixture::Start(MeterModel m) {
    Create(m);
    program->ShowMainForm();
    // ShowMainForm leaves the window maximised, and it is made normal first so that the resize to
    // kLaptopWindow takes effect.
    window->showNormal();
    window->resize(kLaptopWindow);
}

bool ProgramFixture::Connect() {
    Button("btnConn")->click();
    // The state is read straight after the click, so the connection has to be made within it.
    return window->Link().Connected();
}

bool ProgramFixture::Run(int ms, const std::function<bool()>& until) {
    Sim.AdvanceTime(uint32_t(ms));
    return WaitUntil(until, kWaitMs);
}

bool ProgramFixture::NextReading(const std::function<bool()>& condition) {
    // At most 12 readings; a reading that does not arrive within kWaitMs ends the search with
    // false.
    for (int reading = 0; reading < 12; ++reading) {
        const int before = FDecoded;
        // Each pass advances the meter by one live interval of 333 ms and waits until FDecoded has
        // moved past its value from before the pass.
        if (!Run(kLiveIntervalMs, [&] { return FDecoded != before; }))
            return false;
        if (condition())
            return true;
    }
    return false;
}

bool ProgramFixture::Record(int rows) {
    // The counter allows at most `rows` readings in all. For example, Record(8) with 5 rows
    // already in the table lets up to 8 readings pass; it returns false if the table is still
    // short after them.
    for (int reading = 0; Rows() < rows; ++reading)
        if (reading == rows || !NextReading())
            return false;
    return true;
}

bool ProgramFixture::QueryCount(const QString& expected) {
    ReadDeleteTab().btnQueryDataCount->click();
    // A reply to an earlier query (the tab change's) may show the count first: the command has
    // ended once its own reply has come.
    return WaitUntil(
        [&] {
            return ReadDeleteTab().barEditDataCount->text() == expected &&
                   !window->Core().StoredRecords().MemoryCommandRunning();
        },
        kWaitMs);
}

void ProgramFixture::WatchProgressDialogs(std::function<bool(TSetProgressFrm*)> step) {
    // The earlier step is disconnected so that only the new step runs, and the clock restarts so
    // the minute counts from this call.
    FWatch.stop();
    FWatch.disconnect();
    FWatch.setInterval(20);
    FWatchClock.start();
    QObject::connect(&FWatch, &QTimer::timeout, [this, step = std::move(step)] {
        TSetProgressFrm* dialog = ProgressDialog();
        // After 60 s with a dialog still open, the test fails and the dialog is rejected instead
        // of hanging the modal loop.
        if (dialog && FWatchClock.elapsed() > 60000) {
            ADD_FAILURE() << "the progress dialog is still open";
            dialog->reject();
            FWatch.stop();
        } else if (step(dialog)) {
            FWatch.stop();
        }
    });
    FWatch.start();
}

TSetProgressFrm* ProgramFixture::ProgressDialog() {
    // Modal to the window but for "DisConn": found as the window's open child, not as the
    // application's modal widget.
    for (TSetProgressFrm* dialog : window->findChildren<TSetProgressFrm*>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

void ProgramFixture::StopWatching() {
    FWatch.stop();
}

void ProgramFixture::CloseProgressDialogsWhenRead(int rows) {
    WatchProgressDialogs([this, rows](TSetProgressFrm* dialog) {
        // The step always returns false, so the watch keeps running and closes every dialog that
        // meets the conditions, until StopWatching.
        if (dialog && ReadAllStopped() && Rows() >= rows)
            dialog->btn2->click();
        return false;
    });
}

bool ProgramFixture::ReadAllStopped() {
    const ReadAllProgress* progress = window->Core().StoredRecords().SetProgressFrm();
    // False while no Read-ALL progress exists yet.
    return progress && !progress->tmr1.isActive();
}

QToolButton* ProgramFixture::Button(const char* name) {
    auto* button = window->findChild<QToolButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

ReadDeleteTabControls& ProgramFixture::ReadDeleteTab() {
    return window->ReadDeleteTab();
}

RecordTable& ProgramFixture::Table() {
    return *window->DMFrm().cds560;
}

int ProgramFixture::Rows() {
    return Table().RecordCount();
}

QString ProgramFixture::Cell(int row, const char* column) {
    return Table().Values().DisplayText(row, Table().FieldIndex(QString::fromLatin1(column)));
}

bool ProgramFixture::Shot(QWidget* widget, const QString& what) {
    const QString name =
        QStringLiteral("qv560%1_%2.png").arg(QChar::fromLatin1(ModelLetter(model)).toLower(), what);
    return widget->grab().save(QDir::temp().filePath(name));
}
