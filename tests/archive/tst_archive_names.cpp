// Names and paths of the SMS archive: the user's folder names, the folder
// test of a path, free file names, the names made from contact names on
// disk and on the phone, and the one place where a key becomes a host path
// (never outside the archive root).

#include "archive_fixtures.h"

#include "core/app_settings.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/phone_archive_folders.h"

#include <QFile>
#include <QTest>

using namespace ArchiveFixtures;

// Checks the naming rules of the archive as tables of inputs and expected answers: a test function
// reads the columns its "_data" twin fills and runs once for each row. Most cases are pure string
// work, but the free-name tests write files into the archive first, because their answers depend
// on what is on the disk. Some tables show where disk and phone differ, or where one function lets
// a name pass that another refuses.
class tst_archive_names : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each row of a table too. The free-name tests count on it: they
    // expect "Office (1).smi" to be free although an earlier row has written it.
    void init() { resetArchiveState(); }

    // "safe" is the answer for the name as it stands, "fixed" the name after repair, with one "#"
    // for each unsafe character, so the length stays the same.
    void safeFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("plain") << "Work 2004" << true << "Work 2004";
        QTest::newRow("apostrophe") << "Anna's" << false << "Anna#s";
        // Ten unsafe characters between eleven letters give ten "#".
        QTest::newRow("every unsafe one") << "a\\b/c:d*e?f\"g<h>i|j'k" << false << "a#b#c#d#e#f#g#h#i#j#k";
        // Two dots pass here, as only single characters are judged; as a level of a key they are
        // refused by ArchiveHostPath.
        QTest::newRow("dots stay") << ".." << true << "..";
        // QStringLiteral keeps the NUL and what follows it; a plain literal would reach the column
        // cut to "Anna". The five characters after "B" become five "#".
        QTest::newRow("control characters, NUL included")
            << QStringLiteral("Anna\0Rossi\tB\x01\x1F\x7F\r\n") << false << "Anna#Rossi#B#####";
        QTest::newRow("letters of any script stay") << "Αλέξης Дмитрий €" << true << "Αλέξης Дмитрий €";
    }
    void safeFileName()
    {
        QFETCH(QString, name);
        // A copy, since the function works on its argument in place and the row's name is needed
        // again below.
        QString unfixed = name;
        QTEST(Modulo1::SafeFileName(unfixed, false), "safe");
        // With false the function only judges: even an unsafe name comes back unchanged.
        QCOMPARE(unfixed, name);
        QString fixed = name;
        // With true the answer is true for the unsafe rows as well, because the name has been
        // repaired by then.
        QVERIFY(Modulo1::SafeFileName(fixed, true));
        QTEST(fixed, "fixed");
    }

    // A path belongs to a folder only when everything before its last separator is that folder, so
    // a file in a subfolder does not count.
    void joinPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("joined");
        QTest::newRow("file in \\in") << "\\in\\Office (1).smi" << "\\in" << true;
        QTest::newRow("\\in in the root") << "\\in" << "" << true;
        QTest::newRow("phone file") << "SMS/Inbox/Office (04711).smi" << "SMS/Inbox" << true;
        QTest::newRow("in a subfolder") << "\\in\\Work\\x.smi" << "\\in" << false;
        QTest::newRow("other folder") << "\\out\\x.smo" << "\\in" << false;
        QTest::newRow("case counts") << "\\In\\x.smi" << "\\in" << false;
        // The last of the two backslashes separates the name, which leaves "\" as the folder, not
        // the empty text.
        QTest::newRow("file of the root") << "\\\\x.smi" << "\\" << true;
        QTest::newRow("no separator") << "x.smi" << "" << true;
        // Slash and backslash count as the same separator, on both sides of the comparison.
        QTest::newRow("mixed separators, phone") << "SMS/Inbox\\a.smi" << "SMS\\Inbox" << true;
    }
    void joinPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QTEST(Modulo1::JoinPath(path, folder), "joined");
    }

    // A path that is free comes back as it is; one in use gets the first free number in brackets.
    void uniqueFileName_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("unique");
        QTest::newRow("free") << QStringList{} << "\\in\\Office (1).smi" << "\\in\\Office (1).smi";
        QTest::newRow("counted up") << QStringList{"\\in\\Office (1).smi"} << "\\in\\Office (1).smi"
                                    << "\\in\\Office (2).smi";
        QTest::newRow("skips used") << QStringList{"\\in\\Office (1).smi", "\\in\\Office (2).smi"}
                                    << "\\in\\Office (1).smi" << "\\in\\Office (3).smi";
        // A number this long is not counted up: it stays as part of the name and a new bracket
        // goes behind it.
        QTest::newRow("bracket far back") << QStringList{"\\in\\Office (12345).smi"} << "\\in\\Office (12345).smi"
                                          << "\\in\\Office (12345) (1).smi";
        QTest::newRow("no bracket") << QStringList{"\\in\\x.smi"} << "\\in\\x.smi" << "\\in\\x (1).smi";
    }
    void uniqueFileName()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, path);
        // The files must be there before the question is asked, since the answer depends on the
        // disk.
        for (const QString &key : existing)
            writeArchiveFile(key, "x");
        QTEST(Modulo1::UniqueFileName(path), "unique");
    }

    // The numbered names of one contact: the first free number, remembered
    // so each name costs a look at one or two names; a file made outside
    // the program is still passed over, a number freed by anyone (the
    // program's deletion or move, another program) is taken again, and a
    // name not written after all is offered again.
    void numberedNamesAreRemembered()
    {
        const QString base = QStringLiteral("\\in\\Office");
        const auto next = [&] { return Modulo1::FirstFreeNumberedName(base, QStringLiteral(".smi")); };
        QCOMPARE(next(), QStringLiteral("\\in\\Office (1).smi"));
        QCOMPARE(next(), QStringLiteral("\\in\\Office (1).smi"));   // not written: offered again
        // Three files appear without a name being asked for in between, so the remembered place is
        // behind the disk and the next answer must step over all three.
        for (int n = 1; n <= 3; ++n)
            writeArchiveFile(QStringLiteral("\\in\\Office (%1).smi").arg(n), "x");
        QCOMPARE(next(), QStringLiteral("\\in\\Office (4).smi"));
        writeArchiveFile(QStringLiteral("\\in\\Office (4).smi"), "x");
        writeArchiveFile(QStringLiteral("\\in\\Office (5).smi"), "made outside");
        // Number 4 was offered and written, 5 came from elsewhere; both are passed over.
        QCOMPARE(next(), QStringLiteral("\\in\\Office (6).smi"));
        // Another series counts on its own.
        QCOMPARE(Modulo1::FirstFreeNumberedName(base, QStringLiteral(".smo")), QStringLiteral("\\in\\Office (1).smo"));
        // This opens a gap below the highest number, and the gap has to be found although the
        // series had already been taken to 6.
        QFile::remove(Modulo1::ArchiveHostPath(QStringLiteral("\\in\\Office (2).smi")));
        QCOMPARE(next(), QStringLiteral("\\in\\Office (2).smi"));
        writeArchiveFile(QStringLiteral("\\in\\Office (2).smi"), "x");
        // With the gap closed the answer goes back to 6, not 3, because 3, 4 and 5 still exist.
        QCOMPARE(next(), QStringLiteral("\\in\\Office (6).smi"));
        // Dropping the memory must not change an answer: files 1 to 5 on the disk lead to 6 again.
        Modulo1::ForgetNumberedNames();
        QCOMPARE(next(), QStringLiteral("\\in\\Office (6).smi"));
    }

    // Both kinds of separator become "/" below the root, and a key with a level of "." or ".." or
    // with a NUL gets no path at all.
    void hostPathStaysInsideTheRoot_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("host");   // relative to the root; "-" for none
        QTest::newRow("file") << "\\in\\a.smi" << "/in/a.smi";
        // The two leading backslashes fold into one slash.
        QTest::newRow("root file") << "\\\\a.smi" << "/a.smi";
        QTest::newRow("root") << "" << "";
        QTest::newRow("phone separators too") << "\\Work/2004\\a.smo" << "/Work/2004/a.smo";
        // One level down and two up would end above the root.
        QTest::newRow("up and out") << "\\in\\..\\..\\x.smi" << "-";
        QTest::newRow("up with slashes") << "/in/../../x.smi" << "-";
        QTest::newRow("dot level") << "\\.\\x.smi" << "-";
        QTest::newRow("dots inside a name are a name") << "\\in\\a..b (1).smi" << "/in/a..b (1).smi";
        // The NUL is added as a QChar, because a literal would end at it and the row would test a
        // harmless key.
        QTest::newRow("NUL") << QString("\\in\\a") + QChar(0) + "b" << "-";
    }
    void hostPathStaysInsideTheRoot()
    {
        QFETCH(QString, key);
        QFETCH(QString, host);
        const QString root = AppSettings.SMSArcDir;
        // The "-" is needed because an empty "host" already stands for the root itself.
        QCOMPARE(Modulo1::ArchiveHostPath(key), host == u"-" ? QString() : root + host);
    }

    // The same contact name can give two file names, as the phone's rule is stricter than the
    // disk's.
    void namesFromContacts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("phone");
        QTest::newRow("plain") << "Office" << "Office" << "Office";
        QTest::newRow("number") << "+39123" << "+39123" << "+39123";
        QTest::newRow("colon and slash") << "A:B/C" << "A#B#C" << "A#B#C";
        // With its separators turned into "#" the text is one single name, so it can no longer
        // climb out of a folder.
        QTest::newRow("backslash never a folder") << "..\\..\\evil" << "..#..#evil" << "..#..#evil";
        // The disk name puts "#" for each control character, while the phone name leaves them out.
        QTest::newRow("control characters") << "a\tb\nc" << "a#b#c" << "abc";
        QTest::newRow("accents kept on disk, dropped on the phone") << "Niccolò" << "Niccolò" << "Niccol";
    }
    void namesFromContacts()
    {
        QFETCH(QString, name);
        QTEST(Modulo1::DiskNamePart(name), "disk");
        QTEST(Modulo1::PhoneNamePart(name), "phone");
    }

    void phoneNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("file") << "Office (04711).smi" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        QTest::newRow("control") << "a\rb" << false;
    }
    // What a phone's listing hands over reaches the archive only as a plain
    // name, whatever reader made the listing.
    void phoneNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        PhoneFiles phone;
        phone.addFolder(QStringLiteral("SMS"));
        // The row goes straight into the simulated listing, so names that no real file could bear
        // can be tried too.
        phone.extraRows.append(QStringLiteral("F"), name, {}, {}, {});
        FolderListing listing;
        // The result is the number of entries taken over: a name that is not plain is left out,
        // not repaired.
        QCOMPARE(Modulo1::ListFlexSubfolders(QStringLiteral("SMS"), QStringLiteral("F"), listing), plain ? 1 : 0);
        if (plain)
            QCOMPARE(listing.at(FolderListing::Name, 0), name);
    }

    // The stamp is year, month, day, hour, minute and second in two digits each, then "00":
    // 2004-06-15 10:15:00 gives 04 06 15 10 15 00 00.
    void phoneStamps_data()
    {
        QTest::addColumn<QString>("modified");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("local") << "20040615T101500" << "04061510150000";
        // Rome is two hours ahead of universal time in June.
        QTest::newRow("universal") << "20040615T101500Z" << "04061512150000";
        // Text of another form is not refused: it loses its first two characters and gets "00" at
        // the end.
        QTest::newRow("other form, cut as the phone gives it") << "2004-06-15" << "04-06-1500";
    }
    void phoneStamps()
    {
        QFETCH(QString, modified);
        QTEST(Modulo1::PhoneListingStamp(modified), "stamp");
    }
};

// No window is needed, so the test runs on a plain core application. The ".moc" include below is
// required because the Q_OBJECT class stands in a source file.
QTEST_GUILESS_MAIN(tst_archive_names)
#include "tst_archive_names.moc"
