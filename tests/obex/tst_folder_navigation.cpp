// Folder navigation against the simulated phone's file system: the steps
// on the wire, where the phone ends up, the luid shortcuts with and without
// one-step paths, and a listing read end to end.

#include "obex_fixture.h"

#include "obex/folder_listing.h"
#include "obex/folder_navigation.h"
#include "obex/obex_exchange.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"

#include <QTest>

using LinkFixture::Kind;
using ObexFixture::ModelPhoneOnLink;

namespace {

// The SETPATH back to the root: opcode 85, packet length 8, flags 02 (do not create), a zero
// constants byte, then a Name header (01) of length 3, which means an empty name.
const QString Root = QStringLiteral("85 00 08 02 00 01 00 03");

// A SETPATH into `name` as hexadecimal text: flags 02 (no create) or 00.
QString step(const QString &name, bool create)
{
    QByteArray value;
    ModuloMMC::ObexUnicodeName(name, value);
    QByteArray packet;
    packet.append(char(0x85));
    packet.append(char(0));
    // Six bytes go around the value: opcode, two of length, flags, constants and the header id.
    // The value brings its own two length bytes and the closing zero character. For
    // "telecom/cal/luid" that is 2 + 17 * 2 = 36, so the packet is 42 bytes, 2A. The high length
    // byte is fixed at 0, so this helper suits packets of up to 255 bytes.
    packet.append(char(value.size() + 6));
    packet.append(char(create ? 0x00 : 0x02));
    packet.append(char(0));
    packet.append(char(0x01));
    packet.append(value);
    return QString::fromLatin1(packet.toHex(' ').toUpper());
}

// Connected to the phone's folder-browsing target, the requests so far forgotten.
void connectFolderBrowsing(ModelPhoneOnLink &link)
{
    ObexFixture::scaleWaits(0.05, link.obex);
    QVERIFY(ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing));
    link.obex.clearReceived();
}

// The whole listing of the current folder: the first GET and its continuations.
QByteArray fetchListing()
{
    QByteArray request, reply, document;
    ModuloMMC::ListDirRequest(request);
    ModuloMMC::SendAndWait(request, reply, 1000, QStringLiteral("OBEX - ListDir"));
    // The bound ends the loop even if the phone keeps answering Continue.
    for (int guard = 0; guard < 100; ++guard) {
        QByteArray body;
        // Both kinds of body header are looked for in every reply, since the last part of an
        // object comes as EndOfBody. Body is taken first, so a reply with both keeps its order.
        for (const quint8 id : {ObexCodes::Body, ObexCodes::EndOfBody}) {
            if (ModuloMMC::FindHeader(id, reply, body))
                document += body;
        }
        // An empty reply or any code other than Continue ends the fetch, and what has been
        // collected so far is returned. The check comes after the body is stored because the final
        // reply can carry data as well.
        if (reply.isEmpty() || quint8(reply.at(0)) != ObexCodes::Continue)
            break;
        ModuloMMC::GetNextRequest(request);
        ModuloMMC::SendAndWait(request, reply, 250, QStringLiteral("OBEX - ListDirNext()"));
    }
    return document;
}

} // namespace

class tst_folder_navigation : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. Index 11 goes with the "s55" model;
    // tests on an "s65" reset again with 22 before they create their link.
    void init() { ObexFixture::reset(11); }
    void nothingWithoutSession();
    void chDirSteps();
    void chDirPath();
    void chDirPathStopsAtMissingFolder();
    void chDirMake();
    void luidShortcutInOneStep();
    void luidShortcutStepByStep();
    void luidShortcutWithIrMCOnly();
    void listingEndToEnd_data();
    void listingEndToEnd();
};

void tst_folder_navigation::nothingWithoutSession()
{
    // The link is open but ObexConnect has not been called, so every navigation call must fail by
    // itself.
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    QVERIFY(!ModuloMMC::ChDir(QStringLiteral("Pictures")));
    QVERIFY(!ModuloMMC::ChDirPath(QStringLiteral("/Pictures")));
    QVERIFY(!ModuloMMC::ChDirMake(QStringLiteral("/x")));
    QVERIFY(!ModuloMMC::EntraLuidRubrica());
    // The wait keeps the event loop running, so bytes still queued would reach the phone before
    // its input is checked.
    QTest::qWait(50);
    QVERIFY(link.phone.receivedBytes().isEmpty());
}

void tst_folder_navigation::chDirSteps()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    QVERIFY(ModuloMMC::ChDir(QStringLiteral("Data")));
    QVERIFY(ModuloMMC::ChDir(QStringLiteral("Misc")));
    QCOMPARE(link.obex.server().currentFolder(), (QStringList{"Data", "Misc"}));
    QVERIFY(ModuloMMC::ChDir(QStringLiteral("..")));
    QCOMPARE(link.obex.server().currentFolder(), QStringList{"Data"});
    QVERIFY(!ModuloMMC::ChDir(QStringLiteral("Nowhere")));
    QVERIFY(ModuloMMC::ChDir(QStringLiteral("\\")));
    // The phone makes this decision, not the caller: the request is sent and refused. That is why
    // six calls leave six requests below, the two failed ones included. In the step up, flags 03
    // are "do not create" (02) plus "go to the parent" (01), with an empty name.
    QVERIFY(!ModuloMMC::ChDir(QStringLiteral(".."))); // no parent at the root
    QCOMPARE(ObexFixture::requestsHex(link.obex),
             (QStringList{step("Data", false), step("Misc", false), QStringLiteral("85 00 08 03 00 01 00 03"),
                          step("Nowhere", false), Root, QStringLiteral("85 00 08 03 00 01 00 03")}));
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("[chdir ..]")));
}

void tst_folder_navigation::chDirPath()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    QVERIFY(ModuloMMC::ChDirPath(QStringLiteral("/")));
    QCOMPARE(ObexFixture::requestsHex(link.obex), QStringList{Root});
    link.obex.clearReceived();
    // The doubled slash must not produce a step of its own. A SETPATH with an empty name means the
    // root, so it would throw away the "Data" already entered.
    QVERIFY(ModuloMMC::ChDirPath(QStringLiteral("/Data//Misc")));
    QCOMPARE(ObexFixture::requestsHex(link.obex), (QStringList{Root, step("Data", false), step("Misc", false)}));
    QCOMPARE(link.obex.server().currentFolder(), (QStringList{"Data", "Misc"}));
    link.obex.clearReceived();
    // The phone is in Data/Misc at this point. A path without a leading slash still starts at the
    // root, so "Pictures" is found there and not looked for below Misc.
    QVERIFY(ModuloMMC::ChDirPath(QStringLiteral("Pictures")));
    QCOMPARE(ObexFixture::requestsHex(link.obex), (QStringList{Root, step("Pictures", false)}));
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("[chdir /]")));
}

void tst_folder_navigation::chDirPathStopsAtMissingFolder()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    // "Misc" is never asked for once "Nope" is refused. Going on would look for it in "Data",
    // where a folder of that name exists, and the walk would end in the wrong place.
    QVERIFY(!ModuloMMC::ChDirPath(QStringLiteral("/Data/Nope/Misc")));
    QCOMPARE(ObexFixture::requestsHex(link.obex), (QStringList{Root, step("Data", false), step("Nope", false)}));
    // The phone stays in the last folder it accepted.
    QCOMPARE(link.obex.server().currentFolder(), QStringList{"Data"});
}

void tst_folder_navigation::chDirMake()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    QVERIFY(ModuloMMC::ChDirMake(QStringLiteral("/a/b")));
    // The leading slash shows up as a second packet: creating allowed (flags 00) and a name of
    // nothing but its closing zero character, header length 5 and packet length 10. The phone
    // remains at the root after it, as the folder checked below shows.
    QCOMPARE(ObexFixture::requestsHex(link.obex),
             (QStringList{Root, QStringLiteral("85 00 0A 00 00 01 00 05 00 00"), step("a", true), step("b", true)}));
    QCOMPARE(link.obex.server().currentFolder(), (QStringList{"a", "b"}));
    QVERIFY(link.obex.files().entries(QStringLiteral("a")).contains(QStringLiteral("b/")));
    // Folders that exist are entered; one new folder below them is made.
    link.obex.clearReceived();
    QVERIFY(ModuloMMC::ChDirMake(QStringLiteral("Data/Misc/New")));
    // The phone's file system marks folders with a trailing slash. "New/" is the only addition, so
    // entering Data and Misc with creating allowed left their content alone.
    QCOMPARE(link.obex.files().entries(QStringLiteral("Data/Misc")), (QStringList{"Notes.txt", "New/"}));
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("[chdir-make New]")));
    // A name the phone refuses ends the walk there.
    link.obex.clearReceived();
    QVERIFY(!ModuloMMC::ChDirMake(QStringLiteral("x/bad:name/y")));
    // The three requests are the root, "x" and the refused name; "y" is not tried. "x" was made on
    // the way and stays, with the phone standing in it.
    QCOMPARE(link.obex.requests().size(), 3);
    QCOMPARE(link.obex.server().currentFolder(), QStringList{"x"});
}

void tst_folder_navigation::luidShortcutInOneStep()
{
    // Replaces the index set by init(), and does so before the link exists.
    ObexFixture::reset(22);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    QVERIFY(ModuloMMC::EntraLuidCalendario());
    // One flag for each store, in the order phone book, calendar, notes. Entering one sets its
    // flag and leaves the other two clear.
    QCOMPARE(InLuidFolder, (std::array<bool, 3>{false, true, false}));
    QCOMPARE(ObexFixture::requestsHex(link.obex), QStringList{step("telecom/cal/luid", false)});
    QCOMPARE(link.obex.server().currentFolder(), (QStringList{"telecom", "cal", "luid"}));
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("[chdir telecom/cal/luid]")));
}

void tst_folder_navigation::luidShortcutStepByStep()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    // This phone refuses a path in one SETPATH; four more steps get there.
    QVERIFY(ModuloMMC::EntraLuidRubrica());
    // The refused attempt is the first of the five requests. The walk then starts from the root,
    // so it does not matter where the phone stood before.
    QCOMPARE(ObexFixture::requestsHex(link.obex),
             (QStringList{step("telecom/pb/luid", false), Root, step("telecom", false), step("pb", false),
                          step("luid", false)}));
    QCOMPARE(InLuidFolder, (std::array<bool, 3>{true, false, false}));
    QCOMPARE(link.obex.server().currentFolder(), (QStringList{"telecom", "pb", "luid"}));
    // A store the phone does not have: the flag stays clear.
    link.obex.files().remove(link.obex.files().find({"telecom", "nt", "luid"}));
    QVERIFY(!ModuloMMC::EntraLuidNote());
    QVERIFY(!InLuidFolder[2]);
}

void tst_folder_navigation::luidShortcutWithIrMCOnly()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.05, link.obex);
    QVERIFY(ModuloMMC::ObexConnect(ObexCodes::ConnectIrMC));
    link.obex.clearReceived();
    // The fallback walks with the folder-browsing session only.
    QVERIFY(!ModuloMMC::EntraLuidNote());
    // The one request is the whole path in a single SETPATH, which this model refuses. No walk
    // follows it.
    QCOMPARE(link.obex.requests().size(), 1);
    ObexFixture::reset(22);
    ModelPhoneOnLink x65(Kind::Serial, QStringLiteral("s65"));
    QVERIFY(x65.open());
    ObexFixture::scaleWaits(0.05, x65.obex);
    QVERIFY(ModuloMMC::ObexConnect(ObexCodes::ConnectIrMC));
    // The same IrMC session type is enough on this model, because the first SETPATH with the whole
    // path is accepted and the fallback is not needed.
    QVERIFY(ModuloMMC::EntraLuidNote());
}

void tst_folder_navigation::listingEndToEnd_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("extraFiles");
    QTest::newRow("S55 root, serial") << Kind::Serial << "s55" << 11 << "/" << 0;
    QTest::newRow("S65 Data/Pictures, serial") << Kind::Serial << "s65" << 22 << "/Data/Pictures" << 0;
    QTest::newRow("S65 many files, TCP") << Kind::Socket << "s65" << 22 << "/Data/Misc" << 60;
}

void tst_folder_navigation::listingEndToEnd()
{
    QFETCH(Kind, kind);
    QFETCH(QString, model);
    QFETCH(int, index);
    QFETCH(QString, folder);
    QFETCH(int, extraFiles);
    ObexFixture::reset(index);
    ModelPhoneOnLink link(kind, model);
    QVERIFY(link.open());
    PhoneSim::PhoneFileSystem &files = link.obex.files();
    // Skipping empty parts turns "/" into an empty list, which finds the root itself.
    PhoneSim::PhoneFileSystem::Node *node = files.find(folder.split(u'/', Qt::SkipEmptyParts));
    QVERIFY(node);
    // The files are 0 to 59 bytes long, so an empty file is among them. Their names hold "&" and a
    // letter outside ASCII, which must survive the way through the listing and the parser.
    for (int i = 0; i < extraFiles; ++i)
        files.addFile(node, QStringLiteral("Fotografia n. %1 & più.jpg").arg(i), QByteArray(i, 'x'));
    connectFolderBrowsing(link);
    QVERIFY(ModuloMMC::ChDirPath(folder));
    const QByteArray document = fetchListing();
    // Changing to /Data/Misc takes three requests (root, Data, Misc) and the first GET is the
    // fourth. More than four therefore means at least one continuation.
    if (extraFiles > 0)
        QVERIFY(link.obex.requests().size() > 4); // the listing came in several packets

    FolderListing listing;
    const int count = ModuloMMC::ParseFolderListing(document, listing);
    QStringList expected = files.entries(folder);
    expected.removeAll(QStringLiteral("telecom/")); // kept out of the root's listing
    QStringList got;
    // The slash is put back on folders to match the form in which the file system lists its
    // entries. The comparison covers the order as well as the names.
    for (int i = 0; i < count; ++i)
        got << listing.at(FolderListing::Name, i) + (listing.at(FolderListing::Kind, i) == u"D" ? QStringLiteral("/") : QString());
    QCOMPARE(got, expected);
    for (int i = 0; i < count; ++i) {
        if (listing.at(FolderListing::Kind, i) == u"F")
            QCOMPARE(listing.at(FolderListing::Size, i).toInt(),
                     files.fileData(folder + u'/' + listing.at(FolderListing::Name, i)).size());
        // Eight digits of date, a "T" and six of time make 15 characters; a zone letter would make
        // it 16.
        QCOMPARE(listing.at(FolderListing::Modified, i).size(), 15); // the phone's own clock, no zone
        QCOMPARE(listing.at(FolderListing::Permissions, i), QStringLiteral("RWD"));
    }
}

QTEST_GUILESS_MAIN(tst_folder_navigation)
#include "tst_folder_navigation.moc"
