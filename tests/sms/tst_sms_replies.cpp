// The readers of the phone's SMS answers, without a phone: memory
// capacities (a one-digit total, totals beyond the table), the location read
// (message, empty location, cut or garbled answers), the service centre, the
// store index, the send confirmations, the TPDU length of AT+CMGS/CMGW, and
// replies cut and changed at random.

#include "sms/sms_replies.h"

#include <QRandomGenerator>
#include <QTest>

using SmsReplies::StoredMessage;

// Qt Test finds the tests through the private slots: a slot whose name ends in _data fills a
// table, and the slot of the same name without the suffix runs once for each of its rows. Renaming
// one of a pair without the other leaves QFETCH with no column to read.
class tst_sms_replies : public QObject
{
    Q_OBJECT

private slots:
    void memoryCapacity_data();
    void memoryCapacity();
    void memorySelected_data();
    void memorySelected();
    void offeredMemories_data();
    void offeredMemories();
    void readMessage_data();
    void readMessage();
    void serviceCentre_data();
    void serviceCentre();
    void storedIndex();
    void sendConfirmed();
    void tpduLength_data();
    void tpduLength();
    void garbledReplies();
};

// The capacity is the second number of the first triple, after the memory name and the count in
// use: "SM",3,20 gives 20. A reply from which no such number can be read gives 0, so the caller
// has no separate error value.
void tst_sms_replies::memoryCapacity_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("capacity");
    QTest::newRow("SIM") << "+CPMS: \"SM\",3,20,\"SM\",3,20,\"SM\",3,20" << 20;
    // The count in use is 0 here, so a reader that took the wrong field would give 0 instead of
    // 100.
    QTest::newRow("three digits") << "+CPMS: \"ME\",0,100,\"ME\",0,100,\"ME\",0,100" << 100;
    // The last three characters with commas blanked would read "3 5".
    QTest::newRow("one-digit total") << "+CPMS: \"SM\",3,5,\"SM\",3,5,\"SM\",3,5" << 5;
    // A total above the limit is lowered to the limit and not refused: 255 becomes 150.
    QTest::newRow("beyond the table") << "+CPMS: \"SM\",0,255,\"SM\",0,255,\"SM\",0,255" << 150;
    QTest::newRow("error") << "ERRORE" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no number") << "+CPMS: \"SM\",3,x" << 0;
    // The lower bound: -4 is a readable number, yet the result stays at 0.
    QTest::newRow("negative") << "+CPMS: \"SM\",3,-4" << 0;
    // A line of another answer before the data: they are found by their header.
    QTest::newRow("a line before") << "+CMEC: 0,0,0\r\n+CPMS: \"SM\",3,20,\"SM\",3,20,\"SM\",3,20" << 20;
}

void tst_sms_replies::memoryCapacity()
{
    QFETCH(QString, reply);
    QFETCH(int, capacity);
    // The second argument is the upper bound of the result, here the 150 slots of the message
    // table.
    QCOMPARE(SmsReplies::MemoryCapacity(reply, 150), capacity);
}

void tst_sms_replies::memorySelected_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("selected");
    // The answer to choosing a memory carries counts without the quoted names that the query's
    // answer has, so the header alone has to identify it.
    QTest::newRow("its answer") << "+CPMS: 3,20,3,20,3,20" << true;
    // Found by its header wherever it stands, not on the first line only.
    QTest::newRow("a line before") << "+CMEC: 0,0,0\r\n+CPMS: 3,20,3,20,3,20" << true;
    QTest::newRow("a refusal") << "ERRORE" << false;
    QTest::newRow("nothing") << "" << false;
    // Numbers after some other header are no confirmation.
    QTest::newRow("another answer") << "+CMGR: 1,,23" << false;
}

void tst_sms_replies::memorySelected()
{
    QFETCH(QString, reply);
    QFETCH(bool, selected);
    QCOMPARE(SmsReplies::MemorySelected(reply), selected);
}

void tst_sms_replies::offeredMemories_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("memories");
    // The answer holds one bracketed list for each of three roles, and the result comes from the
    // first, so the names are not repeated three times.
    QTest::newRow("both") << "+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")" << QStringList{"SM", "ME"};
    QTest::newRow("the SIM only") << "+CPMS: (\"SM\"),(\"SM\"),(\"SM\")" << QStringList{"SM"};
    // The reading role's list is the one: a memory only received into is not read.
    QTest::newRow("first list") << "+CPMS: (\"SM\"),(\"SM\"),(\"SM\",\"ME\")" << QStringList{"SM"};
    // Names are trimmed and put in upper case, so callers can compare them with "SM" and "ME"
    // directly.
    QTest::newRow("lower case, blanks") << "+CPMS: ( \"sm\" , \"me\" )" << QStringList{"SM", "ME"};
    QTest::newRow("a line before") << "+CMEC: 0,0,0\r\n+CPMS: (\"SM\",\"ME\")" << QStringList{"SM", "ME"};
    // Both names are complete, but the closing bracket is not there: a cut list gives nothing, not
    // the names read so far.
    QTest::newRow("cut short") << "+CPMS: (\"SM\",\"ME\"" << QStringList{};
    QTest::newRow("a refusal") << "+CMS ERROR: 302" << QStringList{};
    // The same shape under another header has to be refused, or the memories of the phonebook
    // would pass for those of the messages.
    QTest::newRow("another answer") << "+CPBS: (\"SM\",\"ME\")" << QStringList{};
}

void tst_sms_replies::offeredMemories()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, memories);
    QCOMPARE(SmsReplies::OfferedMemories(reply), memories);
}

void tst_sms_replies::readMessage_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stat");
    QTest::addColumn<QString>("pdu");
    // The PDU has 72 digits, that is 36 octets, eight of them for the service centre. The rows
    // below expect a message although the status line says 33, so that length must not be used to
    // refuse a PDU.
    const QString pdu = QStringLiteral("07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37");
    QTest::newRow("message") << "+CMGR: 1,,33\r\n" + pdu << int(StoredMessage::Message) << 1 << pdu;
    QTest::newRow("unread") << "+CMGR: 0,,33\r\n" + pdu << int(StoredMessage::Message) << 0 << pdu;
    QTest::newRow("stored sent") << "+CMGR: 3,,33\r\n" + pdu << int(StoredMessage::Message) << 3 << pdu;
    // The PDU comes back in upper case whatever the phone sent, because the expected value is the
    // upper-case constant.
    QTest::newRow("lower-case hex") << "+CMGR: 1,,33\r\n" + pdu.toLower() << int(StoredMessage::Message) << 1 << pdu;
    QTest::newRow("alpha field") << "+CMGR: 1,\"Anna\",33\r\n" + pdu << int(StoredMessage::Message) << 1 << pdu;
    // Status 0 is also that of an unread message. What sets an empty location apart is the length
    // 0 with no PDU line after it.
    QTest::newRow("empty location") << "+CMGR: 0,,0" << int(StoredMessage::Empty) << 0 << QString();
    QTest::newRow("error") << "ERRORE" << int(StoredMessage::Invalid) << 0 << QString();
    QTest::newRow("nothing") << "" << int(StoredMessage::Invalid) << 0 << QString();
    // The status must lie in 0 to 3. On an invalid reply stat is 0 and not the 7 that was read, so
    // a bad value cannot travel on.
    QTest::newRow("status out of range") << "+CMGR: 7,,33\r\n" + pdu << int(StoredMessage::Invalid) << 0 << QString();
    QTest::newRow("no status") << "+CMGR: ,,33\r\n" + pdu << int(StoredMessage::Invalid) << 0 << QString();
    // The status line announces a PDU that never comes. This is Invalid and not Empty, since the
    // location does hold something.
    QTest::newRow("cut after the status line") << "+CMGR: 1,,33\r\n" << int(StoredMessage::Invalid) << 0 << QString();
    // Dropping one digit leaves 71, which cannot be split into whole octets.
    QTest::newRow("odd digits") << "+CMGR: 1,,33\r\n" + pdu.chopped(1) << int(StoredMessage::Invalid) << 0 << QString();
    // The digit count is even here, 18, so the two letters Z are the only reason to refuse it.
    QTest::newRow("not hex") << "+CMGR: 1,,33\r\n07917283010010F5ZZ" << int(StoredMessage::Invalid) << 0 << QString();
    QTest::newRow("another answer") << "+CPMS: 1,20,1,20,1,20" << int(StoredMessage::Invalid) << 0 << QString();
    // The header has to open its line. Other lines may come before it, but not other characters on
    // the same line.
    QTest::newRow("garbage before") << "x+CMGR: 1,,33\r\n" + pdu << int(StoredMessage::Invalid) << 0 << QString();
    // A line of another answer before the header: the message is found by its header line.
    QTest::newRow("a line before") << "+CMEC: 0,0,0\r\n+CMGR: 1,,33\r\n" + pdu << int(StoredMessage::Message) << 1 << pdu;
    // The blank line between the two answers is skipped as well and does not end the search.
    QTest::newRow("a line and a blank before") << "+CMEC: 0,0,0\r\n\r\n+CMGR: 2,,33\r\n" + pdu << int(StoredMessage::Message) << 2 << pdu;
    QTest::newRow("empty, a line before") << "+CMEC: 0,0,0\r\n+CMGR: 0,,0" << int(StoredMessage::Empty) << 0 << QString();
    QTest::newRow("a line before, no PDU") << "+CMEC: 0,0,0\r\n+CMGR: 1,,33\r\n" << int(StoredMessage::Invalid) << 0 << QString();
}

void tst_sms_replies::readMessage()
{
    QFETCH(QString, reply);
    QFETCH(int, kind);
    QFETCH(int, stat);
    QFETCH(QString, pdu);
    const StoredMessage m = SmsReplies::ReadMessage(reply);
    // All three fields are compared for every row, so an Empty or Invalid result must also come
    // with stat 0 and no PDU. The enum is cast because the table column is an int.
    QCOMPARE(int(m.kind), kind);
    QCOMPARE(m.stat, stat);
    QCOMPARE(m.pdu, pdu);
}

void tst_sms_replies::serviceCentre_data()
{
    // The column "read" tells whether the optional holds a value, which keeps an answer with an
    // empty number apart from no answer at all.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("number");
    QTest::newRow("international") << "+CSCA: \"+393401234567\",145" << true << "+393401234567";
    QTest::newRow("national") << "+CSCA: \"3401234567\",129" << true << "3401234567";
    QTest::newRow("without type") << "+CSCA: \"+393401234567\"" << true << "+393401234567";
    QTest::newRow("unquoted") << "+CSCA: +393401234567,145" << true << "+393401234567";
    // A phone without a service centre set still gives a valid answer: the optional has a value,
    // and that value is an empty string.
    QTest::newRow("empty number") << "+CSCA: \"\",129" << true << "";
    // Digits after an unclosed quote may be only the start of the number, so none of them are
    // returned.
    QTest::newRow("unclosed quote") << "+CSCA: \"+3934" << false << "";
    QTest::newRow("error") << "ERRORE" << false << "";
    QTest::newRow("other line") << "+CSQ: 15,99" << false << "";
    QTest::newRow("a line before") << "+CMEC: 0,0,0\r\n+CSCA: \"+393401234567\",145" << true << "+393401234567";
}

void tst_sms_replies::serviceCentre()
{
    QFETCH(QString, reply);
    QFETCH(bool, read);
    QFETCH(QString, number);
    const auto got = SmsReplies::ServiceCentre(reply);
    QCOMPARE(got.has_value(), read);
    // QCOMPARE leaves the function on a mismatch, so when this line is reached with read true the
    // optional does hold a value and may be dereferenced.
    if (read)
        QCOMPARE(*got, number);
}

void tst_sms_replies::storedIndex()
{
    QCOMPARE(SmsReplies::StoredIndex(u"+CMGW: 7"), std::optional<int>(7));
    QCOMPARE(SmsReplies::StoredIndex(u"+CMGW: 120"), std::optional<int>(120));
    // The blank after the colon is optional.
    QCOMPARE(SmsReplies::StoredIndex(u"+CMGW:3"), std::optional<int>(3));
    QCOMPARE(SmsReplies::StoredIndex(u"ERRORE"), std::nullopt);
    QCOMPARE(SmsReplies::StoredIndex(u"+CMGW: "), std::nullopt);
    // A plain OK says nothing about where the message went, so there is no index, and 0 is not
    // used to stand for that.
    QCOMPARE(SmsReplies::StoredIndex(u"\r\nOK\r\n"), std::nullopt);
    QCOMPARE(SmsReplies::StoredIndex(u"+CMGS: 4"), std::nullopt);
}

void tst_sms_replies::sendConfirmed()
{
    // The second argument names the command whose header must appear, so the answer to one way of
    // sending cannot confirm the other.
    QVERIFY(SmsReplies::SendConfirmed(u"+CMGS: 12", u"CMGS"));
    // The reference 0 confirms as well as 12 does: a number has to be there, but its value does
    // not matter.
    QVERIFY(SmsReplies::SendConfirmed(u"+CMSS: 0", u"CMSS"));
    QVERIFY(!SmsReplies::SendConfirmed(u"+CMSS: 0", u"CMGS"));
    // OK without a message reference is not taken as proof of sending.
    QVERIFY(!SmsReplies::SendConfirmed(u"\r\nOK\r\n", u"CMGS"));
    QVERIFY(!SmsReplies::SendConfirmed(u"ERRORE", u"CMGS"));
    QVERIFY(!SmsReplies::SendConfirmed(u"+CMGS: ", u"CMGS"));
    QVERIFY(!SmsReplies::SendConfirmed(u"", u"CMGS"));
}

void tst_sms_replies::tpduLength_data()
{
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<int>("length");
    // The length counts the octets after the service centre field, which is one length octet plus
    // the octets it announces. 46 digits are 23 octets, and 23 - 1 - 7 = 15.
    QTest::newRow("46 digits, SCA 07") << "07" + QString(44, u'0') << 15;
    // A first octet 00 still takes up one octet itself: 23 - 1 - 0 = 22.
    QTest::newRow("46 digits, no SCA") << "00" + QString(44, u'0') << 22;
    // The first octet is hexadecimal: 0B is 11, so 23 - 1 - 11 = 11.
    QTest::newRow("46 digits, SCA 0B") << "0B" + QString(44, u'0') << 11;
    QTest::newRow("50 digits, SCA 0A") << "0A" + QString(48, u'0') << 14;
    QTest::newRow("50 digits, SCA 0B") << "0B" + QString(48, u'0') << 13;
    // Three octets cannot hold the 15 that 0F announces. The sum would be -13, and the result is
    // held at 0.
    QTest::newRow("SCA longer than the PDU") << QStringLiteral("0F0000") << 0;
}

void tst_sms_replies::tpduLength()
{
    QFETCH(QString, pdu);
    QFETCH(int, length);
    QCOMPARE(SmsReplies::TpduLength(pdu), length);
}

// Replies cut, changed and made up at random (a fixed seed): every reader
// gives a defined answer inside its range, whatever arrives.
void tst_sms_replies::garbledReplies()
{
    // Each round starts from a well-formed answer, so that many changed replies still get past the
    // header check and reach the parsing behind it.
    const QStringList seeds{
        QStringLiteral("+CPMS: \"SM\",3,20,\"SM\",3,20,\"SM\",3,20"),
        QStringLiteral("+CMGR: 1,,33\r\n07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"),
        QStringLiteral("+CMGR: 0,,0"),
        QStringLiteral("+CSCA: \"+393401234567\",145"),
        QStringLiteral("+CMGW: 7"),
        QStringLiteral("+CMGS: 12"),
    };
    // QStringLiteral takes its length from the literal itself, so the closing NUL character
    // belongs to the alphabet and can land inside a reply.
    const QString alphabet = QStringLiteral("+CMGRSWPAT:\",0123456789ABCDEFabcdef \r\n-\xff\x00");
    // The fixed seed gives the same replies on each run, so a failing round can be repeated.
    QRandomGenerator random(17);
    for (int round = 0; round < 20000; ++round) {
        QString reply = seeds.at(random.bounded(int(seeds.size())));
        const int edits = random.bounded(1, 6);
        // The edits stop once the reply is empty, because there is then no position left to pick
        // for the next one.
        for (int e = 0; e < edits && !reply.isEmpty(); ++e) {
            const int at = random.bounded(int(reply.size()));
            switch (random.bounded(4)) {
            case 0: reply.truncate(at); break;
            case 1: reply[at] = alphabet.at(random.bounded(int(alphabet.size()))); break;
            // Between 1 and 11 nines go in, since the upper bound is excluded. Eleven nines do not
            // fit in a 32-bit int, which tests how the readers meet overflow.
            case 2: reply.insert(at, QString(random.bounded(1, 12), QChar(u'9'))); break;
            default: reply.remove(at, random.bounded(1, 4)); break;
            }
        }
        const int capacity = SmsReplies::MemoryCapacity(reply, 150);
        QVERIFY(capacity >= 0 && capacity <= 150);
        const StoredMessage m = SmsReplies::ReadMessage(reply);
        if (m.kind != StoredMessage::Invalid)
            QVERIFY(m.stat >= 0 && m.stat <= 3);
        // A message must carry whole octets, while Empty and Invalid must carry no PDU at all, so
        // a caller can rely on kind alone.
        if (m.kind == StoredMessage::Message)
            QVERIFY(m.pdu.size() % 2 == 0 && !m.pdu.isEmpty());
        else
            QVERIFY(m.pdu.isEmpty());
        // For these three any answer is acceptable on a changed reply. The calls are made only to
        // see that they return.
        SmsReplies::ServiceCentre(reply);
        SmsReplies::StoredIndex(reply);
        SmsReplies::SendConfirmed(reply, u"CMGS");
        // The reply is no PDU and may not even start with hex digits, yet the length must not turn
        // negative.
        QVERIFY(SmsReplies::TpduLength(reply) >= 0);
    }
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_sms_replies)
#include "tst_sms_replies.moc"
