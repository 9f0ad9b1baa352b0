// The identification and the status reads against the simulated phone of
// each model, over a pseudo-terminal and over TCP: the commands on the wire,
// the model index, and the texts the pages show.

#include "link_fixture.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/lock_facilities.h"
#include "link/operation_stops.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "test_support.h"

#include <QFile>
#include <QTest>
#include <QTimer>

using LinkFixture::Kind;
using LinkFixture::PhoneOnLink;

namespace {

// The lines the phone received, as text.
QStringList linesOf(const PhoneSim::Phone &phone)
{
    // Keeps the order of arrival, on which the comparisons with whole command lists rely. Latin-1
    // turns each byte into exactly one character, so nothing is lost or merged on the way.
    QStringList lines;
    for (const QByteArray &line : phone.receivedLines())
        lines << QString::fromLatin1(line);
    return lines;
}

// A phone of the model file `model` on a link of `kind`, opened, with the
// identity commands taught.
std::unique_ptr<PhoneOnLink> phoneOf(Kind kind, const QString &model)
{
    auto link = std::make_unique<PhoneOnLink>(kind);
    // The model is set before the link is opened, so the phone already answers as that model when
    // the first command arrives.
    link->phone.profile() = PhoneSim::ModelProfile::builtIn(model);
    // A failed open gives a null pointer. Each test therefore checks the link with QVERIFY before
    // it touches the phone.
    if (!link->open())
        return nullptr;
    return link;
}

// The order matters, since tests compare this list as a whole and also cut pieces from it:
// silentPhoneIsAskedNoMore takes the front up to one question, and network takes the tail from
// AT+CREG=2 on. A command added to the identification has to be entered at its exact place.
const QStringList IdentificationCommands = {
    "AT+CGMI", "AT+CGMM", "AT+CGMR", "AT+CGSN", "AT+CIMI", "AT^SCID", "AT+CPWD=?",
    "ATI0", "ATI1", "ATI2", "ATI3", "ATI4", "ATI5", "ATI6", "ATI7", "ATI8", "ATI9",
    "AT^SBNR=?", "AT^SLNG?", "AT+CREG=2", "AT+CREG?", "AT+COPS=3,2", "AT+COPS?", "AT+CSQ"};

void addKinds()
{
    // The link kind travels through the table as an int, which needs no meta-type declaration; the
    // tests cast it back to Kind.
    QTest::addColumn<int>("kind");
    QTest::newRow("serial") << int(Kind::Serial);
    QTest::newRow("socket") << int(Kind::Socket);
}

} // namespace

// Runs the real identification and status reads against a simulated phone and checks both ends:
// the lines the phone received, and what ended up in PhoneInfo, PhoneModel and the settings. These
// are globals, so a test first sets those whose earlier content matters and init puts the rest
// back. Scripted replies replace a single answer of the model file where a test needs an error or
// an odd text.
class tst_identify_phone : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void s45CommandsAndFields_data() { addKinds(); }
    void s45CommandsAndFields();
    void silentPhoneIsAskedNoMore_data();
    void silentPhoneIsAskedNoMore();
    void everyModelFile_data();
    void everyModelFile();
    void unknownModelReplyStopsEarly_data();
    void unknownModelReplyStopsEarly();
    void unsupportedRowReadsEverything();
    void multiLineMakerAskedAtMostNineTimes();
    void errorRepliesFallBackToShortForms();
    void infoRowsKeepTheLastMatchingReply();
    void infoRowsUnavailableWhenNoneMatches();
    void callerGroupNames_data();
    void callerGroupNames();

    void battery_data() { addKinds(); }
    void battery();
    void batteryErrorKeepsTexts();
    void network_data();
    void network();
    void networkAsksAgainAfterAnOddReply();
    void networkNotRegistered();
    void signalOfTheStatusBar();
    void phoneLanguage();
};

void tst_identify_phone::init()
{
    LinkFixture::resetLinkLayer();
    Identity::resetForTests();
    LockFacilitiesState::resetForTests();
    StringTable::resetForTests();
    SettingsStore::resetForTests();
    // The network test stores a lambda here that refers to a list on its own stack. Without this
    // line a later network read would call it after that list is gone.
    StatusQueries::ShowCreditMenu = nullptr;
    TestSupport::freshProgramFolder();
    Modulo1::InitTables();
}

void tst_identify_phone::s45CommandsAndFields()
{
    QFETCH(int, kind);
    auto link = phoneOf(Kind(kind), QStringLiteral("s45"));
    QVERIFY(link);
    // Starts from a model other than the expected one, so the 5 below can only come from the
    // identification.
    PhoneModel = 0;

    Modulo1::IdentifyPhone();

    // Compares the whole list, so a missing, repeated, extra or reordered command fails the test.
    QCOMPARE(linesOf(link->phone), IdentificationCommands);
    QCOMPARE(int(PhoneModel), 5);
    QCOMPARE(PhoneInfo.Manufacturer, QStringLiteral("SIEMENS"));
    QCOMPARE(PhoneInfo.Model, QStringLiteral("S45"));
    QCOMPARE(PhoneInfo.Firmware, QStringLiteral("21"));
    QCOMPARE(PhoneInfo.Imei, QStringLiteral("350066012345671"));
    QCOMPARE(PhoneInfo.Imsi, QStringLiteral("222015501234567"));
    // The last character of the phone's reply is already gone here, as in the simCardId rows of
    // the reply tests.
    QCOMPARE(PhoneInfo.SimCardId, QStringLiteral("8939010000123456789"));
    QVERIFY(PhoneInfo.Identified);
    QCOMPARE(PhoneInfo.InfoA, QStringLiteral("SIEMENS"));
    // Only the first line break splits the information reply, so the second field keeps the other
    // one.
    QCOMPARE(PhoneInfo.InfoB, QStringLiteral("S45\r\nREVISION 21.00"));
    QCOMPARE(PhoneInfo.MenuLanguage, qint16(1));
    // "mid" 0-4 is one slot too many on the S45.
    QCOMPARE(MelodieCustom, qint16(4));
    // The table has one entry per melody slot, so its length has to follow the corrected count of
    // 4 and not the 5 of the reply.
    QCOMPARE(MelodySlotTable, QList<bool>(4, false));
    QCOMPARE(LockCodeLengths[0], quint8(8));
    QCOMPARE(LockCodeLengths[4], quint8(4));
    // The network status is part of it.
    QVERIFY(PhoneInfo.NetworkRead);
    QCOMPARE(PhoneInfo.OperatorCode, QStringLiteral("22201"));
    QCOMPARE(PhoneInfo.AreaCode, QStringLiteral("1A2B"));
    QCOMPARE(PhoneInfo.CellId, QStringLiteral("3C4D"));
    QCOMPARE(PhoneInfo.Signal, QStringLiteral("-83 dBm"));
    // The model number is saved as text, so it is compared with "5" and not with a number.
    QCOMPARE(SettingsStore::GetSetting(FamilyAppName, QStringLiteral("General"), QStringLiteral("Cell")),
             QStringLiteral("5"));
    QCOMPARE(SettingsStore::GetSetting(FamilyAppName, QStringLiteral("General"), QStringLiteral("Mod")),
             QStringLiteral("0"));
}

void tst_identify_phone::silentPhoneIsAskedNoMore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("silentAt");
    // Five questions on two kinds of link make ten rows. The questions lie at the start, in the
    // middle and near the end, the last one inside the network status.
    for (Kind kind : {Kind::Serial, Kind::Socket})
        for (const char *at : {"AT+CGMM", "AT+CGSN", "ATI3", "AT^SLNG?", "AT+CREG?"})
            QTest::addRow("%s: %s", LinkFixture::nameOf(kind), at) << int(kind) << QString::fromLatin1(at);
}

void tst_identify_phone::silentPhoneIsAskedNoMore()
{
    // The phone falls silent at one question of the identification: that
    // question and its line probe go out, nothing after them, and the
    // identification says the phone stopped answering, within the
    // first-answer wait and one probe's.
    QFETCH(int, kind);
    QFETCH(QString, silentAt);
    auto link = phoneOf(Kind(kind), QStringLiteral("s45"));
    QVERIFY(link);
    // Owns the two connections below. It is declared after the link and so destroyed before it,
    // which ends the connections before the captured variables go.
    QObject context;
    QObject::connect(&link->phone, &PhoneSim::Phone::lineReceived, &context, [&link, silentAt](const QByteArray &line) {
        // The phone falls silent on receiving the question, so that line still counts as received.
        // This explains the + 1 in the comparison below.
        if (QString::fromLatin1(line) == silentAt)
            link->phone.setSilent(true);
    });
    // The wait is measured in ticks of the watchdog's own timer and not in clock time, so a slow
    // machine doesn't change the limit.
    int ticks = 0;
    QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &context, [&ticks] { ++ticks; });
    QCOMPARE(Modulo1::IdentifyPhone(), OperationStop::Why::NoAnswer);
    QStringList asked;
    // Line probes are taken out because they aren't questions of the identification; what is left
    // can be compared with the plain command list.
    for (const QString &line : linesOf(link->phone))
        if (!AtEngine::IsLineProbe(line))
            asked << line;
    // For silence at AT+CGMM the index is 1, so the first two commands are expected: AT+CGMI and
    // AT+CGMM.
    QCOMPARE(asked, IdentificationCommands.mid(0, IdentificationCommands.indexOf(silentAt) + 1));
    // Six ticks for the first answer, six for the probe and one to spare make a limit of 13.
    QVERIFY2(ticks <= 6 + 6 + 1, qPrintable(QString::number(ticks)));
    // A phone that stops answering ends the identification but doesn't close the port.
    QVERIFY(Link::PortaAperta());
}

void tst_identify_phone::everyModelFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("melodySlots");
    // The model and the melody count are independent of each other: a50 and c62 both give 255, yet
    // one has no slots and the other 10.
    const struct {
        const char *file;
        int model;
        int melodies;
    } rows[] = {
        {"d25", 0, 0},    {"s35", 1, 0},    {"c35", 2, 0},    {"m35", 3, 0},   {"sl45", 4, 5},   {"s45", 5, 4},
        {"me45", 6, 4},   {"c45", 7, 4},    {"m50", 8, 4},    {"a50", 255, 0}, {"c55", 10, 4},   {"s55", 11, 10},
        {"sl55", 12, 10}, {"m55", 13, 10},  {"c60", 14, 10},  {"c62", 255, 10}, {"mc60", 16, 10}, {"cf62", 17, 10},
        {"a65", 18, 10},  {"c65", 19, 10},  {"cx65", 20, 10}, {"m65", 21, 10}, {"s65", 22, 10},  {"sl65", 23, 10},
    };
    for (const auto &row : rows)
        QTest::newRow(row.file) << QString::fromLatin1(row.file) << row.model << row.melodies;
}

void tst_identify_phone::everyModelFile()
{
    QFETCH(QString, file);
    QFETCH(int, model);
    QFETCH(int, melodySlots);
    auto link = phoneOf(Kind::Serial, file);
    QVERIFY(link);
    // The expected texts come from the same profile the simulated phone answers from, so a changed
    // model file needs no change here. The reference stays valid as long as the link lives.
    const PhoneSim::ModelProfile &profile = link->phone.profile();

    Modulo1::IdentifyPhone();

    QCOMPARE(int(PhoneModel), model);
    // The command sequence is the same for every model in the table, those numbered 255 included.
    QCOMPARE(linesOf(link->phone), IdentificationCommands);
    QCOMPARE(PhoneInfo.Model, QString::fromLatin1(profile.value("model")));
    QCOMPARE(PhoneInfo.Firmware, QString::fromLatin1(profile.value("revision")));
    QCOMPARE(PhoneInfo.Imei, QString::fromLatin1(profile.value("imei")));
    QCOMPARE(PhoneInfo.InfoA, QStringLiteral("SIEMENS"));
    QCOMPARE(int(MelodieCustom), melodySlots);
    QCOMPARE(PhoneInfo.AreaCode, QString::fromLatin1(profile.value("area")));
    QCOMPARE(PhoneInfo.CellId, QString::fromLatin1(profile.value("cell")));
    QCOMPARE(PhoneInfo.OperatorCode, QStringLiteral("22201"));
    const QByteArray scid = profile.value("scid");
    // A model file without a card id must give an empty text. The case is split off because
    // chopped(1) may not be called on an empty array.
    QCOMPARE(PhoneInfo.SimCardId, scid.isEmpty() ? QString() : QString::fromLatin1(scid.chopped(1)));
}

void tst_identify_phone::unknownModelReplyStopsEarly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("model");
    // The reply is spelled differently from the table row, so it isn't found; the Siemens maker
    // then leads to model 0 instead of 255.
    QTest::newRow("lower-case model of a Siemens phone") << "m50-lowercase" << 0;
    QTest::newRow("another maker") << "nokia" << 255;
}

void tst_identify_phone::unknownModelReplyStopsEarly()
{
    QFETCH(QString, file);
    QFETCH(int, model);
    auto link = phoneOf(Kind::Serial, file);
    QVERIFY(link);
    // Serves as the earlier model. The identification overwrites PhoneModel, and the last check
    // shows that the 11 was remembered before that.
    PhoneModel = 11;
    // A marker: it survives only if the firmware question is never asked and the field isn't
    // cleared either.
    PhoneInfo.Firmware = QStringLiteral("earlier");

    Modulo1::IdentifyPhone();

    QCOMPARE(int(PhoneModel), model);
    // Without a model row nothing is asked after the maker and the model, whichever substitute was
    // chosen.
    QCOMPARE(linesOf(link->phone), QStringList({"AT+CGMI", "AT+CGMM"}));
    QCOMPARE(PhoneInfo.Model, QString::fromLatin1(link->phone.profile().value("model")));
    QCOMPARE(PhoneInfo.Firmware, QStringLiteral("earlier"));
    QVERIFY(!PhoneInfo.NetworkRead);
    // The early end also comes before the settings are written, so no model number is saved for
    // such a phone.
    QVERIFY(!SettingsStore::HasSetting(FamilyAppName, QStringLiteral("General"), QStringLiteral("Cell")));
    QCOMPARE(int(Identity::ModelBeforeIdentification()), 11);
}

void tst_identify_phone::unsupportedRowReadsEverything()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("a50"));
    QVERIFY(link);

    Modulo1::IdentifyPhone();

    // The same 255 as for the other maker in unknownModelReplyStopsEarly, but here it comes from a
    // row of the table. The missing row ends an identification early, not the number 255.
    QCOMPARE(int(PhoneModel), 255);
    QCOMPARE(linesOf(link->phone), IdentificationCommands);
    QCOMPARE(PhoneInfo.Firmware, QStringLiteral("10"));
    QVERIFY(PhoneInfo.NetworkRead);
    QCOMPARE(SettingsStore::GetSetting(FamilyAppName, QStringLiteral("General"), QStringLiteral("Cell")),
             QStringLiteral("255"));
}

void tst_identify_phone::multiLineMakerAskedAtMostNineTimes()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("s45"));
    QVERIFY(link);
    // The line break inside the maker's text is what makes the identification ask again.
    link->phone.profile().setValue("manufacturer", "SIEMENS\r\nSIEMENS AG");

    Modulo1::IdentifyPhone();

    // Each attempt asks for both texts again, although only the maker's reply is odd, so both
    // commands are counted nine times.
    QCOMPARE(linesOf(link->phone).count(QStringLiteral("AT+CGMI")), 9);
    QCOMPARE(linesOf(link->phone).count(QStringLiteral("AT+CGMM")), 9);
    // After the last attempt the texts are used as they are: a known model.
    QCOMPARE(int(PhoneModel), 5);
    QCOMPARE(PhoneInfo.Manufacturer, QStringLiteral("SIEMENS\r\nSIEMENS AG"));
}

void tst_identify_phone::errorRepliesFallBackToShortForms()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("s45"));
    QVERIFY(link);
    link->phone.script("AT+CGMI", "\r\nERROR\r\n");
    link->phone.script("AT+CGMM", "\r\nERROR\r\n");
    link->phone.script("AT+CGMR", "\r\nERROR\r\n");

    Modulo1::IdentifyPhone();

    // After an error the maker and the model are each asked once more with the shorter command,
    // directly after the failed one. The repeats end there, since the short forms give usable
    // answers.
    QCOMPARE(linesOf(link->phone).mid(0, 5),
             QStringList({"AT+CGMI", "AT+GMI", "AT+CGMM", "AT+GMM", "AT+CGMR"}));
    QCOMPARE(int(PhoneModel), 5);
    // The firmware has no such second source: the text that stands for an error reply is stored as
    // if it were the version.
    QCOMPARE(PhoneInfo.Firmware, QStringLiteral("ERRORE"));
}

void tst_identify_phone::infoRowsKeepTheLastMatchingReply()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("s45"));
    QVERIFY(link);
    // This reply has both the maker and a line break, so it replaces what an earlier information
    // command gave.
    link->phone.script("ATI5", "\r\nSiemens AG\r\nBocholt\r\n\r\nOK\r\n");

    Modulo1::IdentifyPhone();

    // ATI6 to ATI9 name no maker: they do not wipe what ATI5 gave.
    QVERIFY(PhoneInfo.Identified);
    // The maker's name is kept in the phone's own spelling; the match ignores case but doesn't
    // change the text.
    QCOMPARE(PhoneInfo.InfoA, QStringLiteral("Siemens AG"));
    QCOMPARE(PhoneInfo.InfoB, QStringLiteral("Bocholt"));
}

void tst_identify_phone::infoRowsUnavailableWhenNoneMatches()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("s45"));
    QVERIFY(link);
    link->phone.script("ATI0", "\r\nSIEMENS\r\n\r\nOK\r\n"); // the maker, but on one line
    // Old text from an earlier phone must not stay when no reply matches; it has to give way to
    // "Unavailable".
    PhoneInfo.InfoA = QStringLiteral("old");

    Modulo1::IdentifyPhone();

    QVERIFY(!PhoneInfo.Identified);
    QCOMPARE(PhoneInfo.InfoA, QStringLiteral("Unavailable"));
    QCOMPARE(PhoneInfo.InfoB, QStringLiteral("Unavailable"));
}

void tst_identify_phone::callerGroupNames_data()
{
    QTest::addColumn<int>("previous");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("kept");
    // The only row that loses the file: the new model has caller groups and isn't the previous
    // one. S55 again is no change, and the others have no groups to replace.
    QTest::newRow("C55 after S55") << 11 << "c55" << false;
    QTest::newRow("S55 again") << 11 << "s55" << true;
    QTest::newRow("S45 after S55") << 11 << "s45" << true;
    QTest::newRow("A50 after S55") << 11 << "a50" << true;
    // This phone ends the identification early, and the file must be left alone on that path too.
    QTest::newRow("other maker after S55") << 11 << "nokia" << true;
}

void tst_identify_phone::callerGroupNames()
{
    QFETCH(int, previous);
    QFETCH(QString, file);
    QFETCH(bool, kept);
    auto link = phoneOf(Kind::Serial, file);
    QVERIFY(link);
    const QString groups = AppPaths::programFile(QStringLiteral("custom.grp"));
    QFile f(groups);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Family\r\nWork\r\n");
    // Closing writes the buffered text out and lets go of the file before the identification may
    // delete it.
    f.close();
    // Has to be set before the call, because the identification takes the previous model from here
    // and then overwrites it.
    PhoneModel = quint8(previous);

    Modulo1::IdentifyPhone();

    QCOMPARE(QFile::exists(groups), kept);
}

void tst_identify_phone::battery()
{
    QFETCH(int, kind);
    auto link = phoneOf(Kind(kind), QStringLiteral("s45"));
    QVERIFY(link);

    Modulo1::ReadBattery();

    // The battery is read with a single command and needs no identification beforehand.
    QCOMPARE(linesOf(link->phone), QStringList({"AT+CBC"}));
    QCOMPARE(int(PhoneInfo.PowerSource), 1);
    QCOMPARE(PhoneInfo.PowerSourceText, QStringLiteral("External (battery present)"));
    QCOMPARE(PhoneInfo.BatteryLevelText, QStringLiteral("80%"));
    QVERIFY(PhoneInfo.BatteryRead);
}

void tst_identify_phone::batteryErrorKeepsTexts()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("s45"));
    QVERIFY(link);
    link->phone.script("AT+CBC", "\r\nERROR\r\n");
    // These texts stand for an earlier successful reading, which an error must not wipe.
    PhoneInfo.PowerSourceText = QStringLiteral("From battery");
    PhoneInfo.BatteryLevelText = QStringLiteral("55%");

    Modulo1::ReadBattery();

    QCOMPARE(PhoneInfo.PowerSourceText, QStringLiteral("From battery"));
    QCOMPARE(PhoneInfo.BatteryLevelText, QStringLiteral("55%"));
    // The flag is set after an error as well, so it says that the battery was asked for and not
    // that the texts are fresh.
    QVERIFY(PhoneInfo.BatteryRead);
}

void tst_identify_phone::network_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("cell");
    QTest::newRow("S45 serial") << int(Kind::Serial) << "s45" << 5 << "1A2B" << "3C4D";
    QTest::newRow("S45 socket") << int(Kind::Socket) << "s45" << 5 << "1A2B" << "3C4D";
    // This model sends its location without quotes, so the row takes the other form of the reply
    // through the whole read.
    QTest::newRow("D25 without quotes") << int(Kind::Serial) << "d25" << 0 << "4E00" << "1B10";
}

void tst_identify_phone::network()
{
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(int, model);
    QFETCH(QString, area);
    QFETCH(QString, cell);
    auto link = phoneOf(Kind(kind), file);
    QVERIFY(link);
    // No identification runs in this test, so the model number is set by hand to fit the model
    // file.
    PhoneModel = quint8(model);
    QList<bool> creditMenu;
    // Records every call with its argument, so that the comparisons below check the number of
    // calls as well as the last state.
    StatusQueries::ShowCreditMenu = [&creditMenu](bool visible) { creditMenu << visible; };

    Modulo1::ReadNetworkStatus(true);

    QCOMPARE(linesOf(link->phone), IdentificationCommands.mid(IdentificationCommands.indexOf("AT+CREG=2")));
    QCOMPARE(int(PhoneInfo.RegState), 1);
    QCOMPARE(PhoneInfo.RegStateText, QStringLiteral("Checked in"));
    QCOMPARE(PhoneInfo.OperatorCode, QStringLiteral("22201"));
    QCOMPARE(PhoneInfo.AreaCode, area);
    QCOMPARE(PhoneInfo.CellId, cell);
    QVERIFY(PhoneInfo.NetworkRead);
    // One read makes exactly one call, and for operator 22201 it hides the item.
    QCOMPARE(creditMenu, QList<bool>({false}));

    // The operator with the credit query shows its menu item.
    link->phone.profile().setValue("operator", "22288");
    Modulo1::ReadNetworkStatus(false);
    QCOMPARE(PhoneInfo.OperatorCode, QStringLiteral("22288"));
    // The list still holds the first read's entry, so the second read has added one call, this
    // time with true. The round brackets keep the comma between the braces from splitting the
    // macro's arguments.
    QCOMPARE(creditMenu, QList<bool>({false, true}));
}

void tst_identify_phone::networkAsksAgainAfterAnOddReply()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("s45"));
    QVERIFY(link);
    // The answer ends properly with OK but carries another message in place of the registration.
    // The script serves one question, so the repeat gets the model file's own answer.
    link->phone.script("AT+CREG?", "\r\nRING\r\n\r\nOK\r\n");

    Modulo1::ReadNetworkStatus(true);

    QCOMPARE(linesOf(link->phone).count(QStringLiteral("AT+CREG?")), 2);
    QCOMPARE(PhoneInfo.AreaCode, QStringLiteral("1A2B"));
}

void tst_identify_phone::networkNotRegistered()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("s45"));
    QVERIFY(link);
    // Changes only the registration state in the model file; the operator and the location must
    // then show dashes even though the file has values for them.
    link->phone.profile().setValue("registration", "2");
    link->phone.script("AT+CSQ", "\r\nERROR\r\n");
    // An earlier level, there to show that the failed signal question below doesn't overwrite it.
    PhoneInfo.Signal = QStringLiteral("-71 dBm");

    Modulo1::ReadNetworkStatus(true);

    QCOMPARE(int(PhoneInfo.RegState), 2);
    QCOMPARE(PhoneInfo.RegStateText, QStringLiteral("Seeking a network"));
    QCOMPARE(PhoneInfo.OperatorCode, QStringLiteral("---"));
    QCOMPARE(PhoneInfo.AreaCode, QStringLiteral("---"));
    QCOMPARE(PhoneInfo.CellId, QStringLiteral("---"));
    // A signal reply in error keeps the signal and makes the rate unknown.
    QCOMPARE(PhoneInfo.Signal, QStringLiteral("-71 dBm"));
    QCOMPARE(PhoneInfo.BitErrorRate, QStringLiteral("Unknown"));
}

void tst_identify_phone::signalOfTheStatusBar()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("s45"));
    QVERIFY(link);

    QCOMPARE(Modulo1::ReadSignal(), QStringLiteral("-83 dBm"));
    link->phone.script("ATE0+CSQ", "\r\nERROR\r\n");
    // An error gives "Unknown" here, unlike in the full network read, which keeps the earlier
    // level.
    QCOMPARE(Modulo1::ReadSignal(), QStringLiteral("Unknown"));
    // The status bar uses a command line of its own, ATE0+CSQ, so a script for AT+CSQ would have
    // no effect on it.
    QCOMPARE(linesOf(link->phone), QStringList({"ATE0+CSQ", "ATE0+CSQ"}));
}

void tst_identify_phone::phoneLanguage()
{
    auto link = phoneOf(Kind::Serial, QStringLiteral("s45"));
    QVERIFY(link);
    // A value that no call below sets, so any write to the field shows.
    PhoneInfo.MenuLanguage = 4;

    // With true as the second argument the phone is switched but the remembered language stays at
    // 4; with false, further down, the field follows the new value.
    QVERIFY(Modulo1::SetPhoneLanguage(1, true));
    QCOMPARE(PhoneInfo.MenuLanguage, qint16(4));
    // Asks the phone itself and so returns the 1 just set, not the 4 still in the field.
    QCOMPARE(Modulo1::GetPhoneLanguage(), qint16(1));
    QVERIFY(Modulo1::SetPhoneLanguage(7, false));
    QCOMPARE(PhoneInfo.MenuLanguage, qint16(7));
    // A refused language gives false, and the field keeps the last accepted value even though the
    // argument asks for an update.
    QVERIFY(!Modulo1::SetPhoneLanguage(100, false));
    QCOMPARE(PhoneInfo.MenuLanguage, qint16(7));
    // The blank after the equals sign is part of what goes out. The 100 is in the list too, so it
    // was sent to the phone and not turned down beforehand.
    QCOMPARE(linesOf(link->phone), QStringList({"AT^SLNG= 1", "AT^SLNG?", "AT^SLNG= 7", "AT^SLNG= 100"}));
}

// No window is needed, but the timers and the link do need the event handling of the
// QCoreApplication that this macro creates.
QTEST_GUILESS_MAIN(tst_identify_phone)
#include "tst_identify_phone.moc"
