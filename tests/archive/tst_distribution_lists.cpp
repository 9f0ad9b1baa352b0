// The distribution-list file "distrib.lst": 49-octet records byte for byte,
// the round trip and its 16-character list names, damaged and hostile
// files, the 255-member limit, and a save that never leaves a cut file;
// Greek, Cyrillic and Polish names in the UTF-8 form.

#include "archive_fixtures.h"
#include "full_disk.h"

#include "sms/archive/distribution_list_file.h"

#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

// The one place that names the file, so that the helpers and the tests look at the same path.
QString listPath()
{
    return AppPaths::programFile(QStringLiteral("distrib.lst"));
}

// Reads the file past the loader, so the format is checked on its own octets. A file that cannot
// be opened gives an empty array, the same as an empty file.
QByteArray fileBytes()
{
    QFile file(listPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing cuts the old content, and the file is closed when the helper returns, before
// a test loads it.
void writeBytes(const QByteArray &bytes)
{
    QFile file(listPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The texts get the fixed widths the loader gives back, 16 and 30, so loaded members can be
// compared directly. The braces follow the order of the fields, flag first, not that of the
// parameters.
DistributionMember member(const QString &name, const QString &number, qint16 tipo = 0, quint8 flag = 0)
{
    return {flag, vb::FixedWidth(name, 16), vb::FixedWidth(number, 30), tipo};
}

// A list name is 30 wide in memory although the file keeps only 16 characters of it.
DistributionList list(const QString &name, const QList<DistributionMember> &members)
{
    return {vb::FixedWidth(name, 30), members};
}

// One member record: 1 + 16 + 30 + 2 = 49 octets. The type goes low octet first, so -2 becomes FE
// FF. leftJustified does not cut, so a longer name or number would make the record too long.
QByteArray memberBytes(quint8 flag, const QByteArray &name, const QByteArray &number, qint16 tipo)
{
    return char(flag) + name.leftJustified(16, ' ') + number.leftJustified(30, ' ') + char(tipo & 0xFF)
           + char((quint16(tipo) >> 8) & 0xFF);
}

} // namespace

// Saves lists and checks the raw octets, or writes raw octets and checks the lists the loader
// makes of them; only the round trips use both directions. The lists live in the global
// DistributionLists, which both save and load work on, so a test clears or replaces it between the
// two steps. The failure tests compare the file before and after a refused save, since the old
// lists have to survive it.
class tst_distribution_lists : public QObject
{
    Q_OBJECT

private slots:
    // Also runs before each table row. The first test relies on it, as it expects no list file to
    // be there.
    void init() { resetArchiveState(); }

    void noFile()
    {
        // A list left in memory shows that a failed load empties the lists instead of keeping the
        // old ones.
        DistributionLists << list(QStringLiteral("stale"), {});
        QVERIFY(!Modulo1::LoadDistributionLists());
        QVERIFY(DistributionLists.isEmpty());
        // A file of no octets counts as not loaded, just like a missing one.
        writeBytes(QByteArray());
        QVERIFY(!Modulo1::LoadDistributionLists());
    }

    void byteForByte()
    {
        DistributionLists = {list(QStringLiteral("Friends"),
                                  {member(QStringLiteral("Anna"), QStringLiteral("+39347"), 1, 0),
                                   member(QStringLiteral("Müller"), QStringLiteral("555"), -2, 7)})};
        QVERIFY(Modulo1::SaveDistributionLists());
        const QByteArray bytes = fileBytes();
        // Three records of 49 octets: the header and two members.
        QCOMPARE(bytes.size(), 147);
        // The header opens with the number of member records that follow it.
        QCOMPARE(quint8(bytes.at(0)), quint8(2));
        QCOMPARE(bytes.mid(1, 16), QByteArray("Friends         "));
        // The rest of the header, where a member has its number and type, is NUL, while the name
        // before it is padded with blanks.
        QCOMPARE(bytes.mid(17, 32), QByteArray(32, '\0'));
        QCOMPARE(bytes.mid(49, 49), memberBytes(0, "Anna", "+39347", 1));
        // The letter ü takes one octet here, so the name field keeps its 16 octets.
        QCOMPARE(bytes.mid(98, 49), memberBytes(7, "M\xFCller", "555", -2));   // Windows-1252
    }

    void roundTrip()
    {
        const QString longName = QStringLiteral("Twenty characters!!!");
        QCOMPARE(longName.size(), 20);
        // The empty list stands in the middle on purpose: its header counts 0 members, so the
        // record right after it must be read as the next header.
        DistributionLists = {list(longName, {member(QStringLiteral("A"), QStringLiteral("1"), 1, 3)}),
                             list(QStringLiteral("Empty"), {}),
                             list(QStringLiteral("Last"), {member(QStringLiteral("B"), QStringLiteral("2"))})};
        QVERIFY(Modulo1::SaveDistributionLists());
        // Without this the checks below could pass on the lists still in memory.
        DistributionLists.clear();
        QVERIFY(Modulo1::LoadDistributionLists());
        QCOMPARE(DistributionLists.size(), 3);
        // The file keeps "Twenty character", the first 16 of 20 characters, and loading pads it to
        // 30 again.
        QCOMPARE(DistributionLists.at(0).Nome, vb::FixedWidth(longName.left(16), 30));
        QCOMPARE(DistributionLists.at(0).Membri.size(), 1);
        const DistributionMember &m = DistributionLists.at(0).Membri.first();
        QCOMPARE(m.Flag, quint8(3));
        QCOMPARE(m.Nome, vb::FixedWidth(QStringLiteral("A"), 16));
        QCOMPARE(m.Numero, vb::FixedWidth(QStringLiteral("1"), 30));
        QCOMPARE(m.Tipo, qint16(1));
        QCOMPARE(DistributionLists.at(1).Membri.size(), 0);
        QCOMPARE(vb::Trim(DistributionLists.at(2).Nome), QStringLiteral("Last"));
    }

    // Names Windows-1252 cannot hold: the file takes the UTF-8 form (the
    // mark, then records of 141 octets) and every character comes back.
    void everyCharacterComesBack()
    {
        const QString greek = u"\u039D\u03AF\u03BA\u03BF\u03C2 \u03A0\u03B1\u03C0\u03C0\u03AC\u03C2"_qs;
        const QString cyrillic = u"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432"_qs;
        const QString listName = u"\u0394\u03BF\u03C5\u03BB\u03B5\u03B9\u03AC \u0141\u00F3d\u017A 5\u20AC;^\\x!"_qs;
        QCOMPARE(listName.size(), 20);
        DistributionLists = {list(listName, {member(greek, QStringLiteral("+306912345678"), 1, 3),
                                             member(cyrillic, QStringLiteral("+74951234567"), -2, 0)}),
                             list(QStringLiteral("Empty"), {})};
        QVERIFY(Modulo1::SaveDistributionLists());
        const QByteArray bytes = fileBytes();
        // Four records, two headers and two members, after the three octets of the mark. A record
        // is 1 + 48 + 90 + 2 = 141 octets, three for each character of the text fields. The form
        // holds for the whole file, so the plain "Empty" header is as long as the others.
        QCOMPARE(bytes.size(), 3 + 4 * 141);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(quint8(bytes.at(3)), quint8(2));
        // Skips the mark, the first header and the member's flag. The Greek name has 12 characters
        // in 23 octets, and blanks fill the field up to 48.
        QCOMPARE(bytes.mid(3 + 141 + 1, 48), greek.toUtf8().leftJustified(48, ' '));
        // The type follows flag, name and number: 1 + 48 + 90 = 139.
        QCOMPARE(bytes.mid(3 + 141 + 139, 2), QByteArray("\x01\x00", 2));
        DistributionLists.clear();
        QVERIFY(Modulo1::LoadDistributionLists());
        QCOMPARE(DistributionLists.size(), 2);
        // The limit of 16 counts characters, not octets: the part kept here takes 28 octets in
        // UTF-8.
        QCOMPARE(DistributionLists.at(0).Nome, vb::FixedWidth(listName.left(16), 30));
        QCOMPARE(DistributionLists.at(0).Membri.size(), 2);
        QCOMPARE(DistributionLists.at(0).Membri.at(0).Nome, vb::FixedWidth(greek, 16));
        QCOMPARE(DistributionLists.at(0).Membri.at(0).Flag, quint8(3));
        QCOMPARE(DistributionLists.at(0).Membri.at(1).Nome, vb::FixedWidth(cyrillic, 16));
        QCOMPARE(DistributionLists.at(0).Membri.at(1).Numero, vb::FixedWidth(QStringLiteral("+74951234567"), 30));
        QCOMPARE(DistributionLists.at(0).Membri.at(1).Tipo, qint16(-2));
        QCOMPARE(vb::Trim(DistributionLists.at(1).Nome), QStringLiteral("Empty"));
    }

    // "whole" is the loader's answer, "lastMembers" the size of the last list. A false answer does
    // not mean empty lists: what was read before the damage stays.
    void damagedFilesKeepWhatWasRead_data()
    {
        const QByteArray header = char(1) + QByteArray("First").leftJustified(16, ' ') + QByteArray(32, '\0');
        const QByteArray m = memberBytes(0, "Anna", "123", 0);
        const QByteArray second = char(3) + QByteArray("Second").leftJustified(16, ' ') + QByteArray(32, '\0');
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("lists");
        QTest::addColumn<int>("lastMembers");
        QTest::newRow("whole") << header + m << true << 1 << 1;
        // The second header promises three members and one follows; the list is kept with that
        // one.
        QTest::newRow("counts more members than follow") << header + m + second + m << false << 2 << 1;
        // The 20 octets at the end are no full record, so the second list stays without members.
        QTest::newRow("cut inside a record") << header + m + second + m.left(20) << false << 2 << 0;
        // A record of NULs in place of a header is passed over and does not count as damage.
        QTest::newRow("NUL name where a header should be")
            << QByteArray(49, '\0') + header + m << true << 1 << 1;
        const QByteArray utf8Header = "\xEF\xBB\xBF\x02" + QByteArray("First").leftJustified(48, ' ') + QByteArray(92, '\0');
        const QByteArray utf8Anna = char(0) + QByteArray("Anna").leftJustified(48, ' ') + QByteArray("123").leftJustified(90, ' ')
                                    + QByteArray(2, '\0');
        // D0 opens a sequence of two octets, and a blank cannot be the second one, so the field is
        // not valid UTF-8. The record still has its full 141 octets, so only the name is wrong.
        const QByteArray utf8Broken = char(0) + QByteArray("\xD0 x").leftJustified(48, ' ') + QByteArray(92, ' ');
        QTest::newRow("UTF-8 form, a name of no UTF-8") << utf8Header + utf8Anna + utf8Broken << false << 1 << 1;
    }
    void damagedFilesKeepWhatWasRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, lists);
        writeBytes(content);
        QTEST(Modulo1::LoadDistributionLists(), "whole");
        // Has to come before the lines below: a mismatch leaves the test here, and first() and
        // last() need a list to exist.
        QCOMPARE(DistributionLists.size(), lists);
        QCOMPARE(vb::Trim(DistributionLists.first().Nome), QStringLiteral("First"));
        QCOMPARE(DistributionLists.first().Membri.first().Nome, vb::FixedWidth(QStringLiteral("Anna"), 16));
        QTEST(int(DistributionLists.last().Membri.size()), "lastMembers");
    }

    void namesWithoutPadding()
    {
        // A name ending in NUL octets (written by another program) reads up
        // to the first NUL, padded with blanks.
        QByteArray header = char(1) + QByteArray("Team\0\0\0\0\0\0\0\0\0\0\0\0", 16) + QByteArray(32, '\0');
        // The explicit length 6 keeps the NUL and the "xx" behind it, which must not show up in
        // the loaded name.
        QByteArray m = char(0) + QByteArray("Bob\0xx", 6).leftJustified(16, '\0') + QByteArray("42").leftJustified(30, '\0')
                       + QByteArray(2, '\0');
        writeBytes(header + m);
        QVERIFY(Modulo1::LoadDistributionLists());
        QCOMPARE(DistributionLists.first().Nome, vb::FixedWidth(QStringLiteral("Team"), 30));
        QCOMPARE(DistributionLists.first().Membri.first().Nome, vb::FixedWidth(QStringLiteral("Bob"), 16));
        QCOMPARE(DistributionLists.first().Membri.first().Numero, vb::FixedWidth(QStringLiteral("42"), 30));
    }

    void tooManyMembersLeavesTheFile()
    {
        // Stands before the saves so that the message of the refused one is collected and can be
        // compared.
        Prompts::ScriptedPrompts prompts;
        DistributionLists = {list(QStringLiteral("Small"), {member(QStringLiteral("A"), QStringLiteral("1"))})};
        QVERIFY(Modulo1::SaveDistributionLists());
        const QByteArray saved = fileBytes();
        QList<DistributionMember> many;
        // 256 members are one more than the single count octet of a header can hold.
        for (int i = 0; i < 256; ++i)
            many << member(QString::number(i), QString::number(i));
        DistributionLists << list(QStringLiteral("Big"), many);
        QVERIFY(!Modulo1::SaveDistributionLists());
        // The refusal covers the whole save: the small list, which would fit, is not written anew
        // either.
        QCOMPARE(fileBytes(), saved);
        QCOMPARE(prompts.messages(),
                 QStringList{"The distribution list \"Big\" has more than 255 members and cannot be saved. "
                             "The lists saved before are kept."});
        // 255 members fit.
        DistributionLists.last().Membri.removeLast();
        QVERIFY(Modulo1::SaveDistributionLists());
        // The small list takes two records, octets 0 to 97, so the count of "Big" is at 98.
        QCOMPARE(quint8(fileBytes().at(98)), quint8(255));
    }

    void saveReplacesInOneStep()
    {
        DistributionLists = {list(QStringLiteral("One"), {})};
        QVERIFY(Modulo1::SaveDistributionLists());
        DistributionLists = {list(QStringLiteral("Two"), {})};
        QVERIFY(Modulo1::SaveDistributionLists());
        // Only the list file is left in the folder: no temporary file stays.
        const QStringList left = QDir(AppPaths::programFolder()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.filter(QStringLiteral("distrib")), QStringList{"distrib.lst"});
        // The name starts behind the count octet, and the second save has replaced the first list,
        // not added to it.
        QCOMPARE(fileBytes().mid(1, 3), QByteArray("Two"));

        // A place that cannot take the file: the save says so.
        QFile::remove(listPath());
        // A folder with the file's name cannot be replaced by a file, so the save has to fail.
        QVERIFY(QDir().mkpath(listPath()));
        QVERIFY(!Modulo1::SaveDistributionLists());
        // The failed save must leave what stands in its place untouched.
        QVERIFY(QFileInfo(listPath()).isDir());
        QDir(listPath()).removeRecursively();
    }

    // A full disk: the save says it failed and "distrib.lst" keeps every
    // octet of the lists saved before.
    void saveOnAFullDiskKeepsTheLists()
    {
        // Set up on the folder that holds the list file, but filled only after the first save,
        // which needs the room.
        TestSupport::FullDisk disk(AppPaths::programFolder());
        DistributionLists = {list(QStringLiteral("Friends"), {member(QStringLiteral("Anna"), QStringLiteral("+39347"))})};
        QVERIFY(Modulo1::SaveDistributionLists());
        const QByteArray saved = fileBytes();
        // One header and one member, 2 × 49 octets; the lists of the second save would need 196.
        QCOMPARE(saved.size(), 98);
        disk.fill();
        DistributionLists << list(QStringLiteral("Work"), {member(QStringLiteral("Bea"), QStringLiteral("+39348"))});
        QVERIFY2(!Modulo1::SaveDistributionLists(), disk.how());
        QCOMPARE(fileBytes(), saved);
        // Loading replaces the two lists in memory with the one on the disk, which shows that the
        // kept file is still readable as well as unchanged.
        QVERIFY(Modulo1::LoadDistributionLists());
        QCOMPARE(DistributionLists.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_distribution_lists)
#include "tst_distribution_lists.moc"
