#pragma once

#include <functional>
#include <utility>

// One command at a time towards the meter, and the one way in for every command that writes to
// the meter or starts or stops the reading stream.
//
// A command is reached only through Enter (or EnterHolding): a handler that writes takes a Pass,
// which only the gate makes, so no control, hook or caller can run it around the gate. While a
// command holds the gate (reading back or deleting stored records: several requests, waits in
// between, an answer that ends it), Enter runs nothing: no frame, no dialog, no label changed. The
// holder gives the gate back by ending or dropping its Hold. DisConn never enters: it ends the
// command that holds the gate.
class CommandGate {
public:
    // What a command carries while the gate lets it run: proof that it came through the gate.
    // Neither copied nor kept: it lives as long as the call that received it.
    class Pass {
    public:
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        friend class CommandGate;
        Pass() = default;
    };

    // A command's hold on the gate: the gate stays closed to every other command from the moment
    // the hold is made until it is ended or destroyed. Its Pass lets the holder go on writing
    // meanwhile (its requests, its own pause of the stream).
    class Hold {
    public:
        Hold(Hold&& other) noexcept : FGate(std::exchange(other.FGate, nullptr)) {}
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { End(); }

        // Gives the gate back; nothing more after the first time.
        void End();
        bool Holds() const { return FGate != nullptr; }
        // The holder's pass; only while it holds.
        const Pass& Passed() const;

    private:
        friend class CommandGate;
        explicit Hold(CommandGate& gate) : FGate(&gate) {}
        CommandGate* FGate;
    };

    CommandGate() = default;
    CommandGate(const CommandGate&) = delete;
    CommandGate& operator=(const CommandGate&) = delete;

    // No command holds the gate.
    bool IsOpen() const { return !FHeld; }

    // Runs the command with a pass while the gate is open; nothing at all while it is held.
    // True when it ran.
    template <typename Command> bool Enter(Command&& command) {
        if (FHeld)
            return false;
        const Pass pass;
        std::forward<Command>(command)(pass);
        return true;
    }

    // Runs the command with a hold on the gate while it is open: the gate stays closed until the
    // command ends or drops the hold, also after the call has returned. True when it ran.
    template <typename Command> bool EnterHolding(Command&& command) {
        if (FHeld)
            return false;
        FHeld = true;
        std::forward<Command>(command)(Hold(*this));
        return true;
    }

    // A control's command: a call of the handler through the gate, for connecting a control to.
    template <typename Receiver>
    std::function<void()> Command(Receiver* receiver, void (Receiver::*handler)(const Pass&)) {
        return [this, receiver, handler] { Enter([&](const Pass& pass) { (receiver->*handler)(pass); }); };
    }
    template <typename Receiver>
    std::function<void()> Command(Receiver* receiver, void (Receiver::*handler)(Hold)) {
        return [this, receiver, handler] {
            EnterHolding([&](Hold hold) { (receiver->*handler)(std::move(hold)); });
        };
    }

private:
    bool FHeld = false;
    Pass FHolderPass; // what a hold hands its holder
};
