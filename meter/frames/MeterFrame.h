#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

// The envelope of every frame in both directions:
//   AB CD | L (16-bit LE: code + payload + checksum) | code | payload (L - 3) | checksum (16-bit LE)
// The checksum is the sum of the length bytes, the code and the payload.
namespace MeterFrame {

constexpr uint8_t HeaderByte0 = 0xAB;
constexpr uint8_t HeaderByte1 = 0xCD;

// Frame codes the meter sends.
enum TFrameCode : uint8_t { fcAck = 0x01, fcLive = 0x02, fcRecall = 0x03, fcReply = 0x72 };

// Whole acknowledgement frames as hexadecimal text, and the status texts they stand for.
inline const QString AckOkFrame = QStringLiteral("ABCD0500014F4BA000");
inline const QString AckErFrame = QStringLiteral("ABCD05000145529D00");
inline const QString AckNoFrame = QStringLiteral("ABCD0500014E4FA300");
inline const QString AckOkText = QStringLiteral("Instruct Send Ok");
inline const QString AckErText = QStringLiteral("Instruct Send Fail");
inline const QString AckNoText = QStringLiteral("Instruct Send Error");

// Sum of the bytes from the length field to the last payload byte of a complete frame held in
// `frame` (header included), i.e. bytes 2 .. size-3. Not reduced to 16 bits.
uint32_t ChecksumSum(const uint8_t* frame, int size);

// Builds a complete frame from a code and its payload: header, length, code, payload, checksum.
QByteArray Build(uint8_t code, const QByteArray& payload);

// Writes the checksum of a complete frame into its last two bytes (little-endian, low 16 bits).
void CompleteChecksum(uint8_t* frame, int size);

} // namespace MeterFrame

// Raised when a frame is read past its end or a field does not parse. The frame timer's failure
// guard catches it (and any other std::exception) and empties the receive buffer.
class FrameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
