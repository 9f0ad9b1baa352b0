// The SMS archive on the phone, over the OBEX hooks (a phone file system in
// memory stands behind them here): loading every folder below the phone's
// archive folder, the older 16-octet long form, names from the phone that
// are no plain names, the stamps of sent messages, and the writer's names,
// never one already in use.

#include "archive_fixtures.h"
#include "display_recorder.h"

#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/archive/phone_archive_folders.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"
#include "platform/user_prompts.h"

#include <QRegularExpression>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

const QString kNumber = QStringLiteral("+393471234567");



} // namespace

class tst_phone_archive : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetArchiveState(); }

    // No PhoneFiles object is made here, so nothing stands behind the OBEX hooks. Loading and
    // saving must return false and the folder listing must give zero rows.
    void withoutObexNothingHappens()
    {
        DisplayRecorder display;
        QVERIFY(!Modulo1::LoadFlexArchive());
        QVERIFY(!FlexArchiveLoaded);
        QCOMPARE(display.treeRebuilds, 0);
        SmsArchiveEntry entry = entryOf(deliverPdu(QStringLiteral("x"), kNumber), 1);
        QString key;
        // The last argument is -1 for an entry that is not in FlexArchive; longMessageToThePhone
        // passes the entry's index instead.
        QVERIFY(!Modulo1::SaveSmsFlexFile(entry, QString(), key, -1));
        FolderListing rows;
        QCOMPARE(Modulo1::ListFlexSubfolders(QStringLiteral("SMS"), QStringLiteral("D"), rows), 0);
    }

    void loadsEveryFolder()
    {
        Prompts::ScriptedPrompts prompts;
        DisplayRecorder display;
        PhoneFiles phone;
        // An empty folder must add no entry and must not stop the walk through the others.
        phone.addFolder(QStringLiteral("SMS/Draft"));
        const QString in = deliverPdu(QStringLiteral("in"), kNumber);
        const QString out = submitPdu(QStringLiteral("out"), kNumber);
        phone.addFile(QStringLiteral("SMS/Inbox/a (00001).smi"), singleFile(QStringLiteral("01"), in));
        // The "07" given here comes back as Stato 3 and the "01" of the received files as Stato 1
        // in the checks below. The last argument is the time shown in the phone's listing.
        phone.addFile(QStringLiteral("SMS/Sent/b (00002).smo"), singleFile(QStringLiteral("07"), out),
                      QStringLiteral("20040615T101500Z"));
        // This file lies one level deeper, so it is found only if the loader goes into subfolders
        // of subfolders.
        phone.addFile(QStringLiteral("SMS/Inbox/Work/c (00003).smi"), singleFile(QStringLiteral("01"), in));
        // The older long form: octet 2 is 01 and the records start at 16.
        const QStringList images = longImages(QString(300, QLatin1Char('w')), kNumber, 0x3333, true);
        // The hex text gives 15 octets and the added zero makes 16, so the first record starts
        // exactly at offset 16. One octet more or less would shift every record.
        QByteArray older = QByteArray::fromHex("0B0B010C0002020000503015214300") + QByteArray(1, '\0');
        for (const QString &image : images)
            older += SmsArchiveFile::Octets(image);
        phone.addFile(QStringLiteral("SMS/Inbox/long (00004).smi"), older);
        // Damaged and unreadable files.
        phone.addFile(QStringLiteral("SMS/Inbox/cut (00005).smi"), singleFile(QStringLiteral("01"), in).left(12));
        // This file is whole but its download is refused, while the one before is downloaded but
        // cut to 12 octets. Both kinds of failure must be reported without ending the load.
        phone.addFile(QStringLiteral("SMS/Inbox/lost (00006).smi"), singleFile(QStringLiteral("01"), in));
        phone.refuseDownload.insert(QStringLiteral("SMS/Inbox/lost (00006).smi"));
        // Names no phone may hand over.
        phone.extraRows.append(QStringLiteral("D"), QStringLiteral(".."), {}, {}, {});
        // Joined to the folder's path as it stands, such a name would lead out of the archive
        // folder, and the empty name below would stand for the folder itself.
        phone.extraRows.append(QStringLiteral("F"), QStringLiteral("../../evil.smi"), {}, {}, {});
        phone.extraRows.append(QStringLiteral("F"), QString(), {}, {}, {});

        QVERIFY(Modulo1::LoadFlexArchive());
        QVERIFY(FlexArchiveLoaded);
        // A folder's own files come before those of its subfolder, so Inbox/Work follows the Inbox
        // files. The long file is listed twice, once for each part, and the damaged files and odd
        // names are absent.
        QCOMPARE(filesOf(FlexArchive), (QStringList{"SMS/Inbox/a (00001).smi", "SMS/Inbox/long (00004).smi",
                                       "SMS/Inbox/long (00004).smi", "SMS/Inbox/Work/c (00003).smi",
                                       "SMS/Sent/b (00002).smo"}));
        QCOMPARE(FlexArchive.element(2)->Sms.Parte, quint8(1));
        QCOMPARE(FlexArchive.element(3)->Sms.Parte, quint8(2));
        // The long message is looked up by the reference 0x3333 that its parts were made with; a
        // negative result would mean that they were not joined.
        const int object = Modulo1::FindSmsObject(0x3333, 2, 2);
        QVERIFY(object >= 0);
        QCOMPARE(EmsObjects.at(size_t(object))->Testo(), QString(300, QLatin1Char('w')));
        // The sent one carries the listing's time, turned from universal
        // time into Rome's summer time.
        QCOMPARE(FlexArchive.element(5)->Sms.Stato, quint8(3));
        // The listing says 10:15 universal time on 15 June 2004. Rome is two hours ahead in
        // summer, so the stamp, written year first, reads 04 06 15 12 15 00 and ends in two more
        // zeros.
        QCOMPARE(FlexArchive.element(5)->Sms.Data, QStringLiteral("04061512150000"));
        QCOMPARE(FlexArchive.element(1)->Sms.Stato, quint8(1));
        QCOMPARE(phone.leftObex, 1);
        QVERIFY(phone.sessions >= 1);
        // The tree is rebuilt once for the whole load, not once for each folder, and the display
        // must be enabled again afterwards.
        QCOMPARE(display.treeRebuilds, 1);
        QVERIFY(display.enabled);
        // Both bad files share a single message, so a phone with many of them does not show one
        // box after another.
        QCOMPARE(prompts.shown.size(), 1);
        QVERIFY(prompts.shown.first().text.contains(QStringLiteral("SMS/Inbox/cut (00005).smi")));
        QVERIFY(prompts.shown.first().text.contains(QStringLiteral("SMS/Inbox/lost (00006).smi")));
        QVERIFY(!prompts.shown.first().text.contains(QStringLiteral("evil")));
    }

    void noArchiveFolder()
    {
        PhoneFiles phone;
        phone.archiveFolder.clear();
        // A readable file is present, so the failure can only come from the missing archive folder
        // name.
        phone.addFile(QStringLiteral("SMS/Inbox/a.smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("x"), kNumber)));
        QVERIFY(!Modulo1::LoadFlexArchive());
        QVERIFY(!FlexArchiveLoaded);
        QCOMPARE(FlexArchive.UBound(), 0);
        // OBEX must be left on this early way out too, or the phone would stay in that mode.
        QCOMPARE(phone.leftObex, 1);
    }

    void writerNamesAndStamps()
    {
        PhoneFiles phone;
        phone.addFolder(QStringLiteral("SMS/Inbox"));
        phone.addFolder(QStringLiteral("SMS/Sent"));
        // The backslash cannot stay in a file name; the pattern below expects "#" in its place.
        addContact(1, QStringLiteral("Office\\Rome"), kNumber);
        SmsArchiveEntry in = entryOf(deliverPdu(QStringLiteral("in"), kNumber), 0);
        // The key works both ways: it goes in as "SMS_MMC" and comes back as the name of the
        // folder that the file was written to.
        QString key = QStringLiteral("SMS_MMC");
        // The proposed name is not used. The writer makes its own from the contact's name and a
        // five-digit number and puts the full path into in.File.
        QVERIFY(Modulo1::SaveSmsFlexFile(in, QStringLiteral("ignored.smi"), key, -1));
        QCOMPARE(key, QStringLiteral("Inbox"));
        static const QRegularExpression inName(QStringLiteral("^SMS/Inbox/Office#Rome \\(\\d{5}\\)\\.smi$"));
        QVERIFY2(inName.match(in.File).hasMatch(), qPrintable(in.File));
        QCOMPARE(phone.uploaded, QStringList{in.File});
        // The entry was given status 0, yet the record is written with "01", the same change that
        // the old archive's conversion makes.
        QCOMPARE(phone.files.value(in.File),
                 QByteArray::fromHex("0B0B000000") + SmsArchiveFile::Octets(StoredSmsRecord::Wrap(u"01", in.Sms.PDU)));

        SmsArchiveEntry out = entryOf(submitPdu(QStringLiteral("out"), QStringLiteral("+39555")), 2);
        // A fixed stamp from the past, so that the check below can tell that the writer has
        // replaced it.
        out.Sms.setData(QStringLiteral("04061510150000"));
        key.clear();
        QVERIFY(Modulo1::SaveSmsFlexFile(out, QString(), key, -1));
        QVERIFY(out.File.startsWith(QStringLiteral("SMS/Sent/+39555 (")) && out.File.endsWith(QStringLiteral(").smo")));
        QCOMPARE(out.Sms.Stato, quint8(3));
        QVERIFY(out.Sms.Data != QStringLiteral("04061510150000"));   // always the present time on the phone

        // A refused upload is a failure.
        phone.refuseUpload = true;
        SmsArchiveEntry refused = entryOf(deliverPdu(QStringLiteral("no"), kNumber), 1);
        key.clear();
        QVERIFY(!Modulo1::SaveSmsFlexFile(refused, QString(), key, -1));
    }

    void writerNeverReusesAName()
    {
        PhoneFiles phone;
        phone.addFolder(QStringLiteral("SMS/Inbox"));
        addContact(1, QStringLiteral("Office"), kNumber);
        FlexArchive.reserve(100000);
        // The names take up all numbers from 00000 to 99999 except 04711, so one correct answer is
        // left. They are put only into FlexArchive and not into the phone's files, so the writer
        // has to compare with that table.
        for (int n = 0; n < 100000; ++n) {
            if (n == 4711)
                continue;
            SmsArchiveEntry e;
            // Letter case differs: the phone's names ignore it.
            e.File = QStringLiteral("SMS/inbox/office (%1).smi").arg(n, 5, 10, QLatin1Char('0'));
            FlexArchive.append(e);
        }
        SmsArchiveEntry entry = entryOf(deliverPdu(QStringLiteral("x"), kNumber), 1);
        QString key;
        QVERIFY(Modulo1::SaveSmsFlexFile(entry, QString(), key, -1));
        QCOMPARE(entry.File, QStringLiteral("SMS/Inbox/Office (04711).smi"));
    }

    void longMessageToThePhone()
    {
        PhoneFiles phone;
        phone.addFolder(QStringLiteral("SMS/Inbox"));
        FlexArchiveLoaded = true;
        const QStringList images = longImages(QString(350, QLatin1Char('p')), kNumber, 0x5151, true);
        int first = 0;
        for (const QString &image : images) {
            const int i = FlexArchive.append(entryOf(StoredSmsRecord::PduOf(image), 1));
            FlexArchive.element(i)->Indice = i;
            // Entries count from 1, so 0 can stand for "none yet" and the index of the first part
            // is kept.
            first = first ? first : i;
        }
        // The lists are rebuilt only after all parts are in the table, because the writer gets
        // just the first part's index and must reach the other two from there.
        Modulo1::RebuildSmsLists();
        QString key;
        QVERIFY(Modulo1::SaveSmsFlexFile(*FlexArchive.element(first), QString(), key, first));
        const QByteArray bytes = phone.files.value(FlexArchive.element(first)->File);
        // A header of 17 octets and three records of 176 make 545, so all parts went into the file
        // of the first.
        QCOMPARE(bytes.size(), 17 + 3 * 176);
        // Octet 2 is 02 here, against 01 in the older form with its 16-octet header. Octets 5 and
        // 6 are both the number of parts: 03 here, 02 in the two-part file of loadsEveryFolder.
        QCOMPARE(bytes.left(7), QByteArray::fromHex("0B0B020C000303"));
    }
};

QTEST_GUILESS_MAIN(tst_phone_archive)
#include "tst_phone_archive.moc"
