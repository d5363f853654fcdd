/*
 * Tests the TCP2110 component against the simulated bridge library in LinkFixture. Each test
 * builds a link with Make(), drives it, and then checks three things: the callbacks recorded as
 * strings in Events, the call counts Sim keeps per library function, and the bytes and write sizes
 * Sim saw. Faults are injected with Sim.SetFault by function name and status, then removed with
 * ClearFaults. The groups cover binding to a library file, listing bridges and choosing a name,
 * connecting with configuration readback, single-write transmits, command framing and list
 * splitting.
 */
#include "tests/common/SimLink.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Bytes = std::vector<uint8_t>;

namespace {

// --- binding --------------------------------------------------------------------------------------

using TCP2110Binding = LinkFixture;

// With no library bound, every operation fails without touching a device. The name that was set
// survives, Devices is empty, and Transmit resets written from 9 to 0.
TEST_F(TCP2110Binding, MissingLibraryFileLeavesTheComponentUnbound) {
    auto link = Make(QString()); // the program's folder: no bridge library beside the test binary
    EXPECT_THAT(Events, ElementsAre("Notify 0"));
    EXPECT_FALSE(link->Bound());
    EXPECT_FALSE(link->NotificationsRegistered());
    link->SetDeviceName(QStringLiteral("kept"));
    EXPECT_TRUE(link->Devices().isEmpty());
    EXPECT_EQ(link->DeviceName(), QStringLiteral("kept"));
    Events.clear();
    EXPECT_FALSE(link->Connect());
    const uint8_t byte = 0;
    uint32_t written = 9;
    EXPECT_FALSE(link->Transmit(&byte, 1, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(link->DeviceIsOpend());
    EXPECT_FALSE(link->Disconnect());
    // On an unbound link, a device-arrival message records Notify 1 and Disconnect(null) instead
    // of connecting.
    link->DeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, SimHidUart_DefaultPath);
    EXPECT_THAT(Events, ElementsAre("Notify 1", "Disconnect(null)"));
}

// Unlike the missing-file case above, which recorded Notify 0, an existing file that fails to bind
// records no event at all.
TEST_F(TCP2110Binding, ALibraryWithoutAnEntryPointItCallsIsNotBound) {
    auto link = Make(QV_PARTIAL_BRIDGE_NO_WRITE);
    EXPECT_FALSE(link->Bound());
    EXPECT_TRUE(Events.empty()); // the file exists: no notification, no OnCreate
    auto optional = Make(QV_PARTIAL_BRIDGE_NO_OPTIONAL);
    EXPECT_TRUE(optional->Bound()); // the pin configuration and latch are never called
}

// A successful bind fetches the HID GUID exactly once, takes the default simulated bridge's serial
// as DeviceName, and records Create.
TEST_F(TCP2110Binding, BindingEnumeratesRegistersAndFiresOnCreate) {
    auto link = Make();
    EXPECT_TRUE(link->Bound());
    EXPECT_TRUE(link->NotificationsRegistered());
    EXPECT_THAT(Events, ElementsAre("Create"));
    EXPECT_EQ(link->DeviceName(), QStringLiteral(SimHidUart_DefaultSerial));
    EXPECT_EQ(Sim.CallCount("HidUart_GetHidGuid"), 1u);
}

// Defaults are 9600 baud, 8 data bits, no parity, 1 stop bit, read timeout 0, write timeout 500,
// read interval 100 and sleep 70. The sleep follows the read interval only when the interval drops
// below 70: setting 100 keeps 70, while setting 50 gives 50.
TEST_F(TCP2110Binding, DefaultsAndProperties) {
    auto link = Make();
    EXPECT_EQ(link->BaudRate(), TBaudRate::CBR_9600);
    EXPECT_EQ(link->ByteSize(), TByteSize::_8);
    EXPECT_EQ(link->StopBits(), TStopBits::_1);
    EXPECT_EQ(link->Parity(), TParity::None);
    EXPECT_EQ(link->ReadTimeOuts(), 0u);
    EXPECT_EQ(link->WriteTimeOuts(), 500u);
    EXPECT_EQ(link->ReadTimeInterval(), 100u);
    EXPECT_EQ(link->ReadSleepInterval(), 70u);
    link->SetReadTimeInterval(100);
    EXPECT_EQ(link->ReadSleepInterval(), 70u);
    link->SetReadTimeInterval(50);
    EXPECT_EQ(link->ReadSleepInterval(), 50u);
    link->SetReadPause(true); // not connected: nothing happens
    EXPECT_FALSE(link->ReadPause());
    TGpio gpio;
    gpio.Gpio12 = 7;
    link->SetGpio(gpio);
    EXPECT_EQ(link->Gpio(), gpio);
}

// --- devices --------------------------------------------------------------------------------------

using TCP2110Devices = LinkFixture;

// Only 10C4:EA80 bridges are listed, so M1 (other vendor) and M2 (other product) are dropped. Each
// entry reads serial=path, in ascending order. The empty-serial entry starts with '=' and so comes
// before A3 and B7. DeviceName becomes A3, the first non-empty serial in that order, even though
// B7 was set and is plugged in.
TEST_F(TCP2110Devices, ListsBridgesSortedAndChoosesTheFirstNamedSerial) {
    Sim.Unplug(nullptr);
    Sim.Plug("B7", "/dev/hidraw-sim7");
    Sim.PlugEx("", "/dev/hidraw-sim5", 0x10C4, 0xEA80, 0);
    Sim.PlugEx("A3", "/dev/hidraw-sim3", 0x10C4, 0xEA80, 1); // identifiers in lower case
    Sim.PlugEx("M1", "/dev/hidraw-sim1", 0x046D, 0xC52B, 0);
    Sim.PlugEx("M2", "/dev/hidraw-sim2", 0x10C4, 0xEA81, 0);
    auto link = Make();
    link->SetDeviceName(QStringLiteral("B7"));
    EXPECT_THAT(link->Devices(), ElementsAre(QStringLiteral("=/dev/hidraw-sim5"), QStringLiteral("A3=/dev/hidraw-sim3"),
                                             QStringLiteral("B7=/dev/hidraw-sim7")));
    EXPECT_EQ(link->DeviceName(), QStringLiteral("A3"));
}

// With no bridge, the name is cleared. A later Connect fails and records only Notify 1.
TEST_F(TCP2110Devices, NoBridgeEmptiesTheName) {
    Sim.Unplug(nullptr);
    auto link = Make();
    Events.clear();
    link->SetDeviceName(QStringLiteral("x"));
    EXPECT_TRUE(link->Devices().isEmpty());
    EXPECT_EQ(link->DeviceName(), QString());
    EXPECT_FALSE(link->Connect());
    EXPECT_THAT(Events, ElementsAre("Notify 1"));
}

// A serial of only blanks is listed but never chosen, so the earlier name stays.
TEST_F(TCP2110Devices, OnlyBlankSerialsKeepTheName) {
    Sim.Unplug(nullptr);
    Sim.Plug(" ", "/dev/hidraw-sim5");
    auto link = Make();
    link->SetDeviceName(QStringLiteral("old"));
    EXPECT_THAT(link->Devices(), ElementsAre(QStringLiteral(" =/dev/hidraw-sim5")));
    EXPECT_EQ(link->DeviceName(), QStringLiteral("old"));
}

// A failing count is not treated as no bridges: the list is empty, but unlike
// NoBridgeEmptiesTheName the name is kept.
TEST_F(TCP2110Devices, ACountThatFailsGivesAnEmptyListAndKeepsTheName) {
    auto link = Make();
    link->SetDeviceName(QStringLiteral("kept"));
    Sim.SetFault("HidUart_GetNumDevices", HID_UART_DEVICE_IO_FAILED, 1, -1);
    EXPECT_TRUE(link->Devices().isEmpty());
    EXPECT_EQ(link->DeviceName(), QStringLiteral("kept"));
}

// --- connect ---------------------------------------------------------------------------------------

using TCP2110Connect = LinkFixture;

// After Connect, the identity is read back: vendor and product as four upper-case hex digits, then
// the default bridge's serial and path, then part number CP2110. Disconnect stops the reader,
// clears the handle and records Disconnect(null).
TEST_F(TCP2110Connect, OpensConfiguresAndReadsTheIdentity) {
    auto link = Make();
    Events.clear();
    ASSERT_TRUE(link->Connect());
    EXPECT_TRUE(link->Connected());
    EXPECT_THAT(Events, ElementsAre("Connect"));
    EXPECT_TRUE(link->ReaderRunning());
    EXPECT_TRUE(link->DeviceIsOpend());
    EXPECT_EQ(link->VID(), QStringLiteral("10C4"));
    EXPECT_EQ(link->PID(), QStringLiteral("EA80"));
    EXPECT_EQ(link->Serial(), QStringLiteral(SimHidUart_DefaultSerial));
    EXPECT_EQ(link->Path(), QStringLiteral(SimHidUart_DefaultPath));
    EXPECT_EQ(link->PathStr(), QStringLiteral(SimHidUart_DefaultPath));
    EXPECT_FALSE(link->Manufacturer().isEmpty());
    EXPECT_FALSE(link->Product().isEmpty());
    EXPECT_EQ(link->PartNumber(), HID_UART_PART_CP2110);
    uint32_t baud = 0;
    // The nonzero starting values prove that the readback wrote each field.
    uint8_t bits = 0, parity = 9, stop = 9, flow = 9;
    ASSERT_EQ(Sim.GetUartConfig(link->DeviceHandle(), &baud, &bits, &parity, &stop, &flow), HID_UART_SUCCESS);
    EXPECT_EQ(baud, 9600u);
    EXPECT_EQ(bits, HID_UART_EIGHT_DATA_BITS);
    EXPECT_EQ(parity, HID_UART_NO_PARITY);
    EXPECT_EQ(stop, HID_UART_SHORT_STOP_BIT);
    EXPECT_EQ(flow, HID_UART_NO_FLOW_CONTROL);
    EXPECT_TRUE(link->Disconnect());
    EXPECT_FALSE(link->Connected());
    EXPECT_FALSE(link->ReaderRunning());
    EXPECT_EQ(link->DeviceHandle(), nullptr);
    EXPECT_THAT(Events, ElementsAre("Connect", "Disconnect(null)"));
}

// Settings made before Connect reach the bridge. 7 data bits arrive as 2, and both 1.5 and 2 stop
// bits arrive as HID_UART_LONG_STOP_BIT. The reconnect shows that a setting changed between
// connections is applied at the next Connect.
TEST_F(TCP2110Connect, SettingsReachTheBridge) {
    auto link = Make();
    link->SetBaudRate(TBaudRate::CBR_115200);
    link->SetStopBits(TStopBits::_1_5);
    link->SetParity(TParity::Even);
    link->SetByteSize(TByteSize::_7);
    ASSERT_TRUE(link->Connect());
    uint32_t baud = 0;
    uint8_t bits = 0, parity = 0, stop = 0, flow = 0;
    ASSERT_EQ(Sim.GetUartConfig(link->DeviceHandle(), &baud, &bits, &parity, &stop, &flow), HID_UART_SUCCESS);
    EXPECT_EQ(baud, 115200u);
    EXPECT_EQ(bits, 2);
    EXPECT_EQ(parity, HID_UART_EVEN_PARITY);
    EXPECT_EQ(stop, HID_UART_LONG_STOP_BIT);
    link->Disconnect();
    link->SetStopBits(TStopBits::_2);
    ASSERT_TRUE(link->Connect());
    ASSERT_EQ(Sim.GetUartConfig(link->DeviceHandle(), &baud, &bits, &parity, &stop, &flow), HID_UART_SUCCESS);
    EXPECT_EQ(stop, HID_UART_LONG_STOP_BIT);
}

class TCP2110ConnectFault : public LinkFixture, public ::testing::WithParamInterface<const char*> {};

// Each call on the connect path, from the device count to the timeouts, is failed in turn. Every
// one makes Connect return false, records only Notify 1, and leaves no reader running.
TEST_P(TCP2110ConnectFault, AnyFailingCallMeansDeviceNotOpen) {
    auto link = Make();
    Events.clear();
    Sim.SetFault(GetParam(), HID_UART_DEVICE_IO_FAILED, -1, -1);
    EXPECT_FALSE(link->Connect());
    EXPECT_THAT(Events, ElementsAre("Notify 1"));
    EXPECT_FALSE(link->Connected());
    EXPECT_FALSE(link->ReaderRunning());
    Sim.ClearFaults();
    // A handle kept from the failed attempt is released first; otherwise the bridge is busy.
    EXPECT_TRUE(link->Connect());
    EXPECT_TRUE(link->Disconnect());
}

INSTANTIATE_TEST_SUITE_P(EveryCall, TCP2110ConnectFault,
                         ::testing::Values("HidUart_GetNumDevices", "HidUart_GetString", "HidUart_Open",
                                           "HidUart_GetPartNumber", "HidUart_SetUartConfig",
                                           "HidUart_GetUartConfig", "HidUart_SetTimeouts"));

// Each pair goes to Sim.SetConfigReadback so the readback differs from what was set. Unlike a
// failing call, this leaves the opened handle in place until Disconnect, which then returns true
// and clears it.
class TCP2110ConfigReadback : public LinkFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TCP2110ConfigReadback, OneValueDifferentFailsTheConnect) {
    auto link = Make();
    Sim.SetConfigReadback(GetParam().first, GetParam().second);
    EXPECT_FALSE(link->Connect());
    EXPECT_FALSE(link->Connected());
    EXPECT_NE(link->DeviceHandle(), nullptr); // held until the next disconnect
    EXPECT_TRUE(link->Disconnect());
    EXPECT_EQ(link->DeviceHandle(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fields, TCP2110ConfigReadback,
                         ::testing::Values(std::pair{0, 19200}, std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 1},
                                           std::pair{4, 1}));

// Serial matching is exact and case-sensitive. The default serial lower-cased plus x fails. With a
// bridge whose serial is ab12, the name AB12 fails and ab12 connects.
TEST_F(TCP2110Connect, TheSerialMustMatchExactly) {
    auto link = Make();
    link->SetDeviceName(QStringLiteral(SimHidUart_DefaultSerial).toLower() + "x");
    EXPECT_FALSE(link->Connect());
    Sim.Unplug(nullptr);
    Sim.Plug("ab12", "/dev/hidraw-sim1");
    link->SetDeviceName(QStringLiteral("AB12"));
    EXPECT_FALSE(link->Connect());
    link->SetDeviceName(QStringLiteral("ab12"));
    EXPECT_TRUE(link->Connect());
}

// Connect while already connected returns true without reopening: one Open, the same handle, no
// events, and a single Close at Disconnect.
TEST_F(TCP2110Connect, ASecondConnectKeepsTheOneDeviceAndReader) {
    auto link = Make();
    ASSERT_TRUE(link->Connect());
    const HID_UART_DEVICE handle = link->DeviceHandle();
    Events.clear();
    EXPECT_TRUE(link->Connect());
    EXPECT_EQ(link->DeviceHandle(), handle);
    EXPECT_EQ(Sim.CallCount("HidUart_Open"), 1u);
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(link->Disconnect());
    EXPECT_EQ(Sim.CallCount("HidUart_Close"), 1u);
}

// Disconnect with nothing open returns false but still records Disconnect(null).
TEST_F(TCP2110Connect, DisconnectWithNothingOpen) {
    auto link = Make();
    Events.clear();
    EXPECT_FALSE(link->Disconnect());
    EXPECT_FALSE(link->Connected());
    EXPECT_THAT(Events, ElementsAre("Disconnect(null)"));
}

// Each Transmit is exactly one HidUart_Write of its whole length, shown by the recorded sizes 8
// and then 1. Under the write fault whose last value is 3, Transmit returns false and written
// reports 3.
TEST_F(TCP2110Connect, TransmitIsOneLibraryWrite) {
    auto link = Make();
    const uint8_t frame[] = {0xAB, 0xCD, 0x04, 0x00, 0x0A, 0x01, 0x0F, 0x00};
    uint32_t written = 5;
    EXPECT_FALSE(link->Transmit(frame, 8, &written));
    ASSERT_TRUE(link->Connect());
    EXPECT_TRUE(link->Transmit(frame, 8, &written));
    EXPECT_EQ(written, 8u);
    EXPECT_TRUE(link->Transmit(frame, 1, &written));
    uint32_t calls[4] = {};
    EXPECT_EQ(Sim.WriteCalls(nullptr, calls, 4), 2u);
    EXPECT_EQ(calls[0], 8u);
    EXPECT_EQ(calls[1], 1u);
    Sim.SetFault("HidUart_Write", HID_UART_WRITE_TIMED_OUT, 1, 3);
    EXPECT_FALSE(link->Transmit(frame, 8, &written));
    EXPECT_EQ(written, 3u);
}

// A command code, its parameter text, and the exact bytes SendCommand must write for them.
struct CommandCase {
    uint8_t Command;
    const char* Param;
    Bytes Frame;
};

class TCP2110SendCommand : public LinkFixture, public ::testing::WithParamInterface<CommandCase> {};

// SendCommand fails before Connect. Once connected, it writes the whole frame in a single write
// call.
TEST_P(TCP2110SendCommand, WritesItsOwnFrame) {
    auto link = Make();
    EXPECT_FALSE(link->SendCommand(GetParam().Command, GetParam().Param));
    ASSERT_TRUE(link->Connect());
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(link->SendCommand(GetParam().Command, GetParam().Param));
    EXPECT_THAT(Written(), ElementsAreArray(GetParam().Frame));
    EXPECT_EQ(Sim.WriteCalls(nullptr, nullptr, 0), 1u);
}

// Puts the 16-bit sum of every byte before the last two into those two bytes, high byte first. For
// example, AB+CD+04+FF+05 = 0x280, which gives 02 80, the tail of the second case.
Bytes WithSum(Bytes frame) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 2 < frame.size(); ++i)
        sum += frame[i];
    frame[frame.size() - 2] = uint8_t(sum >> 8);
    frame[frame.size() - 1] = uint8_t(sum);
    return frame;
}

// The length byte counts the code, the parameter bytes and the two checksum bytes: 3 with no
// parameter and 4 with one byte. The text '261;x' keeps only its first item and writes its low
// byte (0x105 gives 05). LONGNAME12 is cut to its 7-byte field as LONGNAM. For code 0x51, the raw
// text is cut to 7 bytes, '12;45 7', which gives a length of 10.
INSTANTIATE_TEST_SUITE_P(
    Frames, TCP2110SendCommand,
    ::testing::Values(
        CommandCase{0x10, "", {0xAB, 0xCD, 0x03, 0x10, 0x01, 0x8B}},
        CommandCase{0xFF, "5", {0xAB, 0xCD, 0x04, 0xFF, 0x05, 0x02, 0x80}},
        CommandCase{0xFF, "261;x", WithSum({0xAB, 0xCD, 0x04, 0xFF, 0x05, 0, 0})},
        CommandCase{0x01, "AB;\"c d\";300",
                    WithSum({0xAB, 0xCD, 18, 0x01, 'A', 'B', 0, 0, 0, 0, 0, 'c', ' ', 'd', 0, 0, 0, 0, 0x2C, 0, 0})},
        CommandCase{0x01, "LONGNAME12;x;1",
                    WithSum({0xAB, 0xCD, 18, 0x01, 'L', 'O', 'N', 'G', 'N', 'A', 'M', 'x', 0, 0, 0, 0, 0, 0, 1, 0, 0})},
        CommandCase{0x51, "12;45 7890",
                    WithSum({0xAB, 0xCD, 10, 0x51, '1', '2', ';', '4', '5', ' ', '7', 0, 0})}));

// Each of these throws ELinkError before any byte is written: a non-numeric parameter for 0xFF, an
// empty parameter, and only two items for code 0x01.
TEST_F(TCP2110Connect, SendCommandWithABadParameterWritesNothing) {
    auto link = Make();
    ASSERT_TRUE(link->Connect());
    EXPECT_THROW(link->SendCommand(0xFF, QStringLiteral("x")), ELinkError);
    EXPECT_THROW(link->SendCommand(0xFF, QString()), ELinkError);
    EXPECT_THROW(link->SendCommand(0x01, QStringLiteral("a;b")), ELinkError);
    EXPECT_TRUE(Written().empty());
}

struct SplitCase {
    const char* Text;
    std::vector<QString> Items;
};

class TCP2110SplitItems : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TCP2110SplitItems, SplitsAsTheListRuleDoes) {
    const QStringList items = TCP2110::SplitItems(QString::fromUtf8(GetParam().Text));
    EXPECT_EQ(std::vector<QString>(items.begin(), items.end()), GetParam().Items) << GetParam().Text;
}

// The rules shown: items split on ';' or spaces, and surrounding blanks are dropped. Empty items
// at either end or between two semicolons are kept. Double quotes keep inner spaces, and a doubled
// quote inside quotes gives one quote. Empty text gives no items.
INSTANTIATE_TEST_SUITE_P(Items, TCP2110SplitItems,
                         ::testing::Values(SplitCase{"", {}}, SplitCase{"a;b", {"a", "b"}}, SplitCase{"a b", {"a", "b"}},
                                           SplitCase{"  a ; b  ", {"a", "b"}}, SplitCase{"a;", {"a", ""}},
                                           SplitCase{";a", {"", "a"}}, SplitCase{"\"a b\";c", {"a b", "c"}},
                                           SplitCase{"\"x\"\"y\"", {"x\"y"}}, SplitCase{"a;;b", {"a", "", "b"}}));

} // namespace
