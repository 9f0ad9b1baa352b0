// Finding the phone's own SMS archive folder and making its subfolders,
// on the simulated phones' file systems of each family.

#include "obex_fixture.h"

#include "obex/obex_state.h"
#include "obex/sms_archive_folder.h"
#include "link/link_state.h"

#include <QTest>

using LinkFixture::Kind;
using ObexFixture::ModelPhoneOnLink;

class tst_sms_archive_folder : public QObject
{
    Q_OBJECT

private slots:
    void init() { SmsArchiveFolder.clear(); }
    void found_data();
    void found();
    void notFound_data();
    void notFound();
    void nothingWithoutFlexMemory();
};

void tst_sms_archive_folder::found_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Kind>("kind");
    // The S55 lists "sms" in the root: taken as listed.
    QTest::newRow("S55") << 11 << "s55" << "sms" << Kind::Serial;
    QTest::newRow("C60") << 14 << "c60" << "SMS Archive" << Kind::Socket;
    QTest::newRow("S65") << 22 << "s65" << "Data/SMS Archive" << Kind::Serial;
}

void tst_sms_archive_folder::found()
{
    QFETCH(int, model);
    QFETCH(QString, profile);
    QFETCH(QString, folder);
    QFETCH(Kind, kind);
    ObexFixture::reset(model);
    ModelPhoneOnLink link(kind, profile);
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.05, link.obex);
    auto &fs = link.obex.files();
    // An Inbox that is there already is kept with what it holds.
    auto *archive = fs.find(folder.split(u'/'));
    auto *inbox = archive->child(QStringLiteral("Inbox"));
    fs.addFile(inbox ? inbox : fs.addFolder(archive, QStringLiteral("Inbox")), QStringLiteral("a.smi"), "x");
    QVERIFY(ModuloMMC::FindSmsArchiveFolder());
    QCOMPARE(SmsArchiveFolder, folder);
    QCOMPARE(fs.entries(folder), (QStringList{"Inbox/", "Sent/", "Draft/"}));
    QCOMPARE(fs.entries(folder + QStringLiteral("/Inbox")), QStringList{"a.smi"});
    QVERIFY(!ObexConnessoFB);
    QVERIFY(ObexMode);
}

void tst_sms_archive_folder::notFound_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("change");
    // The C60 looks for "SMS ARCHIVE" only: a folder "SMS" is not it.
    QTest::newRow("C60 with SMS only") << 14 << "c60" << "rename SMS Archive:SMS";
    // A file of the name is not the folder.
    QTest::newRow("C60 with a file of the name") << 14 << "c60" << "file SMS Archive";
    // The S65 looks in Data, not in the root.
    QTest::newRow("S65 with it in the root") << 22 << "s65" << "root SMS Archive";
    // A root that lists nothing.
    QTest::newRow("S55 empty root") << 11 << "s55" << "empty";
}

void tst_sms_archive_folder::notFound()
{
    QFETCH(int, model);
    QFETCH(QString, profile);
    QFETCH(QString, change);
    ObexFixture::reset(model);
    ModelPhoneOnLink link(Kind::Serial, profile);
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.05, link.obex);
    auto &fs = link.obex.files();
    const auto removeAll = [&](PhoneSim::PhoneFileSystem::Node *folder) {
        while (!folder->children.empty())
            fs.remove(folder->children.front().get());
    };
    if (change.startsWith(u"rename")) {
        fs.move(fs.find({"SMS Archive"}), fs.root(), QStringLiteral("SMS"));
    } else if (change.startsWith(u"file")) {
        fs.remove(fs.find({"SMS Archive"}));
        fs.addFile(fs.root(), QStringLiteral("SMS Archive"), "not a folder");
    } else if (change.startsWith(u"root")) {
        fs.move(fs.find({"Data", "SMS Archive"}), fs.root(), QStringLiteral("SMS Archive"));
    } else {
        removeAll(fs.root());
    }
    const QStringList before = fs.entries(QString());
    SmsArchiveFolder = QStringLiteral("as before");
    QVERIFY(!ModuloMMC::FindSmsArchiveFolder());
    QCOMPARE(SmsArchiveFolder, QStringLiteral("as before"));
    QCOMPARE(fs.entries(QString()), before); // nothing made
    QVERIFY(!fs.find({"as before"}));
}

void tst_sms_archive_folder::nothingWithoutFlexMemory()
{
    ObexFixture::reset(15);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("c62"));
    QVERIFY(link.open());
    SmsArchiveFolder = QStringLiteral("SMS");
    QVERIFY(!ModuloMMC::CreaCartelleSMS());
    QTest::qWait(50);
    QVERIFY(link.phone.receivedBytes().isEmpty());
}

QTEST_GUILESS_MAIN(tst_sms_archive_folder)
#include "tst_sms_archive_folder.moc"
