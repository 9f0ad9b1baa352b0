// The debug log: the exact bytes of an entry, the masking of codes, the
// place of the file, the file kept open with every entry on disk at once,
// a burst's entries in one write, the ceiling with the log moved aside, the
// time zone read once, a log deleted while the program runs, and a log
// that cannot be written.
#include "core/debug_log.h"

#include "core/local_clock.h"
#include "platform/app_paths.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <optional>

#include <unistd.h>

namespace {

// The process's open descriptors that name `path`.
QStringList descriptorsOf(const QString &path)
{
    QStringList fds;
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir proc(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : proc.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (!target.isEmpty() && fd.symLinkTarget() == target)
            fds << fd.fileName();
    }
    return fds;
}

QByteArray onDisk(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The system clock as a test sets it, in milliseconds since the epoch.
qint64 testEpochMs = 0;
qint64 testEpoch() { return testEpochMs; }

// The process's time zone: a POSIX rule, or the system's own (empty).
void setZone(const QByteArray &rule)
{
    if (rule.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", rule);
    tzset();
}

} // namespace

class tst_DebugLog : public QObject
{
    Q_OBJECT

    const QByteArray zoneAtStart_ = qgetenv("TZ");

private slots:
    void init()
    {
        TestSupport::freshProgramFolder();
        Debug::setClockForTests(QTime(14, 3, 7));
    }
    void cleanup()
    {
        Debug::setClockForTests(QTime());
        LocalClock::setEpochClockForTests(nullptr);
        setZone(zoneAtStart_);
        QFile(AppPaths::programFolder()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void entryBytes_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("value1");
        QTest::addColumn<QVariant>("value2");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray head = "[14:03:07]\r\n";
        // "AT+CGMI" ends at column 7: blanks up to the second following zone (column 29).
        QTest::newRow("command") << QVariant(QStringLiteral("AT+CGMI")) << QVariant(QString()) << QVariant(QString())
                                 << head + "AT+CGMI" + QByteArray(21, ' ') + "\r\n";
        QTest::newRow("empty text") << QVariant(QString()) << QVariant(QString()) << QVariant(QString())
                                    << head + QByteArray(28, ' ') + "\r\n";
        QTest::newRow("text of 14 characters") << QVariant(QStringLiteral("ABCDEFGHIJKLMN")) << QVariant(QString()) << QVariant(QString())
                                               << head + "ABCDEFGHIJKLMN" + QByteArray(28, ' ') + "\r\n";
        QTest::newRow("text of 13 characters") << QVariant(QStringLiteral("ABCDEFGHIJKLM")) << QVariant(QString()) << QVariant(QString())
                                               << head + "ABCDEFGHIJKLM" + QByteArray(15, ' ') + "\r\n";
        QTest::newRow("label, column and index")
            << QVariant(QStringLiteral("Nome")) << QVariant(QStringLiteral("First name")) << QVariant(3)
            << head + "Nome" + QByteArray(10, ' ') + "First name" + QByteArray(4, ' ') + " 3 \r\n";
        QTest::newRow("negative number value") << QVariant(QStringLiteral("x")) << QVariant(-2) << QVariant(QString())
                                               << head + "x" + QByteArray(13, ' ') + "-2 " + QByteArray(11, ' ') + "\r\n";
        QTest::newRow("number as text") << QVariant(42) << QVariant(QString()) << QVariant(QString())
                                        << head + "42" + QByteArray(26, ' ') + "\r\n";
        // The zones count from the last line break of the text.
        QTest::newRow("reply with line breaks") << QVariant(QStringLiteral("\r\nOK\r\n")) << QVariant(QString()) << QVariant(QString())
                                                << head + "\r\nOK\r\n" + QByteArray(28, ' ') + "\r\n";
        QTest::newRow("Windows-1252 text") << QVariant(QStringLiteral("Caf\u00e9 \u20ac")) << QVariant(QString()) << QVariant(QString())
                                           << head + "Caf\xe9 \x80" + QByteArray(22, ' ') + "\r\n";
    }
    void entryBytes()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, value1);
        QFETCH(QVariant, value2);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Debug::FormatEntry(QTime(14, 3, 7), text, value1, value2), bytes);
    }

    void entriesAreAppendedInTheProgramFolder()
    {
        const QString elsewhere = QDir::currentPath();
        Debug::LogDebug(QStringLiteral("AT+CGMI"));
        Debug::LogDebug(QStringLiteral("\r\nSIEMENS\r\n\r\nOK\r\n"));
        QFile file(AppPaths::programFile(QStringLiteral("debug22.dat")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), Debug::FormatEntry(QTime(14, 3, 7), QStringLiteral("AT+CGMI"))
                                     + Debug::FormatEntry(QTime(14, 3, 7), QStringLiteral("\r\nSIEMENS\r\n\r\nOK\r\n")));
        QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        if (QDir(elsewhere) != QDir(AppPaths::programFolder()))
            QVERIFY(!QFile::exists(elsewhere + QStringLiteral("/debug22.dat")));
    }

    void masking_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("PIN") << "AT+CPIN=\"1234\"" << "AT+CPIN=\"****\"";
        QTest::newRow("PUK and new PIN") << "AT+CPIN=\"12345678\",\"4321\"" << "AT+CPIN=\"****\",\"****\"";
        QTest::newRow("PIN query kept") << "AT+CPIN?" << "AT+CPIN?";
        QTest::newRow("lock with code") << "AT+CLCK=\"SC\",0,1234" << "AT+CLCK=\"SC\",0,****";
        QTest::newRow("lock with quoted code and class") << "AT+CLCK=\"AO\",1,\"0000\",1" << "AT+CLCK=\"AO\",1,\"****\",1";
        QTest::newRow("lock query without code") << "AT+CLCK=SC,2" << "AT+CLCK=SC,2";
        QTest::newRow("keypad lock") << "AT+CLCK=\"CS\",1" << "AT+CLCK=\"CS\",1";
        QTest::newRow("password change") << "AT+CPWD=\"SC\",1234,5678" << "AT+CPWD=\"SC\",****,****";
        QTest::newRow("password change quoted") << "AT+CPWD=\"P2\",\"1111\",\"2222\"" << "AT+CPWD=\"P2\",\"****\",\"****\"";
        QTest::newRow("password test command kept") << "AT+CPWD=?" << "AT+CPWD=?";
        QTest::newRow("lower case") << "at+clck=\"SC\",1,9999" << "at+clck=\"SC\",1,****";
        QTest::newRow("echoed in a reply") << "AT+CPIN=1234\r\r\nOK\r\n" << "AT+CPIN=****\r\r\nOK\r\n";
        QTest::newRow("chained command") << "AT+CMEE=1;+CPIN=\"1234\";+CGMI" << "AT+CMEE=1;+CPIN=\"****\";+CGMI";
        QTest::newRow("maker's lock command") << "AT^SLCK=\"SC\",0,\"1234\"" << "AT^SLCK=\"SC\",0,\"****\"";
        QTest::newRow("PIN change dialled") << "ATD**04*1234*5678*5678#;" << "ATD**04*****" "*****" "*****#;";
        QTest::newRow("barring password dialled") << "ATD*33*0000#;" << "ATD*33*****#;";
        QTest::newRow("ordinary number kept") << "ATD 0612345678;" << "ATD 0612345678;";
        QTest::newRow("credit request kept") << "ATD*123#;" << "ATD*123#;";
        QTest::newRow("reply kept") << "\r\n+CLCK: 1\r\n\r\nOK\r\n" << "\r\n+CLCK: 1\r\n\r\nOK\r\n";
    }
    void masking()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(Debug::MaskSecrets(text), logged);
    }

    void openOnceAndEveryEntryOnDiskAtOnce()
    {
        // One open for the whole run, not one per entry; each entry can be
        // read from the file as soon as LogDebug returns (a crash after it
        // loses nothing).
        const QString path = Debug::LogFilePath();
        QByteArray expected;
        QStringList firstFds;
        for (int i = 0; i < 50; ++i) {
            const QString text = QStringLiteral("AT+CPBR=%1").arg(i);
            Debug::LogDebug(text);
            expected += Debug::FormatEntry(QTime(14, 3, 7), text);
            QCOMPARE(onDisk(path), expected);
            const QStringList fds = descriptorsOf(path);
            QCOMPARE(fds.size(), 1);
            if (i == 0)
                firstFds = fds;
            QCOMPARE(fds, firstFds);
        }
    }

    void aBurstIsOneWrite()
    {
        const QString path = Debug::LogFilePath();
        QByteArray expected;
        const auto entry = [&expected](const QString &text) {
            Debug::LogDebug(text);
            expected += Debug::FormatEntry(QTime(14, 3, 7), text);
        };
        const qint64 before = Debug::WritesSoFar();
        {
            const Debug::Burst command(Debug::Burst::WrittenOnReturn);
            entry(QStringLiteral("AT+CPBR=1,250"));
            {
                // A chunk of indications inside the command's wait: part of
                // the command's burst.
                const Debug::Burst chunk;
                for (int i = 0; i < 10; ++i)
                    entry(QStringLiteral("--->+CREG: 1<---"));
            }
            QCOMPARE(Debug::WritesSoFar(), before);
            {
                // A command sent beside it (a status poll that stepped
                // aside): its entries are in the file when it returns.
                const Debug::Burst beside(Debug::Burst::WrittenOnReturn);
                entry(QStringLiteral("AT+CBC"));
                entry(QStringLiteral("\r\n+CBC: 0,80\r\n"));
            }
            QCOMPARE(Debug::WritesSoFar(), before + 1);
            QCOMPARE(onDisk(path), expected);
            entry(QStringLiteral("\r\n+CPBR: 1,\"1\",129,\"A\"\r\n\r\nOK\r\n"));
        }
        QCOMPARE(Debug::WritesSoFar(), before + 2);
        QCOMPARE(onDisk(path), expected);
        // Outside a burst every entry is written at once.
        entry(QStringLiteral("alone"));
        QCOMPARE(Debug::WritesSoFar(), before + 3);
        QCOMPARE(onDisk(path), expected);
    }

    void aLongBurstIsWrittenInParts()
    {
        // A burst that gathers far more than a write's worth (a flood while
        // a command waits) holds no more than that in memory.
        const qint64 before = Debug::WritesSoFar();
        const QString line = QStringLiteral("--->+CREG: 1,\"%1\"<---").arg(QString(100, u'A'));
        QByteArray expected;
        {
            const Debug::Burst command(Debug::Burst::WrittenOnReturn);
            for (int i = 0; i < 4000; ++i) {
                Debug::LogDebug(line);
                expected += Debug::FormatEntry(QTime(14, 3, 7), line);
            }
            QVERIFY(Debug::WritesSoFar() - before >= expected.size() / (128 * 1024));
            QVERIFY(onDisk(Debug::LogFilePath()).size() >= expected.size() - 128 * 1024);
        }
        QCOMPARE(onDisk(Debug::LogFilePath()), expected);
        QVERIFY(Debug::WritesSoFar() - before < 4000 / 100);
    }

    void theLogHasACeiling()
    {
        // A phone streaming text for days: the log is moved aside at its
        // ceiling, and the two files hold the newest entries in order.
        const QString path = Debug::LogFilePath();
        const QString aside = Debug::RotatedLogFilePath();
        const QByteArray entry = Debug::FormatEntry(QTime(14, 3, 7), QString(60000, u'x'));
        const qint64 entries = 2 * Debug::LogCeilingBytes / entry.size() + 50;
        for (qint64 i = 0; i < entries; ++i)
            Debug::LogDebug(QStringLiteral("%1 %2").arg(i, 8, 10, QLatin1Char('0')).arg(QString(60000 - 9, u'x')));
        const qint64 size = QFileInfo(path).size();
        const qint64 asideSize = QFileInfo(aside).size();
        QVERIFY2(size <= Debug::LogCeilingBytes, qPrintable(QString::number(size)));
        QVERIFY2(asideSize <= Debug::LogCeilingBytes && asideSize > Debug::LogCeilingBytes - entry.size(),
                 qPrintable(QString::number(asideSize)));
        // The newest entry ends the log; the one moved aside ends with the
        // entry just before the log's first.
        const QByteArray log = onDisk(path);
        const QByteArray before = onDisk(aside);
        const auto numberAt = [](const QByteArray &bytes, qsizetype at) { return bytes.mid(at + 12, 8).toLongLong(); };
        QCOMPARE(numberAt(log, log.size() - entry.size()), entries - 1);
        QCOMPARE(numberAt(before, before.size() - entry.size()) + 1, numberAt(log, 0));
        QCOMPARE(log.size() % entry.size(), 0);
        // A new start deletes both.
        Debug::DeleteOldLogs();
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(aside));
    }

    // One entry larger than the whole log (a phone's text without end): cut
    // at the ceiling, with an entry that says how much was left out, into an
    // empty log, after other entries, and after other entries of its burst;
    // the next entry starts the log anew.
    void anEntryLargerThanTheCeilingIsCut_data()
    {
        QTest::addColumn<int>("entriesBefore");
        QTest::addColumn<bool>("inABurst");
        QTest::addColumn<int>("beyond");   // characters of the entry beyond the ceiling
        QTest::newRow("into an empty log") << 0 << false << 1;
        QTest::newRow("after other entries") << 3 << false << 100000;
        QTest::newRow("in a burst after other entries") << 3 << true << 100000;
    }
    void anEntryLargerThanTheCeilingIsCut()
    {
        QFETCH(int, entriesBefore);
        QFETCH(bool, inABurst);
        QFETCH(int, beyond);
        const QString path = Debug::LogFilePath();
        const QString huge = QStringLiteral("+CMT: ") + QString(Debug::LogCeilingBytes + beyond, u'x');
        const QByteArray hugeEntry = Debug::FormatEntry(QTime(14, 3, 7), huge);
        QByteArray before;
        {
            std::optional<Debug::Burst> burst;
            if (inABurst)
                burst.emplace(Debug::Burst::WrittenOnReturn);
            for (int i = 0; i < entriesBefore; ++i) {
                Debug::LogDebug(QStringLiteral("AT+CMGR=%1").arg(i));
                before += Debug::FormatEntry(QTime(14, 3, 7), QStringLiteral("AT+CMGR=%1").arg(i));
            }
            Debug::LogDebug(huge);
        }
        const QByteArray log = onDisk(path);
        QVERIFY2(log.size() <= Debug::LogCeilingBytes, qPrintable(QString::number(log.size())));
        QVERIFY(log.size() > Debug::LogCeilingBytes - 300);
        // Entries of the same burst stay before it; earlier ones were moved aside.
        const QByteArray kept = inABurst ? before : QByteArray();
        QVERIFY(log.startsWith(kept + hugeEntry.left(1000)));
        QCOMPARE(onDisk(Debug::RotatedLogFilePath()), inABurst ? QByteArray() : before);
        // The note ends the log and names what it lacks of the entry.
        const qsizetype noteAt = log.lastIndexOf("\r\n[14:03:07]\r\n(the entry above is cut");
        QVERIFY(noteAt > 0);
        const qint64 leftOut = kept.size() + hugeEntry.size() - noteAt;
        QCOMPARE(log.mid(noteAt),
                 "\r\n"
                     + Debug::FormatEntry(QTime(14, 3, 7),
                                          QStringLiteral("(the entry above is cut at the log's ceiling: %1 bytes of it "
                                                         "are left out)")
                                              .arg(leftOut)));
        QCOMPARE(log.left(noteAt), kept + hugeEntry.left(noteAt - kept.size()));
        // The next entry: the log moved aside, the cut entry in the one aside.
        Debug::LogDebug(QStringLiteral("AT"));
        QCOMPARE(onDisk(path), Debug::FormatEntry(QTime(14, 3, 7), QStringLiteral("AT")));
        QCOMPARE(onDisk(Debug::RotatedLogFilePath()), log);
    }

    void theTimeZoneIsReadOnce()
    {
        // The clock of every entry is the system's; the zone's offset is
        // read once, and again only after the quarter hour it was read in.
        Debug::setClockForTests(QTime());
        LocalClock::setEpochClockForTests(&testEpoch);
        const qint64 t = QDateTime(QDate(2026, 3, 1), QTime(10, 0, 5), Qt::UTC).toMSecsSinceEpoch();
        const auto headOf = [](qint64 ms) {
            testEpochMs = ms;
            const qsizetype before = onDisk(Debug::LogFilePath()).size();
            Debug::LogDebug(QStringLiteral("AT"));
            return onDisk(Debug::LogFilePath()).mid(before, 10);
        };
        setZone("UTC0");
        QCOMPARE(headOf(t), QByteArray("[10:00:05]"));
        // The zone changes under the program: entries in the same quarter
        // hour keep the offset read for it.
        setZone("XYZ-5:45");
        QCOMPARE(headOf(t + 60000), QByteArray("[10:01:05]"));
        QCOMPARE(headOf(t + 14 * 60000), QByteArray("[10:14:05]"));
        // The next quarter hour reads it again (a change to summer time shows).
        QCOMPARE(headOf(t + 15 * 60000), QByteArray("[16:00:05]"));
        QCOMPARE(headOf(t + 16 * 60000), QByteArray("[16:01:05]"));
    }

    void aLogDeletedMeanwhileIsStartedAnew()
    {
        const QString path = Debug::LogFilePath();
        Debug::LogDebug(QStringLiteral("before"));
        QVERIFY(QFile::remove(path));
        Debug::LogDebug(QStringLiteral("after removal"));
        QCOMPARE(onDisk(path), Debug::FormatEntry(QTime(14, 3, 7), QStringLiteral("after removal")));
        Debug::DeleteOldLogs();
        QVERIFY(!QFile::exists(path));
        QVERIFY(descriptorsOf(path).isEmpty());
        Debug::LogDebug(QStringLiteral("after the start's deletion"));
        QCOMPARE(onDisk(path), Debug::FormatEntry(QTime(14, 3, 7), QStringLiteral("after the start's deletion")));
        QCOMPARE(descriptorsOf(path).size(), 1);
    }

    void maskedCodesNeverReachTheFile()
    {
        Debug::LogDebug(QStringLiteral("AT+CPWD=\"SC\",\"2468\",\"1357\""), QStringLiteral("AT+CPIN=\"9753\""));
        QFile file(Debug::LogFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        for (const char *code : {"2468", "1357", "9753"})
            QVERIFY2(!all.contains(code), all.constData());
    }

    void commandsAddedLaterAreMasked()
    {
        Debug::AddSecretCommand(QStringLiteral("^SPIC="), {1});
        QCOMPARE(Debug::MaskSecrets(QStringLiteral("AT^SPIC=\"4711\"")), QStringLiteral("AT^SPIC=\"****\""));
    }

    void readOnlyFolderDoesNotFailTheCaller()
    {
        const QString folder = AppPaths::programFolder();
        QVERIFY(QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        Debug::LogDebug(QStringLiteral("AT+CGMI")); // must simply return
        QVERIFY(!QFile::exists(Debug::LogFilePath()) || ::geteuid() == 0);
    }

    void oldLogsAreDeleted()
    {
        for (const char *name : {"debug22.dat", "debug0.dat", "debug55.dat", "keep.dat"}) {
            QFile f(AppPaths::programFile(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Debug::DeleteOldLogs();
        QVERIFY(!QFile::exists(AppPaths::programFile(QStringLiteral("debug22.dat"))));
        QVERIFY(!QFile::exists(AppPaths::programFile(QStringLiteral("debug0.dat"))));
        QVERIFY(!QFile::exists(AppPaths::programFile(QStringLiteral("debug55.dat"))));
        QVERIFY(QFile::exists(AppPaths::programFile(QStringLiteral("keep.dat"))));
    }
};

QTEST_GUILESS_MAIN(tst_DebugLog)
#include "tst_debug_log.moc"
