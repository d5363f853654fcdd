/*
 * Drives TCP2110's DeviceChange handler with simulated arrival and removal notifications, and
 * checks the events it reports, its device list and its connection state. The fixture makes a link
 * with a read interval of 5 before each test and releases it before the base fixture tears down.
 * Tests clear Events after their setup, so only what the notification itself raises is compared.
 * Injected library faults show that a failed device count or an unreadable open path still ends in
 * a DeviceChange event.
 */
#include "tests/common/SimLink.h"

using ::testing::ElementsAre;

namespace {

class DeviceNotificationTest : public LinkFixture {
protected:
    std::unique_ptr<TCP2110> Link;
    void SetUp() override {
        LinkFixture::SetUp();
        Link = Make();
        Link->SetReadTimeInterval(5);
    }
    // The link is released first, so it is gone before the base fixture's own teardown runs.
    void TearDown() override {
        Link.reset();
        LinkFixture::TearDown();
    }
    void Arrive(const char* path) { Link->DeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, path); }
    void Remove(const char* path) { Link->DeviceChange(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, path); }
};

TEST_F(DeviceNotificationTest, ASecondBridgeArrivesWhileConnected) {
    ASSERT_TRUE(Link->Connect());
    // The device list is read before Events is cleared, so whatever the listing raises is not
    // counted against the arrival.
    Link->Devices();
    Events.clear();
    Sim.Plug("0001", "/dev/hidraw-sim4");
    Arrive("/dev/hidraw-sim4");
    EXPECT_THAT(Events, ElementsAre("Arrival", "DeviceChange"));
    EXPECT_TRUE(Link->Devices().contains(QStringLiteral("0001=/dev/hidraw-sim4")));
    EXPECT_TRUE(Link->Connected());
}

// The device has identifiers of its own and no connection is made first, yet the arrival is still
// reported in full.
TEST_F(DeviceNotificationTest, ArrivalAddsEveryListedDeviceWithoutFilter) {
    Sim.PlugEx("M1", "/dev/hidraw-sim9", 0x046D, 0xC52B, 0);
    Events.clear();
    Arrive("/DEV/HIDRAW-SIM9"); // the path differs only in case: still recognised
    EXPECT_THAT(Events, ElementsAre("Arrival", "DeviceChange"));
}

TEST_F(DeviceNotificationTest, AnotherBridgeRemoved) {
    Sim.Plug("0001", "/dev/hidraw-sim4");
    ASSERT_TRUE(Link->Connect());
    Link->Devices();
    Events.clear();
    Sim.Unplug("0001");
    Remove("/dev/hidraw-sim4");
    EXPECT_THAT(Events, ElementsAre("DeviceChange"));
    EXPECT_TRUE(Link->Connected());
}

TEST_F(DeviceNotificationTest, TheOpenDeviceRemoved) {
    ASSERT_TRUE(Link->Connect());
    Link->Devices();
    Events.clear();
    // The null argument and SimHidUart_DefaultPath both name the device Connect opened, so the
    // link reports Removal, disconnects and clears its handle.
    Sim.Unplug(nullptr);
    Remove(SimHidUart_DefaultPath);
    EXPECT_THAT(Events, ElementsAre("Removal", "Disconnect(null)", "DeviceChange"));
    EXPECT_FALSE(Link->Connected());
    EXPECT_EQ(Link->DeviceHandle(), nullptr);
}

TEST_F(DeviceNotificationTest, TheOpenDeviceRemovedDuringAHandOver) {
    ASSERT_TRUE(Link->Connect());
    Link->SetStopWaitTimeout(50);
    Link->OnRemoval = [&](QObject*) {
        Events.push_back("Removal");
        Link->Disconnect(); // as the main window's handler does
    };
    const uint8_t bytes[] = {1, 2, 3};
    Sim.QueueBytes(nullptr, bytes, 3);
    ASSERT_TRUE(WaitForPendingHandOver(*Link));
    Events.clear();
    Sim.Unplug(nullptr);
    Remove(SimHidUart_DefaultPath);
    // Two Disconnect events, one from the OnRemoval handler and one from the link, while the three
    // queued bytes are still delivered.
    EXPECT_THAT(Events, ElementsAre("Removal", "Disconnect(null)", "Disconnect(null)", "DeviceChange"));
    EXPECT_EQ(Received.size(), 3u);
    EXPECT_FALSE(Link->ReaderRunning());
}

TEST_F(DeviceNotificationTest, OtherNotificationsAreIgnored) {
    Events.clear();
    // A device type other than DBT_DEVTYP_DEVICEINTERFACE, then an event that is neither arrival
    // nor removal: neither raises anything.
    Link->DeviceChange(DBT_DEVICEARRIVAL, 3, SimHidUart_DefaultPath);
    Link->DeviceChange(0x0007, DBT_DEVTYP_DEVICEINTERFACE, SimHidUart_DefaultPath);
    EXPECT_TRUE(Events.empty());
}

TEST_F(DeviceNotificationTest, ACountThatFailsOnArrivalStillReportsTheChange) {
    Events.clear();
    Sim.Plug("0001", "/dev/hidraw-sim4");
    // With the device count failing, no Arrival is reported, but DeviceChange still is.
    Sim.SetFault("HidUart_GetNumDevices", HID_UART_DEVICE_IO_FAILED, 1, -1);
    Arrive("/dev/hidraw-sim4");
    EXPECT_THAT(Events, ElementsAre("DeviceChange"));
}

TEST_F(DeviceNotificationTest, TheOpenPathUnreadableKeepsTheConnection) {
    ASSERT_TRUE(Link->Connect());
    Events.clear();
    // The open device's path cannot be read, so the removal is not matched to it and the link
    // stays connected.
    Sim.SetFault("HidUart_GetOpenedString", HID_UART_INVALID_HANDLE, 1, -1);
    Remove(SimHidUart_DefaultPath);
    EXPECT_THAT(Events, ElementsAre("DeviceChange"));
    EXPECT_TRUE(Link->Connected());
}

TEST_F(DeviceNotificationTest, TheUdevMonitorIsRegisteredWhenBound) {
    TCP2110Options options;
    options.DLLName = SimControls::LibraryPath();
    TCP2110 watching(nullptr, options);
    EXPECT_TRUE(watching.NotificationsRegistered());
    // DeviceMonitorActive() also needs a udev netlink socket, which a container may not offer.
}

} // namespace
