// The import of another program's SMS text export into the disk archive:
// a received and a sent message land in "\in" and "\out" as the archive
// names them, a second import of the same file adds nothing, the keyword
// rules (upper case, a blank after the colon, only the line after INHALT:
// as the text), a message without number or date, a long message, the
// characters the GSM alphabet writes as escape pairs, Windows-1252 bytes,
// the date forms, a file that cannot be read, and the bounds every import
// keeps (16 MB a file, 64 KB a line), also for a file of one line of
// 400 MB under a memory limit.

#include "archive_fixtures.h"

#include "sms/archive/archive_services.h"
#include "sms/archive/sms_text_import.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"

#include "core/app_settings.h"
#include "files/file_io.h"
#include "files/import_export/import_files.h"
#include "linear_time.h"
#include "memory_limited.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <optional>

using namespace ArchiveFixtures;

namespace {

// An export of `count` messages; one in `every` from a number of its own,
// the others from a sender's name no PDU carries (found, not imported), so
// that the archive's files, each written to the disk for good, stay few.
QByteArray messagesExport(int count, int every)
{
    QByteArray file;
    file.reserve(count * 90);
    for (int k = 0; k < count; ++k) {
        const QByteArray n = QByteArray::number(k);
        file += "SENDER: " + (k % every == 0 ? "+39347" + n.rightJustified(7, '0') : QByteArray("Vodafone"))
                + "\r\nDATUM: 15.03.2005 12:34:56\r\nORDNER: Eingang\r\nINHALT: \r\nMessage " + n + "\r\n";
    }
    return file;
}

const QString kAnna = QStringLiteral("+393471234567");
const QString kBruno = QStringLiteral("+393339998887");

// Two messages as the other program writes them: one received, one sent.
const QByteArray kTwoMessages =
    "Export of Marenta GSM\r\n"
    "SENDER: +393471234567\r\n"
    "DATUM: 15.03.2005 12:34:56\r\n"
    "ORDNER: Eingang\r\n"
    "INHALT: \r\n"
    "Ciao, a domani\r\n"
    "\r\n"
    "ORDNER:  Gesendet \r\n"
    "DATUM: 16.03.2005 08:00:00\r\n"
    "SENDER: +393339998887\r\n"
    "INHALT: 2\r\n"
    "Va bene\r\n";

} // namespace

class tst_sms_text_import : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString exportFile(const QByteArray &bytes)
    {
        static int n = 0;
        const QString path = dir.filePath(QStringLiteral("export%1.txt").arg(++n));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // Imports the bytes; the counts as "found/imported".
    QString import(const QByteArray &bytes)
    {
        const Modulo1::SmsTextImport result = Modulo1::ImportSmsTextExport(exportFile(bytes));
        if (!result.read)
            return QStringLiteral("failed");
        return QStringLiteral("%1/%2").arg(result.found).arg(result.imported);
    }

private slots:
    void init()
    {
        resetArchiveState();
        SmsArchiveServices::install();
    }

    void receivedAndSentThenNothingTwice()
    {
        QCOMPARE(import(kTwoMessages), QStringLiteral("2/2"));
        QCOMPARE(archiveFiles(),
                 QStringList({QStringLiteral("\\in\\+393471234567 (1).smi"), QStringLiteral("\\out\\+393339998887 (1).smo")}));
        QCOMPARE(DiskArchive.UBound(), 2);
        const SmsRecord &received = DiskArchive.element(1)->Sms;
        QCOMPARE(received.Numero, kAnna);
        QCOMPARE(received.Testo, QStringLiteral("Ciao, a domani"));
        QCOMPARE(received.Data, QStringLiteral("05031512345600"));
        QCOMPARE(int(received.Tipo), 0);
        QCOMPARE(int(received.Stato), 1);
        const SmsRecord &sent = DiskArchive.element(2)->Sms;
        QCOMPARE(sent.Numero, kBruno);
        QCOMPARE(sent.Testo, QStringLiteral("Va bene"));
        QCOMPARE(int(sent.Tipo), 1);
        QCOMPARE(int(sent.Stato), 3);
        // Every message is written as received: its date travels in the PDU.
        QVERIFY(sent.PDU.contains(QStringLiteral("50306180000000")));

        // The same file again: each message is in the archive already.
        QCOMPARE(import(kTwoMessages), QStringLiteral("2/0"));
        QCOMPARE(archiveFiles().size(), 2);
        QCOMPARE(DiskArchive.UBound(), 2);
    }

    void theArchiveIsLoadedFirst()
    {
        // A message already on disk from an earlier run is recognised.
        QCOMPARE(import(kTwoMessages), QStringLiteral("2/2"));
        Modulo1::ResetArchiveTables();
        QVERIFY(!DiskArchiveLoaded);
        QCOMPARE(import(kTwoMessages), QStringLiteral("2/0"));
        QVERIFY(DiskArchiveLoaded);
    }

    void keywordRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("text");
        const QByteArray tail = "ORDNER: Eingang\r\nINHALT: \r\nHallo\r\n";
        QTest::newRow("lower-case keyword ignored")
            << QByteArray("sender: +393471234567\r\nDATUM: 15.03.2005 12:34:56\r\n" + tail) << "1/1" << "???"
            << "05031512345600" << "Hallo";
        QTest::newRow("no blank after the colon")
            << QByteArray("SENDER:+393471234567\r\nDATUM: 15.03.2005 12:34:56\r\n" + tail) << "1/1" << "???"
            << "05031512345600" << "Hallo";
        QTest::newRow("blank first: no keyword line")
            << QByteArray(" SENDER: +393471234567\r\n" + tail) << "1/1" << "???" << "00000000000000" << "Hallo";
        QTest::newRow("before any number or date: no number, no date")
            << QByteArray("INHALT: \r\nErste\r\n") << "1/1" << "???" << "00000000000000" << "Erste";
        QTest::newRow("only the line after INHALT: is the text")
            << QByteArray("SENDER: +393471234567\r\nINHALT: \r\nline one\r\nline two\r\nmore\r\n") << "1/1" << kAnna
            << "00000000000000" << "line one";
        QTest::newRow("a date that reads as none")
            << QByteArray("SENDER: +393471234567\r\nDATUM: yesterday\r\n" + tail) << "1/1" << kAnna << "00000000000000"
            << "Hallo";
        QTest::newRow("LF line ends")
            << QByteArray("SENDER: +393471234567\nDATUM: 15.03.2005 12:34:56\nORDNER: Eingang\nINHALT: \nHallo\n")
            << "1/1" << kAnna << "05031512345600" << "Hallo";
        QTest::newRow("INHALT: at the end of the file: empty text")
            << QByteArray("SENDER: +393471234567\r\nINHALT: ") << "1/1" << kAnna << "00000000000000" << "";
        QTest::newRow("a number no PDU can carry: found, not imported")
            << QByteArray("SENDER: Vodafone\r\n" + tail) << "1/0" << "" << "" << "";
        QTest::newRow("no message at all") << QByteArray("SENDER: +393471234567\r\nINHALT:\r\n") << "0/0" << ""
                                           << "" << "";
    }
    void keywordRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, counts);
        QFETCH(QString, number);
        QFETCH(QString, stamp);
        QFETCH(QString, text);
        QCOMPARE(import(file), counts);
        if (!counts.endsWith(QStringLiteral("/1"))) {
            QCOMPARE(DiskArchive.UBound(), 0);
            return;
        }
        QCOMPARE(DiskArchive.UBound(), 1);
        const SmsRecord &sms = DiskArchive.element(1)->Sms;
        QCOMPARE(sms.Numero, number);
        QCOMPARE(sms.Data, stamp);
        QCOMPARE(sms.Testo, text);
    }

    // The line after INHALT: is the message's text whatever it begins with:
    // a keyword there starts no message and gives the next one nothing.
    void theTextIsNeverAKeywordLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("INHALT:") << QByteArray("SENDER: +393471234567\r\nINHALT: \r\nINHALT: Hallo\r\n")
                                 << QStringList{kAnna} << QStringList{QStringLiteral("INHALT: Hallo")};
        QTest::newRow("SENDER:, then a message without number")
            << QByteArray("SENDER: +393471234567\r\nINHALT: \r\nSENDER: +393339998887\r\nINHALT: \r\nHallo\r\n")
            << QStringList{kAnna, QStringLiteral("???")}
            << QStringList{QStringLiteral("SENDER: +393339998887"), QStringLiteral("Hallo")};
        QTest::newRow("VON:, a word of another export") << QByteArray("SENDER: +393471234567\r\nINHALT: \r\nVON: Anna\r\n")
                                                       << QStringList{kAnna} << QStringList{QStringLiteral("VON: Anna")};
    }
    void theTextIsNeverAKeywordLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, texts);
        const QString counts = QStringLiteral("%1/%1").arg(texts.size());
        QCOMPARE(import(file), counts);
        QCOMPARE(DiskArchive.UBound(), int(texts.size()));
        for (int k = 1; k <= DiskArchive.UBound(); ++k) {
            QCOMPARE(DiskArchive.element(k)->Sms.Numero, numbers.at(k - 1));
            QCOMPARE(DiskArchive.element(k)->Sms.Testo, texts.at(k - 1));
        }
    }

    void escapedCharactersAndWindows1252()
    {
        // "€", "\" and "~" travel as escape pairs; è, é and ü are in the
        // GSM alphabet and arrive as single Windows-1252 bytes.
        QCOMPARE(import("SENDER: +393471234567\r\nORDNER: Eingang\r\nINHALT: \r\n"
                        "5 \x80 caff\xE8, \\ ~ perch\xE9 M\xFCller\r\n"),
                 QStringLiteral("1/1"));
        QCOMPARE(DiskArchive.element(1)->Sms.Testo, QStringLiteral("5 € caffè, \\ ~ perché Müller"));
    }

    void longMessageOneFileEveryTime()
    {
        const QString text = QString(200, QLatin1Char('L'));
        const QByteArray file = "SENDER: +393471234567\r\nDATUM: 15.03.2005 12:34:56\r\nORDNER: Eingang\r\nINHALT: \r\n"
                                + text.toLatin1() + "\r\n";
        QCOMPARE(import(file), QStringLiteral("1/1"));
        QCOMPARE(archiveFiles(), QStringList(QStringLiteral("\\in\\+393471234567 (1).smi")));
        QCOMPARE(DiskArchive.UBound(), 2);
        QCOMPARE(Modulo1::SmsDisplayText(1, OriginDiskArchive), text);
        // A long message is never recognised as archived: it comes again.
        QCOMPARE(import(file), QStringLiteral("1/1"));
        QCOMPARE(archiveFiles().size(), 2);
    }

    void dateForms_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("German") << "15.03.2005 12:34:56" << "05031512345600";
        QTest::newRow("German, no seconds") << "15.03.2005 12:34" << "05031512340000";
        QTest::newRow("Italian") << "15/03/2005 12.34.56" << "05031512345600";
        QTest::newRow("two-digit year") << "15/03/05 12:34" << "05031512340000";
        QTest::newRow("ISO") << "2005-03-15 12:34:56" << "05031512345600";
        QTest::newRow("blanks around") << "  15.03.2005 12:34:56 " << "05031512345600";
        QTest::newRow("no date") << "soon" << "";
        QTest::newRow("empty") << "" << "";
    }
    void dateForms()
    {
        QFETCH(QString, value);
        QFETCH(QString, stamp);
        QCOMPARE(Modulo1::ImportStampOf(value), stamp);
    }

    // The days the clocks change, as the system's local time reads them
    // (the tests run in Rome): the hour skipped in spring reads as no date,
    // both 2:30 of the autumn night as 2:30, and a day whose midnight was
    // skipped (1916) starts at one.
    void dateFormsOnDaysTheClocksChange_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("before the hour skipped") << "27.03.2005 01:59:59" << "05032701595900";
        QTest::newRow("in the hour skipped") << "27.03.2005 02:30:00" << "";
        QTest::newRow("in the hour skipped, ISO") << "2005-03-27T02:00:00" << "";
        QTest::newRow("after the hour skipped") << "27/03/2005 03.00.00" << "05032703000000";
        QTest::newRow("in the hour twice") << "30.10.2005 02:30:00" << "05103002300000";
        QTest::newRow("midnight skipped, a date alone") << "1916-06-04" << "16060401000000";
        QTest::newRow("midnight skipped") << "4.6.1916 0:30" << "";
    }
    void dateFormsOnDaysTheClocksChange()
    {
        QFETCH(QString, value);
        QFETCH(QString, stamp);
        QCOMPARE(Modulo1::ImportStampOf(value), stamp);
    }

    // Every quarter hour of the days the clocks changed in Rome since 1916,
    // in three forms, reads as Qt reads the whole date and time in the
    // system's local time.
    void dateFormsAsTheLocalTimeReadsThem()
    {
        const QTimeZone rome("Europe/Rome");
        QVERIFY(rome.isValid());
        QCOMPARE(QTimeZone::systemTimeZone(), rome);
        const QStringList forms{QStringLiteral("d.M.yyyy H:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                QStringLiteral("yyyy-MM-dd")};
        const QString written[] = {QStringLiteral("dd.MM.yyyy HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                   QStringLiteral("yyyy-MM-dd")};
        int days = 0;
        int skipped = 0;
        for (const QTimeZone::OffsetData &change :
             rome.transitions(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC),
                              QDateTime(QDate(2038, 1, 1), QTime(0, 0), Qt::UTC))) {
            ++days;
            const QDate day = change.atUtc.toTimeZone(rome).date();
            for (int minute = 0; minute < 24 * 60; minute += 15) {
                const QDateTime at(day, QTime(0, 0).addSecs(minute * 60), Qt::UTC);
                for (int f = 0; f < 3; ++f) {
                    const QString value = at.toString(written[f]);
                    const QDateTime local = QLocale::c().toDateTime(value, forms.at(f));
                    const QString expected =
                        local.isValid() ? local.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("00") : QString();
                    skipped += expected.isEmpty();
                    QCOMPARE(Modulo1::ImportStampOf(value), expected);
                    if (f == 2)
                        break;
                }
            }
        }
        QVERIFY(days > 150);
        QVERIFY(skipped > 150 * 4);
    }

    // The import's cost grows as its messages: eight times the messages,
    // each with a date of its own, cost about eight times as much (at most
    // 22.6 times, linear_time.h), and each message has its date.
    void costLinearInTheMessages_data()
    {
        QTest::addColumn<QString>("dateForm");
        QTest::newRow("German") << "dd.MM.yyyy HH:mm:ss";
        QTest::newRow("ISO") << "yyyy-MM-dd HH:mm:ss";
        QTest::newRow("Italian") << "dd/MM/yyyy HH.mm.ss";
    }
    void costLinearInTheMessages()
    {
        QFETCH(QString, dateForm);
        constexpr int Few = 500;
        constexpr int Many = 8 * Few;
        const QDateTime first(QDate(2005, 3, 26), QTime(23, 0));
        QString paths[2];
        for (const int count : {Few, Many}) {
            // One message in a hundred from a number of its own: archived.
            QByteArray file;
            for (int k = 0; k < count; ++k)
                file += "SENDER: " + (k % 100 == 0 ? "+39347" + QByteArray::number(count + k).rightJustified(7, '0')
                                                   : QByteArray("Vodafone"))
                        + "\r\nDATUM: " + first.addSecs(k * 61).toString(dateForm).toLatin1()
                        + "\r\nORDNER: Eingang\r\nINHALT: \r\nMessage\r\n";
            paths[count == Many] = exportFile(file);
        }
        // The first import of each archives its messages; the next ones
        // find them archived, and read the file as much.
        std::optional<Modulo1::SmsTextImport> results[2];
        const auto import = [&](int k) {
            const Modulo1::SmsTextImport result = Modulo1::ImportSmsTextExport(paths[k]);
            if (!results[k])
                results[k] = result;
        };
        const LinearTime::Costs costs = LinearTime::measure(8, [&] { import(0); }, [&] { import(1); });
        for (const int count : {Few, Many}) {
            QVERIFY(results[count == Many]);
            QCOMPARE(results[count == Many]->found, count);
            QCOMPARE(results[count == Many]->imported, count / 100);
        }
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo("%s", qPrintable(costs.figures()));
        // The archived messages' dates, the hour skipped in spring included.
        QCOMPARE(DiskArchive.UBound(), (Few + Many) / 100);
        for (int i = 1; i <= DiskArchive.UBound(); ++i) {
            const int count = i <= Few / 100 ? Few : Many;
            const int k = (i - 1 - (count == Few ? 0 : Few / 100)) * 100;
            const QDateTime local = QLocale::c().toDateTime(first.addSecs(k * 61).toString(dateForm), dateForm);
            const QString stamp = local.isValid() ? local.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("00")
                                                  : QStringLiteral("00000000000000");
            QCOMPARE(DiskArchive.element(i)->Sms.Data, stamp);
        }
    }

    void fileThatCannotBeRead()
    {
        const Modulo1::SmsTextImport missing = Modulo1::ImportSmsTextExport(dir.filePath(QStringLiteral("missing.txt")));
        QVERIFY(!missing.read);
        QCOMPARE(missing.found, 0);
        QCOMPARE(missing.imported, 0);
        // A folder is no file either.
        QVERIFY(!Modulo1::ImportSmsTextExport(dir.path()).read);
        QCOMPARE(DiskArchive.UBound(), 0);
    }

    // The bounds of every import: a file larger than 16 MB, or with a line
    // longer than 64 KB, is refused with its reason before a message of it
    // is archived.
    void boundsOfEveryImport_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("refusal");
        const QByteArray message = "SENDER: +393471234567\r\nINHALT: \r\nHallo\r\n";
        const qsizetype longest = ImportFiles::MaxImportLineLength;
        QTest::newRow("a line of 64 KB") << message + QByteArray(longest, 'x') + "\r\n" + message << qint64(0) << "2/1"
                                         << "";
        QTest::newRow("a line longer than 64 KB")
            << message + QByteArray(longest + 1, 'x') + "\r\n" + message << qint64(0) << "failed"
            << FileIo::lineTooLong(QStringLiteral("x.txt"), 4, longest);
        QTest::newRow("a file larger than 16 MB")
            << message << ImportFiles::MaxImportFileSize + 1 << "failed"
            << FileIo::tooLarge(QStringLiteral("x.txt"), ImportFiles::MaxImportFileSize);
    }
    void boundsOfEveryImport()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        const QString path = dir.filePath(QStringLiteral("x.txt"));
        QVERIFY(!TestSupport::sparseFile(path, head, std::max<qint64>(size, head.size())).isEmpty());
        const Modulo1::SmsTextImport result = Modulo1::ImportSmsTextExport(path);
        QTEST(result.read ? QStringLiteral("%1/%2").arg(result.found).arg(result.imported) : QStringLiteral("failed"),
              "counts");
        QCOMPARE(FileIo::LastRefusal(), refusal);
        if (!result.read) {
            QCOMPARE(result.found, 0);
            QCOMPARE(DiskArchive.UBound(), 0);
            QVERIFY(archiveFiles().isEmpty());
        }
    }

    // A file of one line of 400 MB, imported in a child whose address space
    // is capped: refused with its reason, the program goes on.
    void underAMemoryLimit()
    {
        if (TestSupport::inMemoryLimitedChild())
            QSKIP("runs the case, not in it");
        const QString test = QStringLiteral("tst_sms_text_import");
        const QString function = QStringLiteral("limitedHugeLine");
        const TestSupport::LimitedRun run = TestSupport::runUnderMemoryLimit(test, function);
        QVERIFY2(TestSupport::passedUnderMemoryLimit(run, test, function), qPrintable(run.output));
    }
    void limitedHugeLine()
    {
        if (!TestSupport::inMemoryLimitedChild())
            QSKIP("runs under a memory limit only");
        const QString path = TestSupport::sparseFile(dir.filePath(QStringLiteral("huge.txt")),
                                                     "SENDER: +393471234567\r\nINHALT: \r\n", qint64(400) * 1024 * 1024);
        QVERIFY(!path.isEmpty());
        const Modulo1::SmsTextImport result = Modulo1::ImportSmsTextExport(path);
        QVERIFY(!result.read);
        QCOMPARE(result.found, 0);
        QCOMPARE(result.imported, 0);
        QCOMPARE(FileIo::LastRefusal(), FileIo::tooLarge(path, ImportFiles::MaxImportFileSize));
        QCOMPARE(DiskArchive.UBound(), 0);
    }

    // 70 000 messages (a 16-bit counter read 4 464): counted whole, each
    // looked up once in the archive.
    void countsOfAManyMessageExport()
    {
        const Modulo1::SmsTextImport result = Modulo1::ImportSmsTextExport(exportFile(messagesExport(70000, 700)));
        QVERIFY(result.read);
        QVERIFY(!result.cancelled);
        QCOMPARE(result.found, 70000);
        QCOMPARE(result.imported, 100);
        QCOMPARE(DiskArchive.UBound(), 100);
    }

    void messageThatCannotBeWrittenIsNotCounted()
    {
        // The archive root is a file: no archive file can be written.
        QVERIFY(!QFileInfo::exists(AppSettings.SMSArcDir));
        QFile blocker(AppSettings.SMSArcDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(import(kTwoMessages), QStringLiteral("2/0"));
    }
};

QTEST_GUILESS_MAIN(tst_sms_text_import)
#include "tst_sms_text_import.moc"
