// TCP2110: the reader thread and the hand-over of its blocks to the main thread.
#include "link/TCP2110.h"

#include <unistd.h>

// --- reader ----------------------------------------------------------------------------------------

void TCP2110::SetReadTimeInterval(uint32_t value) {
    if (value == FReadTimeInterval)
        return;
    FReadTimeInterval = value;
    FReadSleepInterval = value;
}

void TCP2110::SetReadPause(bool value) {
    if (!FConnected || value == FReadPause)
        return;
    FReadPause = value;
}

bool TCP2110::StartReadThread() {
    ReadThread = std::make_unique<TReadThread>(*this);
    ++FReaderGeneration;
    if (!ReadThread->Start()) {
        ReadThread.reset();
        return false;
    }
    return true;
}

bool TCP2110::StopReadThread() {
    if (!ReadThread)
        return true;
    StopEvent.Set();
    if (FInHandOver) {
        // Called from inside OnReceiveData: the reader waits for this very handler. Let it go; the
        // handler keeps its own copy of the block.
        std::lock_guard lock(FHandOverLock);
        FHandOverFinished = true;
        FHandOverDone.notify_all();
    }
    TReadThread* reader = ReadThread.get();
    const uint64_t generation = FReaderGeneration;
    if (!reader->WaitFor(FStopWaitTimeout))
        reader->Terminate();
    // Wait for the end, still running a hand-over the reader has in flight. Its handler may stop
    // the reader itself: then the reader is gone once the handler returns.
    while (generation == FReaderGeneration && !reader->WaitFor(5))
        ServeHandOver();
    if (generation == FReaderGeneration) {
        ReadThread.reset();
        ++FReaderGeneration;
        return true;
    }
    // That handler may also have connected again. This stop still ends with no reader, as every
    // stop does; what the new reader may have read belongs to the connection being closed.
    if (ReadThread)
        EndReaderUnheard();
    return true;
}

void TCP2110::EndReaderUnheard() {
    StopEvent.Set();
    ReadThread->Terminate();
    for (;;) {
        {
            std::lock_guard lock(FHandOverLock);
            FHandOverPending = false;
            FHandOverBlock.clear();
            FHandOverFinished = true;
            FHandOverDone.notify_all();
        }
        if (ReadThread->WaitFor(5))
            break;
    }
    ReadThread.reset();
    ++FReaderGeneration;
}

bool TCP2110::HandOverPending() {
    std::lock_guard lock(FHandOverLock);
    return FHandOverPending;
}

void TCP2110::SendReceiveData(std::vector<uint8_t> block, uint32_t len) {
    std::unique_lock lock(FHandOverLock);
    FHandOverBlock = std::move(block);
    FHandOverLen = len;
    FHandOverPending = true;
    FHandOverFinished = false;
    lock.unlock();
    const uint64_t one = 1;
    if (write(FNotifyFd, &one, sizeof one) < 0) {
        // Without the main thread's notifier the block cannot be delivered; a stop serves it.
    }
    lock.lock();
    FHandOverDone.wait(lock, [this] { return FHandOverFinished; });
}

void TCP2110::ServeHandOver() {
    std::vector<uint8_t> block;
    uint32_t len;
    {
        std::lock_guard lock(FHandOverLock);
        if (!FHandOverPending)
            return;
        FHandOverPending = false;
        block.swap(FHandOverBlock);
        len = FHandOverLen;
    }
    struct Finish {
        TCP2110* Self;
        bool Outer; // a stop inside an earlier handler can serve this one
        ~Finish() {
            // Also when the handler ends with an error: the reader must not wait for ever.
            Self->FInHandOver = Outer;
            Self->ReadEnableEvent.Set();
            std::lock_guard lock(Self->FHandOverLock);
            Self->FHandOverFinished = true;
            Self->FHandOverDone.notify_all();
        }
    } finish{this, FInHandOver};
    FInHandOver = true;
    ReceiveData(block.data(), len);
}

void TCP2110::ReceiveData(const uint8_t* Data, uint32_t Len) {
    DoReceiveData(Data, Len);
}
