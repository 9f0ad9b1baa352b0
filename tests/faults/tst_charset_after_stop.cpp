// A read under AT+CSCS="UCS2" (a phonebook memory, a call list) that the
// user cancels, or that meets a silent phone, leaves the phone in UCS2:
// whatever comes next, at once, goes out in the GSM alphabet it is written
// for, the way back paid first, once: the service centre read, the
// operator table (and its cache file), the network search, an SMS sent,
// the SMS memories read, the credit query. The simulated phone answers
// every string field in the set chosen last, as a phone does, so a
// command sent under UCS2 reads "002B0033..." for "+3...".

#include "link_fixture.h"
#include "sms_bench.h"

#include "calls/operator_cache_file.h"
#include "calls/operator_tables.h"
#include "calls/voice_call.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_results.h"
#include "link/line_charset.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonesim/calls_commands.h"
#include "phonesim/network_commands.h"
#include "phonesim/phonebook_commands.h"
#include "sms/sms_reader.h"
#include "sms/sms_sending.h"
#include "sms/sms_table.h"
#include "test_support.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <memory>

using LinkFixture::Kind;

namespace {

constexpr int TickMs = 20;

enum class Read { Phonebook, CallList };
enum class Stop { Cancel, Silence };
enum class Next { ServiceCentre, OperatorTable, NetworkSearch, SmsSend, SmsRead, CreditQuery };

const char *nameOf(Read read) { return read == Read::Phonebook ? "phonebook" : "call list"; }
const char *nameOf(Stop stop) { return stop == Stop::Cancel ? "cancelled" : "silence"; }
const char *nameOf(Next next)
{
    switch (next) {
    case Next::ServiceCentre: return "service centre";
    case Next::OperatorTable: return "operator table";
    case Next::NetworkSearch: return "network search";
    case Next::SmsSend: return "SMS sent";
    case Next::SmsRead: return "SMS read";
    case Next::CreditQuery: return "credit query";
    }
    return "";
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_charset_after_stop : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::freshProgramFolder();
        LinkFixture::resetLinkLayer(TickMs);
        OperatorTables::resetForTests();
        PhonebookStore::resetForTests();
        Modulo1::ResetSmsTableState();
        SmscNumber.clear();
        SmscLoaded = false;
    }
    void cleanup() { Link::resetForTests(); }

    void nextCommandGoesOutInGsm_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Read>("read");
        QTest::addColumn<Stop>("stop");
        QTest::addColumn<Next>("next");
        for (const Kind kind : {Kind::Serial, Kind::Socket})
            for (const Read read : {Read::Phonebook, Read::CallList})
                for (const Stop stop : {Stop::Cancel, Stop::Silence})
                    for (const Next next : {Next::ServiceCentre, Next::OperatorTable, Next::NetworkSearch, Next::SmsSend,
                                            Next::SmsRead, Next::CreditQuery})
                        QTest::addRow("%s, %s %s, %s", LinkFixture::nameOf(kind), nameOf(read), nameOf(stop), nameOf(next))
                            << kind << read << stop << next;
    }

    void nextCommandGoesOutInGsm()
    {
        QFETCH(Kind, kind);
        QFETCH(Read, read);
        QFETCH(Stop, stop);
        QFETCH(Next, next);
        SmsBench::Bench bench(kind);
        PhoneSim::Phone &phone = bench.link.phone;
        PhoneSim::networksOf(phone).searchMs = 100;
        PhoneSim::callsOf(phone).ussdAfterMs = 60;
        bench.memory("SM").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Ciao da Anna"))}}};
        PhoneSim::phonebooksOf(phone).memory("SM").entries.insert(1, {QStringLiteral("+391"), 145, QStringLiteral("Anna")});
        PhoneSim::phonebooksOf(phone).memory("RC").entries.insert(1, {QStringLiteral("+392"), 145, QStringLiteral("Bruno")});
        QVERIFY(bench.link.open());

        // Every command line, with the set the phone reads it in.
        QList<std::pair<QByteArray, QByteArray>> received;
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&](const QByteArray &line) {
            received.append({line, phone.var("CSCS", "GSM")});
            if (!line.startsWith("AT+CPBR=1,"))
                return;
            if (stop == Stop::Cancel)
                QTimer::singleShot(50, &phone, [] { WaitWindow::pAnnulla_Click(); });
            else
                phone.setSilent(true);
        });
        // The range read begins its answer and goes on: Cancel comes inside.
        if (stop == Stop::Cancel)
            phone.script("AT+CPBR=1,", QByteArray("\r\n+CPBR: 1,\"+391\",145,\"0041006E006E0061\"\r\n"), 1,
                         PhoneSim::Phone::Match::Prefix);
        if (read == Read::Phonebook)
            QVERIFY(!Modulo1::ReadPhonebookMemory(MemorySim));
        else
            QVERIFY(!Modulo1::ReadCallList(CallsReceived));
        phone.setSilent(false);
        QCOMPARE(phone.var("CSCS", "GSM"), QByteArray("UCS2"));
        QVERIFY(LineCharset::gsmOwed());

        const qsizetype stoppedAt = received.size();
        QString vp = QStringLiteral("FF");
        QList<quint8> statuses;
        QString credit;
        switch (next) {
        case Next::ServiceCentre:
            Modulo1::ReadSmscAddress();
            break;
        case Next::OperatorTable:
            QVERIFY(Modulo1::ReadOperatorNames());
            break;
        case Next::NetworkSearch:
            QVERIFY(Modulo1::ScanOperators(statuses));
            break;
        case Next::SmsSend:
            QVERIFY(Modulo1::SendSmsPdu(QStringLiteral("Hi"), QStringLiteral("+39347123456"), vp, false, QStringLiteral("00"),
                                        QString()));
            break;
        case Next::SmsRead:
            Modulo1::ReadSmsMemory();
            break;
        case Next::CreditQuery:
            credit = VoiceCall::QueryCredit();
            break;
        }

        // The way back first, once, then every command in GSM.
        QStringList after;
        for (qsizetype i = stoppedAt; i < received.size(); ++i) {
            const auto &[line, set] = received.at(i);
            if (line.isEmpty() || AtEngine::IsLineProbe(QString::fromLatin1(line)))
                continue;
            after << QString::fromLatin1(line);
            if (!line.startsWith("AT+CSCS"))
                QVERIFY2(set == "GSM", qPrintable(QStringLiteral("%1 went out under %2").arg(QString::fromLatin1(line), set)));
        }
        QVERIFY2(after.size() > 1, qPrintable(after.join(u' ')));
        QCOMPARE(after.first(), QStringLiteral("AT+CSCS=\"GSM\""));
        QCOMPARE(after.count(QStringLiteral("AT+CSCS=\"GSM\"")), 1);
        QVERIFY(!LineCharset::gsmOwed());
        QCOMPARE(phone.var("CSCS", "GSM"), QByteArray("GSM"));

        // What was read is right.
        switch (next) {
        case Next::ServiceCentre:
            QVERIFY(SmscLoaded);
            QCOMPARE(SmscNumber, QStringLiteral("+393359609600"));
            break;
        case Next::OperatorTable:
            QCOMPARE(Modulo1::OperatorNameOf(QStringLiteral("22201")), QStringLiteral("I TIM"));
            QVERIFY(fileBytes(Modulo1::OperatorCachePath()).contains("\r\n22201,I TIM\r\n"));
            break;
        case Next::NetworkSearch:
            QVERIFY(!AvailableOperators.isEmpty());
            QCOMPARE(AvailableOperators.first().Codice, QStringLiteral("22201"));
            QCOMPARE(AvailableOperators.first().Nome, QStringLiteral("I TIM"));
            break;
        case Next::SmsSend:
            // The phone's service centre leads the PDU it sent.
            QCOMPARE(SmscNumber, QStringLiteral("+393359609600"));
            QCOMPARE(bench.store().sent.size(), 1);
            QVERIFY2(bench.store().sent.first().startsWith("0791933395066900"), bench.store().sent.first().constData());
            break;
        case Next::SmsRead:
            QVERIFY(SmsTableLoaded);
            QCOMPARE(SmsTable[1].Testo, QStringLiteral("Ciao da Anna"));
            break;
        case Next::CreditQuery:
            QCOMPARE(credit, QStringLiteral("+CUSD: 0,\"Credito residuo: 5,00 EUR\",15"));
            break;
        }
    }

    // The way back refused, or unanswered: the service centre's question
    // does not go out (nothing read is taken for the centre). Unanswered,
    // the set is not known and the next command puts GSM back first;
    // refused, the phone is asked its set at once, and the switch is not
    // sent again before the user's next operation, which asks again.
    void commandWaitsForItsSet_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("silent"); // else refused
        for (const Kind kind : {Kind::Serial, Kind::Socket})
            for (const bool silent : {false, true})
                QTest::addRow("%s, way back %s", LinkFixture::nameOf(kind), silent ? "unanswered" : "refused") << kind << silent;
    }

    void commandWaitsForItsSet()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, silent);
        SmsBench::Bench bench(kind);
        PhoneSim::Phone &phone = bench.link.phone;
        QVERIFY(bench.link.open());
        QCOMPARE(Modulo1::SendAT(LineCharset::switchCommand(LineCharset::Set::Ucs2), 6, true), AtResults::BareOk);
        QVERIFY(LineCharset::gsmOwed());

        auto falling = std::make_unique<QObject>();
        if (silent) {
            QObject::connect(&phone, &PhoneSim::Phone::lineReceived, falling.get(), [&phone](const QByteArray &line) {
                if (line == "AT+CSCS=\"GSM\"")
                    phone.setSilent(true);
            });
        } else {
            phone.script("AT+CSCS=\"GSM\"", QByteArray("\r\nERROR\r\n"));
        }
        bench.clear();
        Modulo1::ReadSmscAddress();
        QCOMPARE(bench.lines(), silent ? QStringList{"AT+CSCS=\"GSM\""} : (QStringList{"AT+CSCS=\"GSM\"", "AT+CSCS?"}));
        QVERIFY(Modulo1::LastAtReply().notSent);
        QVERIFY(!SmscLoaded);
        QVERIFY(SmscNumber.isEmpty());
        // Unanswered, owed at once; refused, not before the next operation.
        QCOMPARE(LineCharset::gsmOwed(), silent);

        falling.reset();
        phone.setSilent(false);
        bench.clear();
        Modulo1::ReadSmscAddress();
        QCOMPARE(bench.lines(), silent ? (QStringList{"AT+CSCS=\"GSM\"", "AT+CSCA?"}) : QStringList());
        if (!silent) {
            QVERIFY(!SmscLoaded);
            // The user's next operation, in a wait window of its own.
            Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
            Modulo1::ReadSmscAddress();
            Modulo1::HideWait();
            QCOMPARE(bench.lines(), (QStringList{"AT+CSCS=\"GSM\"", "AT+CSCA?"}));
        }
        QCOMPARE(SmscNumber, QStringLiteral("+393359609600"));
        QVERIFY(!LineCharset::gsmOwed());
    }
};

QTEST_GUILESS_MAIN(tst_charset_after_stop)
#include "tst_charset_after_stop.moc"
