// The phone's address book checked by an AT client no one here wrote:
// Debian's gammu reads back, from the simulated S45's vCard slots, the
// contacts the program wrote to it, names in every script with "€", "^",
// "\" and ";" (those Windows-1252 lacks in quoted-printable UTF-8, the
// form gammu itself writes for these phones). Skipped when gammu is not
// installed.

#include "link_fixture.h"
#include "phonesim/client_programs.h"
#include "test_support.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "core/model_tables.h"
#include "link/at_link.h"

#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PhoneSimClients::ClientRun;
using PhoneSimClients::SimulatedPhone;
using PhoneSimClients::runClient;

constexpr int S45 = 5;

// gammu's reading of the phone's address book: location (slot + 1) ->
// its lines "Last name", "First name", "Company" ... as label -> value.
QMap<int, QMap<QString, QString>> gammuContacts(const QString &output)
{
    QMap<int, QMap<QString, QString>> contacts;
    static const QRegularExpression location(QStringLiteral("^Memory ME, Location (\\d+)$"));
    static const QRegularExpression field(QStringLiteral("^(\\S[^:]*\\S)\\s*: \"(.*)\"$"));
    int current = -1;
    for (const QString &line : output.split(u'\n')) {
        if (const QRegularExpressionMatch m = location.match(line); m.hasMatch())
            current = m.captured(1).toInt();
        else if (const QRegularExpressionMatch f = field.match(line); f.hasMatch() && current >= 0)
            contacts[current].insert(f.captured(1), f.captured(2));
    }
    return contacts;
}

} // namespace

class tst_address_book_clients : public QObject
{
    Q_OBJECT

private slots:
    void gammuReadsWhatTheProgramWrote();
};

void tst_address_book_clients::gammuReadsWhatTheProgramWrote()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    // The S45 with a short address book (slots 0 to 9).
    const QString device = PhoneSimClients::startModelWith(phone, dir, QStringLiteral("s45"), "vcf.slots = 9\n");
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    TestSupport::resetProgramState();
    QVERIFY(LinkFixture::openToDevice(device));
    PhoneModel = S45;
    Modulo1::InitGroupNames();
    // slot -> last name, first name, company
    const QMap<int, QStringList> written{
        {1, {QString::fromUtf8("\u0396\u03bf\u03c1\u03bc\u03c0\u03ac\u03c2"), QString::fromUtf8("\u0391\u03bb\u03ad\u03be\u03b7\u03c2"),
             QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1; A/S \\ B")}},
        {2, {QString::fromUtf8("\u0401\u043b\u043a\u0438\u043d"), QString::fromUtf8("\u0414\u043c\u0438\u0442\u0440\u0438\u0439"),
             QString::fromUtf8("\u041e\u041e\u041e \u00ab\u0420\u043e\u0433\u0430\u00bb")}},
        {4, {QString::fromUtf8("\u0141ukasik"), QString::fromUtf8("Zbigniew ^"), QString::fromUtf8("Preis 5\u20ac ^")}},
        {5, {QStringLiteral("c:\\dir"), QString::fromUtf8("\u00dcnal"), QStringLiteral("Acme; Sales")}}};
    AddressBook = {FreeAddressBookEntry()};
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        AddressBookEntry e;
        e.Pos = qint16(it.key());
        e.Cognome = it.value().at(0);
        e.Nome = it.value().at(1);
        e.Ditta = it.value().at(2);
        e.NumCell = QStringLiteral("+3934712345%1").arg(it.key());
        AddressBook.append(e);
        QVERIFY(Modulo1::SendContact(qint16(AddressBook.size() - 1), false, true, false));
    }
    Link::PortaChiudi();

    const QString config = PhoneSimClients::gammuConfig(dir, device);
    QVERIFY(!config.isEmpty());
    const ClientRun run = runClient(QStringLiteral("gammu"), {QStringLiteral("-c"), config, QStringLiteral("getallmemory"), QStringLiteral("ME")});
    const QMap<int, QMap<QString, QString>> read = gammuContacts(run.output);
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const QMap<QString, QString> contact = read.value(it.key() + 1);
        QVERIFY2(!contact.isEmpty(), qPrintable(QStringLiteral("slot %1 not read:\n").arg(it.key()) + run.output));
        QCOMPARE(contact.value(QStringLiteral("Last name")), it.value().at(0));
        QCOMPARE(contact.value(QStringLiteral("First name")), it.value().at(1));
        QCOMPARE(contact.value(QStringLiteral("Company")), it.value().at(2));
        QCOMPARE(contact.value(QStringLiteral("Mobile number")), QStringLiteral("+3934712345%1").arg(it.key()));
    }
}

QTEST_GUILESS_MAIN(tst_address_book_clients)
#include "tst_address_book_clients.moc"
