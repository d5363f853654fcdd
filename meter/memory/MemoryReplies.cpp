/*
 * Turns the count-reply text into a number: padding is trimmed, and a non-number gives 0.
 */
#include "meter/memory/MemoryReplies.h"

int MemoryReplies::DataCount() const {
    bool ok = false;
    const int count = barEditDataCount.trimmed().toInt(&ok);
    return ok ? count : 0;
}
