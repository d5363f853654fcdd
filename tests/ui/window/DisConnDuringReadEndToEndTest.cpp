// "DisConn" clicked while "Read Data in Index" waits for its record, at moments spread over the
// record's way from the meter (on the line, read by the reader, handed over, in the receive
// buffer, decoded): the record either arrived and is kept without a word, or it did not and the
// failure is said with no row added, then or later. It used to be both at once: the record's
// bytes, handed over while the reader stopped, were decoded after the failure had been said.
#include "tests/ui/window/ProgramFixture.h"

#include "meter/records/RecordTable.h"
#include "ui/ribbon/ReadDeleteTabControls.h"
#include "ui/ribbon/TRibbonEdit.h"

#include <QTimer>
#include <QToolButton>

namespace {

constexpr uint8_t ccReadIndex = 0x0E;

class DisConnDuringRead : public ProgramFixture, public ::testing::WithParamInterface<MeterModel> {};

TEST_P(DisConnDuringRead, TheRecordIsKeptOrTheFailureSaidNeverBoth) {
    SimHidUart_Record stored = VdcRecord(Packed(2024, 6, 1, 10, 0, 0), 7.0f);
    ASSERT_EQ(Sim.SetRecords(nullptr, &stored, 1), 0);
    Start(GetParam());
    int kept = 0, failed = 0;
    for (int delayMs = 0; delayMs <= 140; delayMs += 10) {
        SCOPED_TRACE(delayMs);
        ASSERT_TRUE(Connect());
        window->Ribbon().setCurrentIndex(4);
        ASSERT_TRUE(QueryCount("1"));
        Table().EmptyDataSet();
        messages.clear();
        // The request goes out as the meter holds the answer; the answer is let go, and DisConn
        // follows it after the delay.
        ASSERT_EQ(Sim.HoldAnswers(nullptr, ccReadIndex, 1), 0);
        ReadDeleteTab().btnReadIndex->click();
        ASSERT_TRUE(WaitUntil([&] { return Sim.HeldAnswers(nullptr) == 1; }));
        ASSERT_EQ(Sim.HoldAnswers(nullptr, ccReadIndex, 0), 0);
        bool clicked = false;
        QTimer::singleShot(delayMs, window, [&] {
            Button("btnDisConn")->click();
            clicked = true;
        });
        ASSERT_TRUE(
            WaitUntil([&] { return clicked && !window->Core().StoredRecords().MemoryCommandRunning(); }));
        WaitUntil([] { return false; }, 200); // a record decoded after the failure would show now
        const bool told = messages == QStringList{"Failed to read data."};
        EXPECT_TRUE(told || messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(Rows(), told ? 0 : 1) << (told ? "failed, and a row all the same" : "no row, and no word");
        (told ? failed : kept) += 1;
    }
    RecordProperty("kept", kept);
    RecordProperty("failed", failed);
}

INSTANTIATE_TEST_SUITE_P(Models, DisConnDuringRead, ::testing::ValuesIn(kModels), ModelParamName);

} // namespace
