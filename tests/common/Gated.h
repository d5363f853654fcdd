#pragma once

// A command run as its control runs it: entered through the command gate, which runs nothing
// while a memory command holds it.

#include "meter/commands/CommandGate.h"

#include <utility>

namespace Gated {

// True when the gate let the command in.
template <typename Receiver>
bool Click(CommandGate& gate, Receiver& receiver, void (Receiver::*handler)(const CommandGate::Pass&)) {
    return gate.Enter([&](const CommandGate::Pass& pass) { (receiver.*handler)(pass); });
}

template <typename Receiver>
bool Click(CommandGate& gate, Receiver& receiver, void (Receiver::*handler)(CommandGate::Hold)) {
    return gate.EnterHolding([&](CommandGate::Hold hold) { (receiver.*handler)(std::move(hold)); });
}

// A command with an argument, or any other call that needs the pass.
template <typename Command> bool Run(CommandGate& gate, Command&& command) {
    return gate.Enter(std::forward<Command>(command));
}

} // namespace Gated
