// Imported contacts added to an S65's address book with "Add only new
// numbers", against the simulated phone's IrMC store: a contact the phone
// has is one of the same name as the lists show it, so two contacts with
// no name but of other companies both go in; a contact passed over (the
// phone holds one of its name) is named, and stays in the program's
// address book, as not in the phone, until the user deletes it: a read of
// the address book keeps it too.

#include "obex_fixture.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/import_export/address_book_import.h"
#include "link/link_state.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_transfer.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QTest>

using LinkFixture::Kind;
using ObexFixture::ModelPhoneOnLink;

namespace {

constexpr int S65 = 22;

AddressBookEntry imported(const QString &last, const QString &first, const QString &company = {})
{
    AddressBookEntry c;
    c.Cognome = last;
    c.Nome = first;
    c.Ditta = company;
    return c;
}

// The cards of the phone's address book (telecom/pb/luid), by file name.
QMap<QString, QByteArray> cardsOf(ModelPhoneOnLink &link)
{
    QMap<QString, QByteArray> cards;
    const PhoneSim::PhoneFileSystem::Node *folder =
        link.obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
    for (const auto &child : folder->children)
        if (child->name.endsWith(QLatin1String(".vcf")))
            cards.insert(child->name, child->data);
    return cards;
}

// The contacts of the table (free elements left out) as "name" or "name
// (not in the phone)", in table order.
QStringList contactsOfTable()
{
    QStringList out;
    for (const AddressBookEntry &c : std::as_const(AddressBook))
        if (c.Pos >= 0)
            out << Modulo1::DisplayNameOf(c) + (c.NotOnPhone ? QStringLiteral(" (not in the phone)") : QString());
    return out;
}

} // namespace

class TestAddingContacts : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestSupport::resetProgramState(); }

    void addOnlyNewFromTwoFiles()
    {
        ObexFixture::reset(S65);
        ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, link.obex);
        Modulo1::InitGroupNames();
        QVERIFY(link.open());
        Prompts::ScriptedPrompts prompts;
        // The phone holds Rossi Anna and Bianchi Marco.
        Modulo1::ReadAddressBook();
        QVERIFY(AddressBookLoaded);
        QCOMPARE(contactsOfTable(), (QStringList{"Rossi Anna", "Bianchi Marco"}));

        // The first file: a bakery and a pizzeria, no names; Rossi Anna, whom
        // the phone has; Schmidt Anna. The second file: another Schmidt Anna,
        // with other numbers, an e-mail address and a birthday.
        AddressBookEntry bakery = imported({}, {}, QStringLiteral("Forno Bianchi"));
        bakery.NumLavoro = QStringLiteral("+390612345678");
        AddressBookEntry pizzeria = imported({}, {}, QStringLiteral("Pizzeria Da Gino"));
        pizzeria.NumLavoro = QStringLiteral("+390738995174");
        AddressBookEntry rossi = imported(QStringLiteral("Rossi"), QStringLiteral("Anna"));
        rossi.NumCell = QStringLiteral("+393471234567");
        AddressBookEntry schmidt = imported(QStringLiteral("Schmidt"), QStringLiteral("Anna"));
        schmidt.NumCell = QStringLiteral("+393331111111");
        AddressBookEntry otherSchmidt = imported(QStringLiteral("Schmidt"), QStringLiteral("Anna"));
        otherSchmidt.NumLavoro = QStringLiteral("+390699999999");
        otherSchmidt.Email = QStringLiteral("anna@example.org");
        otherSchmidt.Compleanno = QStringLiteral("1980-04-15");
        QVERIFY(!ImportExport::importIntoAddressBook({bakery, pizzeria, rossi, schmidt}, true).full);
        QVERIFY(!ImportExport::importIntoAddressBook({otherSchmidt}, true).full);
        const QMap<QString, QByteArray> before = cardsOf(link);

        QVERIFY(Modulo1::TransferPhonebook(MaskAddressBook, true));

        // Both companies and the first Schmidt Anna went in as new cards.
        QMap<QString, QByteArray> cards = cardsOf(link);
        QCOMPARE(cards.size(), before.size() + 3);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(cards.take(it.key()), it.value());
        QByteArray added;
        for (const QByteArray &card : std::as_const(cards))
            added += card;
        QVERIFY2(added.contains("ORG:Forno Bianchi"), added.constData());
        QVERIFY2(added.contains("ORG:Pizzeria Da Gino"), added.constData());
        QVERIFY2(added.contains("N:Schmidt;Anna") && added.contains("+393331111111"), added.constData());
        QVERIFY2(!added.contains("anna@example.org") && !added.contains("N:Rossi"), added.constData());
        // The two passed over are named, and kept in the program.
        QCOMPARE(prompts.messages(),
                 QStringList{QStringLiteral("Added numbers: 3 of 3 new.\r\n\r\n"
                             "Not added, as the phone holds them already (an entry by its number, a contact by its name):\r\n"
                             "[Address book] Rossi Anna\r\n[Address book] Schmidt Anna\r\n\r\n"
                             "Contacts not put into the phone, kept in the program's address book until you delete them: 2.")});
        QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Information);
        const QStringList expected = {"Rossi Anna",           "Bianchi Marco", "Forno Bianchi", "Pizzeria Da Gino",
                                      "Schmidt Anna",         "Rossi Anna (not in the phone)",
                                      "Schmidt Anna (not in the phone)"};
        QCOMPARE(contactsOfTable(), expected);
        // The second Schmidt Anna keeps all of hers.
        const AddressBookEntry &kept = AddressBook.at(AddressBook.size() - 1);
        QCOMPARE(kept.Email, QStringLiteral("anna@example.org"));
        QCOMPARE(kept.NumLavoro, QStringLiteral("+390699999999"));
        QCOMPARE(kept.Compleanno, QStringLiteral("1980-04-15"));

        // Read again, the address book keeps them as well.
        prompts.shown.clear();
        Modulo1::ReadAddressBook();
        QCOMPARE(contactsOfTable(), expected);
        QCOMPARE(prompts.messages(), QStringList());
        QVERIFY(PollAllowed);
    }
};

QTEST_GUILESS_MAIN(TestAddingContacts)
#include "tst_adding_contacts.moc"
