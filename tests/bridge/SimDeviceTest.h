#pragma once

#include "bridge/sim/SimBridge.h"

#include <gtest/gtest.h>

// A test against the simulated meter, model C, opened through the bridge as the program opens it:
// 9600 baud, 8 data bits, no read wait, 500 ms write timeout.
class SimDeviceTest : public ::testing::Test {
protected:
    SimBridge& Bridge = SimBridge::Instance();
    HID_UART_DEVICE Device = nullptr;

    void SetUp() override {
        Bridge.Reset(false);
        Bridge.SetModel('C');
        ASSERT_EQ(Bridge.Open(&Device, 0, 0x10C4, 0xEA80), HID_UART_SUCCESS);
        ASSERT_EQ(Bridge.SetUartConfig(Device, 9600, 3, 0, 0, 0), HID_UART_SUCCESS);
        ASSERT_EQ(Bridge.SetTimeouts(Device, 0, 500), HID_UART_SUCCESS);
    }
    void TearDown() override { Bridge.Close(Device); }
};
