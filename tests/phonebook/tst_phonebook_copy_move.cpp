// Copying and moving entries between the SIM, the phone memory and the
// address book, against the simulated S45 and offline: targets read before
// anything is written to them, the next free locations, names within the
// target's limit with their group mark, a refusal and a cut link in the
// middle of a move (the source keeps what was not written), a target the
// handset takes right after the program looked at it, the phone refusing
// the write after its time-out (the source keeps it), Cancel in the
// middle (one message naming the entries moved, not moved, in both places
// or of unknown outcome; no refusal, no beep), entries of one name each
// taken once, and a contact that keeps its other numbers when one of them
// moves out.

#include "phonebook_transfer_bench.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/copy_move.h"
#include "phonebook/phonebook_delete.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_hooks.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QTest>
#include <QTimer>

#include <memory>

using LinkFixture::Kind;
using namespace TransferBench;

namespace {

constexpr int TickMs = 50;

// Answers the copy-or-move question and remembers it.
struct Answer {
    int choice = CopyMove::Copy;
    QStringList asked;
    CopyMove::Ask ask()
    {
        return [this](const QString &question) {
            asked << question;
            return choice;
        };
    }
};

QList<PhonebookEntry> entriesAt(int memory, const QList<int> &locations)
{
    QList<PhonebookEntry> out;
    for (int location : locations)
        out << Phonebooks[memory][location];
    return out;
}

// The SIM holding "Name 1" (number 101) and on at its first `count`
// locations, the phone memory (ten locations) empty; both read.
bool readNamesInTheSim(Bench &bench, int count)
{
    bench.memory("ME").capacity = 10;
    for (int n = 1; n <= count; ++n)
        bench.memory("SM").entries.insert(n, simEntry(QStringLiteral("Name %1").arg(n), QStringLiteral("10%1").arg(n)));
    return Modulo1::ReadPhonebookMemory(MemorySim) && Modulo1::ReadPhonebookMemory(MemoryPhone);
}

AddressBookEntry contact(qint16 pos, const QString &last, const QString &home, const QString &mobile = QString())
{
    AddressBookEntry c;
    c.Pos = pos;
    c.Cognome = last;
    c.NumCasa = home;
    c.NumCell = mobile;
    return c;
}

} // namespace

class tst_phonebook_copy_move : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copyReadsTheTargetFirst_data() { LinkFixture::addKindRows(); }
    void copyReadsTheTargetFirst();
    void moveWithARefusalInTheMiddle();
    void moveWithACutLinkInTheMiddle();
    void moveIntoAStaleTargetRefusedLate();
    void moveLeavesASourcePlaceTheHandsetChanged();
    void moveCancelledInTheMiddle_data();
    void moveCancelledInTheMiddle();
    void moveStopsAtAnUnansweredLook();
    void twoEntriesOfOneNameAreBothMoved();
    void groupMarkKeptWithinTheLimit();
    void offlineTargetsAreSized();
    void noRoomWritesNothing();
    void cancelChangesNothing();
    void intoAddressBook();
    void intoAddressBookRefusedLeavesNoContact();
    void intoAddressBookNamesTheRefusedEntries();
    void intoAddressBookCancelledInTheMiddle();
    void intoAddressBookMoveCancelledBeforeTheDelete();
    void fromAddressBookMoveKeepsOtherNumbers();
    void fromAddressBookNameLengthAlwaysAsked();
    void fromAddressBookUndialableNumberNotSent();
    void compaction();

private:
    Prompts::ScriptedPrompts *prompts = nullptr;
    TestSupport::SoundRecorder *sound = nullptr;
};

void tst_phonebook_copy_move::init()
{
    TestSupport::resetProgramState();
    LinkFixture::resetLinkLayer(TickMs);
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    AddressBookTable::resetForTests();
    Sound::InstallSoundFiles();
    AppSettings.Sound = 1;
    Modulo1::InitGroupNames();
    prompts = new Prompts::ScriptedPrompts;
    sound = new TestSupport::SoundRecorder;
}

void tst_phonebook_copy_move::cleanup()
{
    delete sound;
    sound = nullptr;
    delete prompts;
    prompts = nullptr;
}

void tst_phonebook_copy_move::copyReadsTheTargetFirst()
{
    QFETCH(Kind, kind);
    Bench bench(kind);
    QVERIFY(bench.link.open());
    auto &me = bench.memory("ME");
    me.capacity = 10;
    me.entries.insert(1, simEntry(QStringLiteral("Phone one"), QStringLiteral("1")));
    me.entries.insert(2, simEntry(QStringLiteral("Phone two"), QStringLiteral("2")));
    bench.memory("SM").entries.insert(5, simEntry(QStringLiteral("Anna"), QStringLiteral("55")));
    bench.memory("SM").entries.insert(6, simEntry(QStringLiteral("Bob"), QStringLiteral("66")));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    bench.sent.clear();
    Answer answer;

    // The phone memory was never read: it is read before anything is written.
    const CopyMove::Result r = CopyMove::betweenMemories(entriesAt(MemorySim, {5, 6}), MemorySim, MemoryPhone, answer.ask());

    QVERIFY(r.started);
    QCOMPARE(r.written, 2);
    QCOMPARE(answer.asked, QStringList{"Copy or move selected numbers from SIM to Phone?"});
    // (The phone's character sets are known from the SIM's read.)
    QCOMPARE(bench.lines().mid(0, 6), (QStringList{"AT+CPBS=ME", "AT+CPBS?", "AT+CPBR=?", "AT+CSCS=\"UCS2\"",
                                                   "AT+CPBR=1,10", "AT+CSCS=\"GSM\""}));
    QCOMPARE(bench.phoneBook("ME"),
             (QMap<int, QString>{{1, "Phone one|1"}, {2, "Phone two|2"}, {3, "Anna|55"}, {4, "Bob|66"}}));
    QCOMPARE(tableOf(MemoryPhone), bench.phoneBook("ME"));
    // Each place looked at right before its write.
    QCOMPARE(writesNotLookedAt(bench.lines()), QStringList());
    QCOMPARE(bench.phoneBook("SM").size(), 2); // a copy
    QCOMPARE(sound->played.size(), 1);
    QVERIFY(sound->played.first().endsWith(QLatin1String("ok.wav")));
}

void tst_phonebook_copy_move::moveWithARefusalInTheMiddle()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(readNamesInTheSim(bench, 3));
    bench.link.phone.script("AT+CPBW=2,", "\r\n+CME ERROR: 100\r\n", 1, PhoneSim::Phone::Match::Prefix);
    Answer answer;
    answer.choice = CopyMove::Move;

    const CopyMove::Result r = CopyMove::betweenMemories(entriesAt(MemorySim, {1, 2, 3}), MemorySim, MemoryPhone, answer.ask());

    // The second is refused at location 2: it stays in the SIM; the third
    // goes to the next location up.
    QCOMPARE(r.written, 2);
    QCOMPARE(r.refused, 1);
    QCOMPARE(r.moved, 2);
    QCOMPARE(sound->beeps, 1);
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{2, "Name 2|102"}}));
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{1, "Name 1|101"}, {3, "Name 3|103"}}));
    QCOMPARE(tableOf(MemorySim), bench.phoneBook("SM"));
    QCOMPARE(tableOf(MemoryPhone), bench.phoneBook("ME"));
    // The beep for the refusal, and no success sound at the end.
    QCOMPARE(sound->heard, QStringList{"beep"});
}

void tst_phonebook_copy_move::moveWithACutLinkInTheMiddle()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(readNamesInTheSim(bench, 3));
    bench.sent.clear();
    bench.cutOn(QStringLiteral("AT+CPBW=2,"), 1);
    Answer answer;
    answer.choice = CopyMove::Move;

    CopyMove::betweenMemories(entriesAt(MemorySim, {1, 2, 3}), MemorySim, MemoryPhone, answer.ask());

    // Name 1 moved; Name 2 reached the phone memory but its answer was
    // lost, so it is not deleted from the SIM; Name 3 was never sent.
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{2, "Name 2|102"}, {3, "Name 3|103"}}));
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{1, "Name 1|101"}, {2, "Name 2|102"}}));
    QCOMPARE(tableOf(MemorySim), bench.phoneBook("SM"));
    QCOMPARE(tableOf(MemoryPhone), (QMap<int, QString>{{1, "Name 1|101"}}));
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW=3")).isEmpty());
    QVERIFY(!WaitWindow::IsShown());
    // The phone memory is to be read again before it is used, and the move
    // did not end with the success sound.
    QVERIFY(!PbLoaded[MemoryPhone]);
    QVERIFY(sound->played.isEmpty());
}

// The phone memory read, then an entry added at its location 1 on the
// handset: the table shows it free. The first entry's write there is
// refused after its time-out; reading the location back shows the
// handset's entry, not the one written: not made, the entry stays in the
// SIM (its move deletes nothing) and the table shows what the phone holds.
// An answer that did not come in time stops the move there, and says so:
// the second entry is not moved either.
void tst_phonebook_copy_move::moveIntoAStaleTargetRefusedLate()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(readNamesInTheSim(bench, 2));
    bench.link.phone.script("AT+CPBW=1,", "\r\nERROR\r\n", 1, PhoneSim::Phone::Match::Prefix);
    QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &bench.link.phone, [&bench](const QByteArray &line) {
        const bool writeAt1 = line.startsWith("AT+CPBW=1,\"");
        // The handset takes location 1 after the program looked at it, as
        // the write goes out.
        // Its refusal comes once the program's wait for it has run out.
        if (writeAt1) {
            bench.memory("ME").entries.insert(1, simEntry(QStringLiteral("Handset"), QStringLiteral("777")));
            LinkFixture::answerAfterTimeout(bench.link.phone, 2 * TickMs);
        }
    });
    Answer answer;
    answer.choice = CopyMove::Move;

    const CopyMove::Result r = CopyMove::betweenMemories(entriesAt(MemorySim, {1, 2}), MemorySim, MemoryPhone, answer.ask());

    QCOMPARE(r.written, 0);
    QCOMPARE(r.refused, 0);
    QCOMPARE(r.cancelled, 2);
    QCOMPARE(r.stopped, OperationStop::Why::NoAnswer);
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Name 1|101"}, {2, "Name 2|102"}}));
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{1, "Handset|777"}}));
    QCOMPARE(tableOf(MemorySim), bench.phoneBook("SM"));
    QCOMPARE(tableOf(MemoryPhone), bench.phoneBook("ME"));
}

// The SIM read, then its location 2 given another entry on the handset
// while the move writes its first entry: the move's delete of location 2
// looks first and leaves the handset's entry, and names the place; both
// entries are in the phone memory, and the tables show what the phone holds.
void tst_phonebook_copy_move::moveLeavesASourcePlaceTheHandsetChanged()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(readNamesInTheSim(bench, 2));
    QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &bench.link.phone, [&bench](const QByteArray &line) {
        if (line.startsWith("AT+CPBW=1,\""))
            bench.memory("SM").entries.insert(2, simEntry(QStringLiteral("Handset"), QStringLiteral("777")));
    });
    Answer answer;
    answer.choice = CopyMove::Move;

    const CopyMove::Result r = CopyMove::betweenMemories(entriesAt(MemorySim, {1, 2}), MemorySim, MemoryPhone, answer.ask());

    QCOMPARE(r.written, 2);
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{2, "Handset|777"}}));
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{1, "Name 1|101"}, {2, "Name 2|102"}}));
    QCOMPARE(tableOf(MemorySim), bench.phoneBook("SM"));
    QCOMPARE(tableOf(MemoryPhone), bench.phoneBook("ME"));
    QCOMPARE(prompts->messages(), QStringList{Modulo1::HeldOtherText({QStringLiteral("Name 2")})});
}

void tst_phonebook_copy_move::moveCancelledInTheMiddle_data()
{
    QTest::addColumn<QByteArray>("silentAt"); // what the phone leaves unanswered when Cancel is pressed
    QTest::addColumn<int>("notMoved");        // told as not moved
    QTest::addColumn<QString>("named");       // the entries named as moved and not moved
    // The second entry's memory selected: it did not go.
    QTest::newRow("while selecting the target") << QByteArray("AT+CPBS=ME") << 2
                                                << QStringLiteral("Moved: Name 1\nNot moved: Name 2, Name 3");
    // The second entry's write: read back once the wait was cancelled,
    // the phone does not hold it.
    QTest::newRow("while writing") << QByteArray("AT+CPBW=2,") << 2
                                   << QStringLiteral("Moved: Name 1\nNot moved: Name 2, Name 3");
}

// Three entries moved from the SIM; the user presses Cancel while the
// phone leaves the second entry's command unanswered: the third is not
// sent, and one message names the entries moved and those not moved, with
// the reason; none of them is refused, no beep and no success sound.
void tst_phonebook_copy_move::moveCancelledInTheMiddle()
{
    QFETCH(QByteArray, silentAt);
    QFETCH(int, notMoved);
    QFETCH(QString, named);
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(readNamesInTheSim(bench, 3));
    bench.sent.clear();
    // Silent once the first entry is moved (written, then deleted from the SIM).
    auto moved = std::make_shared<bool>(false);
    QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &bench.link.phone, [&bench, silentAt, moved](const QByteArray &line) {
        if (line == "AT+CPBW=1") { // the SIM's location 1 deleted
            *moved = true;
            bench.link.phone.script(silentAt, QByteArray(), 1, PhoneSim::Phone::Match::Prefix);
        } else if (*moved && line.startsWith(silentAt)) {
            pressCancelWhenOffered(&bench.link.phone);
        }
    });
    Answer answer;
    answer.choice = CopyMove::Move;

    const CopyMove::Result r = CopyMove::betweenMemories(entriesAt(MemorySim, {1, 2, 3}), MemorySim, MemoryPhone, answer.ask());

    QCOMPARE(r.moved, 1);
    QCOMPARE(r.refused, 0);
    QCOMPARE(r.cancelled, notMoved);
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW=3")).isEmpty());
    QCOMPARE(bench.phoneBook("SM").keys(), (QList<int>{2, 3}));
    const QString told = QStringLiteral("%1 of the 3 entries were not moved.\n%2\n\nYou cancelled it.").arg(notMoved).arg(named);
    QCOMPARE(prompts->messages(), QStringList{told});
    QVERIFY(sound->heard.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

// Three entries moved from the SIM; the phone does not answer the look at
// the second entry's place: nothing more is written or deleted, and one
// message names the entries moved and those not, and why.
void tst_phonebook_copy_move::moveStopsAtAnUnansweredLook()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(readNamesInTheSim(bench, 3));
    bench.link.phone.script("AT+CPBR=2", QByteArray(), -1);
    Answer answer;
    answer.choice = CopyMove::Move;

    const CopyMove::Result r = CopyMove::betweenMemories(entriesAt(MemorySim, {1, 2, 3}), MemorySim, MemoryPhone, answer.ask());

    QCOMPARE(r.moved, 1);
    QCOMPARE(r.cancelled, 2);
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW=2")).isEmpty());
    QCOMPARE(bench.phoneBook("SM").keys(), (QList<int>{2, 3}));
    QCOMPARE(bench.phoneBook("ME").keys(), QList<int>{1});
    QCOMPARE(prompts->messages(), QStringList{u"2 of the 3 entries were not moved.\nMoved: Name 1\nNot moved: Name 2, Name 3\n\n"_qs
                                              + Txt(895)});
    QVERIFY(sound->heard.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

void tst_phonebook_copy_move::twoEntriesOfOneNameAreBothMoved()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").entries.insert(4, simEntry(QStringLiteral("Home"), QStringLiteral("44")));
    bench.memory("SM").entries.insert(9, simEntry(QStringLiteral("Home"), QStringLiteral("99")));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemoryPhone));
    Answer answer;
    answer.choice = CopyMove::Move;

    CopyMove::betweenMemories(entriesAt(MemorySim, {4, 9}), MemorySim, MemoryPhone, answer.ask());

    QVERIFY(bench.phoneBook("SM").isEmpty());
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{1, "Home|44"}, {2, "Home|99"}}));
}

void tst_phonebook_copy_move::groupMarkKeptWithinTheLimit()
{
    // Offline: the tables alone.
    Connected = false;
    PbMaxNameLen[MemoryPhone] = 16;
    PbMaxNameLen[MemorySim] = 14;
    PbCapacity[MemorySim] = 10;
    setEntry(MemoryPhone, 1, QStringLiteral("Alessandro Rossi"), QStringLiteral("1"), 1);
    Answer answer;
    prompts->answers = {Prompts::Yes};

    CopyMove::betweenMemories(entriesAt(MemoryPhone, {1}), MemoryPhone, MemorySim, answer.ask());

    QCOMPARE(prompts->messages(), QStringList{"Destination phonebook entries can contain maximum 14 characters. Names that exceed this size will be truncated!\r\nContinue?"});
    QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Alessandro Ro"));
    QCOMPARE(int(Phonebooks[MemorySim][1].Gruppo), 1);
    QVERIFY(Phonebooks[MemorySim][1].VIP);
}

void tst_phonebook_copy_move::offlineTargetsAreSized()
{
    Connected = false;
    PhoneModel = 5;
    setEntry(MemorySim, 1, QStringLiteral("A"), QStringLiteral("1"));
    setEntry(MemorySim, 2, QStringLiteral("B"), QStringLiteral("2"));
    Answer answer;
    answer.choice = CopyMove::Move;
    CopyMove::betweenMemories(entriesAt(MemorySim, {1, 2}), MemorySim, MemoryPhone, answer.ask());
    QCOMPARE(int(PbCapacity[MemoryPhone]), int(DefaultPbCapacity[5]));
    QCOMPARE(tableOf(MemoryPhone), (QMap<int, QString>{{1, "A|1"}, {2, "B|2"}}));
    QVERIFY(PbLoaded[MemoryPhone]);

    QVERIFY(tableOf(MemorySim).isEmpty());
    // A SIM never sized takes exactly the rows chosen.
    CopyMove::betweenMemories(entriesAt(MemoryPhone, {1, 2}), MemoryPhone, MemorySim, answer.ask());
    QCOMPARE(int(PbCapacity[MemorySim]), 2);
    QCOMPARE(prompts->messages(), QStringList());
}

void tst_phonebook_copy_move::noRoomWritesNothing()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("ME").capacity = 2;
    bench.memory("ME").entries.insert(1, simEntry(QStringLiteral("Full"), QStringLiteral("1")));
    setEntry(MemorySim, 1, QStringLiteral("A"), QStringLiteral("1"));
    setEntry(MemorySim, 2, QStringLiteral("B"), QStringLiteral("2"));
    PbLoaded[MemorySim] = true;
    Answer answer;

    const CopyMove::Result r = CopyMove::betweenMemories(entriesAt(MemorySim, {1, 2}), MemorySim, MemoryPhone, answer.ask());

    QVERIFY(!r.started);
    QCOMPARE(prompts->messages(), QStringList{"There isn't enough space!"});
    QVERIFY(answer.asked.isEmpty());
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW")).isEmpty());
}

void tst_phonebook_copy_move::cancelChangesNothing()
{
    Connected = false;
    setEntry(MemorySim, 1, QStringLiteral("A"), QStringLiteral("1"));
    PbCapacity[MemoryPhone] = 10;
    Answer answer;
    answer.choice = CopyMove::Cancel;
    QVERIFY(!CopyMove::betweenMemories(entriesAt(MemorySim, {1}), MemorySim, MemoryPhone, answer.ask()).started);
    QVERIFY(!CopyMove::intoAddressBook(entriesAt(MemorySim, {1}), MemorySim, answer.ask()).started);
    QVERIFY(tableOf(MemoryPhone).isEmpty());
    QCOMPARE(AddressBook.size(), 1);
    QVERIFY(sound->played.isEmpty());
}

void tst_phonebook_copy_move::intoAddressBook()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").entries.insert(1, simEntry(QStringLiteral("Anna!"), QStringLiteral("+3906")));
    bench.memory("SM").entries.insert(2, simEntry(QStringLiteral("Bob"), QStringLiteral("22")));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    // The phone's address book holds slot 1; it is read before the copy.
    AddressBook = {contact(1, QStringLiteral("Held"), QStringLiteral("1"))};
    QVERIFY(Modulo1::SendContact(0, false, true, false));
    AddressBookTable::resetForTests();
    bench.sent.clear();
    Answer answer;
    answer.choice = CopyMove::Move;

    const CopyMove::Result r = CopyMove::intoAddressBook(entriesAt(MemorySim, {1, 2}), MemorySim, answer.ask());

    QCOMPARE(r.written, 2);
    QCOMPARE(answer.asked, QStringList{"Copy or move selected numbers from SIM to Address book?"});
    // The book read whole, then each new contact's slot looked at.
    QCOMPARE(bench.linesStartingWith(QStringLiteral("AT^SBNR")).size(), 501 + 2);
    QCOMPARE(bench.contactSlots().cards.keys(), (QList<int>{1, 2, 3}));
    const qint16 anna = Modulo1::FindAddressBookById(2);
    QVERIFY(anna >= 0);
    QCOMPARE(AddressBook[anna].Cognome, QStringLiteral("Anna"));
    QCOMPARE(AddressBook[anna].NumCasa, QStringLiteral("+3906"));
    QVERIFY(AddressBook[anna].VIP);
    QVERIFY(AddressBook[anna].Nome.isEmpty());
    QVERIFY(bench.phoneBook("SM").isEmpty());
    QVERIFY(AddressBookLoaded);
}

void tst_phonebook_copy_move::intoAddressBookRefusedLeavesNoContact()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").entries.insert(1, simEntry(QStringLiteral("Anna"), QStringLiteral("1")));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    AddressBookLoaded = true;
    bench.link.phone.script("AT^SBNW=\"vcf\",1,1,", "\r\nERROR\r\n", 1, PhoneSim::Phone::Match::Prefix);
    Answer answer;
    answer.choice = CopyMove::Move;

    const CopyMove::Result r = CopyMove::intoAddressBook(entriesAt(MemorySim, {1}), MemorySim, answer.ask());

    QCOMPARE(r.refused, 1);
    QCOMPARE(sound->beeps, 1);
    QCOMPARE(prompts->messages(), QStringList{u"These contacts were not written to the phone:\r\nAnna (the phone refused it)"_qs});
    QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
    QCOMPARE(AddressBook.size(), 1);
    QCOMPARE(int(AddressBook[0].Pos), -1);
    QVERIFY(bench.contactSlots().cards.isEmpty());
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Anna|1"}}));
}

// Three entries copied into the address book; Cancel pressed while the
// phone leaves the second contact's first part unannounced: the second
// and third are told once as not copied, none as refused, no contact is
// left in the table for them, no beep.
void tst_phonebook_copy_move::intoAddressBookCancelledInTheMiddle()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    for (int n = 1; n <= 3; ++n)
        bench.memory("SM").entries.insert(n, simEntry(QStringLiteral("Name %1").arg(n), QStringLiteral("10%1").arg(n)));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    AddressBookLoaded = true;
    bench.link.phone.script("AT^SBNW=\"vcf\",2,1,", QByteArray(), 1, PhoneSim::Phone::Match::Prefix);
    QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &bench.link.phone, [](const QByteArray &line) {
        if (line.startsWith("AT^SBNW=\"vcf\",2,1,"))
            QTimer::singleShot(0, [] { WaitWindow::pAnnulla_Click(); });
    });
    Answer answer;

    const CopyMove::Result r = CopyMove::intoAddressBook(entriesAt(MemorySim, {1, 2, 3}), MemorySim, answer.ask());

    QCOMPARE(r.written, 1);
    QCOMPARE(r.refused, 0);
    QCOMPARE(r.cancelled, 2);
    QCOMPARE(prompts->messages(), QStringList{u"2 of the 3 entries were not copied.\nCopied: Name 1\n"
                                              "Not copied: Name 2, Name 3\n\nYou cancelled it."_qs});
    QCOMPARE(bench.contactSlots().cards.keys(), QList<int>{1});
    QStringList table;
    for (const AddressBookEntry &c : std::as_const(AddressBook))
        if (c.Pos >= 0)
            table << c.Cognome;
    QCOMPARE(table, QStringList{"Name 1"});
    QVERIFY(sound->heard.isEmpty());
}

// Two entries moved into the address book; Cancel pressed while the phone
// is silent on the SIM's selection for the first entry's delete: the
// contact is written, the SIM keeps the entry (it is in both), nothing more
// is written or deleted, and one message names both entries as not moved
// and the first as in both.
void tst_phonebook_copy_move::intoAddressBookMoveCancelledBeforeTheDelete()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    for (int n = 1; n <= 2; ++n)
        bench.memory("SM").entries.insert(n, simEntry(QStringLiteral("Name %1").arg(n), QStringLiteral("10%1").arg(n)));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    // The phone memory read last: the SIM is selected again for the delete.
    QVERIFY(Modulo1::ReadPhonebookMemory(MemoryPhone));
    AddressBookLoaded = true;
    bench.sent.clear();
    bench.link.phone.script("AT+CPBS=SM", QByteArray(), 1);
    QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &bench.link.phone, [](const QByteArray &line) {
        if (line == "AT+CPBS=SM")
            QTimer::singleShot(0, [] { WaitWindow::pAnnulla_Click(); });
    });
    Answer answer;
    answer.choice = CopyMove::Move;

    const CopyMove::Result r = CopyMove::intoAddressBook(entriesAt(MemorySim, {1, 2}), MemorySim, answer.ask());

    QCOMPARE(r.written, 1);
    QCOMPARE(r.moved, 0);
    QCOMPARE(r.refused, 0);
    QCOMPARE(bench.contactSlots().cards.keys(), QList<int>{1});
    QCOMPARE(bench.phoneBook("SM").keys(), (QList<int>{1, 2}));
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW")).isEmpty());
    QCOMPARE(bench.linesStartingWith(QStringLiteral("AT^SBNW")).size(), 1);
    QCOMPARE(prompts->messages(), QStringList{u"2 of the 2 entries were not moved.\nNot moved: Name 1, Name 2\n"
                                              "Written into Address book but not yet taken from SIM, so now in both: "
                                              "Name 1\n\nYou cancelled it."_qs});
    QVERIFY(sound->heard.isEmpty());
}

// A phone that takes no UTF-8 refuses the cards of Greek and Cyrillic
// names: the copy names each entry it did not take, and why (the
// characters; a refusal of another cause as such); the others are copied.
void tst_phonebook_copy_move::intoAddressBookNamesTheRefusedEntries()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.contactSlots().refuseUtf8Cards = true;
    const QString greek = u"\u039d\u03af\u03ba\u03bf\u03c2"_qs;
    const QString cyrillic = u"\u0418\u0432\u0430\u043d"_qs;
    bench.memory("SM").entries.insert(1, simEntry(QStringLiteral("Anna"), QStringLiteral("1")));
    bench.memory("SM").entries.insert(2, simEntry(greek, QStringLiteral("2")));
    bench.memory("SM").entries.insert(3, simEntry(cyrillic, QStringLiteral("3")));
    bench.memory("SM").entries.insert(4, simEntry(QStringLiteral("Bob"), QStringLiteral("4")));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    AddressBookLoaded = true;
    // Anna's write is refused at its first part, for no cause of hers.
    bench.link.phone.script("AT^SBNW=\"vcf\",1,1,", "\r\nERROR\r\n", 1, PhoneSim::Phone::Match::Prefix);
    Answer answer;

    const CopyMove::Result r = CopyMove::intoAddressBook(entriesAt(MemorySim, {1, 2, 3, 4}), MemorySim, answer.ask());

    QCOMPARE(r.written, 1);
    QCOMPARE(r.refused, 3);
    QCOMPARE(prompts->messages(),
             QStringList{u"These contacts were not written to the phone:\r\nAnna (the phone refused it)\r\n"_qs + greek + u" ("_qs
                         + Txt(975).arg(u"\u039d \u03af \u03ba \u03bf \u03c2"_qs) + u")\r\n"_qs + cyrillic + u" ("_qs
                         + Txt(975).arg(u"\u0418 \u0432 \u0430 \u043d"_qs) + u')'});
    QCOMPARE(bench.contactSlots().cards.size(), 1);
    QVERIFY(bench.contactSlots().cards.first().contains("N:Bob;"));
}

void tst_phonebook_copy_move::fromAddressBookMoveKeepsOtherNumbers()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    AddressBookLoaded = true;
    AddressBook = {contact(1, QStringLiteral("Both"), QStringLiteral("11"), QStringLiteral("12")),
                   contact(2, QStringLiteral("Pair"), QStringLiteral("21"), QStringLiteral("22")),
                   contact(3, QStringLiteral("Other"), QStringLiteral("31"))};
    for (qint16 i = 0; i < 3; ++i)
        QVERIFY(Modulo1::SendContact(i, false, true, false));
    bench.sent.clear();
    prompts->answers = {Prompts::Yes};
    Answer answer;
    answer.choice = CopyMove::Move;

    // One number of "Both", both numbers of "Pair".
    const QList<CopyMove::ContactNumber> work{{0, QStringLiteral("Both"), QStringLiteral("11")},
                                              {1, QStringLiteral("Pair"), QStringLiteral("21")},
                                              {1, QStringLiteral("Pair (Mob.)"), QStringLiteral("22")}};
    const CopyMove::Result r = CopyMove::fromAddressBook(work, MemorySim, answer.ask());

    QCOMPARE(r.written, 3);
    QCOMPARE(r.moved, 3);
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Both|11"}, {2, "Pair|21"}, {3, "Pair (Mob.)|22"}}));
    // "Both" keeps its mobile number, "Pair" is gone once, "Other" untouched.
    QCOMPARE(bench.linesStartingWith(QStringLiteral("AT^SBNW=\"vcf\",2,0")).size(), 1);
    QCOMPARE(bench.contactSlots().cards.keys(), (QList<int>{1, 3}));
    // Its numbers only: the card's time stamp may hold any digits.
    QStringList numbers;
    for (const QByteArray &line : bench.contactSlots().cards.value(1).split('\n'))
        if (line.startsWith("TEL"))
            numbers << QString::fromLatin1(line.trimmed());
    QCOMPARE(numbers, QStringList{QStringLiteral("TEL;CELL:12")});
    QCOMPARE(AddressBook.size(), 2);
    QCOMPARE(AddressBook[0].Cognome, QStringLiteral("Both"));
    QVERIFY(AddressBook[0].NumCasa.isEmpty());
    QCOMPARE(AddressBook[1].Cognome, QStringLiteral("Other"));
}

void tst_phonebook_copy_move::fromAddressBookNameLengthAlwaysAsked()
{
    Connected = false;
    PbCapacity[MemoryPhone] = 10;
    AddressBook = {contact(1, QStringLiteral("A contact with a long name"), QStringLiteral("1"))};
    Answer answer;
    prompts->answers = {Prompts::No};
    QVERIFY(!CopyMove::fromAddressBook({{0, QStringLiteral("A contact with a long name"), QStringLiteral("1")}}, MemoryPhone,
                                       answer.ask()).started);
    QCOMPARE(prompts->messages().size(), 1);
    QVERIFY(prompts->messages().first().contains(QLatin1String("maximum 16 characters")));

    prompts->answers = {Prompts::Yes};
    QVERIFY(CopyMove::fromAddressBook({{0, QStringLiteral("A contact with a long name"), QStringLiteral("1")}}, MemoryPhone,
                                      answer.ask()).started);
    QCOMPARE(tableOf(MemoryPhone), (QMap<int, QString>{{1, "A contact with a|1"}}));
}

// A contact's number that no phone dials, copied into the SIM: the writer
// refuses it before anything is sent (it is the only guard on this way),
// the SIM keeps what it had, and the next number still goes.
void tst_phonebook_copy_move::fromAddressBookUndialableNumberNotSent()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    AddressBookLoaded = true;
    AddressBook = {contact(1, QStringLiteral("Local"), QStringLiteral("tel:7042;phone-context=example.com")),
                   contact(2, QStringLiteral("Other"), QStringLiteral("31"))};
    bench.sent.clear();
    Answer answer;

    const QList<CopyMove::ContactNumber> work{{0, QStringLiteral("Local"), QStringLiteral("tel:7042;phone-context=example.com")},
                                              {1, QStringLiteral("Other"), QStringLiteral("31")}};
    const CopyMove::Result r = CopyMove::fromAddressBook(work, MemorySim, answer.ask());

    QCOMPARE(r.written, 1);
    QCOMPARE(r.refused, 1);
    const QStringList writes = bench.linesStartingWith(QStringLiteral("AT+CPBW"));
    QCOMPARE(writes.size(), 1);
    QVERIFY2(writes.first().contains(QStringLiteral(",\"31\",129,\"Other\"")), qPrintable(writes.first()));
    QCOMPARE(bench.phoneBook("SM").values(), QStringList{"Other|31"});
    QCOMPARE(tableOf(MemorySim), bench.phoneBook("SM"));
    // The contact keeps its number.
    QCOMPARE(AddressBook.at(0).NumCasa, QStringLiteral("tel:7042;phone-context=example.com"));
}

void tst_phonebook_copy_move::compaction()
{
    AddressBook = {FreeAddressBookEntry(), contact(4, QStringLiteral("A"), QStringLiteral("1")), FreeAddressBookEntry(),
                   FreeAddressBookEntry(), contact(9, QStringLiteral("B"), QStringLiteral("2"))};
    CopyMove::compactAddressBook();
    QCOMPARE(AddressBook.size(), 2);
    QCOMPARE(int(AddressBook[1].Pos), 9);
    AddressBook = {FreeAddressBookEntry(), FreeAddressBookEntry()};
    CopyMove::compactAddressBook();
    QCOMPARE(AddressBook.size(), 1);
    QCOMPARE(int(AddressBook[0].Pos), -1);
}

QTEST_GUILESS_MAIN(tst_phonebook_copy_move)
#include "tst_phonebook_copy_move.moc"
