// The phone's own address-book database: one contact's record in both
// layouts byte for byte, the pair of data and index files, the address
// book opened from and saved to such a pair, and files that are cut short,
// filled with 0xFF or otherwise hostile.

#include "addressbook/address_book.h"
#include "addressbook/contact_record.h"
#include "addressbook/phone_address_book.h"
#include "addressbook/phone_address_book_files.h"
#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Put into PhoneModel by init(), so that each test starts with the same model.
constexpr int S45 = 5;
// Fifteen characters, the same size as the stamp a new Contatto gives itself. A record stores it
// with a closing zero byte, 16 bytes in all, and numberRules() counts back over those 16 to find
// the types.
const QString Stamp = QStringLiteral("20040305T101500");

// Blanks are dropped before decoding, so expected bytes can be laid out in groups and split over
// adjacent string literals with no separator at the joins.
QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// A file that can't be opened gives an empty array, the same as an empty file. Comparisons against
// non-empty bytes therefore fail when the file is missing; a test that needs absence itself asks
// QFile::exists().
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. QVERIFY returns from this helper alone: if the open fails the
// test is marked as failed, but its caller still runs on to its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Test files go in the program folder because proposedIndexFile() falls back to that folder too,
// so its results can be compared with inHome("7F02.adr").
QString inHome(const QString &name)
{
    return QDir(AppPaths::programFolder()).filePath(name);
}

// The fixed stamp makes two contacts built from the same arguments encode to the same bytes.
// Verzion picks the layout GetRecord() writes: 19 has 19 fields, 20 adds a four-character tag.
Contatto contact(const QString &nome, const QString &cognome, quint8 layout)
{
    Contatto c;
    c.setNome(nome);
    c.setCognome(cognome);
    c.setTimeStamp(Stamp);
    c.Verzion = layout;
    return c;
}

// GetRecord() fills the array and also returns a length; the two must agree, as offsets in the
// index depend on it. On a mismatch the text returned here takes the place of the record, so the
// caller's comparison shows the cause.
QByteArray recordOf(const Contatto &c)
{
    QByteArray rec;
    const int length = c.GetRecord(rec);
    if (length != rec.size())
        return QByteArray("length mismatch");
    return rec;
}

// A pair of files holding the given records (index entries in order, each
// with its status byte).
struct Pair {
    // Header first, then the records one after another without gaps.
    QByteArray data;
    QByteArray index;
};

// Builds a pair independently of Salva(), so reading can be tested with counts and states that
// saving would not produce. A negative count means the true number of records; entries past the
// end of status get 0, a live contact.
Pair pairOf(quint8 layout, const QList<QByteArray> &records, int count = -1, const QList<quint8> &status = {})
{
    Pair p;
    p.data = PhoneAddressBook::header(layout, count < 0 ? int(records.size()) : count);
    for (int i = 0; i < records.size(); ++i) {
        // Taken before the record is appended, so it is the record's own start, counted from the
        // beginning of the data file. The first is 48 (0x30) in layout 19 and 50 (0x32) in layout
        // 20, the size of the header.
        const int offset = int(p.data.size());
        // Three bytes, low byte first; the fourth byte of the entry is the status. An offset of
        // 169 becomes A9 00 00.
        p.index.append(char(offset & 0xFF)).append(char(offset >> 8 & 0xFF)).append(char(offset >> 16 & 0xFF));
        p.index.append(char(i < status.size() ? status.at(i) : 0));
        p.data += records.at(i);
    }
    return p;
}

// What a load gave: its result, one "Nome/Cognome" text per place in the book, and the index
// entries reported as bad. A contact without a last name shows as "Bruno/", a place without a
// contact as "-".
struct Load {
    bool ok = false;
    QStringList names;
    QList<int> badEntries;
};

// Uses the same two file names for both layouts, since the layout is read from the first data byte
// and not from the name. The files stay on disk afterwards, and fuzzedPairsNeverCrash() reads them
// a second time.
Load load(const Pair &p)
{
    writeFile(inHome("5F02.adr"), p.data);
    writeFile(inHome("7F02.adr"), p.index);
    RubricaIndirizzi book;
    Load out;
    // Set before Carica(), which makes the calls while it reads. The lambda refers to out, which
    // is fine because book lives no longer than this function.
    book.badRecord = [&](int entry) { out.badEntries << entry; };
    out.ok = book.Carica(inHome("5F02.adr"), inHome("7F02.adr"));
    for (int i = 0; i < book.Totale(); ++i)
        out.names << (book.Item(i) ? book.Item(i)->Nome() + u'/' + book.Item(i)->Cognome() : QStringLiteral("-"));
    return out;
}

// The middle contact has no last name, so each set holds a record with the 0x77 mark between two
// without it.
QList<QByteArray> threeRecords(quint8 layout)
{
    return {recordOf(contact("Anna", "Rossi", layout)), recordOf(contact("Bruno", "", layout)),
            recordOf(contact("Carla", "Verdi", layout))};
}

} // namespace

// Qt Test runs the private slots in order and calls init() before each test and each data row. A
// slot ending in _data supplies the rows for the slot of the same name. The tests build up in
// layers: single records through GetRecord() and Init(), pairs through Carica() and Salva(),
// damaged pairs, and last the global AddressBook through PhoneAddressBookFiles. An error low down
// therefore tends to show in several later groups; start with the first failure.
class TestContactFiles : public QObject
{
    Q_OBJECT

private slots:
    // The model is set after the reset, so the reset can't overwrite it.
    void init()
    {
        TestSupport::resetProgramState();
        PhoneModel = S45;
    }

    // --- One record ------------------------------------------------------------

    void emptyContactRecord_data()
    {
        // The lengths add up as table 38, six texts 12, block 18, three short texts 3, numbers 4,
        // types 4 and stamp 16, which gives 95. Layout 20 has 2 more table bytes and a 4-byte tag:
        // 101.
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("length");
        QTest::newRow("layout 19") << 19 << 95;
        QTest::newRow("layout 20") << 20 << 101;
    }

    // Fixes the order and the smallest size of the fields. The record starts with a table of
    // two-byte lengths, low byte first, and the fields follow in table order; empty fields still
    // take up their terminator.
    void emptyContactRecord()
    {
        QFETCH(int, layout);
        QFETCH(int, length);
        const QByteArray rec = recordOf(contact("", "", quint8(layout)));
        QCOMPARE(rec.size(), length);
        // Two bytes per field: 19 fields or 20. The lengths do not include the table itself.
        const int table = layout == 19 ? 38 : 40;
        QByteArray expected = layout == 19
            ? hex("02 00 02 00 02 00 02 00 02 00 02 00 12 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 10 00")
            : hex("02 00 02 00 02 00 02 00 02 00 02 00 12 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 01 00 10 00 04 00");
        QCOMPARE(expected.size(), table);
        // An empty 16-bit text is just its two-byte terminator, hence length 02 00 in the table.
        expected += QByteArray(12, '\0');                                       // six empty 16-bit texts
        // The two 77 bytes sit at positions 14 and 15 of the 18-byte block and mark a contact
        // whose last name is empty.
        expected += hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 77 77 00 00"); // block: group 0, no last name
        expected += QByteArray(3, '\0');                                        // e-mail, URL, post code
        // An empty number is a single FF. A type is also FF (255) until a number has been set, so
        // the two groups look alike here.
        expected += hex("FF FF FF FF FF FF FF FF");                             // four numbers, four types
        expected += Stamp.toLatin1() + '\0';
        if (layout == 20)
            expected += "K6--";
        QCOMPARE(rec.toHex(' '), expected.toHex(' '));
    }

    // With no last name, the first name is written in its place and the 77 77 mark tells the
    // reader to give back an empty one. The plus is not stored as a digit: it becomes type 145
    // (0x91), and NumCell() puts it back in front.
    void firstNameOnlyWithInternationalMobile()
    {
        Contatto c = contact("Anna", "", 19);
        c.setNumCell("+391");
        QCOMPARE(c.storedNumber(Contatto::Cell), QStringLiteral("391"));
        QCOMPARE(c.numberType(Contatto::Cell), Contatto::International);
        // "Anna" takes 4 x 2 + 2 = 10 bytes, hence 0A 00 twice. Digits go two to a byte with the
        // first in the low half: 3 and 9 give 93, and the odd 1 is filled up with F to F1, so the
        // mobile field has length 2.
        const QByteArray expected =
            hex("0A 00 0A 00 02 00 02 00 02 00 02 00 12 00 01 00 01 00 01 00 01 00 01 00 02 00 01 00 01 00 01 00 01 00 01 00 10 00"
                "41 00 6E 00 6E 00 61 00 00 00"                          // Anna
                "41 00 6E 00 6E 00 61 00 00 00"                          // Anna again for the last name
                "00 00 00 00 00 00 00 00"
                "00 00 41 00 6E 00 6E 00 61 00 00 00 00 00 77 77 00 00" // block
                "00 00 00"
                "FF FF 93 F1 FF"                                        // home, office, mobile 391, fax
                "FF FF 91 FF")
            + Stamp.toLatin1() + '\0';
        const QByteArray rec = recordOf(c);
        QCOMPARE(rec.toHex(' '), expected.toHex(' '));

        // Init() is given the layout and the record's start; the contact takes its Verzion from
        // that argument.
        Contatto back;
        QVERIFY(back.Init(rec, 19, 0));
        QCOMPARE(back.Nome(), QStringLiteral("Anna"));
        QCOMPARE(back.Cognome(), QString());
        QCOMPARE(back.NumCell(), QStringLiteral("+391"));
        QCOMPARE(back.TimeStamp(), Stamp);
        QCOMPARE(back.Verzion, quint8(19));
    }

    // The block has room for six characters of the name, here "Bartol", while the full name stays
    // in field 1. Reading must take the last name from field 1, or ten characters would come back
    // as six.
    void longLastNameIsCutInTheBlockOnly()
    {
        const Contatto c = contact("Anna", "Bartolomei", 19);
        const QByteArray rec = recordOf(c);
        // Table 38, Anna 4 x 2 + 2 = 10, Bartolomei 10 x 2 + 2 = 22 and four empty texts of 2
        // bytes put the block at 78.
        const int block = 38 + 10 + 22 + 8; // Anna, Bartolomei, four empty texts
        QCOMPARE(rec.mid(block, 18).toHex(' '),
                 hex("00 00 42 00 61 00 72 00 74 00 6F 00 6C 00 00 00 00 00").toHex(' '));
        Contatto back;
        QVERIFY(back.Init(rec, 19, 0));
        QCOMPARE(back.Cognome(), QStringLiteral("Bartolomei"));
    }

    // Types are 129 for a plain number, 145 after a leading plus and 255 when none was set. In
    // storage * is A and # is B. An odd count of digits is closed by the F in the last half byte,
    // an even count needs a whole FF: "123" ends in F3, "1234" in 43 FF. So "39*1#" pairs up as
    // 93, 1A, FB.
    void numberRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("123") << "123" << "123" << 129 << "123" << hex("21 F3");
        QTest::newRow("1234") << "1234" << "1234" << 129 << "1234" << hex("21 43 FF");
        QTest::newRow("*21#") << "*21#" << "A21B" << 129 << "*21#" << hex("2A B1 FF");
        QTest::newRow("39*1#") << "39*1#" << "39A1B" << 129 << "39*1#" << hex("93 1A FB");
        QTest::newRow("lone plus") << "+" << "" << 145 << "+" << hex("FF");
        QTest::newRow("never set") << "" << "" << 255 << "" << hex("FF");
        QTest::newRow("blanks dropped") << "+39 02 123" << "3902123" << 145 << "+3902123" << hex("93 20 21 F3");
    }

    // Checks each rule four ways: the stored digits, the type, the text shown and the bytes, then
    // the text again after a round trip. The fax is used because it is the last of the four
    // numbers.
    void numberRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, type);
        QFETCH(QString, shown);
        QFETCH(QByteArray, encoded);
        Contatto c = contact("A", "B", 19);
        c.setNumFax(typed);
        QCOMPARE(c.storedNumber(Contatto::Fax), stored);
        QCOMPARE(int(c.numberType(Contatto::Fax)), type);
        QCOMPARE(c.NumFax(), shown);
        const QByteArray rec = recordOf(c);
        // The fax number is field 13; its bytes end right before the four types.
        const int faxLength = quint8(rec.at(26));
        QCOMPARE(faxLength, encoded.size());
        // Counted from the end: 16 bytes of stamp and its zero, then four one-byte types. This
        // holds for layout 19; in layout 20 the tag would follow the stamp and shift it by 4. The
        // fax type is the last of the four.
        const int typesAt = rec.size() - 16 - 4;
        QCOMPARE(rec.mid(typesAt - faxLength, faxLength).toHex(' '), encoded.toHex(' '));
        QCOMPARE(quint8(rec.at(typesAt + 3)), quint8(type));
        Contatto back;
        QVERIFY(back.Init(rec, 19, 0));
        QCOMPARE(back.NumFax(), shown);
    }

    // Clearing a number removes its digits but leaves type 145, so it reads "+" and not the empty
    // text of a number that was never set.
    void emptyNumberKeepsItsType()
    {
        Contatto c;
        c.setNumTelefono("+3902");
        c.setNumTelefono("");
        QCOMPARE(c.numberType(Contatto::Telefono), Contatto::International);
        QCOMPARE(c.NumTelefono(), QStringLiteral("+"));
    }

    // The tag field has a fixed length and no terminator, so short values are filled up with
    // blanks and long ones cut. It is the last field of a layout 20 record.
    void tagIsAlwaysFourCharacters()
    {
        Contatto c = contact("A", "B", 20);
        c.setXXX("ab");
        QCOMPARE(c.XXX(), QStringLiteral("ab  "));
        QVERIFY(recordOf(c).endsWith("ab  "));
        c.setXXX("abcdef");
        QCOMPARE(c.XXX(), QStringLiteral("abcd"));
        QCOMPARE(Contatto().XXX(), QStringLiteral("K6--"));
        QCOMPARE(Contatto().TimeStamp().size(), 15);
        QCOMPARE(Contatto().TimeStamp().at(8), u'T');
    }

    // The same Contatto is read into twice, so this also shows that the "X" of the first record
    // does not survive the second Init().
    void emptyLastNameReadsEmptyWithoutTheMark()
    {
        // A record whose field 1 is empty (2 bytes) and whose block has no
        // 0x77 marker still reads with an empty last name.
        QByteArray rec = recordOf(contact("Anna", "X", 19));
        Contatto back;
        QVERIFY(back.Init(rec, 19, 0));
        QCOMPARE(back.Cognome(), QStringLiteral("X"));
        rec = recordOf(contact("", "", 19));
        // 38 for the table and 12 for six empty texts lead to the block; 14 more is the first of
        // its two mark bytes, at 64 in the record.
        rec[38 + 12 + 14] = 0; // the marker gone
        QVERIFY(back.Init(rec, 19, 0));
        QCOMPARE(back.Cognome(), QString());
    }

    // The limits keep each field length within one byte. 126 characters need 126 x 2 + 2 = 254
    // bytes, and one more would make 256. 508 digits pack into 254 bytes and the closing FF makes
    // 255. The cut record must still read back, at the shortened sizes.
    void overlongFieldsAreCut()
    {
        Contatto c = contact(QString(200, u'n'), "", 19);
        c.setEmail(QString(300, u'e'));
        c.setNumCell(QString(600, u'1'));
        const QByteArray rec = recordOf(c);
        QCOMPARE(quint8(rec.at(0)), quint8(254));  // 126 characters
        QCOMPARE(quint8(rec.at(14)), quint8(255)); // 254 characters and the 0
        QCOMPARE(quint8(rec.at(24)), quint8(255)); // 508 digits
        Contatto back;
        QVERIFY(back.Init(rec, 19, 0));
        QCOMPARE(back.Nome().size(), 126);
        QCOMPARE(back.email().size(), 254);
        QCOMPARE(back.storedNumber(Contatto::Cell).size(), 508);
    }

    // Numbers appear here as stored, without the plus and with A for *, so "+39*1" prints as 39A1.
    // The VIP line prints the group byte as a decimal number: the character '1' is 49.
    void textOfAContact()
    {
        Contatto c = contact("Anna", "Rossi", 19);
        c.setNumCell("+39*1");
        c.setGruppo(RubricaIndirizzi::GroupVip);
        QCOMPARE(c.ToString(), QStringLiteral("Cognome: Rossi\r\nNome: \tAnna\r\nDitta: \t\r\nVia: \t\r\nCittà: \t\r\n"
                                              "Paese: \t\r\nCAP: \t\r\nemail: \t\r\nURL: \t\r\nTel: \t\r\nUff: \t\r\n"
                                              "Cell: \t39A1\r\nFax: \t\r\nVIP: \t49\r\nTimeStamp: 20040305T101500\r\n"));
    }

    // Init() returns false when the table or a field up to the types lies outside the data, when
    // the layout is unknown or when the start is negative. The tag may be incomplete: "K6" is then
    // filled up with blanks to four characters.
    void initRefusesBytesOutsideTheData()
    {
        const QByteArray rec = recordOf(contact("Anna", "Rossi", 20));
        Contatto c;
        QVERIFY(!c.Init(rec, 20, rec.size()));
        QVERIFY(!c.Init(rec.left(30), 20, 0));         // the table cut
        QVERIFY(!c.Init(rec.left(rec.size() - 30), 20, 0)); // the types cut
        QVERIFY(!c.Init(rec, 21, 0));
        QVERIFY(!c.Init(rec, 20, -5));
        // Only the tag cut: read as far as the data goes.
        QVERIFY(c.Init(rec.left(rec.size() - 2), 20, 0));
        QCOMPARE(c.XXX(), QStringLiteral("K6  "));
    }

    // --- The pair of files -------------------------------------------------------

    void savingOneContact_data()
    {
        // The first byte is the layout and bytes 2 and 3 are the count. Byte 8 is 1 in layout 19
        // and 0 in layout 20. The index points just past the header: 10 + 38 = 48 (0x30) or 10 +
        // 40 = 50 (0x32).
        QTest::addColumn<int>("layout");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("index");
        QTest::newRow("layout 19") << 19 << hex("13 00 01 00 00 00 00 00 01 00") << hex("30 00 00 00");
        QTest::newRow("layout 20") << 20 << hex("14 00 01 00 00 00 00 00 00 00") << hex("32 00 00 00");
    }

    // Compares the file in three parts: the 10-byte head, two descriptor bytes for each field, and
    // the record, which must equal what GetRecord() gives for the same contact.
    void savingOneContact()
    {
        QFETCH(int, layout);
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, index);
        RubricaIndirizzi book;
        book.Alloca(1);
        book.SetItem(0, "Anna", "Rossi", "", "", "", "", "", "", "", "", "", "+391", "", false, false, quint8(layout));
        // Replaced by the fixed stamp; otherwise the record could not match the one built by
        // contact().
        book.Item(0)->setTimeStamp(Stamp);
        QVERIFY(book.Salva(inHome("5F02.adr"), inHome("7F02.adr")));
        const QByteArray data = readFile(inHome("5F02.adr"));
        const QByteArray descriptors =
            hex("13 01 93 01 13 01 93 02 13 01 13 01 93 00 4A 01 0A 02 4A 00 A9 00 A9 00 A9 00 A9 00 08 00 08 00 08 00 08 00 82 00")
            + (layout == 20 ? hex("24 00") : QByteArray());
        QCOMPARE(data.left(head.size() + descriptors.size()).toHex(' '), (head + descriptors).toHex(' '));
        Contatto expected = contact("Anna", "Rossi", quint8(layout));
        expected.setNumCell("+391");
        // SetItem() was given neither VIP nor group zero, which makes the group GroupOther, so the
        // expected contact needs it too.
        expected.setGruppo(RubricaIndirizzi::GroupOther);
        QCOMPARE(data.mid(head.size() + descriptors.size()).toHex(' '), recordOf(expected).toHex(' '));
        QCOMPARE(readFile(inHome("7F02.adr")).toHex(' '), index.toHex(' '));
    }

    // Offsets count from the start of the file, header included: the second record begins at 50
    // plus the length of the first.
    void secondIndexEntryFollowsTheFirstRecord()
    {
        RubricaIndirizzi book;
        book.Alloca(2);
        book.SetItem(0, "Anna", "Rossi", "", "", "", "", "", "", "", "", "", "", "", false, false, 20);
        book.SetItem(1, "Bruno", "", "", "", "", "", "", "", "", "", "", "", "", true, false, 20);
        QVERIFY(book.Salva(inHome("5F03.adr"), inHome("7F03.adr")));
        QByteArray first;
        const int length = book.Item(0)->GetRecord(first);
        const QByteArray index = readFile(inHome("7F03.adr"));
        QCOMPARE(index.size(), 8);
        QCOMPARE(index.left(4).toHex(' '), hex("32 00 00 00").toHex(' '));
        const int second = quint8(index.at(4)) | quint8(index.at(5)) << 8 | quint8(index.at(6)) << 16;
        QCOMPARE(second, 50 + length);
        QCOMPARE(quint8(index.at(7)), quint8(0));
    }

    // 300 is 0x012C, so both bytes are in use. 200 is 0xC8, a low byte above 127 that would give a
    // wrong count if it were extended with its sign.
    void countBytes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("300") << 300 << hex("2C 01");
        QTest::newRow("200") << 200 << hex("C8 00");
    }

    void countBytes()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, bytes);
        RubricaIndirizzi book;
        book.Alloca(count);
        for (int i = 0; i < count; ++i)
            book.SetItem(i, QString::number(i), "", "", "", "", "", "", "", "", "", "", "", "", false, true, 19);
        QVERIFY(book.Salva(inHome("5F02.adr"), inHome("7F02.adr")));
        QCOMPARE(readFile(inHome("5F02.adr")).mid(2, 2).toHex(' '), bytes.toHex(' '));
        QCOMPARE(readFile(inHome("7F02.adr")).size(), 4 * count);
    }

    // Alloca() makes places without contacts and SetItem() fills them. Shrinking to 2 keeps the
    // two filled places and drops the three empty ones, after which the book can be saved.
    void allocateThenShrink()
    {
        RubricaIndirizzi book;
        book.Alloca(5);
        book.SetItem(0, "Anna", "", "", "", "", "", "", "", "", "", "", "", "", false, false, 19);
        book.SetItem(1, "Bruno", "", "", "", "", "", "", "", "", "", "", "", "", false, false, 19);
        book.ReAlloca(2);
        QCOMPARE(book.Totale(), qint16(2));
        QCOMPARE(book.Item(1)->XXX(), QStringLiteral("K6--"));
        QCOMPARE(book.Item(1)->TimeStamp().size(), 15);
        QVERIFY(book.Salva(inHome("5F02.adr"), inHome("7F02.adr")));
        const Load back = load({readFile(inHome("5F02.adr")), readFile(inHome("7F02.adr"))});
        QVERIFY(back.ok);
        QCOMPARE(back.names, (QStringList{"Anna/", "Bruno/"}));
        // Growing adds places without a contact: such a collection is not written.
        book.ReAlloca(3);
        QVERIFY(!book.Item(2));
        QVERIFY(!book.Salva(inHome("5F02b.adr"), inHome("7F02b.adr")));
        // The refusal comes before a data file is created.
        QVERIFY(!QFile::exists(inHome("5F02b.adr")));
        // Counts below 1 change nothing.
        book.Alloca(0);
        book.ReAlloca(-1);
        QCOMPARE(book.Totale(), qint16(3));
        QVERIFY(!RubricaIndirizzi().Salva(inHome("5F02c.adr"), inHome("7F02c.adr")));
    }

    // The group is stored as a digit character, not as the numbers 0 to 2, and VIP wins when both
    // flags are set.
    void setItemGroupByte_data()
    {
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("zero");
        QTest::addColumn<int>("group");
        QTest::newRow("VIP") << true << false << int('1');
        QTest::newRow("VIP and group zero") << true << true << int('1');
        QTest::newRow("group zero") << false << true << int('0');
        QTest::newRow("neither") << false << false << int('2');
    }

    // SetItem() also sets the layout of the whole book. A place outside the book must leave that
    // untouched, otherwise the refused call would change how the others are saved.
    void setItemGroupByte()
    {
        QFETCH(bool, vip);
        QFETCH(bool, zero);
        QFETCH(int, group);
        RubricaIndirizzi book;
        book.Alloca(1);
        book.SetItem(0, "A", "", "", "", "", "", "", "", "", "", "", "", "", vip, zero, 20);
        QCOMPARE(int(book.Item(0)->Gruppo()), group);
        QCOMPARE(book.Item(0)->Verzion, quint8(20));
        QCOMPARE(book.layout(), quint8(20));
        book.SetItem(5, "B", "", "", "", "", "", "", "", "", "", "", "", "", vip, zero, 19); // outside: nothing
        QCOMPARE(book.layout(), quint8(20));
    }

    // Dead entries are passed over quietly and not reported as bad. The header still says 3 while
    // two are live, so a count higher than the live entries is accepted.
    void readingSkipsDeadEntries()
    {
        const Load back = load(pairOf(19, threeRecords(19), 3, {0, 0x80, 0}));
        QVERIFY(back.ok);
        QCOMPARE(back.names, (QStringList{"Anna/Rossi", "Carla/Verdi"}));
        QVERIFY(back.badEntries.isEmpty());
        // Any status other than 0xFF and 0x80 is a contact.
        QCOMPARE(load(pairOf(19, threeRecords(19), 3, {7, 0xFF, 1})).names, (QStringList{"Anna/Rossi", "Carla/Verdi"}));
    }

    // Changing the low and high offset bytes of entry 1 moves it from 169 to 0x7F00F0, about 8.3
    // million. That contact is lost and reported by its index position, and the reading goes on
    // with the next.
    void entryBeyondTheDataCostsOneContact()
    {
        Pair p = pairOf(20, threeRecords(20));
        p.index[4] = char(0xF0); // the second entry points far beyond the end
        p.index[6] = char(0x7F);
        const Load back = load(p);
        QVERIFY(back.ok);
        QCOMPARE(back.names, (QStringList{"Anna/Rossi", "Carla/Verdi"}));
        QCOMPARE(back.badEntries, QList<int>{1});
    }

    // No badRecord function is set here, so the error goes to the prompts. The high byte 0x40
    // moves the first entry to 0x400030.
    void badRecordIsShownToTheUser()
    {
        Pair p = pairOf(19, threeRecords(19));
        p.index[2] = char(0x40);
        writeFile(inHome("5F02.adr"), p.data);
        writeFile(inHome("7F02.adr"), p.index);
        Prompts::ScriptedPrompts prompts;
        RubricaIndirizzi book;
        QVERIFY(book.Carica(inHome("5F02.adr"), inHome("7F02.adr")));
        QCOMPARE(book.Totale(), qint16(2));
        QCOMPARE(prompts.messages(), QStringList{"Err load contatto"});
        QCOMPARE(prompts.shown.first().icon, Prompts::Icon::None);
    }

    // 29 of 30 entries point beyond the data. Messages stop at MaxShownErrors, but reading does
    // not: the one good contact is still loaded and the result is true.
    void manyBadRecordsAreNotAFloodOfMessages()
    {
        QList<QByteArray> records(30, recordOf(contact("A", "B", 19)));
        Pair p = pairOf(19, records);
        for (int e = 1; e < 30; ++e)
            p.index[4 * e + 2] = char(0x50);
        writeFile(inHome("5F02.adr"), p.data);
        writeFile(inHome("7F02.adr"), p.index);
        Prompts::ScriptedPrompts prompts;
        RubricaIndirizzi book;
        QVERIFY(book.Carica(inHome("5F02.adr"), inHome("7F02.adr")));
        QCOMPARE(book.Totale(), qint16(1));
        QCOMPARE(prompts.messages().size(), RubricaIndirizzi::MaxShownErrors);
    }

    // Each row changes one thing in a pair that would load, apart from the row filled with 0xFF.
    void pairsThatDoNotLoad_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("index");
        const Pair good = pairOf(19, threeRecords(19));
        Pair zero = good;
        zero.data[2] = 0;
        QTest::newRow("count 0") << zero.data << zero.index;
        Pair negative = good;
        // The count becomes 0x8003, 32771, which does not fit the qint16 that Totale() returns.
        negative.data[3] = char(0x80);
        QTest::newRow("count above 32767") << negative.data << negative.index;
        const Pair dead = pairOf(19, threeRecords(19), 3, {0xFF, 0x80, 0xFF});
        QTest::newRow("only dead entries") << dead.data << dead.index;
        // A count of 2 against three live entries is refused, whereas a count above the live
        // entries is not.
        const Pair small = pairOf(19, threeRecords(19), 2);
        QTest::newRow("more live entries than the count") << small.data << small.index;
        Pair layout = good;
        layout.data[0] = char(0xFF);
        QTest::newRow("unknown layout") << layout.data << layout.index;
        QTest::newRow("empty data file") << QByteArray() << good.index;
        QTest::newRow("empty index") << good.data << QByteArray();
        QTest::newRow("all 0xFF") << QByteArray(4096, char(0xFF)) << QByteArray(400, char(0xFF));
        // With 0x30 as high byte each offset is beyond 3 million. Losing single contacts is
        // tolerated, but a load that yields none at all fails.
        Pair unreadable = good;
        for (int e = 0; e < 3; ++e)
            unreadable.index[4 * e + 2] = char(0x30);
        QTest::newRow("no record readable") << unreadable.data << unreadable.index;
    }

    void pairsThatDoNotLoad()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, index);
        QVERIFY(!load({data, index}).ok);
    }

    // Both a missing pair and a missing index alone must fail. The empty function stands in for
    // the messages, as these cases have no scripted prompts.
    void missingFilesDoNotLoad()
    {
        RubricaIndirizzi book;
        book.badRecord = [](int) {};
        QVERIFY(!book.Carica(inHome("none5F02.adr"), inHome("none7F02.adr")));
        writeFile(inHome("5F02.adr"), pairOf(19, threeRecords(19)).data);
        QVERIFY(!book.Carica(inHome("5F02.adr"), inHome("none7F02.adr")));
    }

    // 14 bytes hold three whole entries of 4; the 2 left over are dropped without making the load
    // fail.
    void partialLastIndexEntryIsIgnored()
    {
        Pair p = pairOf(19, threeRecords(19));
        p.index += hex("30 00");
        QCOMPARE(load(p).names.size(), 3);
    }

    void loadThenSaveIsByteIdentical_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("layout 19") << 19;
        QTest::newRow("layout 20") << 20;
    }

    // The fourth contact fills the remaining fields, with numbers of odd and even length, a plus,
    // * and #, so nothing may be lost or normalised on the way. Identity holds because the pair
    // has live entries only and packs its records in index order, just as Salva() does.
    void loadThenSaveIsByteIdentical()
    {
        QFETCH(int, layout);
        const quint8 l = quint8(layout);
        QList<QByteArray> records = threeRecords(l);
        Contatto full = contact("Dario", "Bianchi", l);
        full.setDitta("Ditta Srl");
        full.setVia("Via Roma 1");
        full.setCitta("Milano");
        full.setPaese("Italia");
        full.setEmail("dario@example.org");
        full.setURL("http://example.org");
        full.setCAP("20100");
        full.setNumTelefono("+39021234");
        full.setNumUfficio("0212*5#");
        full.setNumCell("3331234567");
        full.setNumFax("+3902");
        full.setGruppo(RubricaIndirizzi::GroupVip);
        full.setXXX("AB12");
        records << recordOf(full);
        const Pair p = pairOf(l, records);
        writeFile(inHome("5F02.adr"), p.data);
        writeFile(inHome("7F02.adr"), p.index);
        RubricaIndirizzi book;
        QVERIFY(book.Carica(inHome("5F02.adr"), inHome("7F02.adr")));
        QCOMPARE(book.Totale(), qint16(4));
        QCOMPARE(book.layout(), l);
        QVERIFY(book.Salva(inHome("copy5F.adr"), inHome("copy7F.adr")));
        QCOMPARE(readFile(inHome("copy5F.adr")).toHex(' '), p.data.toHex(' '));
        QCOMPARE(readFile(inHome("copy7F.adr")).toHex(' '), p.index.toHex(' '));
    }

    // Data and index belong together: new data beside an old index would leave offsets that point
    // into the wrong places. A failure on either path must therefore leave both files as they
    // were.
    void failedSaveKeepsTheOldFiles()
    {
        writeFile(inHome("5F02.adr"), "old data");
        writeFile(inHome("7F02.adr"), "old index");
        RubricaIndirizzi book;
        book.Alloca(1);
        book.SetItem(0, "A", "", "", "", "", "", "", "", "", "", "", "", "", false, false, 19);
        // The index cannot be written (its folder does not exist): neither file changes.
        QVERIFY(!book.Salva(inHome("5F02.adr"), inHome("missing/7F02.adr")));
        QCOMPARE(readFile(inHome("5F02.adr")), QByteArray("old data"));
        // One path for both files is refused.
        QVERIFY(!book.Salva(inHome("5F02.adr"), inHome("5F02.adr")));
        QCOMPARE(readFile(inHome("5F02.adr")), QByteArray("old data"));
        QCOMPARE(readFile(inHome("7F02.adr")), QByteArray("old index"));
    }

    // --- Hostile files -----------------------------------------------------------

    void truncatedPairsNeverCrash()
    {
        const Pair p = pairOf(20, threeRecords(20));
        for (int cut = 0; cut <= p.data.size(); cut += 3) {
            const Load back = load({p.data.left(cut), p.index});
            QVERIFY(back.names.size() <= 3);
            QCOMPARE(back.ok, !back.names.isEmpty());
        }
        for (int cut = 0; cut <= p.index.size(); ++cut)
            QVERIFY(load({p.data, p.index.left(cut)}).names.size() == cut / 4);
    }

    // Runs for 1.5 seconds unless the environment variable asks for more. The generator has a
    // fixed seed, so the changes come in the same order each run; how many are tried depends on
    // the machine's speed.
    void fuzzedPairsNeverCrash()
    {
        const qint64 budget = qEnvironmentVariableIntValue("MARENTIX_FUZZ_SECONDS") > 0
            ? 1000 * qEnvironmentVariableIntValue("MARENTIX_FUZZ_SECONDS")
            : 1500;
        const Pair seed = pairOf(19, threeRecords(19) + QList<QByteArray>{recordOf(contact("Eva", "Neri", 19))});
        const Pair seed20 = pairOf(20, threeRecords(20));
        QRandomGenerator rng(33);
        QElapsedTimer clock;
        clock.start();
        int rounds = 0;
        int loaded = 0;
        while (clock.elapsed() < budget) {
            Pair p = rounds % 2 ? seed : seed20;
            // A reference into p, so the changes below reach the pair that is loaded. On average
            // one round in four damages the index, the others the data.
            QByteArray &target = rng.bounded(4) == 0 ? p.index : p.data;
            const int changes = 1 + int(rng.bounded(8));
            // A cut at position 0 can empty the array, and there would then be no position left to
            // choose, so the loop stops early.
            for (int k = 0; k < changes && !target.isEmpty(); ++k) {
                const int at = int(rng.bounded(target.size()));
                switch (rng.bounded(4)) {
                case 0: target[at] = char(rng.bounded(256)); break;
                case 1: target[at] = char(0xFF); break;
                case 2: target.truncate(at); break;
                // Inserting up to 39 bytes shifts what follows, so intact offsets now lead into
                // the middle of records.
                default: target.insert(at, QByteArray(int(rng.bounded(40)), char(rng.bounded(256)))); break;
                }
            }
            const Load back = load(p);
            if (back.ok) {
                ++loaded;
                // What loads can be written again.
                RubricaIndirizzi book;
                book.badRecord = [](int) {};
                // Reads again the files that load() has just written, as its own book is gone by
                // now. A pair that loaded must load a second time and be encodable, however odd
                // its contents.
                QVERIFY(book.Carica(inHome("5F02.adr"), inHome("7F02.adr")));
                QVERIFY(book.encode().has_value());
            }
            ++rounds;
        }
        qInfo("%d mutated pairs, %d loaded", rounds, loaded);
        // Guards against a run that passes because it hardly tested anything.
        QVERIFY(rounds > 50);
    }

    // --- The address book opened from and saved to a pair -----------------------

    void proposedIndexFileAndLayout()
    {
        QCOMPARE(PhoneAddressBookFiles::proposedIndexFile("/home/u/phone/5F02.adr"),
                 QStringLiteral("/home/u/phone/7F02.adr"));
        // Only the file's name is changed, never a folder that holds "5F".
        QCOMPARE(PhoneAddressBookFiles::proposedIndexFile("/home/u/5Fx/5F03.adr"),
                 QStringLiteral("/home/u/5Fx/7F03.adr"));
        QCOMPARE(PhoneAddressBookFiles::proposedIndexFile("/home/u/5F-old/book.adr"), inHome("7F02.adr"));
        QCOMPARE(PhoneAddressBookFiles::proposedIndexFile("/home/u/contacts.adr"), inHome("7F02.adr"));
        QCOMPARE(PhoneAddressBookFiles::layoutFor("/x/5F03.adr"), quint8(20));
        QCOMPARE(PhoneAddressBookFiles::layoutFor("/x/5F02.adr"), quint8(19));
        QCOMPARE(PhoneAddressBookFiles::layoutFor("/x/book.adr"), quint8(19));
        QCOMPARE(PhoneAddressBookFiles::layoutFor("/x/5F03/5F02.adr"), quint8(19));
    }

    // Three contacts cover the three groups, which become two flags: VIP, GruppoZero, or neither.
    // Some fields change name on the way: Paese becomes Stato, Telefono becomes NumCasa and
    // Ufficio becomes NumLavoro.
    void openedPairFillsTheAddressBook()
    {
        Contatto a = contact("Anna", "Rossi", 19);
        a.setDitta("Acme");
        a.setVia("Via Po 3");
        a.setCitta("Torino");
        a.setPaese("Italia");
        a.setCAP("10100");
        a.setEmail("anna@example.org");
        a.setURL("example.org");
        a.setNumTelefono("+39011");
        a.setNumUfficio("011*2");
        a.setNumCell("+39333");
        a.setNumFax("0115");
        a.setGruppo(RubricaIndirizzi::GroupVip);
        Contatto b = contact("Bruno", "", 19);
        b.setGruppo(RubricaIndirizzi::GroupZero);
        Contatto c = contact("Carla", "", 19);
        c.setGruppo(RubricaIndirizzi::GroupOther);
        const Pair p = pairOf(19, {recordOf(a), recordOf(b), recordOf(c)});
        writeFile(inHome("5F02.adr"), p.data);
        writeFile(inHome("7F02.adr"), p.index);

        QVERIFY(PhoneAddressBookFiles::load(inHome("5F02.adr"), inHome("7F02.adr")));
        QCOMPARE(AddressBook.size(), 3);
        const AddressBookEntry &e = AddressBook.at(0);
        QCOMPARE(e.Pos, qint16(0));
        QCOMPARE(e.Nome, QStringLiteral("Anna"));
        QCOMPARE(e.Cognome, QStringLiteral("Rossi"));
        QCOMPARE(e.Ditta, QStringLiteral("Acme"));
        QCOMPARE(e.Via, QStringLiteral("Via Po 3"));
        QCOMPARE(e.Citta, QStringLiteral("Torino"));
        QCOMPARE(e.Stato, QStringLiteral("Italia"));
        QCOMPARE(e.CAP, QStringLiteral("10100"));
        QCOMPARE(e.Email, QStringLiteral("anna@example.org"));
        QCOMPARE(e.URL, QStringLiteral("example.org"));
        QCOMPARE(e.NumCasa, QStringLiteral("+39011"));
        QCOMPARE(e.NumLavoro, QStringLiteral("011*2"));
        QCOMPARE(e.NumCell, QStringLiteral("+39333"));
        QCOMPARE(e.NumFax, QStringLiteral("0115"));
        QVERIFY(e.VIP);
        QVERIFY(!e.GruppoZero);
        // The entry also carries a vCard stored as hex text, which has to be decoded before its
        // lines can be searched.
        QVERIFY(Modulo1::HexToText(e.VCardHex).contains(QStringLiteral("N:Rossi;Anna")));
        QVERIFY(Modulo1::HexToText(e.VCardHex).contains(QStringLiteral("CATEGORIES:VIP")));
        QCOMPARE(AddressBook.at(1).Pos, qint16(1));
        QVERIFY(!AddressBook.at(1).VIP);
        QVERIFY(AddressBook.at(1).GruppoZero);
        QVERIFY(!AddressBook.at(2).VIP);
        QVERIFY(!AddressBook.at(2).GruppoZero);
    }

    // The global list may be replaced only once a pair has been read successfully; a failed open
    // must not cost the user the contacts already there.
    void failedOpenLeavesTheAddressBook()
    {
        AddressBook = {AddressBookEntry{}};
        AddressBook[0].Nome = QStringLiteral("Kept");
        writeFile(inHome("5F02.adr"), QByteArray(100, char(0xFF)));
        writeFile(inHome("7F02.adr"), QByteArray(8, char(0xFF)));
        QVERIFY(!PhoneAddressBookFiles::load(inHome("5F02.adr"), inHome("7F02.adr")));
        QCOMPARE(AddressBook.size(), 1);
        QCOMPARE(AddressBook.at(0).Nome, QStringLiteral("Kept"));
    }

    // An entry is written when its Pos is not -1 and it has a first or last name that is more than
    // blanks. Anna and Bianchi keep the default Pos. The skipped entries close up, so Bianchi,
    // fourth in the list, becomes item 1 of the file.
    void savedAddressBookSkipsUnnamedContacts()
    {
        AddressBook.clear();
        AddressBookEntry a;
        a.Nome = QStringLiteral("Anna");
        a.VIP = true;
        a.NumCell = QStringLiteral("+39333");
        AddressBookEntry blank;
        blank.Pos = -1;
        blank.Cognome = QStringLiteral("   ");
        blank.Ditta = QStringLiteral("Only a company");
        AddressBookEntry b;
        b.Cognome = QStringLiteral("Bianchi");
        b.GruppoZero = true;
        // A contact deleted since the read keeps its name but is no contact.
        AddressBookEntry deleted;
        deleted.Pos = -1;
        deleted.Nome = QStringLiteral("Deleted");
        AddressBook << a << blank << deleted << b;

        QVERIFY(PhoneAddressBookFiles::save(inHome("5F03.adr"), inHome("7F03.adr")));
        const QByteArray data = readFile(inHome("5F03.adr"));
        // Layout 20 follows from the 5F03 in the file name.
        QCOMPARE(quint8(data.at(0)), quint8(20));
        QCOMPARE(quint8(data.at(2)), quint8(2));
        RubricaIndirizzi book;
        QVERIFY(book.Carica(inHome("5F03.adr"), inHome("7F03.adr")));
        QCOMPARE(book.Totale(), qint16(2));
        QCOMPARE(book.Item(0)->Nome(), QStringLiteral("Anna"));
        QCOMPARE(book.Item(0)->Gruppo(), RubricaIndirizzi::GroupVip);
        QCOMPARE(book.Item(0)->NumCell(), QStringLiteral("+39333"));
        QCOMPARE(book.Item(1)->Cognome(), QStringLiteral("Bianchi"));
        QCOMPARE(book.Item(1)->Gruppo(), RubricaIndirizzi::GroupZero);
    }

    // With no contact left after the skipping, saving reports failure and keeps the existing pair.
    // A phone number does not make up for a blank name.
    void nothingToSaveWritesNoFile()
    {
        writeFile(inHome("5F02.adr"), "old data");
        writeFile(inHome("7F02.adr"), "old index");
        AddressBook = {FreeAddressBookEntry()};
        QVERIFY(!PhoneAddressBookFiles::save(inHome("5F02.adr"), inHome("7F02.adr")));
        AddressBookEntry blank;
        blank.Nome = QStringLiteral("  ");
        blank.NumCell = QStringLiteral("123");
        AddressBook << blank;
        QVERIFY(!PhoneAddressBookFiles::save(inHome("5F02.adr"), inHome("7F02.adr")));
        QCOMPARE(readFile(inHome("5F02.adr")), QByteArray("old data"));
        QCOMPARE(readFile(inHome("7F02.adr")), QByteArray("old index"));
    }
};

// Runs on a core application without a GUI, so no display is needed; tests that expect messages
// take them from ScriptedPrompts.
QTEST_GUILESS_MAIN(TestContactFiles)
#include "tst_contact_files.moc"
