// TCP2110: opening and configuring the device, connecting, transmitting and the command frames of
// SendCommand.
#include "link/TCP2110.h"

#include "link/DeviceLines.h"

#include <algorithm>

using namespace DeviceLines;

namespace {

int DecimalItem(const QStringList& items, int index) {
    // Parses the item as a base-10 integer, sign allowed. A missing index or unparsable text
    // throws, with the index or the text in the message.
    if (index >= items.size())
        throw ELinkError("List index out of bounds (" + std::to_string(index) + ")");
    bool ok = false;
    const int value = items[index].toInt(&ok, 10);
    if (!ok)
        throw ELinkError("'" + items[index].toStdString() + "' is not a valid integer value");
    return value;
}

// A shorter text leaves the remaining bytes of its field at the zeros the frame was created with.
void PutChars(std::vector<uint8_t>& frame, size_t offset, const QString& text, int width) {
    // Longer texts are cut to their field; a character goes in as the low 8 bits of its code.
    for (int i = 0; i < std::min<int>(width, int(text.size())); ++i)
        frame[offset + size_t(i)] = static_cast<uint8_t>(text[i].unicode() & 0xFF);
}

} // namespace

// --- connection ------------------------------------------------------------------------------------

bool TCP2110::ConnectDevice() {
    if (!Bound())
        return false;
    if (FDeviceHandle && !FConnected) {
        // Held from an earlier attempt that failed after the open: release it before opening again.
        CloseDevice(FDeviceHandle);
        FDeviceHandle = nullptr;
    }
    uint32_t count = 0;
    if (GetDeviceCount(&count, BridgeVid, BridgePid) != HID_UART_SUCCESS)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        QString serial;
        // The serial must equal DeviceName exactly, case included. The first index that matches
        // and opens wins, and an index that matches but fails to open is passed over.
        if (!LibraryString(i, HID_UART_GET_SERIAL_STR, serial) || serial != FDeviceName)
            continue;
        HID_UART_DEVICE handle = nullptr;
        if (OpenDevice(&handle, i, BridgeVid, BridgePid) != HID_UART_SUCCESS || !handle)
            continue;
        FDeviceHandle = handle;
        QString path;
        // PathStr keeps its previous value when the path cannot be read.
        if (LibraryString(i, HID_UART_GET_PATH_STR, path))
            FPathStr = path;
        break;
    }
    if (!FDeviceHandle)
        return false;
    // From here on, a failure returns false with the handle still held and FConnected false. The
    // next call releases the handle at the top.
    if (GetPartNumber(FDeviceHandle, &FPartNumber, &FVersion) != HID_UART_SUCCESS)
        return false;
    const uint32_t baud = BaudRateValue(FBaudRate);
    const uint8_t dataBits = static_cast<uint8_t>(FByteSize);
    const uint8_t parity = static_cast<uint8_t>(FParity);
    // One stop bit maps to the library's short stop bit, and any other setting maps to the long
    // one. Byte size and parity pass through as their enum values.
    const uint8_t stopBits = FStopBits == TStopBits::_1 ? HID_UART_SHORT_STOP_BIT : HID_UART_LONG_STOP_BIT;
    const uint8_t flow = HID_UART_NO_FLOW_CONTROL;
    if (SetConfig(FDeviceHandle, baud, dataBits, parity, stopBits, flow) != HID_UART_SUCCESS)
        return false;
    uint32_t backBaud = 0;
    uint8_t backBits = 0, backParity = 0, backStop = 0, backFlow = 0;
    // The settings are read back, and all five must equal what was written, so a device that
    // adjusts any of them, the baud rate for instance, fails the open.
    if (GetConfig(FDeviceHandle, &backBaud, &backBits, &backParity, &backStop, &backFlow) != HID_UART_SUCCESS)
        return false;
    if (backBaud != baud || backBits != dataBits || backParity != parity || backStop != stopBits ||
        backFlow != flow)
        return false;
    // Time-outs are set last, and their result is the result of the whole open.
    return SetTimeOuts(FDeviceHandle, FReadTimeOuts, FWriteTimeOuts) == HID_UART_SUCCESS;
}

void TCP2110::ReadOpenedStrings() {
    // Results are ignored: a string that cannot be read keeps its previous value.
    OpenedString(HID_UART_GET_VID_STR, FVID);
    OpenedString(HID_UART_GET_PID_STR, FPID);
    OpenedString(HID_UART_GET_SERIAL_STR, FSerial);
    OpenedString(HID_UART_GET_PATH_STR, FPath);
    OpenedString(HID_UART_GET_MANUFACTURER_STR, FManufacturer);
    OpenedString(HID_UART_GET_PRODUCT_STR, FProduct);
}

bool TCP2110::Connect() {
    if (FConnected)
        return true; // already open with its reader: a second open would lose the handle
    if (!ConnectDevice()) {
        DoNotify(ncDeviceNotOpen);
        return false;
    }
    ReadOpenedStrings();
    // StopEvent is reset first so a stop left from the last Disconnect does not end the new reader
    // at once. ReadEnableEvent then lets it poll.
    StopEvent.Reset();
    ReadEnableEvent.Set();
    if (!StartReadThread())
        throw ELinkError("Failed to Create Thread!");
    FConnected = true;
    DoConnect();
    return true;
}

bool TCP2110::Disconnect() {
    // The reader is stopped before the handle is closed, since the reader polls through that
    // handle.
    if (ReadThread)
        StopReadThread();
    // The result is false when there was no handle to close. FConnected still becomes false and
    // OnDisconnect still fires.
    bool result = false;
    if (FDeviceHandle) {
        result = CloseDevice(FDeviceHandle) == HID_UART_SUCCESS;
        FDeviceHandle = nullptr;
    }
    FConnected = false;
    DoDisconnect();
    return result;
}

bool TCP2110::Transmit(const uint8_t* Data, uint32_t BytesToWrite, uint32_t* BytesWrite) {
    uint32_t written = 0;
    if (!Bound() || !FDeviceHandle) {
        if (BytesWrite)
            *BytesWrite = 0;
        return false;
    }
    // BytesWrite receives whatever count the library reports, even when the write fails.
    const bool ok = WriteData(FDeviceHandle, Data, BytesToWrite, &written) == HID_UART_SUCCESS;
    if (BytesWrite)
        *BytesWrite = written;
    return ok;
}

QStringList TCP2110::SplitItems(const QString& text) {
    QStringList items;
    const QChar quote = QLatin1Char('"');
    const QChar delimiter = QLatin1Char(';');
    const int n = int(text.size());
    // Blanks are the codes 1 to 32, and they are skipped before and after each item.
    auto blank = [&](int i) { return i < n && text[i].unicode() >= 1 && text[i].unicode() <= 32; };
    int i = 0;
    while (blank(i))
        ++i;
    while (i < n) {
        QString item;
        // Inside quotes, a doubled quote yields one quote and blanks or ";" are kept. An unclosed
        // quote runs to the end of the text.
        if (text[i] == quote) {
            ++i;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const int start = i;
            while (i < n && text[i].unicode() > 32 && text[i] != delimiter)
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);
        while (blank(i))
            ++i;
        // For a; "b""c" ; this yields a, then b"c, then an empty item from the final ";".
        if (i < n && text[i] == delimiter) {
            // Only a ";" that is the very last character adds an empty item. One followed by
            // blanks does not, so "a; " gives just a.
            if (i + 1 == n)
                items.append(QString());
            do
                ++i;
            while (blank(i));
        }
    }
    return items;
}

std::vector<uint8_t> TCP2110::CommandFrame(uint8_t Command, const QString& Param) {
    // n is the length byte: the command, its payload and the two checksum bytes. A command without
    // payload therefore has n = 3 and a 6-byte frame.
    int n = 3;
    if (Command == 0x01)
        n = 18;
    else if (Command == 0x51 || Command == 0x52)
        n = 10;
    else if (Command == 0xFF)
        n = 4;
    std::vector<uint8_t> frame(size_t(n) + 3, 0);
    frame[0] = 0xAB;
    frame[1] = 0xCD;
    frame[2] = static_cast<uint8_t>(n);
    frame[3] = Command;
    if (Command == 0x01) {
        const QStringList items = SplitItems(Param);
        // Only two items are checked here, and a missing third throws inside DecimalItem. The
        // first two fill 7-byte fields, and the number goes in as its low byte, so -1 gives 0xFF.
        if (items.size() < 2)
            throw ELinkError("List index out of bounds (" + std::to_string(items.size()) + ")");
        const int number = DecimalItem(items, 2);
        PutChars(frame, 4, items[0], 7);
        PutChars(frame, 11, items[1], 7);
        frame[18] = static_cast<uint8_t>(number & 0xFF);
    } else if (Command == 0x51 || Command == 0x52) {
        PutChars(frame, 4, Param, 7);
    } else if (Command == 0xFF) {
        frame[4] = static_cast<uint8_t>(DecimalItem(SplitItems(Param), 0) & 0xFF);
    }
    uint32_t sum = 0;
    // The checksum sums bytes 0 through n, header to payload, and is stored high byte first. For
    // command 0x10 with no payload, AB+CD+03+10 = 0x18B gives 01 8B.
    for (int i = 0; i <= n; ++i)
        sum += frame[size_t(i)];
    frame[size_t(n) + 1] = static_cast<uint8_t>((sum >> 8) & 0xFF);
    frame[size_t(n) + 2] = static_cast<uint8_t>(sum & 0xFF);
    return frame;
}

bool TCP2110::SendCommand(uint8_t Command, const QString& Param) {
    if (!FConnected)
        return false;
    // An ELinkError from CommandFrame is not caught, so a bad parameter throws to the caller
    // rather than returning false.
    const std::vector<uint8_t> frame = CommandFrame(Command, Param);
    uint32_t written = 0;
    return Transmit(frame.data(), uint32_t(frame.size()), &written);
}
