#include "meter/commands/CommandGate.h"

bool CommandGate::TryHold() {
    if (FHeld)
        return false;
    FHeld = true;
    return true;
}

void CommandGate::Release() {
    FHeld = false;
}
