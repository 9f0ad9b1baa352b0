// The simulated phone's phonebook byte for byte: memory selection and its
// refusal, the "=?" forms, ranges and single locations, names as GSM code
// bytes or UCS-2 under AT+CSCS="GSM", names in UCS-2 and numbers plain
// under AT+CSCS="UCS2", "\XX" escapes, deletes, limits, and the model
// file's entries.

#include "phonesim/phone.h"
#include "phonesim/phonebook_commands.h"

#include <QTest>

using namespace PhoneSim;

namespace {

// Checks the phonebook commands against phones built from in-memory profiles, whose extra keys
// join the single [identity] section. A table of exchanges plays each row's command lines on a new
// phone and compares the last reply. The remaining tests reach behind the commands through
// phonebooksOf(), which gives access to the phone's own memories, to act as the handset's user or
// to look at what is stored. Those that need the order of events use feed(), while answer() hands
// back one line's reply directly.
ModelProfile profileWith(const QByteArray &identity)
{
    return *ModelProfile::parse("[identity]\nmanufacturer = SIEMENS\nmodel = S45\n" + identity, QStringLiteral("test"));
}

} // namespace

class tst_phonesim_phonebook : public QObject
{
    Q_OBJECT

private slots:
    void exchanges_data();
    void exchanges();
    void modelFileEntries();
    void sampleEntries();
    void handsetUser();
    void restartWithTheLineOpen();
};

void tst_phonesim_phonebook::exchanges_data()
{
    // The lines of a row run in order on one phone and only the last reply is compared, so an
    // earlier line that fails shows only through its effect on that last one.
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("lastReply");

    const QByteArray ok = "\r\nOK\r\n";
    const QByteArray error = "\r\nERROR\r\n";
    QTest::newRow("memories offered") << QList<QByteArray>{"AT+CPBS=?"}
                                      << QByteArray("\r\n+CPBS: (\"SM\",\"FD\",\"ME\",\"ON\",\"RC\",\"MC\",\"LD\")\r\n" + ok);
    QTest::newRow("select unquoted, status") << QList<QByteArray>{"AT+CPBS=ME", "AT+CPBS?"} << QByteArray("\r\n+CPBS: \"ME\",0,100\r\n" + ok);
    // The memory's name is taken quoted and in lower case. The test form then gives the locations,
    // the longest number and the longest name of the memory selected.
    QTest::newRow("select quoted") << QList<QByteArray>{"AT+CPBS=\"on\"", "AT+CPBR=?"} << QByteArray("\r\n+CPBR: (1-3),20,14\r\n" + ok);
    QTest::newRow("unknown memory") << QList<QByteArray>{"AT+CPBS=XX"} << error;
    // With AT+CMEE=1 the same refusal as in the row above carries 27.007's number 3, operation not
    // allowed.
    QTest::newRow("unknown memory, numeric errors") << QList<QByteArray>{"AT+CMEE=1", "AT+CPBS=XX"} << QByteArray("\r\n+CME ERROR: 3\r\n");
    // Free locations in the range are passed over without a line of their own.
    QTest::newRow("write then read") << QList<QByteArray>{"AT+CPBW=5,\"+39347\",145,\"Anna!\"", "AT+CPBR=1,250"}
                                     << QByteArray("\r\n+CPBR: 5,\"+39347\",145,\"Anna!\"\r\n" + ok);
    // "\2B" is the code of "+", so the number is stored as +39. The name comes back as raw bytes,
    // quotes included and not escaped again; its expected value needs the explicit length 7
    // because it begins with a zero byte.
    QTest::newRow("escapes are GSM codes") << QList<QByteArray>{"AT+CPBW=1,\"\\2B39\",145,\"\\00\\02\\04 \\22x\\22\"", "AT+CPBR=1"}
                                           << QByteArray("\r\n+CPBR: 1,\"+39\",145,\"" + QByteArray("\x00\x02\x04 \"x\"", 7) + "\"\r\n" + ok);
    // Hex digits written under GSM are digits, as a phone stores them.
    QTest::newRow("hex digits under GSM are digits") << QList<QByteArray>{"AT+CPBW=2,\"555\",129,\"005A006F00EB\"", "AT+CPBR=2"}
                                          << QByteArray("\r\n+CPBR: 2,\"555\",129,\"005A006F00EB\"\r\n" + ok);
    // These digits would spell "AB" in UCS-2, yet under GSM they are kept as eight characters.
    QTest::newRow("hex name of GSM letters stays text") << QList<QByteArray>{"AT+CPBW=2,\"555\",129,\"00410042\"", "AT+CPBR=2"}
                                                        << QByteArray("\r\n+CPBR: 2,\"555\",129,\"00410042\"\r\n" + ok);
    // Code 00 is "@" in the GSM alphabet, so "\00b" reads back as 0040 0062 once UCS-2 is chosen;
    // the number stays plain digits.
    QTest::newRow("names in UCS-2, numbers plain") << QList<QByteArray>{"AT+CPBW=3,\"12\",129,\"\\00b\"", "AT+CSCS=\"UCS2\"", "AT+CPBR=3"}
                                                   << QByteArray("\r\n+CPBR: 3,\"12\",129,\"00400062\"\r\n" + ok);
    // The Cyrillic letters have no GSM code, so even under AT+CSCS="GSM" the name is returned as
    // UCS-2 hex digits.
    QTest::newRow("write in UCS-2") << QList<QByteArray>{"AT+CSCS=\"UCS2\"", "AT+CPBW=4,\"1\",129,\"04180432\"", "AT+CSCS=\"GSM\"", "AT+CPBR=4"}
                                    << QByteArray("\r\n+CPBR: 4,\"1\",129,\"04180432\"\r\n" + ok);
    // Escape 1B with 65, 3C and 2F stands for the euro sign, "[" and the backslash. The expected
    // literal is split after "\x1b" because the compiler would otherwise read the "e" as another
    // hex digit.
    QTest::newRow("extension characters are the escape and a code")
        << QList<QByteArray>{"AT+CPBW=5,\"1\",129,\"\\1Be\\1B\\3C\\1B\\2F\"", "AT+CPBR=5"}
        << QByteArray("\r\n+CPBR: 5,\"1\",129,\"\x1b" "e\x1b<\x1b/\"\r\n" + ok);
    // The escape and its code become one UCS-2 character: 1B 65 is 20AC and 1B 3C is 005B.
    QTest::newRow("extension characters in UCS-2")
        << QList<QByteArray>{"AT+CPBW=5,\"1\",129,\"\\1Be\\1B\\3C\"", "AT+CSCS=\"UCS2\"", "AT+CPBR=5"}
        << QByteArray("\r\n+CPBR: 5,\"1\",129,\"20AC005B\"\r\n" + ok);
    // Both letters exist in the GSM alphabet, so they are returned as single codes, 0C and 10, not
    // as hex digits.
    QTest::newRow("ø and the Greek capitals") << QList<QByteArray>{"AT+CSCS=\"UCS2\"", "AT+CPBW=5,\"1\",129,\"00F80394\"", "AT+CSCS=\"GSM\"", "AT+CPBR=5"}
                                              << QByteArray("\r\n+CPBR: 5,\"1\",129,\"\x0c\x10\"\r\n" + ok);
    // The SIM holds 14 codes: seven extension characters fill it.
    QTest::newRow("extension characters count two")
        << QList<QByteArray>{"AT+CPBW=1,\"1\",129,\"\\1Be\\1Be\\1Be\\1Be\\1Be\\1Be\\1Be\\1Be\""} << error;
    QTest::newRow("seven extension characters fit")
        << QList<QByteArray>{"AT+CPBW=1,\"1\",129,\"\\1Be\\1Be\\1Be\\1Be\\1Be\\1Be\\1Be\""} << ok;
    // The phone keeps no blank at a name's end; blanks inside stay.
    QTest::newRow("blanks at a name's end are not kept") << QList<QByteArray>{"AT+CPBW=2,\"1\",129,\"Two  \"", "AT+CPBR=2"}
                                                         << QByteArray("\r\n+CPBR: 2,\"1\",129,\"Two\"\r\n" + ok);
    // Only the trailing blank goes; the leading one and the two in the middle remain.
    QTest::newRow("blanks inside a name are kept") << QList<QByteArray>{"AT+CPBW=2,\"1\",129,\" A  B \"", "AT+CPBR=2"}
                                                   << QByteArray("\r\n+CPBR: 2,\"1\",129,\" A  B\"\r\n" + ok);
    // Reading a free location is no error, unlike location 251 below, which lies past the 250 of
    // the SIM.
    QTest::newRow("empty location") << QList<QByteArray>{"AT+CPBR=7"} << ok;
    QTest::newRow("empty range") << QList<QByteArray>{"AT+CPBR=1,250"} << ok;
    QTest::newRow("outside the memory") << QList<QByteArray>{"AT+CPBR=251"} << error;
    QTest::newRow("reversed range") << QList<QByteArray>{"AT+CPBR=9,3"} << error;
    // A write with nothing but the location deletes it; the read afterwards finds it free and
    // gives only OK.
    QTest::newRow("delete") << QList<QByteArray>{"AT+CPBW=6,\"1\",129,\"x\"", "AT+CPBW=6", "AT+CPBR=6"} << ok;
    // With the location left out the phone picks the lowest free one: 1 is taken, so the entry
    // goes to 2.
    QTest::newRow("first free location") << QList<QByteArray>{"AT+CPBW=1,\"1\",129,\"a\"", "AT+CPBW=,\"2\",129,\"b\"", "AT+CPBR=2"}
                                         << QByteArray("\r\n+CPBR: 2,\"2\",129,\"b\"\r\n" + ok);
    // 15 characters against a limit of 14; the entry is refused, not cut. The next row does the
    // same with 21 digits against 20.
    QTest::newRow("name too long") << QList<QByteArray>{"AT+CPBW=1,\"1\",129,\"123456789012345\""} << error;
    QTest::newRow("number too long") << QList<QByteArray>{"AT+CPBW=1,\"123456789012345678901\",129,\"a\""} << error;
    // 14 escapes take 42 characters on the line but are 14 codes, and it is the codes that count.
    QTest::newRow("escaped name within the limit") << QList<QByteArray>{"AT+CPBW=1,\"1\",129,\"\\00\\00\\00\\00\\00\\00\\00\\00\\00\\00\\00\\00\\00\\00\""} << ok;
    QTest::newRow("call lists are read-only") << QList<QByteArray>{"AT+CPBS=RC", "AT+CPBW=1,\"1\",129,\"a\""} << error;
    QTest::newRow("test form of the write") << QList<QByteArray>{"AT+CPBW=?"} << QByteArray("\r\n+CPBW: (1-250),20,(129,145,161),14\r\n" + ok);
}

void tst_phonesim_phonebook::exchanges()
{
    QFETCH(QList<QByteArray>, lines);
    // A new phone for each row, so memories, character set and error format start from their
    // defaults.
    Phone phone(profileWith({}));
    QByteArray reply;
    for (const QByteArray &line : lines)
        reply = phone.answer(line);
    QTEST(reply, "lastReply");
}

void tst_phonesim_phonebook::modelFileEntries()
{
    // The three values are locations, longest number and longest name. The name is the rest of the
    // line, comma included, and an empty type becomes 129. Model file names are UTF-8.
    Phone phone(profileWith("pb.sm = 20,12,10\n"
                            "pb.sm.1 = +393471234567,145,Rossi, Anna\n"
                            "pb.sm.20 = 0612,,Caf\xc3\xa9\n"
                            "pb.fd = refused\n"
                            "pb.rc.1 = 112\n"));
    QCOMPARE(phone.answer("AT+CPBS?"), QByteArray("\r\n+CPBS: \"SM\",2,20\r\n\r\nOK\r\n"));
    QCOMPARE(phone.answer("AT+CPBR=?"), QByteArray("\r\n+CPBR: (1-20),12,10\r\n\r\nOK\r\n"));
    // "Rossi, Anna" has 11 characters and is still served whole, although the limit given is 10.
    // The "é" is sent as its GSM code 05.
    QCOMPARE(phone.answer("AT+CPBR=1,20"),
             QByteArray("\r\n+CPBR: 1,\"+393471234567\",145,\"Rossi, Anna\"\r\n+CPBR: 20,\"0612\",129,\"Caf\x05\"\r\n\r\nOK\r\n"));
    // A memory marked as refused can neither be selected nor appears among those offered.
    QCOMPARE(phone.answer("AT+CPBS=FD"), QByteArray("\r\nERROR\r\n"));
    QVERIFY(!phone.answer("AT+CPBS=?").contains("\"FD\""));
    // Both commands share one line and so one final OK. An entry given only as a number gets type
    // 129 and an empty name.
    QCOMPARE(phone.answer("AT+CPBS=RC;+CPBR=1,10"), QByteArray("\r\n+CPBR: 1,\"112\",129,\"\"\r\n\r\nOK\r\n"));
}

void tst_phonesim_phonebook::sampleEntries()
{
    // Fills the memory with generated entries whose number and name end in their location, which
    // makes each one recognisable.
    Phone phone(profileWith("pb.sm.sample = 250\n"));
    QCOMPARE(phone.answer("AT+CPBS?"), QByteArray("\r\n+CPBS: \"SM\",250,250\r\n\r\nOK\r\n"));
    QCOMPARE(phone.answer("AT+CPBR=250"), QByteArray("\r\n+CPBR: 250,\"+3934700000250\",145,\"Contact 250\"\r\n\r\nOK\r\n"));
    // The memories are the test's to change.
    phonebooksOf(phone).memory("SM").refuseRangeRead = true;
    QCOMPARE(phone.answer("AT+CPBR=1,2"), QByteArray("\r\nERROR\r\n"));
}

// The handset's user: a new entry at the first free location, a change
// at a location; a change scripted after a command lands before the next
// one is answered.
void tst_phonesim_phonebook::handsetUser()
{
    // Three locations only, so that the memory can be filled up within the test.
    Phone phone(profileWith("pb.sm = 3,20,14\n"));
    SimPhonebooks &books = phonebooksOf(phone);
    // The handset, too, drops the blank at the name's end, and the leading "+" gives the number
    // type 145, as the read below shows.
    QCOMPARE(books.addOnHandset("SM", QStringLiteral("Hand "), QStringLiteral("+3977")), 1);
    books.changeOnHandset("SM", 3, QStringLiteral("Three"), QStringLiteral("333"));
    // Location 3 was filled directly, so the first free one is 2; after that the memory is full
    // and the next addition returns 0.
    QCOMPARE(books.addOnHandset("SM", QStringLiteral("Next"), QStringLiteral("222")), 2);
    QCOMPARE(books.addOnHandset("SM", QStringLiteral("Full"), QStringLiteral("444")), 0);
    QCOMPARE(phone.answer("AT+CPBR=1,3"), QByteArray("\r\n+CPBR: 1,\"+3977\",145,\"Hand\"\r\n+CPBR: 2,\"222\",129,\"Next\"\r\n"
                                                   "+CPBR: 3,\"333\",129,\"Three\"\r\n\r\nOK\r\n"));
    // An empty name with an empty number removes the entry.
    books.changeOnHandset("SM", 2, QString(), QString());
    QVERIFY(!books.memory("SM").entries.contains(2));

    // The text is matched against the start of a command line. The read of 1 to 3 sets the change
    // off, and it takes effect when the following line comes in, before that line is answered.
    books.handsetChangeAfter("AT+CPBR=1,", [](SimPhonebooks &b) { b.addOnHandset("SM", QStringLiteral("Late"), QStringLiteral("5")); });
    phone.feed("AT+CPBR=1,3\r");
    QVERIFY(!books.memory("SM").entries.contains(2)); // not yet: the read is answered as it was
    phone.feed("AT+CPBR=2\r");
    QCOMPARE(books.memory("SM").entries.value(2).name, QStringLiteral("Late"));
}

// The handset switched off and on with the line left open: off, it takes
// nothing and says nothing; on, it is in its factory state (echo on) with
// the SIM selected, its memories as they were. A restart on the phone's
// clock loses the command line it comes with.
void tst_phonesim_phonebook::restartWithTheLineOpen()
{
    Phone phone(profileWith({}));
    phone.setFastTiming();
    phone.setEcho(false);
    QByteArray said;
    connect(&phone, &Phone::output, &phone, [&said](const QByteArray &bytes) { said += bytes; });
    const QByteArray ok = "\r\nOK\r\n";
    phone.feed("AT+CPBS=ME\r");
    phone.feed("AT+CPBW=1,\"+391\",145,\"Anna\"\r");
    // feed() does not return the replies, so the test waits until both have come; switching off
    // earlier could lose the write's.
    QTRY_COMPARE(said, ok + ok);
    said.clear();

    phone.switchOff();
    phone.feed("AT+CPBR=1\r");
    // Gives a reply time to show itself, so that the silence means something.
    QTest::qWait(50);
    QVERIFY(said.isEmpty());
    QVERIFY(!phone.receivedLines().contains("AT+CPBR=1"));
    phone.switchOn();
    // ME was selected before; the restart puts the SIM back.
    QCOMPARE(phonebooksOf(phone).selected, QByteArray("SM"));
    phone.feed("AT+CPBS?\r");
    // The command itself leads the reply because switching on has turned the echo back on, which
    // this test had turned off.
    QTRY_COMPARE(said, QByteArray("AT+CPBS?\r\r\n+CPBS: \"SM\",0,250\r\n" + ok));
    QCOMPARE(phonebooksOf(phone).memory("ME").entries.value(1).name, QStringLiteral("Anna"));

    // Needed again after the restart, so that the output holds replies only.
    phone.setEcho(false);
    phone.feed("AT+CPBS=ME\r");
    // One more line gets through and the second takes the phone down: the first read below leaves
    // it on, the next finds it going off.
    phone.restartAfter(1, 20);
    phone.feed("AT+CPBR=1\r");
    QVERIFY(!phone.isOff());
    // From here on only the lost line could bring an entry, and none may appear.
    said.clear();
    phone.feed("AT+CPBR=1\r");
    QVERIFY(phone.isOff());
    QTRY_VERIFY(!phone.isOff());
    // A reply held back until the phone is on again would still be caught in this time.
    QTest::qWait(20);
    QVERIFY(!said.contains("+CPBR: 1"));
    // ME had been chosen just before, so SM here proves that the timed restart resets the
    // selection as the manual one does.
    QCOMPARE(phonebooksOf(phone).selected, QByteArray("SM"));
}

QTEST_GUILESS_MAIN(tst_phonesim_phonebook)
#include "tst_phonesim_phonebook.moc"
