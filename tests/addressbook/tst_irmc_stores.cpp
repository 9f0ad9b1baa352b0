// The IrMC stores of the x55/x65 phones against the simulated phone's OBEX
// server: the whole address book read (session, requests, contacts, luids,
// groups), new and changed contacts written with the change counter and
// the luid read back, refusals (the luid kept, the write false), deletes
// (true only when the phone took them), several writes in one session,
// the organiser read with its language switch, and organiser writes and
// deletes in their own stores.

#include "obex_fixture.h"

#include "addressbook/address_book.h"
#include "addressbook/card_fields.h"
#include "addressbook/caller_groups.h"
#include "addressbook/card_refusals.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/menu_language.h"
#include "link/phone_identity.h"
#include "link/wait_window.h"
#include "obex/irmc_stores.h"
#include "obex/obex_exchange.h"
#include "obex/irmc_transfer.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "link/at_link.h"
#include "obex/obex_state.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_parser.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QTest>
#include <QTimer>

#include <algorithm>

using LinkFixture::Kind;
using ObexFixture::ModelPhoneOnLink;

namespace {

constexpr int S55 = 11;

// Hexadecimal text of a byte text, as requestsHex shows requests.
QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QList<QByteArray> requestsWithOpcode(const PhoneSim::ObexFrontEnd &obex, quint8 opcode)
{
    QList<QByteArray> out;
    for (const QByteArray &r : obex.requests())
        if (!r.isEmpty() && quint8(r.at(0)) == opcode)
            out << r;
    return out;
}

PhoneSim::PhoneFileSystem::Node *luidFolder(ModelPhoneOnLink &link, const QString &store = QStringLiteral("pb"))
{
    return link.obex.files().find({QStringLiteral("telecom"), store, QStringLiteral("luid")});
}

QByteArray changeCounter(ModelPhoneOnLink &link, const QString &store = QStringLiteral("pb"))
{
    return luidFolder(link, store)->child(QStringLiteral("cc.log"))->data;
}

class Setup
{
public:
    Setup(Kind kind, const QString &model, int index) : link((ObexFixture::reset(index), kind), model)
    {
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, link.obex);
        Modulo1::InitGroupNames();
        QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived,
                         [this](const QByteArray &line) { atLines << QString::fromLatin1(line); });
    }
    ModelPhoneOnLink link;
    QStringList atLines;
};

// The phone identified with the user's menu language 4, no switch pending.
void identifiedInLanguage4(Setup &s)
{
    MenuLanguage::resetForTests();
    s.link.phone.setVar("SLNG", "4");
    Modulo1::IdentifyPhone();
    QCOMPARE(PhoneInfo.MenuLanguage, qint16(4));
}

AddressBookEntry contact(const QString &cognome, const QString &luid = {}, quint8 group = 0)
{
    AddressBookEntry e;
    e.Cognome = cognome;
    e.Luid = luid;
    e.Gruppo = group;
    e.NumCell = QStringLiteral("+39347");
    return e;
}

} // namespace

class TestIrMCStores : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
    }

    void readAddressBook_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("index");
        QTest::newRow("S55 serial") << Kind::Serial << "s55" << 11;
        QTest::newRow("S65 socket") << Kind::Socket << "s65" << 22;
    }
    void readAddressBook()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, model);
        QFETCH(int, index);
        Setup s(kind, model, index);
        QVERIFY(s.link.open());
        PhoneSim::PhoneFileSystem &fs = s.link.obex.files();
        fs.addFile(luidFolder(s.link), QStringLiteral("30.vcf"),
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nX-ESI-CATEGORIES:Colleghi\r\nN:Verdi;Gino\r\nEND:VCARD\r\n");
        AddressBookFromFile = true;

        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), 3);

        QCOMPARE(AddressBook.size(), 3);
        QCOMPARE(AddressBook.at(0).Cognome, QStringLiteral("Rossi"));
        QCOMPARE(AddressBook.at(0).Luid, QStringLiteral("1"));
        QCOMPARE(AddressBook.at(1).Luid, QStringLiteral("2"));
        QCOMPARE(AddressBook.at(2).Luid, QStringLiteral("30"));
        QCOMPARE((QList<int>{AddressBook.at(0).Pos, AddressBook.at(1).Pos, AddressBook.at(2).Pos}), (QList<int>{0, 1, 2}));
        QCOMPARE(AddressBook.at(2).Gruppo, quint8(99));
        QVERIFY(AddressBookLoaded);
        QVERIFY(!AddressBookFromFile);
        QVERIFY(!ObexMode);
        QVERIFY(!ObexConnessoFB && !ObexConnessoIrMC);
        QVERIFY(!WaitWindow::IsShown());
        // The session: folder browsing, IRMC-SYNC, the store, DISCONNECT.
        const QStringList requests = ObexFixture::requestsHex(s.link.obex);
        QCOMPARE(requests.first(), QStringLiteral("80 00 1A 10 00 40 06 46 00 13 6B 01 CB 31 41 06 11 D4 9A 77 00 50 DA 3F 47 1F"));
        QCOMPARE(requests.at(1), QStringLiteral("80 00 13 10 00 40 06 46 00 0C 49 52 4D 43 2D 53 59 4E 43"));
        QVERIFY(requests.at(2).startsWith(QStringLiteral("83 00 24 01 00 21 00 74 00 65")));
        QCOMPARE(requests.last(), QStringLiteral("81 00 03"));
        QCOMPARE(s.atLines.mid(0, 2), (QStringList{QStringLiteral("AT^SQWE=0"), QStringLiteral("AT^SQWE=3")}));

        // Through ReadAddressBook: an unknown group name asks for the names.
        int asked = 0;
        AddressBookHooks::ShowGroupNames = [&asked] { ++asked; };
        AppSettings.AutoNotSMS = 1;
        s.atLines.clear();
        Modulo1::ReadAddressBook();
        QCOMPARE(asked, 1);
        // (Back from OBEX the line is put in step first, by a line probe.)
        QStringList commands = s.atLines;
        commands.removeIf([](const QString &line) { return AtEngine::IsLineProbe(line); });
        QCOMPARE(commands.first(), QStringLiteral("AT+CNMI=0,0,0,0,1"));
        QCOMPARE(commands.last(), QStringLiteral("AT+CNMI=1,1,0,0,1"));
    }

    // The phone names its groups in its own menu language. The program's
    // window in German, the phone's cards name groups in French: a name that
    // is a group's default name in one of the program's languages becomes
    // that group's name (while the user gave it none), so the contacts are
    // in their groups and the cards written name the group as the phone
    // does, and the name is kept; a group the user named, and a name of no
    // language, stay for the user to settle.
    void groupNamesTakeThePhonesLanguage()
    {
        Setup s(Kind::Serial, QStringLiteral("s65"), 22);
        LangBase = StringTable::BaseOf(StringTable::German);
        Modulo1::InitGroupNames();
        QCOMPARE(CallerGroups[3].Nome, QStringLiteral("B\u00fcro"));
        CallerGroups[5].Nome = QStringLiteral("Tennis"); // the user's own name
        QVERIFY(s.link.open());
        PhoneSim::PhoneFileSystem &fs = s.link.obex.files();
        const auto add = [&](const char *luid, const QByteArray &group, const QByteArray &name) {
            fs.addFile(luidFolder(s.link), QString::fromLatin1(luid) + QStringLiteral(".vcf"),
                       "BEGIN:VCARD\r\nVERSION:2.1\r\nX-IRMC-LUID:" + QByteArray(luid) + "\r\nX-ESI-CATEGORIES:" + group
                           + "\r\nN:" + name + "\r\nEND:VCARD\r\n");
        };
        add("30", "Bureau", "Verdi;Gino");
        add("31", "Loisirs", "Neri;Ada");
        add("32", "Colleghi", "Bruni;Eva");
        int asked = 0;
        int renamed = 0;
        AddressBookHooks::ShowGroupNames = [&asked] { ++asked; };
        AddressBookHooks::GroupNamesChanged = [&renamed] { ++renamed; };

        Modulo1::ReadAddressBook();

        QCOMPARE(CallerGroups[3].Nome, QStringLiteral("Bureau"));
        QCOMPARE(CallerGroups[5].Nome, QStringLiteral("Tennis"));
        const auto groupOf = [](const QString &luid) {
            for (const AddressBookEntry &c : std::as_const(AddressBook))
                if (c.Luid == luid)
                    return int(c.Gruppo);
            return -1;
        };
        QCOMPARE(groupOf(QStringLiteral("30")), 3);
        QCOMPARE(groupOf(QStringLiteral("31")), 99);
        QCOMPARE(groupOf(QStringLiteral("32")), 99);
        QCOMPARE(renamed, 1);
        QCOMPARE(asked, 1);
        // Kept for the next run.
        CallerGroups[3].Nome.clear();
        QVERIFY(Modulo1::LoadGroupNames());
        QCOMPARE(CallerGroups[3].Nome, QStringLiteral("Bureau"));
        // A contact of group 3 goes to the phone under the phone's name.
        AddressBookEntry e = contact(QStringLiteral("Rossi"), QString(), 3);
        AddressBook.append(e);
        QVERIFY(Modulo1::BuildVCard(qint16(AddressBook.size() - 1)).contains(QStringLiteral("\r\nX-ESI-CATEGORIES:Bureau\r\n")));
    }

    // The phone's store holding cards written by another program: untyped
    // and preferred numbers kept in free fields, the one too many told by
    // the contact's name when the read ends.
    void everyNumberOfTheStoreKeptOrTold()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        s.link.obex.files().addFile(luidFolder(s.link), QStringLiteral("30.vcf"),
                                    "BEGIN:VCARD\r\nVERSION:2.1\r\nX-IRMC-LUID:30\r\nN:Rossi Anna\r\nTEL;PREF:+390611\r\n"
                                    "TEL;CELL:+393471\r\nTEL:+390622\r\nTEL;WORK:+390633\r\nTEL;FAX:0644\r\nEND:VCARD\r\n");
        Prompts::ScriptedPrompts prompts;
        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), 3);
        const AddressBookEntry &e = AddressBook.at(2);
        QCOMPARE(e.Luid, QStringLiteral("30"));
        QCOMPARE((QStringList{e.NumCasa, e.NumLavoro, e.NumCell, e.NumFax}),
                 (QStringList{"+390611", "+390633", "+393471", "0644"}));
        QCOMPARE(prompts.messages(), QStringList{CardFields::notTakenNumber(QStringLiteral("Rossi Anna"), QStringLiteral("+390622"),
                                                                             CardFields::fieldCaptionsFor(CardFields::NumberKind::Voice))});
        QVERIFY(CardsNotTaken.isEmpty());
    }

    // Cards written onto the phone by other tools type their numbers in
    // vCard 3.0's form (TEL;TYPE=CELL): each number lands in the field of
    // its type, never in a free one by position; a pager is told.
    void typedNumbersOfTheStore_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("index");
        QTest::newRow("S55 serial") << Kind::Serial << "s55" << 11;
        QTest::newRow("S65 socket") << Kind::Socket << "s65" << 22;
    }
    void typedNumbersOfTheStore()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, model);
        QFETCH(int, index);
        Setup s(kind, model, index);
        QVERIFY(s.link.open());
        s.link.obex.files().addFile(luidFolder(s.link), QStringLiteral("30.vcf"),
                                    "BEGIN:VCARD\r\nVERSION:3.0\r\nX-IRMC-LUID:30\r\nN:Rossi;Anna\r\n"
                                    "TEL;TYPE=WORK:+390633\r\nTEL;TYPE=cell,voice:+393471\r\nTEL;TYPE=HOME:+390611\r\n"
                                    "TEL;TYPE=FAX;TYPE=HOME:0655\r\nTEL;TYPE=PAGER:0699\r\nCATEGORIES:Family,VIP\r\n"
                                    "BDAY:19700115\r\nEND:VCARD\r\n");
        Prompts::ScriptedPrompts prompts;
        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), 3);
        const AddressBookEntry &e = AddressBook.at(2);
        QCOMPARE(e.Luid, QStringLiteral("30"));
        QCOMPARE((QStringList{e.NumCasa, e.NumLavoro, e.NumCell, e.NumFax, e.NumFax2}),
                 (QStringList{"+390611", "+390633", "+393471", "", "0655"}));
        QCOMPARE(e.Compleanno, QStringLiteral("1970-01-15"));
        QCOMPARE(prompts.messages(), QStringList{CardFields::notTakenPager(QStringLiteral("Rossi Anna"), QStringLiteral("0699"))});
    }

    void manyPacketsAndAnEmptyStore()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        PhoneSim::PhoneFileSystem::Node *folder = luidFolder(s.link);
        for (int i = 3; i <= 40; ++i)
            s.link.obex.files().addFile(folder, QStringLiteral("%1.vcf").arg(i),
                                        QStringLiteral("BEGIN:VCARD\r\nN:Contact %1;Sample\r\nTEL;CELL:+39%1\r\nEND:VCARD\r\n")
                                            .arg(i)
                                            .toLatin1());
        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), 40);
        QCOMPARE(AddressBook.last().Luid, QStringLiteral("40"));
        QVERIFY(requestsWithOpcode(s.link.obex, 0x83).size() > 3); // continuations

        for (int i = 1; i <= 40; ++i)
            s.link.obex.files().remove(folder->child(QStringLiteral("%1.vcf").arg(i)));
        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), 0);
        QCOMPARE(AddressBook.size(), 1);
        QCOMPARE(AddressBook.at(0).Pos, qint16(-1));
        QVERIFY(AddressBookLoaded);
    }

    void readFailures()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        // The store refused: -1, the table a single free element.
        s.link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                              [](const QByteArray &r) { return quint8(r.at(0)) == 0x83; }, 1, QByteArray("\xC4", 1)});
        AddressBook = {contact(QStringLiteral("Old"))};
        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), -1);
        QCOMPARE(AddressBook.size(), 1);
        QCOMPARE(AddressBook.at(0).Pos, qint16(-1));
        QVERIFY(!AddressBookLoaded);
        QVERIFY(!ObexMode);
        // A refusal in the middle of the object: the get fails, nothing is
        // taken for the whole store.
        PhoneSim::PhoneFileSystem::Node *folder = luidFolder(s.link);
        for (int i = 3; i <= 20; ++i)
            s.link.obex.files().addFile(folder, QStringLiteral("%1.vcf").arg(i), "BEGIN:VCARD\r\nN:X\r\nEND:VCARD\r\n");
        int gets = 0;
        s.link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                              [&gets](const QByteArray &r) { return r == QByteArray("\x83\x00\x03", 3) && ++gets == 1; }, 1,
                              QByteArray("\xD0", 1)});
        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), -1);
        QVERIFY(!AddressBookLoaded);
        // No IrMC model: nothing sent.
        s.link.obex.clearReceived();
        PhoneModel = 5;
        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), 0);
        QVERIFY(s.link.obex.requests().isEmpty());
    }

    // The S65 address-book read on a phone that falls silent at the switch
    // to OBEX: a switch whose answer is not OK is not taken. No OBEX frame
    // goes out, the user is told once that the phone stopped answering,
    // within the switch's wait and one line probe's; the program forgets
    // the mode (the phone may switch on the late command), so that the
    // next AT command brings the phone back first.
    void switchUnansweredSendsNoObex()
    {
        Setup s(Kind::Serial, QStringLiteral("s65"), 22);
        QVERIFY(s.link.open());
        Connected = true;
        QObject::connect(&s.link.phone, &PhoneSim::Phone::lineReceived, &s.link.phone, [&s](const QByteArray &line) {
            if (line == "AT^SQWE=3")
                s.link.phone.setSilentAfter(0);
        });
        Prompts::ScriptedPrompts prompts;
        int ticks = 0;
        QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &s.link.phone, [&ticks] { ++ticks; });

        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), -1);

        // No OBEX frame on the line: after the switch, nothing but the
        // engine's line probes (and the Esc before them).
        QVERIFY(s.link.obex.requests().isEmpty());
        const QByteArray wire = s.link.phone.receivedBytes();
        const QByteArray afterSwitch = wire.mid(wire.indexOf("AT^SQWE=3\r") + 10);
        QVERIFY2(!afterSwitch.contains(char(0x80)), afterSwitch.toHex(' ').constData());
        const QStringList shown = prompts.messages();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith(Txt(920)));
        QVERIFY(shown.first().contains(Txt(895)));
        // The switch's wait and one line probe's: 6 + 6 of the watchdog's seconds.
        qInfo("the user waited %d of the watchdog's seconds", ticks);
        QVERIFY2(ticks <= 2 * 6 + 1, qPrintable(QString::number(ticks)));
        const qsizetype at = s.atLines.indexOf(QStringLiteral("AT^SQWE=3"));
        QVERIFY(at >= 0);
        for (const QString &line : s.atLines.mid(at + 1))
            QVERIFY2(AtEngine::IsLineProbe(line), qPrintable(line));
        QVERIFY(!AddressBookLoaded);
        QVERIFY(!ObexConnessoFB && !ObexConnessoIrMC);
        // The mode is not known: the next AT command leaves OBEX mode first.
        QVERIFY(ObexMode);

        QObject::disconnect(&s.link.phone, &PhoneSim::Phone::lineReceived, &s.link.phone, nullptr);
        s.link.phone.setSilentAfter(-1);
        s.link.phone.setSilent(false);
        s.atLines.clear();
        QObject::connect(&s.link.phone, &PhoneSim::Phone::lineReceived,
                         [&s](const QByteArray &line) { s.atLines << QString::fromLatin1(line); });
        const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true);
        QCOMPARE(reply.outcome, AtOutcome::Ok);
        QVERIFY(!ObexMode);
        QCOMPARE(s.atLines.last(), QStringLiteral("AT+CGMI"));
    }

    void writeNewContact()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        AddressBook = {contact(QStringLiteral("Neri"), QString(), 4)};
        const QByteArray cc = changeCounter(s.link);
        QVERIFY(ModuloMMC::ScriviContattoIrMC(0, true, true, true));
        QCOMPARE(AddressBook.at(0).Luid, QStringLiteral("3"));
        const QString card = Modulo1::HexToText(AddressBook.at(0).VCardHex);
        QVERIFY(card.startsWith(QStringLiteral("BEGIN:VCARD\r\nX-IRMC-LUID:\r\nX-ESI-CATEGORIES:VIP\r\nN:Neri;\r\n")));
        // The luid folder in one step, cc.log, the put with the counter.
        const QStringList requests = ObexFixture::requestsHex(s.link.obex);
        QVERIFY(requests.contains(QStringLiteral(
            "85 00 28 02 00 01 00 23 00 74 00 65 00 6C 00 65 00 63 00 6F 00 6D 00 2F 00 70 00 62 00 2F 00 6C 00 75 00 69 00 64 00 00")));
        // The S55 takes no slashed name: the folder is entered step by step,
        // the last step into "luid".
        const int ccGet = int(requests.indexOf(QStringLiteral("83 00 14 01 00 11 00 63 00 63 00 2E 00 6C 00 6F 00 67 00 00")));
        QVERIFY(ccGet > 0);
        QVERIFY(requests.at(ccGet - 1).startsWith(QStringLiteral("85 00 12 02 00 01 00 0D 00 6C 00 75 00 69 00 64 00 00")));
        QByteArray expectedPut;
        QVERIFY(ModuloMMC::BuildPut(ObexCodes::PutPart, card.toLatin1(), expectedPut, QStringLiteral(".vcf"), QString::fromLatin1(cc)));
        QCOMPARE(requests.at(ccGet + 1), QStringLiteral("83 00 03")); // its continuation
        QCOMPARE(requests.at(ccGet + 2), hexOf(expectedPut));
        QCOMPARE(requests.at(ccGet + 3), QStringLiteral("82 00 06 49 00 03"));
        QCOMPARE(requests.last(), QStringLiteral("81 00 03"));
        QVERIFY(!ObexMode);
        QVERIFY(!WaitWindow::IsShown());
        // On the phone: a third entry under luid 3, the counter one up.
        QVERIFY(luidFolder(s.link)->child(QStringLiteral("3.vcf")));
        QCOMPARE(changeCounter(s.link), QByteArray::number(cc.toInt() + 1));
    }

    // Names in other scripts reach the phone's store in quoted-printable
    // UTF-8, and the store read gives them back as they were; the phone
    // keeps nothing a "?" could stand for.
    void cardsInEveryScriptTravel()
    {
        Setup s(Kind::Socket, QStringLiteral("s65"), 22);
        QVERIFY(s.link.open());
        AddressBookEntry e = contact(QString::fromUtf8("\u03a0\u03c0\u03ac\u03c2"));
        e.Nome = QString::fromUtf8("\u0416\u00f8\u20ac^");
        e.Ditta = QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1; A/S \\ B");
        e.Citta = QString::fromUtf8("\u0141\u00f3d\u017a");
        AddressBook = {e};
        QVERIFY(ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        const QByteArray stored = luidFolder(s.link)->child(AddressBook.at(0).Luid + QStringLiteral(".vcf"))->data;
        QVERIFY(stored.contains("\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A0=CF=80=CE=AC=CF=82;=D0=96=C3=B8=E2=82=AC=5E\r\n"));
        for (char c : stored)
            QVERIFY(uchar(c) < 0x80);
        QVERIFY(ModuloMMC::LeggiRubricaIrMC() > 0);
        const auto back = std::find_if(AddressBook.cbegin(), AddressBook.cend(),
                                       [](const AddressBookEntry &c) { return c.Cognome.startsWith(QChar(0x03a0)); });
        QVERIFY(back != AddressBook.cend());
        QCOMPARE(back->Cognome, e.Cognome);
        QCOMPARE(back->Nome, e.Nome);
        QCOMPARE(back->Ditta, e.Ditta);
        QCOMPARE(back->Citta, e.Citta);
    }

    // A phone that refuses cards in UTF-8 keeps the entry it had; why is
    // told from the card.
    void utf8CardRefusedKeepsTheEntry()
    {
        Setup s(Kind::Serial, QStringLiteral("s65"), 22);
        QVERIFY(s.link.open());
        s.link.obex.server().refuseUtf8Cards = true;
        const QByteArray before = luidFolder(s.link)->child(QStringLiteral("1.vcf"))->data;
        AddressBook = {contact(QString::fromUtf8("\u0401\u043b\u043a\u0438\u043d"), QStringLiteral("1"))};
        QVERIFY(!ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        QCOMPARE(luidFolder(s.link)->child(QStringLiteral("1.vcf"))->data, before);
        QCOMPARE(AddressBook.at(0).Luid, QStringLiteral("1"));
        QCOMPARE(CardRefusals::reason(0),
                 Txt(CardRefusals::ReasonText).arg(QString::fromUtf8("\u0401 \u043b \u043a \u0438 \u043d")));
    }

    // The S65's card put with numbers as the program's own address-book
    // file and older files hold them: the phone's store receives them as
    // the phone dials them, the contact takes them and the changes are
    // told; a number longer than any a phone dials keeps the contact back,
    // nothing sent, and says why.
    void cardNumbersGoAsThePhoneDialsThem()
    {
        Setup s(Kind::Serial, QStringLiteral("s65"), 22);
        QVERIFY(s.link.open());
        AddressBookEntry e = contact(QStringLiteral("Smith"));
        e.NumCasa = QStringLiteral("+44 (0)20 7946 0000");
        e.NumFax = QStringLiteral("0800-FLOWERS");
        e.NumCell = QStringLiteral("+39 347 123 4567 CELL");
        AddressBook = {e};
        QVERIFY(Modulo1::SendContact(0, false, true, true));
        const QByteArray stored = luidFolder(s.link)->child(AddressBook.at(0).Luid + QStringLiteral(".vcf"))->data;
        QStringList numbers;
        for (const QByteArray &line : stored.split('\n'))
            if (line.startsWith("TEL"))
                numbers << QString::fromLatin1(line.trimmed());
        QCOMPARE(numbers, (QStringList{"TEL;HOME:+442079460000", "TEL;CELL:+393471234567", "TEL;FAX:08003569377"}));
        QCOMPARE(AddressBook.at(0).NumCasa, QStringLiteral("+442079460000"));
        QCOMPARE(Modulo1::LastNumberChanges(),
                 (QStringList{u"Tel.: +44 (0)20 7946 0000 \u2192 +442079460000 (the national prefix left out after the country code)"_qs,
                              u"Tel. Mobile: +39 347 123 4567 CELL \u2192 +393471234567 (the label \u201cCELL\u201d after the number left out)"_qs,
                              u"Fax: 0800-FLOWERS \u2192 08003569377 (letters as the keypad's digits)"_qs}));

        const qsizetype puts = requestsWithOpcode(s.link.obex, 0x02).size();
        const qsizetype entries = luidFolder(s.link)->children.size();
        AddressBookEntry longer = contact(QStringLiteral("Long"));
        longer.NumCasa = QStringLiteral("1234 5678 9012 3456 7890 1234");
        AddressBook = {longer};
        QVERIFY(!Modulo1::SendContact(0, false, true, true));
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x02).size(), puts);
        QCOMPARE(luidFolder(s.link)->children.size(), entries);
        QCOMPARE(CardRefusals::reason(0), QStringLiteral("Tel.: the number has 24 digits, a phone dials at most 20"));
    }

    // An imported contact, whose luid ("IMPORTED.3") the phone never gave,
    // goes in as a new entry when it is written (edited, say), and takes
    // the luid the phone gives it.
    void importedContactGoesInAsANewEntry()
    {
        Setup s(Kind::Serial, QStringLiteral("s65"), 22);
        QVERIFY(s.link.open());
        AddressBook = {contact(QStringLiteral("Verdi"), QStringLiteral("IMPORTED.3"))};
        const auto cards = [&s] {
            qsizetype n = 0;
            for (const auto &child : luidFolder(s.link)->children)
                n += child->name.endsWith(QLatin1String(".vcf")) ? 1 : 0;
            return n;
        };
        const qsizetype entries = cards();
        QVERIFY(ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        const QList<QByteArray> puts = requestsWithOpcode(s.link.obex, 0x02);
        QVERIFY(!puts.isEmpty());
        QVERIFY(!puts.first().contains("IMPORTED"));
        QCOMPARE(cards(), entries + 1);
        const QString luid = AddressBook.at(0).Luid;
        QVERIFY(IrMCTransfer::isPlainLuid(luid));
        QVERIFY(luidFolder(s.link)->child(luid + QStringLiteral(".vcf"))->data.contains("N:Verdi;"));
    }

    // A contact whose group name no group bears has no card the phone
    // could take: nothing goes to the phone, and the reason names its group
    // and the window that settles it.
    void contactOfAnUnknownGroupIsToldWhy()
    {
        Setup s(Kind::Serial, QStringLiteral("s65"), 22);
        QVERIFY(s.link.open());
        AddressBookEntry e = contact(QStringLiteral("Verdi"), QString(), UnknownGroup);
        e.NomeGruppo = QStringLiteral("Colleghi");
        AddressBook = {e};
        const qsizetype entries = luidFolder(s.link)->children.size();
        QVERIFY(!ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x02).size(), 0);
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x82).size(), 0);
        QCOMPARE(luidFolder(s.link)->children.size(), entries);
        QCOMPARE(CardRefusals::reason(0), Txt(CardRefusals::UnknownGroupText).arg(QStringLiteral("Colleghi"), Txt(680)));
        QVERIFY(CardRefusals::reason(0).contains(QStringLiteral("\u201cColleghi\u201d")));
        QVERIFY(CardRefusals::reason(0).contains(QStringLiteral("Groups management")));
    }

    // A luid that is no plain identifier is refused: never kept, never
    // written into an object or a name; the user is told the phone may
    // hold the entry under it.
    void hostileLuidIsRefused()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        Prompts::ScriptedPrompts prompts;
        s.link.obex.server().answeredLuid = QByteArray("7\r\nDALARM:20991231T235900Z");
        QVERIFY(ModuloMMC::LeggiOrganizerIrMC() >= 2);
        const int item = OrganiserTable::append();
        OrganiserItems[item].Tipo = OrgKind::Event;
        OrganiserItems[item].Testo = QStringLiteral("Meeting");
        // A new entry: no luid of the phone's, so no write that counts.
        QVERIFY(!ModuloMMC::ScriviCalendarioIrMC(item, false, true, true));
        QCOMPARE(OrganiserItems.at(item).Luid, QString());
        QCOMPARE(prompts.messages(), QStringList{Txt(976)});
        // An entry the phone knows keeps its luid; its object one line of it.
        QVERIFY(ModuloMMC::ScriviCalendarioIrMC(1, false, true, true));
        QCOMPARE(OrganiserItems.at(1).Luid, QStringLiteral("1"));
        const QString object = Modulo1::HexToText(OrganiserItems.at(1).ObjHex);
        QVERIFY(object.contains(QStringLiteral("\r\nX-IRMC-LUID:1\r\n")));
        QVERIFY(!object.contains(QStringLiteral("DALARM:2099")));
        // Contacts alike.
        AddressBook = {contact(QStringLiteral("Neri"))};
        QVERIFY(!ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        QCOMPARE(AddressBook.at(0).Luid, QString());
        QVERIFY(!Modulo1::HexToText(AddressBook.at(0).VCardHex).contains(QStringLiteral("DALARM")));
        QCOMPARE(prompts.messages().size(), 3);
        // A plain luid is taken.
        QVERIFY(IrMCTransfer::isPlainLuid(QStringLiteral("127")));
        QVERIFY(IrMCTransfer::isPlainLuid(QStringLiteral("0001A3F-x_9")));
        for (const char *bad : {"", "7\r\nDALARM:x", "../1", "1.vcf", "1 2", "a;b"})
            QVERIFY2(!IrMCTransfer::isPlainLuid(QString::fromLatin1(bad)), bad);
        QVERIFY(!IrMCTransfer::isPlainLuid(QString(51, u'1')));
    }

    void seriesOfWritesInOneSession()
    {
        Setup s(Kind::Socket, QStringLiteral("s65"), 22);
        QVERIFY(s.link.open());
        AddressBook = {contact(QStringLiteral("Rossi"), QStringLiteral("1")), contact(QStringLiteral("Long"), QString()),
                       contact(QStringLiteral("Third"))};
        AddressBook[1].Via = QString(900, u'v'); // three body parts
        QVERIFY(ModuloMMC::ScriviContattoIrMC(0, false, true, false));
        QVERIFY(ObexMode && ObexConnessoIrMC && InLuidFolder[0]);
        QVERIFY(ModuloMMC::ScriviContattoIrMC(1, false, true, false));
        QVERIFY(ModuloMMC::ScriviContattoIrMC(2, false, true, true));
        QVERIFY(!ObexMode);
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x80).size(), 2); // one session
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x85).size(), 1); // the luid folder entered once
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x02).size(), 5);  // 1 + 3 + 1 body parts
        QCOMPARE(AddressBook.at(0).Luid, QStringLiteral("1"));
        QCOMPARE(AddressBook.at(1).Luid, QStringLiteral("3"));
        QCOMPARE(AddressBook.at(2).Luid, QStringLiteral("4"));
        const QByteArray stored = luidFolder(s.link)->child(QStringLiteral("3.vcf"))->data;
        QCOMPARE(VCard::parse(QString::fromLatin1(stored), 0).entry.Via, QString(900, u'v'));
        QCOMPARE(VCard::parse(QString::fromLatin1(luidFolder(s.link)->child(QStringLiteral("1.vcf"))->data), 0).entry.Cognome,
                 QStringLiteral("Rossi"));
    }

    void refusedWriteKeepsTheLuid_data()
    {
        QTest::addColumn<QByteArray>("refusedOpcode");
        QTest::newRow("first part") << QByteArray("\x02", 1);
        QTest::newRow("end of body") << QByteArray("\x82", 1);
    }
    void refusedWriteKeepsTheLuid()
    {
        QFETCH(QByteArray, refusedOpcode);
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        s.link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                              PhoneSim::ObexFrontEnd::opcode(quint8(refusedOpcode.at(0))), 1, QByteArray("\xC3", 1)});
        AddressBook = {contact(QStringLiteral("Rossi"), QStringLiteral("2"))};
        QVERIFY(!ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        QCOMPARE(AddressBook.at(0).Luid, QStringLiteral("2"));
        QVERIFY(!ObexMode);
    }

    void refusedMiddlePartFailsTheWrite()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        int parts = 0;
        s.link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                              [&parts](const QByteArray &r) { return quint8(r.at(0)) == 0x02 && ++parts == 2; }, 1,
                              QByteArray("\xCD", 1)});
        AddressBook = {contact(QStringLiteral("Long"), QStringLiteral("1"))};
        AddressBook[0].Via = QString(900, u'v');
        QVERIFY(!ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x02).size(), 2); // nothing sent after the refusal
    }

    void databaseLockedFirstPartSentAgain()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        s.link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse, PhoneSim::ObexFrontEnd::opcode(0x02), 5,
                              QByteArray("\xE1", 1)});
        QString luid;
        QVERIFY(ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing));
        QVERIFY(!ModuloMMC::PutFileX55(QStringLiteral(".vcf"), "BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\n", QStringLiteral("12"), luid));
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x02).size(), 5);
        QCOMPARE(luid, QString());
    }

    void databaseLockedWriteStaysInTheStore()
    {
        // The phone answers the first part Database Locked: the recovery
        // opens the IrMC session again and goes back into the luid folder,
        // and the contact is written there, not as a plain file elsewhere.
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        s.link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse, PhoneSim::ObexFrontEnd::opcode(0x02), 1,
                              QByteArray("\xE1", 1)});
        AddressBook = {contact(QStringLiteral("Rossi"), QStringLiteral("2"))};
        QVERIFY(ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x02).size(), 2);
        QVERIFY(luidFolder(s.link)->child(QStringLiteral("2.vcf"))->data.contains("N:Rossi"));
        QVERIFY(!s.link.obex.files().root()->child(QStringLiteral("2.vcf")));
        QCOMPARE(AddressBook.at(0).Luid, QStringLiteral("2"));
    }

    void luidTakenFromTheLastResponse()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        ModuloMMC::EntraModoObex();
        s.link.obex.setResponder([](const QByteArray &request) -> QByteArray {
            if (quint8(request.at(0)) == 0x82)
                return QByteArray::fromHex("A0000B4C00080103313237");
            return QByteArray::fromHex("900003");
        });
        QString luid = QStringLiteral("9");
        QVERIFY(ModuloMMC::PutFileX55(QStringLiteral(".vcf"), "BEGIN:VCARD\r\nEND:VCARD\r\n", QStringLiteral("1"), luid));
        QCOMPARE(luid, QStringLiteral("127"));
        // No App-Parameters: the luid stays.
        s.link.obex.setResponder([](const QByteArray &request) -> QByteArray {
            return QByteArray::fromHex(quint8(request.at(0)) == 0x82 ? "A00003" : "900003");
        });
        QVERIFY(ModuloMMC::PutFileX55(QStringLiteral("9.vcf"), "BEGIN:VCARD\r\nEND:VCARD\r\n", QStringLiteral("1"), luid));
        QCOMPARE(luid, QStringLiteral("127"));
        // "_": nothing read back.
        luid = QStringLiteral("_");
        QVERIFY(ModuloMMC::PutFileX55(QStringLiteral("9.vcf"), "BEGIN:VCARD\r\nEND:VCARD\r\n", QStringLiteral("1"), luid));
        QCOMPARE(luid, QStringLiteral("_"));
    }

    void deleteContact()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        AddressBook = {contact(QStringLiteral("Rossi"), QStringLiteral(" 2 "))};
        AddressBook[0].Pos = 0;
        const QByteArray cc = changeCounter(s.link);
        QVERIFY(Modulo1::DeleteAddressBookEntry(0, false, true));
        QCOMPARE(AddressBook.at(0).Pos, qint16(-1));
        QCOMPARE(AddressBook.at(0).Luid, QStringLiteral(" 2 "));
        const QList<QByteArray> puts = requestsWithOpcode(s.link.obex, 0x82);
        QCOMPARE(puts.size(), 1);
        QByteArray expected;
        QVERIFY(ModuloMMC::BuildPut(ObexCodes::PutNameOnly, {}, expected, QStringLiteral("2.vcf"), QString::fromLatin1(cc)));
        QCOMPARE(hexOf(puts.at(0)), hexOf(expected));
        QVERIFY(!luidFolder(s.link)->child(QStringLiteral("2.vcf")));
        QVERIFY(ObexMode); // not finished: the session stays for the next
        // The phone refuses (already gone): false, nothing marked.
        AddressBook[0].Pos = 0;
        QVERIFY(!ModuloMMC::CancellaContattoIrMC(0, false, true, true));
        QVERIFY(!Modulo1::DeleteAddressBookEntry(0, false, true));
        QCOMPARE(AddressBook.at(0).Pos, qint16(0));
        QVERIFY(!Modulo1::DeleteAddressBookEntry(5, false, true)); // no such position
        // Offline.
        QVERIFY(ModuloMMC::CancellaContattoIrMC(0, false, false, false));
    }

    void staleChangeCounterIsRefused()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        // Another client changed the store between our read of cc.log and
        // the put: the phone refuses, the write is false.
        QObject::connect(&s.link.obex, &PhoneSim::ObexFrontEnd::requestReceived, [&](const QByteArray &r) {
            if (quint8(r.at(0)) == 0x02)
                luidFolder(s.link)->child(QStringLiteral("cc.log"))->data = "99";
        });
        AddressBook = {contact(QStringLiteral("Rossi"), QStringLiteral("1"))};
        QVERIFY(!ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        QCOMPARE(AddressBook.at(0).Luid, QStringLiteral("1"));
    }

    void unknownGroupIsNotWritten()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        AddressBook = {contact(QStringLiteral("Rossi"), QStringLiteral("1"), UnknownGroup)};
        AddressBook[0].VCardHex = QStringLiteral("41");
        QVERIFY(!ModuloMMC::ScriviContattoIrMC(0, false, false, false));
        QVERIFY(!ModuloMMC::ScriviContattoIrMC(0, false, true, true));
        QCOMPARE(AddressBook.at(0).VCardHex, QStringLiteral("41"));
        QVERIFY(requestsWithOpcode(s.link.obex, 0x02).isEmpty());
        // Through SendContact, as the editors call it.
        AddressBook[0].Gruppo = 1;
        QVERIFY(Modulo1::SendContact(0, false, false, true));
        QVERIFY(Modulo1::HexToText(AddressBook.at(0).VCardHex).contains(QStringLiteral("X-ESI-CATEGORIES:Family")));
    }

    void organiserRead()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        PhoneInfo.MenuLanguage = 4;
        OrganiserItems.append(OrganiserItem{});
        const int items = ModuloMMC::LeggiOrganizerIrMC();
        QVERIFY(items >= 2);
        QCOMPARE(OrganiserItems.size(), items + 1);
        QVERIFY(OrganiserLoaded);
        QCOMPARE(OrganiserItems.at(1).Luid, QStringLiteral("1"));
        QCOMPARE(s.atLines.first(), QStringLiteral("AT^SLNG= 1"));
        QCOMPARE(s.atLines.last(), QStringLiteral("AT^SLNG= 4"));
        // Only the IRMC-SYNC session.
        QCOMPARE(requestsWithOpcode(s.link.obex, 0x80).size(), 1);
        QVERIFY(ObexFixture::requestsHex(s.link.obex).first().contains(QStringLiteral("49 52 4D 43")));
        QVERIFY(!ObexMode);

        // Without a session the language still goes back.
        s.atLines.clear();
        s.link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse, PhoneSim::ObexFrontEnd::opcode(0x80), 1,
                              QByteArray("\xC3", 1)});
        QCOMPARE(ModuloMMC::LeggiOrganizerIrMC(), -1);
        QVERIFY(!OrganiserLoaded);
        QCOMPARE(s.atLines.last(), QStringLiteral("AT^SLNG= 4"));
        QVERIFY(!WaitWindow::IsShown());
    }

    void organiserReadPutsTheLanguageBackLater()
    {
        // The phone falls silent just as the language is to go back: the
        // switch is remembered, and the user's language comes back when
        // the phone answers again; the identification at the next connect
        // takes the user's language as the phone's, not the switched one.
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        identifiedInLanguage4(s);
        QObject::connect(&s.link.phone, &PhoneSim::Phone::lineReceived, &s.link.phone, [&s](const QByteArray &line) {
            if (line == "AT^SLNG= 4")
                s.link.phone.setSilent(true);
        });

        ModuloMMC::LeggiOrganizerIrMC();
        QCOMPARE(s.link.phone.var("SLNG"), QByteArray("1"));
        QVERIFY(MenuLanguage::RestorePending());

        QObject::disconnect(&s.link.phone, &PhoneSim::Phone::lineReceived, &s.link.phone, nullptr);
        s.link.phone.setSilent(false);
        Connected = true;
        Modulo1::IdentifyPhone();
        QCOMPARE(PhoneInfo.MenuLanguage, qint16(4));
        QCOMPARE(s.link.phone.var("SLNG"), QByteArray("4"));
        QVERIFY(!MenuLanguage::RestorePending());
    }

    void organiserReadCancelledPutsTheLanguageBackLater()
    {
        // Cancel while the phone sends the calendar: the line is still in
        // OBEX mode, so nothing goes to the phone's command line (not the
        // language's way back either); once the line is back in AT mode and
        // quiet, the user's language is put back.
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        identifiedInLanguage4(s);
        s.atLines.clear();
        PhoneSim::ObexFrontEnd::Fault silence;
        silence.kind = PhoneSim::ObexFrontEnd::FaultKind::Silence;
        silence.match = PhoneSim::ObexFrontEnd::opcode(0x83);
        s.link.obex.addFault(silence);
        QObject::connect(&s.link.obex, &PhoneSim::ObexFrontEnd::requestReceived, &s.link.obex, [](const QByteArray &request) {
            if (quint8(request.at(0)) == 0x83)
                QTimer::singleShot(50, [] { WaitWindow::pAnnulla_Click(); });
        });
        Prompts::ScriptedPrompts prompts;

        QCOMPARE(ModuloMMC::LeggiOrganizerIrMC(), -1);
        QVERIFY(ObexExchange::Cancelled());
        QCOMPARE(s.atLines.filter(QStringLiteral("^SLNG")), QStringList{"AT^SLNG= 1"});
        QCOMPARE(s.link.phone.var("SLNG"), QByteArray("1"));
        QVERIFY(ObexMode);
        QVERIFY(MenuLanguage::RestorePending());

        QObject::disconnect(&s.link.obex, &PhoneSim::ObexFrontEnd::requestReceived, &s.link.obex, nullptr);
        s.link.obex.clearFaults();
        AbortRequested = false;
        ModuloMMC::EsciModoObex();
        QVERIFY(!ObexMode);
        QVERIFY(MenuLanguage::RestoreIfPending());
        QCOMPARE(s.atLines.filter(QStringLiteral("^SLNG")), (QStringList{"AT^SLNG= 1", "AT^SLNG= 4"}));
        QCOMPARE(s.link.phone.var("SLNG"), QByteArray("4"));
        QVERIFY(!MenuLanguage::RestorePending());
    }

    void organiserWritesAndDeletes()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        QVERIFY(ModuloMMC::LeggiOrganizerIrMC() >= 2);
        // A note written anew, then deleted in the notes store.
        const int note = OrganiserTable::append();
        OrganiserItems[note].Tipo = OrgKind::Note;
        OrganiserItems[note].Testo = QStringLiteral("Buy milk");
        QVERIFY(ModuloMMC::ScriviNotaIrMC(note, false, true, true));
        const QString luid = OrganiserItems.at(note).Luid;
        QVERIFY(!luid.isEmpty());
        QVERIFY(luidFolder(s.link, QStringLiteral("nt"))->child(luid + QStringLiteral(".vnt")));
        QVERIFY(OrganiserIrMC::DeleteEntry(note, false));
        QVERIFY(!luidFolder(s.link, QStringLiteral("nt"))->child(luid + QStringLiteral(".vnt")));
        // The organiser's own write (its editors, its sending) reaches the
        // store through its hook and keeps the phone's new luid.
        OrganiserItems[note].Luid.clear();
        QVERIFY(OrganiserIrMC::WriteEntry(note, false, true, true));
        const QString again = OrganiserItems.at(note).Luid;
        QVERIFY(!again.isEmpty());
        QVERIFY(luidFolder(s.link, QStringLiteral("nt"))->child(again + QStringLiteral(".vnt")));
        QVERIFY(OrganiserIrMC::DeleteEntry(note, false));
        // The calendar entry of the same luid is still there.
        QVERIFY(luidFolder(s.link, QStringLiteral("cal"))->child(QStringLiteral("1.vcs")));
        // An appointment changed and deleted by luid.
        QVERIFY(ModuloMMC::ScriviCalendarioIrMC(1, false, true, true));
        QCOMPARE(OrganiserItems.at(1).Luid, QStringLiteral("1"));
        QVERIFY(ModuloMMC::CancellaCalendarioIrMC(1, false, true, true));
        QVERIFY(!luidFolder(s.link, QStringLiteral("cal"))->child(QStringLiteral("1.vcs")));
        QVERIFY(!ModuloMMC::CancellaCalendarioIrMC(1, false, true, true)); // gone already
        PhoneModel = 5;
        QVERIFY(!ModuloMMC::ScriviNotaIrMC(note, false, true, true));
    }

    void lostLinkEndsTheRead()
    {
        Setup s(Kind::Serial, QStringLiteral("s55"), S55);
        QVERIFY(s.link.open());
        QObject::connect(&s.link.obex, &PhoneSim::ObexFrontEnd::requestReceived, [&](const QByteArray &r) {
            if (quint8(r.at(0)) == 0x83)
                QTimer::singleShot(0, [] { Link::PortaChiudi(); });
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(ModuloMMC::LeggiRubricaIrMC(), -1);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!AddressBookLoaded);
    }
};

QTEST_GUILESS_MAIN(TestIrMCStores)
#include "tst_irmc_stores.moc"
