// The phonebook replies read without a phone: "+CPBS?", "+CPBR=?", the
// splitting of a range reply into entry lines, the entry line itself, the
// UCS-2 test, and what one line does to the store (GSM and UCS-2 names,
// group suffixes, a location outside the table, call-list rows with a
// known caller).

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/status_queries.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

#include <QRandomGenerator>

#include <QTest>

using namespace PhonebookReplies;

namespace {

// A reply as the engine hands it back: the lines joined by CR LF.
QString reply(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }
// Builds text from raw GSM codes, one QChar for each. Going through a QString lets code 0 (the at
// sign) sit in the middle of a name, where a plain C string would end.
QString gsm(std::initializer_list<int> codes)
{
    QString s;
    for (int c : codes)
        s.append(QChar(c));
    return s;
}

} // namespace

// The earlier tests call functions that take a text and return a value; those from phonebookLine
// on go through Modulo1 and look at the global tables afterwards. Q_OBJECT in a .cpp file is why
// the generated .moc is included at the end.
class tst_phonebook_replies : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, not just once per test, so a row can't see what the
    // row before it stored.
    void init();

    // Qt Test pairs a slot with the slot of the same name plus _data and runs it once for each
    // row. Renaming one without the other leaves QFETCH without its data.
    void bareOk_data();
    void bareOk();
    void memoryStatus_data();
    void memoryStatus();
    void locationRange_data();
    void locationRange();
    void entryLines_data();
    void entryLines();
    void entryLine_data();
    void entryLine();
    void ucs2Name_data();
    void ucs2Name();

    void phonebookLine_data();
    void phonebookLine();
    void phonebookLineOutsideTheTable_data();
    void phonebookLineOutsideTheTable();
    void callListLine_data();
    void callListLine();
    // Has no _data slot: it runs once and makes its own input.
    void hostileReplies();
};

void tst_phonebook_replies::init()
{
    ModelTables::resetForTests();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    AppSettingsState::resetForTests();
    StringTable::resetForTests();
    // Set after the resets, so that none of them can undo it. The call-list rows need it: they
    // expect a caller in national form to match an entry stored with +39.
    HomePrefix = QStringLiteral("+39");
}

void tst_phonebook_replies::bareOk_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("ok");
    QTest::newRow("bare OK") << "\r\nOK\r\n" << true;
    QTest::newRow("ERRORE") << "ERRORE" << false;
    QTest::newRow("empty (link closed)") << "" << false;
    QTest::newRow("an information line") << "+CPBW: 1" << false;
    // A line break alone is not taken for success; the OK itself has to be there.
    QTest::newRow("partial") << "\r\n" << false;
}

void tst_phonebook_replies::bareOk()
{
    QFETCH(QString, reply);
    QFETCH(bool, ok);
    QCOMPARE(StatusReplies::IsBareOk(reply), ok);
}

void tst_phonebook_replies::memoryStatus_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("capacity");
    QTest::newRow("SIM") << "+CPBS: \"SM\",12,250" << 12 << 250;
    // Zero used is a real answer and must stay distinct from an absent one, which these rows write
    // as -1.
    QTest::newRow("empty phone memory") << "+CPBS: \"ME\",0,100" << 0 << 100;
    QTest::newRow("unquoted") << "+CPBS: SM,3,50" << 3 << 50;
    QTest::newRow("extra field") << "+CPBS: \"SM\",7,250,\"x\"" << 7 << 250;
    // The figures are passed on as the phone gives them, not cut to the 250 locations the table
    // holds.
    QTest::newRow("more than the table") << "+CPBS: \"ME\",300,500" << 300 << 500;
    QTest::newRow("ERRORE") << "ERRORE" << -1 << -1;
    QTest::newRow("time-out") << "" << -1 << -1;
    // Without a capacity the used count is dropped too, although 12 could be read: the answer is
    // whole or absent.
    QTest::newRow("one comma") << "+CPBS: \"SM\",12" << -1 << -1;
    // A line of another answer before it: read on its own header line.
    QTest::newRow("a line before") << "+CMEC: 0,0,0\r\n+CPBS: \"SM\",12,250" << 12 << 250;
}

void tst_phonebook_replies::memoryStatus()
{
    QFETCH(QString, reply);
    QFETCH(int, used);
    QFETCH(int, capacity);
    const MemoryStatus status = parseMemoryStatus(reply);
    // Both fields are optional; -1 stands for "no value", as no row expects a negative count.
    QCOMPARE(status.used.value_or(-1), used);
    QCOMPARE(status.capacity.value_or(-1), capacity);
}

void tst_phonebook_replies::locationRange_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("numberLen");
    QTest::addColumn<int>("nameLen");
    QTest::newRow("SIM") << "+CPBR: (1-250),20,14" << true << 1 << 250 << 20 << 14;
    QTest::newRow("phone memory") << "+CPBR: (1-100),40,16" << true << 1 << 100 << 40 << 16;
    // The limit is followed at once by a comma, so a reader that takes two characters gets "8,"
    // here and still has to arrive at 8.
    QTest::newRow("one-digit limit") << "+CPBR: (1-10),8,14" << true << 1 << 10 << 8 << 14;
    // Only the first two characters of a length limit count: "100" is read as "10", hence the
    // expected 10.
    QTest::newRow("two characters are read") << "+CPBR: (1-50),100,14" << true << 1 << 50 << 10 << 14;
    QTest::newRow("range not from 1") << "+CPBR: (5-12),20,14" << true << 5 << 12 << 20 << 14;
    // Missing limits don't spoil the range: it is found, and both lengths are 0.
    QTest::newRow("no limits") << "+CPBR: (1-50)" << true << 1 << 50 << 0 << 0;
    QTest::newRow("ERRORE") << "ERRORE" << false << 0 << 0 << 0 << 0;
    QTest::newRow("time-out") << "" << false << 0 << 0 << 0 << 0;
    // Without a dash there is no last location, and the whole reply is rejected even though the
    // limits after it are readable.
    QTest::newRow("no dash") << "+CPBR: (1),20,14" << false << 0 << 0 << 0 << 0;
    QTest::newRow("a line before") << "+CMEC: 0,0,0\r\n+CPBR: (1-250),20,14" << true << 1 << 250 << 20 << 14;
}

void tst_phonebook_replies::locationRange()
{
    QFETCH(QString, reply);
    QFETCH(bool, found);
    const auto range = parseLocationRange(reply);
    QCOMPARE(range.has_value(), found);
    // A rejected reply has no range to look into, and dereferencing an empty optional is
    // undefined, so the rows with found = false end here.
    if (!found)
        return;
    // QTEST compares with the current row's column of that name, which saves a QFETCH for each
    // field.
    QTEST(range->first, "first");
    QTEST(range->last, "last");
    QTEST(range->maxNumberLen, "numberLen");
    QTEST(range->maxNameLen, "nameLen");
}

void tst_phonebook_replies::entryLines_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("lines");
    // The seven characters "+CPBR: " are cut from the front of each line; the rest is what
    // parseEntryLine and ParsePhonebookLine take.
    QTest::newRow("two entries")
        << reply({"+CPBR: 1,\"+393471234567\",145,\"Anna\"", "+CPBR: 2,\"0612345\",129,\"Bob\""})
        << QStringList{"1,\"+393471234567\",145,\"Anna\"", "2,\"0612345\",129,\"Bob\""};
    QTest::newRow("one entry") << QStringLiteral("+CPBR: 12,\"112\",129,\"SOS\"") << QStringList{"12,\"112\",129,\"SOS\""};
    QTest::newRow("bare OK") << QStringLiteral("\r\nOK\r\n") << QStringList{};
    // This row and the next fix the shortest reply that counts. The prefix has 7 characters and
    // 1,"1",12 has 8, which makes 15 and yields nothing; one digit more makes 16 and yields a
    // line.
    QTest::newRow("15 characters") << QStringLiteral("+CPBR: 1,\"1\",12") << QStringList{};
    QTest::newRow("16 characters") << QStringLiteral("+CPBR: 1,\"1\",129") << QStringList{"1,\"1\",129"};
    // The empty line is kept as an empty string rather than skipped, so whoever takes the lines
    // must accept one. ParsePhonebookLine does: an empty line leaves its table as it was.
    QTest::newRow("empty line between") << reply({"+CPBR: 1,\"1\",129,\"A\"", "", "+CPBR: 2,\"2\",129,\"B\""})
                                        << QStringList{"1,\"1\",129,\"A\"", "", "2,\"2\",129,\"B\""};
    QTest::newRow("ERRORE") << QStringLiteral("ERRORE") << QStringList{};
}

void tst_phonebook_replies::entryLines()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, lines);
    // The namespace is spelled out because the test slot of the same name would otherwise be found
    // first.
    QCOMPARE(PhonebookReplies::entryLines(reply), lines);
}

void tst_phonebook_replies::entryLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "5,\"+393471234567\",145,\"Anna\"" << true << 5 << "+393471234567" << "Anna";
    QTest::newRow("leading blank (one by one)") << " 17,\"0612345\",129,\"Bob\"" << true << 17 << "0612345" << "Bob";
    // Quotes inside a name are not escaped, so the name can't end at the next quote: it runs to
    // the last one of the line, giving Say "hi" with its inner quotes.
    QTest::newRow("quotes inside the name") << "3,\"1\",129,\"Say \"hi\"\"" << true << 3 << "1" << "Say \"hi\"";
    QTest::newRow("comma inside the name") << "4,\"1\",129,\"Rossi, Mario\"" << true << 4 << "1" << "Rossi, Mario";
    // The word ERROR in a name must not make the line look like a failed command.
    QTest::newRow("ERROR inside the name") << "6,\"1\",129,\"ERROR desk\"" << true << 6 << "1" << "ERROR desk";
    QTest::newRow("empty name") << "7,\"123\",129,\"\"" << true << 7 << "123" << "";
    QTest::newRow("empty") << "" << false << 0 << "" << "";
    QTest::newRow("no quotes") << "8,123,129,Bob" << false << 0 << "" << "";
    // The number is readable, but there is no quoted name. An entry without a name field is
    // rejected as a whole, while an empty quoted name, as in the row for location 7, is accepted.
    QTest::newRow("two quotes only") << "8,\"123\",129" << false << 0 << "" << "";
}

void tst_phonebook_replies::entryLine()
{
    QFETCH(QString, line);
    QFETCH(bool, ok);
    const auto fields = parseEntryLine(line);
    QCOMPARE(fields.has_value(), ok);
    if (!ok)
        return;
    QTEST(fields->location, "location");
    QTEST(fields->number, "number");
    QTEST(fields->nameText, "name");
}

void tst_phonebook_replies::ucs2Name_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hex");
    // Four groups of four digits: 005A is Z, 006F is o, 00EB is ë, 0065 is e.
    QTest::newRow("four characters") << "005A006F00EB0065" << true;
    QTest::newRow("lower-case digits") << "005a006f" << true;
    QTest::newRow("three characters from 00") << "007" << false;
    QTest::newRow("007 Agent") << "007 Agent" << false;
    QTest::newRow("0039 Office") << "0039 Office" << false;
    // Seven digits: one whole group and three left over, so the text is taken as it stands.
    QTest::newRow("not a whole group") << "0041004" << false;
    QTest::newRow("not hex") << "00410G42" << false;
    QTest::newRow("Cyrillic, not from 00") << "04100430" << true;
    QTest::newRow("Greek") << "039D03AF03BA03BF03C2" << true;
    // The price of guessing from the text alone: 0039 passes as one group, the character "9",
    // though somebody may have typed it as a name.
    QTest::newRow("four digits from 00") << "0039" << true;
    // ABBA is four valid hex digits, yet reads as a name because its value lies above the range
    // accepted for a group. The next row shows that one such group is enough to reject a text
    // whose first group, 0041, is fine.
    QTest::newRow("ABBA is a name") << "ABBA" << false;
    QTest::newRow("a group from 1000 up") << "0041CAFE" << false;
    QTest::newRow("a control character") << "00410001" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_phonebook_replies::ucs2Name()
{
    QFETCH(QString, text);
    QFETCH(bool, hex);
    QCOMPARE(isUcs2HexName(text), hex);
}

void tst_phonebook_replies::phonebookLine_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("pos");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("ucs2"); // the line came under AT+CSCS="UCS2"

    // Values for PhoneModel. The C55 rows expect a mark at the end of a name to be taken off as a
    // group; the S45 rows expect the same characters to stay, except for the VIP mark.
    const int S45 = 5, C55 = 10;
    QTest::newRow("GSM name") << S45 << "5,\"+393471234567\",145,\"Anna\"" << 5 << "005" << "Anna" << "+393471234567" << 0 << false;
    QTest::newRow("at sign is GSM 0") << S45 << QString("12,\"1\",129,\"" + gsm({'a', 0, 'b'}) + "\"") << 12 << "012" << "a@b" << "1" << 0 << false;
    // The name ends in GSM 2, the dollar, and keeps it with group 0. On the C55 the same code at
    // the end is taken off and gives group 5, as the next row shows.
    QTest::newRow("GSM e-grave and dollar")
        << S45 << QString("1,\"1\",129,\"" + gsm({'C', 'a', 'f', 0x04, ' ', 0x02}) + "\"") << 1 << "001" << QString::fromUtf8("Caf\u00e8 $") << "1" << 0 << false;
    QTest::newRow("group 5 suffix is GSM 2") << C55 << QString("250,\"1\",129,\"Anna" + gsm({0x02}) + "\"") << 250 << "250" << "Anna" << "1" << 5 << false;
    // In the GSM alphabet the code of the ASCII dollar, 0x24, is the currency sign ¤. It is
    // therefore another mark than GSM 2, and means group 7 instead of 5.
    QTest::newRow("ASCII dollar reads as the currency sign, group 7")
        << C55 << "9,\"1\",129,\"Anna$\"" << 9 << "009" << "Anna" << "1" << 7 << false;
    QTest::newRow("VIP") << S45 << "2,\"1\",129,\"Bob!\"" << 2 << "002" << "Bob" << "1" << 1 << false;
    QTest::newRow("UCS-2 name") << S45 << "3,\"1\",129,\"005A006F00EB0065\"" << 3 << "003" << QString::fromUtf8("Zo\u00eb" "e") << "1" << 0 << false;
    // A name decoded from hex must not go through the GSM table as well: there 0x40 is ¡, and the
    // at sign would be lost.
    QTest::newRow("UCS-2 name keeps @ and é") << S45 << "3,\"1\",129,\"004000E9\"" << 3 << "003" << QString::fromUtf8("@\u00e9") << "1" << 0 << false;
    QTest::newRow("UCS-2 Cyrillic after a Latin letter")
        << S45 << "4,\"1\",129,\"0041041804320430043D\"" << 4 << "004" << QString::fromUtf8("A\u0418\u0432\u0430\u043d") << "1" << 0 << false;
    QTest::newRow("007 Agent is a name") << S45 << "4,\"007\",129,\"007 Agent\"" << 4 << "004" << "007 Agent" << "007" << 0 << false;
    QTest::newRow("three characters from 00") << S45 << "6,\"1\",129,\"007\"" << 6 << "006" << "007" << "1" << 0 << false;
    QTest::newRow("ERROR in the name") << S45 << "7,\"1\",129,\"ERROR desk\"" << 7 << "007" << "ERROR desk" << "1" << 0 << false;
    QTest::newRow("one by one: blank before the location") << S45 << " 8,\"12\",129,\"X\"" << 8 << "008" << "X" << "12" << 0 << false;
    // The standard alphabet: ø is code 12, the Greek capitals 16 and 18 to
    // 26, the escape 27 leads to € [ ] { } \ ^ ~ |.
    QTest::newRow("ø is code 12") << S45 << QString("9,\"1\",129,\"" + gsm({'S', 12, 'r', 'e', 'n', ' ', 11}) + "\"") << 9 << "009"
                                 << QString::fromUtf8("Søren Ø") << "1" << 0 << false;
    // Code 17 is left out because it is the underscore in this alphabet, not a Greek letter.
    QTest::newRow("Greek capitals") << S45 << QString("9,\"1\",129,\"" + gsm({16, 18, 19, 20, 21, 22, 23, 24, 25, 26}) + "\"") << 9
                                    << "009" << QString::fromUtf8("ΔΦΓΛΩΠΨΣΘΞ") << "1" << 0 << false;
    // Each escape and the code after it become one character, so eight codes give a name of four.
    QTest::newRow("extension characters") << S45 << QString("9,\"1\",129,\"" + gsm({27, 0x65, 27, 0x3C, 27, 0x2F, 27, 0x40}) + "\"")
                                          << 9 << "009" << QString::fromUtf8("€[\\|") << "1" << 0 << false;
    QTest::newRow("code 96 is ¿ where there are no groups") << S45 << QString("9,\"1\",129,\"Si" + gsm({96}) + "\"") << 9 << "009"
                                                          << QString::fromUtf8("Si¿") << "1" << 0 << false;
    QTest::newRow("code 96 ends a group-3 name") << C55 << QString("9,\"1\",129,\"Anna" + gsm({96}) + "\"") << 9 << "009"
                                                 << "Anna" << "1" << 3 << false;
    QTest::newRow("Greek in UCS-2 under GSM") << S45 << "9,\"1\",129,\"039D03AF03BA03BF03C2\"" << 9 << "009"
                                              << QString::fromUtf8("Νίκος") << "1" << 0 << false;
    // Under UCS2 every name is hex.
    QTest::newRow("UCS2: Greek") << S45 << "9,\"+30694\",145,\"039D03AF03BA03BF03C2\"" << 9 << "009"
                                 << QString::fromUtf8("Νίκος") << "+30694" << 0 << true;
    QTest::newRow("UCS2: a Latin name") << S45 << "9,\"1\",129,\"00410042\"" << 9 << "009" << "AB" << "1" << 0 << true;
    // 4E2D and 6587 lie above the range isUcs2HexName accepts. They are decoded here only because
    // the caller says that the line came under UCS2.
    QTest::newRow("UCS2: CJK") << S45 << "9,\"1\",129,\"4E2D6587\"" << 9 << "009" << QString::fromUtf8("中文") << "1" << 0 << true;
    // The mark is looked for after decoding: 00BF becomes ¿, the same character that GSM code 96
    // gives, and so the same group 3.
    QTest::newRow("UCS2: the group-3 mark") << C55 << "9,\"1\",129,\"0041006E006E006100BF\"" << 9 << "009" << "Anna" << "1" << 3 << true;
    QTest::newRow("UCS2: VIP") << S45 << "9,\"1\",129,\"041804320430043D0021\"" << 9 << "009" << QString::fromUtf8("Иван") << "1" << 1 << true;
    QTest::newRow("UCS2: a text that is no hex reads as GSM") << S45 << "9,\"1\",129,\"Bob\"" << 9 << "009" << "Bob" << "1" << 0 << true;
    QTest::newRow("UCS2: empty name") << S45 << "9,\"1\",129,\"\"" << 9 << "009" << "" << "1" << 0 << true;

}

void tst_phonebook_replies::phonebookLine()
{
    QFETCH(int, model);
    QFETCH(QString, line);
    QFETCH(int, location);
    QFETCH(bool, ucs2);
    // Set before the line is parsed, since the model decides whether the last character of a name
    // is a group mark.
    PhoneModel = quint8(model);
    Modulo1::ParsePhonebookLine(MemoryPhone, line, ucs2 ? PhonebookReplies::NameCoding::Ucs2 : PhonebookReplies::NameCoding::Gsm);
    // The line's own location is the index into the table; there is no shift, unlike in the call
    // lists.
    const PhonebookEntry &entry = Phonebooks[MemoryPhone][location];
    QTEST(entry.Pos, "pos");
    QTEST(entry.Nome, "nome");
    QTEST(entry.Numero, "numero");
    QTEST(int(entry.Gruppo), "group");
    // VIP repeats what group 1 says. The two are stored separately and have to agree.
    QCOMPARE(entry.VIP, entry.Gruppo == 1);
}

void tst_phonebook_replies::phonebookLineOutsideTheTable_data()
{
    QTest::addColumn<QString>("line");
    // Together with the next row this tests both edges: 1 to 250 are valid, so 0 and 251 are the
    // nearest values that must be turned away.
    QTest::newRow("location 0") << "0,\"1\",129,\"A\"";
    QTest::newRow("location 251") << "251,\"1\",129,\"A\"";
    QTest::newRow("location 500") << "500,\"1\",129,\"A\"";
    QTest::newRow("negative") << "-1,\"1\",129,\"A\"";
    QTest::newRow("malformed") << "1,1,129,A";
    QTest::newRow("empty") << "";
}

void tst_phonebook_replies::phonebookLineOutsideTheTable()
{
    QFETCH(QString, line);
    // Each slot is marked, index 0 included, so a bad location that was clamped or wrapped into
    // the table would show as a changed name.
    for (int location = 0; location <= 250; ++location)
        Phonebooks[MemorySim][location].Nome = QStringLiteral("kept");
    Modulo1::ParsePhonebookLine(MemorySim, line);
    // The line itself is well formed and its location valid, so the memory index is the only
    // reason to refuse it.
    Modulo1::ParsePhonebookLine(7, "1,\"1\",129,\"A\""); // no such memory
    for (int location = 0; location <= 250; ++location) {
        QCOMPARE(Phonebooks[MemorySim][location].Nome, QStringLiteral("kept"));
        // Pos was emptied by init and a stored entry fills it, so this catches a write that
        // happened to leave the name alone.
        QVERIFY(Phonebooks[MemorySim][location].Pos.isEmpty());
    }
}

void tst_phonebook_replies::callListLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("numero");
    // Call-list rows count from 0 and the phone's locations from 1: location 1 lands in row 0.
    // Nobody is stored under this number, so the phone's name stays, with GSM 0 decoded to the at
    // sign.
    QTest::newRow("unknown caller: the phone's name")
        << QString("1,\"+390612345\",145,\"Ufficio" + gsm({0x00}) + "\"") << 0 << "Ufficio@" << "+390612345";
    // The stored +393471234567 is recognised behind 03471234567. Its name replaces the "x" the
    // phone sent, while the number stays as it came.
    QTest::newRow("known to the phonebook, national form") << "3,\"03471234567\",129,\"x\"" << 2 << "Anna" << "03471234567";
    // Both the SIM entry "Desk" and the contact hold +390234567890. The contact wins, and "(Off.)"
    // tells that its work number matched.
    QTest::newRow("known to the address book first") << "10,\"0234567890\",129,\"\"" << 9 << "Rossi Mario (Off.)" << "0234567890";
    QTest::newRow("a UCS-2 name is decoded as the phonebook's") << "2,\"555\",129,\"041804320430043D\"" << 1
                                                               << QString::fromUtf8("Иван") << "555";
    QTest::newRow("the standard alphabet") << QString("4,\"556\",129,\"J" + gsm({12, 'r', 'n', ' ', 27, 0x65}) + "\"") << 3
                                           << QString::fromUtf8("Jørn €") << "556";
}

void tst_phonebook_replies::callListLine()
{
    QFETCH(QString, line);
    QFETCH(int, row);
    PhoneModel = 5; // S45: has an address book
    PbCapacity[MemorySim] = 50;
    Phonebooks[MemorySim][4] = {QStringLiteral("004"), QStringLiteral("Anna"), QStringLiteral("+393471234567"), false, 0};
    Phonebooks[MemorySim][5] = {QStringLiteral("005"), QStringLiteral("Desk"), QStringLiteral("+390234567890"), false, 0};
    // Stands in for the address book with a single contact. The reset in init takes it away again
    // before the next row.
    PhonebookHooks::AddressBookNumbers = [] {
        ContactNumbers c;
        c.Pos = 1;
        c.DisplayName = QStringLiteral("Rossi Mario");
        c.NumLavoro = QStringLiteral("+390234567890");
        return QList<ContactNumbers>{c};
    };
    Modulo1::ParseCallListLine(CallsReceived, line);
    QTEST(CallLists[CallsReceived][row].Nome, "nome");
    QTEST(CallLists[CallsReceived][row].Numero, "numero");
}

void tst_phonebook_replies::hostileReplies()
{
    // Replies made of the characters that matter to the parsers, in any
    // order and length: nothing crashes, nothing lands outside the table,
    // and every entry that lands has a three-digit position that names it.
    static const char16_t alphabet[] = {u'"', u',', u'(', u')', u'-', u'0', u'1', u'2', u'5', u'9', u'\r', u'\n', u' ',
                                        u'+', u'A', u'F', u'0', u'0', 0, 0x00E9, 0x20AC, 0xFFFF, u'!', u'$'};
    // The fixed seed gives the same replies at each run, so a failure can be repeated. The digit 0
    // is in the alphabet three times, which makes hex groups starting with 00 more frequent.
    QRandomGenerator random(20261213);
    // The C55, so that the "!" and "$" of the alphabet can also act as group marks at the end of a
    // name.
    PhoneModel = 10;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // From 0 to 79 characters; the empty reply is among them.
        const int length = int(random.bounded(80));
        for (int i = 0; i < length; ++i)
            text.append(QChar(alphabet[random.bounded(int(std::size(alphabet)))]));
        // Pure chance would hardly ever produce the prefix. Putting it before every third text
        // lets the parsers get past their header check.
        if (round % 3 == 0)
            text.prepend(QStringLiteral("+CPBR: "));
        // The results are dropped on purpose: for these two it is enough that they return.
        parseMemoryStatus(text);
        parseLocationRange(text);
        for (const QString &line : PhonebookReplies::entryLines(text)) {
            Modulo1::ParsePhonebookLine(round % 4, line);
            Modulo1::ParseCallListLine(round % 3, line);
        }
        // The text goes in unsplit as well, with any prefix and line breaks still inside, which
        // entryLines would have taken away.
        Modulo1::ParsePhonebookLine(round % 4, text);
    }
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        // Locations count from 1, so slot 0 has to stay empty whatever arrived.
        QVERIFY(Phonebooks[memory][0].Pos.isEmpty());
        for (int location = 1; location <= PbMaxLocations; ++location) {
            const PhonebookEntry &e = Phonebooks[memory][location];
            // An empty Pos means that nothing was stored there. Otherwise it must name its own
            // slot: slot 7 has to say "007", so an entry written to the wrong place is noticed.
            if (!e.Pos.isEmpty())
                QCOMPARE(e.Pos, vb::FormatNumber(location, u"00#"));
            // Checked for untouched slots too, where both sides are false.
            QCOMPARE(e.VIP, e.Gruppo == 1);
        }
    }
}

// Runs on a QCoreApplication: nothing here opens a window, so the test needs no display.
QTEST_GUILESS_MAIN(tst_phonebook_replies)
#include "tst_phonebook_replies.moc"
