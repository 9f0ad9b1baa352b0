// A read slot by slot (the address book with AT^SBNR "vcf", the reminders
// with AT^SBNR "vcs") whose first command needs the way back to GSM, owed
// by an earlier read under UCS2, and the phone refuses that switch once:
// the refusal is asked about (AT+CSCS?), the slot's read is not sent and
// never taken for an empty slot; the read stops and says why, its table
// not marked loaded. The switch is not sent again in that operation (nor
// by the status timer's background way back); the user's next read asks
// again, and reads every slot.

#include "link_fixture.h"

#include "addressbook/address_book.h"
#include "addressbook/slot_transfer.h"
#include "core/string_table.h"
#include "link/at_results.h"
#include "link/line_charset.h"
#include "link/link_state.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_slots.h"
#include "phonebook/phone_charset.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/organiser_commands.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QTest>

#include <algorithm>

using LinkFixture::Kind;

namespace {

constexpr int TickMs = 20;
// "The phone refused to switch to the character set the command is written
// in: nothing was sent. ..."
constexpr int NotSentCharsetText = 1842;

enum class Read { AddressBook, Reminders };

const char *nameOf(Read read) { return read == Read::AddressBook ? "address book" : "reminders"; }

QByteArray card(int slot)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Rossi" + QByteArray::number(slot) + ";Anna\r\nTEL;CELL:+39347123456"
        + QByteArray::number(slot) + "\r\nEND:VCARD\r\n";
}

QByteArray reminder(int slot)
{
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nCATEGORIES:MEETING\r\nDALARM:2005061" + QByteArray::number(slot)
        + "T093000\r\nDTSTART:2005061" + QByteArray::number(slot) + "T093000\r\nDESCRIPTION:Meeting " + QByteArray::number(slot)
        + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

QStringList commandLines(const PhoneSim::Phone &phone)
{
    QStringList lines;
    for (const QByteArray &line : phone.receivedLines())
        if (!line.isEmpty() && !AtEngine::IsLineProbe(QString::fromLatin1(line)))
            lines << QString::fromLatin1(line);
    return lines;
}

// The slots the table holds, in order.
QList<int> slotsRead(Read read)
{
    QList<int> held;
    if (read == Read::AddressBook) {
        for (const AddressBookEntry &c : std::as_const(AddressBook))
            if (c.Pos >= 0)
                held << c.Pos;
    } else {
        // (Pos 0: the table's placeholder, no slot.)
        for (const OrganiserItem &item : std::as_const(OrganiserItems))
            if (item.Pos > 0)
                held << item.Pos;
    }
    std::sort(held.begin(), held.end());
    return held;
}

bool loaded(Read read)
{
    return read == Read::AddressBook ? AddressBookLoaded : OrganiserLoaded;
}

} // namespace

class tst_refused_charset_reads : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::freshProgramFolder();
        LinkFixture::resetLinkLayer(TickMs);
        AddressBookTable::resetToFreeElement();
        AddressBookLoaded = false;
        Modulo1::ResetOrganiserItems();
        OrganiserLoaded = false;
    }

    void slotReadStopsAtARefusedWayBack_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Read>("read");
        for (const Kind kind : {Kind::Serial, Kind::Socket})
            for (const Read read : {Read::AddressBook, Read::Reminders})
                QTest::addRow("%s, %s", LinkFixture::nameOf(kind), nameOf(read)) << kind << read;
    }

    void slotReadStopsAtARefusedWayBack()
    {
        QFETCH(Kind, kind);
        QFETCH(Read, read);
        LinkFixture::PhoneOnLink link(kind);
        PhoneSim::Phone &phone = link.phone;
        PhoneSim::SimContactSlots &cards = PhoneSim::contactSlotsOf(phone);
        cards.cards.clear();
        PhoneSim::SimReminderSlots &reminders = PhoneSim::reminderSlotsOf(phone);
        reminders.objects.clear();
        // The phone holds slots 0 to 2 of its address book, 1 to 3 of its reminders.
        for (int slot = 0; slot < 3; ++slot) {
            cards.cards.insert(slot, card(slot));
            reminders.objects.insert(slot + 1, reminder(slot + 1));
        }
        QVERIFY(link.open());
        Prompts::ScriptedPrompts prompts;
        // An earlier read left the line under UCS2: the way back is owed.
        QCOMPARE(Modulo1::SendAT(LineCharset::switchCommand(LineCharset::Set::Ucs2), 6, true), AtResults::BareOk);
        phone.script("AT+CSCS=\"GSM\"", QByteArray("\r\nERROR\r\n"), 1);
        phone.clearReceived();

        const auto readAll = [read] {
            if (read == Read::AddressBook)
                Modulo1::ReadAddressBook();
            else
                Modulo1::ReadReminders();
        };
        readAll();
        QCOMPARE(commandLines(phone), (QStringList{"AT+CSCS=\"GSM\"", "AT+CSCS?"}));
        QVERIFY(!loaded(read));
        QCOMPARE(slotsRead(read), QList<int>());
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY2(prompts.messages().first().contains(Txt(NotSentCharsetText)), qPrintable(prompts.messages().first()));
        // Not tried again in that operation, nor in the background.
        QVERIFY(!PhoneCharset::RestorePending());
        PhoneCharset::RestoreInBackground();
        QCOMPARE(commandLines(phone).size(), 2);

        // The user reads again: the switch is asked for again, and taken.
        phone.clearReceived();
        prompts.shown.clear();
        readAll();
        QCOMPARE(commandLines(phone).value(0), QStringLiteral("AT+CSCS=\"GSM\""));
        QVERIFY(loaded(read));
        QCOMPARE(slotsRead(read), read == Read::AddressBook ? (QList<int>{0, 1, 2}) : (QList<int>{1, 2, 3}));
        QVERIFY(prompts.shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_refused_charset_reads)
#include "tst_refused_charset_reads.moc"
