// The reminder slots against the simulated phone, through the program's own
// link (a pseudo-terminal as the serial port, TCP as the IrDA bridge): a
// read of every slot with its command sequence, its log file and a
// two-part object; the replies the reader must take apart; writes in
// 126-character parts, byte for byte, with a missing prompt and a refused
// part; writing back from the table; deletes on a reminder model and the
// organiser file they rewrite; deletes on an organiser model that reach
// the item's own store; and the read after connecting.

#include "link_fixture.h"

#include "codecs/hex_codec.h"
#include "core/app_settings.h"
#include "core/loaded_flags.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/initial_reads.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_file.h"
#include "organiser/organiser_items.h"
#include "organiser/organiser_services.h"
#include "organiser/reminder_slots.h"
#include "organiser/vcal_builders.h"
#include "organiser/vcal_parser.h"
#include "phonesim/organiser_commands.h"
#include "platform/app_paths.h"
#include "test_support.h"

#include <QTest>

using LinkFixture::Kind;

namespace {

// Handed to resetLinkLayer by init, so every test and every data row runs with the same tick.
constexpr int TickMs = 50;

// One entry per command line, filled in while the command is in flight: the time-out and the
// window text are global state that later commands change, so they have to be captured together
// with the line.
struct Sent {
    QString line;
    int timeout;
    QString waitMessage;
};

// The program's link to a simulated S45 that records every command line
// with the time-out it was sent with and the wait window's text.
class Bench
{
public:
    // The lambda captures this and appends to sent, so a Bench must stay where it was built: a
    // copy or a move would leave the connection pointing at the old object.
    explicit Bench(Kind kind) : link(kind)
    {
        QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived, [this](const QByteArray &line) {
            // An empty message means the wait window was not up when the line arrived. The tests
            // that compare the message with a text therefore also check that the window was shown.
            sent.append({QString::fromLatin1(line), AtEngine::CommandSeconds(), WaitWindow::IsShown() ? WaitWindow::Message() : QString()});
        });
        // The slots start empty, so whatever a test finds in them was put there by the test itself
        // or by the write it made.
        reminders().objects.clear();
    }
    PhoneSim::SimReminderSlots &reminders() { return PhoneSim::reminderSlotsOf(link.phone); }
    QStringList lines() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out << s.line;
        return out;
    }

    LinkFixture::PhoneOnLink link;
    QList<Sent> sent;
};

// Builds an event starting on 15 June 2005 at 09:30. The extra text lands between DTSTART and
// DESCRIPTION and must bring its own line ends. The conversion to Latin-1 loses other scripts, so
// texts such as the Greek ones go through SendReminder instead.
QByteArray object(const QString &text, const QString &extra = QString())
{
    return (QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nCATEGORIES:MEETING\r\nDTSTART:20050615T093000\r\n") + extra
            + QStringLiteral("DESCRIPTION:") + text + QStringLiteral("\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"))
        .toLatin1();
}

// An object of exactly `length` characters.
QByteArray objectOfLength(int length)
{
    // The frame without text is 130 characters, so objectOfLength(200) pads with 70. A length
    // under 130 cannot be met: the padding would be empty and the result still 130 long.
    const QByteArray bare = object(QString());
    return object(QString(length - bare.size(), u'x'));
}

// The slot number of every table element in order, with element 0 included. That element is a
// placeholder with position 0, which is why the expected lists start with 0; a deleted item shows
// as -1.
QList<int> positions()
{
    QList<int> out;
    for (const OrganiserItem &item : std::as_const(OrganiserItems))
        out << item.Pos;
    return out;
}

void addKinds()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("serial") << Kind::Serial;
    QTest::newRow("socket") << Kind::Socket;
}

// Opened without text mode, so the CR LF pairs survive and can be compared. A file that cannot be
// opened gives an empty string just like an empty file, so tests about a file's existence ask
// QFile::exists.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

} // namespace

// Most tests take the same path: a Bench opens the link, one Modulo1 call runs, and then the
// recorded command lines, the simulated slots and the global OrganiserItems table are compared.
// Slot numbers and table indexes differ: OrganiserItems[1] is the first real item, whatever its
// slot.
class TestReminderSlots : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. The tests
    // change globals such as PhoneModel, OrganiserItems and the hooks without putting them back,
    // so they depend on this reset.
    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(TickMs);
        OrganiserTable::resetForTests();
        OrganiserHooks::resetForTests();
    }

    void readEverySlot_data() { addKinds(); }
    void readEverySlot()
    {
        QFETCH(Kind, kind);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        // The alarm is half an hour before the 09:30 start, so the check on Allarme cannot pass by
        // picking up the start time.
        bench.reminders().objects.insert(2, object(QStringLiteral("Dentist"), QStringLiteral("DALARM:20050615T090000\r\n")));
        // 200 characters travel as 126 and 74, so the reader has to join two parts for this slot.
        bench.reminders().objects.insert(12, objectOfLength(200)); // two parts
        bench.reminders().objects.insert(30, "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nPRIORITY:high\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        // If the read added to the table instead of replacing its contents, this item would show
        // up as a second 0 in the positions.
        OrganiserItems.append(OrganiserItem{}); // what was there before goes

        Modulo1::ReadReminders();

        QStringList expected;
        for (int slot = 1; slot <= 50; ++slot)
            expected << QStringLiteral("AT^SBNR=vcs,%1").arg(slot);
        expected << QStringLiteral("AT^SBNR=vcs,2"); // the first slot read once more
        QCOMPARE(bench.lines(), expected);
        // Every command of the read, including the repeated one, goes out with the same time-out
        // and under the same wait text.
        for (const Sent &s : std::as_const(bench.sent)) {
            QCOMPARE(s.timeout, 6);
            QCOMPARE(s.waitMessage, Txt(378));
        }
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(OrganiserLoaded);
        // The object that does not parse (slot 30) is left out.
        QCOMPARE(positions(), (QList<int>{0, 2, 12}));
        QCOMPARE(OrganiserItems[1].Testo, QStringLiteral("Dentist"));
        QCOMPARE(OrganiserItems[1].Allarme.Ora, QStringLiteral("09.00:00"));
        // The full 200 characters come back, so the header of the second part did not end up in
        // the joined object.
        QCOMPARE(Modulo1::HexToText(OrganiserItems[2].ObjHex), QString::fromLatin1(objectOfLength(200)));

        const QString log = readFile(AppPaths::programFile(QStringLiteral("prom.txt")));
        // Each slot gives a header line, the object as it was read and then two line ends. An
        // empty slot keeps its header with nothing between, so the log has an entry for all 50
        // slots.
        QVERIFY(log.startsWith(QStringLiteral("--- 1 ---\r\n\r\n\r\n--- 2 ---\r\n") + QString::fromLatin1(object(u"Dentist"_qs, u"DALARM:20050615T090000\r\n"_qs))
                               + QStringLiteral("\r\n\r\n--- 3 ---\r\n\r\n\r\n")));
        QVERIFY(log.contains(QStringLiteral("--- 7 ---\r\n\r\n\r\n--- 8 ---")));
        QVERIFY(log.endsWith(QStringLiteral("--- 50 ---\r\n\r\n\r\n")));
        // The mask keeps just the two read bits for group and others, and the comparison wants
        // both off. The log holds the text of the reminders.
        QCOMPARE(QFile(AppPaths::programFile(QStringLiteral("prom.txt"))).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void readOnAThirtySlotPhoneWithNothing()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        PhoneModel = 1; // S35
        // The simulated phone gets as many slots as the reader is expected to ask for on this
        // model; a 31st command would show in the recorded lines.
        bench.reminders().count = 30;
        Modulo1::ReadReminders();
        QCOMPARE(bench.lines().size(), 30); // no read once more without an object
        QCOMPARE(bench.lines().last(), QStringLiteral("AT^SBNR=vcs,30"));
        // A read that finds no object still counts as done: the flag is set and the table holds
        // just its placeholder.
        QVERIFY(OrganiserLoaded);
        QCOMPARE(OrganiserItems.size(), 1);
    }

    // These rows feed reply strings straight to the parser, without a link. The slot number is
    // part of the header, so a two-digit slot makes the header one character longer, and a fixed
    // header length would cut into the hex digits or leave some of the header behind.
    void repliesTakenApart_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("text");
        const QString first(126, u'A');
        // A full part of 126 characters is 252 hex digits, the same size the write tests expect.
        const QString hexFirst = Modulo1::TextToHex(first);
        QTest::newRow("empty slot 7") << "\r\nOK\r\n" << 7 << "";
        QTest::newRow("refused") << "ERRORE" << 7 << "";
        QTest::newRow("slot 3, one part (18-character header)") << "^SBNR: \"vcs\",3,1,1\r\n4142" << 3 << "AB";
        QTest::newRow("slot 12, two parts (19-character header)")
            << u"^SBNR: \"vcs\",12,1,2\r\n"_qs + hexFirst + u"\r\n^SBNR: \"vcs\",12,2,2\r\n4344"_qs << 12 << first + u"CD"_qs;
        // Five digits make two whole characters; the odd last digit is dropped and the rest of the
        // object is kept.
        QTest::newRow("cut short") << "^SBNR: \"vcs\",3,1,1\r\n41424" << 3 << "AB";
        // The header names slot 4 while slot 3 was asked for, so the object is rejected instead of
        // being filed under the wrong slot.
        QTest::newRow("another slot's object") << "^SBNR: \"vcs\",4,1,1\r\n4142" << 3 << "";
        QTest::newRow("no header") << "4142" << 3 << "";
    }
    void repliesTakenApart()
    {
        QFETCH(QString, reply);
        QFETCH(int, slot);
        QFETCH(QString, text);
        QCOMPARE(ReminderSlots::objectOfReply(reply, slot), text);
    }

    // The edges of the split: 126 fits one part, 127 leaves a single character for a second, and
    // 252 makes two full parts with no empty third. An empty object still gives one part, not
    // zero.
    void partSizes()
    {
        QCOMPARE(ReminderSlots::partsOf(QString(126, u'a')).size(), 1);
        QCOMPARE(ReminderSlots::partsOf(QString(127, u'a')).size(), 2);
        QCOMPARE(ReminderSlots::partsOf(QString(127, u'a')).last().size(), 1);
        QCOMPARE(ReminderSlots::partsOf(QString(252, u'a')).size(), 2);
        QCOMPARE(ReminderSlots::partsOf(QString(252, u'a')).last().size(), 126);
        QCOMPARE(ReminderSlots::partsOf(QString()).size(), 1);
    }

    // The digits column lists the size of each data block in hex digits, two per character: 127
    // characters go as 126 and 1, hence 252 and 2.
    void writeInParts_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("digits");
        QTest::newRow("serial, 126 characters") << Kind::Serial << 126 << QList<int>{252};
        QTest::newRow("serial, 127 characters") << Kind::Serial << 127 << QList<int>{252, 2};
        QTest::newRow("socket, 127 characters") << Kind::Socket << 127 << QList<int>{252, 2};
        QTest::newRow("serial, 252 characters") << Kind::Serial << 252 << QList<int>{252, 252};
    }
    void writeInParts()
    {
        QFETCH(Kind, kind);
        QFETCH(int, length);
        QFETCH(QList<int>, digits);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        // Without alarm, end, rule and category the object is 123
        // characters and the text.
        const QString text(length - 123, u'x');
        // Start and end are equal and the alarm flag is false, which keeps the optional lines out
        // of the object and its length predictable. The last argument asks for the write to the
        // phone.
        QVERIFY(Modulo1::SendReminder(3, QDate(2005, 6, 15), QTime(9, 30), QDate(2005, 6, 15), QTime(9, 30), text, QString(),
                                      QString(), false, true));

        const int parts = int(digits.size());
        QStringList expected;
        for (int p = 1; p <= parts; ++p)
            expected << QStringLiteral("AT^SBNW=\"vcs\",3,%1,%2").arg(p).arg(parts);
        // After the last part SendReminder reads the slot again, and the table entry is filled
        // from that reply.
        expected << QStringLiteral("AT^SBNR=vcs,3");
        QCOMPARE(bench.lines(), expected);
        QCOMPARE(bench.link.phone.receivedData().size(), parts);
        for (int p = 0; p < parts; ++p)
            QCOMPARE(bench.link.phone.receivedData().at(p).size(), digits.at(p));
        const QByteArray stored = bench.reminders().objects.value(3);
        QCOMPARE(stored.size(), length);
        // On the wire the object is upper-case hex, and the blocks joined in order must give
        // exactly the stored bytes, with nothing lost or doubled at the border between parts.
        QCOMPARE(bench.link.phone.receivedData().join(), stored.toHex().toUpper());
        QCOMPARE(OrganiserItems[1].ObjHex, Modulo1::TextToHex(QString::fromLatin1(stored)));
        // Each part is closed by its own Ctrl-Z. The raw bytes are counted because the terminator
        // is not part of the data blocks.
        QCOMPARE(bench.link.phone.receivedBytes().count('\x1a'), parts);
    }

    void writeBackFromTheTable()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        PhoneModel = 10;
        // The item sits at index 1 but belongs to slot 9: SendOrganiserItem takes the index, while
        // the commands carry the slot.
        OrganiserItems.append(*VCalendar::parse(QString::fromLatin1(object(u"Gym"_qs, u"RRULE:W1\r\n"_qs)), 9).item);
        // Cleared so that the last check proves the write filled it in again.
        OrganiserItems[1].ObjHex.clear();
        QVERIFY(Modulo1::SendOrganiserItem(1));
        // Unlike SendReminder with sending on, the write-back does not read the slot afterwards,
        // so the list ends with the second part.
        QCOMPARE(bench.lines(), (QStringList{"AT^SBNW=\"vcs\",9,1,2", "AT^SBNW=\"vcs\",9,2,2"}));
        const QByteArray stored = bench.reminders().objects.value(9);
        QCOMPARE(QString::fromLatin1(stored), Modulo1::BuildOrganiserVCal(OrganiserItems[1]));
        // The weekly rule W1 goes out on this model as D7, every seven days.
        QVERIFY(stored.contains("\r\nRRULE:D7\r\n"));
        QCOMPARE(OrganiserItems[1].ObjHex, Modulo1::TextToHex(QString::fromLatin1(stored)));
    }

    void sendReminderReadsItBack()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        PhoneModel = 5;
        const bool sent = Modulo1::SendReminder(4, QDate(2005, 6, 15), QTime(9, 30), QDate(2005, 6, 15), QTime(9, 30),
                                                QStringLiteral("Call Bob"), QStringLiteral("PHONE CALL"), QStringLiteral("D1"), true, true);
        QVERIFY(sent);
        QCOMPARE(bench.lines(), (QStringList{"AT^SBNW=\"vcs\",4,1,2", "AT^SBNW=\"vcs\",4,2,2", "AT^SBNR=vcs,4"}));
        // The write and the read after it share one wait text, which differs from the one shown
        // during a read of all slots.
        for (const Sent &s : std::as_const(bench.sent))
            QCOMPARE(s.waitMessage, Txt(383));
        QVERIFY(!WaitWindow::IsShown());
        const QByteArray stored = bench.reminders().objects.value(4);
        // With the alarm flag on, both alarm lines carry the start time, and they come before
        // DTSTART.
        QVERIFY(stored.contains("\r\nDALARM:20050615T093000\r\nAALARM:20050615T093000\r\nDTSTART:20050615T093000\r\nRRULE:D1\r\n"));
        QVERIFY(!stored.contains("DTEND")); // the end equals the start
        QCOMPARE(positions(), (QList<int>{0, 4}));
        const OrganiserItem &item = OrganiserItems[1];
        QCOMPARE(item.ObjHex, Modulo1::TextToHex(QString::fromLatin1(stored)));
        QCOMPARE(item.Testo, QStringLiteral("Call Bob"));
        // The phone is sent the category in capitals; the table holds the display form.
        QCOMPARE(item.Categoria, QStringLiteral("Phone call"));
        QCOMPARE(item.DescRicorrenza, Txt(379));
    }

    // With the last argument false, SendReminder changes the table alone, so no Bench is needed.
    void sendReminderWithoutTheLink()
    {
        PhoneModel = 10;
        // Two elements share slot 6, to show which of them an edit reaches.
        OrganiserItems = {OrganiserItem{}, OrganiserItem{}, OrganiserItem{}};
        OrganiserItems[1].Pos = 6;
        OrganiserItems[2].Pos = 6;
        // The last element of the slot takes it.
        QVERIFY(Modulo1::SendReminder(6, QDate(2005, 6, 15), QTime(9, 0), QDate(2005, 6, 16), QTime(10, 0), u"edited"_qs,
                                      u"MEETING"_qs, u"W1 MO"_qs, false, false));
        QVERIFY(OrganiserItems[1].Testo.isEmpty());
        QCOMPARE(OrganiserItems[2].Testo, QStringLiteral("edited"));
        QCOMPARE(OrganiserItems[2].Fine.Stamp, QStringLiteral("20050616100000"));
        // A slot not in the table is appended.
        QVERIFY(Modulo1::SendReminder(9, QDate(2005, 6, 15), QTime(9, 0), QDate(2005, 6, 15), QTime(9, 0), u"new"_qs,
                                      u"MISCELLANEOUS"_qs, QString(), true, false));
        QCOMPARE(positions(), (QList<int>{0, 6, 6, 9}));
        // The alarm flag alone sets the alarm, and its time is the start of the reminder.
        QCOMPARE(OrganiserItems[3].Allarme.Stamp, QStringLiteral("20050615090000"));
    }

    void missingPromptEndsTheWrite()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.reminders().objects.insert(4, object(QStringLiteral("old")));
        // The second announcement is answered with an error in place of the prompt, after the
        // first part has already gone through.
        bench.link.phone.script("AT^SBNW=\"vcs\",4,2,2", "\r\nERROR\r\n");
        OrganiserItems.append(*VCalendar::parse(QString::fromLatin1(object(QStringLiteral("old"))), 4).item);
        const bool sent = Modulo1::SendReminder(4, QDate(2005, 6, 15), QTime(9, 30), QDate(2005, 6, 15), QTime(9, 30),
                                                QStringLiteral("Call Bob"), QStringLiteral("PHONE CALL"), QString(), true, true);
        QVERIFY(!sent);
        QCOMPARE(bench.lines(), (QStringList{"AT^SBNW=\"vcs\",4,1,2", "AT^SBNW=\"vcs\",4,2,2"}));
        QCOMPARE(bench.link.phone.receivedBytes().count('\x1a'), 1); // no Ctrl-Z for the part without a prompt
        // One of two parts has arrived, yet the slot still holds the old object. The table is
        // unchanged too, and no read follows the failed write.
        QCOMPARE(bench.reminders().objects.value(4), object(QStringLiteral("old")));
        QCOMPARE(OrganiserItems[1].Testo, QStringLiteral("old"));
        QVERIFY(!WaitWindow::IsShown());
    }

    void refusedPartEndsTheWrite()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        // The refusal comes after the prompt, in answer to the data itself. The object needs two
        // parts, otherwise the missing second announcement would prove nothing.
        bench.reminders().refuseDataOfPart = 1;
        OrganiserItems.append(*VCalendar::parse(QString::fromLatin1(objectOfLength(200)), 8).item);
        QVERIFY(!Modulo1::SendOrganiserItem(1));
        // The first part was refused: the second is never announced.
        QCOMPARE(bench.lines(), (QStringList{"AT^SBNW=\"vcs\",8,1,2"}));
        QVERIFY(!bench.reminders().objects.contains(8));
    }

    // Reminders in Greek and Cyrillic reach the phone in quoted-printable
    // UTF-8, which the slot keeps and gives back: the table holds the text
    // the user typed, read back from the phone.
    void remindersInEveryScriptTravel()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        PhoneModel = 5;
        // The third text has accents and a euro sign but fits a single-byte character set, so it
        // should travel without the UTF-8 form.
        const QStringList texts = {u"\u039d\u03af\u03ba\u03bf\u03c2 \u03b3\u03b9\u03bf\u03c1\u03c4\u03ae"_qs,
                                   u"\u0418\u0432\u0430\u043d 5\u20ac"_qs, u"Caff\u00e8 5\u20ac"_qs};
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY(Modulo1::SendReminder(qint16(i + 1), QDate(2005, 6, 15), QTime(9, 30), QDate(2005, 6, 15), QTime(9, 30),
                                          texts.at(i), u"MEETING"_qs, QString(), false, true));
        // CE 9D is the UTF-8 form of the first Greek letter, U+039D.
        QVERIFY(bench.reminders().objects.value(1).contains("\r\nDESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=9D"));
        // One byte per character here: E8 for the accented e and 80 for the euro sign, as in
        // Windows-1252.
        QVERIFY(bench.reminders().objects.value(3).contains("\r\nDESCRIPTION:Caff\xe8 5\x80\r\n"));
        QCOMPARE(ReminderSlots::LastRefusal(), QString());
        // The full read replaces the table, so the texts compared below come from the phone's
        // slots and not from what SendReminder left behind.
        Modulo1::ReadReminders();
        QCOMPARE(positions(), (QList<int>{0, 1, 2, 3}));
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(OrganiserItems[i + 1].Testo, texts.at(i));
    }

    // A phone that takes no UTF-8 refuses such a reminder: the slot and the
    // table keep the reminder they had, and the reason names the
    // characters. A write refused for another cause gives no such reason.
    void utf8ReminderRefusedKeepsTheOldOne()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        PhoneModel = 5;
        bench.reminders().refuseUtf8Objects = true;
        bench.reminders().objects.insert(4, object(u"old"_qs));
        OrganiserItems.append(*VCalendar::parse(QString::fromLatin1(object(u"old"_qs)), 4).item);
        // The blank, the 5 and the euro sign are in the text but not in the expected reason: only
        // the characters that forced UTF-8 are named, in their order and separated by blanks.
        const QString greek = u"\u039d\u03af\u03ba\u03bf\u03c2 5\u20ac"_qs;
        QVERIFY(!Modulo1::SendReminder(4, QDate(2005, 6, 15), QTime(9, 30), QDate(2005, 6, 15), QTime(9, 30), greek,
                                       u"MEETING"_qs, QString(), false, true));
        QCOMPARE(bench.reminders().objects.value(4), object(u"old"_qs));
        QCOMPARE(positions(), (QList<int>{0, 4}));
        QCOMPARE(OrganiserItems[1].Testo, QStringLiteral("old"));
        const QString why = Txt(ReminderSlots::Utf8ReasonText).arg(u"\u039d \u03af \u03ba \u03bf \u03c2"_qs);
        QCOMPARE(ReminderSlots::LastRefusal(), why);
        QCOMPARE(ReminderSlots::notWritten(greek, why), Txt(ReminderSlots::NotWrittenText).arg(greek, why));

        // The table's own write-back of the same text: the same reason.
        OrganiserItems[1].Testo = greek;
        QVERIFY(!Modulo1::SendOrganiserItem(1));
        QCOMPARE(ReminderSlots::LastRefusal(), why);
        QCOMPARE(bench.reminders().objects.value(4), object(u"old"_qs));

        // Latin text the phone refuses for another cause: no reason of this kind.
        bench.reminders().refuseDataOfPart = 1;
        // This text needs no UTF-8, so the reason left by the previous refusal has to be cleared;
        // otherwise the user would be told about characters that are not in it.
        OrganiserItems[1].Testo = u"Caff\u00e8"_qs;
        QVERIFY(!Modulo1::SendOrganiserItem(1));
        QCOMPARE(ReminderSlots::LastRefusal(), QString());
    }

    void writeBackNeedsASlot()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        // Slot 0, a deleted item at -1 and slot 51 on a 50-slot model. Together with the
        // placeholder at index 0 and index 9 past the end, these must all be turned away before a
        // command is sent.
        OrganiserItems = {OrganiserItem{}, *VCalendar::parse(QString::fromLatin1(object(u"x"_qs)), 0).item,
                          *VCalendar::parse(QString::fromLatin1(object(u"y"_qs)), -1).item,
                          *VCalendar::parse(QString::fromLatin1(object(u"z"_qs)), 51).item};
        QVERIFY(!Modulo1::SendOrganiserItem(0));
        QVERIFY(!Modulo1::SendOrganiserItem(1));
        QVERIFY(!Modulo1::SendOrganiserItem(2));
        QVERIFY(!Modulo1::SendOrganiserItem(3));
        QVERIFY(!Modulo1::SendOrganiserItem(9));
        QVERIFY(bench.lines().isEmpty());
    }

    void deleteOnAReminderModel()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.reminders().objects.insert(7, object(QStringLiteral("gone")));
        OrganiserItems = {OrganiserItem{}, *VCalendar::parse(QString::fromLatin1(object(u"gone"_qs)), 7).item,
                          *VCalendar::parse(QString::fromLatin1(object(u"kept"_qs)), 8).item};
        const QString file = OrganiserFile::AfterDeletePath();

        QVERIFY(Modulo1::DeleteCalendarEntry(7, true, true));
        // A delete is the write command with 0 in place of the part numbers, and no data follows
        // it.
        QCOMPARE(bench.lines(), (QStringList{"AT^SBNW=\"vcs\",7,0"}));
        QVERIFY(!bench.reminders().objects.contains(7));
        // The deleted item stays in the table with position -1, so the indexes of the items after
        // it do not shift.
        QCOMPARE(positions(), (QList<int>{0, -1, 8}));
        // The organiser file holds what is left.
        QCOMPARE(readFile(file), u"008"_qs + OrganiserItems[2].ObjHex + u"\r\n"_qs);

        // A refused delete marks nothing, and the file is rewritten all the same.
        QFile::remove(file);
        QVERIFY(!Modulo1::DeleteCalendarEntry(99, true, true));
        QCOMPARE(positions(), (QList<int>{0, -1, 8}));
        QVERIFY(QFile::exists(file));

        // Without sending: only the mark, no command, no file.
        QFile::remove(file);
        // The earlier deletes are recorded here as well; without this the check for no commands
        // would fail on them.
        bench.sent.clear();
        QVERIFY(Modulo1::DeleteCalendarEntry(8, false, false));
        QCOMPARE(positions(), (QList<int>{0, -1, -1}));
        QVERIFY(bench.lines().isEmpty());
        QVERIFY(!QFile::exists(file));
    }

    void deleteOnAnOrganiserModelReachesTheItemsStore()
    {
        PhoneModel = 22; // S65
        OrganiserItem appointment;
        appointment.Pos = 1;
        appointment.Tipo = OrgKind::Event;
        // The blanks around the identifier must be gone from the file name. Both items have the
        // identifier 4, so only their kind tells the two stores apart.
        appointment.Luid = QStringLiteral(" 4 ");
        OrganiserItem note;
        note.Pos = 2;
        note.Tipo = OrgKind::Note;
        note.Luid = QStringLiteral("4");
        OrganiserItems = {OrganiserItem{}, appointment, note};

        // Without the OBEX side nothing is deleted.
        QVERIFY(!Modulo1::DeleteCalendarEntry(2, false, true));
        QCOMPARE(positions(), (QList<int>{0, 1, 2}));

        QList<OrganiserIrMC::Entry> deleted;
        // The hook records what it is asked to delete and reports success. It refers to a local
        // list, so it must not be called after this test; init resets the hooks before the next
        // one.
        OrganiserHooks::DeleteEntry = [&deleted](int, const OrganiserIrMC::Entry &entry, bool) {
            deleted << entry;
            return true;
        };
        QVERIFY(Modulo1::DeleteCalendarEntry(2, false, true));
        QVERIFY(Modulo1::DeleteCalendarEntry(1, false, true));
        QCOMPARE(deleted.size(), 2);
        QCOMPARE(deleted[0].luidFolder, QStringLiteral("telecom/nt/luid"));
        QCOMPARE(deleted[0].name, QStringLiteral("4.vnt"));
        QCOMPARE(deleted[1].luidFolder, QStringLiteral("telecom/cal/luid"));
        QCOMPARE(deleted[1].name, QStringLiteral("4.vcs"));
        QCOMPARE(positions(), (QList<int>{0, -1, -1}));
        QVERIFY(!Modulo1::DeleteCalendarEntry(3, false, true)); // no such item
    }

    void readAfterConnecting()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.reminders().objects.insert(3, object(QStringLiteral("Dentist")));
        PhoneModel = 5;
        AppSettings.AutoGetCal = 0;
        InitialReads::RunAll();
        // Filtered because RunAll may send other commands too; only the slot reads matter here.
        QVERIFY(bench.lines().filter(QStringLiteral("^SBNR")).isEmpty());

        AppSettings.AutoGetCal = 1;
        InitialReads::RunAll();
        // 50 slots and the first filled one, slot 3, read once more.
        QCOMPARE(bench.lines().filter(QStringLiteral("AT^SBNR=vcs,")).size(), 51);
        QCOMPARE(positions(), (QList<int>{0, 3}));

        // The refresh clears the flag.
        QVERIFY(OrganiserLoaded);
        Shell::clearLoadedFlag(LoadedFlag::OrganiserLoaded);
        QVERIFY(!OrganiserLoaded);

        // An organiser model reads through the OBEX side, not the slots.
        bench.sent.clear();
        // AutoGetCal is still 1, so only the change of model keeps the slot commands away.
        PhoneModel = 22;
        int irmcReads = 0;
        OrganiserHooks::ReadOrganiser = [&irmcReads] { return ++irmcReads; };
        InitialReads::RunAll();
        QCOMPARE(irmcReads, 1);
        QVERIFY(bench.lines().filter(QStringLiteral("^SBNR")).isEmpty());
    }
};

// Runs the tests under a QCoreApplication, which gives the link an event loop without needing a
// display. The moc file has to be included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestReminderSlots)
#include "tst_reminder_slots.moc"
