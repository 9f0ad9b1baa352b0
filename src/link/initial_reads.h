#pragma once
// What the program reads from the phone once the connect chain has
// identified it: each subsystem that keeps a copy of phone data registers
// its read here at start, with its place in the order, and decides inside
// its read whether the user's option asks for it.

#include <QString>

#include <functional>

namespace InitialReads {

// The order of the reads after connecting.
enum Order {
    Phonebooks = 10,
    AddressBook = 20,
    Organiser = 30,
    SmsMemories = 40,
};

// Registers (or replaces) the read of `name` at place `order`.
void Register(int order, const QString &name, std::function<void()> read);
// Runs every registered read in order; a read during which a command went
// unanswered (time-out, lost link, Cancel) or after which the link is
// closed ends the chain.
void RunAll();
// The names of the registered reads in the order they run.
QStringList Names();
// Tests: nothing registered.
void resetForTests();

} // namespace InitialReads
