// The text copy of one SMS: the header of a received, sent and unsent
// message with the party's name and number, a stamp of another length, the
// line ends of the text, the automatic names counting up in a folder, a
// given name with and without ".txt", names that are not allowed, and a
// store or index that holds no message; the copy the disk archive writes
// beside each archived message when its option is on; a Greek text and a
// Cyrillic party kept in UTF-8.

#include "files/sms_text_export.h"
#include "files_test_tables.h"
#include "core/app_settings.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/archive_writers.h"
#include "sms/sms_table.h"
#include "test_support.h"

#include <QTest>

using namespace FilesTest;

namespace {

// Fills one slot of SmsTable, which ExportSmsText reads by index. `Lunghezza` leaves out carriage
// returns: "a\r\nb\rc" has six characters, two of them \r, so it becomes 4. Fields not set here
// keep what ResetSmsTableState left.
void sms(int slot, quint8 stato, const QString &number, const QString &stamp, const QString &text)
{
    SmsRecord &r = SmsTable[slot];
    r.Stato = stato;
    r.Numero = number;
    r.Data = stamp;
    r.Testo = text;
    r.Lunghezza = qint16(text.size() - text.count(u'\r'));
}

} // namespace

class TestSmsTextExport : public QObject
{
    Q_OBJECT

private slots:
    // SIM slots 1 and 3 hold the parties that the expected headers name; slot 2 is left for the
    // contact of automaticNameIsSafe. The archive is emptied because failures() asks it for a
    // message it must not hold.
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        Modulo1::ResetSmsTableState();
        DiskArchive.clear();
        memory(MemorySim, 5, 1);
        put(MemorySim, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        put(MemorySim, 3, u"\u0418\u0432\u0430\u043D \u0141"_qs, QStringLiteral("+74951234567"));
    }

    void contents_data()
    {
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The stamp 24030514300004 reads as year 24, month 03, day 05, time 14.30; its last four
        // digits do not appear in the header. A number found in the phonebook is written as name
        // and [number], an unknown one as the number alone.
        QTest::newRow("received from a known number")
            << 1 << "+39061234" << "24030514300004" << "Ciao\nA presto"
            << QByteArray("Received on 05/03/24 at 14.30\r\nfrom: Mario [+39061234]\r\n\r\nCiao\r\nA presto\r\n");
        // Ten digits instead of fourteen: date and time come out empty but the words around them
        // stay, hence the two spaces after "on". `Stato` 0 is headed "Received" just as 1 is.
        QTest::newRow("stamp of another length") << 0 << "+39333" << "2403051430" << "x"
                                                 << QByteArray("Received on  at \r\nfrom: +39333\r\n\r\nx\r\n");
        // \r\n counts as one line end and a lone \r as another; both come out as \r\n, and one
        // more closes the text.
        QTest::newRow("sent") << 3 << "+39333" << "" << "a\r\nb\rc"
                              << QByteArray("Sent to: +39333\r\n\r\na\r\nb\r\nc\r\n");
        QTest::newRow("not sent") << 2 << "+39061234" << "" << "Citt\u00E0"
                                  << QByteArray("To send to: Mario [+39061234]\r\n\r\nCitt\xE0\r\n");
        // A text or a party Windows-1252 cannot hold: the copy is UTF-8
        // behind a byte-order mark, every character kept.
        QTest::newRow("Greek text") << 2 << "+39061234" << "" << "\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 5\u20AC"
                                    << QByteArray("\xEF\xBB\xBF") + u"To send to: Mario [+39061234]\r\n\r\n\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 5\u20AC\r\n"_qs.toUtf8();
        // The party alone decides here: the text is plain "Ciao", yet the name turns the whole
        // copy into UTF-8.
        QTest::newRow("Cyrillic and Polish party") << 1 << "+74951234567" << "24030514300004" << "Ciao"
                                                   << QByteArray("\xEF\xBB\xBF") + u"Received on 05/03/24 at 14.30\r\nfrom: \u0418\u0432\u0430\u043D \u0141 [+74951234567]\r\n\r\nCiao\r\n"_qs.toUtf8();
    }

    void contents()
    {
        QFETCH(int, stato);
        QFETCH(QString, number);
        QFETCH(QString, stamp);
        QFETCH(QString, text);
        sms(4, quint8(stato), number, stamp, text);
        QString name = path("one.txt");
        QString folder;
        QVERIFY(Modulo1::ExportSmsText(4, 0, name, folder));
        // A given path that already ends in .txt comes back unchanged, even with an empty
        // `folder`.
        QCOMPARE(name, path("one.txt"));
        QTEST(bytesOf(name), "bytes");
    }

    // An empty name asks for an automatic one: the party, a count in brackets from 1, and .txt.
    // `folder` goes in with a closing slash and comes back without it, and the second call reuses
    // that value.
    void automaticNamesCountUp()
    {
        sms(1, 1, QStringLiteral("+39333"), QString(), QStringLiteral("one"));
        sms(2, 1, QStringLiteral("+39333"), QString(), QStringLiteral("two"));
        const QString dir = path("export");
        QVERIFY(QDir().mkpath(dir));
        QString folder = dir + u'/';
        QString first;
        QVERIFY(Modulo1::ExportSmsText(1, 0, first, folder));
        QCOMPARE(folder, dir);
        QCOMPARE(first, dir + QStringLiteral("/+39333 (1).txt"));
        QString second;
        QVERIFY(Modulo1::ExportSmsText(2, 0, second, folder));
        QCOMPARE(second, dir + QStringLiteral("/+39333 (2).txt"));
        QVERIFY(bytesOf(second).endsWith("two\r\n"));
    }

    void automaticNameIsSafe_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("file");
        // Each character that is not allowed becomes one #, while the space stays: the slash, the
        // colon, both quotes and the question mark give five.
        QTest::newRow("reserved characters") << "A/B: \"C\"?" << "A#B# #C## (1).txt";
        // QStringLiteral keeps the characters after the NUL, where a plain C string would end at
        // "Anna". The three control characters each become one #.
        QTest::newRow("control characters, NUL included")
            << QStringLiteral("Anna\0Rossi\x01\x1B") << "Anna#Rossi## (1).txt";
    }
    void automaticNameIsSafe()
    {
        QFETCH(QString, contact);
        put(MemorySim, 2, contact, QStringLiteral("+39444"));
        sms(3, 1, QStringLiteral("+39444"), QString(), QStringLiteral("x"));
        QString folder = AppPaths::programFolder();
        QString name;
        QVERIFY(Modulo1::ExportSmsText(3, 0, name, folder));
        QTEST(QFileInfo(name).fileName(), "file");
        QVERIFY(bytesOf(name).endsWith("x\r\n"));
    }

    void givenNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "note" << "note.txt";
        QTest::newRow("upper-case extension") << "NOTE.TXT" << "NOTE.TXT";
        QTest::newRow("leading backslash") << "\\back" << "back.txt";
    }

    // The folder is passed with a closing backslash, yet the returned path joins folder and name
    // with a single '/'. Given names get no count in brackets.
    void givenNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, written);
        sms(5, 3, QStringLiteral("1"), QString(), QStringLiteral("x"));
        QString folder = AppPaths::programFolder() + u'\\';
        QString name = given;
        QVERIFY(Modulo1::ExportSmsText(5, 0, name, folder));
        QCOMPARE(name, AppPaths::programFolder() + u'/' + written);
        QVERIFY(QFile::exists(name));
    }

    // SaveSmsFile takes a path below SMSArcDir, written with backslashes. The text copy adds .txt
    // to the whole file name, so mario.smi gives mario.smi.txt.
    void archiveWritesItsTextCopy()
    {
        const QString root = path("sms");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/in")));
        AppSettings.SMSArcDir = root;
        AppSettings.smsTextArchive = 1;
        SmsArchiveEntry entry;
        entry.Sms.Stato = 1;
        entry.Sms.Numero = QStringLiteral("+39061234");
        entry.Sms.setData(QStringLiteral("24030514300004"));
        entry.Sms.Testo = QStringLiteral("Ciao");
        entry.Sms.Lunghezza = 4;
        entry.Sms.PDU = QStringLiteral("0791");
        const int index = DiskArchive.append(entry);
        entry.Indice = index;
        QString key = QStringLiteral("\\in");
        QVERIFY(Modulo1::SaveSmsFile(entry, QStringLiteral("\\in\\mario.smi"), key, index));
        QVERIFY(QFile::exists(root + QStringLiteral("/in/mario.smi")));
        QCOMPARE(bytesOf(root + QStringLiteral("/in/mario.smi.txt")),
                 QByteArray("Received on 05/03/24 at 14.30\r\nfrom: Mario [+39061234]\r\n\r\nCiao\r\n"));
        AppSettings.smsTextArchive = 0;
        // Same entry, another file name: the .smi is still saved, so the absent .txt is due to the
        // option alone.
        QVERIFY(Modulo1::SaveSmsFile(entry, QStringLiteral("\\in\\other.smi"), key, index));
        QVERIFY(!QFile::exists(root + QStringLiteral("/in/other.smi.txt")));
    }

    void failures()
    {
        // Slot 6 holds a message, so the refusals for store 3 and for the missing folder cannot
        // come from an empty slot.
        sms(6, 1, QStringLiteral("1"), QString(), QStringLiteral("x"));
        QString folder;
        QString name = path("x.txt");
        QVERIFY(!Modulo1::ExportSmsText(6, 3, name, folder));
        QVERIFY(!Modulo1::ExportSmsText(151, 0, name, folder));
        QVERIFY(!Modulo1::ExportSmsText(1, 1, name, folder)); // an empty disk archive
        QVERIFY(!QFile::exists(path("x.txt")));
        folder = path("no/such/folder");
        // An empty name makes the call build its path from `folder`, and the missing folder then
        // makes it fail.
        name.clear();
        QVERIFY(!Modulo1::ExportSmsText(6, 0, name, folder));
    }
};

QTEST_GUILESS_MAIN(TestSmsTextExport)
#include "tst_sms_text_export.moc"
