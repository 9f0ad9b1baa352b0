#pragma once
// The custom melody slots of the phones without a file system: standard
// MIDI files in numbered slots (object type "mid", see binary_slots.h),
// which the phone also offers as its last ring tones.
//
// One slot has four numbers (MelodieCustom and MelodySlotTable live with
// the phone's identity, link/phone_identity.h; MelodieTotali with the ring
// tones, media/ring_tones.h):
//   phone index i   0 to MelodieCustom - 1   AT^SBNR/AT^SBNW, MelodySlotTable
//   slot number k   MelodieCustom - i        what the user sees
//   local copy      "CustomMidi<k>.mid"      in the program folder: the bytes
//                                            last read from the slot, exactly
//   ring tone t     k + MelodieTotali - MelodieCustom
//
// A slot counts as empty when its read is refused, when the phone answers
// a bare OK, or when it holds the phone's empty-slot melody (EmptySlotMidi).
// A read that comes back broken or cut short counts as empty too, and
// keeps the local copy that an earlier read left.

#include <QByteArray>
#include <QString>

namespace BinarySlots {
struct UploadProgress;
}

namespace MelodySlots {

// The 44-byte MIDI file an empty slot answers with: format 0, one track,
// 96 ticks a quarter note; 4/4, 512000 microseconds a quarter note, program
// 1 on the first channel, end of track.
QByteArray EmptySlotMidi();

// The numbering, for the current MelodieCustom and MelodieTotali.
int slotOfIndex(int index);
int indexOfSlot(int slot);
int toneOfSlot(int slot);
// The full path of slot k's local copy.
QString localFile(int slot);

// True for the bytes of a standard MIDI file (they begin with "MThd").
bool isMidi(const QByteArray &bytes);

// Copies slot k's local copy to `target`, replacing it; false when there is
// no local copy or the target cannot be written (an existing target is then
// left as it was).
bool SaveLocalCopy(int slot, const QString &target);

// Deletes the melody of phone index `index` (AT^SBNW=mid,<i>,0); on a bare
// OK marks the slot empty and returns true.
bool DeleteSlot(int index);

} // namespace MelodySlots

namespace Modulo1 {

// Reads the ring-tone range and setting (into the sliders' state) and every
// custom slot, behind the wait window (text 368); writes each melody found
// to its local copy. Returns the number of melodies written.
qint16 ReadMelodiesFromPhone();
// Uploads the MIDI file `path` into phone index `index`, in blocks of 126
// bytes, clearing the slot first. False, with nothing sent, for a file that
// cannot be read, is no MIDI file, or needs more than 255 blocks; false when
// the phone refused a block (the slot is then cleared or partly written).
// Does not change MelodySlotTable.
bool SendMelodyToPhone(const QString &path, BinarySlots::UploadProgress &progress, int index);
// MelodySlotTable with MelodieCustom entries (one when there are none), all
// false.
void ResetMelodySlots();

} // namespace Modulo1
