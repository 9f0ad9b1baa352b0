// The OBEX operations of the program under the faults of a misbehaving
// link, against the simulated phone over a pseudo-terminal and over TCP:
// the S55's address book read and written (IrMC), a folder listed, a file
// got and a file put over an older one (FlexMemory), each under a phone
// that answers late (0.3, 1 and 5 s), holds its final answer back, sends
// one byte at a time, sends noise before its answers, falls silent in the
// middle, falls silent and the user presses Cancel, or loses its line.
//
// Every cell is judged on four points:
//   1. the outcome told is true, compared with what the phone holds (a
//      success is one the phone holds; a failure is said to the user);
//   2. nothing the user had is lost on the phone (the old file, the old
//      contact) or reported as there when it is not;
//   3. no wait outlasts its time-out, and Cancel acts within a second;
//   4. once the fault is gone, the same operation works.
//
// Time runs at a tenth (the exchange's waits, the pauses of the mode
// switch, the AT watchdog's tick and the phone's delays alike), except in
// the Cancel cells, which run at full length so that Cancel is pressed
// inside a wait the program would otherwise sit out. The table is meant to
// join the AT operations' fault table: one row per operation and fault.

#include "obex_fixture.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "obex/file_operations.h"
#include "obex/obex_exchange.h"
#include "obex/obex_services.h"
#include "obex/obex_state.h"
#include "phonesim/phone_file_system.h"
#include "phonesim/pty_endpoint.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using LinkFixture::Kind;
using ObexFixture::ModelPhoneOnLink;

namespace {

enum class Operation { AddressBookRead, AddressBookWrite, List, Get, Put };
enum class Fault { None, Delay300, Delay1000, Delay5000, FinalHeldBack, ByteChunks, Noise, Silence, CancelInSilence, Cut };

const char *nameOf(Operation op)
{
    switch (op) {
    case Operation::AddressBookRead: return "S55 address-book read";
    case Operation::AddressBookWrite: return "S55 address-book write";
    case Operation::List: return "OBEX list";
    case Operation::Get: return "OBEX get";
    case Operation::Put: return "OBEX put";
    }
    return "";
}

const char *nameOf(Fault fault)
{
    switch (fault) {
    case Fault::None: return "no fault";
    case Fault::Delay300: return "0.3 s late";
    case Fault::Delay1000: return "1 s late";
    case Fault::Delay5000: return "5 s late";
    case Fault::FinalHeldBack: return "final answer held back";
    case Fault::ByteChunks: return "1-byte chunks";
    case Fault::Noise: return "noise before answers";
    case Fault::Silence: return "silence";
    case Fault::CancelInSilence: return "Cancel during silence";
    case Fault::Cut: return "cut line";
    }
    return "";
}

// The faults after which the operation must have worked.
bool mustWork(Fault fault)
{
    return fault == Fault::None || fault == Fault::Delay300 || fault == Fault::Delay1000 || fault == Fault::FinalHeldBack
        || fault == Fault::ByteChunks;
}

// The OBEX request of the operation at which silence or the cut comes: one
// in the middle of its transfer (1 is the first request after AT^SQWE=3).
int faultAt(Operation op)
{
    switch (op) {
    case Operation::AddressBookRead: return 3; // the GET of telecom/pb.vcf
    case Operation::AddressBookWrite: return 5; // the first part of the contact
    case Operation::List: return 4;            // the listing's GET
    case Operation::Get: return 4;             // a continuation in the middle
    case Operation::Put: return 9;             // a body part in the middle
    }
    return 1;
}

const QString BigFile = QStringLiteral("Pictures/Big.bin");

QByteArray pattern(int size, int seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + seed * 31 + i / 251) & 0xFF);
    return data;
}

AddressBookEntry contactNamed(const QString &surname)
{
    AddressBookEntry e;
    e.Cognome = surname;
    e.Luid = QStringLiteral("2");
    e.NumCell = QStringLiteral("+39347000");
    return e;
}

// One cell: the program's link to the phone, the phone's data, the fault.
struct Cell
{
    Cell(Kind kind, double timeScale) : scale(timeScale), link((ObexFixture::reset(11), kind), QStringLiteral("s55"))
    {
        LinkFixture::resetLinkLayer(int(1000 * scale));
        PhoneModel = 11;
        TestSupport::freshProgramFolder();
        ObexFixture::installServices();
        Modulo1::InitGroupNames();
        DesktopServices::setDelayScaleForTests(scale);
        ObexExchange::setWaitScaleForTests(scale);
        ObexFixture::scaleWaits(scale, link.obex);
        fs().addFile(fs().find({QStringLiteral("Pictures")}), QStringLiteral("Big.bin"), oldFile);
        QObject::connect(&link.obex, &PhoneSim::ObexFrontEnd::requestReceived, [this] {
            if (++requests == faultRequest && onFaultRequest)
                onFaultRequest();
        });
    }
    ~Cell()
    {
        ObexExchange::setWaitScaleForTests(1);
        DesktopServices::setDelayScaleForTests(1);
    }

    PhoneSim::PhoneFileSystem &fs() { return link.obex.files(); }
    int ms(int realMs) const { return int(realMs * scale); }

    void apply(Fault fault, Operation op)
    {
        switch (fault) {
        case Fault::None: break;
        case Fault::Delay300: link.phone.setReplyDelay(ms(300)); break;
        case Fault::Delay1000: link.phone.setReplyDelay(ms(1000)); break;
        case Fault::Delay5000: link.phone.setReplyDelay(ms(5000)); break;
        case Fault::FinalHeldBack: link.phone.setFinalSplit(ms(1000)); break;
        case Fault::ByteChunks: link.phone.setChunking(1, 0); break;
        case Fault::Noise: link.phone.setGarbageBeforeReplies("1\r\n"); break;
        case Fault::Silence:
        case Fault::CancelInSilence:
            faultRequest = requests + faultAt(op);
            onFaultRequest = [this, fault] {
                link.phone.setSilent(true);
                silentSince.start();
                if (fault == Fault::CancelInSilence) {
                    // Once the program offers Cancel (it shows it after 1.5 s).
                    QTimer::singleShot(ObexExchange::OfferCancelAfterMs + 300, &link.phone, [this] {
                        cancelOffered = WaitWindow::CancelOffered();
                        cancelPressed.start();
                        WaitWindow::pAnnulla_Click();
                    });
                }
            };
            break;
        case Fault::Cut:
            faultRequest = requests + faultAt(op);
            onFaultRequest = [this] { link.phone.cutLine(); };
            break;
        }
    }

    // The fault is gone (and a cut line is plugged in again).
    void clear(Fault fault)
    {
        faultRequest = -1;
        link.phone.setSilent(false);
        link.phone.setFastTiming();
        link.phone.setChunking(0, 0);
        link.phone.setGarbageBeforeReplies({});
        if (fault == Fault::Cut) {
            QTest::qWait(50);
            if (link.kind == Kind::Serial)
                link.pty = std::make_unique<PhoneSim::PtyEndpoint>(link.phone);
            link.open();
            Connected = true;
        }
        prompts.shown.clear();
    }

    double scale;
    ModelPhoneOnLink link;
    Prompts::ScriptedPrompts prompts;
    const QByteArray oldFile = pattern(6000, 1);
    int requests = 0;
    int faultRequest = -1;
    std::function<void()> onFaultRequest;
    QElapsedTimer silentSince;
    QElapsedTimer cancelPressed;
    bool cancelOffered = false;
};

// What an operation said, and what it took.
struct Outcome
{
    bool ok = false;
    qint64 elapsedMs = 0;
    qint64 afterCancelMs = -1;
};

Outcome run(Cell &cell, Operation op, int round)
{
    QElapsedTimer clock;
    clock.start();
    Outcome outcome;
    // How long after Cancel the operation came back.
    const auto returned = [&cell, &outcome] {
        if (cell.cancelPressed.isValid() && outcome.afterCancelMs < 0)
            outcome.afterCancelMs = cell.cancelPressed.elapsed();
    };
    switch (op) {
    case Operation::AddressBookRead:
        Modulo1::ReadAddressBook();
        returned();
        outcome.ok = AddressBookLoaded;
        break;
    case Operation::AddressBookWrite:
        AddressBook = {contactNamed(QStringLiteral("Nuovo%1").arg(round))};
        outcome.ok = Modulo1::SendContact(0, true, true, true);
        returned();
        break;
    case Operation::List: {
        FolderListing listing;
        outcome.ok = ModuloMMC::ListFolder(QStringLiteral("/Pictures"), listing) >= 0;
        returned();
        QStringList names;
        for (int i = 0; i < listing.count(); ++i)
            names << listing.at(FolderListing::Name, i);
        if (outcome.ok && names != cell.fs().entries(QStringLiteral("Pictures")))
            qWarning() << "listed" << names << "the phone holds" << cell.fs().entries(QStringLiteral("Pictures"));
        outcome.ok = outcome.ok && names == cell.fs().entries(QStringLiteral("Pictures"));
        break;
    }
    case Operation::Get: {
        QByteArray bytes;
        outcome.ok = ModuloMMC::DownloadFile(QLatin1Char('/') + BigFile, bytes, true);
        returned();
        if (outcome.ok && bytes != cell.fs().fileData(BigFile))
            qWarning("a get reported done with other bytes than the phone's");
        if (!outcome.ok && !bytes.isEmpty())
            qWarning("a failed get left bytes behind");
        outcome.ok = outcome.ok && bytes == cell.fs().fileData(BigFile);
        break;
    }
    case Operation::Put:
        outcome.ok = ModuloMMC::UploadFile(QLatin1Char('/') + BigFile, pattern(6000 + round, 2 + round));
        returned();
        break;
    }
    outcome.elapsedMs = clock.elapsed();
    return outcome;
}

// The phone's own contact of luid 2, as it holds it.
QByteArray phoneContact(Cell &cell)
{
    const auto *node = cell.fs().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid"), QStringLiteral("2.vcf")});
    return node ? node->data : QByteArray();
}

} // namespace

class tst_obex_faults : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        LangBase = 1001;
        WaitWindow::resetForTests();
    }
    void operationUnderFault_data();
    void operationUnderFault();
};

void tst_obex_faults::operationUnderFault_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Kind>("kind");
    const QList<Fault> faults = {Fault::None, Fault::Delay300, Fault::Delay1000, Fault::Delay5000, Fault::FinalHeldBack,
                                 Fault::ByteChunks, Fault::Noise, Fault::Silence, Fault::CancelInSilence, Fault::Cut};
    int opIndex = 0;
    for (Operation op : {Operation::AddressBookRead, Operation::AddressBookWrite, Operation::List, Operation::Get, Operation::Put}) {
        ++opIndex;
        int faultIndex = 0;
        for (Fault fault : faults) {
            // Each fault on the pseudo-terminal for some operations, on TCP for the others.
            const Kind kind = (opIndex + faultIndex++) % 2 == 0 ? Kind::Serial : Kind::Socket;
            QTest::addRow("%s, %s, %s", nameOf(op), nameOf(fault), LinkFixture::nameOf(kind)) << op << fault << kind;
        }
    }
}

void tst_obex_faults::operationUnderFault()
{
    QFETCH(Operation, operation);
    QFETCH(Fault, fault);
    QFETCH(Kind, kind);
    Cell cell(kind, fault == Fault::CancelInSilence ? 1.0 : 0.1);
    QVERIFY(cell.link.open());
    const QByteArray contactBefore = phoneContact(cell);
    QVERIFY(contactBefore.contains("N:Bianchi"));

    cell.apply(fault, operation);
    const Outcome outcome = run(cell, operation, 1);

    // 1. The outcome told is true.
    if (mustWork(fault))
        QVERIFY2(outcome.ok, "the operation failed under a fault it must bear");
    if (!outcome.ok && (operation == Operation::AddressBookRead)) {
        // The reader tells the user itself; the callers of the others do.
        QVERIFY2(cell.prompts.messages().join(u'\n').contains(Txt(920)), qPrintable(cell.prompts.messages().join(u'\n')));
        QVERIFY(!AddressBookLoaded);
    }
    if (outcome.ok) {
        switch (operation) {
        case Operation::AddressBookRead:
            QCOMPARE(AddressBook.size(), 2);
            QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Bianchi"));
            break;
        case Operation::AddressBookWrite:
            QVERIFY2(phoneContact(cell).contains("N:Nuovo1"), phoneContact(cell).constData());
            break;
        case Operation::Put:
            QCOMPARE(cell.fs().fileData(BigFile), pattern(6001, 3));
            break;
        default:
            break;
        }
    }

    // 2. Nothing the user had is lost, nothing is left half-written.
    if (operation == Operation::AddressBookWrite) {
        const QByteArray now = phoneContact(cell);
        QVERIFY2(now == contactBefore || now.contains("N:Nuovo1"), now.constData());
        QVERIFY(!cell.fs().root()->child(QStringLiteral("2.vcf")));
    }
    if (operation == Operation::Put) {
        const QByteArray atName = cell.fs().fileData(BigFile);
        const QByteArray aside = cell.fs().fileData(QStringLiteral("Pictures/~old-Big.bin"));
        QVERIFY2(atName == cell.oldFile || atName == pattern(6001, 3) || (atName.isEmpty() && aside == cell.oldFile),
                 qPrintable(QStringLiteral("the file holds %1 bytes").arg(atName.size())));
    }

    // 3. No wait outlasts its time-out; Cancel acts within a second.
    QVERIFY2(outcome.elapsedMs < 60000 * cell.scale + 3000, qPrintable(QString::number(outcome.elapsedMs)));
    if (fault == Fault::CancelInSilence) {
        QVERIFY(cell.cancelOffered);
        QVERIFY(!outcome.ok);
        QVERIFY(ObexExchange::Cancelled());
        QVERIFY2(outcome.afterCancelMs >= 0 && outcome.afterCancelMs < 1000, qPrintable(QString::number(outcome.afterCancelMs)));
    }

    // 4. Once the fault is gone, the same operation works.
    cell.clear(fault);
    AbortRequested = false;
    const Outcome again = run(cell, operation, 2);
    QVERIFY2(again.ok, "the operation failed after the fault was gone");
    if (operation == Operation::AddressBookWrite)
        QVERIFY(phoneContact(cell).contains("N:Nuovo2"));
    if (operation == Operation::Put) {
        QCOMPARE(cell.fs().fileData(BigFile), pattern(6002, 4));
        QVERIFY(cell.fs().entries(QStringLiteral("Pictures")).filter(QStringLiteral("~")).isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_obex_faults)
#include "tst_obex_faults.moc"
