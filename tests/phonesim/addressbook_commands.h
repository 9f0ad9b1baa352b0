#pragma once
// The address-book slots of the SL45, S45 and ME45: the maker's object
// commands for type "vcf", one vCard per slot 0 to 500.
//
//   AT^SBNR="vcf",<n>          the card in parts of 191 bytes, each a header
//                              line ^SBNR: "vcf",<n>,<p>,<N> and a line of
//                              its hexadecimal digits (382 but in the last
//                              part), then OK; a bare OK for an empty slot
//   AT^SBNW="vcf",<n>,<p>,<N>  the "> " prompt, then part p's hexadecimal
//                              digits up to Ctrl-Z, answered OK; the slot
//                              takes the card when its last part arrives
//   AT^SBNW="vcf",<n>,0        empties the slot
//   AT^SPBS=ME                 OK (selects the phone's address book)
//
// Refused (+CME ERROR, plain ERROR under AT+CMEE=0): a slot outside 0 to
// 500, a part out of order (each write starts with part 1 and goes on with
// the next part of the same slot and count), part data that are not an
// even number of hexadecimal digits or longer than 252 digits, and a card
// that is no vCard. A card the phone does not keep leaves its slot as it
// was; emptying a slot is never refused. A model without address-book slots answers ERROR;
// other object types go on to the commands the phone had before.
//
// What a phone holds comes from its model file:
//     vcf.slots = 500            [identity]: the last slot (no key: none)
//     vcf.utf8 = refused         cards with UTF-8 properties refused
//     vcf.3 = BEGIN:VCARD\r\n... [content]: the card of slot 3
//     vcf.sample = 500           slots 1 to 500 filled by fillSample
// Tests reach the slots through contactSlotsOf().

#include "phonesim/command_sets.h"

#include <QByteArray>
#include <QMap>
#include <QObject>

namespace PhoneSim {

class Phone;

class SimContactSlots : public QObject
{
    Q_OBJECT
public:
    explicit SimContactSlots(QObject *parent = nullptr) : QObject(parent) {}

    int lastSlot = -1;              // slots 0 to lastSlot; -1: the model has none
    QMap<int, QByteArray> cards;    // by slot, the card's bytes

    // Faults: the data of this part of every write is refused (ERROR after
    // its Ctrl-Z); 0 none. A slot whose read answers ERROR; -1 none.
    int refuseDataOfPart = 0;
    int unreadableSlot = -1;
    // A phone that does not take UTF-8 in its cards: a card arriving whole
    // with a CHARSET=UTF-8 property is refused (ERROR after its last part)
    // and the slot keeps its card ("vcf.utf8 = refused" in the model file;
    // no captured model does).
    bool refuseUtf8Cards = false;
    // The bytes all cards may take together (0: no limit). A card arriving
    // whole is kept only when it fits beside every card held, the one it
    // replaces included (that one goes only once the new one is kept);
    // else its last part is refused with +CME ERROR 20, memory full.
    int memoryBytes = 0;
    // A phone that will not store cards for now: the next `refuseCards`
    // cards arriving whole are refused with a plain ERROR after their last
    // part (under any AT+CMEE), each slot keeping its card; -1 every card.
    // With `refuseCardsCme` (0 or more) they are refused with that +CME
    // ERROR code instead, as AT+CMEE has the phone report it.
    int refuseCards = 0;
    int refuseCardsCme = -1;

    // The handset's user at the phone's own address-book menu: a card
    // stored in `slot` (in place of the one there) or the slot emptied,
    // between any two commands of the line. A write in progress from the
    // line goes on: its card replaces this one only when its last part
    // arrives.
    void handsetStores(int slot, const QByteArray &card) { cards.insert(slot, card); }
    void handsetEmpties(int slot) { cards.remove(slot); }

    // The write in progress: slot, parts announced, parts taken so far.
    int writeSlot = -1;
    int writeParts = 0;
    int writeTaken = 0;
    QByteArray writeCard;

    // Fills slots 1 to `n` with made-up contacts, for benchmarks.
    void fillSample(int n);
};

SimContactSlots &contactSlotsOf(Phone &phone);

} // namespace PhoneSim
