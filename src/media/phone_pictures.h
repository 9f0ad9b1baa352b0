#pragma once
// The pictures that a phone with a file system shows (operator logo,
// wallpaper, screensaver) are files of its file system; the maker's
// command AT^SSET reads, sets and clears the path of each:
//
//   AT^SSET=2,1,<type>           the path of a kind
//   AT^SSET=0,1,<type>           the kind cleared
//   AT^SSET=1,1,<type>,"<path>"  the kind set to a file
//
// with type 101 screensaver, 102 logo, 103 wallpaper. On the link a path is
// text in the GSM default alphabet whose separators are ESC "/" (the
// alphabet's backslash); the phones before the A65 put the drive "A:" in
// front. The program keeps paths with "/" and without the drive.
//
// The local copies "CustomLogo.bmp", "CustomWallpaper.bmp" and
// "CustomScreensaver.bmp" in the program folder hold the phone files'
// bytes unchanged, whatever their format.

#include <QString>

namespace PhonePictures {

enum class Kind { Logo, Wallpaper, Screensaver };

constexpr int TypeScreensaver = 101;
constexpr int TypeLogo = 102;
constexpr int TypeWallpaper = 103;
constexpr int Timeout = 6;

int typeOf(Kind kind);
// The local copy's full path.
QString localFile(Kind kind);
QString localName(Kind kind);

// Why `path` cannot be sent to the phone; empty when it can. A path never
// holds a double quote, a control character (CR, LF, ESC ...), a backslash,
// a character the GSM default alphabet lacks, or one whose code there is a
// control code ("@", "$", "_").
QString pathFault(const QString &path);

// The path as it goes between the quotes of AT^SSET=1 on the current
// model (drive, separators, GSM codes); `stored` receives the path the
// program keeps after a successful set.
QString linkPathOf(const QString &path, QString *stored = nullptr);
// The path of a query's answer (without its framing), as the program keeps
// it: "" for an answer shorter than 8 characters.
QString pathOfAnswer(const QString &answer);

} // namespace PhonePictures

// The phone paths of the current logo, wallpaper and screensaver; empty for
// a kind the phone has none of (or that has not been asked).
struct PhonePictureFilesRecord {
    QString logo;
    QString wallpaper;
    QString screensaver;
    QString *entry(int type);
};
inline PhonePictureFilesRecord PhonePictureFiles;

namespace Modulo1 {

// Asks the phone for the path of a kind; stores it in PhonePictureFiles.
QString GetPhonePicture(int type);
// Sets the kind to `path`, or clears it when the path is empty or blank.
// True only when the phone answered OK; then PhonePictureFiles holds the
// path. A path that pathFault() refuses sends nothing and fails. A set whose
// answer was lost (silence, Cancel, a lost link) clears LogoLoaded: the
// phone may have taken it.
bool SetPhonePicture(int type, const QString &path);
// Asks for the three paths behind the wait window (text 367), fetches the
// files into the local copies and sets LogoLoaded, and true. A question
// left unanswered (Cancel, silence, a lost link) ends it with nothing
// fetched and LogoLoaded as it was: the user is told, and false.
bool ReadFlexPictures();

} // namespace Modulo1
