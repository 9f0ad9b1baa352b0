#include "sms/archive/archive_writers.h"

#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/disk_archive_folders.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/archive/phone_archive_hooks.h"
#include "sms/sms_table.h"

#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/time_stamps.h"
#include "files/sms_text_export.h"
#include "phonebook/name_lookups.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>

namespace Modulo1 {

namespace {

bool isReceived(const SmsRecord &sms)
{
    return sms.Stato == 0 || sms.Stato == 1;
}

// The characters a folder key may not hold; "\" stays, it separates levels.
QString keyPart(QString key)
{
    for (QChar &c : key)
        if (c != u'\\' && IsReservedInName(c))
            c = u'#';
    return key;
}

// The numbers of the phone names "<base> (NNNNN)<ext>" in use in FlexArchive,
// compared without regard to letter case as the phone's file system does.
QSet<int> phoneNumbersInUse(const QString &prefix, const QString &extension)
{
    QSet<int> used;
    for (int i = 1; i <= FlexArchive.UBound(); ++i) {
        const QString &file = FlexArchive.element(i)->File;
        if (file.size() != prefix.size() + 6 + extension.size()
            || !file.startsWith(prefix, Qt::CaseInsensitive)
            || !file.endsWith(u')' + extension, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = file.mid(prefix.size(), 5).toInt(&ok);
        if (ok)
            used.insert(n);
    }
    return used;
}

// A five-digit number for a new phone file that no archived file of that
// name has: random (one generator, seeded once per run), or the first free
// one when chance keeps meeting used numbers.
int freePhoneNumber(const QSet<int> &used)
{
    static QRandomGenerator generator{quint32(QDateTime::currentMSecsSinceEpoch())};
    for (int attempt = 0; attempt < 32; ++attempt) {
        const int n = int(generator.bounded(100000));
        if (!used.contains(n))
            return n;
    }
    for (int n = 0; n < 100000; ++n)
        if (!used.contains(n))
            return n;
    return -1;
}

} // namespace

QString ArchiveImageOf(const SmsArchiveEntry &entry, int origin)
{
    const SmsRecord &sms = entry.Sms;
    if (sms.Parte == 0)
        return SmsArchiveFile::SingleImage(sms.Stato, sms.PDU);
    const int object = FindSmsObject(sms.RifConc, entry.Indice, origin);
    if (object < 0)
        return QString();
    return EmsObjects[size_t(object)]->GetSMX();
}

namespace {

// Steps shared by the disk writers: the folder key settled, the file named,
// the entry's status and stamp set. Returns the file's relative path.
QString nameDiskFile(SmsArchiveEntry &entry, const QString &fileName, QString &folderKey)
{
    if (folderKey == u"SMS_ARC")
        folderKey.clear();
    const bool received = isReceived(entry.Sms);
    const QString extension = received ? QStringLiteral(".smi") : QStringLiteral(".smo");
    const bool defaultFolder = folderKey.isEmpty();
    if (defaultFolder)
        folderKey = received ? QStringLiteral("\\in") : QStringLiteral("\\out");
    if (defaultFolder || folderKey == u"\\in" || folderKey == u"\\out")
        CreateArchiveFolders();

    QString name;
    if (!fileName.isEmpty()) {
        name = fileName.startsWith(folderKey) ? fileName : folderKey + u'\\' + fileName;
    } else {
        QString base = keyPart(folderKey) + u'\\' + DiskNamePart(FindNameByNumber(entry.Sms.Numero, 0));
        if (!base.startsWith(u'\\'))
            base.prepend(u'\\');
        name = FirstFreeNumberedName(base, extension);
    }
    entry.File = name;
    if (entry.Sms.Stato == 2)
        entry.Sms.Stato = 3;
    if (entry.Sms.Stato == 3 && entry.Sms.Data.trimmed().size() != SmsStampWidth)
        entry.Sms.setData(StampOf(QDateTime::currentDateTime()));
    return name;
}

// Writes the image as the whole file of the relative path; the host path
// written, or empty when nothing was.
QString writeDiskFile(const QString &name, const QString &image)
{
    if (image.isEmpty())
        return QString();
    const QString host = ArchiveHostPath(name);
    if (host.isEmpty()) {
        Debug::LogDebug(QStringLiteral("SMS archive: a file name that leads outside the archive refused: ") + name);
        return QString();
    }
    return WriteFileWhole(host, SmsArchiveFile::Octets(image)) ? host : QString();
}

} // namespace

bool SaveSmsFile(SmsArchiveEntry &entry, const QString &fileName, QString &folderKey, int index)
{
    const QString name = nameDiskFile(entry, fileName, folderKey);
    const QString host = writeDiskFile(name, ArchiveImageOf(entry, OriginDiskArchive));
    if (host.isEmpty())
        return false;
    if (AppSettings.smsTextArchive == 1 && index >= 0) {
        // The text copy beside the archive file: its path with ".txt".
        QString textFile = host + QStringLiteral(".txt");
        QString noFolder;
        if (!Modulo1::ExportSmsText(index, OriginDiskArchive, textFile, noFolder))
            Debug::LogDebug(QStringLiteral("SMS archive: text copy not written: ") + textFile);
    }
    return true;
}

QString SaveSmsPartsFile(SmsArchiveEntry &entry, QList<const SmsRecord *> parts, int partCount)
{
    QString folderKey;
    const QString name = nameDiskFile(entry, QString(), folderKey);
    if (parts.isEmpty())
        return QString();
    parts.first() = &entry.Sms;
    const QString image = partCount == 0 ? SmsArchiveFile::SingleImage(entry.Sms.Stato, entry.Sms.PDU)
                                         : SmsArchiveFile::LongImage(partCount, parts);
    return writeDiskFile(name, image);
}

bool SaveSmsFlexFile(SmsArchiveEntry &entry, const QString & /*fileName*/, QString &folderKey, int /*index*/)
{
    if (!PhoneArchiveHooks::SmsArchiveFolder || !PhoneArchiveHooks::UploadFile) {
        Debug::LogDebug(QStringLiteral("SMS archive on the phone: no OBEX transfer, nothing written"));
        return false;
    }
    if (folderKey == u"SMS_MMC")
        folderKey.clear();
    const bool received = isReceived(entry.Sms);
    const QString extension = received ? QStringLiteral(".smi") : QStringLiteral(".smo");
    if (folderKey.isEmpty())
        folderKey = received ? QStringLiteral("Inbox") : QStringLiteral("Sent");

    QString folder = keyPart(folderKey);
    folder.replace(u'\\', u'/');
    const QString prefix = PhoneArchiveHooks::SmsArchiveFolder() + u'/' + folder + u'/'
                           + PhoneNamePart(FindNameByNumber(entry.Sms.Numero, 0)) + QStringLiteral(" (");
    const int number = freePhoneNumber(phoneNumbersInUse(prefix, extension));
    if (number < 0)
        return false;
    entry.File = prefix + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')) + u')' + extension;
    if (entry.Sms.Stato == 2)
        entry.Sms.Stato = 3;
    if (entry.Sms.Stato == 3)
        entry.Sms.setData(StampOf(QDateTime::currentDateTime()));

    const QString image = ArchiveImageOf(entry, OriginFlexArchive);
    if (image.isEmpty())
        return false;
    return PhoneArchiveHooks::UploadFile(entry.File, SmsArchiveFile::Octets(image));
}

} // namespace Modulo1
