#include "tests/common/SimLink.h"

using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

namespace {

class TReadThreadTest : public LinkFixture {
protected:
    std::unique_ptr<TCP2110> Link;

    void Connect() {
        Link = Make();
        Link->SetReadTimeInterval(5); // poll fast: the tests wait for blocks, not for time
        ASSERT_TRUE(Link->Connect());
    }
    void TearDown() override {
        Link.reset();
        LinkFixture::TearDown();
    }
    void Queue(const Bytes& bytes) { ASSERT_EQ(Sim.QueueBytes(nullptr, bytes.data(), uint32_t(bytes.size())), 0); }
    // Lets the reader read `reads` more times, the main thread serving hand-overs meanwhile. A read
    // that takes bytes hands them over before the reader reads again, so once it returns, whatever
    // the reads before the last one took has been delivered.
    void LetReaderRead(uint32_t reads) {
        const uint32_t before = Sim.CallCount("HidUart_Read");
        ASSERT_TRUE(WaitUntil([&] { return Sim.CallCount("HidUart_Read") >= before + reads; }));
    }
    // Lets the reader go through `polls` more polls (paused or not).
    void LetReaderPoll(uint64_t polls) {
        const uint64_t before = Link->ReaderPolls();
        ASSERT_TRUE(WaitUntil([&] { return Link->ReaderPolls() >= before + polls; }));
    }
    // Makes every later read fail, and returns once a read has begun under the fault: a read that
    // began before it (and may be waiting for bytes) has then ended, so what is queued next meets
    // the fault whatever the machine's load.
    void SetReadFault(int32_t status, int32_t count) {
        Sim.SetFault("HidUart_Read", status, -1, count);
        const uint32_t before = Sim.CallCount("HidUart_Read");
        ASSERT_TRUE(WaitUntil([&] { return Sim.CallCount("HidUart_Read") > before; }));
    }
};

TEST_F(TReadThreadTest, NoDataNoEvent) {
    Connect();
    LetReaderRead(4); // several empty polls, each done before the next
    EXPECT_TRUE(Blocks.empty());
}

TEST_F(TReadThreadTest, BlocksArriveInOrderAtMost2048Bytes) {
    Connect();
    Bytes bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 13 + i / 256);
    Queue(bytes);
    ASSERT_TRUE(WaitUntil([&] { return Received.size() >= bytes.size(); }));
    EXPECT_EQ(Received, bytes);
    EXPECT_THAT(Blocks, ElementsAre(2048u, 2048u, 904u));
}

TEST_F(TReadThreadTest, TimedOutReadsDeliverWhatArrived) {
    Connect();
    // Every read times out after at most 10 bytes (a read with nothing there times out empty), so
    // the outcome does not depend on when the reader polls.
    SetReadFault(HID_UART_READ_TIMED_OUT, 10);
    Queue(Bytes(25, 0x42));
    ASSERT_TRUE(WaitUntil([&] { return Received.size() == 25; }));
    EXPECT_EQ(Blocks, (std::vector<uint32_t>{10u, 10u, 5u}));
}

TEST_F(TReadThreadTest, FailingOrEmptyReadsDeliverNothing) {
    Connect();
    SetReadFault(HID_UART_READ_TIMED_OUT, 0); // 0x12 with no bytes
    Queue(Bytes(8, 1));
    LetReaderRead(3);
    EXPECT_TRUE(Blocks.empty());
    SetReadFault(HID_UART_READ_ERROR, 3); // bytes taken, but the read failed
    const uint32_t reads = Sim.CallCount("HidUart_Read");
    ASSERT_TRUE(WaitUntil([&] { return Sim.CallCount("HidUart_Read") >= reads + 3; })); // all 8 taken
    EXPECT_TRUE(Blocks.empty());
    SetReadFault(HID_UART_DEVICE_IO_FAILED, -1);
    Queue(Bytes(4, 2));
    LetReaderRead(3);
    EXPECT_TRUE(Blocks.empty());
    Sim.ClearFaults();
    ASSERT_TRUE(WaitUntil([&] { return !Received.empty(); }));
    EXPECT_EQ(Received, Bytes(4, 2));
}

TEST_F(TReadThreadTest, OneBlockInFlight) {
    Connect();
    int depth = 0, deepest = 0, calls = 0;
    Link->OnReceiveData = [&](const uint8_t*, uint32_t) {
        ++calls;
        deepest = std::max(deepest, ++depth);
        if (calls == 1) {
            Queue(Bytes(10, 7));
            // The reader must not hand over while this handler runs. It is blocked, so there is
            // nothing to wait for: serve events for a while, in which a reader that did not wait
            // for the handler would poll many times over (the only fixed wait of these tests; it
            // cannot fail a sound reader, however loaded the machine).
            WaitUntil([] { return false; }, 80);
        }
        --depth;
    };
    Queue(Bytes(10, 6));
    ASSERT_TRUE(WaitUntil([&] { return calls >= 2; }));
    EXPECT_EQ(deepest, 1);
}

TEST_F(TReadThreadTest, PausedReaderMakesNoReads) {
    Connect();
    Link->SetReadPause(true);
    EXPECT_TRUE(Link->ReadPause());
    LetReaderPoll(2); // a read begun before the pause has ended
    const uint32_t reads = Sim.CallCount("HidUart_Read");
    Queue(Bytes(3, 9));
    LetReaderPoll(3);
    EXPECT_EQ(Sim.CallCount("HidUart_Read"), reads);
    EXPECT_TRUE(Blocks.empty());
    Link->Disconnect(); // a paused reader still ends; the flag stays for the next connection
    EXPECT_TRUE(Link->ReadPause());
    ASSERT_TRUE(Link->Connect());
    Link->SetReadPause(false);
    Queue(Bytes(3, 9));
    EXPECT_TRUE(WaitUntil([&] { return Received.size() == 3; }));
}

TEST_F(TReadThreadTest, DisconnectWhileTheReaderSleeps) {
    Connect();
    Link->SetReadTimeInterval(200);
    LetReaderRead(1); // then it waits 200 ms before the next read
    EXPECT_TRUE(Link->Disconnect());
    EXPECT_FALSE(Link->ReaderRunning());
}

TEST_F(TReadThreadTest, DisconnectWhileAHandOverIsPendingDeliversItFirst) {
    Connect();
    Link->SetStopWaitTimeout(100);
    Queue(Bytes(12, 0x33));
    // Do not serve events: the reader reads and then waits for the main thread.
    ASSERT_TRUE(WaitForPendingHandOver(*Link));
    Events.clear();
    EXPECT_TRUE(Link->Disconnect());
    EXPECT_EQ(Received, Bytes(12, 0x33));
    EXPECT_FALSE(Link->ReaderRunning());
    EXPECT_THAT(Events, ElementsAre("Disconnect(null)"));
}

TEST_F(TReadThreadTest, DisconnectFromInsideTheHandlerDoesNotHang) {
    Connect();
    bool disconnected = false;
    Link->OnReceiveData = [&](const uint8_t* data, uint32_t len) {
        Received.assign(data, data + len);
        disconnected = Link->Disconnect();
        Received.insert(Received.end(), data, data + len); // the block stays valid for the whole call
    };
    Queue(Bytes(5, 0x11));
    ASSERT_TRUE(WaitUntil([&] { return disconnected; }));
    EXPECT_FALSE(Link->Connected());
    EXPECT_FALSE(Link->ReaderRunning());
    EXPECT_EQ(Received, Bytes(10, 0x11));
}

// An outer stop (Disconnect, or the destructor) delivers the pending block from its own wait; the
// handler then stops the link itself, and may connect again.
struct NestedStopCase {
    const char* name;
    bool reconnect;  // the handler calls Connect after its Disconnect
    bool destructor; // the outer stop is the component's destructor
};

class NestedStopTest : public TReadThreadTest, public ::testing::WithParamInterface<NestedStopCase> {};

TEST_P(NestedStopTest, EndsDisconnectedWithoutCrashOrHang) {
    const NestedStopCase c = GetParam();
    Connect();
    Link->SetStopWaitTimeout(50);
    TCP2110* link = Link.get();
    int calls = 0;
    Link->OnReceiveData = [&, link](const uint8_t* data, uint32_t len) {
        ++calls;
        Received.assign(data, data + len);
        link->Disconnect();
        if (c.reconnect) {
            EXPECT_TRUE(link->Connect());
            Queue(Bytes(3, 0x55)); // the new connection has something to read at once
        }
        Received.insert(Received.end(), data, data + len); // the block stays valid for the whole call
    };
    Queue(Bytes(4, 0x44));
    ASSERT_TRUE(WaitForPendingHandOver(*Link));
    Events.clear();
    if (c.destructor) {
        Link.reset();
    } else {
        Link->Disconnect();
        EXPECT_FALSE(Link->Connected());
        EXPECT_FALSE(Link->ReaderRunning());
        EXPECT_EQ(Link->DeviceHandle(), nullptr);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Received, Bytes(8, 0x44));
    EXPECT_EQ(Sim.CallCount("HidUart_Open"), Sim.CallCount("HidUart_Close"))
        << "every device opened is closed";
    const std::vector<std::string> expected =
        c.reconnect ? std::vector<std::string>{"Disconnect(null)", "Connect", "Disconnect(null)"}
                    : std::vector<std::string>{"Disconnect(null)", "Disconnect(null)"};
    EXPECT_EQ(Events, expected);
    if (c.destructor)
        return;
    // The component goes on working.
    Link->OnReceiveData = [&](const uint8_t* data, uint32_t len) { Received.assign(data, data + len); };
    ASSERT_TRUE(Link->Connect());
    Queue(Bytes(2, 0x66));
    EXPECT_TRUE(WaitUntil([&] { return Received == Bytes(2, 0x66); }));
}

INSTANTIATE_TEST_SUITE_P(Cases, NestedStopTest,
                         ::testing::Values(NestedStopCase{"Disconnect", false, false},
                                           NestedStopCase{"DisconnectConnect", true, false},
                                           NestedStopCase{"DestructorDisconnect", false, true},
                                           NestedStopCase{"DestructorDisconnectConnect", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TReadThreadTest, WritesGoOnWhileTheReaderPolls) {
    Sim.Reset(1); // real time: the meter answers at 9600-baud pace
    Connect();
    const uint8_t streamOn[] = {0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00};
    for (uint8_t byte : streamOn) {
        uint32_t written = 0;
        ASSERT_TRUE(Link->Transmit(&byte, 1, &written));
    }
    // The acknowledgement, then a live reading (code 02) within a few hundred ms.
    ASSERT_TRUE(WaitUntil([&] { return Received.size() >= 9 + 5 && Received[9 + 4] == 0x02; }, 3000));
    EXPECT_EQ(Bytes(Received.begin(), Received.begin() + 9), Bytes({0xAB, 0xCD, 0x05, 0x00, 0x01, 0x4F, 0x4B, 0xA0, 0x00}));
    EXPECT_TRUE(Link->Disconnect());
}

} // namespace
