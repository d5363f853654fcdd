/*
 * Maps each baud-rate enumerator to its bits per second through a table indexed by ordinal.
 */
#include "link/TCP2110Types.h"

uint32_t BaudRateValue(TBaudRate rate) {
    static const uint32_t rates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                     19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return rates[static_cast<size_t>(rate)];
}
