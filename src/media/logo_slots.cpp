#include "media/logo_slots.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "media/binary_files.h"
#include "media/binary_slots.h"
#include "media/phone_pictures.h"
#include "platform/app_paths.h"
#include "platform/vb.h"

#include <QScopeGuard>
#include <QtEndian>

namespace {

const QString BmpType = QStringLiteral("bmp");

} // namespace

namespace LogoSlots {

QString localFile()
{
    return AppPaths::programFile(QStringLiteral("CustomLogo.bmp"));
}

QString bitmapFault(const QByteArray &bytes)
{
    // The file header (14 bytes) and at least the size fields of the
    // smallest information header.
    constexpr int FileHeader = 14;
    constexpr int SmallestInfo = 12;
    if (!bytes.startsWith("BM"))
        return QStringLiteral("not a Windows bitmap");
    if (bytes.size() < FileHeader + SmallestInfo)
        return QStringLiteral("bitmap header cut short");
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 declared = qFromLittleEndian<quint32>(data + 2);
    const quint32 pixels = qFromLittleEndian<quint32>(data + 10);
    const quint32 info = qFromLittleEndian<quint32>(data + 14);
    if (declared != quint32(bytes.size()))
        return QStringLiteral("bitmap header gives %1 bytes, the file has %2").arg(declared).arg(bytes.size());
    if (info < SmallestInfo || FileHeader + qint64(info) > bytes.size() || pixels < FileHeader + info
        || pixels >= quint32(bytes.size()))
        return QStringLiteral("bitmap header points outside the file");
    if (bytes.size() > BinarySlots::MaxObjectBytes)
        return QStringLiteral("bitmap larger than a slot takes");
    return {};
}

bool DeleteSlot()
{
    Modulo1::SendAT(QStringLiteral("AT^SBNW=bmp,%1,0").arg(LogoSlot), DeleteTimeout, true);
    if (Modulo1::LastAtReply().outcome != AtOutcome::Ok)
        return false;
    LogoLoaded = false;
    return true;
}

} // namespace LogoSlots

namespace Modulo1 {

bool ReadLogoFromPhone()
{
    if (HasFlexMemory())
        return ReadFlexPictures();
    ShowWait(Txt(367), false);
    const auto done = qScopeGuard([] { HideWait(); });
    const QString command = QStringLiteral("AT^SBNR=bmp,%1").arg(LogoSlot);
    for (int attempt = 1; attempt <= LogoSlots::ReadAttempts; ++attempt) {
        const QString reply = SendAT(command, LogoSlots::ReadTimeout, true);
        // Unanswered (Cancel, silence, a lost link): the slot's content is
        // unknown, the good copy stays, and the user is told.
        if (OperationStop::StoppedAndTold())
            return false;
        if (vb::Mid(reply, 3, 2) == u"OK")
            return false; // an empty slot
        if (reply == AtResults::Errore)
            continue;
        // The data: taken only when every announced block came, whole, and
        // the reply ended in OK; a transfer cut short keeps the good copy.
        const BinarySlots::ReadResult read = BinarySlots::objectOfReply(reply, BmpType, LogoSlot);
        if (read.kind != BinarySlots::ReadResult::Object || LastAtReply().outcome != AtOutcome::Ok)
            return false;
        if (!WriteBinaryFile(LogoSlots::localFile(), read.bytes))
            return false;
        LogoLoaded = true;
        return true;
    }
    return false;
}

bool SendLogoToPhone(const QString &path, BinarySlots::UploadProgress &progress)
{
    if (progress.showText)
        progress.showText(QStringLiteral("0%"));
    QByteArray bytes;
    // The slot is emptied before the first block: only a sound bitmap may
    // take the place of the picture it holds.
    if (!ReadBinaryFile(path, bytes, BinarySlots::MaxObjectBytes) || !LogoSlots::bitmapFault(bytes).isEmpty())
        return false;
    const bool sent = BinarySlots::writeBlocks(BmpType, LogoSlot, BinarySlots::hexBlocksOf(bytes),
                                               BinarySlots::UploadTimeouts{10, 10, 15}, progress);
    if (sent)
        HideWait();
    return sent;
}

} // namespace Modulo1
