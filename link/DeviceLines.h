#pragma once

// Helpers shared by the device list and the device notifications of TCP2110. A device line is
// "serial=path", as TCP2110::Devices lists them.

#include "bridge/HidUart.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace DeviceLines {

constexpr int TextBufferSize = HID_UART_DEVICE_STRLEN; // library texts, terminator included
constexpr uint16_t BridgeVid = 0;                      // all devices: the component filters itself
constexpr uint16_t BridgePid = 0;

inline QString TextOf(const char* buffer) {
    return QString::fromLocal8Bit(buffer);
}

inline QString SerialOfLine(const QString& line) {
    return line.section(QLatin1Char('='), 0, 0);
}
inline QString PathOfLine(const QString& line) {
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

inline void SortLines(QStringList& lines) {
    std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

inline bool SameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace DeviceLines
