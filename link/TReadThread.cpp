/*
 * Runs the component's reader on its own thread. Execute polls until the thread is marked
 * terminated or the owner's stop event is set, reading a block only while reading is enabled and
 * not paused. It then blocks in the owner's hand-over until the main thread's handler has
 * returned.
 */
#include "link/TReadThread.h"

#include "link/TCP2110.h"

#include <system_error>

TReadThread::TReadThread(TCP2110& owner) : FOwner(owner) {}

TReadThread::~TReadThread() {
    if (FThread.joinable())
        FThread.join();
}

bool TReadThread::Start() {
    try {
        FThread = std::thread([this] { Execute(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void TReadThread::Execute() {
    while (!FTerminated && !FOwner.StopEvent.IsSet()) {
        if (FOwner.ReadEnableEvent.IsSet() && !FOwner.FReadPause)
            ReadData();
        FOwner.StopEvent.WaitFor(FOwner.FReadSleepInterval); // the pause between polls; a stop cuts it short
        ++FOwner.FReaderPolls;
    }
    FEnded.Set();
}

void TReadThread::ReadData() {
    std::vector<uint8_t> block(BlockSize, 0);
    uint32_t count = 0;
    const HID_UART_STATUS status = FOwner.HidUartRead(FOwner.FDeviceHandle, block.data(), BlockSize, &count);
    if ((status == HID_UART_SUCCESS || status == HID_UART_READ_TIMED_OUT) && count > 0) {
        // Cleared before the hand-over; the handler's finish sets it again, so no read starts
        // while a block is in flight.
        FOwner.ReadEnableEvent.Reset();
        FOwner.SendReceiveData(std::move(block), std::min(count, BlockSize));
    }
}
