// The readings of single replies that the identification, the status reads
// and the connect handshake make, on the phones' own reply texts.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/connect_handshake.h"
#include "link/lock_facilities.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"

#include <QTest>

// Feeds fixed reply strings to the parsing functions behind the identification, the status reads
// and the connect handshake, and compares what comes back; no link is opened. Most tests are
// pairs: the slot ending in _data builds a table of named rows, and Qt Test runs its partner once
// per row, with QFETCH fetching the columns by name. Where a parser returns an optional, the test
// first compares whether there is a value and looks inside only then. The lock facilities differ:
// their parser writes a shared table, so state is put back before each run and one test can parse
// several replies in a row.
class tst_handshake_replies : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void modelRows_data();
    void modelRows();
    void replyWithoutRow_data();
    void replyWithoutRow();
    void modelKeyAndEmptyLine_data();
    void modelKeyAndEmptyLine();
    void simCardId_data();
    void simCardId();
    void infoLines_data();
    void infoLines();
    void rangeList_data();
    void rangeList();
    void melodySlots_data();
    void melodySlots();
    void callerGroupReset_data();
    void callerGroupReset();
    void lockFacilities();

    void battery_data();
    void battery();
    void registration_data();
    void registration();
    void operatorCode_data();
    void operatorCode();
    void signal_data();
    void signal();
    void language_data();
    void language();

    void connectClearsFlags();
    void connectTexts();
};

// Qt Test calls this before every data row, not only once per test function, so whatever one row
// leaves in the shared tables can't help or spoil the next.
void tst_handshake_replies::init()
{
    StringTable::resetForTests();
    ModelTables::resetForTests();
    Identity::resetForTests();
    LockFacilitiesState::resetForTests();
}

// Groups the replies by the model number they must give. The loop at the end turns each reply into
// a row of its own, named after the reply, so the SL45 entry alone makes eight rows for model 4.
void tst_handshake_replies::modelRows_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("model");
    // The number 255 is a stored value here and not a missing row: A50 and C62 must be found and
    // then give 255. A reply that isn't found at all is the subject of replyWithoutRow.
    const struct {
        int model;
        QStringList replies;
    } table[] = {
        {0, {"D25"}},
        {1, {"S35i", "3568i"}},
        {2, {"C35i", "3508i"}},
        {3, {"M35i", "3518i"}},
        {4, {"SL45", "6688", "SLIK", "SLCK", "SL42", "6686", "SL45i", "SL42i"}},
        {5, {"S45", "6618", "S45i", "6618i"}},
        {6, {"ME45", "3618"}},
        {7, {"C45", "2118"}},
        {8, {"M50", "MT50", "3118", "M50I"}},
        {255, {"A50"}},
        {10, {"C55"}},
        {11, {"S55", "S56", "S57"}},
        {12, {"SL55"}},
        {13, {"M55"}},
        {14, {"C60"}},
        {255, {"C62"}},
        {16, {"MC60"}},
        {17, {"CF62", "CFX62"}},
        {18, {"A65"}},
        {19, {"C65", "CT65", "CV65"}},
        {20, {"CX65", "CXT65", "CXV65"}},
        {21, {"M65", "MT65", "MV65"}},
        {22, {"S65"}},
        {23, {"SL65"}},
    };
    // The text behind qPrintable lives only until the end of the statement, which is enough
    // because newRow copies the name.
    for (const auto &row : table)
        for (const QString &reply : row.replies)
            QTest::newRow(qPrintable(reply)) << reply << row.model;
}

void tst_handshake_replies::modelRows()
{
    QFETCH(QString, reply);
    QFETCH(int, model);
    // The lookup takes a key and not the raw reply, so both steps are tested together, in the
    // order the identification needs them.
    const std::optional<quint8> row = Identity::ModelRowOf(Identity::ModelKeyOf(reply));
    // QVERIFY leaves the function when it fails, so the dereference below is reached only with a
    // value present.
    QVERIFY(row.has_value());
    QCOMPARE(int(*row), model);
}

void tst_handshake_replies::replyWithoutRow_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("manufacturer");
    // This column holds the substitute model chosen from the maker's text: 0 is the number of the
    // D25 in modelRows_data, 255 the one for a phone that isn't supported.
    QTest::addColumn<int>("model");
    // The comparison is exact and case-sensitive: a lower-case reply has no
    // row, and only a Siemens phone is then taken for the oldest model.
    QTest::newRow("lower case, Siemens in mixed case") << "m50i" << "Siemens" << 0;
    QTest::newRow("unknown Siemens model") << "S75" << "SIEMENS" << 0;
    QTest::newRow("another maker") << "6310i" << "Nokia Mobile Phones" << 255;
    // Letter case doesn't matter for the maker, but the rest of the text does: "Siemens" gives 0,
    // while a blank in front or a second line gives 255.
    QTest::newRow("maker with a blank in front") << "S75" << " SIEMENS" << 255;
    QTest::newRow("trailing blank is no row") << "S45 " << "SIEMENS" << 0;
    QTest::newRow("error reply") << "ERRORE" << "ERRORE" << 255;
    // Here both replies arrive doubled. Neither is cut to its first line, so the model finds no
    // row and the maker isn't recognised either.
    QTest::newRow("two-line maker reply") << "S45\r\nS45" << "SIEMENS\r\nSIEMENS" << 255;
}

void tst_handshake_replies::replyWithoutRow()
{
    QFETCH(QString, reply);
    QFETCH(QString, manufacturer);
    QFETCH(int, model);
    // The substitute model has a meaning only once the lookup has failed, so that is checked first
    // for the same row.
    QVERIFY(!Identity::ModelRowOf(Identity::ModelKeyOf(reply)).has_value());
    QCOMPARE(int(Identity::ModelOfUnknownReply(manufacturer)), model);
}

void tst_handshake_replies::modelKeyAndEmptyLine_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("key");
    QTest::newRow("SL42 with more characters") << "SL42abc" << "SL42";
    QTest::newRow("SL42 alone") << "SL42" << "SL42";
    QTest::newRow("SL45i unchanged") << "SL45i" << "SL45i";
    // An empty line means two line feeds in a row; what stands in front of it is dropped before
    // the key is made.
    QTest::newRow("text after an empty line") << "garbage\n\nS45" << "S45";
    // The rest is kept whole, later empty lines included, so the text must be cut at the first
    // pair and not at the last.
    QTest::newRow("only the first empty line counts") << "a\n\nb\n\nc" << "b\n\nc";
    // In this text a carriage return stands between the two line feeds, so no pair is found and
    // the reply comes back unchanged.
    QTest::newRow("CR LF pairs are no empty line") << "a\r\n\r\nS45" << "a\r\n\r\nS45";
}

void tst_handshake_replies::modelKeyAndEmptyLine()
{
    QFETCH(QString, reply);
    QFETCH(QString, key);
    // The cut comes first, so that the key is made from the part behind the empty line:
    // "garbage\n\nS45" reaches ModelKeyOf as "S45".
    QCOMPARE(Identity::ModelKeyOf(Identity::AfterEmptyLine(reply)), key);
}

void tst_handshake_replies::simCardId_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("id");
    // The prefix and the reply's last character are dropped.
    QTest::newRow("twenty digits") << "^SCID: 89390100001234567890" << true << "8939010000123456789";
    // The prefix with its blank is seven characters long, and one more is lost at the end, so
    // eight is the shortest reply that counts as read. It leaves an empty id, which is different
    // from no id.
    QTest::newRow("eight characters") << "^SCID: 1" << true << "";
    QTest::newRow("shorter") << "^SCID:" << false << "";
    QTest::newRow("error") << "ERRORE" << false << "";
}

void tst_handshake_replies::simCardId()
{
    QFETCH(QString, reply);
    QFETCH(bool, read);
    QFETCH(QString, id);
    const std::optional<QString> got = Identity::SimCardIdOf(reply);
    QCOMPARE(got.has_value(), read);
    // An optional without a value must not be dereferenced, so the id column of the unread rows is
    // only a filler.
    if (read)
        QCOMPARE(*got, id);
}

void tst_handshake_replies::infoLines_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("rest");
    // The split is made at the first line break only: later breaks stay in the second part, as
    // between "S45" and "REVISION 21.00" here.
    QTest::newRow("maker, model, revision") << "SIEMENS\r\nS45\r\nREVISION 21.00" << true << "SIEMENS"
                                            << "S45\r\nREVISION 21.00";
    QTest::newRow("maker in lower case") << "Siemens AG\r\nC55" << true << "Siemens AG" << "C55";
    // The maker may stand on either side of the break. The first part is simply the text before
    // the break, whether or not it names the maker.
    QTest::newRow("maker on the second line") << "REVISION 21\r\nSIEMENS" << true << "REVISION 21" << "SIEMENS";
    // The maker's name alone isn't enough, since without a line break there is no second part to
    // return.
    QTest::newRow("maker without a line break") << "SIEMENS" << false << "" << "";
    // The opposite case: there are line breaks, but no maker.
    QTest::newRow("bare OK") << "\r\nOK\r\n" << false << "" << "";
    QTest::newRow("another maker") << "Nokia\r\n6310i" << false << "" << "";
}

void tst_handshake_replies::infoLines()
{
    QFETCH(QString, reply);
    QFETCH(bool, matches);
    QFETCH(QString, first);
    QFETCH(QString, rest);
    const auto lines = Identity::InfoLinesOf(reply);
    QCOMPARE(lines.has_value(), matches);
    if (matches) {
        QCOMPARE(lines->first, first);
        QCOMPARE(lines->second, rest);
    }
}

void tst_handshake_replies::rangeList_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("count");
    // One reply lists the ranges of several types, so these rows also show that the range is taken
    // from behind the right type name and not from the start of the text.
    const QString full = QStringLiteral("^SBNR: (\"bmp\",(0-3)),(\"mid\",(0-4)),(\"vcf\",(1-500)),(\"vcs\",(1-50))");
    // Both ends belong to the range, so the count is high minus low plus one: 0-4 gives 5, and
    // 1-500 below gives 500.
    QTest::newRow("mid 0-4") << full << "mid" << 5;
    QTest::newRow("bmp 0-3") << full << "bmp" << 4;
    QTest::newRow("vcf 1-500") << full << "vcf" << 500;
    QTest::newRow("type absent") << "^SBNR: (\"bmp\",(0-3))" << "mid" << 0;
    QTest::newRow("type name is case-sensitive") << full << "MID" << 0;
    // A type that is present but has no bracket after it gives -1, while an absent type or an
    // unusable range gives 0. Callers therefore have to cope with a negative result, as
    // melodySlots shows.
    QTest::newRow("no bracket after the type") << "^SBNR: \"mid\"" << "mid" << -1;
    // The range 3-9 would count seven, but with other numbers between the bracket and the dash the
    // result is 1.
    QTest::newRow("dash far from the bracket") << "^SBNR: (\"mid\",(0,1,2,3-9))" << "mid" << 1;
    QTest::newRow("no dash at all") << "^SBNR: (\"mid\",(4))" << "mid" << 0;
    // The high end may run up to the end of the text, so a reply cut off after the 9 still gives 9
    // - 0 + 1 = 10.
    QTest::newRow("no closing bracket") << "^SBNR: (\"mid\",(0-9" << "mid" << 10;
    QTest::newRow("error reply") << "ERRORE" << "mid" << 0;
    // Ranges no phone can have are no range (and no arithmetic past 64 bits).
    QTest::newRow("high end below minus 2^63") << "^SBNR: (\"mid\",(5--99999999999999999999))" << "mid" << 0;
    QTest::newRow("high end past 2^63") << "^SBNR: (\"mid\",(0-99999999999999999999))" << "mid" << 0;
    // The range 0-32767 would count 32768, one more than a signed 16-bit number can hold, so it is
    // treated as no range. The row below sits exactly on the limit.
    QTest::newRow("a count past 16 bits") << "^SBNR: (\"mid\",(0-32767))" << "mid" << 0;
    QTest::newRow("the largest count") << "^SBNR: (\"mid\",(0-32766))" << "mid" << 32767;
    // Plain arithmetic would give 3 - 9 + 1 = -5 here; the result has to be 0 instead.
    QTest::newRow("ends the wrong way round") << "^SBNR: (\"mid\",(9-3))" << "mid" << 0;
}

void tst_handshake_replies::rangeList()
{
    QFETCH(QString, reply);
    QFETCH(QString, type);
    QFETCH(int, count);
    QCOMPARE(Modulo1::ParseRangeList(reply, type), count);
}

void tst_handshake_replies::melodySlots_data()
{
    QTest::addColumn<int>("midCount");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("slotCount");
    QTest::newRow("SL45 keeps the count") << 5 << 4 << 5;
    // On these model numbers one slot is taken off the reported count, so 5 becomes 4. Model 4
    // above and model 22 below keep theirs.
    for (int model : {5, 6, 7, 8, 10})
        QTest::newRow(qPrintable(QStringLiteral("one less on model %1").arg(model))) << 5 << model << 4;
    QTest::newRow("S65 keeps the count") << 10 << 22 << 10;
    // A phone without the range never gives a negative slot count.
    QTest::newRow("no mid range on an S45") << 0 << 5 << 0;
    // The input -1 is what ParseRangeList gives for a missing bracket. Taking one off would make
    // it -2, so the limit at zero must apply after the subtraction.
    QTest::newRow("no bracket on an S45") << -1 << 5 << 0;
    QTest::newRow("no bracket elsewhere") << -1 << 22 << 0;
}

void tst_handshake_replies::melodySlots()
{
    QFETCH(int, midCount);
    QFETCH(int, model);
    QFETCH(int, slotCount);
    QCOMPARE(int(Identity::MelodySlotsOf(midCount, quint8(model))), slotCount);
}

void tst_handshake_replies::callerGroupReset_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("previous");
    QTest::addColumn<bool>("reset");
    // A reset needs a model that has caller groups and that differs from the previous one. The
    // rows below break one of these conditions at a time.
    QTest::newRow("C55 after S55") << 10 << 11 << true;
    QTest::newRow("S55 again") << 11 << 11 << false;
    QTest::newRow("S45 after S55: no groups") << 5 << 11 << false;
    QTest::newRow("not supported after S55") << 255 << 11 << false;
    QTest::newRow("C62 row after S55") << 255 << 11 << false;
}

void tst_handshake_replies::callerGroupReset()
{
    QFETCH(int, model);
    QFETCH(int, previous);
    QFETCH(bool, reset);
    QCOMPARE(Identity::CallerGroupsNeedReset(quint8(model), quint8(previous)), reset);
}

void tst_handshake_replies::lockFacilities()
{
    Modulo1::ParseLockFacilities(QStringLiteral(
        "+CPWD: (\"P2\",8),(\"SC\",8),(\"PS\",16),(\"AO\",4),(\"OI\",4),(\"OX\",4),(\"AI\",4),(\"IR\",4),"
        "(\"AB\",5),(\"AG\",6),(\"AC\",7),(\"FD\",8),(\"XX\",9)"));
    // The table has its own order, not the reply's: the 16 of PS comes third in the text and lands
    // in place 1, and the 5, 6 and 7 of AB, AG and AC land in places 9 to 11. Place 3 stays 0, and
    // the 9 of the unknown XX is stored nowhere.
    const std::array<quint8, 12> expected{8, 16, 8, 0, 4, 4, 4, 4, 4, 5, 6, 7};
    QCOMPARE(LockCodeLengths, expected);

    // An error reply and entries without a number change nothing.
    Modulo1::ParseLockFacilities(QStringLiteral("ERRORE"));
    // Both names are known, but one entry has nothing after the comma and the other a letter. The
    // 8 and 16 from the first reply must survive, which is why the table isn't reset in between.
    Modulo1::ParseLockFacilities(QStringLiteral("+CPWD: (\"SC\",),(\"PS\",x)"));
    QCOMPARE(LockCodeLengths, expected);
}

void tst_handshake_replies::battery_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("level");
    QTest::newRow("external with battery") << "+CBC: 1,80" << true << 1 << "80%";
    QTest::newRow("battery, full") << "+CBC: 0,100" << true << 0 << "100%";
    // A level above 100 isn't passed on as it stands: the text is limited to "100%".
    QTest::newRow("1010 reads as full") << "+CBC: 0,1010" << true << 0 << "100%";
    // Zero is a real level and must not be mistaken for a failed reading.
    QTest::newRow("empty battery") << "+CBC: 2,0" << true << 2 << "0%";
    QTest::newRow("blanks around") << "  +CBC: 3,5 " << true << 3 << "5%";
    // From here on the replies give no reading. Their source and level columns are never compared,
    // so the 0 and the empty text say nothing about the parser.
    QTest::newRow("error reply") << "ERRORE" << false << 0 << "";
    QTest::newRow("empty reply") << "" << false << 0 << "";
    QTest::newRow("bare OK") << "\r\nOK\r\n" << false << 0 << "";
    QTest::newRow("no level") << "+CBC: 1" << false << 0 << "";
    QTest::newRow("letters") << "+CBC: a,80" << false << 0 << "";
}

void tst_handshake_replies::battery()
{
    QFETCH(QString, reply);
    QFETCH(bool, read);
    QFETCH(int, source);
    QFETCH(QString, level);
    const auto reading = StatusReplies::ParseCbc(reply);
    QCOMPARE(reading.has_value(), read);
    if (read) {
        QCOMPARE(int(reading->source), source);
        QCOMPARE(reading->levelText, level);
    }
}

void tst_handshake_replies::registration_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("cell");
    QTest::newRow("with location") << "+CREG: 2,1,\"1A2B\",\"3C4D\"" << 1 << "1A2B" << "3C4D";
    QTest::newRow("roaming") << "+CREG: 2,5,\"00FF\",\"ABCD\"" << 5 << "00FF" << "ABCD";
    QTest::newRow("denied, with location") << "+CREG: 2,3,\"0001\",\"0002\"" << 3 << "0001" << "0002";
    // The quotes are optional, and the location comes out the same with or without them.
    QTest::newRow("without quotes (oldest phones)") << "+CREG: 2,1,1A2B,3C4D" << 1 << "1A2B" << "3C4D";
    // The first number isn't the state; the second one is. State 1 without a location leaves both
    // texts empty.
    QTest::newRow("without location") << "+CREG: 0,1" << 1 << "" << "";
    // States 2 and 0 show dashes where states 1 and 3 without a location show empty texts, so the
    // filler depends on the state and not only on the missing fields.
    QTest::newRow("searching") << "+CREG: 2,2" << 2 << "---" << "---";
    QTest::newRow("denied, without location") << "+CREG: 2,3" << 3 << "" << "";
    QTest::newRow("not registered") << "+CREG: 2,0" << 0 << "---" << "---";
    // An error gives the same result as an unregistered phone; the returned structure has nothing
    // to tell the two apart.
    QTest::newRow("error reply") << "ERRORE" << 0 << "---" << "---";
}

void tst_handshake_replies::registration()
{
    QFETCH(QString, reply);
    QFETCH(int, state);
    QFETCH(QString, area);
    QFETCH(QString, cell);
    // A registration always comes back, never an optional, so all three fields are compared on
    // every row.
    const StatusReplies::Registration reg = StatusReplies::ParseCreg(reply);
    QCOMPARE(int(reg.state), state);
    QCOMPARE(reg.area, area);
    QCOMPARE(reg.cell, cell);
}

void tst_handshake_replies::operatorCode_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("code");
    QTest::newRow("quoted") << "+COPS: 0,2,\"22201\"" << "22201";
    QTest::newRow("credit operator") << "+COPS: 0,2,\"22288\"" << "22288";
    QTest::newRow("without quotes") << "+COPS: 0,2,22201" << "22201";
    // The code is limited to five digits, so the last digit of "310410" is dropped.
    QTest::newRow("six digits, quoted") << "+COPS: 0,2,\"310410\"" << "31041";
    // A reply without an operator gives an empty text and not the dashes used for the location.
    QTest::newRow("no operator") << "+COPS: 0" << "";
}

void tst_handshake_replies::operatorCode()
{
    QFETCH(QString, reply);
    QFETCH(QString, code);
    QCOMPARE(StatusReplies::OperatorOf(reply), code);
}

void tst_handshake_replies::signal_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("ber");
    // Between the two ends the level is -113 plus twice the value: 15 gives -83, 1 gives -111 and
    // 30 gives -53.
    QTest::newRow("rssi 15, ber 99") << "+CSQ: 15,99" << true << "-83 dBm" << "Unknown";
    // The values 0 and 31 are the ends of the scale and stand for everything beyond them, hence
    // the signs in front of the numbers.
    QTest::newRow("rssi 0, ber 3") << "+CSQ: 0,3" << true << "< -113 dBm" << "3";
    QTest::newRow("rssi 31, ber 0") << "+CSQ: 31,0" << true << "> -51 dBm" << "0";
    QTest::newRow("rssi 99") << "+CSQ: 99,99" << true << "Unknown" << "Unknown";
    QTest::newRow("rssi 1") << "+CSQ: 1,0" << true << "-111 dBm" << "0";
    QTest::newRow("rssi 30") << "+CSQ: 30,7" << true << "-53 dBm" << "7";
    QTest::newRow("error reply") << "ERRORE" << false << "" << "";
    // The prefix alone is no reading; it must not pass for a value of 0, which would show as a
    // very weak signal.
    QTest::newRow("empty value") << "+CSQ: " << false << "" << "";
}

void tst_handshake_replies::signal()
{
    QFETCH(QString, reply);
    QFETCH(bool, read);
    QFETCH(QString, signal);
    QFETCH(QString, ber);
    const auto q = StatusReplies::ParseCsq(reply);
    QCOMPARE(q.has_value(), read);
    if (read) {
        // The parser returns bare numbers, and the texts are made in a second step. A failure here
        // can lie in either one.
        QCOMPARE(StatusReplies::SignalText(q->rssi), signal);
        QCOMPARE(StatusReplies::BitErrorRateText(q->ber), ber);
    }
}

void tst_handshake_replies::language_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("code");
    QTest::newRow("one") << "^SLNG: 1" << 1;
    QTest::newRow("two digits") << "^SLNG: 12" << 12;
    QTest::newRow("blanks before the number") << "^SLNG:   7" << 7;
    QTest::newRow("stops at a non-digit") << "^SLNG: 3,\"en\"" << 3;
    // A reply without a number gives 0, the same as an error, so 0 can't be told apart from a
    // failed reading.
    QTest::newRow("no digits") << "^SLNG: \"en\"" << 0;
    QTest::newRow("error") << "ERRORE" << 0;
}

void tst_handshake_replies::language()
{
    QFETCH(QString, reply);
    QFETCH(int, code);
    QCOMPARE(int(StatusReplies::LanguageOf(reply)), code);
}

void tst_handshake_replies::connectClearsFlags()
{
    const QList<LoadedFlag> withDiskCopies = ConnectHandshake::ClearedFlags(true);
    const QList<LoadedFlag> without = ConnectHandshake::ClearedFlags(false);
    // These flags depend on the argument: they are left alone when it is true and cleared when it
    // is false.
    const QList<LoadedFlag> keptWithDiskCopies = {LoadedFlag::PbLoaded0, LoadedFlag::PbLoaded1, LoadedFlag::PbLoaded2,
                                                  LoadedFlag::PbLoaded3, LoadedFlag::PbLoaded4,
                                                  LoadedFlag::AddressBookLoaded};
    for (LoadedFlag flag : keptWithDiskCopies) {
        // The message names the flag, because the failing line alone wouldn't tell which turn of
        // the loop it was.
        QVERIFY2(!withDiskCopies.contains(flag), qPrintable(Shell::loadedFlagName(flag)));
        QVERIFY2(without.contains(flag), qPrintable(Shell::loadedFlagName(flag)));
    }
    // Everything else is read again on every connection; the disk archive
    // is no phone data and stays.
    for (LoadedFlag flag : {LoadedFlag::BatteryRead, LoadedFlag::NetworkRead, LoadedFlag::OrganiserLoaded,
                            LoadedFlag::SmscLoaded, LoadedFlag::SmsTableLoaded, LoadedFlag::FlexArchiveLoaded,
                            LoadedFlag::CallListLoaded0, LoadedFlag::CallListLoaded1, LoadedFlag::CallListLoaded2,
                            LoadedFlag::LogoLoaded, LoadedFlag::ClockLoaded, LoadedFlag::LocksLoaded,
                            LoadedFlag::DivertsLoaded}) {
        QVERIFY(withDiskCopies.contains(flag));
        QVERIFY(without.contains(flag));
    }
    // A call with false clears the address book flags as well, which makes it the wider of the two
    // lists to test for a flag that has to stay.
    QVERIFY(!without.contains(LoadedFlag::DiskArchiveLoaded));
}

void tst_handshake_replies::connectTexts()
{
    QCOMPARE(ConnectHandshake::NotSupportedText(QStringLiteral("SIEMENS"), QStringLiteral("A50")),
             QStringLiteral("Phone not supported (SIEMENS A50)"));
    QCOMPARE(ConnectHandshake::PhoneNodeText(QStringLiteral("SIEMENS"), QStringLiteral("S45")),
             QStringLiteral("SIEMENS S45"));
    // The fallback word appears only when both texts are empty.
    QCOMPARE(ConnectHandshake::PhoneNodeText(QString(), QString()), QStringLiteral("Phone"));
    // With the maker alone missing, the blank between the two parts stays in front of the model.
    QCOMPARE(ConnectHandshake::PhoneNodeText(QString(), QStringLiteral("S45")), QStringLiteral(" S45"));
}

// Runs the tests on a QCoreApplication, so no display is needed. The include after it is required
// because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_handshake_replies)
#include "tst_handshake_replies.moc"
