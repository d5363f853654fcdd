/*
 * Hold's out-of-line members: a moved-from Hold gives up its gate, so only one Hold can reopen it.
 */
#include "meter/commands/CommandGate.h"

#include <cassert>

CommandGate::Hold& CommandGate::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        // The hold being overwritten reopens its own gate first.
        End();
        FGate = std::exchange(other.FGate, nullptr);
    }
    return *this;
}

void CommandGate::Hold::End() {
    if (FGate)
        std::exchange(FGate, nullptr)->FHeld = false;
}

const CommandGate::Pass& CommandGate::Hold::Passed() const {
    assert(FGate && "a pass of an ended hold");
    return FGate->FHolderPass;
}
