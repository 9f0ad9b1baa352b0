// The operator cache file "reti.op": written from the operator table and
// read back, byte for byte in Windows-1252 with CR LF line ends, short and
// empty lines, line ends of other systems, an empty file, a missing one,
// and the old file kept when a new one cannot be written.
#include "calls/operator_cache_file.h"
#include "calls/operator_tables.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Saves the operator table to a real file and loads it back, checking the raw bytes as well as the
// globals OperatorNames and OperatorNamesLoaded. A test takes a path from fileIn, then either
// fills the table and calls SaveOperatorFile, or plants bytes with write and calls
// LoadOperatorFile. The helpers write and read use QFile directly, so the file's form is checked
// apart from the code under test. The globals are shared by the tests, so init resets them first.
QString fileIn(const QString &name)
{
    return QDir(TestSupport::freshProgramFolder()).filePath(name);
}

// A QVERIFY that fails here returns from this helper alone: the test is marked as failed, but its
// caller goes on. The file is closed when QFile goes out of scope, so the bytes are there before
// the caller loads.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty array both for an empty file and for one that cannot be opened; a test that must
// tell them apart asks QFile::exists too.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_operator_cache_file : public QObject
{
    Q_OBJECT

private slots:
    void init() { OperatorTables::resetForTests(); }

    void writesTheTableByteForByte()
    {
        const QString path = fileIn("reti.op");
        OperatorNames = {OperatorEntry::of(u"26201", "T-Mobile D"), OperatorEntry::of(u"123", QString::fromUtf8("Caf\u00e9 Net"))};
        QVERIFY(Modulo1::SaveOperatorFile(path));
        // The code is five wide: 123 is written with two blanks, which puts the comma in the sixth
        // place on both lines. Both names fit Windows-1252, so the accented letter is the single
        // octet E9 and no byte-order mark comes first.
        QCOMPARE(read(path), QByteArray("26201,T-Mobile D\r\n123  ,Caf\xe9 Net\r\n"));
    }

    void roundTrip()
    {
        const QString path = fileIn("reti.op");
        OperatorNames = {OperatorEntry::of(u"26201", "T-Mobile D")};
        QVERIFY(Modulo1::SaveOperatorFile(path));
        OperatorNames.clear();
        QVERIFY(Modulo1::LoadOperatorFile(path));
        QVERIFY(OperatorNamesLoaded);
        QCOMPARE(OperatorNames.size(), 1);
        QCOMPARE(OperatorNames.at(0).Codice, QStringLiteral("26201"));
        QCOMPARE(OperatorNames.at(0).Nome, QStringLiteral("T-Mobile D"));
    }

    // Names the code page cannot hold (Greek, Cyrillic) make the file UTF-8
    // behind a byte-order mark, and every name comes back as it was.
    void namesInEveryScriptComeBack()
    {
        const QString path = fileIn("reti.op");
        // The third name would fit Windows-1252, but the encoding holds for the whole file, so the
        // other two make it UTF-8 as well.
        const QList<OperatorEntry> table = {OperatorEntry::of(u"20201", u"\u039A\u03BF\u03C3\u03BC\u03CC\u03C4\u03B5"_qs),
                                            OperatorEntry::of(u"25001", u"\u041C\u0422\u0421"_qs),
                                            OperatorEntry::of(u"22201", u"Caf\u00e9 5\u20ac"_qs)};
        OperatorNames = table;
        QVERIFY(Modulo1::SaveOperatorFile(path));
        const QByteArray bytes = read(path);
        // The literal is split because a hex escape takes in the hex digits after it: unsplit, the
        // last one would run on into 20201.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "20201,"));
        QVERIFY(bytes.contains(u"25001,\u041C\u0422\u0421\r\n"_qs.toUtf8()));
        OperatorNames.clear();
        QVERIFY(Modulo1::LoadOperatorFile(path));
        QCOMPARE(OperatorNames.size(), table.size());
        for (int i = 0; i < table.size(); ++i) {
            QCOMPARE(OperatorNames.at(i).Codice, table.at(i).Codice);
            QCOMPARE(OperatorNames.at(i).Nome, table.at(i).Nome);
        }
    }

    // The code is the first five characters, padded with blanks, and the name starts at the
    // seventh, so "22201,I TIM" gives 22201 and I TIM.
    void readsShortAndEmptyLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("four characters") << QByteArray("2620\r\n") << QStringList{"2620 "} << QStringList{""};
        QTest::newRow("six characters") << QByteArray("26201,\r\n") << QStringList{"26201"} << QStringList{""};
        // An empty line is not skipped: it becomes an entry of five blanks without a name, so
        // three lines make three entries.
        QTest::newRow("empty line between") << QByteArray("22201,I TIM\r\n\r\n22210,I VODAFONE\r\n")
                                            << QStringList{"22201", "     ", "22210"}
                                            << QStringList{"I TIM", "", "I VODAFONE"};
        QTest::newRow("no final line break") << QByteArray("22201,I TIM") << QStringList{"22201"} << QStringList{"I TIM"};
        QTest::newRow("line feeds only") << QByteArray("22201,I TIM\n22210,I VODAFONE\n") << QStringList{"22201", "22210"}
                                         << QStringList{"I TIM", "I VODAFONE"};
        QTest::newRow("sixth character not looked at") << QByteArray("22201;I TIM\r\n") << QStringList{"22201"}
                                                       << QStringList{"I TIM"};
        QTest::newRow("Windows-1252") << QByteArray("20801,F \x80uro\r\n") << QStringList{"20801"}
                                      << QStringList{QString::fromUtf8("F \u20acuro")};
    }
    void readsShortAndEmptyLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, names);
        const QString path = fileIn("reti.op");
        write(path, bytes);
        // Four old entries, more than the three lines of the longest row, so a load that left old
        // ones behind the new would fail the size check.
        OperatorNames = {OperatorEntry::of(u"99999", "old"), OperatorEntry::of(u"99998", "old"),
                         OperatorEntry::of(u"99997", "old"), OperatorEntry::of(u"99996", "old")};
        QVERIFY(Modulo1::LoadOperatorFile(path));
        QCOMPARE(OperatorNames.size(), codes.size());
        for (int i = 0; i < codes.size(); ++i) {
            QCOMPARE(OperatorNames.at(i).Codice, codes.at(i));
            QCOMPARE(OperatorNames.at(i).Nome, names.at(i));
        }
    }

    void emptyFileKeepsTheTable()
    {
        const QString path = fileIn("reti.op");
        write(path, QByteArray());
        OperatorNames = {OperatorEntry::of(u"22201", "I TIM")};
        // An empty file counts as loaded, yet the entry set above stays. A missing file leaves the
        // table alone too, but returns false and clears the flag.
        QVERIFY(Modulo1::LoadOperatorFile(path));
        QVERIFY(OperatorNamesLoaded);
        QCOMPARE(OperatorNames.size(), 1);
    }

    void missingFileClearsTheFlag()
    {
        OperatorNames = {OperatorEntry::of(u"22201", "I TIM")};
        OperatorNamesLoaded = true;
        QVERIFY(!Modulo1::LoadOperatorFile(fileIn("none.op")));
        QVERIFY(!OperatorNamesLoaded);
        QCOMPARE(OperatorNames.size(), 1);
    }

    void emptyTableWritesAnEmptyFile()
    {
        const QString path = fileIn("reti.op");
        write(path, "22201,I TIM\r\n");
        // Saving an empty table returns false although the old content is gone afterwards, so
        // false does not mean that the file was left as it was.
        QVERIFY(!Modulo1::SaveOperatorFile(path));
        QVERIFY(QFile::exists(path));
        QCOMPARE(read(path), QByteArray());
    }

    void unwritableFolderKeepsNothingHalfWritten()
    {
        const QString folder = fileIn("locked");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/reti.op";
        write(path, "22201,I TIM\r\n");
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        OperatorNames = {OperatorEntry::of(u"26201", "T-Mobile D")};
        const bool saved = Modulo1::SaveOperatorFile(path);
        // Given back before the checks, because QSKIP and a failing QCOMPARE leave the function at
        // once and the folder would stay locked.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (saved)
            QSKIP("the folder stayed writable (running as root)");
        QCOMPARE(read(path), QByteArray("22201,I TIM\r\n"));
    }

    void cachePathIsInTheProgramFolder()
    {
        QCOMPARE(QFileInfo(Modulo1::OperatorCachePath()).fileName(), QStringLiteral("reti.op"));
        QCOMPARE(QFileInfo(Modulo1::OperatorCachePath()).absolutePath(), QFileInfo(TestSupport::freshProgramFolder()).absoluteFilePath());
    }
};

QTEST_GUILESS_MAIN(tst_operator_cache_file)
#include "tst_operator_cache_file.moc"
