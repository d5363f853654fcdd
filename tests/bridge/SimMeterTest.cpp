/*
 * Drives the simulated meter behind SimBridge through the bridge's Write and Read calls, as a host
 * program would, and checks its answers byte for byte. The SimMeterTest fixture sends a frame,
 * drains every pending byte until a read times out, and splits those bytes into frames. Simulated
 * time moves only through Bridge.AdvanceTime, so live readings, auto-save and the meter's clock
 * move on only where a test asks. The answer suite maps each command to its one reply for a model
 * chosen by letter; the fixed tests follow state across several commands; the line suite sets the
 * bridge's UART unlike the meter's to see which direction still carries whole frames.
 */
#include "bridge/sim/MeterProtocol.h"
#include "bridge/sim/SimBridge.h"
#include "tests/bridge/SimDeviceTest.h"
#include "bridge/sim/SimFrame.h"

#include <gmock/gmock.h>

#include <cmath>

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAreArray;

namespace {

// A reply is a whole frame: header AB CD, then a little-endian length of 5 counting the code byte,
// two payload bytes and the two checksum bytes, so 4 + 5 = 9 bytes. The checksum word is the sum
// of the length, code and payload bytes: 05 + 01 + 4F + 4B = A0.
const Bytes AckOk = {0xAB, 0xCD, 0x05, 0x00, 0x01, 0x4F, 0x4B, 0xA0, 0x00};
// Reply to a frame whose checksum does not add up, as the "wrong checksum" case shows; the three
// replies differ only in their payload bytes and so in their checksum.
const Bytes AckEr = {0xAB, 0xCD, 0x05, 0x00, 0x01, 0x45, 0x52, 0x9D, 0x00};
// Refusal of a well-formed frame: an unknown code, a wrong guard, a value out of range, or a
// function the chosen model lacks.
const Bytes AckNo = {0xAB, 0xCD, 0x05, 0x00, 0x01, 0x4E, 0x4F, 0xA3, 0x00};

// SimFrame::Build must add header, length and checksum around code and parameters, since its
// frames are compared with the meter's whole replies.
Bytes Command(uint8_t code, Bytes params) { return SimFrame::Build(code, params); }
// Commands without a value of their own carry the protocol's guard byte as sole parameter; another
// byte is refused, as the "hold with another guard" case shows.
Bytes Guarded(uint8_t code) { return Command(code, {MeterProtocol::CommandGuardByte}); }

// Splits received bytes into frames (header, length, code ... checksum).
std::vector<Bytes> Frames(const Bytes& bytes) {
    std::vector<Bytes> frames;
    size_t i = 0;
    // At least the 4 envelope bytes are needed to read a length; total adds those 4 to it, so a
    // length of 05 00 gives 9.
    while (i + 4 <= bytes.size()) {
        const size_t total = size_t(bytes[i + 2] | (bytes[i + 3] << 8)) + 4;
        // Stops at a byte that starts no frame or at a frame cut short; the check below then fails
        // the test, so stray or partial bytes never pass unseen.
        if (bytes[i] != 0xAB || bytes[i + 1] != 0xCD || i + total > bytes.size())
            break;
        frames.emplace_back(bytes.begin() + long(i), bytes.begin() + long(i + total));
        i += total;
    }
    EXPECT_EQ(i, bytes.size()) << "bytes that form no frame";
    return frames;
}

class SimMeterTest : public SimDeviceTest {
protected:
    // ASSERT in a void helper only returns from the helper, so the calling test goes on; the
    // bridge must take the whole frame in one call.
    void Send(const Bytes& frame) {
        uint32_t written = 0;
        ASSERT_EQ(Bridge.Write(Device, frame.data(), uint32_t(frame.size()), &written), HID_UART_SUCCESS);
        ASSERT_EQ(written, frame.size());
    }
    // Appends each read's bytes until the bridge stops reporting success; since no time passes,
    // the simulation hands out what is pending and must then time out, and any other status fails.
    // Returns empty when nothing was pending.
    Bytes Receive() {
        Bytes all;
        uint8_t buffer[2048];
        uint32_t read = 0;
        HID_UART_STATUS status;
        do {
            status = Bridge.Read(Device, buffer, sizeof buffer, &read);
            all.insert(all.end(), buffer, buffer + read);
        } while (status == HID_UART_SUCCESS);
        EXPECT_EQ(status, HID_UART_READ_TIMED_OUT);
        return all;
    }
    Bytes Answer(const Bytes& frame) {
        Send(frame);
        return Receive();
    }
    // Moves time on by one live interval of the meter, so exactly one reading is due; earlier
    // pending bytes must already be drained or they would count as frames too. Returns an empty
    // frame when none arrived.
    Bytes NextLive() {
        Bridge.AdvanceTime(Bridge.MeterOf(nullptr)->LiveInterval());
        const auto frames = Frames(Receive());
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() ? Bytes{} : frames.front();
    }
};

// One command and the exact bytes the meter must answer; Model picks the meter by letter before
// sending, Name labels a failure.
struct AnswerCase {
    const char* Name;
    char Model;
    Bytes Sent;
    Bytes Expected;
};

class SimMeterAnswerTest : public SimMeterTest, public ::testing::WithParamInterface<AnswerCase> {};

// The model is set first, since whether a function exists depends on it: LoZ V is refused on model
// A.
TEST_P(SimMeterAnswerTest, AnswersAsTheProtocolSays) {
    Bridge.SetModel(GetParam().Model);
    EXPECT_THAT(Answer(GetParam().Sent), ElementsAreArray(GetParam().Expected)) << GetParam().Name;
}

// Case bytes follow the rule at AckOk: "relative 1.5" has length 8 and checksum 08 + 04 + 01 + 00
// + 00 + C0 + 3F = 0x10C, sent as 0C 01. "read record 300 of 3" asks for record 0x012C while the
// meter starts with three records.
INSTANTIATE_TEST_SUITE_P(
    Commands, SimMeterAnswerTest,
    ::testing::Values(
        AnswerCase{"stream on", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00}, AckOk},
        AnswerCase{"stream off", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x00, 0x0E, 0x00}, AckOk},
        AnswerCase{"function LoZ V", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x01, 0x01, 0x06, 0x00}, AckOk},
        AnswerCase{"LoZ V on model A", 'A', {0xAB, 0xCD, 0x04, 0x00, 0x01, 0x01, 0x06, 0x00}, AckNo},
        AnswerCase{"function VFC", 'A', {0xAB, 0xCD, 0x04, 0x00, 0x01, 0x1E, 0x23, 0x00}, AckOk},
        AnswerCase{"unused measure code", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x01, 0x10, 0x15, 0x00}, AckNo},
        AnswerCase{"auto range", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x02, 0x00, 0x06, 0x00}, AckOk},
        AnswerCase{"manual range 4", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x02, 0x04, 0x0A, 0x00}, AckOk},
        AnswerCase{"manual range 5 of V DC", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x02, 0x05, 0x0B, 0x00}, AckNo},
        AnswerCase{"relative 1.5", 'C', {0xAB, 0xCD, 0x08, 0x00, 0x04, 0x01, 0x00, 0x00, 0xC0, 0x3F, 0x0C, 0x01}, AckOk},
        AnswerCase{"relative off", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x04, 0x00, 0x08, 0x00}, AckOk},
        AnswerCase{"max/min on", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x05, 0x01, 0x0A, 0x00}, AckOk},
        AnswerCase{"peak off", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x06, 0x00, 0x0A, 0x00}, AckOk},
        AnswerCase{"hold", 'C', Guarded(0x07), AckOk},
        AnswerCase{"hold with another guard", 'C', Command(0x07, {0x00}), AckNo},
        AnswerCase{"Hz% in V DC", 'C', Guarded(0x03), AckNo},
        AnswerCase{"auto-save 10 s for 60 min", 'C', {0xAB, 0xCD, 0x06, 0x00, 0x0C, 0x0A, 0x3C, 0x00, 0x58, 0x00}, AckOk},
        AnswerCase{"auto-save stop", 'C', Guarded(0x0D), AckOk},
        AnswerCase{"store", 'C', Guarded(0x0B), AckOk},
        AnswerCase{"read record 300 of 3", 'C', {0xAB, 0xCD, 0x05, 0x00, 0x0E, 0x2C, 0x01, 0x40, 0x00}, AckNo},
        AnswerCase{"delete record 2", 'C', Command(0x0F, {0x02, 0x00}), AckOk},
        AnswerCase{"delete all", 'C', Command(0x10, {0x5A, 0xA5}), AckOk},
        AnswerCase{"delete all, wrong guard", 'C', Command(0x10, {0x00, 0x00}), AckNo},
        AnswerCase{"record count", 'C', Guarded(0x11), {0xAB, 0xCD, 0x06, 0x00, 0x72, 0x11, 0x03, 0x00, 0x8C, 0x00}},
        AnswerCase{"memory state", 'C', Guarded(0x12), {0xAB, 0xCD, 0x05, 0x00, 0x72, 0x12, 0x00, 0x89, 0x00}},
        AnswerCase{"pulse output 1000 Hz 50 %", 'C',
                   {0xAB, 0xCD, 0x0B, 0x00, 0x14, 0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0x48, 0x42, 0x67, 0x01}, AckOk},
        AnswerCase{"pulse output on model B", 'B',
                   {0xAB, 0xCD, 0x0B, 0x00, 0x14, 0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0x48, 0x42, 0x67, 0x01}, AckNo},
        AnswerCase{"clock 2015-01-27 07:51:30", 'C', Command(0x15, {0x4F, 0xEC, 0x33, 0x7B}), AckOk},
        AnswerCase{"clock with month 0", 'C', Command(0x15, {0x00, 0x00, 0x00, 0x00}), AckNo},
        AnswerCase{"unknown code 08", 'C', Command(0x08, {0x00}), AckNo},
        AnswerCase{"wrong checksum", 'C', {0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x10, 0x00}, AckEr},
        AnswerCase{"noise then a frame", 'C', {0x12, 0x34, 0xCD, 0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00}, AckOk}));

// Each partial write leaves the meter waiting without answer; only the byte completing the frame
// draws exactly one acknowledgement.
TEST_F(SimMeterTest, AFrameWrittenByteByByteIsAnsweredOnce) {
    const Bytes frame = {0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00};
    for (size_t i = 0; i + 1 < frame.size(); ++i) {
        Send({frame[i]});
        EXPECT_TRUE(Receive().empty());
    }
    Send({frame.back()});
    EXPECT_THAT(Receive(), ElementsAreArray(AckOk));
}

TEST_F(SimMeterTest, StreamsBelievableDcVoltageReadings) {
    EXPECT_TRUE(Frames(Receive()).empty()); // nothing before the stream is on
    Answer({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00});
    // Three times 333 brings exactly three live readings due.
    Bridge.AdvanceTime(3 * 333);
    const auto frames = Frames(Receive());
    ASSERT_EQ(frames.size(), 3u);
    for (const Bytes& f : frames) {
        ASSERT_EQ(f.size(), 4u + 1 + 10 + 4 + 2); // envelope, code, reading, bar value, checksum
        EXPECT_EQ(f[4], MeterProtocol::fcLive);
        EXPECT_EQ(f[5], MeterProtocol::sbBar);
        EXPECT_EQ(f[6], MeterProtocol::sbAutoRange);
        EXPECT_EQ(f[7], 2);    // V DC
        EXPECT_EQ(f[8], 1);    // range 1 (6 V)
        EXPECT_EQ(f[13], 0x30); // three decimals, a number
        EXPECT_EQ(f[14], 0);    // V DC
        const float volts = SimFrame::Float(&f[9]);
        EXPECT_NEAR(volts, 5.013, 0.01);
        EXPECT_FLOAT_EQ(SimFrame::Float(&f[15]), volts); // bar value
    }
    // After stream off, two seconds of time bring no bytes at all, not even stale readings.
    Answer({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x00, 0x0E, 0x00});
    Bridge.AdvanceTime(2000);
    EXPECT_TRUE(Receive().empty());
}

TEST_F(SimMeterTest, FunctionAndRangeChangeWhatTheReadingsCarry) {
    // Send leaves the stream-on acknowledgement pending; the next Answer collects and drops it
    // with its own.
    Send({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00});
    Answer({0xAB, 0xCD, 0x04, 0x00, 0x01, 0x0A, 0x0F, 0x00}); // resistance
    Bytes f = NextLive();
    EXPECT_EQ(f[7], 10);
    EXPECT_EQ(f[8], 2);     // 6 kOhm range for 4.7 kOhm
    EXPECT_EQ(f[14], 16);   // kOhm
    EXPECT_NEAR(SimFrame::Float(&f[9]), 4.702, 0.01);
    // Forcing 600 Ohm on 4.7 kOhm clears the auto-range bit and must mark the reading as over
    // range.
    Answer({0xAB, 0xCD, 0x04, 0x00, 0x02, 0x01, 0x07, 0x00}); // manual range 1: 600 Ohm
    f = NextLive();
    EXPECT_EQ(f[6] & MeterProtocol::sbAutoRange, 0);
    EXPECT_EQ(f[8], 1);
    EXPECT_EQ(f[13], 0x11); // over range
}

TEST_F(SimMeterTest, ModesShowInTheStatusBytes) {
    Send({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00});
    // Hz% is accepted only in a function that has it, so V AC is chosen first; in V DC the same
    // guarded command is refused, as the answer cases show.
    Answer(Command(0x01, {0x03})); // V AC: has Hz%
    EXPECT_THAT(Answer(Guarded(0x03)), ElementsAreArray(AckOk));
    Bytes f = NextLive();
    EXPECT_EQ(f[5] & MeterProtocol::sbAux, MeterProtocol::sbAux);
    EXPECT_EQ(f[20], MeterProtocol::ucHz);
    EXPECT_EQ(f[6] & MeterProtocol::sbFlash, MeterProtocol::sbFlash); // 230 V

    Answer(Guarded(0x07));
    // The first reading after hold gives the held value; the next one must repeat it exactly.
    const float held = SimFrame::Float(&NextLive()[9]);
    f = NextLive();
    EXPECT_EQ(f[5] & MeterProtocol::sbHold, MeterProtocol::sbHold);
    EXPECT_FLOAT_EQ(SimFrame::Float(&f[9]), held);
    Answer(Guarded(0x07));

    const Bytes maxMinOn = {0xAB, 0xCD, 0x04, 0x00, 0x05, 0x01, 0x0A, 0x00};
    Answer(maxMinOn);
    // Each repeated max/min-on moves to the next aggregate, read from bits 0x60 of the second
    // status byte: MAX, AVG, MIN in that order.
    EXPECT_EQ(NextLive()[6] & 0x60, MeterProtocol::sbAggregateLo); // MAX
    Answer(maxMinOn);
    EXPECT_EQ(NextLive()[6] & 0x60, MeterProtocol::sbAggregateHi); // AVG
    Answer(maxMinOn);
    EXPECT_EQ(NextLive()[6] & 0x60, 0x60); // MIN
    EXPECT_THAT(Answer({0xAB, 0xCD, 0x04, 0x00, 0x06, 0x01, 0x0B, 0x00}), ElementsAreArray(AckNo)); // no peak now
    // Max/min off must clear both the mode bit and the aggregate bits.
    Answer({0xAB, 0xCD, 0x04, 0x00, 0x05, 0x00, 0x09, 0x00});
    f = NextLive();
    EXPECT_EQ(f[5] & MeterProtocol::sbMaxMin, 0);
    EXPECT_EQ(f[6] & 0x60, 0);

    // Relative mode subtracts 1.5 from the V AC reading near 230.4 V.
    Answer({0xAB, 0xCD, 0x08, 0x00, 0x04, 0x01, 0x00, 0x00, 0xC0, 0x3F, 0x0C, 0x01}); // relative to 1.5
    f = NextLive();
    EXPECT_EQ(f[5] & MeterProtocol::sbRelative, MeterProtocol::sbRelative);
    EXPECT_NEAR(SimFrame::Float(&f[9]), 230.4 - 1.5, 0.5);
}

TEST_F(SimMeterTest, StoredRecordsCarryTheirDateAndTime) {
    Answer(Guarded(0x0B)); // stored at the meter's time 2015-01-27 07:51:30
    // Record 4 is the one just stored, after the three the meter starts with; its date is the
    // packed word the clock command takes.
    const auto frames = Frames(Answer({0xAB, 0xCD, 0x05, 0x00, 0x0E, 0x04, 0x00, 0x17, 0x00}));
    ASSERT_EQ(frames.size(), 1u);
    const Bytes& f = frames[0];
    EXPECT_EQ(f[4], MeterProtocol::fcRecall);
    EXPECT_THAT(Bytes(f.begin() + 5, f.begin() + 9), ElementsAreArray({0x4F, 0xEC, 0x33, 0x7B}));
    EXPECT_EQ(f[11], 2); // V DC
    EXPECT_NEAR(SimFrame::Float(&f[13]), 5.013, 0.01);
    EXPECT_EQ(f.size(), 4u + 1 + 4 + 10 + 4 + 2); // date, reading, bar value; no auto-save time

    Answer(Command(0x15, {0x00, 0x00, 0x00, 0x00}));
    // 23:59:58 on a leap day plus 3000 ms gives 00:00:01 on 1 March, so the clock must carry
    // seconds through minutes, hours and day into the month.
    SimFrame::DateTime t{2024, 2, 29, 23, 59, 58};
    const uint32_t packed = SimFrame::Pack(t);
    Answer(Command(0x15, {uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), uint8_t(packed >> 24)}));
    Bridge.AdvanceTime(3000);
    Answer(Guarded(0x0B));
    // Record 5 is the one stored after the clock change.
    const Bytes r = Frames(Answer(Command(0x0E, {0x05, 0x00})))[0];
    const SimFrame::DateTime back = SimFrame::Unpack(SimFrame::Long(&r[5]));
    EXPECT_EQ(back.Year, 2024);
    EXPECT_EQ(back.Month, 3);
    EXPECT_EQ(back.Day, 1);
    EXPECT_EQ(back.Second, 1);

    // Deleting one of five leaves four; delete all empties the store, after which even record 1 is
    // refused.
    Answer(Command(0x0F, {0x01, 0x00}));
    EXPECT_THAT(Answer(Guarded(0x11)), ElementsAreArray(Command(0x72, {0x11, 0x04, 0x00})));
    Answer(Command(0x10, {0x5A, 0xA5}));
    EXPECT_THAT(Answer(Guarded(0x11)), ElementsAreArray(Command(0x72, {0x11, 0x00, 0x00})));
    EXPECT_THAT(Answer(Command(0x0E, {0x01, 0x00})), ElementsAreArray(AckNo));
}

TEST_F(SimMeterTest, AutoSaveStoresAtItsIntervalAndReportsItsTime) {
    Send({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00});
    // Interval of 10 s and a little-endian duration word of 2 minutes.
    Answer(Command(0x0C, {10, 2, 0})); // every 10 s for 2 min
    // Memory state answers 1 while auto-save runs, and a manual store is refused until it ends.
    EXPECT_THAT(Answer(Guarded(0x12)), ElementsAreArray(Command(0x72, {0x12, 0x01})));
    EXPECT_THAT(Answer(Guarded(0x0B)), ElementsAreArray(AckNo)); // no manual store meanwhile
    // 60 s at 10 s intervals adds six records to the starting three; the extra Receive drains that
    // minute's readings so NextLive sees one frame.
    Bridge.AdvanceTime(60000);
    Receive();
    const Bytes f = NextLive();
    EXPECT_EQ(f[5] & MeterProtocol::sbAutoStore, MeterProtocol::sbAutoStore);
    EXPECT_EQ(SimFrame::Word(&f[f.size() - 4]), 1); // minutes, after the bar value
    EXPECT_EQ(Bridge.MeterOf(nullptr)->Records().size(), 3u + 6);
    // Another 120 s passes the 2-minute end: 12 auto-saved records in all, then the auto-store bit
    // is clear.
    Bridge.AdvanceTime(120000);
    Receive();
    EXPECT_EQ(Bridge.MeterOf(nullptr)->Records().size(), 3u + 12);
    EXPECT_EQ(NextLive()[5] & MeterProtocol::sbAutoStore, 0);
}

TEST_F(SimMeterTest, PulseOutputReadings) {
    Send({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00});
    // Code 0x1D selects pulse output; the next command sets 1000.0f and 50.0f as little-endian
    // floats.
    Answer(Command(0x01, {0x1D}));
    Answer({0xAB, 0xCD, 0x0B, 0x00, 0x14, 0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0x48, 0x42, 0x67, 0x01});
    const Bytes f = NextLive();
    // Pulse frames are 4 + 1 + 4 + 12 + 1 + 2 = 24 bytes, with floats at offsets 9, 13 and 17.
    ASSERT_EQ(f.size(), 4u + 1 + 4 + 12 + 1 + 2);
    EXPECT_EQ(f[7], 29);
    EXPECT_FLOAT_EQ(SimFrame::Float(&f[9]), 1000.0f);
    EXPECT_FLOAT_EQ(SimFrame::Float(&f[13]), 50.0f);
    EXPECT_FLOAT_EQ(SimFrame::Float(&f[17]), 0.5f);
    EXPECT_EQ(f[21], 3);
}

TEST_F(SimMeterTest, DeviceInformationNamesTheModel) {
    Bridge.SetModel('A');
    const auto frames = Frames(Answer(Guarded(0x16)));
    ASSERT_EQ(frames.size(), 1u);
    const Bytes& f = frames[0];
    // A byte after the code, 11 bytes holding a name that must end in a NUL, then a 4-byte number
    // read as signed that must be positive.
    ASSERT_EQ(f.size(), 4u + 1 + 1 + 11 + 4 + 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[6])), "QV560A");
    EXPECT_GT(int32_t(SimFrame::Long(&f[17])), 0);
}

// Entering max/min again starts from the readings that follow, not from the extremes of before.
TEST_F(SimMeterTest, MaxMinEnteredAgainStartsWithFreshExtremes) {
    const Bytes maxMinOn = {0xAB, 0xCD, 0x04, 0x00, 0x05, 0x01, 0x0A, 0x00};
    const Bytes maxMinOff = {0xAB, 0xCD, 0x04, 0x00, 0x05, 0x00, 0x09, 0x00};
    Answer({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00});
    EXPECT_THAT(Answer(maxMinOn), ElementsAreArray(AckOk));
    EXPECT_NEAR(SimFrame::Float(&NextLive()[9]), 5.013, 0.01); // V DC, maximum
    EXPECT_THAT(Answer(maxMinOff), ElementsAreArray(AckOk));
    Answer(Command(0x01, {0x0A})); // resistance: 4.7 kOhm, less than the 5 V before
    // The earlier maximum of about 5 V exceeds the 4.7 kOhm reading, so a carried-over extreme
    // would show here.
    EXPECT_THAT(Answer(maxMinOn), ElementsAreArray(AckOk));
    const Bytes f = NextLive();
    EXPECT_EQ(f[6] & 0x60, MeterProtocol::sbAggregateLo); // MAX
    EXPECT_NEAR(SimFrame::Float(&f[9]), 4.702, 0.01) << "the maximum of the new readings only";
}

TEST_F(SimMeterTest, PeakIsRefusedInPulseOutput) {
    Send({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00});
    Answer(Command(0x01, {0x1D}));
    EXPECT_THAT(Answer({0xAB, 0xCD, 0x04, 0x00, 0x06, 0x01, 0x0B, 0x00}), ElementsAreArray(AckNo));
    EXPECT_EQ(NextLive()[5] & MeterProtocol::sbPeak, 0);
    // The same peak command is obeyed once V DC is chosen, so the refusal depends only on the
    // function.
    Answer(Command(0x01, {0x02})); // in V DC the same command is obeyed
    EXPECT_THAT(Answer({0xAB, 0xCD, 0x04, 0x00, 0x06, 0x01, 0x0B, 0x00}), ElementsAreArray(AckOk));
    EXPECT_EQ(NextLive()[5] & MeterProtocol::sbPeak, MeterProtocol::sbPeak);
}

// Expected outcome per wrong setting in each direction; no case sets both flags, as the class
// comment requires.
struct LineCase {
    const char* Name;
    uint32_t Baud;
    uint8_t DataBits, Parity, StopBits, FlowControl;
    bool CommandsObeyed; // a frame written in one call reaches the meter whole
    bool FramesArrive;   // the meter's frames reach the host whole
};

// The meter's UART is set to 9600 baud, 8 data bits, no parity, 1 stop bit and has no flow
// control. A bridge set otherwise garbles or loses what passes, in one direction or both, as a
// real line does; no such setting both starts the stream and gets its readings.
class SimMeterLineTest : public SimMeterTest, public ::testing::WithParamInterface<LineCase> {
protected:
    // wrong=true applies the case's setting, false restores the meter's own one, so a test can
    // spoil one direction only.
    void Set(bool wrong) {
        const LineCase c = GetParam();
        ASSERT_EQ(wrong
                      ? Bridge.SetUartConfig(Device, c.Baud, c.DataBits, c.Parity, c.StopBits, c.FlowControl)
                      : Bridge.SetUartConfig(Device, 9600, 3, 0, 0, 0),
                  HID_UART_SUCCESS);
    }
    // Whole live readings among the bytes (header, length, code 02, checksum that adds up).
    static size_t LiveFrames(const Bytes& bytes) {
        size_t n = 0;
        // Tries every offset rather than stepping frame by frame, so garbled bytes of any length
        // before a frame do not hide it.
        for (size_t i = 0; i + 5 <= bytes.size(); ++i) {
            if (bytes[i] != 0xAB || bytes[i + 1] != 0xCD || bytes[i + 4] != MeterProtocol::fcLive)
                continue;
            const size_t size = SimFrame::Word(&bytes[i + 2]) + 4u;
            // Counts a frame only if it fits in what was read and SimFrame::Sum over its bytes,
            // cut to 16 bits, equals its closing word.
            if (i + size <= bytes.size() &&
                uint16_t(SimFrame::Sum(&bytes[i], size)) == SimFrame::Word(&bytes[i + size - 2]))
                ++n;
        }
        return n;
    }
};

TEST_P(SimMeterLineTest, CommandsReachTheMeterOnlyWhole) {
    Set(true);
    Send({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00}); // stream on
    Set(false);
    // Only the sending direction was wrong; this Receive drains what came back, and 1000 ms then
    // hold three readings if stream-on arrived whole.
    Receive();
    Bridge.AdvanceTime(1000);
    EXPECT_EQ(LiveFrames(Receive()), GetParam().CommandsObeyed ? 3u : 0u);
}

// The stream starts on a correct line, so only the meter-to-host direction is wrong when the
// readings come.
TEST_P(SimMeterLineTest, TheMetersFramesArriveOnlyWhole) {
    EXPECT_THAT(Answer({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00}), ElementsAreArray(AckOk));
    Set(true);
    Bridge.AdvanceTime(1000);
    EXPECT_EQ(LiveFrames(Receive()), GetParam().FramesArrive ? 3u : 0u);
}

// With the wrong setting in force both ways, no case gets a reading.
TEST_P(SimMeterLineTest, AProgramThatSetsItGetsNoReadings) {
    Set(true);
    Send({0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00});
    Bridge.AdvanceTime(1000);
    EXPECT_EQ(LiveFrames(Receive()), 0u);
}

// Each case's Name becomes the test name, so it must stay letters, digits and underscores, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(Settings, SimMeterLineTest,
                         ::testing::Values(LineCase{"Baud115200", 115200, 3, 0, 0, 0, false, false},
                                           LineCase{"Baud4800", 4800, 3, 0, 0, 0, false, false},
                                           LineCase{"Baud19200", 19200, 3, 0, 0, 0, false, false},
                                           LineCase{"SevenDataBits", 9600, 2, 0, 0, 0, false, false},
                                           LineCase{"FiveDataBits", 9600, 0, 0, 0, 0, false, false},
                                           LineCase{"OddParity", 9600, 3, 1, 0, 0, false, false},
                                           LineCase{"EvenParity", 9600, 3, 2, 0, 0, false, false},
                                           LineCase{"MarkParity", 9600, 3, 3, 0, 0, true, false},
                                           LineCase{"SpaceParity", 9600, 3, 4, 0, 0, false, false},
                                           LineCase{"TwoStopBits", 9600, 3, 0, 1, 0, true, false},
                                           LineCase{"FlowControl", 9600, 3, 0, 0, 1, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
