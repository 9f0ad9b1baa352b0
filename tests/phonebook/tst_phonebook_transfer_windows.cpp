// The windows of the phonebook transfers, offscreen: the send-to-phone
// dialog offers only memories the program holds, the copy-or-move question
// answers 0, 1 or 2, the combo number picker's entries (padding, one entry
// per number, preselection, the number handed back), the contact number
// picker's links, and the contact pane's values, in the main window too.
// Screenshots of each are saved for a look.

#include "link_fixture.h"
#include "phonebook_shots.h"

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/contact_details.h"
#include "phonebook/number_picker_entries.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "phonebook/ui/frm_pick_num.h"
#include "phonebook/ui/frm_sel_num.h"
#include "phonebook/ui/msg_box_rub.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

namespace {

// Only the position and the two name parts are filled in; tests set numbers and links on the
// stored entry afterwards. Mind the order: the last name comes before the first, as in the shown
// "Rossi Anna".
AddressBookEntry contact(qint16 pos, const QString &last, const QString &first)
{
    AddressBookEntry c;
    c.Pos = pos;
    c.Cognome = last;
    c.Nome = first;
    return c;
}

// Writes straight into the global table. It touches neither PbLoaded nor PbCapacity, so tests that
// need those set them themselves. Pos holds the location as text; an empty Pos is what marks a
// location as free.
void setEntry(int memory, int location, const QString &name, const QString &number)
{
    PhonebookEntry &e = Phonebooks[memory][location];
    e.Pos = QString::number(location);
    e.Nome = name;
    e.Numero = number;
}

// Runs `check` on the next modal window once it is shown.
void whenShown(std::function<void()> check)
{
    // The timer fires only when an event loop runs, so whenShown() must be called before the
    // blocking call whose modal loop will run the check. The check has to end the window itself,
    // or that blocking call does not return. It is copied into the timer's lambda because
    // whenShown() has returned by then; whatever the check captures by reference must outlive the
    // modal loop.
    QTimer::singleShot(0, [check] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        check();
    });
}

} // namespace

// The class is declared in a .cpp file, so its moc output is included at the end of the file;
// without that include Q_OBJECT would not link.
class tst_phonebook_transfer_windows : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each data row of
    // entryText() too.
    void init();
    void cleanup();

    void sendingDialogOffersLoadedMemories();
    void copyOrMoveQuestion();
    // The _data suffix ties this to entryText(): it supplies the rows and is not run as a test of
    // its own.
    void entryText_data();
    void entryText();
    void entryListKeepsEachNumberOnce();
    void preselection();
    void allNumbersInTheirOrder();
    void comboPickerHandsBackTheNumber();
    void contactPickerLinks();
    void contactPickerUnknownActionShowsNothing();
    void contactDetails();
    void contactPaneInTheMainWindow();
    void moveFromTheSimPage();
};

void tst_phonebook_transfer_windows::init()
{
    // The tables and flags are global, so what one test leaves behind would reach the next. The
    // values set below are the common start; a test that needs another model or an offline phone
    // changes them afterwards.
    TestSupport::resetProgramState();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    AddressBookTable::resetForTests();
    PhoneModel = 5; // S45
    LangBase = StringTable::BaseOf(StringTable::English);
    Modulo1::InitTables();
    Connected = true;
    LinkIdle = true;
}

void tst_phonebook_transfer_windows::cleanup()
{
    resetCurrentViewForTests();
    // Deleting a null pointer does nothing, so this also suits the tests that never open the main
    // window.
    delete Forms::slot<frmMain>().data();
    LinkFixture::resetLinkLayer();
}

void tst_phonebook_transfer_windows::sendingDialogOffersLoadedMemories()
{
    // Set before the dialog is built, since the boxes are checked below with no further call in
    // between. The SIM is the one memory marked as loaded.
    PbLoaded[MemorySim] = true;
    frmInviaRub dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Put phonebook in phone"));
    QVERIFY(dialog.optX[0]->isChecked());
    QVERIFY(!dialog.pOk->isEnabled());
    QVERIFY(dialog.Check1[0]->isEnabled());
    QVERIFY(!dialog.Check1[2]->isEnabled()); // never loaded: not for overwriting
    QVERIFY(!dialog.Check1[4]->isEnabled());
    // isHidden() rather than isVisible(): the dialog has not been shown yet, so isVisible() would
    // be false for every box, while isHidden() tells whether this one was hidden on purpose.
    QVERIFY(!dialog.Check1[4]->isHidden()); // the S45 has an address book
    dialog.Check1[0]->setChecked(true);
    QVERIFY(dialog.pOk->isEnabled());
    QCOMPARE(dialog.checkedMask(), int(MaskSim));
    // Clearing the last ticked box has to disable OK again, not just leave it as the first tick
    // set it.
    dialog.Check1[0]->setChecked(false);
    QVERIFY(!dialog.pOk->isEnabled());
    dialog.Check1[0]->setChecked(true);
    dialog.show();
    QVERIFY(PhonebookShots::save(&dialog, QStringLiteral("frmInviaRub-s45-en.png")));
    // WaitOwner is held only while the dialog is open: 6 after show(), back to 0 after close().
    QCOMPARE(int(WaitOwner), 6);
    dialog.close();
    QCOMPARE(int(WaitOwner), 0);
    QVERIFY(DialogClosed);

    // A model without an address book does not show its box.
    PhoneModel = 0;
    // A second dialog is built because the model is read while building; the first one keeps the
    // layout of the S45.
    frmInviaRub other;
    QVERIFY(other.Check1[4]->isHidden());
}

void tst_phonebook_transfer_windows::copyOrMoveQuestion()
{
    // Each button's object name with the answer it must give. The names are looked up with
    // findChild(), so renaming a button in the form breaks this list.
    const QList<QPair<const char *, int>> buttons{{"pCopia", 0}, {"pSposta", 1}, {"pAnnulla", 2}};
    for (const auto &button : buttons) {
        // Capturing the loop variable by reference works because Ask() blocks below, within the
        // same round of the loop.
        whenShown([&button] {
            auto *box = qobject_cast<MsgBoxRub *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->pCopia->text(), QStringLiteral("C&opy"));
            if (button.second == 0)
                QVERIFY(PhonebookShots::save(box, QStringLiteral("MsgBoxRub-en.png")));
            box->findChild<QPushButton *>(QLatin1String(button.first))->click();
        });
        QCOMPARE(MsgBoxRub::Ask(QStringLiteral("Copy or move selected numbers from SIM to Phone?"), nullptr), button.second);
        // The answer is also left in the global LastResult, which must agree with the returned
        // value.
        QCOMPARE(LastResult.toInt(), button.second);
    }
    // The close box is a cancel.
    whenShown([] { QApplication::activeModalWidget()->close(); });
    QCOMPARE(MsgBoxRub::Ask(QStringLiteral("?"), nullptr), 2);
}

void tst_phonebook_transfer_windows::entryText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");
    // Label and number are padded apart to 50 characters in all: 50 - 18 - 13 leaves 19 spaces.
    QTest::newRow("18 + 13") << QString(18, u'a') << QString(13, u'1') << QString(18, u'a') + QString(19, u' ') + QString(13, u'1');
    // 40 + 13 is already 53, so there is no padding, and nothing is cut off either.
    QTest::newRow("40 + 13") << QString(40, u'a') << QString(13, u'1') << QString(40, u'a') + QString(13, u'1');
    // The boundary: 37 + 13 is exactly 50, so not a single space is added.
    QTest::newRow("37 + 13") << QString(37, u'a') << QString(13, u'1') << QString(37, u'a') + QString(13, u'1');
    // The NUL is dropped from the text but still counts in the padding: 50 - 3 - 1 gives 46
    // spaces, and the result is 49 characters long.
    QTest::newRow("NUL") << QStringLiteral("A") + QChar(0) + QStringLiteral("B") << QStringLiteral("1")
                         << QStringLiteral("AB") + QString(46, u' ') + QStringLiteral("1");
}

void tst_phonebook_transfer_windows::entryText()
{
    QFETCH(QString, label);
    QFETCH(QString, number);
    QFETCH(QString, expected);
    QCOMPARE(NumberPicker::entryText(label, number), expected);
}

void tst_phonebook_transfer_windows::entryListKeepsEachNumberOnce()
{
    NumberPicker::EntryList list;
    list.add(QStringLiteral("Anna"), QStringLiteral("+39331121234"));
    // The same number under another label: the first entry stays and this one is dropped, which
    // leaves three of the four.
    list.add(QStringLiteral("Anna again"), QStringLiteral("+39331121234"));
    list.add(QStringLiteral("Emergency"), QStringLiteral("112")); // inside a longer number: still its own
    // The label contains the listed number "112", but only whole numbers are compared, so this is
    // an entry of its own.
    list.add(QStringLiteral("112 desk"), QStringLiteral("0612"));
    QCOMPARE(list.entries().size(), 3);
    QCOMPARE(list.entries()[0].number, QStringLiteral("+39331121234"));
    QCOMPARE(list.entries()[1].number, QStringLiteral("112"));
    QVERIFY(list.entries()[0].text.startsWith(QLatin1String("Anna ")));
}

void tst_phonebook_transfer_windows::preselection()
{
    NumberPicker::EntryList list;
    // An empty list has nothing to select, and -1 is also the "no selection" index of a combo box.
    QCOMPARE(list.preselected(QStringLiteral("1")), -1);
    list.add(QStringLiteral("Anna"), QStringLiteral("+39331121234"));
    list.add(QStringLiteral("Emergency"), QStringLiteral("112"));
    list.add(QStringLiteral("Bob"), QStringLiteral("555"));
    QCOMPARE(list.preselected(QString()), 0);
    // "+39331121234" at index 0 contains "112" as well, so a search that took the first containing
    // entry would answer 0. The exact match has to be tried over the whole list first.
    QCOMPARE(list.preselected(QStringLiteral("112")), 1);  // its own entry before a longer number
    QCOMPARE(list.preselected(QStringLiteral("3311")), 0); // contained
    QCOMPARE(list.preselected(QStringLiteral("999")), 2);  // none: the last
}

void tst_phonebook_transfer_windows::allNumbersInTheirOrder()
{
    AddressBookLoaded = true;
    AddressBook = {contact(1, QStringLiteral("Rossi"), QStringLiteral("Anna"))};
    AddressBook[0].NumCasa = QStringLiteral("061");
    AddressBook[0].NumCell = QStringLiteral("347");
    AddressBook[0].NumFax = QStringLiteral("069");
    // A second fax number that must not turn up: the expected list below has no "068".
    AddressBook[0].NumFax2 = QStringLiteral("068");
    PbLoaded[MemorySim] = true;
    PbLoaded[MemoryPhone] = true;
    PbCapacity[MemorySim] = 10;
    PbCapacity[MemoryPhone] = 10;
    setEntry(MemorySim, 1, QStringLiteral("Same SIM"), QStringLiteral("777"));
    // The same number in both memories. The SIM is gone through first, so its label is the one
    // that stays.
    setEntry(MemoryPhone, 1, QStringLiteral("Same phone"), QStringLiteral("777"));
    // Already listed as the contact's home number, so the contact's label wins over this one.
    setEntry(MemoryPhone, 2, QStringLiteral("Rossi home"), QStringLiteral("061"));
    QStringList numbers;
    QStringList labels;
    const NumberPicker::EntryList all = NumberPicker::allNumbers();
    for (const auto &e : all.entries()) {
        numbers << e.number;
        // The text ends with the number, so cutting off that many characters and trimming the
        // padding gives the label back.
        labels << e.text.left(e.text.size() - e.number.size()).trimmed();
    }
    QCOMPARE(numbers, (QStringList{"061", "347", "069", "777"}));
    QCOMPARE(labels, (QStringList{"Rossi Anna", "Rossi Anna (Mob.)", "Rossi Anna (Fax)", "Same SIM"}));
}

void tst_phonebook_transfer_windows::comboPickerHandsBackTheNumber()
{
    PbLoaded[MemorySim] = true;
    PbCapacity[MemorySim] = 10;
    // 40 + 13 characters exceed the 50 of a padded entry, so no space parts label and number here.
    // The number handed back therefore cannot come from splitting the shown text at a space.
    setEntry(MemorySim, 1, QString(40, u'L'), QStringLiteral("+393471234567"));
    setEntry(MemorySim, 2, QStringLiteral("Bob"), QStringLiteral("555"));
    QWidget caller;
    caller.show();
    QString handed;
    // On the heap, because the picker is deleted after OK; the QPointer below sees it go.
    auto *picker = new frmSelNum;
    QCOMPARE(picker->windowTitle(), QStringLiteral("Phonebook"));
    picker->setNumero(&caller, QStringLiteral("999"), [&handed](const QString &n) { handed = n; });
    QCOMPARE(picker->cmbRub->currentIndex(), 1); // not listed: the last
    // Moves away from the preselected entry, so that the number handed back shows the user's
    // choice and not the default.
    picker->cmbRub->setCurrentIndex(0);
    picker->show();
    QVERIFY(PhonebookShots::save(picker, QStringLiteral("frmSelNum-en.png")));
    QPointer<frmSelNum> alive(picker);
    picker->pOK_Click();
    QCOMPARE(handed, QStringLiteral("+393471234567"));
    // Waits instead of checking at once, as the deletion may need a turn of the event loop.
    QTRY_VERIFY(!alive);

    // The opener gone: OK does nothing and the picker stays.
    handed.clear();
    auto *orphan = new frmSelNum;
    {
        // The caller dies at the end of this block, before OK is clicked, while the callback
        // itself could still be called.
        QWidget gone;
        orphan->setNumero(&gone, QString(), [&handed](const QString &n) { handed = n; });
    }
    orphan->pOK_Click();
    QVERIFY(handed.isEmpty());
    // The picker did not close itself this time, so the test has to delete it.
    delete orphan;
}

void tst_phonebook_transfer_windows::contactPickerLinks()
{
    AddressBook = {contact(1, QStringLiteral("Rossi"), QStringLiteral("Anna"))};
    AddressBook[0].NumCell = QStringLiteral("+393471234567");
    for (const QString &action : {QStringLiteral("CALL"), QStringLiteral("SMS")}) {
        QString chosen;
        QString number;
        auto *picker = new frmPickNum;
        // Must be set before SelectNum(), which returns only after the choice has been made.
        picker->onChoice = [&](const QString &a, const QString &n) {
            chosen = a;
            number = n;
        };
        whenShown([picker, action] {
            QCOMPARE(picker->labContatto->text(), QStringLiteral("Rossi Anna"));
            // Every label but the mobile number's at index 2, the one number this contact has.
            for (int i : {0, 1, 3, 4}) {
                QCOMPARE(picker->labNum[i]->text(), QStringLiteral("---"));
                QVERIFY(picker->labNum[i]->toolTip().isEmpty());
                picker->labNum_Click(i); // nothing
            }
            QVERIFY(picker->isVisible());
            QCOMPARE(picker->labNum[2]->toolTip(), action == u"CALL" ? QStringLiteral("Call") : QStringLiteral("Send SMS"));
            QCOMPARE(picker->windowTitle(), picker->labNum[2]->toolTip() + QStringLiteral("..."));
            QVERIFY(picker->labNum[2]->font().underline());
            if (action == u"SMS")
                QVERIFY(PhonebookShots::save(picker, QStringLiteral("frmPickNum-en.png")));
            picker->labNum_Click(2);
        });
        // 0 is the index into AddressBook, not the contact's Pos, which is 1.
        picker->SelectNum(0, action);
        QCOMPARE(chosen, action);
        QCOMPARE(number, QStringLiteral("+393471234567"));
    }
}

void tst_phonebook_transfer_windows::contactPickerUnknownActionShowsNothing()
{
    AddressBook = {contact(1, QStringLiteral("Rossi"), QStringLiteral("Anna"))};
    frmPickNum picker;
    // No whenShown() is armed here: if the picker did open, this call would block.
    picker.SelectNum(0, QStringLiteral("FAX")); // returns at once
    QVERIFY(!picker.isVisible());
}

void tst_phonebook_transfer_windows::contactDetails()
{
    AddressBookEntry c;
    c.NumFax = QStringLiteral("069");
    c.Email = QStringLiteral("a@example.org");
    c.Email2 = QStringLiteral("b@example.org");
    c.Citta = QStringLiteral("Roma");
    auto v = ContactDetails::valuesOf(c);
    QCOMPARE(v[ContactDetails::Name].text, QStringLiteral("-"));
    QVERIFY(v[ContactDetails::Name].empty);
    QCOMPARE(v[ContactDetails::Fax].text, QStringLiteral("069"));
    // The fax is marked as a link yet has no tooltip, unlike mail and web, whose tooltips hold the
    // target.
    QVERIFY(v[ContactDetails::Fax].link);
    QVERIFY(v[ContactDetails::Fax].toolTip.isEmpty());
    QCOMPARE(v[ContactDetails::Mail].text, QStringLiteral("a@example.org  -  b@example.org"));
    // The prefix is put once before the joined text, not before each address.
    QCOMPARE(v[ContactDetails::Mail].toolTip, QStringLiteral("mailto:a@example.org  -  b@example.org"));
    // With no street there must be no leading space; the space comes only when both parts are
    // there, as in "Via Roma 1 Roma" below.
    QCOMPARE(v[ContactDetails::Address].text, QStringLiteral("Roma"));
    QCOMPARE(v[ContactDetails::Web].text, QStringLiteral("-"));
    QVERIFY(!v[ContactDetails::Web].link);
    c.NumFax2 = QStringLiteral("068");
    c.Via = QStringLiteral("Via Roma 1");
    c.URL = QStringLiteral("www.example.org");
    // The values are a snapshot of the contact, so they are worked out again after the fields
    // change.
    v = ContactDetails::valuesOf(c);
    QCOMPARE(v[ContactDetails::Fax].text, QStringLiteral("069  -  068"));
    QCOMPARE(v[ContactDetails::Address].text, QStringLiteral("Via Roma 1 Roma"));
    QCOMPARE(v[ContactDetails::Web].toolTip, QStringLiteral("www.example.org"));
    QVERIFY(!v[ContactDetails::Company].link);
}

void tst_phonebook_transfer_windows::contactPaneInTheMainWindow()
{
    Shell::InstallServices();
    frmMain *w = Forms::instance<frmMain>();
    w->Form_Load();
    w->resize(940, 620);
    AddressBookLoaded = true;
    AddressBook = {contact(1, QStringLiteral("Rossi"), QStringLiteral("Anna")), contact(2, QStringLiteral("Bianchi"), QString())};
    AddressBook[0].NumCell = QStringLiteral("+393471234567");
    AddressBook[0].URL = QStringLiteral("www.example.org");
    w->List1->clear();
    // The fourth column carries the index into AddressBook as text, and it is what ties a row to
    // its contact: "0" is Rossi, "1" is Bianchi. The list widget owns the items.
    auto *first = new QTreeWidgetItem(w->List1, {QStringLiteral("Rossi Anna"), QString(), QString(), QStringLiteral("0")});
    auto *second = new QTreeWidgetItem(w->List1, {QStringLiteral("Bianchi"), QString(), QString(), QStringLiteral("1")});
    auto *none = new QTreeWidgetItem(w->List1, {QStringLiteral("header"), QString(), QString(), QString()});
    w->List1->setCurrentItem(first);
    // Fills the pane from the current row, so the row has to be made current first.
    w->ShowDettagliRI();
    QCOMPARE(w->labRI[0]->text(), QStringLiteral("Rossi Anna"));
    QCOMPARE(w->labRI[3]->text(), QStringLiteral("+393471234567"));
    QCOMPARE(w->labRI[3]->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(w->labRI[8]->toolTip(), QStringLiteral("www.example.org"));
    QCOMPARE(w->labRI[1]->text(), QStringLiteral("-"));
    CurrentView = ViewDettagliRI;
    w->show();
    w->Form_Resize();
    QVERIFY(PhonebookShots::save(w, QStringLiteral("contact-pane-s45-en.png")));
    // This contact has no web address, so the text, tooltip and hand cursor left by the first one
    // must all be taken back.
    w->List1->setCurrentItem(second);
    w->ShowDettagliRI();
    QCOMPARE(w->labRI[8]->text(), QStringLiteral("-"));
    QVERIFY(w->labRI[8]->toolTip().isEmpty());
    QCOMPARE(w->labRI[8]->cursor().shape(), Qt::ArrowCursor);
    // A row without a contact index leaves the pane as it was.
    w->List1->setCurrentItem(none);
    w->ShowDettagliRI();
    QCOMPARE(w->labRI[0]->text(), QStringLiteral("Bianchi"));
}

// The context menu's first item on the SIM page, offline: the question,
// then the selected rows move into the phone memory's tables.
void tst_phonebook_transfer_windows::moveFromTheSimPage()
{
    // Overrides the connected state set in init(), so the move works on the program's tables
    // alone.
    Connected = false;
    Shell::InstallServices();
    frmMain *w = Forms::instance<frmMain>();
    w->Form_Load();
    PbLoaded.fill(true);
    PbCapacity[MemorySim] = 10;
    setEntry(MemorySim, 1, QStringLiteral("Anna"), QStringLiteral("11"));
    setEntry(MemorySim, 2, QStringLiteral("Bob"), QStringLiteral("22"));
    setEntry(MemorySim, 3, QStringLiteral("Carl"), QStringLiteral("33"));
    w->Espandi(QStringLiteral("RUB_SIM"));
    w->ShowRubrica(MemorySim);
    QCOMPARE(w->List1->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        w->List1->topLevelItem(i)->setSelected(w->List1->topLevelItem(i)->text(0) != u"Bob");
    // NoUpdate makes Anna's row current without touching the selection; the default would replace
    // it and Carl would no longer be selected.
    w->List1->setCurrentItem(w->List1->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    QString asked;
    whenShown([&asked] {
        auto *box = qobject_cast<MsgBoxRub *>(QApplication::activeModalWidget());
        QVERIFY(box);
        asked = box->labMsg->text();
        box->pSposta->click();
    });
    // Blocks in the question's modal loop until the check clicks the button; once it returns, the
    // move is done.
    w->runCommand(Shell::command(Command::SpostaRub));
    QCOMPARE(asked, QStringLiteral("Copy or move selected numbers from SIM to Phone?"));
    // The moved entries take the free places in turn, so Carl goes from SIM location 3 to phone
    // location 2.
    QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
    QCOMPARE(Phonebooks[MemoryPhone][2].Nome, QStringLiteral("Carl"));
    // Moved entries leave their SIM locations empty, and the rest is not closed up: Bob stays at
    // 2.
    QVERIFY(Phonebooks[MemorySim][1].Pos.isEmpty());
    QCOMPARE(Phonebooks[MemorySim][2].Nome, QStringLiteral("Bob"));
    QVERIFY(Phonebooks[MemorySim][3].Pos.isEmpty());
    QCOMPARE(w->List1->topLevelItemCount(), 1); // the SIM page again
}

QTEST_MAIN(tst_phonebook_transfer_windows)
#include "tst_phonebook_transfer_windows.moc"
