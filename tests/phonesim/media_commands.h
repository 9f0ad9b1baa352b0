#pragma once
// The ring tones, alert mode, vibration and custom melody slots of the
// simulated phone.
//
//   AT^SRTC=?                 ^SRTC: (0-<tones>),(0-<volumes>)
//   AT^SRTC?                  ^SRTC: <tone>,<volume>,<playing 0 or 1>
//   AT^SRTC=<t>,<v>           sets tone and volume (each within its range)
//   AT^SRTC                   starts playing the set tone, or stops it
//   AT+CALM? / =? / =<m>      alert mode 0 normal, 1 silent, 2 beep
//   AT+CVIB? / =? / =<v>      vibration 0 off, 1 on (ERROR on a model without)
//   AT^SBNR=mid,<i>           the melody of phone index i in parts of 126
//                             bytes, each a header line ^SBNR: "mid",<i>,<p>,<n>
//                             and a line of its hexadecimal digits, then OK;
//                             an empty slot answers the phone's 44-byte
//                             empty-slot melody
//   AT^SBNW=mid,<i>,<p>,<n>   the "> " prompt, then part p's hexadecimal
//                             digits up to Ctrl-Z, answered OK; the slot
//                             takes the melody when its last part arrives
//   AT^SBNW=mid,<i>,0         empties the slot
//
// The type may come with or without quotes. Refused (+CME ERROR, plain
// ERROR under AT+CMEE=0): an index outside the model's "mid" range, a part
// out of order (a write starts with part 1 and goes on with the next part
// of the same slot and count), more than 255 parts, part data that are not
// an even number of hexadecimal digits or longer than 252 digits, and a
// melody that is no standard MIDI file ("MThd"). Other object types go on
// to the handlers added before.
//
// What a phone holds comes from its model file, [identity] section:
//     objects = ("bmp",(0-3)),("mid",(0-4))   the melody slots (indices 0 to 4)
//     ringtones = (0-41),(0-4)                highest tone and volume
//     ringtone = 5,3                          stored tone and volume
//     alert = 0                               alert mode
//     vibration = 1                           (no key: no vibration control)
//     mid.3 = 4D546864...                     the melody of index 3, as hex
// Tests reach the state through phoneMediaOf().

#include "phonesim/command_sets.h"
#include "phonesim/object_slots.h"

#include <QByteArray>
#include <QMap>
#include <QObject>

namespace PhoneSim {

class Phone;

class SimPhoneMedia : public QObject
{
    Q_OBJECT
public:
    explicit SimPhoneMedia(QObject *parent = nullptr) : QObject(parent) {}

    // Ring tones.
    int toneMax = 0;          // 0: the model answers AT^SRTC with ERROR
    int volumeMax = 0;
    int tone = 0;
    int volume = 0;
    bool playing = false;
    int alert = 0;
    int vibration = -1;       // -1: no vibration control

    // Melody slots: indices 0 to slots - 1.
    int slotCount = 0;
    QMap<int, QByteArray> melodies; // by index, the MIDI file's bytes

    // Faults: the data of this part of every write is refused (ERROR after
    // its Ctrl-Z); 0 none.
    int refuseDataOfPart = 0;

    // The write in progress.
    SlotWrite write;

    // The melody an empty slot answers with.
    static QByteArray emptySlotMelody();
};

// The media state of `phone`, set up from its model file on first use.
SimPhoneMedia &phoneMediaOf(Phone &phone);

} // namespace PhoneSim
