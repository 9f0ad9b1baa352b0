#pragma once
// The logos and pictures of the simulated phone.
//
// The older phones' bitmap slots, object type "bmp" (slots from the
// model's object ranges, ("bmp",(0-3))):
//   AT^SBNR=bmp,<i>           the bitmap in parts of 126 bytes, each a header
//                             line ^SBNR: "bmp",<i>,<p>,<n> and a line of its
//                             hexadecimal digits, then OK; an empty slot
//                             answers OK alone
//   AT^SBNW=bmp,<i>,<p>,<n>   the "> " prompt, then part p's digits up to
//                             Ctrl-Z; the slot takes the picture when its
//                             last part arrives, a Windows bitmap ("BM") only
//   AT^SBNW=bmp,<i>,0         empties the slot
// Model file, [identity]: bmp.<i> = the bitmap of slot i, as hex.
//
// The pictures of the phones with a file system (models with
// "filesystem"), type 101 screensaver, 102 logo, 103 wallpaper:
//   AT^SSET=2,1,<t>           ^SSET: <t>,"<path>" (OK alone when none)
//   AT^SSET=0,1,<t>           clears the kind
//   AT^SSET=1,1,<t>,"<path>"  sets the kind to a file of the file system
// A path is GSM text whose separators are ESC "/"; the phones before the
// A65 ("picturedrive = 1") write and require the drive "A:" in front, the
// later ones take none. A set of a file that does not exist, or of a path
// in the other form, is refused (+CME ERROR 50).
// Model file, [identity]: picture.<t> = the path of a kind ("/Pictures/x.bmp").

#include "phonesim/command_sets.h"
#include "phonesim/object_slots.h"

#include <QByteArray>
#include <QMap>
#include <QObject>

namespace PhoneSim {

class Phone;

class SimPhonePictures : public QObject
{
    Q_OBJECT
public:
    explicit SimPhonePictures(QObject *parent = nullptr) : QObject(parent) {}

    int slotCount = 0;
    QMap<int, QByteArray> bitmaps;     // by slot
    SlotWrite write;
    int refuseDataOfPart = 0;          // fault: this part's data refused

    bool drive = false;                // paths carry "A:"
    QMap<int, QByteArray> pictures;    // by type, "/Pictures/x.bmp"
    bool silentSets = false;           // fault: AT^SSET=0/1 answers nothing
    bool refuseSets = false;           // fault: AT^SSET=0/1 answers ERROR
    QByteArray refusedPath;            // fault: a set of this path answers ERROR
};

SimPhonePictures &phonePicturesOf(Phone &phone);

} // namespace PhoneSim
