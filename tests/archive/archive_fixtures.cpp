#include "archive_fixtures.h"

#include "test_support.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "platform/app_paths.h"
#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/distribution_list_file.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/archive/old_archive.h"
#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"
#include "phonebook/phonebook_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ArchiveFixtures {

// The general resets run first, so that the archive folder, SMSC number and model assigned here
// are what the test sees.
void resetArchiveState()
{
    TestSupport::resetProgramState();
    PhonebookStore::resetForTests();
    AppSettings.SMSArcDir = AppPaths::programFile(QStringLiteral("sms"));
    Modulo1::ResetArchiveTables();
    Modulo1::ResetSmsTableState();
    PhoneArchiveHooks::resetForTests();
    Modulo1::SetConcatReferenceSource({});
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    PhoneModel = 11;
    OldArchive.clear();
    DistributionLists.clear();
}

// The encoder's last argument chooses the direction. True makes a received message, whose third
// argument is the time stamp; submitPdu passes false and "A7" in that place.
QString deliverPdu(const QString &text, const QString &number, const QString &stamp)
{
    QString field = stamp;
    return Modulo1::EncodeSmsPdu(text, number, field, false, QStringLiteral("00"), true);
}

QString submitPdu(const QString &text, const QString &number)
{
    QString field = QStringLiteral("A7");
    return Modulo1::EncodeSmsPdu(text, number, field, false, QStringLiteral("00"), false);
}

QStringList longImages(const QString &text, const QString &number, quint16 reference, bool received)
{
    // Pins the reference number the encoder puts into the parts, so that a test can predict it.
    // The source is cleared again after the encoding, or later messages would get the same number.
    Modulo1::SetConcatReferenceSource([reference] { return reference; });
    QString field = received ? QStringLiteral("05031512340000") : QStringLiteral("A7");
    const QString out = Modulo1::EncodeSmsPdu(text, number, field, false, QStringLiteral("00"), received);
    Modulo1::SetConcatReferenceSource({});
    // The encoder returns all parts in one string. Each part starts with its status as two hex
    // digits, which is why replacing two characters is enough to mark it received.
    QStringList images = StoredSmsRecord::Split(out);
    // The encoder marks its images as sent; a received message is marked so.
    if (received)
        for (QString &image : images)
            image.replace(0, 2, StoredSmsRecord::StatusReceived);
    return images;
}

void addContact(int location, const QString &name, const QString &number)
{
    PbCapacity[0] = 250;
    Phonebooks[0][size_t(location)] = {QString::number(location), name, number, false, 0};
}

// The status is passed in separately because a PDU does not carry it.
SmsArchiveEntry entryOf(const QString &pdu, int stato)
{
    SmsArchiveEntry entry;
    entry.Sms.Stato = quint8(stato);
    Modulo1::DecodeSmsPdu(entry.Sms, pdu);
    return entry;
}

int archiveLongOnDisk(const QString &text, quint16 reference, const QString &number)
{
    int first = 0;
    for (const QString &image : longImages(text, number, reference, true)) {
        const int index = DiskArchive.append(entryOf(StoredSmsRecord::PduOf(image), 1));
        DiskArchive.element(index)->Indice = index;
        // Keeps the index of the first part. Zero can mean "none yet" because entries count from
        // 1, as the loop in filesOf shows.
        first = first ? first : index;
    }
    DiskArchiveLoaded = true;
    // Regroups the parts before saving: the save is handed just the first part, yet has to write
    // the whole message as one file.
    Modulo1::RebuildSmsLists();
    QString key;
    Modulo1::SaveSmsFile(*DiskArchive.element(first), QString(), key, first);
    return first;
}

QByteArray singleFile(const QString &status, const QString &pdu)
{
    return QByteArray::fromHex("0B0B000000") + SmsArchiveFile::Octets(StoredSmsRecord::Wrap(status, pdu));
}

QStringList filesOf(const SmsArchiveList &list)
{
    QStringList out;
    for (int i = 1; i <= list.UBound(); ++i)
        out << list.element(i)->File;
    return out;
}

// A missing file and an empty one give the same result; archiveFiles tells them apart.
QByteArray readArchiveFile(const QString &key)
{
    QFile file(Modulo1::ArchiveHostPath(key));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeArchiveFile(const QString &key, const QByteArray &bytes)
{
    const QString path = Modulo1::ArchiveHostPath(key);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QStringList archiveFiles()
{
    const QString root = QDir::cleanPath(AppSettings.SMSArcDir);
    QStringList keys;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The cleaned root has no trailing slash, so the key keeps its leading separator:
        // "<root>/in/x.smi" becomes "/in/x.smi" and then "\in\x.smi".
        QString key = it.next().mid(root.size());
        key.replace(u'/', u'\\');
        keys << key;
    }
    // The directory iterator promises no order, so sorting makes the list comparable.
    keys.sort();
    return keys;
}

namespace {

// "SMS/Inbox/a.smi" gives "SMS/Inbox", and "SMS" gives an empty string, which ends the loop in
// addFolder.
QString parentOf(const QString &path)
{
    const qsizetype at = path.lastIndexOf(u'/');
    return at < 0 ? QString() : path.left(at);
}

} // namespace

// The hooks capture this object, so it must outlive every use of them; the destructor takes them
// out again.
PhoneFiles::PhoneFiles()
{
    using namespace PhoneArchiveHooks;
    OpenSession = [this] {
        ++sessions;
        return true;
    };
    // A name alone is not enough: the folder must also have been added, so a fresh object reports
    // no archive.
    FindSmsArchiveFolder = [this] { return !archiveFolder.isEmpty() && folders.contains(archiveFolder); };
    SmsArchiveFolder = [this] { return archiveFolder; };
    // An unknown folder gives no listing at all, as distinct from an empty one. Direct children
    // are listed, folders before files, with the path cut off their names.
    ListFolder = [this](const QString &folder) -> std::optional<FolderListing> {
        if (!folders.contains(folder))
            return std::nullopt;
        FolderListing rows;
        QStringList names;
        for (const QString &f : folders)
            if (parentOf(f) == folder)
                names << f;
        // A QSet has no stable order, unlike the QMap of files below.
        names.sort();
        for (const QString &f : names)
            rows.append(QStringLiteral("D"), f.mid(folder.size() + 1), QString(), QString(), QStringLiteral("RWD"));
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (parentOf(it.key()) == folder)
                rows.append(QStringLiteral("F"), it.key().mid(folder.size() + 1), QString::number(it.value().size()),
                            modified.value(it.key()), QStringLiteral("RWD"));
        // These rows need no file behind them, so downloading one can fail although it was listed.
        for (int i = 0; i < extraRows.count(); ++i)
            rows.append(extraRows.at(FolderListing::Kind, i), extraRows.at(FolderListing::Name, i), QString(),
                        QString(), QString());
        return rows;
    };
    DownloadFile = [this](const QString &path) -> std::optional<QByteArray> {
        if (refuseDownload.contains(path) || !files.contains(path))
            return std::nullopt;
        return files.value(path);
    };
    // Does not create folders: an upload into one that was never added fails. A refused upload
    // leaves no trace in the log.
    UploadFile = [this](const QString &path, const QByteArray &content) {
        if (refuseUpload || !folders.contains(parentOf(path)))
            return false;
        files.insert(path, content);
        modified.insert(path, QStringLiteral("20050316T080000"));
        uploaded << path;
        return true;
    };
    DeleteFile = [this](const QString &path) {
        if (refuseDelete.contains(path) || !files.contains(path))
            return false;
        files.remove(path);
        deleted << path;
        return true;
    };
    LeaveObexMode = [this] { ++leftObex; };
}

PhoneFiles::~PhoneFiles()
{
    PhoneArchiveHooks::resetForTests();
}

// Adds the ancestors too: "SMS/Inbox" also adds "SMS", so that it shows up when its parent is
// listed.
void PhoneFiles::addFolder(const QString &path)
{
    QString p = path;
    while (!p.isEmpty()) {
        folders.insert(p);
        p = parentOf(p);
    }
}

void PhoneFiles::addFile(const QString &path, const QByteArray &content, const QString &when)
{
    addFolder(parentOf(path));
    files.insert(path, content);
    modified.insert(path, when);
}

} // namespace ArchiveFixtures
