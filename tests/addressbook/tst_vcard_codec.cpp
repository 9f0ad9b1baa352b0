// The vCard codec: the parser's property map, name and address rules,
// parameters, luids, limits, the cards phones write (quoted-printable with
// soft line breaks, charsets, folded lines, a missing END) and hostile ones
// (huge lines, ten thousand properties, NULs, random mutations); the
// builder's two variants line by line, and round trips.

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/card_fields.h"
#include "addressbook/vcard_codec.h"
#include "codecs/content_lines.h"
#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "platform/cp1252.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

namespace {

// The two values this file puts in PhoneModel. buildVCardByModel expects the IrMC card, with
// X-ESI-CATEGORIES, for S55 and the slot card, with a REV line, for S45; init() starts each test
// with S55.
constexpr int S45 = 5;
constexpr int S55 = 11;
// The clock handed to VCard::build, fixed so that the slot card can be compared as a whole string:
// it comes out as REV:20050615T123456. The IrMC cards get the same value but print no REV line.
const QDateTime Noon(QDate(2005, 6, 15), QTime(12, 34, 56));

// Puts the lines between BEGIN and END with CR LF after each. A line is passed on as it stands, so
// an element that starts with a blank becomes a folded line, one that ends in "=" a soft break,
// and one with "\n" inside it a bare LF line end.
QString card(const QStringList &lines)
{
    return QStringLiteral("BEGIN:VCARD\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nEND:VCARD\r\n");
}

// Parses with position 3, which the tests that use this helper never look at. Tests that check Pos
// call VCard::parse or Modulo1::ParseVCard themselves with a number of their own.
VCard::Parsed parse(const QString &text)
{
    return VCard::parse(text, 3);
}

} // namespace

// Qt Test runs every private slot as a test; a slot named with _data fills the table for the slot
// of the same name, which then runs once per row. The greater part goes through VCard::parse and
// VCard::build, which take their input as arguments and return the result. The tests of
// Modulo1::ParseVCard and Modulo1::BuildVCard work on the globals AddressBook, ParsedContact and
// PhoneModel instead, so they depend on init() for a known start and fill the address book
// themselves where they need particular elements.
class TestVCardCodec : public QObject
{
    Q_OBJECT

private slots:
    // Called by Qt Test before every test function and again before each data row, so nothing a
    // row leaves in the globals reaches the next one. The reset stands first, so that the model
    // and the group names set after it hold for the test.
    void init()
    {
        TestSupport::resetProgramState();
        PhoneModel = S55;
        Modulo1::InitGroupNames();
    }

    // Each row is one card line, the name of the entry field it should reach and the text expected
    // there. The field is named by a string because a data table cannot hold a struct member;
    // propertyMap() turns the string into the value.
    void propertyMap_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("org") << "ORG:Acme S.p.A." << "Ditta" << "Acme S.p.A.";
        QTest::newRow("home") << "TEL;HOME:+39021" << "NumCasa" << "+39021";
        QTest::newRow("voice home") << "TEL;VOICE;HOME:+39022" << "NumCasa" << "+39022";
        QTest::newRow("work") << "TEL;WORK:0611" << "NumLavoro" << "0611";
        QTest::newRow("voice work") << "TEL;VOICE;WORK:0612" << "NumLavoro" << "0612";
        QTest::newRow("cell") << "TEL;CELL:347" << "NumCell" << "347";
        QTest::newRow("fax") << "TEL;FAX:0613" << "NumFax" << "0613";
        QTest::newRow("home fax") << "TEL;FAX;HOME:0614" << "NumFax2" << "0614";
        QTest::newRow("url") << "URL:http://a.b/c?d=e" << "URL" << "http://a.b/c?d=e";
        // A birthday loses the blanks around it, whereas the company in the next row keeps them:
        // trimming belongs to the property and is not done to every value.
        QTest::newRow("birthday trimmed") << "BDAY: 1970-01-02 " << "Compleanno" << "1970-01-02";
        QTest::newRow("value untrimmed") << "ORG: Acme " << "Ditta" << " Acme ";
        QTest::newRow("number with an extra parameter") << "TEL;CELL;PREF:347" << "NumCell" << "347";
        // With no type to go by, a number takes the first free voice field. It is the sole number
        // of this card, so that is the home one; everyNumberKeptOrTold covers cards where home is
        // taken.
        QTest::newRow("untyped number (gammu)") << "TEL:0612" << "NumCasa" << "0612";
        QTest::newRow("preferred number (gammu)") << "TEL;PREF:0613" << "NumCasa" << "0613";
        QTest::newRow("voice number") << "TEL;VOICE:0614" << "NumCasa" << "0614";
        // HOME and FAX together mean the home fax in whichever order they stand; compare the "home
        // fax" row, which has them the other way round.
        QTest::newRow("home fax, other order") << "TEL;HOME;FAX:0615" << "NumFax2" << "0615";
        QTest::newRow("preferred e-mail kept") << "EMAIL;PREF:a@b.it" << "Email" << "a@b.it";
        // Birthdays are stored as year-month-day with dashes whatever form the card used, here
        // 19700102 as 1970-01-02.
        QTest::newRow("birthday without dashes") << "BDAY:19700102" << "Compleanno" << "1970-01-02";
        // The phone holds its birthdays, whatever their year.
        QTest::newRow("birthday longer ago than a life") << "BDAY:18900303" << "Compleanno" << "1890-03-03";
        QTest::newRow("birthday after today") << "BDAY:20270601" << "Compleanno" << "2027-06-01";
        QTest::newRow("birthday of the year 2345") << "BDAY:2345-01-22" << "Compleanno" << "2345-01-22";
        // 15 can be no month, so 04/15/1980 can be read in one way alone: the fifteenth of April.
        QTest::newRow("birthday of a day month first") << "BDAY:04/15/1980" << "Compleanno" << "1980-04-15";
        // 30 February does not exist. The text is kept unchanged rather than dropped or moved to a
        // neighbouring day, so the user still sees what the card said.
        QTest::newRow("birthday of no such day, as it came") << "BDAY:19800230" << "Compleanno" << "19800230";
        QTest::newRow("birthday that is no date, as it came") << "BDAY: soon" << "Compleanno" << "soon";
        QTest::newRow("tool's home fax") << "TEL;TYPE=HOME;TYPE=FAX:0616" << "NumFax2" << "0616";
        // The property name is matched in capitals, so this line sets nothing and the company
        // stays empty. Types after the ";" are read in either case, as typedNumbersInEitherForm
        // shows.
        QTest::newRow("lower case skipped") << "org:Acme" << "Ditta" << "";
        // The first colon ends the property name; the later ones, before the slashes and before
        // the port, belong to the value.
        QTest::newRow("value with colon") << "URL:http://x:8080/" << "URL" << "http://x:8080/";
    }
    // Parses a card made of the row's single line, so whatever stands in the field can have come
    // from that line alone.
    void propertyMap()
    {
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const AddressBookEntry e = parse(card({line})).entry;
        const QHash<QString, QString> fields = {
            {"Ditta", e.Ditta}, {"NumCasa", e.NumCasa}, {"NumLavoro", e.NumLavoro}, {"NumCell", e.NumCell},
            {"NumFax", e.NumFax}, {"NumFax2", e.NumFax2}, {"URL", e.URL}, {"Compleanno", e.Compleanno},
            {"Email", e.Email}};
        // Catches a misspelt field name in a row. QHash::value() gives an empty string for an
        // unknown key, and a row that expects an empty value, such as "lower case skipped", would
        // then pass without testing anything.
        QVERIFY(fields.contains(field));
        QCOMPARE(fields.value(field), value);
    }

    // The value of N is cut at its first separator: the family name before it, everything after it
    // as the given name.
    void names_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("nome");
        // The empty parts after "Anna" stay in the given name on purpose: the builder writes them
        // back, so a phone's five-part name survives unchanged (see escapesOfTheCard).
        QTest::newRow("components kept") << "Rossi;Anna;;;" << "Rossi" << "Anna;;;";
        QTest::newRow("first only") << ";Anna" << "" << "Anna";
        QTest::newRow("last only") << "Rossi" << "Rossi" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void names()
    {
        QFETCH(QString, value);
        QFETCH(QString, cognome);
        QFETCH(QString, nome);
        const AddressBookEntry e = parse(card({QStringLiteral("N:") + value})).entry;
        QCOMPARE(e.Cognome, cognome);
        QCOMPARE(e.Nome, nome);
    }

    // The seven components of ADR are box, extended address, street, city, region, postcode and
    // country, while the entry has four fields. The rows show which component lands where and that
    // a value cut short leaves the remaining fields empty.
    void address_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected"); // street, city, postcode, country
        QTest::newRow("whole") << "ADR:;;Via Roma 1;Milano;;20100;Italia" << QStringList{"Via Roma 1", "Milano", "20100", "Italia"};
        QTest::newRow("no postcode") << "ADR:;;Via Roma 1;Milano;;;Italia" << QStringList{"Via Roma 1", "Milano", "", "Italia"};
        QTest::newRow("street only") << "ADR:;;Via Roma 1" << QStringList{"Via Roma 1", "", "", ""};
        QTest::newRow("street and city") << "ADR:;;Via Roma 1;Milano" << QStringList{"Via Roma 1", "Milano", "", ""};
        QTest::newRow("postcode to the end") << "ADR:;;V;M;;20100" << QStringList{"V", "M", "20100", ""};
        QTest::newRow("home address") << "ADR;HOME:;;Corso 2;Torino;;10121;" << QStringList{"Corso 2", "Torino", "10121", ""};
        QTest::newRow("all empty") << "ADR:;;;;;;" << QStringList{"", "", "", ""};
        // Without a ";" the whole text is the first component, the post-office box. The box goes
        // with the street, and as there is no street it becomes the street by itself.
        QTest::newRow("no separator") << "ADR:Via Roma 1" << QStringList{"Via Roma 1", "", "", ""};
        // By its seven components: the region goes with the city, the
        // extended address and the post-office box with the street.
        QTest::newRow("region") << "ADR:;;1 Main St;Springfield;IL;62701;USA"
                                << QStringList{"1 Main St", "Springfield, IL", "62701", "USA"};
        // Joined parts are put together with a comma and a blank, the street before the extended
        // address and the city before the region. The box in the next row has nothing to join and
        // so gets no comma.
        QTest::newRow("extended address") << "ADR:;Suite D2-630;2875 Laurier;Quebec;QC;G1V 2M2;Canada"
                                          << QStringList{"2875 Laurier, Suite D2-630", "Quebec, QC", "G1V 2M2", "Canada"};
        QTest::newRow("post-office box") << "ADR:P.O. Box 7;;;Roma;;00100;Italia"
                                         << QStringList{"P.O. Box 7", "Roma", "00100", "Italia"};
        // The card itself holds "\;", the doubled backslash being C++ spelling. The escaped
        // semicolon is part of the street and does not start a new component, so Roma is still the
        // city.
        QTest::newRow("escaped separator") << "ADR:;;Via A\\; B;Roma;;;" << QStringList{"Via A; B", "Roma", "", ""};
    }
    // Compares the four fields as one list, so a part that slipped into a neighbouring field shows
    // up in the same failure. The extra parentheses keep the commas between the braces from being
    // taken as macro arguments.
    void address()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        const AddressBookEntry e = parse(card({line})).entry;
        QCOMPARE((QStringList{e.Via, e.Citta, e.CAP, e.Stato}), expected);
    }

    // Every number is kept or told: each takes its own field, else (and an
    // untyped or voice number always) the first free field of its kind,
    // the mobile one only for a mobile line. A typed number in the field of
    // another kind, and a number of a kind of its own that an X- type
    // names, is told where it went.
    void everyNumberKeptOrTold_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("fields"); // home, work, mobile, fax, home fax
        // "number|kind": a number that found no field of its kind (voice,
        // fax; "fixed": a voice number that is no mobile line, whose kind's
        // fields are home and office).
        QTest::addColumn<QStringList>("told");
        // "number|kind|field": the kind and the field by their captions' keys
        // (home 134, office 135, mobile 136, fax 137, the home fax "137 (2)"),
        // or the kind as the card names it.
        QTest::addColumn<QStringList>("moved");
        // Home takes "1" by its type, "2" the next free voice field, which is office, and the
        // voice number the mobile field, since +39333 marks a mobile line. Nothing is left over,
        // so both message lists stay empty.
        QTest::newRow("home, untyped, voice") << QStringList{"TEL;HOME:1", "TEL:2", "TEL;VOICE:+393331234567"}
                                              << QStringList{"1", "2", "+393331234567", "", ""} << QStringList() << QStringList();
        // Home and office are full and the mobile field is free, yet the third number is a
        // landline and may not go there. It is told instead, with home and office named as the
        // fields it could have had.
        QTest::newRow("no mobile line in the mobile field") << QStringList{"TEL;HOME:1", "TEL:2", "TEL;VOICE:+390612345678"}
                                                            << QStringList{"1", "2", "", "", ""} << QStringList{"+390612345678|fixed"}
                                                            << QStringList();
        // "2" is typed home but home is taken, so it goes to office and the move from 134 to 135
        // is told. The third number then finds both fixed-line fields full and is not stored.
        QTest::newRow("a second home number") << QStringList{"TEL;HOME:1", "TEL;HOME:2", "TEL;HOME:+390612345678"}
                                              << QStringList{"1", "2", "", "", ""} << QStringList{"+390612345678|fixed"}
                                              << QStringList{"2|134|135"};
        // A mobile number that finds its field taken may go to a voice field: "2" ends up as home,
        // and the move is told because the card gave it another type.
        QTest::newRow("two mobiles") << QStringList{"TEL;CELL:1", "TEL;CELL:2"} << QStringList{"2", "", "1", "", ""}
                                     << QStringList() << QStringList{"2|136|134"};
        // The typed numbers get their own fields although they come later in the card. If numbers
        // were placed in card order, the untyped one would take home first and push "2" out of its
        // field.
        QTest::newRow("untyped before typed") << QStringList{"TEL:+393331234567", "TEL;HOME:2", "TEL;WORK:3"}
                                              << QStringList{"2", "3", "+393331234567", "", ""} << QStringList() << QStringList();
        // The home fax serves as the second fax field. That still counts as a move and is told,
        // while the third fax has nowhere left to go; it is not put in a voice field, though three
        // are free.
        QTest::newRow("three faxes") << QStringList{"TEL;FAX:1", "TEL;FAX:2", "TEL;FAX:3"}
                                     << QStringList{"", "", "", "1", "2"} << QStringList{"3|fax"} << QStringList{"2|137|137 (2)"};
        // Home, office and mobile are filled by the first three, so "4" is told with all three
        // captions. Nothing is told about the others: an untyped number is in its right place in
        // any voice field.
        QTest::newRow("four untyped") << QStringList{"TEL:1", "TEL:2", "TEL:+393331234567", "TEL:4"}
                                      << QStringList{"1", "2", "+393331234567", "", ""} << QStringList{"4|voice"} << QStringList();
        // A TEL line without a number takes no field and gives no message; the mobile field stays
        // free and "5" still goes to home.
        QTest::newRow("empty number") << QStringList{"TEL;CELL:", "TEL:5"} << QStringList{"5", "", "", "", ""}
                                      << QStringList() << QStringList();
        // The type's name without its "X-" is what the message shows as the kind. The number
        // itself is placed like an untyped one, here in office because home is taken.
        QTest::newRow("a kind of its own") << QStringList{"TEL;HOME:1", "TEL;X-Ufficio:2"} << QStringList{"1", "2", "", "", ""}
                                           << QStringList() << QStringList{"2|Ufficio|135"};
    }
    // Every card gets the name Rossi Anna in front, since the messages start from the contact's
    // name, family name first.
    void everyNumberKeptOrTold()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, told);
        QFETCH(QStringList, moved);
        const VCard::Parsed p = parse(card(QStringList{"N:Rossi;Anna"} + lines));
        const AddressBookEntry &e = p.entry;
        QCOMPARE((QStringList{e.NumCasa, e.NumLavoro, e.NumCell, e.NumFax, e.NumFax2}), fields);
        // The expected messages are built with the same CardFields functions as the real ones, so
        // the test fixes which number is told, with which fields and in what order, but not the
        // wording. Numbers that were not stored come before those that were moved.
        QStringList expected;
        for (const QString &number : told)
            expected << CardFields::notTakenNumber(QStringLiteral("Rossi Anna"), number.section(u'|', 0, 0),
                                                   number.endsWith(u"|fax")     ? QStringList{Txt(137), Txt(137) + " (2)"}
                                                   : number.endsWith(u"|fixed") ? QStringList{Txt(134), Txt(135)}
                                                                                : QStringList{Txt(134), Txt(135), Txt(136)});
        // Turns a key of the table into the text of the message. "137 (2)" gives the number 137
        // and then Txt(137) followed by " (2)", as mid(3) drops just the three digits; "Ufficio"
        // is no number and is returned as it is.
        const auto caption = [](const QString &key) {
            bool numeric = false;
            const int k = key.section(u' ', 0, 0).toInt(&numeric);
            return numeric ? Txt(k) + key.mid(3) : key;
        };
        for (const QString &move : moved)
            expected << CardFields::storedAsAnotherKind(QStringLiteral("Rossi Anna"),
                                                        {move.section(u'|', 0, 0), caption(move.section(u'|', 1, 1)),
                                                         caption(move.section(u'|', 2, 2))});
        QCOMPARE(p.notTaken, expected);
        // A number without a field does not make the card incomplete; completeness depends on the
        // END line being found.
        QVERIFY(p.complete);
    }

    // Cards that other tools write onto the phone type their numbers in
    // vCard 3.0's form: each number goes to the field of its type, never to
    // a free one by its position.
    void typedNumbersInEitherForm_data()
    {
        // The numbers are chosen so that the position in the card and the field differ; a parser
        // that filled fields in card order would put "1" of the first row in home instead of
        // office.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("fields"); // home, work, mobile, fax, home fax
        QTest::newRow("TYPE= work, cell, home")
            << QStringList{"TEL;TYPE=WORK:1", "TEL;TYPE=CELL:2", "TEL;TYPE=HOME:3"} << QStringList{"3", "1", "2", "", ""};
        // A fax typed "work" goes to the plain fax field; HOME is what sends a fax to the second
        // one. The parameter name is accepted in small letters too, as in "type=home".
        QTest::newRow("lists and lower case")
            << QStringList{"TEL;TYPE=work,voice:1", "TEL;TYPE=cell,voice:2", "TEL;type=home:3", "TEL;TYPE=fax,work:4"}
            << QStringList{"3", "1", "2", "4", ""};
        // Repeated TYPE parameters add up: FAX and HOME in two parameters mean the same as
        // FAX;HOME in the 2.1 form. PREF says nothing about the kind and leaves the number a
        // mobile one.
        QTest::newRow("one TYPE per parameter, home fax")
            << QStringList{"TEL;TYPE=FAX;TYPE=HOME:5", "TEL;TYPE=CELL;TYPE=PREF:6"} << QStringList{"", "", "6", "", "5"};
        // The comma inside the quotes still separates two types, and a parameter that is no type,
        // such as VALUE=uri, is passed over.
        QTest::newRow("vCard 4.0 quoted list") << QStringList{"TEL;TYPE=\"cell,voice\":7", "TEL;VALUE=uri;TYPE=home:8"}
                                                << QStringList{"8", "", "7", "", ""};
        QTest::newRow("bare 2.1 in lower case") << QStringList{"TEL;work:9", "TEL;cell:10"}
                                                << QStringList{"", "9", "10", "", ""};
    }
    // All rows run under VERSION:3.0, even those in the 2.1 and the 4.0 manner, so reading a type
    // may not depend on the version the card declares.
    void typedNumbersInEitherForm()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, fields);
        const VCard::Parsed p = parse(card(QStringList{"VERSION:3.0", "N:Rossi;Anna"} + lines));
        const AddressBookEntry &e = p.entry;
        QCOMPARE((QStringList{e.NumCasa, e.NumLavoro, e.NumCell, e.NumFax, e.NumFax2}), fields);
        // Every number found the field of its own type, so there must be no message, neither of a
        // number left out nor of one moved.
        QCOMPARE(p.notTaken, QStringList());
    }

    // A pager number has no field of its kind: it is never stored as a home
    // or other number, and is told.
    void pagerTold()
    {
        // Pager in the bare form, in the TYPE= form and together with WORK. In the last one the
        // pager type wins: otherwise "333" would be stored as the office number.
        const VCard::Parsed p = parse(card({"N:Rossi;Anna", "TEL;PAGER:111", "TEL;TYPE=pager:222", "TEL;WORK;PAGER:333"}));
        const AddressBookEntry &e = p.entry;
        // QStringList(5) is a list of five empty strings: none of the five number fields may have
        // been used.
        QCOMPARE((QStringList{e.NumCasa, e.NumLavoro, e.NumCell, e.NumFax, e.NumFax2}), QStringList(5));
        const QString name = QStringLiteral("Rossi Anna");
        QCOMPARE(p.notTaken, (QStringList{CardFields::notTakenPager(name, QStringLiteral("111")),
                                          CardFields::notTakenPager(name, QStringLiteral("222")),
                                          CardFields::notTakenPager(name, QStringLiteral("333"))}));
    }

    // E-mail addresses and addresses in the 3.0 form are read as well.
    void typedEmailsAndAddresses()
    {
        // The home address comes first in the card but belongs in Email2, and the work address
        // takes Email. The address typed WORK is kept as the contact's address, as the entry has a
        // single one.
        const VCard::Parsed p = parse(card({"VERSION:3.0", "N:Rossi;Anna", "EMAIL;TYPE=INTERNET;TYPE=HOME:h@x",
                                            "EMAIL;TYPE=INTERNET,WORK:w@x", "ADR;TYPE=WORK:;;Via Po 1;Torino;;10100;Italia"}));
        QCOMPARE(p.entry.Email, QStringLiteral("w@x"));
        QCOMPARE(p.entry.Email2, QStringLiteral("h@x"));
        QCOMPARE(p.entry.Via, QStringLiteral("Via Po 1"));
        QCOMPARE(p.entry.CAP, QStringLiteral("10100"));
        QCOMPARE(p.notTaken, QStringList());
    }

    // The first address that holds anything is the contact's; a further
    // one is told, and so is an e-mail address beyond the two kept.
    void addressesAndEmailsTold()
    {
        // The first ADR holds nothing but separators, so it neither takes the contact's address
        // nor gives a message. The second is stored, and the third is told with its filled parts
        // joined by commas.
        const VCard::Parsed p = parse(card({"N:Rossi;Anna", "ADR:;;;;;;", "ADR;HOME:;;Via Po 1;Torino;;10100;Italia",
                                            "ADR:;;Via Roma 2;Roma;RM;;", "EMAIL:a@x", "EMAIL:b@x", "EMAIL:c@x"}));
        QCOMPARE(p.entry.Via, QStringLiteral("Via Po 1"));
        QCOMPARE(p.entry.Citta, QStringLiteral("Torino"));
        QCOMPARE(p.notTaken, (QStringList{CardFields::notTakenAddress(QStringLiteral("Rossi Anna"), QStringLiteral("Via Roma 2, Roma, RM")),
                                          CardFields::notTakenEmail(QStringLiteral("Rossi Anna"), QStringLiteral("c@x"))}));
        // The expected list above comes from the same function as the message, so this line checks
        // separately that the lost address can really be read in the text.
        QVERIFY(p.notTaken.first().contains(QStringLiteral("Via Roma 2, Roma, RM")));
    }

    // A card ends at the END line that closes it: the next card of the text
    // is not read into it; a card nested in it (a 2.1 AGENT) is its own.
    void cardEndsAtItsEnd()
    {
        // The second card fills fields the first one lacks. If reading ran on past the first END,
        // the home number or the e-mail address would show up in Uno's entry.
        const QString two = card({"N:Uno;Anna", "TEL;CELL:1"}) + card({"N:Due;Bruno", "TEL;HOME:2", "EMAIL:b@x"});
        VCard::Parsed p = parse(two);
        QVERIFY(p.complete);
        QCOMPARE(p.entry.Cognome, QStringLiteral("Uno"));
        QCOMPARE(p.entry.NumCell, QStringLiteral("1"));
        QCOMPARE(p.entry.NumCasa, QString());
        QCOMPARE(p.entry.Email, QString());
        // The END of the inner card must not close the outer one: the mobile number stands after
        // it and has to be found. The inner N must not replace Uno either, and the card that
        // follows must stay out.
        p = parse(card({"N:Uno;Anna", "AGENT:", "BEGIN:VCARD", "N:Agente;X", "END:VCARD", "TEL;CELL:1"}) + card({"N:Due"}));
        QVERIFY(p.complete);
        QCOMPARE(p.entry.NumCell, QStringLiteral("1"));
        QCOMPARE(p.entry.Cognome, QStringLiteral("Uno"));
    }

    // A card whose N gives no name (vCard 4.0) is named by FN; a company's
    // card (FN is its company) keeps no name.
    void nameFromFn_data()
    {
        // Lines of the card and the two name fields expected from them; the rows vary what N holds
        // and whether FN and ORG are there to fall back on or to compare with.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("nome");
        // FN is one text with no marked family name, so it goes whole into the family name field;
        // cutting it at the blank would be a guess.
        QTest::newRow("no N") << QStringList{"VERSION:4.0", "FN:Anna Rossi"} << "Anna Rossi" << "";
        QTest::newRow("empty N") << QStringList{"N:;;;;", "FN:Anna Rossi"} << "Anna Rossi" << "";
        // FN stands before N here, so the choice between them cannot be made when the FN line is
        // read; it has to wait until the whole card is known.
        QTest::newRow("N wins") << QStringList{"FN:Anna R.", "N:Rossi;Anna"} << "Rossi" << "Anna";
        // A given name alone is enough for N to count as a name, and FN is then not used.
        QTest::newRow("given name only") << QStringList{"N:;Anna", "FN:Anna R."} << "" << "Anna";
        // FN repeats the company of ORG. Taking it as a family name would turn the company into a
        // person, so both name fields stay empty.
        QTest::newRow("company card") << QStringList{"N:;", "FN:Acme", "ORG:Acme"} << "" << "";
        QTest::newRow("the phone's nameless card") << QStringList{"N:;", "ORG:Acme"} << "" << "";
    }
    void nameFromFn()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, cognome);
        QFETCH(QString, nome);
        const AddressBookEntry e = parse(card(lines)).entry;
        QCOMPARE(e.Cognome, cognome);
        QCOMPARE(e.Nome, nome);
    }

    // The entry has two fields, Email for plain addresses and Email2 for home ones. The rows check
    // how the addresses are shared out when their order or number does not fit.
    void emails_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("email2");
        QTest::newRow("two plain, third dropped")
            << QStringList{"EMAIL:a@x", "EMAIL;INTERNET:b@x", "EMAIL:c@x"} << "a@x" << "b@x";
        // The home address comes first but does not take the plain field, so the untyped one after
        // it still finds Email free.
        QTest::newRow("home first") << QStringList{"EMAIL;HOME:h@x", "EMAIL:a@x"} << "a@x" << "h@x";
        // Email2 is taken by "h@x", so the second home address goes to the free Email rather than
        // being lost or replacing the first.
        QTest::newRow("two home") << QStringList{"EMAIL;HOME;INTERNET:h@x", "EMAIL;HOME:g@x"} << "g@x" << "h@x";
    }
    void emails()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, email);
        QFETCH(QString, email2);
        const AddressBookEntry e = parse(card(lines)).entry;
        QCOMPARE(e.Email, email);
        QCOMPARE(e.Email2, email2);
    }

    // Two properties carry groups: CATEGORIES, which the slot card uses for the VIP flag, and
    // X-ESI-CATEGORIES, which names a caller group. The same word can therefore end up in
    // different fields.
    void categories()
    {
        // In CATEGORIES the word VIP sets the flag and leaves the group number at 0. Further down
        // the same word in X-ESI-CATEGORIES gives group 4.
        AddressBookEntry e = parse(card({"CATEGORIES:VIP"})).entry;
        QVERIFY(e.VIP);
        QCOMPARE(e.Gruppo, quint8(0));
        e = parse(card({"CATEGORIES:Business"})).entry;
        QVERIFY(!e.VIP);
        QCOMPARE(e.Gruppo, quint8(1));
        // A comma list.
        e = parse(card({"CATEGORIES:Family,VIP"})).entry;
        QVERIFY(e.VIP);
        QCOMPARE(e.Gruppo, quint8(0));
        // An entry of the list has to match as a whole; a search for "VIP" inside the text would
        // wrongly accept "VIPs".
        e = parse(card({"CATEGORIES:Family,VIPs"})).entry;
        QVERIFY(!e.VIP);
        e = parse(card({"N:A"})).entry;
        QCOMPARE(e.Gruppo, quint8(0));
        e = parse(card({"X-ESI-CATEGORIES:VIP"})).entry;
        QCOMPARE(e.Gruppo, quint8(4));
        QCOMPARE(e.NomeGruppo, QStringLiteral("VIP"));
        // A name that is none of the known groups gives the number 99, and the name is kept beside
        // it so that it can still be shown or matched later.
        e = parse(card({"X-ESI-CATEGORIES:Colleghi"})).entry;
        QCOMPARE(e.Gruppo, quint8(99));
        QCOMPARE(e.NomeGruppo, QStringLiteral("Colleghi"));
        // A card that names no group is in none.
        e = parse(card({"X-ESI-CATEGORIES: "})).entry;
        QCOMPARE(e.Gruppo, quint8(0));
    }

    // Values as they may stand after X-IRMC-LUID: and what is kept of them as the contact's Luid.
    void luids_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("luid");
        QTest::newRow("blanks") << "  12  " << "12";
        // One closing letter is removed, not all of them: "12a" gives "12", while "1ab" in the
        // next row keeps its "a".
        QTest::newRow("letter dropped") << "12a" << "12";
        QTest::newRow("last letter only") << "1ab" << "1a";
        QTest::newRow("empty") << "" << "";
    }
    void luids()
    {
        QFETCH(QString, value);
        QFETCH(QString, luid);
        QCOMPARE(parse(card({QStringLiteral("X-IRMC-LUID:") + value})).entry.Luid, luid);
    }

    // The complete flag tells whether the END line was found. It is separate from refused: a card
    // can lack its END and still deliver its fields, while a refused card is not read.
    void completeness()
    {
        QVERIFY(parse(card({"N:A"})).complete);
        QVERIFY(!parse(QStringLiteral("BEGIN:VCARD\r\nN:Rossi;Anna\r\nTEL;CELL:347\r\n")).complete);
        // Without END the fields are still read.
        QCOMPARE(parse(QStringLiteral("BEGIN:VCARD\r\nN:Rossi;Anna\r\nTEL;CELL:347\r\n")).entry.NumCell, QStringLiteral("347"));
        // The final line needs no CR LF.
        QVERIFY(parse(QStringLiteral("BEGIN:VCARD\r\nN:A\r\nEND:VCARD")).complete);
        // Only 50 lines are looked at: END as the 60th line is not seen.
        QStringList lines;
        // BEGIN, 58 notes and END make 60 lines, so END lies ten lines beyond the last one that is
        // looked at. Such a card counts as unfinished, not as refused.
        for (int i = 0; i < 58; ++i)
            lines << QStringLiteral("NOTE:%1").arg(i);
        const VCard::Parsed sixty = parse(card(lines));
        QVERIFY(!sixty.complete);
        QVERIFY(!sixty.refused);
        // The same card cut down to the limit: END is the fiftieth line and is just seen.
        lines = lines.mid(0, 48); // BEGIN + 48 + END = 50 lines
        QVERIFY(parse(card(lines)).complete);
    }

    // For properties with a single field the last line wins, unlike addresses, where the first
    // filled one is kept. A second N works part by part: "N:;C" replaces the given name B but does
    // not erase A.
    void laterLineOverwrites()
    {
        const AddressBookEntry e = parse(card({"URL:a", "URL:b", "N:A;B", "N:;C"})).entry;
        QCOMPARE(e.URL, QStringLiteral("b"));
        QCOMPARE(e.Cognome, QStringLiteral("A")); // an empty last name leaves the earlier one
        QCOMPARE(e.Nome, QStringLiteral("C"));
    }

    // The parser takes a card as plain text or as hexadecimal digits and finds out by itself which
    // it was given. Both ways must give the same entry, and VCardHex holds the hexadecimal form in
    // both cases.
    void hexAndTextAgree()
    {
        const QString text = card({"N:Rossi;Anna", "ADR:;;Via Roma 1;Milano;;20100;Italia", "TEL;CELL:347"});
        const QString hex = Modulo1::TextToHex(text);
        const VCard::Parsed fromText = VCard::parse(text, 4);
        const VCard::Parsed fromHex = VCard::parse(hex, 4);
        QCOMPARE(fromText.entry.VCardHex, hex);
        QCOMPARE(fromHex.entry.VCardHex, hex);
        QCOMPARE(fromHex.entry.Cognome, QStringLiteral("Rossi"));
        QCOMPARE(fromHex.entry.Stato, QStringLiteral("Italia"));
        // Pos is the second argument of VCard::parse; nothing in the card supplies it.
        QCOMPARE(fromHex.entry.Pos, qint16(4));
        QCOMPARE(fromText.entry.Via, fromHex.entry.Via);
        QCOMPARE(fromText.complete, fromHex.complete);
    }

    // The text handed to the parser has one character per octet, so UTF-8 arrives as two
    // characters for "ü". What the CHARSET parameter says decides whether they are put together.
    void charsets_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("nome");
        QTest::newRow("quoted-printable") << "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Hans" << "Müller" << "Hans";
        // fromLatin1 keeps the octets C3 and BC as two characters; CHARSET=UTF-8 makes them one
        // "ü". Without the parameter, in the next row, the two characters stay as they are.
        QTest::newRow("raw UTF-8 with charset") << QString::fromLatin1("N;CHARSET=UTF-8:M\xC3\xBCller;Hans") << "Müller" << "Hans";
        QTest::newRow("raw UTF-8 without charset") << QString::fromLatin1("N:M\xC3\xBCller;Hans") << QString::fromLatin1("M\xC3\xBCller") << "Hans";
        // A property in a charset the parser does not handle is left out whole, even though this
        // value is plain ASCII, so both names stay empty.
        QTest::newRow("other charset skipped") << "N;CHARSET=ISO-8859-1:Rossi;Anna" << "" << "";
        // Parameters end at the colon. The same words after it are an ordinary given name and must
        // not change how the value is decoded.
        QTest::newRow("parameter text in the value stays") << "N:A;CHARSET=UTF-8" << "A" << "CHARSET=UTF-8";
    }
    void charsets()
    {
        QFETCH(QString, line);
        QFETCH(QString, cognome);
        QFETCH(QString, nome);
        const AddressBookEntry e = parse(card({line})).entry;
        QCOMPARE(e.Cognome, cognome);
        QCOMPARE(e.Nome, nome);
    }

    // Cards as phones and desktop programs write them.
    void phoneForms()
    {
        // A quoted-printable value continued with a soft line break.
        AddressBookEntry e = parse(card({"ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Via Garibaldi 12=",
                                         "3;Citt=C3=A0;;00100;Italia", "TEL;CELL:347"}))
                                 .entry;
        // The "=" at the line's end is a soft break: it disappears together with the line end, so
        // "12" and "3" join without a blank. The octets =C3=A0 then become one "à".
        QCOMPARE(e.Via, QStringLiteral("Via Garibaldi 123"));
        QCOMPARE(e.Citta, QStringLiteral("Città"));
        QCOMPARE(e.CAP, QStringLiteral("00100"));
        QCOMPARE(e.Stato, QStringLiteral("Italia"));
        // Checks that joining stopped in time: the line after the continued one is still read as a
        // property of its own.
        QCOMPARE(e.NumCell, QStringLiteral("347"));
        // Here the break falls inside the family name, and the separator stands in the second
        // line. The lines have to be joined before the value is cut into its parts.
        e = parse(card({"N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Lo=C3=AFc Jean-=", "Baptiste;Fran=C3=A7ois",
                        "TEL;CELL:347"}))
                .entry;
        QCOMPARE(e.Cognome, QStringLiteral("Loïc Jean-Baptiste"));
        QCOMPARE(e.Nome, QStringLiteral("François"));
        QCOMPARE(e.NumCell, QStringLiteral("347"));
        // A folded line (also foldedLines).
        e = parse(card({"ORG:Very Long Company", " Name S.p.A.", "TEL;CELL:347"})).entry;
        // No VERSION is given, so the blank at the start of the second line is text and separates
        // "Company" from "Name".
        QCOMPARE(e.Ditta, QStringLiteral("Very Long Company Name S.p.A."));
        QCOMPARE(e.NumCell, QStringLiteral("347"));
        // A phone's own store card (VERSION 2.1, luid, group).
        const VCard::Parsed p = parse(QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nX-IRMC-LUID:17\r\nX-ESI-CATEGORIES:Office\r\n"
                                                     "N:Bianchi;Marco\r\nTEL;CELL:+393389876543\r\nEND:VCARD\r\n"));
        QVERIFY(p.complete);
        QCOMPARE(p.entry.Luid, QStringLiteral("17"));
        // The group is found by its name: "Office" is caller group 3.
        QCOMPARE(p.entry.Gruppo, quint8(3));
    }

    // Folded lines, with a blank or a tab: the phones and vCard 2.1 fold
    // before a blank of the text, which stays; vCard 3.0 and 4.0 add the
    // blank or tab, which goes.
    void foldedLines_data()
    {
        // The version, the line cut into its pieces and the company expected. An empty version
        // stands for a card without a VERSION line.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("org");
        QTest::addColumn<QString>("company");
        QTest::newRow("2.1, blank") << "2.1" << QStringList{"ORG:Very Long Company", " Name"} << "Very Long Company Name";
        // Under 2.1 the tab is part of the text and stays a tab; it is not turned into a blank.
        QTest::newRow("2.1, tab") << "2.1" << QStringList{"ORG:Very Long Company", "\tName"} << "Very Long Company\tName";
        QTest::newRow("no version, tab") << "" << QStringList{"ORG:Very Long Company", "\tName"}
                                         << "Very Long Company\tName";
        // Here the blank between the words closes the first line and the one that opens the second
        // is the fold. Keeping both would give two blanks, dropping both would join the words.
        QTest::newRow("3.0, blank") << "3.0" << QStringList{"ORG:Very Long Company ", " Name"} << "Very Long Company Name";
        QTest::newRow("3.0, tab") << "3.0" << QStringList{"ORG:Very Long Company ", "\tName"} << "Very Long Company Name";
        // Folding can go on for several lines and mix tabs and blanks; one character goes at the
        // start of each continuation.
        QTest::newRow("4.0, three lines")
            << "4.0" << QStringList{"ORG:Very ", "\tLong ", " Company Name"} << "Very Long Company Name";
        // One element with "\n" inside it, so that this line alone ends in LF while the rest of
        // the card keeps CR LF.
        QTest::newRow("LF line ends") << "2.1" << QStringList{"ORG:Very Long Company\n Name"} << "Very Long Company Name";
    }
    void foldedLines()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, org);
        QFETCH(QString, company);
        QStringList lines;
        if (!version.isEmpty())
            lines << QStringLiteral("VERSION:") + version;
        // The number after the folded value shows that the joining ends with the first line that
        // starts with neither a blank nor a tab.
        lines << org << QStringLiteral("TEL;CELL:347");
        const VCard::Parsed p = parse(card(lines));
        QVERIFY(p.complete);
        QCOMPARE(p.entry.Ditta, company);
        QCOMPARE(p.entry.NumCell, QStringLiteral("347"));
    }

    // Input no phone would send on purpose. The parser must end with a clear refused or incomplete
    // result, and the address book must not be changed by a card that was refused.
    void hostileCards()
    {
        // A 60 000-character line: refused, nothing read.
        const VCard::Parsed huge = parse(card({QStringLiteral("N:") + QString(60000, u'x')}));
        QVERIFY(huge.refused);
        QVERIFY(!huge.complete);
        // A line of about 5000 characters already makes ParseVCard return false. It was told to
        // store in element 0, whose Pos must still have its starting value of -1.
        QVERIFY(!Modulo1::ParseVCard(card({QStringLiteral("ORG:") + QString(5000, u'y')}), 0, 0, false));
        QCOMPARE(AddressBook.at(0).Pos, qint16(-1)); // untouched
        // Ten thousand properties: within the size limit only the first 50
        // lines are looked at; beyond it the card is refused.
        QStringList many;
        // Ten thousand lines for the refused card; the first two thousand of them serve below for
        // the card that stays within the size limit.
        for (int i = 0; i < 10000; ++i)
            many << QStringLiteral("TEL;CELL:%1").arg(i);
        QVERIFY(parse(card(many)).refused);
        // BEGIN and 49 numbers fill the 50 lines that are looked at. END comes long after them, so
        // the card is incomplete though not refused.
        const VCard::Parsed first50 = parse(card(many.mid(0, 2000)));
        QVERIFY(!first50.complete);
        // 49 numbers in the first 50 lines: three fields, the 46 others told
        // in one line, and the two mobiles stored as home and office told
        // where they went.
        QCOMPARE(first50.entry.NumCell, QStringLiteral("0"));
        QCOMPARE(first50.entry.NumCasa, QStringLiteral("1"));
        QCOMPARE(first50.entry.NumLavoro, QStringLiteral("2"));
        // One message for the 46 numbers without a field, and one each for "1" and "2", the
        // mobiles stored as home and office. A message per number would flood the user.
        QCOMPARE(first50.notTaken.size(), 3);
        // NULs are characters like any other.
        const VCard::Parsed nuls = parse(card({QStringLiteral("N:Ro") + QChar(0) + QStringLiteral("ssi;A"), QString(QChar(0))}));
        QVERIFY(nuls.complete);
        // "Ro", the NUL and "ssi" make six characters: the name is not cut at the NUL as a C
        // string would be.
        QCOMPARE(nuls.entry.Cognome.size(), 6);
        // Hexadecimal that is no hexadecimal.
        QVERIFY(!parse(QStringLiteral("ZZZZ")).complete);
        // Empty input and a bare line end have no BEGIN and no END, and must come back as
        // incomplete rather than fail.
        QVERIFY(!parse(QString()).complete);
        QVERIFY(!parse(QStringLiteral("\r\n")).complete);
    }

    // Changes a valid card at random and checks that the parser's results agree with each other.
    // The expected fields are unknown here, so the test looks at the flags and, by running at all,
    // for crashes and endless loops.
    void fuzz()
    {
        // The seed has the forms with rules of their own: a luid, a group, quoted-printable with a
        // soft break, an address, a folded line and a typed e-mail address, so that small changes
        // reach many branches.
        const QString seed = card({"X-IRMC-LUID:12", "X-ESI-CATEGORIES:VIP",
                                   "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Hans=", "W",
                                   "ADR:;;Via Roma 1;Milano;;20100;Italia", "TEL;CELL:347", " folded",
                                   "EMAIL;HOME:a@b", "BDAY:1970-01-01"});
        // Chiefly characters with a meaning in a card, such as separators, line ends, fold blanks
        // and "=". The hexadecimal digits let a changed hex card still pass for one; NUL and "é"
        // are added as unusual characters.
        const QString alphabet = QStringLiteral(";:=\r\n \t,ABCDEFNTLV0123456789") + QChar(0) + QChar(0xE9);
        // The variable sets the length of the run in seconds, 60 giving 60000 ms. If it is unset
        // or no number the function returns 0, and the run takes two seconds.
        const int seconds = qEnvironmentVariableIntValue("MARENTIX_FUZZ_SECONDS");
        const qint64 budget = seconds > 0 ? seconds * 1000LL : 2000;
        // A fixed seed makes the sequence of changes the same in every run, so a failure can be
        // met again. How many rounds are reached still depends on the speed of the machine.
        QRandomGenerator rng(20051215);
        QElapsedTimer clock;
        clock.start();
        int rounds = 0;
        while (clock.elapsed() < budget) {
            // Rounds 0, 3, 6 and so on start from the hexadecimal form, the others from the text,
            // so both ways into the parser are tried.
            QString text = (rounds % 3 == 0) ? Modulo1::TextToHex(seed) : seed;
            // bounded(12) gives 0 to 11, so a card gets between one and twelve changes.
            const int edits = 1 + int(rng.bounded(12));
            for (int k = 0; k < edits; ++k) {
                // The added one lets a change fall at the very end, and it keeps the bound above
                // zero when an earlier truncate has left the text empty.
                const int at = int(rng.bounded(text.size() + 1));
                switch (rng.bounded(4)) {
                case 0: text.insert(at, alphabet.at(rng.bounded(alphabet.size()))); break;
                case 1: text.remove(at, int(rng.bounded(8))); break;
                // Copies up to 199 characters from one place to another, which can double whole
                // lines, nest a BEGIN or make a line grow long.
                case 2: text.insert(at, text.mid(int(rng.bounded(text.size() + 1)), int(rng.bounded(200)))); break;
                default: text.truncate(at); break;
                }
            }
            const VCard::Parsed p = VCard::parse(text, 1);
            // A refused card was not read, so it can never claim to be complete as well.
            QVERIFY(!(p.refused && p.complete));
            // ParseVCard must report what the parser found: true for a complete card, false for an
            // incomplete one. Refused cards are left out of this comparison.
            QVERIFY(Modulo1::ParseVCard(text, 0, 1, false) == p.complete || p.refused);
            ++rounds;
        }
        qInfo("%d mutated cards in %lld ms", rounds, clock.elapsed());
    }

    // --- the builder -------------------------------------------------------

    void buildSlotVariant()
    {
        AddressBookEntry e;
        e.Cognome = QStringLiteral("Rossi");
        e.NumCell = QStringLiteral("+393471234567");
        e.NumFax2 = QStringLiteral("0200");
        e.Email2 = QStringLiteral("h@x");
        e.Compleanno = QStringLiteral("1970-01-02");
        // The second fax, the second e-mail address and the birthday are set above but missing
        // from the card: the slot form has no line for them. N and ADR are written even when they
        // have nothing or little to say.
        QCOMPARE(VCard::build(e, false, Noon, QString()),
                 QStringLiteral("BEGIN:VCARD\r\nVERSION:1.0\r\nREV:20050615T123456\r\nN:Rossi;\r\nADR:;;;;;;\r\n"
                                "TEL;CELL:+393471234567\r\nEND:VCARD\r\n"));
        // The VIP flag gets a line of its own between REV and N; without the flag, as above, there
        // is no CATEGORIES line at all.
        e.VIP = true;
        QVERIFY(VCard::build(e, false, Noon, QString()).contains(QStringLiteral("\r\nREV:20050615T123456\r\nCATEGORIES:VIP\r\nN:")));
    }

    // The second argument selects the IrMC form: a luid and a group name at the top, no VERSION
    // and no REV, and all fields of the entry further down.
    void buildIrMCVariant()
    {
        AddressBookEntry e;
        e.Cognome = QStringLiteral("Rossi");
        e.NumCell = QStringLiteral("+393471234567");
        // The blanks around the luid are removed when it is written; the card has X-IRMC-LUID:12.
        e.Luid = QStringLiteral(" 12 ");
        QCOMPARE(VCard::build(e, true, Noon, QStringLiteral("No group")),
                 QStringLiteral("BEGIN:VCARD\r\nX-IRMC-LUID:12\r\nX-ESI-CATEGORIES:No group\r\nN:Rossi;\r\nADR:;;;;;;\r\n"
                                "TEL;CELL:+393471234567\r\nEND:VCARD\r\n"));
        // A fresh entry, so that nothing of the first card is left: without a luid the X-IRMC-LUID
        // line is still written, with an empty value.
        e = AddressBookEntry{};
        e.Nome = QStringLiteral("Anna");
        e.Ditta = QStringLiteral("Acme");
        e.NumCasa = QStringLiteral("1");
        e.NumLavoro = QStringLiteral("2");
        e.NumFax = QStringLiteral("3");
        e.NumFax2 = QStringLiteral("4");
        e.Email = QStringLiteral("a@x");
        e.Email2 = QStringLiteral("h@x");
        e.URL = QStringLiteral("http://x");
        e.Compleanno = QStringLiteral("1970-01-02");
        e.Via = QStringLiteral("Via Roma 1");
        e.CAP = QStringLiteral("20100");
        // This string fixes the order of the lines as well as their form. In ADR the empty city
        // and region keep their separators, so that the postcode stays the sixth component.
        QCOMPARE(VCard::build(e, true, Noon, QStringLiteral("VIP")),
                 QStringLiteral("BEGIN:VCARD\r\nX-IRMC-LUID:\r\nX-ESI-CATEGORIES:VIP\r\nN:;Anna\r\nADR:;;Via Roma 1;;;20100;\r\n"
                                "ORG:Acme\r\nTEL;HOME:1\r\nTEL;WORK:2\r\nTEL;FAX:3\r\nTEL;FAX;HOME:4\r\n"
                                "EMAIL;INTERNET:a@x\r\nEMAIL;HOME;INTERNET:h@x\r\nURL:http://x\r\nBDAY:1970-01-02\r\nEND:VCARD\r\n"));
        // A date of zeros stands for no birthday and must not reach the phone as one.
        e.Compleanno = QStringLiteral("0000-00-00");
        QVERIFY(!VCard::build(e, true, Noon, QString()).contains(QStringLiteral("BDAY")));
        // A company made of blanks alone counts as empty, and its line is left out.
        e.Ditta = QStringLiteral("   ");
        QVERIFY(!VCard::build(e, true, Noon, QString()).contains(QStringLiteral("ORG")));
    }

    // A card of Latin text is the card the phones always had, byte for
    // byte: the characters Windows-1252 holds go out as they are, accents,
    // "€", "^" and backslashes included, without any parameter.
    void latinCardByteForByte()
    {
        // Each value has at least one character whose octet could go wrong, above all "€", which
        // is 0x80 in Windows-1252 and has no place in Latin-1.
        AddressBookEntry e;
        e.Cognome = QString::fromUtf8("M\u00fcller-L\u00e9cuyer");
        e.Nome = QString::fromUtf8("Fran\u00e7ois ^ 5\u20ac c:\\dir");
        e.Via = QString::fromUtf8("Stra\u00dfe 1");
        e.Citta = QString::fromUtf8("Forl\u00ec");
        e.Ditta = QStringLiteral("Acme S.p.A.");
        e.NumCell = QStringLiteral("+39347");
        const QString slot = VCard::build(e, false, Noon, QString());
        // The literal is broken after \xe9 and \xdf because the letters that follow, "c" and "e",
        // are hexadecimal digits: in one piece they would be read as part of the escape.
        const QByteArray expected = "BEGIN:VCARD\r\nVERSION:1.0\r\nREV:20050615T123456\r\n"
                                    "N:M\xfcller-L\xe9" "cuyer;Fran\xe7ois ^ 5\x80 c:\\dir\r\n"
                                    "ADR:;;Stra\xdf" "e 1;Forl\xec;;;\r\nORG:Acme S.p.A.\r\nTEL;CELL:+39347\r\nEND:VCARD\r\n";
        QCOMPARE(Cp1252::fromUnicode(slot), expected);
        // The hexadecimal form must carry the same octets, in capital letters, since this is the
        // form that hexAndTextAgree feeds back to the parser.
        QCOMPARE(Modulo1::TextToHex(slot), QString::fromLatin1(expected.toHex().toUpper()));
    }

    // A property whose value Windows-1252 cannot hold goes out whole in
    // quoted-printable UTF-8, as gammu writes it for these phones; the
    // other lines stay as they were.
    void otherCharactersGoOutInUtf8()
    {
        AddressBookEntry e;
        // The name mixes letters Windows-1252 lacks with "m" and "€", which it has. One foreign
        // letter is enough to send the whole value in UTF-8, so "€" becomes =E2=82=AC here and not
        // the single octet 0x80.
        e.Cognome = QString::fromUtf8("\u03a9m\u0416\u043a\u20ac");
        e.Citta = QStringLiteral("Milano");
        e.Ditta = QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1; A/S \\ B");
        const QString slot = VCard::build(e, false, Noon, QString());
        // The separator after the family name stays a plain ";" so that the parser can still cut
        // the value. The semicolon inside the company is escaped first and encoded afterwards: its
        // backslash becomes =5C, and the text's own backslash is encoded once, not doubled.
        QCOMPARE(slot,
                 QStringLiteral("BEGIN:VCARD\r\nVERSION:1.0\r\nREV:20050615T123456\r\n"
                                "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A9m=D0=96=D0=BA=E2=82=AC;\r\n"
                                "ADR:;;;Milano;;;\r\n"
                                "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A9=CE=BC=CE=AD=CE=B3=CE=B1=5C;=20A/S=20=5C=20B\r\n"
                                "END:VCARD\r\n"));
        // Every octet of the card is the same in the phone's code page.
        QCOMPARE(Modulo1::HexToText(Modulo1::TextToHex(slot)), slot);
        // Each character that needed UTF-8 is listed once, in the order it first appears: the
        // omega stands in both the name and the company but comes out a single time. "€" is
        // missing because Windows-1252 has it.
        QCOMPARE(ContentLines::charactersInUtf8(slot), QString::fromUtf8("\u03a9\u0416\u043a\u03bc\u03ad\u03b3\u03b1"));
        QCOMPARE(ContentLines::charactersInUtf8(VCard::build(AddressBookEntry{}, true, Noon, QStringLiteral("VIP"))), QString());
    }

    // Names in every script, with "€", "^", "\\" and ";", come back from the
    // card of either family exactly, in the text and in its hexadecimal form
    // (as AT^SBNR and the ".ri" files carry it).
    void namesRoundTrip_data()
    {
        // Family name, given name, company and street. The rows mix scripts within one card, so
        // some of its properties are encoded and others go out plain.
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("ditta");
        QTest::addColumn<QString>("via");
        QTest::newRow("Greek") << QString::fromUtf8("\u03a0\u03c0\u03ac\u03c2") << QString::fromUtf8("\u0416\u00f8\u20ac^")
                               << QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1; A/S \\ B")
                               << QString::fromUtf8("\u039f\u03b4\u03cc\u03c2 1");
        QTest::newRow("Cyrillic") << QString::fromUtf8("\u0401\u043b\u043a\u0438\u043d") << QString::fromUtf8("\u0414\u043c\u0438\u0442\u0440\u0438\u0439")
                                  << QString::fromUtf8("\u041e\u041e\u041e \"\u0420\u043e\u0433\u0430\"") << QStringLiteral("Tverskaya 7");
        QTest::newRow("Polish") << QString::fromUtf8("\u0141ukasik") << QStringLiteral("Zbigniew")
                                << QString::fromUtf8("Zak\u0142ad \u017b\u00f3\u0142w") << QString::fromUtf8("ul. \u015aw. Marcina 5");
        // The hard cases for escaping: a backslash that already stands before a semicolon, a
        // semicolon at the end of the company and one at the start of an address part. All of them
        // must be told apart from the card's own escapes.
        QTest::newRow("separators and backslashes") << QStringLiteral("\\Ros\\;si") << QStringLiteral("c:\\dir;x")
                                                    << QStringLiteral("A;B;") << QStringLiteral("Via ;Roma\\ 1");
        QTest::newRow("euro and caret") << QString::fromUtf8("5\u20ac^") << QStringLiteral("^") << QString::fromUtf8("\u20ac")
                                        << QStringLiteral("");
    }
    // Builds each entry in both variants and reads every card back as text and as hexadecimal,
    // four trips per row.
    void namesRoundTrip()
    {
        QFETCH(QString, cognome);
        QFETCH(QString, nome);
        QFETCH(QString, ditta);
        QFETCH(QString, via);
        AddressBookEntry e;
        e.Cognome = cognome;
        e.Nome = nome;
        e.Ditta = ditta;
        e.Via = via;
        // This city is the same in all rows. Its Polish letters force the address into UTF-8 even
        // where the street is plain, and its closing semicolon must be escaped so as not to shift
        // the country.
        e.Citta = QString::fromUtf8("\u0141\u00f3d\u017a;");
        e.Stato = QStringLiteral("PL");
        for (const bool irmc : {false, true}) {
            const QString text = VCard::build(e, irmc, Noon, QString::fromUtf8("\u03a6\u03af\u03bb\u03bf\u03b9"));
            for (const QString &form : {text, Modulo1::TextToHex(text)}) {
                const VCard::Parsed back = VCard::parse(form, 1);
                QVERIFY(back.complete);
                QCOMPARE(back.entry.Cognome, cognome);
                QCOMPARE(back.entry.Nome, nome);
                QCOMPARE(back.entry.Ditta, ditta);
                QCOMPARE(back.entry.Via, via);
                QCOMPARE(back.entry.Citta, e.Citta);
                QCOMPARE(back.entry.Stato, e.Stato);
                // The slot card does not carry the group name, so there is nothing to compare for
                // it.
                if (irmc)
                    QCOMPARE(back.entry.NomeGruppo, QString::fromUtf8("\u03a6\u03af\u03bb\u03bf\u03b9"));
            }
        }
    }

    // vCard 2.1's escapes, the card's own: a ";" inside a name, an address
    // part or the company escaped, nothing else; the empty name parts a
    // phone wrote after the given name go back as they came.
    void escapesOfTheCard()
    {
        AddressBookEntry e;
        e.Cognome = QStringLiteral("Ros;si");
        // The first semicolon has text after it and belongs to the name, so it is escaped. The
        // closing three are the empty parts of a phone's name and go out as they are: An\;na;;;
        e.Nome = QStringLiteral("An;na;;;");
        e.Via = QStringLiteral("c:\\dir");
        e.Ditta = QStringLiteral("Acme;Sales");
        const QString text = VCard::build(e, false, Noon, QString());
        // The backslash in c:\dir is written singly. Under 2.1 it has no meaning before a "d", and
        // doubling it would change the street the phone shows.
        QVERIFY(text.contains(QStringLiteral("\r\nN:Ros\\;si;An\\;na;;;\r\nADR:;;c:\\dir;;;;\r\nORG:Acme\\;Sales\r\n")));
        const AddressBookEntry back = parse(text).entry;
        QCOMPARE(back.Cognome, e.Cognome);
        QCOMPARE(back.Nome, e.Nome);
        QCOMPARE(back.Via, e.Via);
        QCOMPARE(back.Ditta, e.Ditta);
        // A phone's own five-part name is written back as it came.
        const AddressBookEntry phone = parse(card({"N:Rossi;Anna;;;"})).entry;
        QVERIFY(VCard::build(phone, false, Noon, QString()).contains(QStringLiteral("\r\nN:Rossi;Anna;;;\r\n")));
    }

    // A card by its own VERSION: 3.0 and 4.0 escape "\\", "\,", "\;" and
    // line breaks in every text; 2.1 (and a card without VERSION) only a ";"
    // inside a part. A line break stays one in the street and is a blank in
    // the names and the company.
    void escapesByVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // The card has a backslash and the letter n here, two characters and no line end. The four
        // rows that use it differ only in VERSION, which alone decides how they are read.
        const QString adr = QStringLiteral("ADR;HOME:;;88 ASHURST AVENUE\\nBARKINGSIDE;ILFORD;;IG6 1EW;UK");
        QTest::newRow("3.0 street of two lines") << "3.0" << adr << "Via" << "88 ASHURST AVENUE\nBARKINGSIDE";
        QTest::newRow("4.0 street of two lines") << "4.0" << adr << "Via" << "88 ASHURST AVENUE\nBARKINGSIDE";
        QTest::newRow("2.1 keeps the backslash") << "2.1" << adr << "Via" << "88 ASHURST AVENUE\\nBARKINGSIDE";
        QTest::newRow("no VERSION keeps it") << "" << adr << "Via" << "88 ASHURST AVENUE\\nBARKINGSIDE";
        QTest::newRow("3.0 comma in the family name") << "3.0" << "N:O'Brien\\, Jr.;Patrick" << "Cognome" << "O'Brien, Jr.";
        QTest::newRow("3.0 given name after it") << "3.0" << "N:O'Brien\\, Jr.;Patrick" << "Nome" << "Patrick";
        // In the card two backslashes stand before the semicolon. They are one escaped backslash,
        // so the semicolon is a real separator; looking for "\;" by itself would join both names.
        QTest::newRow("3.0 escaped backslash before the separator") << "3.0" << "N:Rossi\\\\;Anna" << "Cognome" << "Rossi\\";
        QTest::newRow("3.0 semicolon in the company") << "3.0" << "ORG:Smith\\; Sons" << "Ditta" << "Smith; Sons";
        // The name has to stay on one line, so the break becomes a blank; in the street above it
        // is kept.
        QTest::newRow("3.0 line break in a name") << "3.0" << "N:Rossi\\nBianchi;Anna" << "Cognome" << "Rossi Bianchi";
        QTest::newRow("3.0 comma in the city") << "3.0" << "ADR:;;1 High St;Ilford\\, Essex;;;" << "Citta" << "Ilford, Essex";
        QTest::newRow("2.1 c:\\dir") << "2.1" << "ADR:;;c:\\dir;;;;" << "Via" << "c:\\dir";
        QTest::newRow("3.0 group name") << "3.0" << "X-ESI-CATEGORIES:Amici\\, vicini" << "NomeGruppo" << "Amici, vicini";
    }
    // Adds the VERSION line when the row has one and compares the one field the row names. No row
    // expects an empty value, so a misspelt field name fails here without a further check.
    void escapesByVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QStringList lines;
        if (!version.isEmpty())
            lines << QStringLiteral("VERSION:") + version;
        lines << line;
        const AddressBookEntry e = parse(card(lines)).entry;
        const QMap<QString, QString> fields{{"Via", e.Via}, {"Citta", e.Citta}, {"Cognome", e.Cognome},
                                            {"Nome", e.Nome}, {"Ditta", e.Ditta}, {"NomeGruppo", e.NomeGruppo}};
        QCOMPARE(fields.value(field), value);
    }

    // What a 3.0 card gave goes back to the phone in the phone's own form:
    // 2.1's escapes, every value on one line.
    void aVersion30CardWrittenBack()
    {
        // A card with an escaped comma, an escaped line break and an escaped semicolon, each of
        // which has to be written differently on the way back.
        const AddressBookEntry e = parse(card({"VERSION:3.0", "N:O'Brien\\, Jr.;Patrick",
                                               "ADR;HOME:;;88 ASHURST AVENUE\\nBARKINGSIDE;ILFORD;;IG6 1EW;UK",
                                               "ORG:Smith\\; Sons"})).entry;
        const QString text = VCard::build(e, true, Noon, QStringLiteral("No group"));
        // The comma goes out bare, as 2.1 does not escape it; the line break becomes a blank; the
        // semicolon keeps its backslash, without which the company would fall into two parts.
        QVERIFY2(text.contains(QStringLiteral("\r\nN:O'Brien, Jr.;Patrick\r\n"
                                              "ADR:;;88 ASHURST AVENUE BARKINGSIDE;ILFORD;;IG6 1EW;UK\r\n"
                                              "ORG:Smith\\; Sons\r\n")),
                 qPrintable(text));
        QVERIFY(!text.contains(u"\\n"));
    }

    // A value with a line end in it must not turn into a second property. Written as it is, this
    // family name would add a mobile number that the contact does not have.
    void buildKeepsValuesOnOneLine()
    {
        AddressBookEntry e;
        e.Cognome = QStringLiteral("Rossi\r\nTEL;CELL:+1900");
        e.Via = QStringLiteral("Via\nRoma");
        const QString text = VCard::build(e, false, Noon, QString());
        // The text of the name may still hold "TEL;CELL", but not at the start of a line, where a
        // parser would take it for a property.
        QVERIFY(!text.contains(QStringLiteral("\r\nTEL;CELL")));
        const AddressBookEntry back = VCard::parse(text, 1).entry;
        QCOMPARE(back.NumCell, QString());
        // One blank for CR LF; the ";" of the name escaped, so it stays in it.
        QCOMPARE(back.Cognome, QStringLiteral("Rossi TEL;CELL:+1900"));
        QCOMPARE(back.Nome, QString());
        QCOMPARE(back.Via, QStringLiteral("Via Roma"));
    }

    // Modulo1::BuildVCard takes an index into AddressBook and chooses the variant from PhoneModel,
    // where VCard::build is told both directly.
    void buildVCardByModel()
    {
        AddressBook = {AddressBookEntry{}};
        AddressBook[0].Cognome = QStringLiteral("Rossi");
        AddressBook[0].Gruppo = 4;
        PhoneModel = S55;
        QVERIFY(Modulo1::BuildVCard(0).contains(QStringLiteral("X-ESI-CATEGORIES:VIP\r\n")));
        // The book has one element, so 1 and -1 are both outside it; the answer is an empty text,
        // not a card without content.
        QCOMPARE(Modulo1::BuildVCard(1), QString());
        QCOMPARE(Modulo1::BuildVCard(-1), QString());
        AddressBook[0].Gruppo = UnknownGroup;
        QCOMPARE(Modulo1::BuildVCard(0), QString()); // not written before its group is settled
        PhoneModel = S45;
        const QString slot = Modulo1::BuildVCard(0);
        // BuildVCard takes no time argument, so the test cannot know the stamp and checks its form
        // alone: eight digits, a T and six digits.
        QVERIFY(slot.contains(QRegularExpression(QStringLiteral("\r\nREV:\\d{8}T\\d{6}\r\n"))));
    }

    // One entry goes through both variants; the flag tells roundTrips() which fields the card can
    // carry.
    void roundTrips_data()
    {
        QTest::addColumn<bool>("irmc");
        QTest::newRow("slot models") << false;
        QTest::newRow("IrMC models") << true;
    }
    // Fills all the fields that either variant writes, builds the card and parses it again. What
    // comes back must equal the entry, except for the fields the slot form leaves out.
    void roundTrips()
    {
        QFETCH(bool, irmc);
        AddressBookEntry e;
        e.Luid = QStringLiteral("27");
        e.Nome = QStringLiteral("Anna Maria");
        e.Cognome = QStringLiteral("Rossi");
        e.NumCasa = QStringLiteral("+39021234");
        e.NumLavoro = QStringLiteral("+39065678");
        e.NumCell = QStringLiteral("+39347");
        e.NumFax = QStringLiteral("+39029");
        e.NumFax2 = QStringLiteral("+39028");
        e.Via = QStringLiteral("Via Roma 1");
        e.Citta = QStringLiteral("Milano");
        e.CAP = QStringLiteral("20100");
        e.Stato = QStringLiteral("Italia");
        e.Ditta = QStringLiteral("Acme");
        e.Email = QStringLiteral("anna@example.org");
        e.Email2 = QStringLiteral("anna@home.example");
        e.URL = QStringLiteral("http://example.org");
        e.Compleanno = QStringLiteral("1970-01-02");
        e.Gruppo = 2;
        e.NomeGruppo = QStringLiteral("Friends");
        // The flag is set for the slot card alone, which has the CATEGORIES:VIP line for it; the
        // IrMC card names the group instead.
        e.VIP = !irmc;
        const QString text = VCard::build(e, irmc, Noon, QStringLiteral("Friends"));
        const VCard::Parsed back = VCard::parse(text, 9);
        QVERIFY(back.complete);
        const AddressBookEntry &b = back.entry;
        QCOMPARE(b.Nome, e.Nome);
        QCOMPARE(b.Cognome, e.Cognome);
        QCOMPARE(b.NumCasa, e.NumCasa);
        QCOMPARE(b.NumLavoro, e.NumLavoro);
        QCOMPARE(b.NumCell, e.NumCell);
        QCOMPARE(b.NumFax, e.NumFax);
        QCOMPARE(b.Via, e.Via);
        QCOMPARE(b.Citta, e.Citta);
        QCOMPARE(b.CAP, e.CAP);
        QCOMPARE(b.Stato, e.Stato);
        QCOMPARE(b.Ditta, e.Ditta);
        QCOMPARE(b.Email, e.Email);
        QCOMPARE(b.URL, e.URL);
        // From here on the two variants differ: what the slot card has no line for must come back
        // empty and not as some leftover value.
        QCOMPARE(b.NumFax2, irmc ? e.NumFax2 : QString());
        QCOMPARE(b.Email2, irmc ? e.Email2 : QString());
        QCOMPARE(b.Compleanno, irmc ? e.Compleanno : QString());
        QCOMPARE(b.Luid, irmc ? e.Luid : QString());
        QCOMPARE(b.VIP, !irmc);
        // The number 2 is not in the card. The IrMC card carries the name "Friends", and the
        // parser finds the number from it; the slot card names no group, which gives 0.
        QCOMPARE(b.Gruppo, quint8(irmc ? 2 : 0));
        QCOMPARE(b.Pos, qint16(9));
    }

    // Arguments after the text: the element to store in, the position for Pos, and whether to
    // parse without storing. In either mode the result is also left in ParsedContact.
    void parseVCardStoresAndCopies()
    {
        AddressBook = {AddressBookEntry{}, AddressBookEntry{}};
        AddressBook[1].Cognome = QStringLiteral("Old");
        // A mark on the old element that no card sets. It must be gone afterwards, which shows
        // that the element is replaced and not merged with the new contact.
        AddressBook[1].GruppoZero = true;
        QVERIFY(Modulo1::ParseVCard(card({"N:Verdi;Gino"}), 1, 42, false));
        QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Verdi"));
        QCOMPARE(AddressBook.at(1).Pos, qint16(42));
        QVERIFY(!AddressBook.at(1).GruppoZero); // replaced whole
        QCOMPARE(ParsedContact.Nome, QStringLiteral("Gino"));
        // With the last argument true, index 7 is not used, so it does not matter that the book
        // has two elements; Verdi stays where he was.
        QVERIFY(Modulo1::ParseVCard(card({"N:Neri"}), 7, 1, true)); // parse only: no element needed
        QCOMPARE(ParsedContact.Cognome, QStringLiteral("Neri"));
        QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Verdi"));
        // With storing asked for, the same index makes the call fail, and the book is not made
        // longer to fit it.
        QVERIFY(!Modulo1::ParseVCard(card({"N:Neri"}), 7, 1, false)); // no such element
        QCOMPARE(AddressBook.size(), 2);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVCardCodec)
#include "tst_vcard_codec.moc"
