// The address book of the SL45, S45 and ME45 against the simulated phone,
// through the program's own link (a pseudo-terminal as the serial port,
// TCP as the IrDA bridge): whole reads with free and filled slot 0, cards
// in several parts, a card that does not parse (second pass), a lost link
// in either pass; writes cut into parts byte for byte, a missing prompt, a
// refused part, clearing a slot, offline writes; deletes; the working copy
// "tmp.ri"; the read after connecting; the address-book CSV save that
// reads the phone, and puts the book back when the link cuts the read.

#include "link_fixture.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/card_fields.h"
#include "addressbook/card_refusals.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/app_settings.h"
#include "core/loaded_flags.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/address_book_csv.h"
#include "files/address_book_ri.h"
#include "link/at_link.h"
#include "link/at_engine.h"
#include "link/initial_reads.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "phonebook/phonebook_hooks.h"
#include "phonesim/addressbook_commands.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include "platform/user_prompts.h"
#include <QTest>

using LinkFixture::Kind;

namespace {

constexpr int TickMs = 50;
constexpr int S45 = 5;

struct Sent {
    QString line;
    int timeout;
    QString waitMessage;
};

QByteArray card(const QString &name, const QString &extra = QString())
{
    return (QStringLiteral("BEGIN:VCARD\r\nVERSION:1.0\r\nN:") + name + QStringLiteral("\r\n") + extra
            + QStringLiteral("END:VCARD\r\n"))
        .toLatin1();
}

// A simulated S45 with address-book slots that records every command line
// with the time-out it was sent with and the wait window's text, and
// every raw byte the program wrote.
class Bench
{
public:
    explicit Bench(Kind kind) : link(kind)
    {
        QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived, [this](const QByteArray &line) {
            sent.append({QString::fromLatin1(line), AtEngine::CommandSeconds(), WaitWindow::IsShown() ? WaitWindow::Message() : QString()});
            if (!loseLinkAt.isEmpty() && QString::fromLatin1(line) == loseLinkAt && --loseLinkAfter <= 0)
                QTimer::singleShot(0, [] { Link::PortaChiudi(); });
        });
        book().lastSlot = 500;
        book().cards.clear(); // the model file's contacts out of the way
    }
    PhoneSim::SimContactSlots &book() { return PhoneSim::contactSlotsOf(link.phone); }
    QStringList lines() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out << s.line;
        return out;
    }

    LinkFixture::PhoneOnLink link;
    QList<Sent> sent;
    QString loseLinkAt;
    int loseLinkAfter = 1;
};

QList<int> positions()
{
    QList<int> out;
    for (const AddressBookEntry &e : std::as_const(AddressBook))
        out << e.Pos;
    return out;
}

QStringList readCommands(int from = 0, int to = 500)
{
    QStringList out;
    for (int p = from; p <= to; ++p)
        out << QStringLiteral("AT^SBNR=\"vcf\",%1").arg(p);
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addKinds()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("serial") << Kind::Serial;
    QTest::newRow("socket") << Kind::Socket;
}

// A contact of `length` characters' card on the slot models.
AddressBookEntry contactOfCardLength(int length)
{
    AddressBookEntry e;
    e.Pos = 12;
    e.Cognome = QStringLiteral("x");
    const int bare = int(VCard::build(e, false, QDateTime::currentDateTime(), QString()).size());
    e.Cognome = QString(1 + length - bare, u'x');
    return e;
}

} // namespace

class TestSlotTransfer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(TickMs);
        PhoneModel = S45;
        Modulo1::InitGroupNames();
    }

    void partSizes_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("100") << 100 << QList<int>{100};
        QTest::newRow("126") << 126 << QList<int>{126};
        QTest::newRow("127") << 127 << QList<int>{119, 8};
        QTest::newRow("130") << 130 << QList<int>{122, 8};
        QTest::newRow("252") << 252 << QList<int>{122, 122, 8};
        QTest::newRow("260") << 260 << QList<int>{126, 126, 8};
    }
    void partSizes()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, sizes);
        QCOMPARE(SlotTransfer::partSizes(length), sizes);
        const QList<int> many = SlotTransfer::partSizes(1134);
        QCOMPARE(many.size(), 10);
        QCOMPARE(std::accumulate(many.begin(), many.end(), 0), 1134);
        QVERIFY(many.last() >= 8);
    }

    void repliesTakenApart_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("hex");
        const QString first(382, u'A');
        QTest::newRow("empty slot") << "\r\nOK\r\n" << 7 << "";
        QTest::newRow("refused") << "ERRORE" << 7 << "";
        QTest::newRow("one part") << "^SBNR: \"vcf\",3,1,1\r\n4142" << 3 << "4142";
        QTest::newRow("two parts") << u"^SBNR: \"vcf\",3,1,2\r\n"_qs + first + u"\r\n^SBNR: \"vcf\",3,2,2\r\n4344"_qs << 3
                                   << first + u"4344"_qs;
        QTest::newRow("slot 123 of 12 parts, part 10 on")
            << u"^SBNR: \"vcf\",123,10,12\r\n41\r\n"_qs << 123 << "";
        QTest::newRow("a part missing ends the card")
            << "^SBNR: \"vcf\",3,1,3\r\n41\r\n^SBNR: \"vcf\",3,3,3\r\n43" << 3 << "41";
        QTest::newRow("another slot") << "^SBNR: \"vcf\",4,1,1\r\n4142" << 3 << "";
        QTest::newRow("no header") << "4142" << 3 << "";
    }
    void repliesTakenApart()
    {
        QFETCH(QString, reply);
        QFETCH(int, slot);
        QFETCH(QString, hex);
        QCOMPARE(SlotTransfer::hexOfReply(reply, slot), hex);
    }

    void readWholeBook_data() { addKinds(); }
    void readWholeBook()
    {
        QFETCH(Kind, kind);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        bench.book().cards.insert(0, card(QStringLiteral("Rossi;Anna"), QStringLiteral("TEL;CELL:+39347\r\n")));
        bench.book().cards.insert(3, card(QStringLiteral("Bianchi;Marco"),
                                           QStringLiteral("ADR:;;") + QString(300, u'v') + QStringLiteral(";Milano;;;\r\n")));
        bench.book().cards.insert(7, card(QStringLiteral(";Luca")));
        AddressBookFromFile = true;

        Modulo1::ReadAddressBook();

        QCOMPARE(bench.lines(), readCommands());
        for (const Sent &s : std::as_const(bench.sent))
            QCOMPARE(s.timeout, 20);
        QCOMPARE(bench.sent.at(0).waitMessage, Txt(418) + QStringLiteral(" [0%]"));
        QCOMPARE(bench.sent.at(250).waitMessage, Txt(418) + QStringLiteral(" [50%]"));
        QCOMPARE(bench.sent.at(500).waitMessage, Txt(418) + QStringLiteral(" [100%]"));
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(AddressBookLoaded);
        QVERIFY(!AddressBookFromFile);
        QVERIFY(PollAllowed);
        QCOMPARE(positions(), (QList<int>{0, 3, 7}));
        QCOMPARE(AddressBook.at(0).NumCell, QStringLiteral("+39347"));
        QCOMPARE(AddressBook.at(1).Via, QString(300, u'v')); // read in three parts
        QCOMPARE(AddressBook.at(1).Citta, QStringLiteral("Milano"));
        QCOMPARE(Modulo1::HexToText(AddressBook.at(2).VCardHex), QString::fromLatin1(card(QStringLiteral(";Luca"))));
        QCOMPARE(Modulo1::AddressBookDisplayName(2), QStringLiteral("Luca"));
    }

    // A slot whose read the phone refuses (ERROR) is no empty slot: the read
    // goes on with the next, and ends not loaded, in one message that names
    // the slot and says whether contacts arrived. At the first refusal the
    // phone is asked which slots it has: a slot beyond them answers ERROR
    // as no slot of the phone's, and the book is whole.
    void aRefusedSlotIsNoEmptySlot_data()
    {
        QTest::addColumn<int>("lastSlot");
        QTest::addColumn<QList<int>>("cards");
        QTest::addColumn<QList<int>>("refused"); // the slots whose read the phone refuses
        QTest::addColumn<QList<int>>("read");    // the positions of the table afterwards
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("told");   // as the text keys, the slots named after them
        QTest::newRow("one slot") << 500 << QList<int>{0, 3} << QList<int>{2} << QList<int>{0, 3} << false
                                  << QStringList{"890", "1423:2"};
        QTest::newRow("two slots") << 500 << QList<int>{0, 3} << QList<int>{2, 9} << QList<int>{0, 3} << false
                                   << QStringList{"890", "1424:2, 9"};
        QTest::newRow("every contact refused") << 500 << QList<int>{4} << QList<int>{0, 4} << QList<int>{-1} << false
                                               << QStringList{"1422", "1424:0, 4"};
        QTest::newRow("slots beyond the phone's") << 20 << QList<int>{0, 3} << QList<int>{} << QList<int>{0, 3} << true
                                                  << QStringList{};
        QTest::newRow("one slot, and slots beyond the phone's") << 20 << QList<int>{0, 3} << QList<int>{5} << QList<int>{0, 3}
                                                                << false << QStringList{"890", "1423:5"};
    }
    void aRefusedSlotIsNoEmptySlot()
    {
        QFETCH(int, lastSlot);
        QFETCH(QList<int>, cards);
        QFETCH(QList<int>, refused);
        QFETCH(QList<int>, read);
        QFETCH(bool, loaded);
        QFETCH(QStringList, told);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        Prompts::ScriptedPrompts prompts;
        bench.book().lastSlot = lastSlot;
        for (int slot : cards)
            bench.book().cards.insert(slot, card(QStringLiteral("Slot;%1").arg(slot)));
        QObject watching;
        QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            for (int slot : refused)
                if (line == "AT^SBNR=\"vcf\"," + QByteArray::number(slot))
                    bench.link.phone.script(line, QByteArray("\r\nERROR\r\n"));
        });

        Modulo1::ReadAddressBook();

        // Every slot read, and the phone asked once which slots it has, at
        // the first refusal.
        const int firstRefusal = refused.isEmpty() ? lastSlot + 1 : refused.first();
        QStringList expected = readCommands();
        expected.insert(firstRefusal + 1, QStringLiteral("AT^SBNR=?"));
        QCOMPARE(bench.lines(), expected);
        QCOMPARE(positions(), read);
        QCOMPARE(bool(AddressBookLoaded), loaded);
        QStringList texts;
        for (const QString &t : told) {
            const QStringList keyAndArg = t.split(u':');
            texts << (keyAndArg.size() == 2 ? Txt(keyAndArg.at(0).toInt()).arg(keyAndArg.at(1)) : Txt(t.toInt()));
        }
        QCOMPARE(prompts.messages(), texts.isEmpty() ? QStringList() : QStringList{texts.join(QStringLiteral("\n\n"))});
    }

    // A phone that lists no slots (it refuses AT^SBNR=?) yet serves its 20,
    // and calls every slot past them an invalid index (+CME ERROR: 21): its
    // address book ends there, and the read is whole, with no box. Another
    // refusal of a slot of its own is still named.
    void invalidIndexEndsABookThatListsNoSlots_data()
    {
        QTest::addColumn<QByteArray>("slotFiveAnswer"); // empty: its card, none here
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("told");
        QTest::newRow("every slot answered") << QByteArray() << true << QString();
        QTest::newRow("slot 5 refused (ERROR)") << QByteArray("\r\nERROR\r\n") << false
                                                << Txt(890) + QStringLiteral("\n\n") + Txt(1423).arg(5);
        QTest::newRow("slot 5 refused (not allowed)") << QByteArray("\r\n+CME ERROR: 3\r\n") << false
                                                      << Txt(890) + QStringLiteral("\n\n") + Txt(1423).arg(5);
    }
    void invalidIndexEndsABookThatListsNoSlots()
    {
        QFETCH(QByteArray, slotFiveAnswer);
        QFETCH(bool, loaded);
        QFETCH(QString, told);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        Prompts::ScriptedPrompts prompts;
        bench.link.phone.profile().setValue("objectlist", "refused");
        bench.link.phone.setCmee(1);
        bench.book().lastSlot = 20;
        for (int slot : {0, 3, 20})
            bench.book().cards.insert(slot, card(QStringLiteral("Slot;%1").arg(slot)));
        if (!slotFiveAnswer.isEmpty())
            bench.link.phone.script("AT^SBNR=\"vcf\",5", slotFiveAnswer);

        Modulo1::ReadAddressBook();

        // Every slot read; the phone asked which slots it has only at a
        // refusal of one of its own.
        QStringList expected = readCommands();
        if (!slotFiveAnswer.isEmpty())
            expected.insert(6, QStringLiteral("AT^SBNR=?"));
        QCOMPARE(bench.lines(), expected);
        QCOMPARE(positions(), (QList<int>{0, 3, 20}));
        QCOMPARE(bool(AddressBookLoaded), loaded);
        QCOMPARE(prompts.messages(), told.isEmpty() ? QStringList() : QStringList{told});
    }

    // Cards as gammu writes them into the phone's slots (its vCard 2.1 and
    // 1.0 forms, byte for byte what "gammu savefile" makes of one entry):
    // the preferred "TEL;PREF:" and the untyped "TEL:" numbers are kept,
    // each in a free field, and a number that finds none is told by the
    // contact's name when the read ends.
    void gammuCardsKeepEveryNumber()
    {
        const QByteArray vcard21 = "BEGIN:VCARD\r\nVERSION:2.1\r\nX-GAMMU-LOCATION:1\r\nX-GAMMU-MEMORY:ME\r\n"
                                   "N:Rossi Anna\r\nTEL;PREF:+390611\r\nTEL;CELL:+393471\r\nTEL:+390622\r\n"
                                   "TEL;WORK:+390633\r\nEND:VCARD\r\n";
        const QByteArray vcard10 = "BEGIN:VCARD\r\nN:Rossi Anna\r\nTEL:+390611\r\nEND:VCARD\r\n";
        if (!QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty()) {
            // The fixtures are what gammu writes.
            QTemporaryDir dir;
            QFile backup(dir.filePath(QStringLiteral("b.backup")));
            QVERIFY(backup.open(QIODevice::WriteOnly));
            backup.write("[Backup]\nFormat = 1.04\n\n[PhonePBK001]\nLocation = 1\nEntry00Type = Name\n"
                         "Entry00Text = \"Rossi Anna\"\nEntry01Type = NumberGeneral\nEntry01Text = \"+390611\"\n"
                         "Entry02Type = NumberMobile\nEntry02Text = \"+393471\"\nEntry03Type = NumberGeneral\n"
                         "Entry03Text = \"+390622\"\nEntry04Type = NumberWork\nEntry04Text = \"+390633\"\n");
            backup.close();
            for (const auto &[form, expected] : {std::pair{"VCARD21", vcard21}, std::pair{"VCARD10", vcard10}}) {
                QProcess gammu;
                gammu.setWorkingDirectory(dir.path());
                gammu.start(QStringLiteral("gammu"), {QStringLiteral("savefile"), QLatin1String(form), QStringLiteral("out.vcf"),
                                                      QStringLiteral("b.backup"), QStringLiteral("ME"), QStringLiteral("1")});
                QVERIFY(gammu.waitForFinished(30000));
                QFile out(dir.filePath(QStringLiteral("out.vcf")));
                QVERIFY(out.open(QIODevice::ReadOnly));
                QCOMPARE(out.readAll(), expected);
            }
        }
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.book().cards.insert(1, vcard21);
        bench.book().cards.insert(2, vcard10);
        Prompts::ScriptedPrompts prompts;

        Modulo1::ReadAddressBook();

        QVERIFY(AddressBookLoaded);
        QCOMPARE(positions(), (QList<int>{-1, 1, 2}));
        const AddressBookEntry &full = AddressBook.at(1);
        QCOMPARE(full.Cognome, QStringLiteral("Rossi Anna"));
        QCOMPARE(full.NumCasa, QStringLiteral("+390611"));
        QCOMPARE(full.NumCell, QStringLiteral("+393471"));
        QCOMPARE(full.NumLavoro, QStringLiteral("+390633"));
        QCOMPARE(AddressBook.at(2).NumCasa, QStringLiteral("+390611"));
        // Four voice numbers, three fields: the one left over is told.
        QCOMPARE(prompts.messages(), QStringList{CardFields::notTakenNumber(QStringLiteral("Rossi Anna"), QStringLiteral("+390622"),
                                                                             CardFields::fieldCaptionsFor(CardFields::NumberKind::Voice))});
        QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Warning);
        QVERIFY(CardsNotTaken.isEmpty());
    }

    void modelFileContacts()
    {
        LinkFixture::PhoneOnLink link(Kind::Serial);
        link.phone.profile() = PhoneSim::ModelProfile::builtIn(QStringLiteral("s45"));
        QVERIFY(link.open());
        QCOMPARE(PhoneSim::contactSlotsOf(link.phone).lastSlot, 500);
        Modulo1::ReadAddressBook();
        QCOMPARE(positions(), (QList<int>{0, 3, 7}));
        QCOMPARE(AddressBook.at(1).Ditta, QStringLiteral("Acme S.p.A."));
        QVERIFY(AddressBook.at(1).VIP);
    }

    void emptySlotZeroLeavesAFreeElement()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.book().cards.insert(3, card(QStringLiteral("A")));
        bench.book().cards.insert(7, card(QStringLiteral("B")));
        Modulo1::ReadAddressBook();
        QCOMPARE(positions(), (QList<int>{-1, 3, 7}));
        QVERIFY(AddressBookLoaded);
    }

    void cardOfTenPartsReadsBack()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QString street(1800, u's');
        bench.book().cards.insert(123, card(QStringLiteral("Long"), QStringLiteral("ADR:;;") + street + QStringLiteral(";C;;;\r\n")));
        QVERIFY(bench.book().cards.value(123).size() > 9 * 191);
        const QString hex = Modulo1::ReadVCardObject(123);
        QCOMPARE(Modulo1::HexToText(hex), QString::fromLatin1(bench.book().cards.value(123)));
    }

    void parseFailureReadsAgainAndDropsWithABeep()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        TestSupport::SoundRecorder sounds;
        bench.book().cards.insert(2, card(QStringLiteral("Good")));
        bench.book().cards.insert(12, "BEGIN:VCARD\r\nN:Cut;Short\r\nTEL;CELL:1\r\n"); // no END
        bench.book().cards.insert(20, card(QStringLiteral("Later")));
        Modulo1::ReadAddressBook();
        QCOMPARE(bench.lines(), readCommands(0, 12) + readCommands());
        QCOMPARE(positions(), (QList<int>{-1, 2, 20}));
        QCOMPARE(sounds.beeps, 1);
        QVERIFY(AddressBookLoaded);
    }

    void parseFailureInSlotZeroLeavesItFree()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.book().cards.insert(0, "BEGIN:VCARD\r\nN:Half\r\n");
        bench.book().cards.insert(5, card(QStringLiteral("Whole")));
        Modulo1::ReadAddressBook();
        QCOMPARE(positions(), (QList<int>{-1, 5}));
        QCOMPARE(AddressBook.at(0).Cognome, QString());
    }

    void lostLinkStopsEitherPass_data()
    {
        QTest::addColumn<bool>("secondPass");
        QTest::newRow("first pass") << false;
        QTest::newRow("second pass") << true;
    }
    void lostLinkStopsEitherPass()
    {
        QFETCH(bool, secondPass);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.book().cards.insert(4, card(QStringLiteral("Kept")));
        if (secondPass)
            bench.book().cards.insert(8, "BEGIN:VCARD\r\nN:NoEnd\r\n");
        bench.loseLinkAt = QStringLiteral("AT^SBNR=\"vcf\",10");
        Modulo1::ReadAddressBook();
        const QStringList expected = secondPass ? readCommands(0, 8) + readCommands(0, 10) : readCommands(0, 10);
        QCOMPARE(bench.lines(), expected);
        QVERIFY(!AddressBookLoaded);
        QCOMPARE(positions(), (QList<int>{-1, 4}));
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(PollAllowed);
    }

    // The address-book CSV save reads a book that is not loaded from the
    // connected phone; a read the link cuts short puts the book in memory
    // back as it was, and that is what the file holds.
    void csvSaveAfterACutReadKeepsTheBook()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        bench.book().cards.insert(4, card(QStringLiteral("OnPhone")));
        AddressBookEntry kept;
        kept.Pos = 7;
        kept.Cognome = QStringLiteral("Kept");
        AddressBook = {AddressBookEntry{}, kept, kept, kept, kept, kept};
        AddressBook[0].Pos = -1;
        for (int i = 1; i < AddressBook.size(); ++i)
            AddressBook[i].Pos = qint16(i);
        AddressBookLoaded = false;
        bench.loseLinkAt = QStringLiteral("AT^SBNR=\"vcf\",10");
        const QString file = AppPaths::programFile(QStringLiteral("cut.csv"));
        Prompts::ScriptedPrompts prompts;
        QVERIFY(Modulo1::SaveAddressBookCsv(file));
        // Not the read's "…the contacts that arrived are shown": the save
        // put the book back, and says so.
        QCOMPARE(prompts.messages(), QStringList{Txt(990) + QStringLiteral("\n\nThe link to the phone was lost.")});
        QVERIFY(bench.lines().contains(QStringLiteral("AT^SBNR=\"vcf\",10")));
        QVERIFY(!AddressBookLoaded);
        QCOMPARE(positions(), (QList<int>{-1, 1, 2, 3, 4, 5}));
        const QByteArray bytes = readFile(file);
        QCOMPARE(bytes.count("Kept"), 5);
        QVERIFY(!bytes.contains("OnPhone"));
    }

    // A whole read is the phone's book, and the file holds it.
    void csvSaveReadsTheConnectedPhone()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        bench.book().lastSlot = 20;
        bench.book().cards.insert(4, card(QStringLiteral("OnPhone")));
        AddressBookLoaded = false;
        const QString file = AppPaths::programFile(QStringLiteral("read.csv"));
        QVERIFY(Modulo1::SaveAddressBookCsv(file));
        QVERIFY(AddressBookLoaded);
        QVERIFY(readFile(file).contains("4,OnPhone,"));
    }

    void writeInParts_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("100 serial") << Kind::Serial << 100 << QList<int>{100};
        QTest::newRow("127 socket") << Kind::Socket << 127 << QList<int>{119, 8};
        QTest::newRow("252 serial") << Kind::Serial << 252 << QList<int>{122, 122, 8};
    }
    void writeInParts()
    {
        QFETCH(Kind, kind);
        QFETCH(int, length);
        QFETCH(QList<int>, sizes);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        AddressBook = {contactOfCardLength(length)};
        QVERIFY(Modulo1::SendContact(0, false, true, false));

        const QString text = Modulo1::HexToText(AddressBook.at(0).VCardHex);
        QCOMPARE(text.size(), length);
        QCOMPARE(QString::fromLatin1(bench.book().cards.value(12)), text);
        QStringList expected;
        QList<QByteArray> data;
        qsizetype at = 0;
        for (int k = 0; k < sizes.size(); ++k) {
            expected << QStringLiteral("AT^SBNW=\"vcf\",12,%1,%2").arg(k + 1).arg(sizes.size());
            data << Modulo1::TextToHex(text.mid(at, sizes.at(k))).toLatin1();
            at += sizes.at(k);
        }
        QCOMPARE(bench.lines(), expected);
        QCOMPARE(bench.link.phone.receivedData(), data);
        QCOMPARE(bench.link.phone.receivedBytes().count('\x1a'), sizes.size());
        for (const Sent &s : std::as_const(bench.sent))
            QCOMPARE(s.timeout, 20);
        // The working copy.
        QVERIFY(readFile(AppPaths::programFile(WorkingCopyFile)).startsWith("012424547494E3A5643415244"));
    }

    // A contact of Latin text goes on the wire as it always did: its card's
    // octets in the phone's code page, accents, "€" and "^" as they are,
    // no parameter added (the REV line holds the time of the write).
    void latinCardOnTheWire()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        AddressBookEntry e;
        e.Pos = 3;
        e.Cognome = QString::fromUtf8("M\u00fcller");
        e.Nome = QString::fromUtf8("Fran\u00e7ois 5\u20ac ^");
        e.Citta = QString::fromUtf8("Forl\u00ec");
        e.NumCell = QStringLiteral("+39347");
        AddressBook = {e};
        QVERIFY(Modulo1::SendContact(0, false, true, false));
        const QByteArray wire = QByteArray::fromHex(bench.link.phone.receivedData().join());
        QCOMPARE(bench.book().cards.value(3), wire);
        const QString rev = QRegularExpression(QStringLiteral("REV:\\d{8}T\\d{6}")).match(QString::fromLatin1(wire)).captured();
        QVERIFY(!rev.isEmpty());
        QCOMPARE(QByteArray(wire).replace(rev.toLatin1(), "REV:20050615T123456"),
                 QByteArray("BEGIN:VCARD\r\nVERSION:1.0\r\nREV:20050615T123456\r\nN:M\xfcller;Fran\xe7ois 5\x80 ^\r\n"
                            "ADR:;;;Forl\xec;;;\r\nTEL;CELL:+39347\r\nEND:VCARD\r\n"));
    }

    // Names in other scripts reach the phone in quoted-printable UTF-8 and
    // come back from it as they were.
    void cardsInEveryScriptTravel()
    {
        Bench bench(Kind::Socket);
        QVERIFY(bench.link.open());
        AddressBookEntry e;
        e.Pos = 7;
        e.Cognome = QString::fromUtf8("\u03a9m\u0416\u043a\u20ac");
        e.Nome = QString::fromUtf8("\u0141ukasz ^ c:\\dir");
        e.Ditta = QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1; A/S \\ B");
        e.Via = QString::fromUtf8("\u0443\u043b. \u041b\u0435\u043d\u0438\u043d\u0430, 7");
        e.NumCell = QStringLiteral("+7495");
        AddressBook = {FreeAddressBookEntry(), e};
        QVERIFY(Modulo1::SendContact(1, false, true, false));
        const QByteArray stored = bench.book().cards.value(7);
        QVERIFY(stored.contains("\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A9m=D0=96=D0=BA=E2=82=AC;=C5=81ukasz=20=5E=20c:=5Cdir\r\n"));
        for (char c : stored)
            QVERIFY(uchar(c) < 0x80); // nothing that a "?" could stand for

        Modulo1::ReadAddressBook();
        QVERIFY(AddressBookLoaded);
        const qint16 index = Modulo1::FindAddressBookById(7);
        QVERIFY(index >= 0);
        const AddressBookEntry &back = AddressBook.at(index);
        QCOMPARE(back.Cognome, e.Cognome);
        QCOMPARE(back.Nome, e.Nome);
        QCOMPARE(back.Ditta, e.Ditta);
        QCOMPARE(back.Via, e.Via);
        QCOMPARE(back.NumCell, e.NumCell);
    }

    // A phone that refuses a card in UTF-8 (an ERROR to its last part)
    // keeps the card it had; why is told from the card.
    void utf8CardRefusedKeepsTheOldCard()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QByteArray old = card(QStringLiteral("Rossi;Anna"));
        bench.book().cards.insert(4, old);
        bench.book().refuseUtf8Cards = true;
        AddressBookEntry e;
        e.Pos = 4;
        e.Cognome = QString::fromUtf8("\u03a0\u03c0\u03ac\u03c2");
        e.Nome = QStringLiteral("Anna");
        e.VCardHex = Modulo1::TextToHex(QString::fromLatin1(old));
        AddressBook = {e};
        QVERIFY(!Modulo1::SendContact(0, false, true, false));
        QCOMPARE(bench.book().cards.value(4), old);
        QCOMPARE(AddressBook.at(0).VCardHex, Modulo1::TextToHex(QString::fromLatin1(old)));
        QCOMPARE(CardRefusals::reason(0), Txt(CardRefusals::ReasonText).arg(QString::fromUtf8("\u03a0 \u03c0 \u03ac \u03c2")));
        // A Latin card is not refused for that, and no UTF-8 is named.
        AddressBook[0].Cognome = QStringLiteral("Rossi");
        QVERIFY(Modulo1::SendContact(0, false, true, false));
        QCOMPARE(CardRefusals::reason(0), QString());
    }

    void writeWithWaitKeepsTheOldCardUntilItsLastPart()
    {
        // The slot is not emptied first: the phone replaces the old card
        // only once the new one has come whole.
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.book().cards.insert(4, card(QStringLiteral("Old")));
        AddressBookEntry e;
        e.Pos = 4;
        e.Cognome = QStringLiteral("New");
        AddressBook = {e};
        QVERIFY(Modulo1::SendContact(0, true, true, true));
        QCOMPARE(bench.lines(), (QStringList{QStringLiteral("AT^SPBS=ME"), QStringLiteral("AT^SBNW=\"vcf\",4,1,1")}));
        QCOMPARE(bench.sent.at(0).timeout, 6);
        QCOMPARE(bench.sent.at(0).waitMessage, Txt(363));
        QCOMPARE(bench.sent.at(1).timeout, 20);
        QVERIFY(VCard::parse(QString::fromLatin1(bench.book().cards.value(4)), 4).entry.Cognome == QStringLiteral("New"));
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(LinkIdle);
    }

    void writeStoppedHalfWayLeavesTheOldCard_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("part refused") << QStringLiteral("refused");
        QTest::newRow("silence") << QStringLiteral("silence");
        QTest::newRow("cut") << QStringLiteral("cut");
        QTest::newRow("echo") << QStringLiteral("echo");
    }
    void writeStoppedHalfWayLeavesTheOldCard()
    {
        // Part 2 of 3 meets the fault; with echo on the write goes through
        // (the engine reads the echoed data as any command's echo).
        QFETCH(QString, fault);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QByteArray old = card(QStringLiteral("Old"));
        bench.book().cards.insert(12, old);
        AddressBook = {contactOfCardLength(252)};
        AddressBook[0].VCardHex = Modulo1::TextToHex(QString::fromLatin1(old));
        if (fault == u"refused")
            bench.book().refuseDataOfPart = 2;
        else if (fault == u"silence")
            bench.link.phone.setSilentAfter(1);
        else if (fault == u"cut")
            bench.link.phone.setCutAfter(2);
        else
            bench.link.phone.setEcho(true);

        const bool written = Modulo1::SendContact(0, false, true, true);

        QCOMPARE(written, fault == u"echo");
        QCOMPARE(bench.book().cards.value(12) == old, !written);
        QVERIFY(!bench.lines().contains(QStringLiteral("AT^SBNW=\"vcf\",12,0")));
        if (!written)
            QCOMPARE(AddressBook.at(0).VCardHex, Modulo1::TextToHex(QString::fromLatin1(old)));
    }

    void writeRefusedForWantOfRoom_data()
    {
        QTest::addColumn<int>("room");     // bytes beyond the old card and the new one's need
        QTest::addColumn<bool>("written");
        QTest::newRow("room once the old card is gone") << 0 << true;
        QTest::newRow("no room even then") << -40 << false;
    }
    void writeRefusedForWantOfRoom()
    {
        // The phone takes every part and will not keep the card beside the
        // old one: the slot is emptied and the card written again; when it
        // does not fit even then, the old card goes back.
        QFETCH(int, room);
        QFETCH(bool, written);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QByteArray old = card(QStringLiteral("Old"));
        bench.book().cards.insert(12, old);
        AddressBook = {contactOfCardLength(200)};
        AddressBook[0].VCardHex = Modulo1::TextToHex(QString::fromLatin1(old));
        bench.book().memoryBytes = 200 + room;

        QCOMPARE(Modulo1::SendContact(0, false, true, true), written);

        QVERIFY(bench.lines().contains(QStringLiteral("AT^SBNW=\"vcf\",12,0")));
        if (written)
            QCOMPARE(bench.book().cards.value(12).size(), 200);
        else
            QCOMPARE(bench.book().cards.value(12), old);
    }

    void writeRefusedForAnotherCauseLeavesTheSlot_data()
    {
        QTest::addColumn<int>("code"); // of the +CME ERROR after the last part
        QTest::newRow("unknown error") << 100;
        QTest::newRow("text too long") << 24;
    }
    void writeRefusedForAnotherCauseLeavesTheSlot()
    {
        // The phone takes every part and refuses the card for a cause it
        // names that is no want of room: emptying the slot gains nothing,
        // so it is never emptied, and the old card stays.
        QFETCH(int, code);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.link.phone.setCmee(1);
        const QByteArray old = card(QStringLiteral("Old"));
        bench.book().cards.insert(12, old);
        AddressBook = {contactOfCardLength(200)};
        AddressBook[0].VCardHex = Modulo1::TextToHex(QString::fromLatin1(old));
        // The new card refused once; the old one the phone would take back.
        bench.book().refuseCards = 1;
        bench.book().refuseCardsCme = code;

        QVERIFY(!Modulo1::SendContact(0, false, true, true));

        QCOMPARE(bench.book().cards.value(12), old);
        for (const QString &line : bench.lines())
            QVERIFY2(!line.startsWith(QStringLiteral("AT^SBNW=\"vcf\",12,0")), qPrintable(line));
        QCOMPARE(SlotTransfer::LastWriteLeft().left, SlotTransfer::SlotLeft::Kept);
        QCOMPARE(AddressBook.at(0).VCardHex, Modulo1::TextToHex(QString::fromLatin1(old)));
    }

    void clearSlot()
    {
        Bench bench(Kind::Socket);
        QVERIFY(bench.link.open());
        bench.book().cards.insert(6, card(QStringLiteral("Gone")));
        QVERIFY(Modulo1::DeleteVCardSlot(6));
        QCOMPARE(bench.book().cards.value(6), SlotTransfer::EmptyCard.toLatin1());
        PhoneModel = 11;
        QVERIFY(!Modulo1::DeleteVCardSlot(6));
        QCOMPARE(bench.lines().size(), 2);
    }

    void refusedPartFailsTheWrite()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.book().refuseDataOfPart = 1;
        AddressBook = {contactOfCardLength(252)};
        AddressBook[0].Pos = 9;
        QVERIFY(!Modulo1::SendContact(0, false, true, false));
        // The first part's refusal ends the write: no second part announced.
        QCOMPARE(bench.lines().size(), 1);
        QVERIFY(!bench.book().cards.contains(9));
        QVERIFY(QFile::exists(AppPaths::programFile(WorkingCopyFile))); // written whatever the outcome
    }

    void missingPromptFailsTheWrite()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        AddressBook = {contactOfCardLength(100)};
        AddressBook[0].Pos = 501; // the phone refuses the slot
        QVERIFY(!Modulo1::SendContact(0, false, true, false));
        QVERIFY(bench.lines().isEmpty()); // a position outside 0 to 500 is never sent
        AddressBook[0].Pos = 20;
        bench.book().lastSlot = 10; // a smaller phone: +CME ERROR 21 to the announcement
        QVERIFY(!Modulo1::SendContact(0, false, true, false));
        QCOMPARE(bench.lines(), QStringList{QStringLiteral("AT^SBNW=\"vcf\",20,1,1")});
    }

    void offlineWriteOnlyBuilds()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        AddressBook = {contactOfCardLength(100)};
        QVERIFY(Modulo1::SendContact(0, false, false, false));
        QCOMPARE(Modulo1::HexToText(AddressBook.at(0).VCardHex).size(), 100);
        QVERIFY(bench.lines().isEmpty());
        QVERIFY(!QFile::exists(AppPaths::programFile(WorkingCopyFile)));
        QVERIFY(!Modulo1::SendContact(3, false, false, false));
    }

    void deleteEntry()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.book().cards.insert(7, card(QStringLiteral("Seven")));
        AddressBookEntry e;
        e.Pos = 7;
        e.Cognome = QStringLiteral("Seven");
        e.VCardHex = Modulo1::TextToHex(QString::fromLatin1(card(QStringLiteral("Seven"))));
        AddressBook = {FreeAddressBookEntry(), e};
        QVERIFY(Modulo1::DeleteAddressBookEntry(7, false, true));
        // The slot looked at first: it holds the contact's card.
        QCOMPARE(bench.lines(), (QStringList{QStringLiteral("AT^SBNR=\"vcf\",7"), QStringLiteral("AT^SBNW=\"vcf\",7,0")}));
        QCOMPARE(bench.sent.at(1).timeout, 6);
        QVERIFY(!bench.book().cards.contains(7));
        QCOMPARE(positions(), (QList<int>{-1, -1}));
        QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Seven")); // only marked free
        QVERIFY(QFile::exists(AppPaths::programFile(WorkingCopyFile)));

        // Refused: nothing marked.
        AddressBook[1].Pos = 600;
        QVERIFY(!Modulo1::DeleteAddressBookEntry(600, false, true));
        QCOMPARE(AddressBook.at(1).Pos, qint16(600));
        // Offline: marked, nothing sent; an unknown position changes nothing.
        bench.sent.clear();
        QVERIFY(Modulo1::DeleteAddressBookEntry(600, false, false));
        QCOMPARE(AddressBook.at(1).Pos, qint16(-1));
        QVERIFY(Modulo1::DeleteAddressBookEntry(42, false, false));
        QVERIFY(bench.lines().isEmpty());
    }

    void readAfterConnecting()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.book().cards.insert(1, card(QStringLiteral("Uno")));
        AppSettings.AutoGetRub = 0;
        InitialReads::RunAll();
        QVERIFY(bench.lines().filter(QStringLiteral("SBNR")).isEmpty());
        QVERIFY(InitialReads::Names().contains(QStringLiteral("address book")));
        AppSettings.AutoGetRub = 1;
        InitialReads::RunAll();
        QVERIFY(AddressBookLoaded);
        QCOMPARE(positions(), (QList<int>{-1, 1}));
        Shell::clearLoadedFlag(LoadedFlag::AddressBookLoaded);
        QVERIFY(!AddressBookLoaded);
    }

    void phonebookSeesTheContacts()
    {
        AddressBookEntry e;
        e.Pos = 3;
        e.Cognome = QStringLiteral("Rossi");
        e.Nome = QStringLiteral("Anna");
        e.NumCell = QStringLiteral("+39347");
        e.Gruppo = 2;
        AddressBook = {FreeAddressBookEntry(), e};
        QVERIFY(PhonebookHooks::AddressBookNumbers().isEmpty()); // not loaded
        AddressBookLoaded = true;
        const QList<ContactNumbers> numbers = PhonebookHooks::AddressBookNumbers();
        QCOMPARE(numbers.size(), 2);
        QCOMPARE(numbers.at(1).DisplayName, QStringLiteral("Rossi Anna"));
        QCOMPARE(numbers.at(1).NumCell, QStringLiteral("+39347"));
        QCOMPARE(numbers.at(1).Index, 1);
        QCOMPARE(numbers.at(1).Gruppo, quint8(2));
        QCOMPARE(numbers.at(0).Pos, qint16(-1));
        QVERIFY(PhonebookHooks::AddressBookLoaded());
        CallerGroups[2].Nome = QStringLiteral("Amici");
        QCOMPARE(PhonebookHooks::CallerGroupName(2), QStringLiteral("Amici"));
    }
};

QTEST_GUILESS_MAIN(TestSlotTransfer)
#include "tst_slot_transfer.moc"
