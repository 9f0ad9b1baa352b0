#pragma once
// Builders the archive tests share: messages as the phone and our encoder
// give them, archive files written by hand, and a phone file system in
// memory behind the OBEX hooks of the phone-side archive.

#include "sms/archive/phone_archive_hooks.h"
#include "sms/archive/archive_tables.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ArchiveFixtures {

// The program-wide state an archive test starts from: an empty program
// folder with the archive root "<program>/sms", empty tables, no hooks, no
// long messages, English texts, model S55.
void resetArchiveState();

// An SMS-DELIVER PDU (received) from `number` with that stamp.
QString deliverPdu(const QString &text, const QString &number,
                   const QString &stamp = QStringLiteral("05031512340000"));
// An SMS-SUBMIT PDU (to send) to `number`.
QString submitPdu(const QString &text, const QString &number);
// The images of a long message (more than 160 characters), with reference
// `reference`: received (deliver) or to send (submit).
QStringList longImages(const QString &text, const QString &number, quint16 reference, bool received);
// A contact of the SIM phonebook, so that FindNameByNumber names the number.
void addContact(int location, const QString &name, const QString &number);
// An entry decoded from a PDU, with that status.
SmsArchiveEntry entryOf(const QString &pdu, int stato);
// A long received message from `number` appended to DiskArchive (the disk
// archive then counts as loaded, the long messages regrouped) and written
// as its one archive file; the index of its first part.
int archiveLongOnDisk(const QString &text, quint16 reference,
                      const QString &number = QStringLiteral("+393471234567"));

// The single-form archive file of a PDU with that status octet ("01", "07").
QByteArray singleFile(const QString &status, const QString &pdu);
// The File of every entry of a list, in order.
QStringList filesOf(const SmsArchiveList &list);

// The bytes of a file of the archive, by key ("\in\x.smi"); empty when none.
QByteArray readArchiveFile(const QString &key);
// Writes bytes as an archive file by key, making its folder.
void writeArchiveFile(const QString &key, const QByteArray &bytes);
// The archive's files, as keys, in alphabetical order.
QStringList archiveFiles();

// A phone file system in memory behind PhoneArchiveHooks: folders and files
// by full path ("SMS/Inbox/a.smi"), and what the archive asked of it.
class PhoneFiles
{
public:
    PhoneFiles();   // installs the hooks
    ~PhoneFiles();  // removes them

    void addFolder(const QString &path);
    void addFile(const QString &path, const QByteArray &content,
                 const QString &modified = QStringLiteral("20050315T123400"));

    QString archiveFolder = QStringLiteral("SMS");      // what FindSmsArchiveFolder finds ("" none)
    QMap<QString, QByteArray> files;
    QMap<QString, QString> modified;
    QSet<QString> folders;
    QSet<QString> refuseDelete;     // paths whose delete the phone refuses
    QSet<QString> refuseDownload;   // paths whose download fails
    bool refuseUpload = false;
    FolderListing extraRows;   // entries every listing also returns (hostile names)

    QStringList deleted;    // paths deleted, in order
    QStringList uploaded;   // paths uploaded, in order
    int sessions = 0;       // sessions opened
    int leftObex = 0;       // times OBEX mode was left
};

} // namespace ArchiveFixtures
