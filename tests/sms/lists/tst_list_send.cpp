// The composer's distribution-list mode against the simulated S45 over a
// pseudo-terminal: the switch between one number and a list, the list
// combo (no file, an empty file, three lists, a damaged file), and the send
// to a list: an empty list, the confirmation answered OK, Annulla and with
// its close box, a failure on member 2 answered Yes (the same member again,
// under the same wait text), No (the others sent, the composer closed) and
// Cancel (the composer stays), and a member whose number the phone could
// not be given, which fails without a command.

#include "core/model_tables.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "list_fixtures.h"
#include "modal_dialogs.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook_shots.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "sms/composer/ui/frm_ld_conferma.h"
#include "sms/composer/ui/frm_list_d.h"
#include "sms/composer/ui/frm_sms.h"
#include "sms/pdu_decoder.h"
#include "sms/sms_sending.h"
#include "sms/sms_table.h"
#include "sms_bench.h"
#include "sound_recorder.h"
#include "test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>

using namespace ListFixtures;
using PhoneSim::SimSmsStore;

namespace {

// init() puts this in PhoneModel before each test, so the composer is created and used with this
// model set.
constexpr quint8 S45 = 5;
// The leading blanks are part of the signature: the expected texts are the typed text with this
// appended directly, with no separator added by the test.
const QString kSignature = QStringLiteral("   -<< Inviato con Marenta S45 >>-");

// What the phone sent: the numbers and texts of the messages.
QStringList sentNumbers(SmsBench::Bench &bench)
{
    // Joins number and text with a bar, as in "3472222222|Hi" plus the signature, so one list
    // comparison covers recipients, texts and order. Tests that need the number alone cut it back
    // out with section(u'|', 0, 0).
    QStringList numbers;
    for (const SmsRecord &r : SmsBench::sentMessages(bench))
        numbers << r.Numero + u'|' + r.Testo;
    return numbers;
}

// The wait texts under which the messages were announced (AT+CMGS lines).
QStringList announceWaits(const SmsBench::Bench &bench)
{
    // Counts attempts rather than successes: a refused message has its announcement here too, so
    // retries appear as the same wait text repeated.
    QStringList waits;
    for (const SmsBench::Sent &s : bench.sent)
        if (s.line.startsWith(QStringLiteral("AT+CMGS=")))
            waits << s.waitMessage;
    return waits;
}

// The order and the odd values matter. Bob's number has a blank on both sides to exercise
// trimming, and "Nobody" has no members and sits at row 1, where emptyList() picks it.
const QList<DistributionList> friends()
{
    return {list(QStringLiteral("Friends"), {member(QStringLiteral("Anna"), QStringLiteral("+393471111111")),
                                             member(QStringLiteral("Bob"), QStringLiteral(" 3472222222 ")),
                                             member(QStringLiteral("Carla"), QStringLiteral("+393473333333"))}),
            list(QStringLiteral("Nobody"))};
}

} // namespace

// The tests click the real composer and then check the outcome from both ends: what the simulated
// phone received, and which prompts, sounds and wait texts the user got. The dialogs are answered
// inside the click, so the checks can follow it directly.
class tst_list_send : public QObject
{
    Q_OBJECT

private:
    // Both recorders are made anew in init(), so counts such as prompts->shown.size() start from
    // nothing in each test.
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;

    // The composer in list mode with `text`, list `row` chosen.
    frmSMS *listComposer(const QString &text, int row = 0)
    {
        frmSMS *f = Forms::instance<frmSMS>();
        // click() does nothing on a disabled button, so the send button is enabled by hand to make
        // sure the later click reaches the composer's own handling.
        f->pInvia->setEnabled(true);
        // A number that belongs to no list member. If a list send used the single number field by
        // mistake, it would show up among the sent numbers.
        f->txtNum->setText(QStringLiteral("+39340000000"));
        f->optLD[1]->setChecked(true);
        f->cmbListe->setCurrentIndex(row);
        f->setMessageText(text);
        f->show();
        return f;
    }
    // Asks isLoaded() because instance() would create a composer when none is open, and the answer
    // would then be wrong.
    static bool composerOpen() { return Forms::isLoaded<frmSMS>(); }
    // The confirmation answered with `button` ("pOK", "pAnnulla" or "close").
    static void confirmWith(const QString &button, QStringList *seen = nullptr)
    {
        // Must be called before the click that opens the confirmation, since that click returns
        // after the dialog is answered. The button name is captured by value, but `seen` is a bare
        // pointer, so the caller's list has to outlive the click.
        CallsBench::whenShown<frmLDConferma>([button, seen](frmLDConferma *c) {
            // The contents are copied before a button is pressed, while the dialog is still up:
            // window title, heading, then one entry per member row.
            if (seen) {
                *seen << c->windowTitle() << c->labTit->text();
                for (int r = 0; r < c->Lista->count(); ++r)
                    *seen << c->Lista->item(r)->text();
            }
            if (button == u"pOK")
                c->pOK->click();
            else if (button == u"pAnnulla")
                c->pAnnulla->click();
            else
                c->close();
        });
    }

private slots:
    void init();
    void cleanup();

    void recipientModeSwitch();
    void listCombo_data();
    void listCombo();
    void damagedFileInTheCombo();
    void emptyList();
    void confirmation_data();
    void confirmation();
    void sendToEveryMember();
    void failureOnMemberTwo_data();
    void failureOnMemberTwo();
    void answerLostOnMemberTwo();
    void memberWithoutAPhoneNumber();
    void listsButtonOpensTheEditor();
    void confirmationScreenshot();
};

void tst_list_send::init()
{
    // These settings are globals shared by all the tests, so the resets come first and the values
    // the tests rely on are assigned after them.
    TestSupport::resetProgramState();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    Modulo1::ResetSmsTableState();
    LinkFixture::resetLinkLayer();
    DistributionLists.clear();
    Connected = false;
    PhoneModel = S45;
    HomePrefix = QStringLiteral("+39");
    PbLoaded[0] = true;
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    SmsSignature = kSignature;
    // Installed before a composer exists, because creating one can already raise a prompt, as
    // damagedFileInTheCombo() expects.
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
    sounds = std::make_unique<TestSupport::SoundRecorder>();
}

void tst_list_send::cleanup()
{
    // Tests that end with a completed send have no composer left. Where one remains, it goes
    // before the recorders, so that whatever it does while closing still finds them in place.
    if (Forms::isLoaded<frmSMS>())
        delete Forms::instance<frmSMS>();
    sounds.reset();
    prompts.reset();
}

void tst_list_send::recipientModeSwitch()
{
    // The lists have to be on disk first: the combo is filled when the composer is created.
    writeLists(friends());
    frmSMS *f = Forms::instance<frmSMS>();
    // isVisible() is false for a child of a hidden window, so without this the visibility checks
    // below would mean nothing.
    f->show();
    f->txtNum->setText(QStringLiteral("+393471234567"));
    QVERIFY(!f->cmbListe->isEnabled());
    f->optLD[1]->click();
    QVERIFY(!f->txtNum->isVisible());
    QVERIFY(!f->txtNum->isEnabled());
    QCOMPARE(f->txtNum->text(), QStringLiteral("+393471234567"));   // kept while hidden
    QVERIFY(f->pEditList->isVisible());
    QVERIFY(!f->pSalva->isEnabled());
    QVERIFY(f->cmbListe->isVisible());
    QVERIFY(f->cmbListe->isEnabled());
    QVERIFY(!f->cmbRub->isEnabled());
    QVERIFY(!f->cmbRub->isVisible());
    QCOMPARE(f->pEditList->text(), QStringLiteral("Lists..."));

    // The way back is not a mirror of the way in: the number survived the switch to list mode but
    // is cleared on return.
    f->optLD[0]->click();
    QVERIFY(f->txtNum->isVisible());
    QVERIFY(f->txtNum->isEnabled());
    QVERIFY(f->txtNum->text().isEmpty());   // a typed number is lost
    // The background colour is a palette setting apart from the enabled flag, so it gets its own
    // check.
    QCOMPARE(f->txtNum->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(!f->pEditList->isVisible());
    QVERIFY(f->pSalva->isEnabled());
    QVERIFY(f->cmbRub->isVisible());
    QVERIFY(f->cmbRub->isEnabled());
    QVERIFY(!f->cmbListe->isEnabled());
}

void tst_list_send::listCombo_data()
{
    QTest::addColumn<int>("file");   // 0 none, 1 empty, 2 three lists
    QTest::addColumn<QStringList>("items");
    QTest::newRow("no file") << 0 << QStringList{};
    QTest::newRow("empty file") << 1 << QStringList{};
    // The names are not in alphabetical order and one starts with blanks: the combo must keep the
    // file's order and must not trim.
    QTest::newRow("three lists") << 2 << QStringList{"Friends", "  Work", "Club"};
}

void tst_list_send::listCombo()
{
    QFETCH(int, file);
    QFETCH(QStringList, items);
    if (file == 1) {
        // Opening for writing creates a file of zero length, and the QFile closes at the end of
        // this block, before the composer reads it.
        QFile empty(listFile());
        QVERIFY(empty.open(QIODevice::WriteOnly));
    } else if (file == 2) {
        writeLists({list(QStringLiteral("Friends")), list(QStringLiteral("  Work")), list(QStringLiteral("Club"))});
    }
    frmSMS *f = Forms::instance<frmSMS>();
    QStringList shown;
    for (int i = 0; i < f->cmbListe->count(); ++i)
        shown << f->cmbListe->itemText(i);
    QCOMPARE(shown, items);
    // With no items the combo has no current row (-1); otherwise the first list is preselected.
    QCOMPARE(f->cmbListe->currentIndex(), items.isEmpty() ? -1 : 0);
    // A missing or empty file is a normal state and raises no prompt, unlike a damaged one.
    QVERIFY(prompts->shown.isEmpty());

    // Send in list mode without a list: the focus to the combo, a beep.
    if (items.isEmpty()) {
        SmsBench::Bench bench;
        QVERIFY(bench.link.open());
        // Row -1 leaves the combo without a selection, the state in which Send has no list to work
        // on.
        f = listComposer(QStringLiteral("Hi"), -1);
        bench.clear();
        f->pInvia->click();
        QCOMPARE(sounds->beeps, 1);
        QVERIFY(bench.lines().filter(QStringLiteral("AT+CMGS")).isEmpty());
        QVERIFY(composerOpen());
    }
}

// A damaged file: the lists before the damage are offered, and the user
// is told.
void tst_list_send::damagedFileInTheCombo()
{
    QFile file(listFile());
    // The first header gives 1 and is followed by one record; the second gives 200 and is also
    // followed by just one, so the file ends too early.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(headerRecord(1, "First") + record(0, "Anna", "1", 0) + headerRecord(200, "Second")
               + record(0, "Bob", "2", 0));
    // Writes are buffered, so the file must be closed before the composer reads it.
    file.close();
    frmSMS *f = Forms::instance<frmSMS>();
    // The count is 2, not 1: the list in which the file breaks off is still offered along with the
    // intact one.
    QCOMPARE(f->cmbListe->count(), 2);
    QCOMPARE(f->cmbListe->itemText(1), QStringLiteral("Second"));
    QCOMPARE(prompts->shown.size(), 1);
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Warning);
}

void tst_list_send::emptyList()
{
    writeLists(friends());
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = listComposer(QStringLiteral("Hi"), 1);
    bench.clear();
    // No confirmWith() beforehand: an empty list is expected to go straight to the report, with no
    // confirmation to answer.
    f->pInvia->click();
    QCOMPARE(prompts->messages(), QStringList{"Messages sent: 0 of 0"});
    QCOMPARE(prompts->shown[0].title, QStringLiteral("List [Nobody]"));
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Information);
    QVERIFY(bench.store().sent.isEmpty());
    // A send to nobody leaves the composer open, whereas a full send closes it.
    QVERIFY(composerOpen());
}

void tst_list_send::confirmation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("sent");
    QTest::newRow("OK") << "pOK" << 3;
    QTest::newRow("Annulla") << "pAnnulla" << 0;
    QTest::newRow("close box") << "close" << 0;
}

void tst_list_send::confirmation()
{
    QFETCH(QString, button);
    QFETCH(int, sent);
    writeLists(friends());
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = listComposer(QStringLiteral("Hi"));
    QStringList seen;
    confirmWith(button, &seen);
    f->pInvia->click();
    QCOMPARE(seen, (QStringList{"List", "Send message to list\n[Friends] ?", "Anna", "Bob", "Carla"}));
    // Annulla and the close box both leave 2 in LastResult, so closing the dialog counts as a
    // refusal; OK leaves 1.
    QCOMPARE(LastResult.toInt(), sent ? 1 : 2);
    QCOMPARE(bench.store().sent.size(), sent);
    QCOMPARE(composerOpen(), sent == 0);
    // A refused confirmation ends silently, without the "0 of 0" report that an empty list gets.
    if (sent == 0)
        QVERIFY(prompts->shown.isEmpty());
}

// Every member in turn, the text with the signature, the numbers trimmed,
// one wait text each; then the report and the composer closed. No archive
// copy, no sound.
void tst_list_send::sendToEveryMember()
{
    writeLists(friends());
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = listComposer(QStringLiteral("Party at eight"));
    bench.clear();
    confirmWith(QStringLiteral("pOK"));
    f->pInvia->click();
    // Bob's number loses its surrounding blanks but does not gain the +39 set in HomePrefix.
    QCOMPARE(sentNumbers(bench), (QStringList{"+393471111111|Party at eight" + kSignature,
                                              "3472222222|Party at eight" + kSignature,
                                              "+393473333333|Party at eight" + kSignature}));
    QCOMPARE(announceWaits(bench),
             (QStringList{"Sending SMS #1 [Anna]", "Sending SMS #2 [Bob]", "Sending SMS #3 [Carla]"}));
    QCOMPARE(prompts->messages(), QStringList{"Messages sent: 3 of 3"});
    QCOMPARE(prompts->shown[0].title, QStringLiteral("List [Friends]"));
    // The composer is gone from here on, so `f` must not be used any more.
    QVERIFY(!composerOpen());
    QVERIFY(sounds->played.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

void tst_list_send::failureOnMemberTwo_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("sentTo");
    QTest::addColumn<QStringList>("waits");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("reportTitle");
    QTest::addColumn<bool>("open");
    const QString w1 = QStringLiteral("Sending SMS #1 [Anna]");
    const QString w2 = QStringLiteral("Sending SMS #2 [Bob]");
    const QString w3 = QStringLiteral("Sending SMS #3 [Carla]");
    // Bob's message and the engine's own retry refused; Yes tries him again.
    QTest::newRow("Yes") << int(Prompts::Yes) << QStringList{"+393471111111", "3472222222", "+393473333333"}
                         << QStringList{w1, w2, w2, w2, w3} << "Messages sent: 3 of 3" << "List [Friends]" << false;
    // Bob is tried twice, the first attempt and the automatic retry, and then skipped. Carla still
    // gets her message, hence 2 of 3.
    QTest::newRow("No") << int(Prompts::No) << QStringList{"+393471111111", "+393473333333"}
                        << QStringList{w1, w2, w2, w3} << "Messages sent: 2 of 3" << "List [Friends]" << false;
    // Carla is never announced, so the total stays at 3 while the count stops at 1. The title
    // changes as well, and the composer stays open.
    QTest::newRow("Cancel") << int(Prompts::Cancel) << QStringList{"+393471111111"} << QStringList{w1, w2, w2}
                            << "Messages sent: 1 of 3" << "List [Friends] interrupted." << true;
}

void tst_list_send::failureOnMemberTwo()
{
    QFETCH(int, answer);
    QFETCH(QStringList, sentTo);
    writeLists(friends());
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = listComposer(QStringLiteral("Hi"));
    bench.clear();
    // Faults are numbered by message data received: 1 is Anna, 2 is Bob, 3 is Bob's automatic
    // retry. Both must fail, since with 2 alone the retry would succeed and no question would
    // appear. With Yes, the fourth goes through to Bob.
    bench.store().faultOnData(2, SimSmsStore::Fault::Error);
    bench.store().faultOnData(3, SimSmsStore::Fault::Error);
    // One answer is enough although two prompts appear: the second is the closing report. The
    // confirmation is a form of its own, answered by confirmWith() and not recorded among the
    // prompts.
    prompts->answers = {Prompts::Answer(answer)};
    confirmWith(QStringLiteral("pOK"));

    f->pInvia->click();

    QStringList numbers;
    for (const QString &s : sentNumbers(bench))
        numbers << s.section(u'|', 0, 0);
    QCOMPARE(numbers, sentTo);
    QTEST(announceWaits(bench), "waits");
    // The question, then the report. The automatic retry raises no prompt, so Bob's two failures
    // lead to a single question.
    QCOMPARE(prompts->shown.size(), 2);
    const Prompts::ScriptedPrompts::Shown &question = prompts->shown[0];
    QCOMPARE(question.text, QStringLiteral("Message not sent: #2 [Bob]\r\nRetry?\r\n"
                                           "Selecting 'NO' remaining SMSs will be sent.\r\n"
                                           "Selecting 'Cancel' will cancel the entire operation."));
    QCOMPARE(question.title, QStringLiteral("List - Error"));
    QCOMPARE(question.buttons, Prompts::Buttons::YesNoCancel);
    QCOMPARE(question.icon, Prompts::Icon::Critical);
    QTEST(prompts->shown[1].text, "report");
    QTEST(prompts->shown[1].title, "reportTitle");
    QCOMPARE(prompts->shown[1].icon, Prompts::Icon::Information);
    QTEST(composerOpen(), "open");
    QVERIFY(!WaitWindow::IsShown());
}

// Bob's message went out but its answer was lost: the phone may have sent
// it, so the question says so (a retry may send it twice) instead of
// "Message not sent:"; No goes on with Carla.
void tst_list_send::answerLostOnMemberTwo()
{
    writeLists(friends());
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = listComposer(QStringLiteral("Hi"));
    bench.clear();
    // Here the simulated phone keeps the message but its answer never arrives. One fault is
    // enough, because a lost answer is not followed by an automatic retry: Bob appears once among
    // the sent numbers.
    bench.store().faultOnData(2, SimSmsStore::Fault::AnswerLost);
    prompts->answers = {Prompts::No};
    confirmWith(QStringLiteral("pOK"));

    f->pInvia->click();

    QStringList numbers;
    for (const QString &s : sentNumbers(bench))
        numbers << s.section(u'|', 0, 0);
    QCOMPARE(numbers, (QStringList{"+393471111111", "3472222222", "+393473333333"}));
    QCOMPARE(prompts->shown.size(), 2);
    const Prompts::ScriptedPrompts::Shown &question = prompts->shown[0];
    // The middle part comes from the program's own function, so the two contains() checks below
    // pin its wording separately.
    QCOMPARE(question.text, QStringLiteral("#2 [Bob]\r\n") + Modulo1::SendUnknownMessage(OperationStop::Why::NoAnswer)
                                + QStringLiteral("\r\nRetry?\r\nSelecting 'NO' remaining SMSs will be sent.\r\n"
                                                 "Selecting 'Cancel' will cancel the entire operation."));
    QVERIFY(question.text.contains(QStringLiteral("It is not known whether the message was sent")));
    QVERIFY(question.text.contains(QStringLiteral("The phone stopped answering.")));
    // A warning, where a definite refusal shows the critical icon.
    QCOMPARE(question.icon, Prompts::Icon::Warning);
    QCOMPARE(question.buttons, Prompts::Buttons::YesNoCancel);
    // The report counts confirmed messages: the phone holds three, but Bob's was never confirmed,
    // so it says 2 of 3.
    QCOMPARE(prompts->shown[1].text, QStringLiteral("Messages sent: 2 of 3"));
    QVERIFY(!WaitWindow::IsShown());
}

// An empty number, or one of letters, is not handed to the phone: it fails
// as a refused send does, and the user chooses.
void tst_list_send::memberWithoutAPhoneNumber()
{
    writeLists({list(QStringLiteral("Odd"), {member(QStringLiteral("Empty"), QString()),
                                             member(QStringLiteral("Letters"), QStringLiteral("+39abc")),
                                             member(QStringLiteral("Good"), QStringLiteral("+393471111111"))})});
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = listComposer(QStringLiteral("Hi"));
    bench.clear();
    // One answer for each of the two members that fail, in list order.
    prompts->answers = {Prompts::No, Prompts::No};
    confirmWith(QStringLiteral("pOK"));
    f->pInvia->click();
    // No announcement for the first two members, so they were refused before the phone was
    // involved. The third keeps #3, since the number is the position in the list and not a count
    // of messages sent.
    QCOMPARE(announceWaits(bench), QStringList{"Sending SMS #3 [Good]"});
    QCOMPARE(prompts->messages().size(), 3);
    QVERIFY(prompts->messages()[0].startsWith(QStringLiteral("Message not sent: #1 [Empty]")));
    QVERIFY(prompts->messages()[1].startsWith(QStringLiteral("Message not sent: #2 [Letters]")));
    QCOMPARE(prompts->messages()[2], QStringLiteral("Messages sent: 1 of 3"));
}

// "Lists..." opens the editor over the composer; closing it refreshes the
// combo with the list chosen in the editor.
void tst_list_send::listsButtonOpensTheEditor()
{
    writeLists(friends());
    frmSMS *f = listComposer(QStringLiteral("Hi"));
    // The scripted reply to the name question that the editor's pNuova button asks.
    prompts->inputs = {QStringLiteral("Newest")};
    QWidget *owner = nullptr;
    // Set up before the click, which returns once the editor has closed. The parent is noted while
    // the dialog still exists, and close() at the end lets the click finish.
    CallsBench::whenShown<frmListD>([&owner](frmListD *d) {
        owner = d->parentWidget();
        d->pNuova->click();
        d->close();
    });
    f->pEditList->click();
    QCOMPARE(owner, static_cast<QWidget *>(f));
    // Two lists from the file plus the new one. The selection moves to "Newest" although row 0,
    // "Friends", was chosen before the editor opened.
    QCOMPARE(f->cmbListe->count(), 3);
    QCOMPARE(f->cmbListe->currentText(), QStringLiteral("Newest"));
}

void tst_list_send::confirmationScreenshot()
{
    frmSMS *f = Forms::instance<frmSMS>();
    // Built directly, without a send or a lists file. It lives on the stack with the composer as
    // parent, so it must be destroyed before the composer; it is, at the end of this function,
    // ahead of cleanup().
    frmLDConferma c(f);
    c.setWindowTitle(QStringLiteral("List"));
    c.labTit->setText(QStringLiteral("Send message to list\n[Friends] ?"));
    for (const QString &name : {"Anna", "Bob", "Carla"})
        c.Lista->addItem(name);
    c.show();
    // Runs the event loop briefly so the dialog is laid out and painted before it is captured and
    // measured.
    QTest::qWait(20);
    QVERIFY(PhonebookShots::save(&c, QStringLiteral("frmLDConferma.png")));
    // A label narrower than its size hint would cut off the question, so the width is checked as
    // well as the picture being saved.
    QVERIFY(c.labTit->width() >= c.labTit->sizeHint().width());
}

// Supplies main() with the application object that widgets need, and runs the private slots as
// tests.
QTEST_MAIN(tst_list_send)
#include "tst_list_send.moc"
