#pragma once
// The reminder slots of the simulated phone: the maker's object commands
// for type "vcs" (the older phones' reminders), one vCalendar object per
// slot.
//
//   AT^SBNR=vcs,<n>            (the type with or without quotes) the object
//                              in parts of 126 bytes, each a header line
//                              ^SBNR: "vcs",<n>,<p>,<N> and a line of its
//                              hexadecimal digits, then OK; a bare OK for
//                              an empty slot
//   AT^SBNW="vcs",<n>,<p>,<N>  the "> " prompt, then part p's hexadecimal
//                              digits up to Ctrl-Z, answered OK; the slot
//                              takes the object when its last part arrives
//   AT^SBNW="vcs",<n>,0        empties the slot
//
// Refused (+CME ERROR, plain ERROR under AT+CMEE=0): a slot outside the
// model's range, a part out of order (each write starts with part 1 and
// goes on with the next part of the same slot and count), more than 9
// parts, part data that are not an even number of hexadecimal digits or
// longer than 252 digits, and an object that is no vCalendar holding a
// VEVENT. A model without reminder slots answers ERROR; other object
// types go to the commands the phone had before (the test form and the
// address book's "vcf").
//
// What a phone holds comes from its model file, [identity] section:
//     vcs.slots = 50             the number of slots (no key: no reminder slots)
//     vcs.3 = BEGIN:VCALENDAR\r\nVERSION:1.0\r\n...   the object of slot 3
//     vcs.sample = 50            slots 1 to 50 filled by fillSample
//     vcs.utf8 = refused         objects with UTF-8 properties refused
// A slot takes an object whose text is in quoted-printable UTF-8
// (DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:...) and returns it
// as it came, as the phones of the family do.
// Tests reach the slots through reminderSlotsOf().

#include "phonesim/command_sets.h"
#include "phonesim/object_slots.h"

#include <QByteArray>
#include <QMap>
#include <QObject>

namespace PhoneSim {

class Phone;

class SimReminderSlots : public QObject
{
    Q_OBJECT
public:
    explicit SimReminderSlots(QObject *parent = nullptr) : QObject(parent) {}

    int count = 0;                    // slots 1 to count; 0: the model has none
    QMap<int, QByteArray> objects;    // by slot, the object's bytes

    // Faults: the data of this part of every write is refused (ERROR after
    // its Ctrl-Z); 0 none.
    int refuseDataOfPart = 0;
    // A phone that takes no UTF-8: an object with a CHARSET=UTF-8
    // property is refused (ERROR after its last part) and the slot keeps
    // its object ("vcs.utf8 = refused" in the model file).
    bool refuseUtf8Objects = false;

    // The write in progress.
    SlotWrite write;

    // Fills slots 1 to `n` with made-up reminders, for benchmarks.
    void fillSample(int n);
};

// The reminder slots of `phone`, set up from its model file on first use.
SimReminderSlots &reminderSlotsOf(Phone &phone);

} // namespace PhoneSim
