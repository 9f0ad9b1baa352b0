// Every reader of what a phone says, fed mangled replies: a bounded,
// repeatable stream (fixed seed) of replies made from real ones with bytes
// changed, dropped and repeated, numbers made too long for any integer,
// "&H" numbers, stray quotes, commas and line breaks. Each reader must give
// a defined result and never crash; built with MARENTIX_SANITIZE, the
// sanitizers turn undefined behaviour (a signed overflow, a conversion of a
// too large number) into a failure.
//
// A subsystem that adds a reader of replies adds a row to readers(): its
// name, a few real replies to start from, and a call of the reader.

#include "link/at_lines.h"
#include "link/at_results.h"
#include "link/indications.h"
#include "link/lock_facilities.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"
#include "link/unsolicited_routes.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"
#include "sms/pdu_decoder.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

// One row of the table that drives everyReaderSurvives. seeds must hold at least one reply,
// because the test picks a seed with i % seeds.size(), and a size of zero would divide by zero.
struct Reader
{
    const char *name;
    QStringList seeds;                        // real replies to start from
    std::function<void(const QString &)> read; // the reader; its result is looked at, not checked
};

// Keeps a result alive so the call is not optimised away.
template <typename T>
void use(const T &value)
{
    // Volatile, so the compiler must carry out each read and write of it. The sum is unsigned and
    // may wrap, which is defined and gives the sanitizers nothing to report.
    static volatile std::size_t sink = 0;
    sink = sink + sizeof(value);
}

// Builds the list afresh on each call, in the same order, so an index taken in
// everyReaderSurvives_data finds the same row in everyReaderSurvives. The index also goes into the
// random seed: a row put in the middle changes the stream of the rows after it, one added at the
// end changes none.
QList<Reader> readers()
{
    return {
        {"AtResults::finalResultOf", {"OK", "+CME ERROR: 21", "+CMS ERROR: 500", "CONNECT 9600", "0"},
         [](const QString &r) { use(AtResults::finalResultOf(r, true, true)); use(AtResults::finalResultOf(r)); }},
        {"AtResults::cleanReply", {"\r\n+CSQ: 15,99\r\n\r\nOK\r\n", "\r+CPBR: 1,\"1\",129,\"A\"\r\rOK\r", "0\r"},
         [](const QString &r) {
             use(AtResults::cleanReply(r, AtResults::FinalMatch{}));
             use(AtResults::cleanReply(r, std::nullopt));
             use(AtResults::shapeReply(r));
         }},
        {"AtLineSplitter", {"AT+CGMI\r\r\nSIEMENS\r\n\r\nOK\r\n", "\r\n+CMTI: \"SM\",3\r\n\r\n> "},
         [](const QString &r) {
             // A new splitter for each reply, so that what one mangled reply leaves unfinished
             // can't reach the next.
             AtLineSplitter splitter;
             splitter.startReply(QStringLiteral("AT+CGMI"), QStringLiteral("+CREG:"));
             // Fed in pieces of three characters, so line ends fall across calls: the first seed
             // arrives as "AT+", "CGM", "I\r\r", "\nSI" and so on. mid() shortens the last piece
             // where fewer than three are left.
             for (qsizetype at = 0; at < r.size(); at += 3)
                 use(splitter.feed(QStringView(r).mid(at, 3)));
         }},
        {"UnsolicitedRoutes::FieldCount", {"+CREG: 2,1,\"1A2B\",\"3C4D\"", "+CREG: 1"},
         [](const QString &r) { use(UnsolicitedRoutes::FieldCount(r)); use(UnsolicitedRoutes::Match(r, u"+CREG:")); }},
        {"StatusReplies::ParseCsq + SignalText", {"+CSQ: 15,99", "+CSQ: 99999999999999999999,99"},
         [](const QString &r) {
             // A mangled reply may give no value at all; the two text functions run only on fields
             // that were parsed.
             if (const auto q = StatusReplies::ParseCsq(r)) {
                 use(StatusReplies::SignalText(q->rssi));
                 use(StatusReplies::BitErrorRateText(q->ber));
             }
         }},
        {"StatusReplies::ParseCbc", {"+CBC: 0,80", "+CBC: 1,1010"}, [](const QString &r) { use(StatusReplies::ParseCbc(r)); }},
        {"StatusReplies::ParseCreg + OperatorOf", {"+CREG: 2,1,\"1A2B\",\"3C4D\"", "+COPS: 0,2,\"22201\""},
         [](const QString &r) { use(StatusReplies::ParseCreg(r)); use(StatusReplies::OperatorOf(r)); }},
        {"StatusReplies::LanguageOf", {"^SLNG: 1", "^SLNG: 99999999999999999999"},
         [](const QString &r) { use(StatusReplies::LanguageOf(r)); use(StatusReplies::IsBareOk(r)); }},
        {"Modulo1::ParseRangeList", {"^SBNR: (\"bmp\",(0-3)),(\"mid\",(0-4))", "(\"mid\",(&HFFFFFFFFFFFFFFFFFFF-4))"},
         [](const QString &r) { use(Modulo1::ParseRangeList(r, QStringLiteral("mid"))); }},
        {"Modulo1::ParseLockFacilities", {"+CPWD: (\"P2\",8),(\"SC\",8),(\"PS\",8)"},
         [](const QString &r) { Modulo1::ParseLockFacilities(r); }},
        {"Identity readers", {"SIEMENS\r\nS45", "^SCID: 89390100001234567890", "\r\n\r\n222015501234567"},
         [](const QString &r) {
             use(Identity::AfterEmptyLine(r));
             use(Identity::SimCardIdOf(r));
             use(Identity::InfoLinesOf(r));
             use(Identity::ModelRowOf(r));
         }},
        {"PhonebookReplies::parseMemoryStatus", {"+CPBS: \"SM\",12,250", "+CPBS: \"SM\",&HFFFFFFFFFFFFFFFFFF,250"},
         [](const QString &r) { use(PhonebookReplies::parseMemoryStatus(r)); }},
        {"PhonebookReplies::parseLocationRange", {"+CPBR: (1-250),20,14", "+CPBR: (&HFFFFFFFFFFFFFFFFFFF-250),20,14"},
         [](const QString &r) { use(PhonebookReplies::parseLocationRange(r)); }},
        {"phonebook entry lines", {"+CPBR: 5,\"+393471234567\",145,\"Anna\"\r\n+CPBR: 6,\"1\",129,\"0041\""},
         [](const QString &r) {
             // Each line goes through all three line readers, also through those meant for another
             // kind of list.
             for (const QString &line : PhonebookReplies::entryLines(r)) {
                 use(PhonebookReplies::parseEntryLine(line));
                 Modulo1::ParsePhonebookLine(MemorySim, line);
                 Modulo1::ParseCallListLine(CallsReceived, line);
             }
         }},
        {"Indications parsers", {"+CMTI: \"SM\",3", "+CLIP: \"+393401234567\",145"},
         [](const QString &r) { use(Indications::parseNewSms(r)); use(Indications::parseCallerNumber(r)); }},
        {"Modulo1::DecodeSmsPdu", {"07919333950669000040C9193431732547600004230418124504035C334C85E26A7C3ED3728CC669741321828CC06CDDFEC34FD0D82BFE7F4F70F047DCBE96F50FA0D4AB34", "0011000B913943721436F50000AA05C8329BFD06"},
         [](const QString &r) {
             SmsRecord record;
             use(Modulo1::DecodeSmsPdu(record, r));
             use(Modulo1::PduLengthOctets(r));
         }},
        {"vb::Val and ValInt", {"99999999999999999999", "&HFFFFFFFFFFFFFFFFFFFF", "1E999", "-1E999"},
         [](const QString &r) { use(vb::Val(r)); use(vb::ValInt(r)); }},
    };
}

// One mangled copy of `seed`.
QString mangle(const QString &seed, QRandomGenerator &random)
{
    // The zero character is made from a QChar because a plain "\0" literal would end at once and
    // give an empty text.
    static const QStringList pieces = {"99999999999999999999", "&HFFFFFFFFFFFFFFFFFF", "-", ",", "\"", "(", ")", "\r", "\n",
                                       "\r\n", "OK", "ERROR", "+CME ERROR: ", QString(QChar(0)), QString(QChar(0xFF)), "1E308"};
    QString text = seed;
    // One to four edits, each working on the result of the one before.
    const int edits = 1 + int(random.bounded(4));
    for (int e = 0; e < edits; ++e) {
        // A place from 0 to size() inclusive, so that an insertion can also land behind the last
        // character. An earlier cut may have emptied the text, and then 0 is the one place left.
        const qsizetype at = text.isEmpty() ? 0 : qsizetype(random.bounded(quint32(text.size() + 1)));
        switch (random.bounded(5)) {
        case 0: // insert a piece
            text.insert(at, pieces.at(random.bounded(int(pieces.size()))));
            break;
        case 1: // drop a run
            // Takes out 0 to 5 characters; remove() stops at the end of the text by itself.
            text.remove(at, qsizetype(random.bounded(6)));
            break;
        case 2: // change one character
            // The place may be one past the last character, where there is nothing to change.
            if (at < text.size())
                text[at] = QChar(char16_t(random.bounded(256)));
            break;
        case 3: // cut short
            // A cut at 0 leaves an empty text, so the readers meet empty replies too.
            text.truncate(at);
            break;
        default: // repeat a run
            // mid() makes a copy of 0 to 7 characters before the insertion moves the text. With
            // "+CSQ: 15,99", place 6 and length 2 the result is "+CSQ: 1515,99".
            text.insert(at, text.mid(at, qsizetype(random.bounded(8))));
            break;
        }
    }
    return text;
}

} // namespace

// Two tests that complement each other: everyReaderSurvives compares no result and fails by a
// crash or a sanitizer's report, while numbersThatDoNotFit pins the exact values given for numbers
// out of range.
class tst_reply_fuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyReaderSurvives_data();
    void everyReaderSurvives();
    void numbersThatDoNotFit_data();
    void numbersThatDoNotFit();
};

// Qt Test runs this once, before the data functions, which matters because
// numbersThatDoNotFit_data already calls the readers.
void tst_reply_fuzz::initTestCase()
{
    TestSupport::resetProgramState();
    PhonebookStore::resetForTests();
}

void tst_reply_fuzz::everyReaderSurvives_data()
{
    QTest::addColumn<int>("index");
    const QList<Reader> all = readers();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).name) << i;
}

// Runs one reader on its seeds as they are, then on 3000 mangled copies. All rounds of a row draw
// from one generator, so a given round comes out the same only when the rounds before it have run
// too.
void tst_reply_fuzz::everyReaderSurvives()
{
    QFETCH(int, index);
    const Reader reader = readers().at(index);
    // The same stream on every run: a failure can be found again.
    QRandomGenerator random(20240313u + quint32(index));
    constexpr int Rounds = 3000;
    for (const QString &seed : reader.seeds)
        reader.read(seed);
    // The seeds take turns, so three seeds get 1000 rounds each. Every round starts from the
    // untouched seed, and edits don't pile up from round to round.
    for (int i = 0; i < Rounds; ++i)
        reader.read(mangle(reader.seeds.at(i % reader.seeds.size()), random));
}

// The readers run here, while the rows are built; the test function only compares. Results are
// turned into text so that int, long long and text fit the same columns.
void tst_reply_fuzz::numbersThatDoNotFit_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // Should the parse give nothing, the row gets an empty text and fails in the comparison,
    // without reading an empty optional.
    const auto csq = StatusReplies::ParseCsq(QStringLiteral("+CSQ: 99999999999999999999,99"));
    QTest::newRow("signal of a twenty-digit rssi") << "signal" << (csq ? StatusReplies::SignalText(csq->rssi) : QString()) << "Unknown";
    // 31 is the top of the +CSQ scale, so 32 is the first value past it. Within the scale each
    // step is 2 dBm up from -113: 15 gives -113 + 30 = -83.
    QTest::newRow("signal of 32") << "signal" << StatusReplies::SignalText(QStringLiteral("32")) << "Unknown";
    QTest::newRow("signal of 15") << "signal" << StatusReplies::SignalText(QStringLiteral("15")) << "-83 dBm";
    // The expected 32767 is the largest signed 16-bit number: the value stops at the limit and
    // doesn't wrap.
    QTest::newRow("language of twenty digits") << "language"
                                               << QString::number(StatusReplies::LanguageOf(QStringLiteral("^SLNG: 99999999999999999999")))
                                               << "32767";
    const auto status = PhonebookReplies::parseMemoryStatus(QStringLiteral("+CPBS: \"SM\",&HFFFFFFFFFFFFFFFFFF,250"));
    // Sixteen hex digits fill 64 bits, so eighteen fit no integer type here. Keeping just the low
    // 32 bits would give -1, as would a missing value, and neither equals INT_MAX.
    QTest::newRow("used as &H eighteen digits") << "used" << QString::number(status.used.value_or(-1)) << QString::number(INT_MAX);
    const auto range = PhonebookReplies::parseLocationRange(QStringLiteral("+CPBR: (&HFFFFFFFFFFFFFFFFFFF-250),20,14"));
    QTest::newRow("first location as &H nineteen digits") << "first" << QString::number(range ? range->first : -1)
                                                           << QString::number(INT_MAX);
    // Twenty digits pass the nineteen of the largest long long, 9223372036854775807. The result
    // must stop at the limit on its own side, hence a row for each sign.
    QTest::newRow("ValInt beyond long long") << "ValInt" << QString::number(vb::ValInt(u"99999999999999999999"))
                                             << QString::number(std::numeric_limits<long long>::max());
    QTest::newRow("ValInt below long long") << "ValInt" << QString::number(vb::ValInt(u"-99999999999999999999"))
                                            << QString::number(std::numeric_limits<long long>::min());
}

void tst_reply_fuzz::numbersThatDoNotFit()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_reply_fuzz)
#include "tst_reply_fuzz.moc"
