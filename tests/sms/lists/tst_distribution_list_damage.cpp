// A damaged or hostile "distrib.lst": a header counting more members than
// the file holds, a file cut inside a record, names without blank padding,
// random bytes. The lists before the damage are kept, the user is told once
// per load, and the next save keeps the damaged file as distrib.lst.bak
// before it replaces it (or, when no copy can be made, replaces nothing).

#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "sms/archive/distribution_list_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

QString listPath()
{
    return AppPaths::programFile(QStringLiteral("distrib.lst"));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray header(quint8 count, const QByteArray &name)
{
    return char(count) + name.leftJustified(16, ' ', true) + QByteArray(32, '\0');
}

QByteArray memberRecord(const QByteArray &name, const QByteArray &number)
{
    return char(0) + name.leftJustified(16, ' ', true) + number.leftJustified(30, ' ', true) + QByteArray(2, '\0');
}

} // namespace

class tst_distribution_list_damage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

private slots:
    void init()
    {
        TestSupport::freshProgramFolder();
        DistributionLists.clear();
        Modulo1::DistributionListsDamaged = false;
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
    }
    void cleanup() { prompts.reset(); }

    void damagedFiles_data();
    void damagedFiles();
    void wholeFileIsNotReported();
    void saveKeepsTheDamagedFile();
    void noCopyNoSave();
    void namesWithoutPadding();
    void randomBytes();
};

void tst_distribution_list_damage::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<int>("lastMembers");
    const QByteArray first = header(1, "First") + memberRecord("Anna", "111");
    QTest::newRow("a count larger than the file")
        << first + header(255, "Second") + memberRecord("Bob", "222") << QStringList{"First", "Second"} << 1;
    QTest::newRow("cut inside a member") << first + header(2, "Second") + memberRecord("Bob", "222").left(30)
                                         << QStringList{"First", "Second"} << 0;
    QTest::newRow("cut inside a header") << first + header(0, "Second").left(10) << QStringList{"First"} << 1;
    QTest::newRow("one octet") << QByteArray(1, '\x05') << QStringList{} << 0;
}

void tst_distribution_list_damage::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lists);
    writeFile(listPath(), content);
    QVERIFY(!Modulo1::LoadDistributionLists());
    QVERIFY(Modulo1::DistributionListsDamaged);
    QStringList names;
    for (const DistributionList &list : DistributionLists)
        names << vb::Trim(list.Nome);
    QCOMPARE(names, lists);
    if (!lists.isEmpty()) {
        QCOMPARE(DistributionLists.first().Membri.first().Numero, vb::FixedWidth(QStringLiteral("111"), 30));
        QTEST(int(DistributionLists.last().Membri.size()), "lastMembers");
    }
    // The user is told, once, with the program's title.
    Modulo1::ReportDistributionFileDamage();
    QCOMPARE(prompts->shown.size(), 1);
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Warning);
    QVERIFY(prompts->shown[0].text.contains(QStringLiteral("distrib.lst")));
    QVERIFY(prompts->shown[0].text.contains(QStringLiteral("damaged")));
}

void tst_distribution_list_damage::wholeFileIsNotReported()
{
    writeFile(listPath(), header(1, "Whole") + memberRecord("Anna", "111"));
    QVERIFY(Modulo1::LoadDistributionLists());
    QVERIFY(!Modulo1::DistributionListsDamaged);
    Modulo1::ReportDistributionFileDamage();
    QVERIFY(prompts->shown.isEmpty());
    // A missing file is no damage either.
    QFile::remove(listPath());
    QVERIFY(!Modulo1::LoadDistributionLists());
    QVERIFY(!Modulo1::DistributionListsDamaged);
    // A whole file replaced leaves no copy behind.
    QVERIFY(Modulo1::SaveDistributionLists());
    writeFile(listPath(), header(0, "Whole"));
    QVERIFY(Modulo1::SaveDistributionLists());
    QVERIFY(!QFile::exists(listPath() + QStringLiteral(".bak")));
}

void tst_distribution_list_damage::saveKeepsTheDamagedFile()
{
    const QByteArray damaged = header(1, "First") + memberRecord("Anna", "111") + header(9, "Second")
                               + memberRecord("Bob", "222") + QByteArray("tail");
    writeFile(listPath(), damaged);
    QVERIFY(!Modulo1::LoadDistributionLists());
    QCOMPARE(DistributionLists.size(), 2);

    QVERIFY(Modulo1::SaveDistributionLists());
    QCOMPARE(readFile(listPath() + QStringLiteral(".bak")), damaged);
    // The lists read are all in the new, whole file.
    const QByteArray saved = readFile(listPath());
    QCOMPARE(saved.size(), 4 * 49);
    QCOMPARE(saved, header(1, "First") + memberRecord("Anna", "111") + header(1, "Second") + memberRecord("Bob", "222"));
    QVERIFY(Modulo1::LoadDistributionLists());
}

void tst_distribution_list_damage::noCopyNoSave()
{
    const QByteArray damaged = header(3, "Only") + memberRecord("Anna", "111");
    writeFile(listPath(), damaged);
    QVERIFY(!Modulo1::LoadDistributionLists());
    QVERIFY(QDir().mkpath(listPath() + QStringLiteral(".bak")));
    QVERIFY(!Modulo1::SaveDistributionLists());
    QCOMPARE(readFile(listPath()), damaged);
    QDir(listPath() + QStringLiteral(".bak")).removeRecursively();
}

// Names filling their field to the last octet, or padded with NUL octets
// instead of blanks, read whole and padded with blanks.
void tst_distribution_list_damage::namesWithoutPadding()
{
    const QByteArray fullName = "Sixteen letters!";
    QCOMPARE(fullName.size(), 16);
    QByteArray nulPadded = char(1) + QByteArray("Team", 4) + QByteArray(12, '\0') + QByteArray(32, '\0');
    QByteArray member = char(0) + fullName + QByteArray("+3934712345678901234567890123456", 30) + QByteArray(2, '\0');
    writeFile(listPath(), header(1, fullName) + member + nulPadded + memberRecord("Bob", "2"));
    QVERIFY(Modulo1::LoadDistributionLists());
    QCOMPARE(DistributionLists.size(), 2);
    QCOMPARE(DistributionLists[0].Nome, vb::FixedWidth(QString::fromLatin1(fullName), 30));
    QCOMPARE(DistributionLists[0].Membri[0].Nome, QString::fromLatin1(fullName));
    QCOMPARE(DistributionLists[0].Membri[0].Numero, QStringLiteral("+39347123456789012345678901234"));
    QCOMPARE(DistributionLists[1].Nome, vb::FixedWidth(QStringLiteral("Team"), 30));
}

// Whatever the bytes, the reader keeps every text at its width and every
// list within the count octet.
void tst_distribution_list_damage::randomBytes()
{
    QRandomGenerator random(21);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random.bounded(1, 600)), '\0');
        for (char &c : bytes)
            c = char(random.bounded(256));
        QList<DistributionList> lists;
        Modulo1::ReadDistributionLists(bytes, lists);
        QVERIFY(lists.size() <= bytes.size() / 49);
        for (const DistributionList &list : lists) {
            QCOMPARE(list.Nome.size(), 30);
            QVERIFY(list.Membri.size() <= 255);
            for (const DistributionMember &m : list.Membri) {
                QCOMPARE(m.Nome.size(), 16);
                QCOMPARE(m.Numero.size(), 30);
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_distribution_list_damage)
#include "tst_distribution_list_damage.moc"
