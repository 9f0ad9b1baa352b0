// The entry editor's rules without a window or a phone: the VIP mark at the
// end of the name (the memory's own limit; an unknown limit is no limit),
// the name check with a group suffix, the typed location, the question for
// a taken location, the writes of each kind of OK on the program's tables,
// and the normalisation of every number of the loaded memories.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/number_normalisation.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

#include <QTest>

using namespace EntryEditor;

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 C55 = 10;

// Fills a table slot directly, without the rules under test. A non-empty Pos is what makes the
// location count as taken, and group 1 also sets the VIP flag, so the two fields agree from the
// start.
void put(int memory, int location, const QString &name, const QString &number, int group = 0)
{
    PhonebookEntry &e = Phonebooks[memory][location];
    e.Pos = QString::number(location);
    e.Nome = name;
    e.Numero = number;
    e.Gruppo = quint8(group);
    e.VIP = group == 1;
}

// Builds the request the editor would hand over on OK: start is the location it was opened on,
// location the text typed in the box. That text stays a string so that forms such as "007" reach
// the rules unchanged.
EntryWrite offline(int start, const QString &location, const QString &name, const QString &number)
{
    EntryWrite w;
    w.memory = MemorySim;
    w.start = start;
    w.location = location;
    w.name = name;
    w.number = number;
    // Keeps the write on the program's tables; no phone is connected in these tests.
    w.send = false;
    return w;
}

// Reads a location by its Pos, so a cleared slot gives an empty string even if an old name is
// still in it. An occupied slot without a name would look the same, which is why the entries
// checked through it have names.
QString at(int location) { return Phonebooks[MemorySim][location].Pos.isEmpty() ? QString() : Phonebooks[MemorySim][location].Nome; }

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, which supplies its rows. The tests share the global phonebook tables, so they rely on
// init to separate them.
class tst_entry_editor_rules : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void vipMark_data();
    void vipMark();
    void nameLength_data();
    void nameLength();
    void nameTooLong_data();
    void nameTooLong();
    void typedLocation_data();
    void typedLocation();
    void takenLocationQuestion();

    void inPlaceKeepsTheTypedText();
    void toAFreeLocation();
    void overwrite();
    void moveTheOccupant();
    void movedOccupantKeepsItsGroup_data();
    void movedOccupantKeepsItsGroup();

    void normaliseLoadedMemoriesOnly();
    void normaliseWithoutPrefix();
};

// Runs before each test and again before each data row. The model, capacity and prefix are set
// after the resets, so that no reset can undo them; a test needing other values changes them
// itself.
void tst_entry_editor_rules::init()
{
    ModelTables::resetForTests();
    StringTable::resetForTests();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    PhoneModel = S45;
    PbCapacity[MemorySim] = 250;
    HomePrefix = QStringLiteral("+39");
}

void tst_entry_editor_rules::vipMark_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("ticked");
    QTest::newRow("room left") << "Anna" << 14 << "Anna!";
    // The name already fills its 14 places, so the n gives way and the result is still 14 long.
    QTest::newRow("at the limit: last character replaced") << "Abcdefghijklmn" << 14 << "Abcdefghijklm!";
    // Limit 0 stands for unknown, so nothing is cut to make room.
    QTest::newRow("limit unknown: appended") << "Anna" << 0 << "Anna!";
    QTest::newRow("empty name") << "" << 14 << "!";
    QTest::newRow("empty name, limit unknown") << "" << 0 << "!";
    // Marking twice must not add a second exclamation mark or cost a character.
    QTest::newRow("already marked") << "Anna!" << 14 << "Anna!";
    // These 15 letters would be cut under a limit of 14; with 20 the mark simply becomes the 16th
    // character.
    QTest::newRow("phone memory's own limit") << "Abcdefghijklmno" << 20 << "Abcdefghijklmno!";
    // A character of the GSM extension table takes two places.
    QTest::newRow("two-place character at the limit") << "Abcdefghijkl[" << 14 << "Abcdefghijkl!";
    // Eleven letters and a euro sign take 11 + 2 = 13 places, so the mark fits as the 14th and
    // nothing is dropped.
    QTest::newRow("two-place character, a place left") << QString::fromUtf8("Abcdefghijk\u20AC") << 14
                                                       << QString::fromUtf8("Abcdefghijk\u20AC!");
}

void tst_entry_editor_rules::vipMark()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(QString, ticked);
    QCOMPARE(withVipMark(name, limit), ticked);
    QVERIFY(hasVipMark(ticked));
    // Removing the mark takes off one character and does not bring back one that gave way to it:
    // "Abcdefghijklm!" becomes "Abcdefghijklm", without the original n.
    QCOMPARE(withoutVipMark(ticked), vb::Left(ticked, ticked.size() - 1));
    QCOMPARE(withoutVipMark(QStringLiteral("Anna")), QStringLiteral("Anna"));
}

void tst_entry_editor_rules::nameTooLong_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("suffix");
    QTest::addColumn<bool>("tooLong");
    QTest::newRow("fits") << 14 << 14 << false << false;
    QTest::newRow("one over") << 15 << 14 << false << true;
    // The suffix costs one place: 14 + 1 = 15 is over the limit of 14, while the next row's 13 + 1
    // just fits.
    QTest::newRow("full length plus a group suffix") << 14 << 14 << true << true;
    QTest::newRow("one short plus a group suffix") << 13 << 14 << true << false;
    // With no known limit the check is off, whatever the length or suffix.
    QTest::newRow("limit unknown") << 40 << 0 << true << false;
}

void tst_entry_editor_rules::nameLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("places");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("plain letters") << "Anna" << 4;
    // Accented and Greek letters of the default alphabet take one place each, so the ten
    // characters, blanks included, count as 10.
    QTest::newRow("the default alphabet's own letters") << QString::fromUtf8("S\u00f8ren \u00d8 \u00bf\u0394") << 10;
    // Nine characters at two places each give 18.
    QTest::newRow("every extension character") << QString::fromUtf8("\u20AC[]{}\\^~|") << 18;
    // Twelve characters, of which the two brackets count double: 12 + 2 = 14.
    QTest::newRow("extension characters among letters") << "Rossi [Roma]" << 14;
    // Outside the GSM alphabet the name goes as UCS-2: a character a place.
    QTest::newRow("Cyrillic with brackets") << QString::fromUtf8("\u0418\u0432\u0430\u043d [\u20AC]") << 8;
}

void tst_entry_editor_rules::nameLength()
{
    QFETCH(QString, name);
    QFETCH(int, places);
    QCOMPARE(EntryEditor::nameLength(name), places);
    // Ties the count to the check: a limit equal to the length fits, a suffix or one place less
    // does not. A row of one place could not be added as things stand, because places - 1 would be
    // 0 and so mean no limit.
    if (places > 0) { // 0: no limit known
        QVERIFY(!EntryEditor::nameTooLong(name, places, false));
        QVERIFY(EntryEditor::nameTooLong(name, places, true));
        QVERIFY(EntryEditor::nameTooLong(name, places - 1, false));
    }
}

void tst_entry_editor_rules::nameTooLong()
{
    QFETCH(int, length);
    QFETCH(int, limit);
    QFETCH(bool, suffix);
    QFETCH(bool, tooLong);
    QCOMPARE(EntryEditor::nameTooLong(QString(length, u'x'), limit, suffix), tooLong);
}

void tst_entry_editor_rules::typedLocation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: not a location
    QTest::newRow("plain") << "9" << 9;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("blanks around") << " 12 " << 12;
    // Zero is a well-formed number and comes back as a value, unlike the rows that yield nothing.
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("sign") << "-3" << -1;
    QTest::newRow("decimal point") << "3.5" << -1;
    QTest::newRow("blank inside") << "1 2" << -1;
    // Too large for a 32-bit int, whose maximum is 2147483647; it must be refused rather than wrap
    // round to some other location.
    QTest::newRow("huge") << "99999999999" << -1;
}

void tst_entry_editor_rules::typedLocation()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<int> typed = EntryEditor::typedLocation(text);
    QCOMPARE(typed.value_or(-1), value);
}

void tst_entry_editor_rules::takenLocationQuestion()
{
    PhonebookEntry occupant;
    occupant.Pos = QStringLiteral("5");
    occupant.Nome = QStringLiteral("Bruno");
    occupant.Numero = QStringLiteral("+393471112233");
    // The question quotes the location as typed, "05", not the occupant's own Pos "5".
    QCOMPARE(EntryEditor::takenLocationQuestion(QStringLiteral("05"), occupant),
             QStringLiteral("Position 05 is unavailable:\r\n"
                            "Bruno  +393471112233\r\n"
                            "Overwrite?\r\n\r\n"
                            "Choosing 'Yes', Bruno will be lost.\r\n"
                            "Choosing 'No', Bruno will be moved.\r\n"
                            "Choosing 'Cancel', operation will be cancelled."));
    QCOMPARE(EntryEditor::occupantMovedNotice(occupant, 3), QStringLiteral("Bruno will be moved in position 3."));
}

void tst_entry_editor_rules::inPlaceKeepsTheTypedText()
{
    put(MemorySim, 7, QStringLiteral("Old"), QStringLiteral("1"));
    // "007" and the start 7 are the same location, so the entry is replaced where it stands. Pos
    // keeps the typed zeros, which means its text need not equal the slot's index written out.
    QCOMPARE(writeInPlace(offline(7, QStringLiteral("007"), QStringLiteral("New"), QStringLiteral("2"))), WriteOutcome::Done);
    QCOMPARE(Phonebooks[MemorySim][7].Pos, QStringLiteral("007"));
    QCOMPARE(Phonebooks[MemorySim][7].Nome, QStringLiteral("New"));
    QCOMPARE(Phonebooks[MemorySim][7].Numero, QStringLiteral("2"));
}

void tst_entry_editor_rules::toAFreeLocation()
{
    put(MemorySim, 7, QStringLiteral("Seven"), QStringLiteral("7"));
    // Going elsewhere is a move: the entry is written at 9 and its start, 7, is cleared.
    QCOMPARE(writeElsewhere(offline(7, QStringLiteral("9"), QStringLiteral("Seven"), QStringLiteral("7"))), WriteOutcome::Done);
    QCOMPARE(at(9), QStringLiteral("Seven"));
    QCOMPARE(at(7), QString());
}

void tst_entry_editor_rules::overwrite()
{
    put(MemorySim, 2, QStringLiteral("Two"), QStringLiteral("2"));
    put(MemorySim, 5, QStringLiteral("Five"), QStringLiteral("5"));
    // The same call serves a taken location. Five is lost without a trace, and the start is
    // cleared as for a free one.
    QCOMPARE(writeElsewhere(offline(2, QStringLiteral("5"), QStringLiteral("Two"), QStringLiteral("2"))), WriteOutcome::Done);
    QCOMPARE(at(5), QStringLiteral("Two"));
    QCOMPARE(at(2), QString());
}

void tst_entry_editor_rules::moveTheOccupant()
{
    // 1, 2, 4, 5 taken, 3 free: an add starts at 3; 5 typed, its occupant
    // goes to the first free location after 1, which is 3 itself, and 3
    // keeps it.
    for (int l : {1, 2, 4, 5})
        put(MemorySim, l, QStringLiteral("N%1").arg(l), QString::number(l));
    const int free = Modulo1::NextPhonebookSlot(MemorySim, 1);
    QCOMPARE(free, 3);
    // The start and the occupant's new place are both 3 here. Clearing the start after the write,
    // as an ordinary move does, would wipe out N5.
    QCOMPARE(moveOccupantAndWrite(offline(3, QStringLiteral("5"), QStringLiteral("New"), QStringLiteral("9")), free),
             WriteOutcome::Done);
    QCOMPARE(at(3), QStringLiteral("N5"));
    QCOMPARE(Phonebooks[MemorySim][3].Numero, QStringLiteral("5"));
    QCOMPARE(at(5), QStringLiteral("New"));
}

void tst_entry_editor_rules::movedOccupantKeepsItsGroup_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("group");
    // Group 1 is the one put also flags as VIP; the group 3 row checks that the flag stays off
    // after the move.
    QTest::newRow("VIP on an S45") << int(S45) << 1;
    QTest::newRow("group 3 on a C55") << int(C55) << 3;
}

void tst_entry_editor_rules::movedOccupantKeepsItsGroup()
{
    QFETCH(int, model);
    QFETCH(int, group);
    PhoneModel = quint8(model);
    put(MemorySim, 1, QStringLiteral("One"), QStringLiteral("1"));
    put(MemorySim, 2, QStringLiteral("Edited"), QStringLiteral("2"));
    put(MemorySim, 4, QStringLiteral("Member"), QStringLiteral("4"), group);
    // Location 3 is passed in as the occupant's new place. It differs from the start, 2, so this
    // time the start has to be emptied.
    QCOMPARE(moveOccupantAndWrite(offline(2, QStringLiteral("4"), QStringLiteral("Edited"), QStringLiteral("2")), 3),
             WriteOutcome::Done);
    QCOMPARE(at(3), QStringLiteral("Member"));
    QCOMPARE(int(Phonebooks[MemorySim][3].Gruppo), group);
    QCOMPARE(Phonebooks[MemorySim][3].VIP, group == 1);
    QCOMPARE(at(4), QStringLiteral("Edited"));
    QCOMPARE(at(2), QString()); // the start was not the occupant's new place: cleared
}

void tst_entry_editor_rules::normaliseLoadedMemoriesOnly()
{
    put(MemorySim, 1, QStringLiteral("Mobile"), QStringLiteral("03471234567"));
    put(MemorySim, 2, QStringLiteral("Rome"), QStringLiteral("0612345678"));
    put(MemorySim, 3, QStringLiteral("Short"), QStringLiteral("112"));
    // Lies past the capacity of 10 set next, yet its number is expected to be normalised too.
    put(MemorySim, 250, QStringLiteral("Beyond the capacity"), QStringLiteral("3471234567"));
    PbCapacity[MemorySim] = 10;
    Phonebooks[MemorySim][4].Numero = QStringLiteral("0612345678"); // a free location's stale number
    put(MemoryPhone, 1, QStringLiteral("Not read"), QStringLiteral("3470000000"));
    // Only the SIM memory is marked as loaded, so the phone memory's number must stay as it is.
    PbLoaded[MemorySim] = true;

    Modulo1::NormalizePhonebookNumbers(false);
    // The 0 before a mobile number is dropped when the prefix goes on, whereas the Rome number
    // below keeps its 0 after +39.
    QCOMPARE(Phonebooks[MemorySim][1].Numero, QStringLiteral("+393471234567"));
    QCOMPARE(Phonebooks[MemorySim][2].Numero, QStringLiteral("+390612345678"));
    // A short number such as 112 gets no prefix.
    QCOMPARE(Phonebooks[MemorySim][3].Numero, QStringLiteral("112"));
    QCOMPARE(Phonebooks[MemorySim][250].Numero, QStringLiteral("+393471234567"));
    QCOMPARE(Phonebooks[MemoryPhone][1].Numero, QStringLiteral("3470000000"));
    QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Mobile"));
    QCOMPARE(Phonebooks[MemorySim][1].Pos, QStringLiteral("1"));
}

void tst_entry_editor_rules::normaliseWithoutPrefix()
{
    put(MemorySim, 1, QStringLiteral("Mobile"), QStringLiteral("03471234567"));
    put(MemorySim, 2, QStringLiteral("Empty"), QString());
    PbLoaded[MemorySim] = true;
    // With true the result carries no prefix, although HomePrefix is set: 03471234567 only loses
    // its leading 0. An empty number stays empty.
    Modulo1::NormalizePhonebookNumbers(true);
    QCOMPARE(Phonebooks[MemorySim][1].Numero, QStringLiteral("3471234567"));
    QCOMPARE(Phonebooks[MemorySim][2].Numero, QString());
}

// Creates a core application without a GUI, so the test runs with no display.
QTEST_GUILESS_MAIN(tst_entry_editor_rules)
#include "tst_entry_editor_rules.moc"
