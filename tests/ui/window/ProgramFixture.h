#pragma once

#include "bridge/sim/SimHidUartControl.h"
#include "models/MeterModel.h"
#include "tests/common/SimLink.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QElapsedTimer>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QToolButton;
class QWidget;
class ReadDeleteTabControls;
class RecordTable;
class TSetProgressFrm;

// Every model, and each as the simulated meter and the name of a test take it: 'A', "A".
inline constexpr MeterModel kModels[] = {MeterModel::A, MeterModel::B, MeterModel::C};
char ModelLetter(MeterModel model);
std::string ModelParamName(const ::testing::TestParamInfo<MeterModel>& info);

// The commonest laptop screen, 1366 x 768, less a task bar of 40 pixels: where a maximised window
// of the program lives.
inline constexpr QSize kLaptopWindow{1366, 728};

// The meter's packed date and time, as its memory stores it.
uint32_t Packed(int year, int month, int day, int hour, int minute, int second);
// A stored V DC record of range 1, auto range, with three decimals unless `display` says otherwise.
SimHidUart_Record VdcRecord(uint32_t packed, float value, uint8_t display = 0x30);

// The program of a model as a user starts it: through `Program`, as main() does, against the
// simulated bridge and meter (virtual time, one device plugged), with its settings in a folder of
// its own. Every message box is answered with OK and kept; a file dialog is answered with
// `answer` (empty: cancelled). Each test begins and ends with the simulated meter reset, and ends
// with the C locale the default and no program running.
//
// The simulated meter can be set up before the program starts (records, a device unplugged ...):
// Start() only chooses its model.
class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture(); // the C locale, before members of a derived fixture choose another
    void SetUp() override;
    void TearDown() override;

    // Starts the program of the model; its window is not yet shown.
    void Create(MeterModel model);
    // Starts the program of the model and shows its window maximised, as main() does, then at
    // kLaptopWindow (the offscreen screen is smaller than a laptop's).
    void Start(MeterModel model);
    // Clicks "Conn"; true when the link is connected.
    bool Connect();

    // Lets the meter run `ms` of its time, then waits until the program has taken in what it sent.
    bool Run(int ms, const std::function<bool()>& until);
    // Lets the meter send one reading at a time until the program has decoded one that satisfies
    // the condition (at most 12); every decoded reading updates the panel state once.
    bool NextReading(const std::function<bool()>& condition = [] { return true; });
    // Lets the meter send one reading at a time until the main table holds `rows` rows; none is
    // left on its way.
    bool Record(int rows);

    // Clicks "Query Data Count" and waits until the tab shows the count and the command has ended.
    bool QueryCount(const QString& expected);
    // Calls `step` every 20 ms, also inside modal dialogs and waits, with the Read-ALL progress
    // dialog when one is open (else null), until it returns true. A dialog still open a minute
    // after the start is rejected, so that a fault fails the test instead of hanging it.
    void WatchProgressDialogs(std::function<bool(TSetProgressFrm*)> step);
    // The Read-ALL progress dialog while it is open, else null.
    TSetProgressFrm* ProgressDialog();
    void StopWatching();
    // Closes every progress dialog with OK once its Read-ALL has stopped and the main table holds
    // `rows` rows: QV560A and QV560B wait for the user, QV560C's closes by itself.
    void CloseProgressDialogsWhenRead(int rows);
    // The Read-ALL's progress timer has stopped.
    bool ReadAllStopped();

    QToolButton* Button(const char* name);
    ReadDeleteTabControls& ReadDeleteTab();
    RecordTable& Table(); // the main table
    int Rows();
    QString Cell(int row, const char* column);
    // Saves a picture of the widget as /tmp/qv560<model>_<what>.png for a person to look at.
    bool Shot(QWidget* widget, const QString& what);

    SimControls& Sim = SimControls::Get();
    QTemporaryDir dir; // the program's folder
    std::unique_ptr<Program> program;
    TMainFrm* window = nullptr;
    MeterModel model = MeterModel::C;
    QStringList messages;
    QStringList captions;
    std::vector<MessageSeam::Kind> kinds;
    QString answer;

private:
    int FDecoded = 0;
    QTimer FWatch;
    QElapsedTimer FWatchClock;
};
