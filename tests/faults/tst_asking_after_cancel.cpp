// Whichever way the user asks for data, it is read, also after a Cancel.
// Once a wait was cancelled, a page the program shows again on its own
// account reads nothing; but a menu item, a toolbar button, a key, a node
// of the tree, Refresh and a search result are the user asking, each
// through the window system as a user gives it, and each read goes out.
// And a read asked for again keeps what the program holds listed until
// the new read has replaced it: "Get phonebook" cancelled during its first
// memory, or Refresh with the link down, still lists the memories and the
// address book's contacts held; a Refresh cancelled during the address
// book's read lists what it read, and what was held of the slots it did
// not reach.

#include "addressbook/address_book.h"
#include "core/loaded_flags.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "main_window_events.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/phonebook_list.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/organiser_commands.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"
#include "s45_window.h"
#include "search/ui/frm_search.h"
#include "shell/toolbar_table.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms_bench.h"
#include "test_support.h"
#include "user_clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <memory>

namespace {

constexpr int TickMs = 100;
// Every answer of the cancelled read this late: the Cancel lands while it
// is on its way.
constexpr int LateMs = 300;

const QByteArray RossiCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Anna\r\nTEL;HOME:+39024444\r\nEND:VCARD\r\n";
const QByteArray VerdiCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Verdi;Luca\r\nTEL;HOME:+39025555\r\nEND:VCARD\r\n";

// How the user asks for the phonebooks again, and what stops the read.
enum class Again { GetPhonebookCancelledInSim, RefreshLinkDown, RefreshCancelledInAddressBook };

// How the user asks.
enum class Way { Menu, Toolbar, TreeNode, TreeKey, ListEnter, ListDoubleClick, SearchResult };

struct Asking {
    const char *name;
    int language;
    const char *start;     // the node shown first ("" none)
    Way way;
    QStringList path;      // the menu path, the toolbar key, the node, or the row's text
    const char *read;      // a command line the read sends
};

// Every loaded flag cleared, as on a fresh link: whatever the entry shows
// has to be read.
void forgetEverything()
{
    for (int f = 0; f <= int(LoadedFlag::LogoLoaded); ++f)
        Shell::clearLoadedFlag(LoadedFlag(f));
}

QTreeWidgetItem *rowWithText(QTreeWidget *list, const QString &text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        for (int c = 0; c < list->columnCount(); ++c)
            if (list->topLevelItem(i)->text(c) == text)
                return list->topLevelItem(i);
    return nullptr;
}

const QList<Asking> &askings()
{
    const int en = StringTable::English;
    const int it = StringTable::Italian;
    const char *const phonebookRead = "AT+CPBS=SM";
    const char *const smsRead = "AT+CMGR=";
    static const QList<Asking> entries = {
        // The menus.
        {"Phone > Power supply", en, "", Way::Menu, {"mnuTel", "mnuTAlim"}, "AT+CBC"},
        {"Phone > Network", en, "", Way::Menu, {"mnuTel", "mnuTRete"}, "AT+CREG?"},
        {"Phonebook > Get phonebook", en, "", Way::Menu, {"mnuRub", "mnuRubRic"}, phonebookRead},
        {"Phonebook > Show > Complete", en, "", Way::Menu, {"mnuRub", "mnuRubVis", "mnuRubVTutta"}, phonebookRead},
        {"Phonebook > Show > SIM", en, "", Way::Menu, {"mnuRub", "mnuRubVis", "mnuRubVSIM"}, phonebookRead},
        {"Phonebook > Show > Special SIM", en, "", Way::Menu, {"mnuRub", "mnuRubVis", "mnuRubVSIMSP"}, phonebookRead},
        {"Phonebook > Show > Phone", en, "", Way::Menu, {"mnuRub", "mnuRubVis", "mnuRubVTel"}, phonebookRead},
        {"Phonebook > Show > VIP", en, "", Way::Menu, {"mnuRub", "mnuRubVis", "mnuRubVRossa"}, phonebookRead},
        {"Phonebook > Show > Own numbers", en, "", Way::Menu, {"mnuRub", "mnuRubVis", "mnuRubVNP"}, phonebookRead},
        {"SMS > Get messages", en, "", Way::Menu, {"mnuSMS", "mnuSMSRic"}, smsRead},
        {"SMS > Show > Informations", en, "", Way::Menu, {"mnuSMS", "mnuSMSVis", "mnuSMSVInfo"}, smsRead},
        {"SMS > Show > Received", en, "", Way::Menu, {"mnuSMS", "mnuSMSVis", "mnuSMSVM(0)"}, smsRead},
        {"SMS > Show > Sent", en, "", Way::Menu, {"mnuSMS", "mnuSMSVis", "mnuSMSVM(1)"}, smsRead},
        {"SMS > Show > Not sent", en, "", Way::Menu, {"mnuSMS", "mnuSMSVis", "mnuSMSVM(2)"}, smsRead},
        {"Calendar > Get alarms", en, "", Way::Menu, {"mnuCal", "mnuCRic"}, "AT^SBNR=vcs,"},
        {"Calendar > Show alarms", en, "", Way::Menu, {"mnuCal", "mnuCVisProm"}, "AT^SBNR=vcs,"},
        {"Calls > Get records", en, "", Way::Menu, {"mnuList", "mnuLRic"}, "AT+CPBS=RC"},
        {"Calls > Show > Received", en, "", Way::Menu, {"mnuList", "mnuLVis", "mnuLVL(0)"}, "AT+CPBS=RC"},
        {"Calls > Show > Missed", en, "", Way::Menu, {"mnuList", "mnuLVis", "mnuLVL(1)"}, "AT+CPBS=MC"},
        {"Calls > Show > Dialled", en, "", Way::Menu, {"mnuList", "mnuLVis", "mnuLVL(2)"}, "AT+CPBS=LD"},
        {"Telefono > Altro > Trasferimenti > Ricevi", it, "", Way::Menu,
         {"mnuTel", "mnuTAltro", "mnuTATrasf", "mnuTATRic"}, "AT+CCFC="},
        {"Telefono > Altro > Trasferimenti > Visualizza > Tutte", it, "", Way::Menu,
         {"mnuTel", "mnuTAltro", "mnuTATrasf", "mnuTATShow", "mnuTAV1"}, "AT+CCFC="},
        {"Telefono > Altro > Blocchi", it, "", Way::Menu, {"mnuTel", "mnuTAltro", "mnuTABlocchi"}, "AT+CLCK="},
        {"Telefono > Altro > Orologio", it, "", Way::Menu, {"mnuTel", "mnuTAltro", "mnuTAOra"}, "AT+CCLK?"},
        // The toolbar.
        {"Refresh", en, "SMS_IN", Way::Toolbar, {"pAggiorna"}, smsRead},
        // Keys.
        {"tree, arrow key", en, "SMS_IN", Way::TreeKey, {"SMS_OUT"}, smsRead},
        {"call lists, Enter on a list", en, "LIST", Way::ListEnter, {"Calls received"}, "AT+CPBS=RC"},
        {"SMS summary, Enter on a folder", en, "SMS", Way::ListEnter, {"Received messages"}, smsRead},
        {"call lists, double-click on a list", en, "LIST", Way::ListDoubleClick, {"Calls missed"}, "AT+CPBS=MC"},
        {"call forwarding, Enter on a reason", en, "TRASF", Way::ListEnter, {"If busy"}, "AT+CCFC="},
        {"call forwarding, double-click on a reason", en, "TRASF", Way::ListDoubleClick, {"Always"}, "AT+CCFC="},
        // Nodes of the tree.
        {"node Phone phonebook", en, "", Way::TreeNode, {"RUB_TEL"}, phonebookRead},
        {"node Addressbook", en, "", Way::TreeNode, {"RUB_MMC"}, "AT^SBNR=\"vcf\","},
        {"node Organizer", en, "", Way::TreeNode, {"CAL"}, "AT^SBNR=vcs,"},
        {"node Calls dialled", en, "", Way::TreeNode, {"LIST_LD"}, "AT+CPBS=LD"},
        {"node Not sent", en, "", Way::TreeNode, {"SMS_NOOUT"}, smsRead},
        {"node Network", en, "", Way::TreeNode, {"RETE"}, "AT+CREG?"},
        {"node Power supply", en, "", Way::TreeNode, {"ALIM"}, "AT+CBC"},
        {"node Call Forwarding", en, "", Way::TreeNode, {"TRASF"}, "AT+CCFC="},
        {"node Barrings", en, "", Way::TreeNode, {"BLOCK"}, "AT+CLCK="},
        {"node Clock", en, "", Way::TreeNode, {"ORA"}, "AT+CCLK?"},
        // Another window.
        {"search result", en, "RUB_SIM", Way::SearchResult, {"Bruno"}, phonebookRead},
    };
    return entries;
}

} // namespace

class tst_asking_after_cancel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyWayOfAskingReads_data();
    void everyWayOfAskingReads();
    void readAgainKeepsWhatItHolds_data();
    void readAgainKeepsWhatItHolds();

private:
    void setUpConnected(int language);
    void cancelARead();

    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *w = nullptr;
};

void tst_asking_after_cancel::setUpConnected(int language)
{
    TestSupport::resetProgramState();
    PhoneSim::Phone &phone = S45Window::setUp(w, bench, prompts, LinkFixture::Kind::Serial, TickMs);
    if (language != StringTable::English) {
        delete Forms::slot<frmMain>().data();
        w = TestSupport::showMainWindow(5, language);
        InstallWaitWindow();
    }
    PhoneSim::SimPhonebooks &books = PhoneSim::phonebooksOf(phone);
    for (const char *code : {"SM", "ME", "FD", "ON"}) {
        PhoneSim::SimPhonebookMemory &memory = books.memory(code);
        memory.offered = true;
        memory.capacity = 10;
        memory.entries = {{1, {QStringLiteral("+39021111"), 129, QStringLiteral("Anna")}},
                          {2, {QStringLiteral("+39022222"), 129, QStringLiteral("Bruno")}}};
    }
    for (const char *code : {"RC", "MC", "LD"})
        books.memory(code).entries = {{1, {QStringLiteral("+39023333"), 129, QStringLiteral("Carla")}}};
    bench->memory("SM").capacity = 3;
    bench->memory("ME").capacity = 3;
    bench->memory("SM").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Ciao da Anna"))}}};
    PhoneSim::contactSlotsOf(phone).lastSlot = 4;
    PhoneSim::contactSlotsOf(phone).cards = {{1, RossiCard}, {3, VerdiCard}};
    PhoneSim::reminderSlotsOf(phone).count = 5;
    QVERIFY(S45Window::connectAsTheUser(w, *bench, LinkFixture::Kind::Serial, TickMs));
    PollAllowed = false;
    // The status timer's look of a connected link: the menus on.
    w->Timer1_Timer();
    prompts->answers.clear();
    prompts->shown.clear();
}

// A read the user cancels in its wait window while its answer is on its
// way (the own numbers, which no entry here reads).
void tst_asking_after_cancel::cancelARead()
{
    PhoneSim::Phone &phone = bench->link.phone;
    const int cancels = WaitWindow::Cancels();
    QObject watching;
    connect(&phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
        if (line.startsWith("AT+CPBR=1,"))
            TestSupport::giveCancelWhenOffered(&watching);
    });
    phone.setReplyDelay(LateMs);
    QVERIFY(!Modulo1::ReadPhonebookMemory(MemoryOwnNumbers));
    phone.setReplyDelay(0);
    QCOMPARE(WaitWindow::Cancels(), cancels + 1);
    QTRY_VERIFY_WITH_TIMEOUT(!AtEngine::InFlight(), 20 * TickMs);
}

void tst_asking_after_cancel::cleanup()
{
    if (frmSearch *search = Forms::slot<frmSearch>().data())
        delete search;
    S45Window::tearDown(bench, prompts);
    w = nullptr;
}

void tst_asking_after_cancel::everyWayOfAskingReads_data()
{
    QTest::addColumn<int>("asking");
    for (int i = 0; i < askings().size(); ++i)
        QTest::newRow(askings().at(i).name) << i;
}

// The program holds nothing read; a page was shown; then a read was
// cancelled. The user asks, and the read goes out.
void tst_asking_after_cancel::everyWayOfAskingReads()
{
    QFETCH(int, asking);
    const Asking &entry = askings().at(asking);
    setUpConnected(entry.language);
    if (QTest::currentTestFailed())
        return;
    if (*entry.start) {
        prompts->answers = {Prompts::No}; // the SMS pages' offer of the phonebooks
        TestSupport::clickNode(w, QString::fromLatin1(entry.start));
        QTRY_VERIFY_WITH_TIMEOUT(!AtEngine::InFlight() && !WaitWindow::IsShown(), 60 * TickMs);
    }
    // A search (F3 from the phonebook page) finds its entry in the
    // phonebooks the page read.
    frmSearch *search = nullptr;
    if (entry.way == Way::SearchResult) {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        TestSupport::keyToFocusWindow(Qt::Key_F3);
        search = Forms::slot<frmSearch>().data();
        QVERIFY(search && QTest::qWaitForWindowExposed(search));
        QVERIFY(search->chkFind[0]->isChecked());
        for (int m = 0; m < 4; ++m)
            search->mnuOpt0Rub[size_t(m)]->setChecked(true);
        search->txtFind->setText(entry.path.first());
        prompts->answers = {Prompts::Ok};
        TestSupport::clickThroughWindow(search->pOK);
        QTRY_VERIFY_WITH_TIMEOUT(search->pOK->isEnabled() && search->ListRes->model()->rowCount() > 0, 60 * TickMs);
    }
    forgetEverything();
    cancelARead();
    forgetEverything();
    prompts->answers = {Prompts::No};
    prompts->shown.clear();
    bench->clear();
    // The main window has the keyboard again once the wait window went.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));

    switch (entry.way) {
    case Way::Menu:
        TestSupport::chooseMenuItem(w, entry.path);
        break;
    case Way::Toolbar:
        TestSupport::clickToolbar(w, entry.path.first());
        break;
    case Way::TreeNode:
        TestSupport::clickNode(w, entry.path.first());
        break;
    case Way::TreeKey: {
        // The next node down, the tree having the keyboard.
        QTreeWidgetItem *next = w->nodeOf(entry.path.first());
        QVERIFY(next && w->D25Tree->itemBelow(w->D25Tree->currentItem()) == next);
        w->D25Tree->setFocus();
        TestSupport::keyToFocusWindow(Qt::Key_Down);
        break;
    }
    case Way::ListEnter:
    case Way::ListDoubleClick: {
        QTreeWidgetItem *row = rowWithText(w->List1, entry.path.first());
        QVERIFY2(row, qPrintable(entry.path.first()));
        if (entry.way == Way::ListDoubleClick) {
            TestSupport::doubleClickRow(w->List1, row);
        } else {
            TestSupport::clickRow(w->List1, row);
            TestSupport::keyToFocusWindow(Qt::Key_Return);
        }
        break;
    }
    case Way::SearchResult: {
        QTreeView *results = search->ListRes;
        TestSupport::clickThroughWindow(results->viewport(), Qt::LeftButton, {},
                                        results->visualRect(results->model()->index(0, 0)).center());
        break;
    }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!AtEngine::InFlight() && !WaitWindow::IsShown(), 60 * TickMs);
    const QStringList lines = bench->lines();
    QVERIFY2(!lines.filter(QString::fromLatin1(entry.read)).isEmpty(), qPrintable(lines.join(u' ')));
    // Read, not cancelled again: nothing speaks of a Cancel.
    for (const QString &text : prompts->messages())
        QVERIFY2(!text.contains(Txt(893)), qPrintable(text));
}

void tst_asking_after_cancel::readAgainKeepsWhatItHolds_data()
{
    QTest::addColumn<int>("againRow");
    QTest::newRow("Get phonebook, cancelled during the SIM's read") << int(Again::GetPhonebookCancelledInSim);
    QTest::newRow("Refresh with the link down") << int(Again::RefreshLinkDown);
    QTest::newRow("Refresh, cancelled during the address book's read") << int(Again::RefreshCancelledInAddressBook);
}

// The phonebooks and the address book held (read before); then the user
// asks for them again: "Get phonebook", whose read of the SIM they cancel
// (the other memories and the address book are not read: a cancelled
// operation reads nothing more), Refresh with the link down (nothing can
// be read), or Refresh, whose read of the address book they cancel at its
// third slot, after the handset changed the contacts of slots 1 and 3.
// The page still lists every memory and contact the program holds, as it
// still holds it, until a read replaces it: there, slot 1's contact as
// read again, and slot 3's as held.
void tst_asking_after_cancel::readAgainKeepsWhatItHolds()
{
    QFETCH(int, againRow);
    const Again again = Again(againRow);
    setUpConnected(StringTable::English);
    if (QTest::currentTestFailed())
        return;
    TestSupport::clickNode(w, QStringLiteral("RUB"));
    QTRY_VERIFY_WITH_TIMEOUT(PbLoaded[MemorySim] && PbLoaded[MemoryPhone] && AddressBookLoaded && !AtEngine::InFlight(),
                             60 * TickMs);
    QCOMPARE(Modulo1::UsedLocationCount(MemoryPhone), 2);
    const auto contactsListed = [this] {
        QStringList names;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = w->List1->topLevelItem(i);
            if (row->data(0, PhonebookList::ContactRole).toInt() >= 0)
                names << row->text(0) + QStringLiteral(" | ") + row->text(1) + QStringLiteral(" | ") + row->text(3);
        }
        return names;
    };
    const QStringList contactsBefore{"Rossi Anna | +39024444 | 001", "Verdi Luca | +39025555 | 003"};
    QCOMPARE(contactsListed(), contactsBefore);

    PhoneSim::Phone &phone = bench->link.phone;
    QObject watching;
    if (again == Again::RefreshLinkDown) {
        TestSupport::chooseMenuItem(w, {"mnuTel", "mnuTDisc"});
        QVERIFY(!Connected);
        TestSupport::clickNode(w, QStringLiteral("RUB"));
        bench->clear();
        TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));
        QVERIFY(bench->lines().isEmpty());
        QVERIFY(prompts->messages().isEmpty());
    } else if (again == Again::RefreshCancelledInAddressBook) {
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(phone);
        book.handsetStores(1, QByteArray(RossiCard).replace("N:Rossi;Anna", "N:Rossi;Anna Maria"));
        book.handsetStores(3, QByteArray(VerdiCard).replace("N:Verdi;Luca", "N:Verdi;Lucia"));
        connect(&phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            if (line == "AT^SBNR=\"vcf\",2") {
                phone.setReplyDelay(LateMs);
                TestSupport::giveCancelWhenOffered(&watching);
            }
        });
        bench->clear();
        TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));
        QTRY_VERIFY_WITH_TIMEOUT(!AtEngine::InFlight() && !WaitWindow::IsShown(), 60 * TickMs);
        phone.setReplyDelay(0);
        // The memories read again; the address book up to its third slot.
        QVERIFY(PbLoaded[MemorySim] && PbLoaded[MemoryPhone]);
        QCOMPARE(bench->lines().filter(QStringLiteral("AT^SBNR=\"vcf\",")),
                 (QStringList{"AT^SBNR=\"vcf\",0", "AT^SBNR=\"vcf\",1", "AT^SBNR=\"vcf\",2"}));
        QVERIFY2(prompts->messages().size() == 1 && prompts->messages().first().startsWith(Txt(1853))
                     && prompts->messages().first().endsWith(Txt(893)),
                 qPrintable(prompts->messages().join(u'|')));
        QVERIFY(!AddressBookLoaded);
        QCOMPARE(contactsListed(), (QStringList{"Rossi Anna Maria | +39024444 | 001", "Verdi Luca | +39025555 | 003"}));
        return;
    } else {
        connect(&phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            if (line.startsWith("AT+CPBR=1,"))
                TestSupport::giveCancelWhenOffered(&watching);
        });
        phone.setReplyDelay(LateMs);
        bench->clear();
        TestSupport::chooseMenuItem(w, {"mnuRub", "mnuRubRic"});
        QTRY_VERIFY_WITH_TIMEOUT(!AtEngine::InFlight() && !WaitWindow::IsShown(), 60 * TickMs);
        phone.setReplyDelay(0);
        // The SIM's read went out and was cancelled; nothing more was read.
        QCOMPARE(bench->lines().filter(QStringLiteral("AT+CPBR=1,")).size(), 1);
        QVERIFY(bench->lines().filter(QStringLiteral("AT+CPBS=ME")).isEmpty());
        QVERIFY2(prompts->messages().size() == 1 && prompts->messages().first().endsWith(Txt(893)),
                 qPrintable(prompts->messages().join(u'|')));
    }

    // What the program holds of the phone memory is still held, to be read
    // again, and listed.
    QCOMPARE(Modulo1::UsedLocationCount(MemoryPhone), 2);
    QVERIFY(!PbLoaded[MemoryPhone]);
    int listed = 0;
    for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = w->List1->topLevelItem(i);
        QVERIFY2(row->text(0) != Txt(81), "the page shows the phonebooks unavailable");
        if (row->text(2) == PbMemoryNames.value(MemoryPhone))
            ++listed;
    }
    QCOMPARE(listed, 2);
    // And so are the address book's contacts (after Refresh, to be read
    // again; "Get phonebook" leaves the address book as it is).
    QCOMPARE(bool(AddressBookLoaded), again == Again::GetPhonebookCancelledInSim);
    QCOMPARE(contactsListed(), contactsBefore);
}

QTEST_MAIN(tst_asking_after_cancel)
#include "tst_asking_after_cancel.moc"
