#pragma once

#include <cstdint>

// The one send path towards the meter, as the meter logic sees it: the link component's Transmit.
// The window binds it to its TCP2110; tests bind a recorder.
class LinkWriter {
public:
    virtual ~LinkWriter() = default;
    // One library write of BytesToWrite bytes; stores the count written through BytesWrite (may be
    // null). True when the bridge accepted the write.
    virtual bool Transmit(const uint8_t* Data, uint32_t BytesToWrite, uint32_t* BytesWrite) = 0;
};
