#include "sms/archive/sms_drop.h"

#include "core/file_services.h"
#include "link/link_state.h"
#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_file_moves.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/ems.h"
#include "sms/sms_table.h"

namespace SmsDrop {

namespace {

bool received(const SmsRecord &r)
{
    return r.Stato == 0 || r.Stato == 1;
}

bool stored(const SmsRecord &r)
{
    return r.Stato == 2 || r.Stato == 3;
}

// A phone message into a disk-archive folder: "\in" takes received
// messages only, "\out" stored ones only.
bool copyToArchive(int slot, const QString &key)
{
    const SmsRecord *r = Modulo1::SmsRecordAt(OriginSmsTable, slot);
    if (!r || (key == u"\\in" && stored(*r)) || (key == u"\\out" && received(*r)))
        return false;
    QString folder = key;
    return Modulo1::CopySmsPhoneToDisk(slot, folder);
}

// An archived message's file into another folder, under a free name.
bool moveInArchive(int index, const QString &sourceKey, const QString &key)
{
    if (key == sourceKey)
        return true;
    const SmsArchiveEntry *e = DiskArchive.element(index);
    // The root holds only the "in" and "out" folders and the user's ones.
    if (!e || !key.startsWith(u'\\') || e->File.isEmpty())
        return false;
    // Listed under the root, a message can lie in that folder already.
    if (Modulo1::JoinPath(e->File, key))
        return true;
    const QString to = Modulo1::UniqueFileName(key + u'\\' + Modulo1::FileNameOfPath(e->File));
    return Modulo1::MoveArchiveFile(e->File, to);
}

// An archived message into the phone: "SMS_IN" takes received messages
// only, "SMS_OUT" and "SMS_NOOUT" stored ones only.
bool writeToPhone(int index, const QString &key)
{
    const SmsRecord *r = Modulo1::SmsRecordAt(OriginDiskArchive, index);
    if (!r || (key == u"SMS_IN" && stored(*r)) || ((key == u"SMS_OUT" || key == u"SMS_NOOUT") && received(*r)))
        return false;
    bool phoneOnly = false;
    return Modulo1::CopySmsDiskToPhone(index, phoneOnly);
}

} // namespace

bool FromArchive(const QString &sourceKey)
{
    return sourceKey.contains(u'\\') || sourceKey.right(3) == u"ARC";
}

bool Refused(const QString &key, const QString &tag, const QString &sourceKey)
{
    // The archive's root takes the phone's messages (each goes into "in" or
    // "out" by its status); archived ones have no folder to go into there.
    const bool rootForArchived = key == u"SMS_ARC" && FromArchive(sourceKey);
    return tag.startsWith(u"SMS_MMC") || rootForArchived || !tag.startsWith(u"SMS_") || key == sourceKey;
}

Result Drop(const QString &sourceKey, const QList<int> &numbers, const QString &key, const QString &tag,
            const std::function<void()> &between)
{
    if (key.isEmpty() && tag.isEmpty())
        return Result::Ignored;
    const bool fromArchive = FromArchive(sourceKey);
    const bool toArchive = tag == u"SMS_ARC";
    if (!toArchive && !Connected)
        return Result::Failed;
    for (int n : numbers) {
        bool ok = false;
        if (toArchive)
            ok = fromArchive ? moveInArchive(n, sourceKey, key) : copyToArchive(n, key);
        else
            ok = fromArchive && writeToPhone(n, key);
        if (!ok)
            return Result::Failed;
        if (between)
            between();
    }
    return Result::Done;
}

} // namespace SmsDrop
