#include "media/phone_pictures.h"

#include "codecs/gsm_codec.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "media/logo_slots.h"
#include "obex/file_operations.h"
#include "obex/obex_exchange.h"
#include "obex/obex_session.h"
#include "platform/app_paths.h"

#include <QScopeGuard>

#include <iterator>

namespace {

const QChar Esc(27);
const QString EscSlash = QString(Esc) + u'/';

} // namespace

QString *PhonePictureFilesRecord::entry(int type)
{
    switch (type) {
    case PhonePictures::TypeLogo: return &logo;
    case PhonePictures::TypeWallpaper: return &wallpaper;
    case PhonePictures::TypeScreensaver: return &screensaver;
    default: return nullptr;
    }
}

namespace PhonePictures {

int typeOf(Kind kind)
{
    switch (kind) {
    case Kind::Logo: return TypeLogo;
    case Kind::Wallpaper: return TypeWallpaper;
    case Kind::Screensaver: break;
    }
    return TypeScreensaver;
}

QString localName(Kind kind)
{
    switch (kind) {
    case Kind::Logo: return QStringLiteral("CustomLogo.bmp");
    case Kind::Wallpaper: return QStringLiteral("CustomWallpaper.bmp");
    case Kind::Screensaver: break;
    }
    return QStringLiteral("CustomScreensaver.bmp");
}

QString localFile(Kind kind)
{
    return AppPaths::programFile(localName(kind));
}

QString pathFault(const QString &path)
{
    for (QChar c : path) {
        if (c == u'"')
            return QStringLiteral("a double quote");
        if (c == u'\\')
            return QStringLiteral("a backslash");
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("a control character");
        // The character goes as its GSM code; codes below 32 ("@", "$",
        // "_" ...) would put control bytes into the command line.
        const int code = Modulo1::GsmAlphabetIndex(c);
        if (code < 32)
            return QStringLiteral("the character \"%1\", which the phone cannot take").arg(c);
    }
    return {};
}

QString linkPathOf(const QString &path, QString *stored)
{
    QString full = path.startsWith(u'/') ? path : u'/' + path;
    if (stored)
        *stored = Modulo1::PathsTakeDrive() ? full : path;
    QString link;
    if (Modulo1::PathsTakeDrive())
        link = QStringLiteral("A:");
    // Each character as its code in the GSM default alphabet (the reverse
    // of what pathOfAnswer() does), each separator as ESC "/".
    for (QChar c : full) {
        if (c == u'/')
            link += EscSlash;
        else
            link += QChar(Modulo1::GsmAlphabetIndex(c));
    }
    return link;
}

QString pathOfAnswer(const QString &answer)
{
    if (answer.size() < 8)
        return {};
    const qsizetype quote = answer.indexOf(u'"');
    QString path = answer.mid(quote + 1, answer.size() - quote - 2);
    path.replace(EscSlash, QStringLiteral("/"));
    path.remove(QStringLiteral("A:/"));
    return Modulo1::GsmToText(path);
}

} // namespace PhonePictures

namespace Modulo1 {

QString GetPhonePicture(int type)
{
    const QString answer = SendAT(QStringLiteral("AT^SSET=2,1,%1").arg(type), PhonePictures::Timeout, true);
    const QString path = PhonePictures::pathOfAnswer(answer);
    if (QString *entry = PhonePictureFiles.entry(type))
        *entry = path;
    return path;
}

bool SetPhonePicture(int type, const QString &path)
{
    QString stored = path;
    if (path.trimmed().isEmpty()) {
        SendAT(QStringLiteral("AT^SSET=0,1,%1").arg(type), PhonePictures::Timeout, true);
    } else {
        if (!PhonePictures::pathFault(path).isEmpty())
            return false;
        const QString link = PhonePictures::linkPathOf(path, &stored);
        SendAT(QStringLiteral("AT^SSET=1,1,%1,\"%2\"").arg(type).arg(link), PhonePictures::Timeout, true);
    }
    // Only the phone's OK: silence is no success.
    if (LastAtReply().outcome != AtOutcome::Ok) {
        // Sent, and its answer lost: the phone may show the new picture all
        // the same. What the program knew of the phone's pictures is
        // forgotten, and read again the next time they are shown.
        if (LostAnswers::OfLastCommand() != OperationStop::Why::None)
            LogoLoaded = false;
        return false;
    }
    if (QString *entry = PhonePictureFiles.entry(type))
        *entry = stored;
    return true;
}

bool ReadFlexPictures()
{
    ShowWait(Txt(367), false);
    const auto done = qScopeGuard([] { HideWait(); });
    using PhonePictures::Kind;
    const PhonePictureFilesRecord before = PhonePictureFiles;
    // A question left unanswered (Cancel, silence, a lost link) ends the
    // read: nothing is fetched, the copies stay, and the user is told.
    const QString logo = GetPhonePicture(PhonePictures::TypeLogo);
    if (OperationStop::StoppedAndTold())
        return false;
    const QString wallpaper = GetPhonePicture(PhonePictures::TypeWallpaper);
    if (OperationStop::StoppedAndTold())
        return false;
    const QString screensaver = GetPhonePicture(PhonePictures::TypeScreensaver);
    if (OperationStop::StoppedAndTold())
        return false;
    // Each file the phone shows into its local copy; a failed download
    // keeps the copy there was. The three downloads are one operation:
    // Cancel in any of them ends the read there.
    struct Download {
        Kind kind;
        const QString &path;
        QString PhonePictureFilesRecord::*entry;
    };
    const Download downloads[] = {{Kind::Logo, logo, &PhonePictureFilesRecord::logo},
                                  {Kind::Wallpaper, wallpaper, &PhonePictureFilesRecord::wallpaper},
                                  {Kind::Screensaver, screensaver, &PhonePictureFilesRecord::screensaver}};
    const ObexExchange::Operation operation;
    bool entered = false;
    bool allRead = true;
    for (size_t i = 0; i < std::size(downloads); ++i) {
        const Download &download = downloads[i];
        if (download.path.isEmpty())
            continue;
        entered = true;
        const bool disconnectAfter = download.kind == Kind::Screensaver;
        if (ModuloMMC::DownloadToDisk(download.path, PhonePictures::localFile(download.kind), disconnectAfter))
            continue;
        const OperationStop::Why why = ObexExchange::WhyStopped();
        if (why == OperationStop::Why::None) {
            // Refused, or not understood: the copy there was stays (with its
            // path), and the pictures are not all read.
            PhonePictureFiles.*download.entry = before.*download.entry;
            allRead = false;
            continue;
        }
        // Stopped: the pictures not read keep the paths of the copies shown.
        for (size_t k = i; k < std::size(downloads); ++k)
            PhonePictureFiles.*downloads[k].entry = before.*downloads[k].entry;
        ModuloMMC::LeaveObexModeIfAnswering();
        HideWait();
        OperationStop::TellIncompleteRead(OperationStop::NotAllReadText, why);
        return false;
    }
    if (entered)
        ModuloMMC::EsciModoObex();
    if (!allRead) {
        HideWait();
        OperationStop::TellIncompleteRead(OperationStop::NotAllReadText, OperationStop::Why::None);
        return false;
    }
    LogoLoaded = true;
    return true;
}

} // namespace Modulo1
