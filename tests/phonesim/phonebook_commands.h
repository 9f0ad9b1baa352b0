#pragma once
// The phonebook of the simulated phone: the memories of GSM 07.07 (SIM
// "SM", fixed dialling "FD", phone "ME", own numbers "ON") and the call
// lists ("RC" received, "MC" missed, "LD" dialled), with AT+CPBS, AT+CPBR
// (test form, ranges, single locations) and AT+CPBW (write, delete, test
// form).
//
// Names are kept as text, without blanks at their end (storedName); the
// bytes a SIM would hold for one are
// SimGsm::storedAlpha. On the wire, under AT+CSCS="GSM" (the start state),
// a name that the GSM 03.38 default alphabet with its extension table can
// hold goes out as the bytes of its GSM codes ("@" is byte 0, "$" byte 2,
// "€" the escape 27 and 65), any other as its UCS-2 hexadecimal form (four
// upper-case digits per character), as these phones report such names;
// names written with AT+CPBW may carry "\XX" escapes (GSM code XX in hex),
// and every other byte is taken as its GSM code: hex digits written under
// "GSM" are stored as digits, as a phone stores them. Under
// AT+CSCS="UCS2" names go both ways in the UCS-2 hexadecimal form; numbers
// stay plain under every character set. A name's length is counted as the
// SIM counts it: an extension character takes two places.
// What a phone holds comes from its model file, [identity] section:
//     pb.sm = 250,20,14          capacity, longest number, longest name
//     pb.sm.5 = +393471234567,145,Anna Rossi
//     pb.fd = refused            the phone does not offer the memory
//     pb.sm.sample = 250         locations 1 to 250 filled by fillSample
// Without any "pb.*" key the phone offers SM (1-250),20,14, FD (1-10),
// ME (1-100),40,16, ON (1-3) and the three call lists (1-10), all empty.
// Tests reach the memories through phonebooksOf().

#include "phonesim/command_sets.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace PhoneSim {

class Phone;

struct SimPhonebookEntry
{
    QString number;
    int type = 129;
    QString name;
};

struct SimPhonebookMemory
{
    bool offered = true;       // AT+CPBS=<code> selects it (else ERROR)
    int capacity = 0;
    int maxNumberLen = 20;
    int maxNameLen = 14;
    bool readOnly = false;     // the call lists
    bool refuseRangeRead = false; // AT+CPBR=<a>,<b> answers ERROR (single locations still work)
    bool refuseWrite = false;  // AT+CPBW answers ERROR
    QMap<int, SimPhonebookEntry> entries;
};

class SimPhonebooks : public QObject
{
    Q_OBJECT
public:
    explicit SimPhonebooks(QObject *parent = nullptr) : QObject(parent) {}

    // The memory of a storage code ("SM", "rc"); created (not offered)
    // when unknown.
    SimPhonebookMemory &memory(const QByteArray &code);
    bool has(const QByteArray &code) const { return memories.contains(code.toUpper()); }
    QList<QByteArray> codes() const { return order; }

    // The memory AT+CPBR and AT+CPBW act on: the SIM's after switching on
    // (Phone::switchOn), until AT+CPBS selects another.
    QByteArray selected = "SM";

    // Fills `count` locations from 1 of a memory with made-up entries
    // ("Contact 001", "+3934700000001"...), for benchmarks and clients.
    void fillSample(const QByteArray &code, int count);

    // --- the handset's user -------------------------------------------------
    // What a user does on the handset itself while the program is connected,
    // as the handset does it: a new entry takes the memory's first free
    // location (the location, 0 when the memory is full or not offered);
    // a change replaces the entry at a location, an empty name and number
    // delete it. Names are kept in the phone's own form (storedName).
    int addOnHandset(const QByteArray &code, const QString &name, const QString &number);
    void changeOnHandset(const QByteArray &code, int location, const QString &name, const QString &number);
    // A handset change on the phone's own clock: `change` runs once, when
    // the phone takes the first command line after the next one that starts
    // with `after` (without regard to case), before it answers it. So the
    // change lands after the program has had the answer to that command
    // (its read of the memory) and before its next command.
    void handsetChangeAfter(const QByteArray &after, const std::function<void(SimPhonebooks &)> &change);

private:
    void takeLine(const QByteArray &line);

    QMap<QByteArray, SimPhonebookMemory> memories;
    QList<QByteArray> order;
    struct HandsetChange {
        QByteArray after;
        bool armed = false; // the command it follows has come
        std::function<void(SimPhonebooks &)> change;
    };
    QList<HandsetChange> handsetChanges;
    bool listening = false;
};

// A name as the phone keeps it: without blanks at its end (the phone keeps
// "Two " as "Two").
QString storedName(const QString &name);

// The phonebook of `phone`, set up from its model file on first use.
SimPhonebooks &phonebooksOf(Phone &phone);

namespace SimGsm {
// The GSM code of a character in the default alphabet, -1 when it has none.
int codeOf(QChar c);
// The character of a GSM code (0 to 127).
QChar charOf(int code);
// The GSM codes of a text, an extension character (€ [ ] { } \ ^ ~ |) as
// the escape 27 and its code; empty when a character has none.
QByteArray codesOf(const QString &text);
// The characters of GSM codes, escape pairs as the extension characters.
QString textOf(const QByteArray &codes);
// True when every character has GSM codes.
bool holds(const QString &text);
// The name's length as the SIM counts it: its GSM codes (an extension
// character counts two), or its characters for a name kept in UCS-2.
int lengthOf(const QString &name);
// The bytes a SIM keeps for a name: its GSM codes, or 80 followed by the
// name in UCS-2 big-endian when the GSM alphabet cannot hold it.
QByteArray storedAlpha(const QString &name);
} // namespace SimGsm

} // namespace PhoneSim
