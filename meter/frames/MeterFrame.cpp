/*
 * Builds outgoing frames in the shared envelope. Build leaves two zero bytes as a placeholder for
 * the checksum, and CompleteChecksum then overwrites them with the low 16 bits of ChecksumSum.
 */
#include "meter/frames/MeterFrame.h"

namespace MeterFrame {

uint32_t ChecksumSum(const uint8_t* frame, int size) {
    uint32_t sum = 0;
    // Starts after the two header bytes and stops before the two checksum bytes.
    for (int i = 2; i < size - 2; ++i)
        sum += frame[i];
    return sum;
}

void CompleteChecksum(uint8_t* frame, int size) {
    // Too short to hold a checksum, so the frame is left untouched.
    if (size < 4)
        return;
    const uint32_t sum = ChecksumSum(frame, size);
    frame[size - 2] = static_cast<uint8_t>(sum & 0xFF);
    frame[size - 1] = static_cast<uint8_t>((sum >> 8) & 0xFF);
}

QByteArray Build(uint8_t code, const QByteArray& payload) {
    // Example: a two-byte payload gives length 5 and a frame of 9 bytes.
    const int length = static_cast<int>(payload.size()) + 3; // code + payload + checksum
    QByteArray frame;
    frame.reserve(length + 4);
    frame.append(static_cast<char>(HeaderByte0));
    frame.append(static_cast<char>(HeaderByte1));
    frame.append(static_cast<char>(length & 0xFF));
    frame.append(static_cast<char>((length >> 8) & 0xFF));
    frame.append(static_cast<char>(code));
    frame.append(payload);
    frame.append(2, '\0');
    CompleteChecksum(reinterpret_cast<uint8_t*>(frame.data()), static_cast<int>(frame.size()));
    return frame;
}

} // namespace MeterFrame
