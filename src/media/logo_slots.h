#pragma once
// The numbered bitmap slots of the phones without a file system (object
// type "bmp", see binary_slots.h): the operator logo and, by model, a test
// picture, a screensaver and an image. The slot worked on is LogoSlot, the
// entry chosen in the picture window's slot list.
//
// The local copy "CustomLogo.bmp" in the program folder holds the bytes of
// the slot last read, exactly; it stays between runs. A read that comes
// back broken or cut short leaves it as it was.

#include <QByteArray>
#include <QString>

namespace BinarySlots {
struct UploadProgress;
}

// The slot (older models) or the view (models with a file system: 0
// stand-by, 1 screensaver) chosen in the picture window.
inline quint8 LogoSlot = 0;
// The local copies hold the chosen slot's picture, or the phone's current
// pictures on a model with a file system.
inline bool LogoLoaded = false;
// The outcome of the last slot read that the logo page made: the page draws
// the local copy while it is set, "Logo not found in phone" otherwise. It
// outlives the picture window, so that the window opened again shows the
// picture read before.
inline bool LogoReadOk = false;

namespace LogoSlots {

constexpr int ReadAttempts = 15;
constexpr int ReadTimeout = 10;
constexpr int DeleteTimeout = 6;

// The full path of the local copy "CustomLogo.bmp".
QString localFile();

// Why a file cannot go into a bitmap slot; empty when it can: a Windows
// bitmap ("BM") whose header gives the file's own size and puts the pixels
// inside the file, at most 255 blocks long.
QString bitmapFault(const QByteArray &bytes);

// Empties slot LogoSlot (AT^SBNW=bmp,<slot>,0); on a bare OK clears
// LogoLoaded and returns true.
bool DeleteSlot();

} // namespace LogoSlots

namespace Modulo1 {

// Reads slot LogoSlot into the local copy behind the wait window (text
// 367); true, with LogoLoaded set, when the slot's picture is there. An
// empty slot answers a bare OK (false at once); a refusal is tried again,
// 15 attempts in all. On a model with a file system: ReadFlexPictures().
bool ReadLogoFromPhone();

// Writes the bitmap file `path` into slot LogoSlot in blocks of 126 bytes,
// clearing the slot first. False, with nothing sent, for a file that
// cannot be read whole or is no sound bitmap (LogoSlots::bitmapFault);
// false when the phone refused a block (the slot then holds at most the
// blocks before it).
bool SendLogoToPhone(const QString &path, BinarySlots::UploadProgress &progress);

} // namespace Modulo1
