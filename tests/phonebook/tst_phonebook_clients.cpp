// The simulated phone's phonebook checked by AT clients no one here wrote:
// Debian's gammu (which reads names in UCS-2) and gsm-utils' gsmpb (which
// reads them in the GSM alphabet) must read from it exactly what it holds,
// and gammu must read back what the program itself wrote to it. Each
// check is skipped when its program is not installed.

#include "gammu_phonebook.h"
#include "link_fixture.h"
#include "phonesim/client_programs.h"
#include "test_support.h"
#include "written_numbers.h"

#include "core/string_table.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_transfer.h"
#include "phonebook/phonebook_writer.h"
#include "platform/serial_port.h"
#include "platform/user_prompts.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

using PhoneSimClients::ClientRun;
using PhoneSimClients::SimulatedPhone;
using PhoneSimClients::runClient;

using GammuPhonebook::Book;

// The S45 with a few entries in its SIM and phone memories. Its address-book
// slots are left out: gammu reads the phone memory of a phone that lists
// vCard slots (AT^SBNR=?) from those slots, and with AT+CPBR only from one
// that lists none.
const QByteArray kEntries = QByteArrayLiteral(
    "vcf.slots =\n"
    "pb.sm.1 = +393471234567,145,Anna Rossi\n"
    "pb.sm.2 = 0612345,129,Caf\xc3\xa9 @home $5\n"
    "pb.sm.3 = 555,129,Zo\xc3\xab\n"
    "pb.sm.7 = 112,129,Bob!\n"
    "pb.sm.250 = 0039,129,0039 Office\n"
    "pb.me.1 = 0299,129,Ufficio_1\n");

// A phonesim program on a pseudo-terminal of its own with a model file.
QString startPhone(SimulatedPhone &phone, const QString &modelFile, const QStringList &more = {})
{
    return phone.start(QStringList{QStringLiteral("--model-file"), modelFile, QStringLiteral("--pty")} + more);
}

QString writeModel(const QTemporaryDir &dir, const QByteArray &entries)
{
    QFile s45(TestSupport::sourceFile(QStringLiteral("tests/phonesim/models/s45.ini")));
    if (!s45.open(QIODevice::ReadOnly))
        return {};
    const QString path = dir.filePath(QStringLiteral("s45-phonebook.ini"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(s45.readAll() + "\n[identity]\n" + entries);
    return path;
}

// What gsmpb reads from the SIM ("index |name|number" lines, names in
// Latin-1 as gsmpb converts them from the GSM alphabet); none when it did
// not end well, its output then in `failure`. gsmpb sets the modem lines,
// which a pseudo-terminal refuses.
std::optional<Book> gsmpbReadSim(const QTemporaryDir &dir, const QString &device, QString &failure)
{
    const QString file = dir.filePath(QStringLiteral("sim.txt"));
    const ClientRun r = runClient(QStringLiteral("gsmpb"), {QStringLiteral("-b"), QStringLiteral("115200"), QStringLiteral("-s"), device,
                                                            QStringLiteral("-p"), QStringLiteral("SM"), QStringLiteral("-d"), file,
                                                            QStringLiteral("-i"), QStringLiteral("-c")},
                                  PhoneSimClients::modemLinesEnvironment());
    failure = r.output;
    QFile result(file);
    if (r.exitCode != 0 || !result.open(QIODevice::ReadOnly))
        return std::nullopt;
    Book book;
    for (const QByteArray &line : result.readAll().split('\n')) {
        const QList<QByteArray> f = line.split('|');
        if (f.size() == 3)
            book.insert(f[0].trimmed().toInt(), {QString::fromLatin1(f[1]), QString::fromLatin1(f[2])});
    }
    return book;
}

// Opens the program's link to the phone on `device`, its tables empty;
// true when the port opened.
bool openLinkTo(const QString &device)
{
    LinkFixture::resetLinkLayer(100); // 600 ms of silence per command: the phone is another process
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    IrDAMode = 0;
    Link::MSComm1().setDevicePath(device);
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
    Link::PortaApri();
    return Link::PortaAperta();
}

// Puts `book` into the SIM of the phone on `device` with the complete
// overwrite (as a phonebook file leaves the program's table); true when
// every location was written.
bool putIntoSim(const QString &device, const Book &book)
{
    if (!openLinkTo(device))
        return false;
    PbLoaded[MemorySim] = true;
    PbLoaded[MemoryVipView] = true;
    for (auto it = book.begin(); it != book.end(); ++it) {
        PhonebookEntry &e = Phonebooks[MemorySim][it.key()];
        e.Pos = QString::number(it.key());
        e.Nome = it.value().first;
        e.Numero = it.value().second;
    }
    const bool written = Modulo1::SendPhonebookToPhone(MaskSim);
    Link::PortaChiudi();
    return written;
}

} // namespace

class tst_phonebook_clients : public QObject
{
    Q_OBJECT

private slots:
    void gammuReadsWhatThePhoneHolds_data();
    void gammuReadsWhatThePhoneHolds();
    void gsmpbReadsWhatThePhoneHolds();
    void gammuReadsWhatTheProgramWrote();
    void gammuReadsTheOverwrittenSim();
    void gammuReadsEveryFreePlaceFilled();
    void gammuReadsEachNumberAsSent();
    void clientsReadTheSimAfterNamesWithLineBreaks();
};

void tst_phonebook_clients::gammuReadsWhatThePhoneHolds_data()
{
    QTest::addColumn<QString>("memory");
    QTest::addColumn<Book>("expected");
    QTest::newRow("SIM") << QStringLiteral("SM")
                         << Book{{1, {QStringLiteral("Anna Rossi"), QStringLiteral("+393471234567")}},
                                 {2, {QString::fromUtf8("Caf\u00e9 @home $5"), QStringLiteral("0612345")}},
                                 {3, {QString::fromUtf8("Zo\u00eb"), QStringLiteral("555")}},
                                 {7, {QStringLiteral("Bob!"), QStringLiteral("112")}},
                                 {250, {QStringLiteral("0039 Office"), QStringLiteral("0039")}}};
    QTest::newRow("phone") << QStringLiteral("ME") << Book{{1, {QStringLiteral("Ufficio_1"), QStringLiteral("0299")}}};
}

void tst_phonebook_clients::gammuReadsWhatThePhoneHolds()
{
    QFETCH(QString, memory);
    QFETCH(Book, expected);
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, writeModel(dir, kEntries));
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");
    QCOMPARE(GammuPhonebook::read(dir, device, memory), expected);
}

void tst_phonebook_clients::gsmpbReadsWhatThePhoneHolds()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gsmpb")).isEmpty())
        QSKIP("gsmpb (gsm-utils) is not installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, writeModel(dir, kEntries));
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    // Names in Latin-1 as gsmpb converts them from the GSM alphabet. A name
    // the GSM alphabet cannot hold reaches a GSM-alphabet client in the
    // UCS-2 hexadecimal form.
    QString failure;
    const std::optional<Book> book = gsmpbReadSim(dir, device, failure);
    QVERIFY2(book, qPrintable(failure));
    const Book expected{{1, {QStringLiteral("Anna Rossi"), QStringLiteral("+393471234567")}},
                        {2, {QString::fromUtf8("Caf\u00e9 @home $5"), QStringLiteral("0612345")}},
                        {3, {QStringLiteral("005A006F00EB"), QStringLiteral("555")}},
                        {7, {QStringLiteral("Bob!"), QStringLiteral("112")}},
                        {250, {QStringLiteral("0039 Office"), QStringLiteral("0039")}}};
    QCOMPARE(*book, expected);
}

void tst_phonebook_clients::gammuReadsWhatTheProgramWrote()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, writeModel(dir, QByteArray()), {QStringLiteral("--echo"), QStringLiteral("off")});
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    QVERIFY(openLinkTo(device));
    const Book written{{1, {QStringLiteral("Anna!"), QStringLiteral("+393471234567")}},
                       {2, {QString::fromUtf8("Caf\u00e8 @, 50%"), QStringLiteral("0612345")}},
                       {3, {QString::fromUtf8("Zo\u00eb"), QStringLiteral("555")}},
                       {4, {QStringLiteral("Say \"hi\"_"), QStringLiteral("*21#")}}};
    for (auto it = written.begin(); it != written.end(); ++it)
        QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QString::number(it.key()), it.value().first, it.value().second, false, true));
    Link::PortaChiudi();

    QCOMPARE(GammuPhonebook::read(dir, device, QStringLiteral("SM")), written);
}

// A phonebook in the program's tables (as a phonebook file leaves them)
// overwrites the SIM of a phone that held other entries: gammu then reads
// exactly the phonebook's entries, nothing of what was there before.
void tst_phonebook_clients::gammuReadsTheOverwrittenSim()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, writeModel(dir, kEntries), {QStringLiteral("--echo"), QStringLiteral("off")});
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    const Book file{{2, {QStringLiteral("Anna"), QStringLiteral("+393471234567")}},
                    {3, {QString::fromUtf8("Caf\u00e8 @, 50%"), QStringLiteral("0612345")}},
                    {9, {QStringLiteral("Bob!"), QStringLiteral("*21#")}}};
    QVERIFY(putIntoSim(device, file));

    QCOMPARE(GammuPhonebook::read(dir, device, QStringLiteral("SM")), file);
}

// "Add all numbers" into a SIM of ten places, four of them used, from a
// phonebook of eight entries, two of which cannot go (a number no phone
// dials, one too long for the SIM): gammu reads every place used, the
// phone's four entries kept and the six that fitted in the free places.
void tst_phonebook_clients::gammuReadsEveryFreePlaceFilled()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone,
                                      writeModel(dir, "pb.sm = 10,20,14\n"
                                                      "pb.sm.2 = 0602,129,Two\npb.sm.5 = 0605,129,Five\n"
                                                      "pb.sm.7 = 0607,129,Seven\npb.sm.9 = 0609,129,Nine\n"),
                                      {QStringLiteral("--echo"), QStringLiteral("off")});
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");
    QVERIFY(openLinkTo(device));
    PbLoaded[MemorySim] = true;
    const QList<QPair<QString, QString>> entries = {
        {"A", "071"}, {"Local", "tel:7042;phone-context=example.com"}, {"B", "073"}, {"Long", "0612345678901234567890123"},
        {"C", "075"}, {"D", "076"},                                     {"E", "077"}, {"F", "078"}};
    for (int n = 0; n < entries.size(); ++n) {
        PhonebookEntry &e = Phonebooks[MemorySim][n + 1];
        e.Pos = QString::number(n + 1);
        e.Nome = entries[n].first;
        e.Numero = entries[n].second;
    }
    Prompts::ScriptedPrompts prompts;
    prompts.answers = {Prompts::Yes};
    QVERIFY(!Modulo1::TransferPhonebook(MaskSim, false));
    Link::PortaChiudi();
    // No word of "full": every valid entry found a place.
    QVERIFY2(!prompts.messages().last().contains(Txt(439)), qPrintable(prompts.messages().last()));

    const Book expected{{1, {"A", "071"}},     {2, {"Two", "0602"}}, {3, {"B", "073"}},  {4, {"C", "075"}},
                        {5, {"Five", "0605"}}, {6, {"D", "076"}},    {7, {"Seven", "0607"}}, {8, {"E", "077"}},
                        {9, {"Nine", "0609"}}, {10, {"F", "078"}}};
    QCOMPARE(GammuPhonebook::read(dir, device, QStringLiteral("SM")), expected);
}

// The table of numbers as people write them (written_numbers.h) in the
// program's SIM phonebook, as a file or another program leaves it, put into
// the phone with the complete overwrite: each number goes as the phone
// dials it, gammu reads every one back exactly so, and a number no phone
// dials is not sent (its location stays empty), told with why.
void tst_phonebook_clients::gammuReadsEachNumberAsSent()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, writeModel(dir, QByteArray()), {QStringLiteral("--echo"), QStringLiteral("off")});
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    Book table, expected;
    QStringList refused;
    int location = 0;
    for (const WrittenNumbers::Row &row : WrittenNumbers::rows()) {
        const QString name = QStringLiteral("n%1").arg(++location, 2, 10, QLatin1Char('0'));
        table.insert(location, {name, row.written});
        if (row.refused)
            refused << QStringLiteral("[SIM %1] %2: %3 (%4)").arg(location, 3, 10, QLatin1Char('0')).arg(name, row.written.trimmed(), row.note);
        else
            expected.insert(location, {name, row.number});
    }
    QVERIFY(!putIntoSim(device, table));
    QCOMPARE(PhonebookTransfer::lastUnsentEntries(), refused);

    QCOMPARE(GammuPhonebook::read(dir, device, QStringLiteral("SM")), expected);
}

// Names with line breaks in the program's table (a quoted CSV field, a
// base64 LDIF value) put into the SIM: the phone holds blanks, and gsmpb,
// which stops reading a memory at a name with a line feed, reads every
// entry; gammu too.
void tst_phonebook_clients::clientsReadTheSimAfterNamesWithLineBreaks()
{
    const bool gsmpb = !QStandardPaths::findExecutable(QStringLiteral("gsmpb")).isEmpty();
    const bool gammu = !QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty();
    if (!gsmpb && !gammu)
        QSKIP("neither gsmpb (gsm-utils) nor gammu is installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, writeModel(dir, QByteArray()), {QStringLiteral("--echo"), QStringLiteral("off")});
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    const Book table{{1, {QStringLiteral("Line\nBreak"), QStringLiteral("+393331234567")}},
                     {2, {QStringLiteral("Two\r\nLines"), QStringLiteral("0612345")}},
                     {3, {QStringLiteral("Tab\there"), QStringLiteral("555")}}};
    QVERIFY(putIntoSim(device, table));

    const Book expected{{1, {QStringLiteral("Line Break"), QStringLiteral("+393331234567")}},
                        {2, {QStringLiteral("Two Lines"), QStringLiteral("0612345")}},
                        {3, {QStringLiteral("Tab here"), QStringLiteral("555")}}};
    if (gsmpb) {
        QString failure;
        const std::optional<Book> book = gsmpbReadSim(dir, device, failure);
        QVERIFY2(book, qPrintable(failure));
        QCOMPARE(*book, expected);
    }
    if (gammu)
        QCOMPARE(GammuPhonebook::read(dir, device, QStringLiteral("SM")), expected);
}

QTEST_GUILESS_MAIN(tst_phonebook_clients)
#include "tst_phonebook_clients.moc"
