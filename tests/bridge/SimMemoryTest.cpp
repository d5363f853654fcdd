// The simulated meter's memory through the bridge and its control functions: the records a test
// stores are what a read returns, deletes remove them, the count, memory state and device
// information follow, and the meter can stay silent to one command or report auto-save.
#include "bridge/sim/MeterProtocol.h"
#include "bridge/sim/SimBridge.h"
#include "tests/bridge/SimDeviceTest.h"
#include "bridge/sim/SimFrame.h"

#include <gmock/gmock.h>

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAreArray;

namespace {

// The meter's positive and negative acknowledgement frames, compared whole against what Answer
// returns.
const Bytes AckOk = {0xAB, 0xCD, 0x05, 0x00, 0x01, 0x4F, 0x4B, 0xA0, 0x00};
const Bytes AckNo = {0xAB, 0xCD, 0x05, 0x00, 0x01, 0x4E, 0x4F, 0xA3, 0x00};

// Frames a command with SimFrame::Build, which is also how the expected answers below are built.
Bytes Command(uint8_t code, Bytes params) {
    return SimFrame::Build(code, params);
}
// A command whose only parameter is MeterProtocol::CommandGuardByte.
Bytes Guarded(uint8_t code) {
    return Command(code, {MeterProtocol::CommandGuardByte});
}
// Asks for one stored record, index low byte first, so 258 goes out as 0x02, 0x01. Indices start
// at 1.
Bytes Read(uint16_t index) {
    return Command(0x0E, {uint8_t(index), uint8_t(index >> 8)});
}

// The record is value-initialised, so its status bytes are 0 and no aux or bar value is sent
// unless a test sets one.
SimHidUart_Record Record(uint32_t packed, float value, uint8_t display = 0x30) {
    SimHidUart_Record r{};
    r.PackedDateTime = packed;
    r.MeasureCode = 2;
    r.RangeCode = 1;
    r.MainValue = value;
    r.MainDisplay = display;
    return r;
}

class SimMemoryTest : public SimDeviceTest {
protected:
    // Writes the frame (if any), then reads all the meter has sent.
    Bytes Answer(const Bytes& frame) {
        uint32_t written = 0;
        // An empty frame only drains what the meter sent by itself, such as live readings or
        // released answers.
        if (!frame.empty()) {
            EXPECT_EQ(Bridge.Write(Device, frame.data(), uint32_t(frame.size()), &written), HID_UART_SUCCESS);
        }
        Bytes all;
        uint8_t buffer[2048];
        uint32_t read = 0;
        while (Bridge.Read(Device, buffer, sizeof buffer, &read) == HID_UART_SUCCESS || read > 0)
            all.insert(all.end(), buffer, buffer + read);
        return all;
    }
};

TEST_F(SimMemoryTest, ReadsReturnTheStoredRecordsAsSet) {
    SimHidUart_Record records[] = {Record(0x7B33EC4F, 1.5f), Record(0, 2.5f), Record(0x7B33EC4F, 0, 0x41)};
    // Setting sbAux and sbBar makes this record's answer carry the aux value, display and unit,
    // and the bar value.
    records[0].Status1 = MeterProtocol::sbAux | MeterProtocol::sbBar;
    records[0].AuxValue = 50;
    records[0].AuxDisplay = 0x10;
    records[0].AuxUnit = MeterProtocol::ucHz;
    records[0].BarValue = 1.5f;
    ASSERT_EQ(Bridge.SetRecords(nullptr, records, 3), 0);
    EXPECT_EQ(Bridge.RecordCount(nullptr), 3u);
    // The count answer holds the code 0x11 and the count 3, low byte first.
    EXPECT_THAT(Answer(Guarded(0x11)), ElementsAreArray(Command(0x72, {0x11, 0x03, 0x00})));

    // The packed date 0x7B33EC4F goes out low byte first as 0x4F, 0xEC, 0x33, 0x7B.
    Bytes first = {0x4F, 0xEC, 0x33, 0x7B, 0x09, 0x00, 0x02, 0x01};
    SimFrame::PutFloat(first, 1.5f);
    first.insert(first.end(), {0x30, 0x00});
    SimFrame::PutFloat(first, 50.0f);
    first.insert(first.end(), {0x10, MeterProtocol::ucHz});
    SimFrame::PutFloat(first, 1.5f);
    EXPECT_THAT(Answer(Read(1)), ElementsAreArray(Command(0x03, first)));

    const Bytes second = Answer(Read(2));
    ASSERT_EQ(second.size(), 4u + 1 + 4 + 10 + 2) << "no aux, no bar value";
    // Parameters start at byte 5 of an answer, so the date takes bytes 5 to 8, the main value 13
    // to 16 and the display byte 17.
    EXPECT_EQ(SimFrame::Long(&second[5]), 0u) << "a date that is no date is sent as stored";
    EXPECT_EQ(Answer(Read(3))[17], 0x41);
    // Index 4 lies past the three records, and index 0 is no record; both get AckNo.
    EXPECT_THAT(Answer(Read(4)), ElementsAreArray(AckNo));
    EXPECT_THAT(Answer(Read(0)), ElementsAreArray(AckNo));
}

TEST_F(SimMemoryTest, DeletesRemoveOneOrAll) {
    const SimHidUart_Record records[] = {Record(1, 1), Record(2, 2), Record(3, 3)};
    Bridge.SetRecords(nullptr, records, 3);
    // Deleting record 2 of 3 leaves records 1 and 3, and the old third becomes record 2.
    EXPECT_THAT(Answer(Command(0x0F, {0x02, 0x00})), ElementsAreArray(AckOk));
    EXPECT_EQ(SimFrame::Float(&Answer(Read(2))[13]), 3.0f) << "the records after it move up";
    EXPECT_THAT(Answer(Command(0x0F, {0x00, 0x00})), ElementsAreArray(AckNo)) << "there is no record 0";
    // Only two records remain, so index 3 is now out of range.
    EXPECT_THAT(Answer(Command(0x0F, {0x03, 0x00})), ElementsAreArray(AckNo));
    EXPECT_EQ(Bridge.RecordCount(nullptr), 2u);
    // The delete-all command with 0x5A, 0xA5 as its parameters; afterwards the count is 0.
    EXPECT_THAT(Answer(Command(0x10, {0x5A, 0xA5})), ElementsAreArray(AckOk));
    EXPECT_THAT(Answer(Guarded(0x11)), ElementsAreArray(Command(0x72, {0x11, 0x00, 0x00})));
}

TEST_F(SimMemoryTest, MemoryStateAndDeviceInformationAsSet) {
    EXPECT_THAT(Answer(Guarded(0x12)), ElementsAreArray(Command(0x72, {0x12, 0x00})));
    Bridge.SetMemoryState(nullptr, 5);
    EXPECT_THAT(Answer(Guarded(0x12)), ElementsAreArray(Command(0x72, {0x12, 0x05})));
    // -1 drops the forced state, and a running auto-save then shows as 1.
    Bridge.SetMemoryState(nullptr, -1);
    Bridge.SetAutoSaveRunning(nullptr, true);
    EXPECT_THAT(Answer(Guarded(0x12)), ElementsAreArray(Command(0x72, {0x12, 0x01})));

    // The 14-character text is cut to 11, and a number of -1 goes out as 0xFFFFFFFF in bytes 17 to
    // 20.
    Bridge.SetDeviceInfo(nullptr, "ABCDEFGHIJKLMN", -1);
    const Bytes info = Answer(Guarded(0x16));
    ASSERT_EQ(info.size(), 4u + 1 + 1 + 11 + 4 + 2);
    EXPECT_EQ(std::string(info.begin() + 6, info.begin() + 17), "ABCDEFGHIJK") << "eleven characters at most";
    EXPECT_EQ(SimFrame::Long(&info[17]), 0xFFFFFFFFu);
    Bridge.SetDeviceInfo(nullptr, nullptr, 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Answer(Guarded(0x16))[6])), "QV560C");
}

TEST_F(SimMemoryTest, AutoSaveRunningShowsInTheReadingsAndBlocksDeletes) {
    // Sends 0x0A with parameter 1, lets 61 s of simulated time pass and drains it; one more live
    // interval then yields a fresh reading to inspect.
    Answer(Command(0x0A, {0x01}));
    Bridge.SetAutoSaveRunning(nullptr, true);
    Bridge.AdvanceTime(61000);
    Answer({});
    Bridge.AdvanceTime(Bridge.MeterOf(nullptr)->LiveInterval());
    const Bytes live = Answer({});
    ASSERT_GE(live.size(), 7u);
    // Byte 5, the first parameter byte, carries sbAutoStore while auto-save runs.
    EXPECT_EQ(live[5] & MeterProtocol::sbAutoStore, MeterProtocol::sbAutoStore);
    EXPECT_EQ(Bridge.RecordCount(nullptr), 3u) << "nothing is stored";
    // Delete-all is refused while auto-save runs and accepted once 0x0D has stopped it.
    EXPECT_THAT(Answer(Command(0x10, {0x5A, 0xA5})), ElementsAreArray(AckNo));
    EXPECT_THAT(Answer(Guarded(0x0D)), ElementsAreArray(AckOk)); // stop auto-save
    EXPECT_THAT(Answer(Command(0x10, {0x5A, 0xA5})), ElementsAreArray(AckOk));
}

TEST_F(SimMemoryTest, ASilentCommandIsNeitherObeyedNorAnswered) {
    // A silenced 0x0E gets no answer, while other commands still get theirs; the meter starts with
    // three records.
    Bridge.SetSilent(nullptr, 0x0E, true);
    EXPECT_TRUE(Answer(Read(1)).empty());
    EXPECT_THAT(Answer(Guarded(0x11)), ElementsAreArray(Command(0x72, {0x11, 0x03, 0x00})));
    Bridge.SetSilent(nullptr, 0x10, true);
    // A silenced delete-all is not obeyed either, so the count stays 3.
    EXPECT_TRUE(Answer(Command(0x10, {0x5A, 0xA5})).empty());
    EXPECT_EQ(Bridge.RecordCount(nullptr), 3u);
    Bridge.SetSilent(nullptr, 0x0E, false);
    // Byte 4 of an answer holds its function code.
    EXPECT_EQ(Answer(Read(1))[4], MeterProtocol::fcRecall);
}

// A test holds the meter's answer to keep a command waiting as long as it needs, whatever the
// machine's load: the command is obeyed at once (the record is deleted), its answer comes when
// released, and answers to other commands still go out.
TEST_F(SimMemoryTest, AHeldAnswerComesWhenReleased) {
    // Holding 0x11 keeps its answers in the meter; Answer does not wait, so it sees nothing.
    Bridge.HoldAnswers(nullptr, 0x11, true);
    EXPECT_TRUE(Answer(Guarded(0x11)).empty());
    EXPECT_EQ(Bridge.HeldAnswers(nullptr), 1u);
    EXPECT_THAT(Answer(Command(0x0F, {0x01, 0x00})), ElementsAreArray(AckOk))
        << "another command is answered";
    EXPECT_EQ(Bridge.RecordCount(nullptr), 2u) << "obeyed at once";
    EXPECT_TRUE(Answer(Guarded(0x11)).empty());
    EXPECT_EQ(Bridge.HeldAnswers(nullptr), 2u);
    // ReleaseAnswers returns how many it let out, oldest first. That answer still holds the count
    // 3 from when it was asked, before the delete.
    EXPECT_EQ(Bridge.ReleaseAnswers(nullptr, 1), 1u) << "the oldest alone";
    EXPECT_THAT(Answer({}), ElementsAreArray(Command(0x72, {0x11, 0x03, 0x00}))) << "as it was when asked";
    EXPECT_EQ(Bridge.HeldAnswers(nullptr), 1u);
    EXPECT_TRUE(Answer(Guarded(0x11)).empty()) << "still held";
    // Turning holding off sends every answer still held, so the next drain carries two answers
    // with count 2, in the order they were asked.
    Bridge.HoldAnswers(nullptr, 0x11, false);
    EXPECT_EQ(Bridge.HeldAnswers(nullptr), 0u);
    const Bytes two = Command(0x72, {0x11, 0x02, 0x00});
    Bytes both = two;
    both.insert(both.end(), two.begin(), two.end());
    EXPECT_THAT(Answer({}), ElementsAreArray(both)) << "the rest, in order";
    EXPECT_THAT(Answer(Guarded(0x11)), ElementsAreArray(two)) << "no longer held: at once";
}

// Each control given an unknown serial fails: setters return -1 and counters return 0. SetRecords
// also fails with a null array and a nonzero count.
TEST_F(SimMemoryTest, ControlsOfAnUnknownDeviceFail) {
    const SimHidUart_Record r = Record(1, 1);
    EXPECT_EQ(Bridge.SetRecords("nope", &r, 1), -1);
    EXPECT_EQ(Bridge.SetRecords(nullptr, nullptr, 1), -1);
    EXPECT_EQ(Bridge.SetMemoryState("nope", 0), -1);
    EXPECT_EQ(Bridge.SetDeviceInfo("nope", "x", 0), -1);
    EXPECT_EQ(Bridge.SetSilent("nope", 1, true), -1);
    EXPECT_EQ(Bridge.SetAutoSaveRunning("nope", true), -1);
    EXPECT_EQ(Bridge.HoldAnswers("nope", 0x11, true), -1);
    EXPECT_EQ(Bridge.HeldAnswers("nope"), 0u);
    EXPECT_EQ(Bridge.ReleaseAnswers("nope", 1), 0u);
    EXPECT_EQ(Bridge.RecordCount("nope"), 0u);
}

} // namespace
