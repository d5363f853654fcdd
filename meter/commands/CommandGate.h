#pragma once

// One command at a time towards the meter. A command whose frames must not be interleaved with
// any other's (reading back or deleting stored records: several requests, waits in between, an
// answer that ends it) holds the gate from its first write to its end; meanwhile every other
// command that writes to the meter or starts or stops the reading stream consults it and does
// nothing. DisConn never asks: it ends the command that holds the gate.
class CommandGate {
public:
    // No command holds the gate: another may write to the meter.
    bool IsOpen() const { return !FHeld; }

    // Takes the gate for a command; false, taking nothing, while another holds it. Only a command
    // that got true gives it back.
    [[nodiscard]] bool TryHold();
    void Release();

private:
    bool FHeld = false;
};
