// The distribution-list editor frmListD offscreen: opening with and
// without a list file, new, rename and delete, members added from the
// phonebooks and the address book (numbers already in the list refused in
// any notation, the VIP mark), members removed by the row chosen even when
// two share a name, the import of a phonebook CSV file written by the
// program's own phonebook export, the 255-member limit, the printout into a
// PDF file read back by pdftotext, and closing: the list file written byte
// for byte, the composer offered the list last chosen, a failed save told.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/phonebook_text_files.h"
#include "link/link_state.h"
#include "list_fixtures.h"
#include "modal_dialogs.h"
#include "pdf_printout.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook_shots.h"
#include "platform/user_prompts.h"
#include "shell/feature_command.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/sms_table.h"
#include "sms/composer/ui/frm_list_d.h"
#include "sms/composer/ui/frm_sms.h"
#include "test_support.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

using namespace ListFixtures;
using TestSupport::PdfChooser;
using TestSupport::pdfText;

namespace {

constexpr int S45 = 5;

// Reads the rows in the order the view shows them, which is sorted by name. memberNumbers() reads
// the stored order, so a test that compares both sees sorting and storage apart.
QStringList rowTexts(QTreeWidget *view, int column = 0)
{
    QStringList texts;
    for (int r = 0; r < view->topLevelItemCount(); ++r)
        texts << view->topLevelItem(r)->text(column);
    return texts;
}

// The names are kept padded to 30 characters; they are trimmed here so that they compare with
// plain text.
QStringList listNames()
{
    QStringList names;
    for (const DistributionList &l : DistributionLists)
        names << vb::Trim(l.Nome);
    return names;
}

// `list` must be an index that exists in DistributionLists. The numbers come in the order they are
// stored and written to the file, not in the view's.
QStringList memberNumbers(int list)
{
    QStringList numbers;
    for (const DistributionMember &m : DistributionLists.at(list).Membri)
        numbers << vb::Trim(m.Numero);
    return numbers;
}

// Selects the rows of `view` whose column `column` reads one of `texts`.
void selectRows(QTreeWidget *view, const QStringList &texts, int column = 0)
{
    // setSelected() adds to what is selected, so rows left from an earlier step would be added or
    // removed along with the ones asked for.
    view->clearSelection();
    for (int r = 0; r < view->topLevelItemCount(); ++r)
        if (texts.contains(view->topLevelItem(r)->text(column)))
            view->topLevelItem(r)->setSelected(true);
}

// The lines of text pdftotext finds in a PDF file, the page ends left out.
QStringList printedLines(const QString &pdf)
{
    // pdftotext ends a page with a form feed; trimmed() counts it as blank, so a line of nothing
    // else is dropped. The lines kept are not trimmed themselves, so callers trim or match their
    // leading blanks.
    QStringList lines;
    for (const QString &line : pdfText(pdf).split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

// Stores one phonebook entry and makes it visible to the editor: the memory is marked loaded, and
// its capacity grows to reach `location` but never shrinks, so entries may be put in any order.
// The location text has three digits, 4 giving "004". A test that needs a memory not loaded must
// clear PbLoaded after this call. Call it before open(), since the tests expect the source rows to
// be there once the window is open.
void putPhonebookEntry(int memory, int location, const QString &name, const QString &number, bool vip = false)
{
    PbLoaded[size_t(memory)] = true;
    PbCapacity[size_t(memory)] = qMax<qint16>(PbCapacity[size_t(memory)], qint16(location));
    Phonebooks[size_t(memory)][size_t(location)] =
        {QStringLiteral("%1").arg(location, 3, 10, QLatin1Char('0')), name, number, vip, quint8(vip ? 1 : 0)};
}

} // namespace

// Each test puts its phonebook entries and list file in place, opens the editor, works its
// buttons, and then compares three things: the global DistributionLists, the rows and panels
// shown, and the questions and messages recorded. Nobody answers a dialog here: `prompts` takes
// the answers, typed texts and file paths from its lists, which a test must fill before the click
// that asks, and records in `shown` what was asked. A text or path dialog with nothing left to
// hand out counts as cancelled.
class tst_frm_list_d : public QObject
{
    Q_OBJECT

private:
    // Declared before the editor so that it is destroyed after it; a question asked while the
    // window goes away still finds its answers.
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<frmListD> editor;

    // Makes a new editor and waits until its window is active, because the Add and Remove buttons
    // are enabled by keyboard focus. The pointer returned stays owned by `editor`: it dangles
    // after closeEditor(), so a test that opens the window again must take the new one.
    frmListD *open()
    {
        editor = std::make_unique<frmListD>();
        editor->show();
        editor->activateWindow();
        // QVERIFY leaves its function with a plain return, which does not compile in one that
        // returns a pointer; the lambda takes that return. A window that does not become active is
        // therefore recorded as a failure, but open() goes on and returns the editor.
        [&] { QVERIFY(QTest::qWaitForWindowActive(editor.get())); }();
        return editor.get();
    }
    // The editor closed as the user closes it, and deleted.
    void closeEditor()
    {
        // Closing is what writes the list file and asks about a failed save, so it comes before
        // the deletion. The reset leaves `editor` null, and cleanup() then finds nothing to
        // delete.
        editor->close();
        editor.reset();
    }

private slots:
    void init();
    void cleanup();

    void openingWithoutAFile();
    void openingShowsTheFirstList();
    void sources();
    void newList_data();
    void newList();
    void namesKeepSixteenCharactersInTheFile();
    void rename();
    void deleteLists();
    void addMembers();
    void addingTwoRowsOfOneNumber();
    void addingAnotherLine_data();
    void addingAnotherLine();
    void removeTheMemberOfTheRow();
    void removeAMemberAddedInThisOpening();
    void importThePhonebookFile();
    void importFailures();
    void memberLimit();
    void print();
    void printAnswers();
    void closeWritesTheFileAndTheComposersChoice();
    void failedSaveIsTold();
    void openedFromTheMainWindow();
    void screenshot_data();
    void screenshot();
};

// The lists, phonebooks, hooks and settings are globals that outlive a test, so they are put back
// here before each one. The home country is +39 by default, which lets 3471234567 match
// +393471234567; a test that needs another country sets HomePrefix itself before it opens the
// editor.
void tst_frm_list_d::init()
{
    TestSupport::resetProgramState();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    DistributionLists.clear();
    Connected = false;
    PhoneModel = S45;
    HomePrefix = QStringLiteral("+39");
    PbLoaded[0] = true;   // the composer asks no phonebook question
    SmscLoaded = true;
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
}

void tst_frm_list_d::cleanup()
{
    // The editor goes first and the prompts last, so that a window being destroyed can still use
    // the other forms, the texts and the scripted answers.
    editor.reset();
    // instance() makes the form when there is none, so isLoaded() is asked first; otherwise a
    // composer would be built just to be deleted.
    if (Forms::isLoaded<frmSMS>())
        delete Forms::instance<frmSMS>();
    if (Forms::isLoaded<frmMain>())
        delete Forms::instance<frmMain>();
    StringTable::resetForTests();
    prompts.reset();
}

void tst_frm_list_d::openingWithoutAFile()
{
    frmListD *d = open();
    QCOMPARE(d->Liste->count(), 0);
    QCOMPARE(d->ListNum->topLevelItemCount(), 0);
    QCOMPARE(d->panels[0]->text(), QStringLiteral("Available lists: 0"));
    QVERIFY(d->panels[1]->text().isEmpty());
    QVERIFY(d->pNuova->isEnabled());
    // With no list chosen there is nothing for these buttons to work on, so New is the one way
    // forward.
    for (QToolButton *b : {d->pElimina, d->pRinomina, d->pStampa, d->pImporta, d->pAdd, d->pDel})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QCOMPARE(d->windowTitle(), QStringLiteral("Distribution lists"));
    QCOMPARE(d->ListNum->headerItem()->text(0), QStringLiteral("Name"));
    QCOMPARE(d->ListRubrica->headerItem()->text(1), QStringLiteral("Number"));
    // A missing list file is the normal first start and raises no message.
    QVERIFY(prompts->shown.isEmpty());

    // A character typed in the empty list enables Print, which then does nothing.
    d->Liste->setFocus();
    QTest::keyClick(d->Liste, Qt::Key_A);
    QVERIFY(d->pStampa->isEnabled());
    d->pStampa->click();
    QVERIFY(prompts->shown.isEmpty());
    // Focus on the sources enables Add only when there is a list.
    d->ListRubrica->setFocus();
    QVERIFY(!d->pAdd->isEnabled());
}

void tst_frm_list_d::openingShowsTheFirstList()
{
    // The members are stored in an order that differs from the sorted one, and one name starts
    // with a small letter, so both the sorting and its treatment of case show.
    writeLists({list(QStringLiteral("Friends"),
                     {member(QStringLiteral("Zoe"), QStringLiteral("333")), member(QStringLiteral("anna"), QStringLiteral("111")),
                      member(QStringLiteral("Bob"), QStringLiteral("222"), -1)}),
                list(QStringLiteral("Work")), list(QStringLiteral("Club"))});
    frmListD *d = open();
    QCOMPARE(d->Liste->count(), 3);
    QCOMPARE(d->Liste->currentRow(), 0);
    // The lists themselves are not sorted: Club stays third, as in the file.
    QCOMPARE(d->Liste->item(2)->text(), QStringLiteral("Club"));
    // Sorted by name without regard to case.
    QCOMPARE(rowTexts(d->ListNum), (QStringList{"anna", "Bob", "Zoe"}));
    // The numbers move with their names: 111 belongs to anna, who is stored second.
    QCOMPARE(rowTexts(d->ListNum, 1), (QStringList{"111", "222", "333"}));
    QCOMPARE(d->panels[0]->text(), QStringLiteral("Available lists: 3"));
    QCOMPARE(d->panels[1]->text(), QStringLiteral("List [Friends]: 3 numbers"));
    for (QToolButton *b : {d->pElimina, d->pRinomina, d->pStampa, d->pImporta})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    // These two wait for the focus as well as for a list: Remove for the members' view, Add for
    // the sources' view.
    QVERIFY(!d->pAdd->isEnabled());
    QVERIFY(!d->pDel->isEnabled());
    d->ListNum->setFocus();
    QVERIFY(d->pDel->isEnabled());
    d->ListRubrica->setFocus();
    QVERIFY(d->pAdd->isEnabled());

    // Moving through the lists with the keyboard shows each.
    d->Liste->setFocus();
    QTest::keyClick(d->Liste, Qt::Key_Down);
    QCOMPARE(d->ListNum->topLevelItemCount(), 0);
    QCOMPARE(d->panels[1]->text(), QStringLiteral("List [Work]: 0 numbers"));
}

// The sources: the loaded phonebook memories, then the address book, each
// row with its VIP picture; nothing of the memories not loaded.
void tst_frm_list_d::sources()
{
    putPhonebookEntry(0, 1, QStringLiteral("Sim Anna"), QStringLiteral("+393471111111"), true);
    putPhonebookEntry(0, 4, QStringLiteral("Sim Bob"), QStringLiteral("0612345"));
    putPhonebookEntry(2, 1, QStringLiteral("Phone Carla"), QStringLiteral("3473333333"));
    // This must follow the call above, which marks the memory loaded; the entry stays stored and
    // has to be missing from the view.
    PbLoaded[2] = false;
    putPhonebookEntry(3, 1, QStringLiteral("Own"), QStringLiteral("3470000000"));
    ContactNumbers c;
    c.DisplayName = QStringLiteral("Rossi Mario");
    c.NumLavoro = QStringLiteral("0611");
    c.NumCell = QStringLiteral("3475555555");
    PhonebookHooks::AddressBookLoaded = [] { return true; };
    PhonebookHooks::AddressBookNumbers = [c] { return QList<ContactNumbers>{c}; };
    frmListD *d = open();
    // One sorted view mixes the phonebooks with the address book. The contact gives one row per
    // number, the mobile one marked (Mob.) and the one of NumLavoro (Off.), and Phone Carla is
    // absent.
    QCOMPARE(rowTexts(d->ListRubrica),
             (QStringList{"Own", "Rossi Mario (Mob.)", "Rossi Mario (Off.)", "Sim Anna", "Sim Bob"}));
    // The user data of column 0 tells the picture: 2 for the VIP, 1 for the others.
    QCOMPARE(d->ListRubrica->topLevelItem(3)->data(0, Qt::UserRole).toInt(), 2);
    QCOMPARE(d->ListRubrica->topLevelItem(4)->data(0, Qt::UserRole).toInt(), 1);
    QVERIFY(d->ListRubrica->selectedItems().isEmpty());
}

void tst_frm_list_d::newList_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("lists");
    QTest::newRow("a name") << QStringList{"Family"} << QStringList{"Old", "Family"};
    QTest::newRow("blank") << QStringList{"    "} << QStringList{"Old"};
    // No text to hand out stands for the Cancel button.
    QTest::newRow("cancelled") << QStringList{} << QStringList{"Old"};
    // Names need not be unique: the second Old becomes a list of its own.
    QTest::newRow("the same name again") << QStringList{"Old"} << QStringList{"Old", "Old"};
}

void tst_frm_list_d::newList()
{
    QFETCH(QStringList, inputs);
    writeLists({list(QStringLiteral("Old"), {member(QStringLiteral("A"), QStringLiteral("1"))})});
    frmListD *d = open();
    prompts->inputs = inputs;
    d->pNuova->click();
    // One question and nothing after it: a blank or cancelled name is dropped without a message.
    QCOMPARE(prompts->shown.size(), 1);
    QCOMPARE(prompts->shown[0].kind, QStringLiteral("input"));
    QCOMPARE(prompts->shown[0].text, QStringLiteral("New list name:"));
    QCOMPARE(prompts->shown[0].title, QStringLiteral("New list"));
    QTEST(listNames(), "lists");
    QCOMPARE(d->Liste->count(), DistributionLists.size());
    // Two lists mean that this data row added one; the other rows stop at the counts above.
    if (DistributionLists.size() == 2) {
        // The new list is shown, empty.
        QCOMPARE(d->Liste->currentRow(), 1);
        QCOMPARE(d->ListNum->topLevelItemCount(), 0);
        QCOMPARE(d->panels[0]->text(), QStringLiteral("Available lists: 2"));
        QCOMPARE(d->panels[1]->text(), QStringLiteral("List [%1]: 0 numbers").arg(listNames().last()));
        // The name is padded to the width kept in memory, 30, although the file has room for 16.
        QCOMPARE(DistributionLists.last().Nome.size(), 30);
    }
}

// A name of 20 characters is whole while the program runs, 16 after the
// file is written and read again.
void tst_frm_list_d::namesKeepSixteenCharactersInTheFile()
{
    frmListD *d = open();
    prompts->inputs = {QStringLiteral("Twenty characters!!!")};
    d->pNuova->click();
    QCOMPARE(d->Liste->item(0)->text(), QStringLiteral("Twenty characters!!!"));
    QCOMPARE(vb::Trim(DistributionLists[0].Nome), QStringLiteral("Twenty characters!!!"));
    closeEditor();
    // The name now comes from the file, whose name field has 16 octets: "Twenty characters!!!"
    // loses its last four characters.
    d = open();
    QCOMPARE(d->Liste->item(0)->text(), QStringLiteral("Twenty character"));
    QCOMPARE(DistributionLists[0].Nome, vb::FixedWidth(QStringLiteral("Twenty character"), 30));
}

void tst_frm_list_d::rename()
{
    writeLists({list(QStringLiteral("One")), list(QStringLiteral("Two"))});
    frmListD *d = open();
    // The second list is chosen so that a rename that always took the first would show.
    d->Liste->setCurrentRow(1);
    prompts->inputs = {QStringLiteral("  ")};
    d->pRinomina->click();
    QCOMPARE(prompts->shown[0].text, QStringLiteral("New list name:"));
    // A blank name leaves the old one in place, and no further message is recorded.
    QCOMPARE(listNames(), (QStringList{"One", "Two"}));
    prompts->inputs = {QStringLiteral("Second list")};
    d->pRinomina->click();
    QCOMPARE(prompts->shown.size(), 2);
    QCOMPARE(listNames(), (QStringList{"One", "Second list"}));
    QCOMPARE(d->Liste->item(1)->text(), QStringLiteral("Second list"));
}

void tst_frm_list_d::deleteLists()
{
    writeLists({list(QStringLiteral("One"), {member(QStringLiteral("A"), QStringLiteral("1"))}),
                list(QStringLiteral("Two"), {member(QStringLiteral("B"), QStringLiteral("2"))})});
    frmListD *d = open();
    d->Liste->setCurrentRow(1);
    // No must leave the list alone; the same click is repeated below with Yes.
    prompts->answers = {Prompts::No};
    d->pElimina->click();
    QCOMPARE(prompts->shown[0].text, QStringLiteral("Do you really want to delete list [Two] ?"));
    QCOMPARE(prompts->shown[0].buttons, Prompts::Buttons::YesNo);
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Question);
    QCOMPARE(prompts->shown[0].title, QStringLiteral("Marenta S45"));
    QCOMPARE(listNames(), (QStringList{"One", "Two"}));

    prompts->answers = {Prompts::Yes};
    d->pElimina->click();
    QCOMPARE(listNames(), QStringList{"One"});
    // The first list is shown again.
    QCOMPARE(d->Liste->currentRow(), 0);
    QCOMPARE(rowTexts(d->ListNum), QStringList{"A"});
    QCOMPARE(d->panels[0]->text(), QStringLiteral("Available lists: 1"));
    QCOMPARE(d->panels[1]->text(), QStringLiteral("List [One]: 1 numbers"));

    // Deleting the last list has to bring back the state of a window opened without a file:
    // nothing listed, an empty second panel, and New as the button still enabled.
    prompts->answers = {Prompts::Yes};
    d->pElimina->click();
    QVERIFY(DistributionLists.isEmpty());
    QCOMPARE(d->Liste->count(), 0);
    QCOMPARE(d->ListNum->topLevelItemCount(), 0);
    QCOMPARE(d->panels[0]->text(), QStringLiteral("Available lists: 0"));
    QVERIFY(d->panels[1]->text().isEmpty());
    for (QToolButton *b : {d->pElimina, d->pRinomina, d->pStampa, d->pImporta})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(d->pNuova->isEnabled());
}

// Numbers the list holds in another notation are refused, once per member
// holding them; the others are added with their VIP mark; a name of 20
// characters shows whole until the list is shown again.
void tst_frm_list_d::addMembers()
{
    putPhonebookEntry(0, 1, QStringLiteral("Anna national"), QStringLiteral("3471234567"));
    putPhonebookEntry(0, 2, QStringLiteral("Bob VIP"), QStringLiteral("0612345"), true);
    putPhonebookEntry(0, 3, QStringLiteral("A name of twenty chr"), QStringLiteral("0698765"));
    writeLists({list(QStringLiteral("Friends"), {member(QStringLiteral("Anna intl"), QStringLiteral("+393471234567")),
                                                 member(QStringLiteral("Anna again"), QStringLiteral("+393471234567"))})});
    frmListD *d = open();
    selectRows(d->ListRubrica, {QStringLiteral("Anna national"), QStringLiteral("Bob VIP"),
                                QStringLiteral("A name of twenty chr")});
    d->ListRubrica->setFocus();
    d->pAdd->click();

    // With +39 as home country 3471234567 is the same line as +393471234567. Two members hold that
    // number, so the message comes twice for the one row.
    QCOMPARE(prompts->messages(), (QStringList{"Anna national is already in this list",
                                                "Anna national is already in this list"}));
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Information);
    // The selected rows are taken from the bottom of the sorted view upwards, so Bob VIP is
    // appended before "A name of twenty chr".
    QCOMPARE(memberNumbers(0), (QStringList{"+393471234567", "+393471234567", "0612345", "0698765"}));
    const DistributionMember &bob = DistributionLists[0].Membri[2];
    // The phonebook's VIP mark becomes a Tipo of -1.
    QCOMPARE(bob.Tipo, qint16(-1));
    QCOMPARE(bob.Flag, quint8(0));
    QCOMPARE(bob.Nome, vb::FixedWidth(QStringLiteral("Bob VIP"), 16));
    // The member keeps 16 of the 20 characters while the row still shows the whole name, as the
    // next check sees.
    QCOMPARE(DistributionLists[0].Membri[3].Nome, QStringLiteral("A name of twenty"));
    QVERIFY(rowTexts(d->ListNum).contains(QStringLiteral("A name of twenty chr")));
    QCOMPARE(d->panels[1]->text(), QStringLiteral("List [Friends]: 4 numbers"));

    // Setting row 0 while it is current would signal no change. Going through -1 makes the view
    // fill again from the members, whose names are cut at 16.
    d->Liste->setCurrentRow(-1);
    d->Liste->setCurrentRow(0);
    QVERIFY(rowTexts(d->ListNum).contains(QStringLiteral("A name of twenty")));

    // A double click adds the row under the pointer's selection.
    selectRows(d->ListRubrica, {QStringLiteral("Bob VIP")});
    // The two earlier refusals are dropped, so that just the message of the double click is
    // compared.
    prompts->shown.clear();
    emit d->ListRubrica->itemDoubleClicked(d->ListRubrica->selectedItems().first(), 0);
    QCOMPARE(prompts->messages(), QStringList{"Bob VIP is already in this list"});
}

// Two selected rows of one number: the row lower in the sorted view is
// added, the other refused.
void tst_frm_list_d::addingTwoRowsOfOneNumber()
{
    putPhonebookEntry(0, 1, QStringLiteral("Anna"), QStringLiteral("+393471234567"));
    putPhonebookEntry(0, 2, QStringLiteral("Zeta"), QStringLiteral("3471234567"));
    writeLists({list(QStringLiteral("Friends"))});
    frmListD *d = open();
    selectRows(d->ListRubrica, {QStringLiteral("Anna"), QStringLiteral("Zeta")});
    // Called directly, without the button, so the focus that enables Add is not needed here.
    d->Aggiungi();
    QCOMPARE(rowTexts(d->ListNum), QStringList{"Zeta"});
    QCOMPARE(prompts->messages(), QStringList{"Anna is already in this list"});
}

// A number is refused only when a member rings the same line: one
// without its country code is read in the user's own country (none set:
// only the same national number is the same). Chosen and added with the
// mouse, as the user does.
void tst_frm_list_d::addingAnotherLine_data()
{
    QTest::addColumn<QString>("homePrefix");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("refused");
    // At home in Italy 0301234567 is +390301234567. Only its last nine digits, 301234567, agree
    // with the Berlin number, and that must not be enough to refuse it.
    QTest::newRow("Brescia beside Berlin") << "+39" << "+49301234567" << "0301234567" << false;
    QTest::newRow("Brescia beside Berlin, no home country") << "" << "+49301234567" << "0301234567" << false;
    // The national number is now the listed one: it stands for +390612345678, which shares
    // 612345678 with the +49 number but not the country.
    QTest::newRow("Hans Berg beside Ufficio Roma") << "+39" << "0612345678" << "+49612345678" << false;
    QTest::newRow("Paris beside Ufficio Roma") << "+39" << "0612345678" << "+33612345678" << false;
    // +39 put before 0612345678, its leading 0 kept, gives exactly the listed number.
    QTest::newRow("Rome in another notation") << "+39" << "+390612345678" << "0612345678" << true;
    // Without a home country nothing tells that 0612345678 belongs to +39, so the same pair as
    // above is taken as two lines.
    QTest::newRow("Rome in another notation, no home country") << "" << "+390612345678" << "0612345678" << false;
    QTest::newRow("one national number, no home country") << "" << "0612345678" << "0612345678" << true;
}

void tst_frm_list_d::addingAnotherLine()
{
    QFETCH(QString, homePrefix);
    QFETCH(QString, listed);
    QFETCH(QString, added);
    QFETCH(bool, refused);
    // Replaces the +39 that init() set, before the editor opens and compares numbers.
    HomePrefix = homePrefix;
    putPhonebookEntry(0, 1, QStringLiteral("New"), added);
    writeLists({list(QStringLiteral("Friends"), {member(QStringLiteral("Listed"), listed)})});
    frmListD *d = open();
    // The click goes to the window at the target's place in it, not straight to the widget, so it
    // reaches whatever lies there and moves the focus as a real click does.
    const auto click = [d](QWidget *target, QPoint at) {
        QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, target->mapTo(d, at));
    };
    QTreeWidgetItem *source = d->ListRubrica->topLevelItem(0);
    QCOMPARE(source->text(1), added);
    // visualItemRect() counts from the viewport, not from the view with its heading, so the
    // viewport must be the target for the point to hit the row.
    click(d->ListRubrica->viewport(), d->ListRubrica->visualItemRect(source).center());
    QVERIFY(source->isSelected());
    // The click on the row gave the sources the focus, and that enabled Add.
    QVERIFY(d->pAdd->isEnabled());
    click(d->pAdd, d->pAdd->rect().center());
    if (refused) {
        QCOMPARE(prompts->messages(), QStringList{"New is already in this list"});
        QCOMPARE(memberNumbers(0), QStringList{listed});
    } else {
        QVERIFY(prompts->messages().isEmpty());
        QCOMPARE(memberNumbers(0), (QStringList{listed, added}));
        QCOMPARE(rowTexts(d->ListNum, 1), (QStringList{listed, added}));
    }
}

// Two members named alike: removing a row removes the member it shows,
// not the first of that name.
void tst_frm_list_d::removeTheMemberOfTheRow()
{
    writeLists({list(QStringLiteral("Friends"), {member(QStringLiteral("Anna"), QStringLiteral("111")),
                                                 member(QStringLiteral("Bob"), QStringLiteral("222"), -1),
                                                 member(QStringLiteral("Anna"), QStringLiteral("333")),
                                                 member(QStringLiteral("Carla"), QStringLiteral("444"))})});
    frmListD *d = open();
    // Chosen by number, in column 1, because the name Anna would select two rows. The members
    // removed are the second and the third of the four stored.
    selectRows(d->ListNum, {QStringLiteral("333"), QStringLiteral("222")}, 1);
    d->ListNum->setFocus();
    d->pDel->click();
    QCOMPARE(memberNumbers(0), (QStringList{"111", "444"}));
    QCOMPARE(rowTexts(d->ListNum, 1), (QStringList{"111", "444"}));
    QCOMPARE(d->panels[1]->text(), QStringLiteral("List [Friends]: 2 numbers"));
    // The rows left still name their members.
    selectRows(d->ListNum, {QStringLiteral("444")}, 1);
    // Carla was the fourth member and is now the second. A row that still held her old place would
    // remove the wrong member or point past the end of the list.
    d->pDel_Click();
    QCOMPARE(memberNumbers(0), QStringList{"111"});
    QCOMPARE(DistributionLists[0].Membri[0].Nome, vb::FixedWidth(QStringLiteral("Anna"), 16));
}

// A row added in this opening from a name longer than 16 characters.
void tst_frm_list_d::removeAMemberAddedInThisOpening()
{
    putPhonebookEntry(0, 1, QStringLiteral("A name of twenty chr"), QStringLiteral("0698765"));
    writeLists({list(QStringLiteral("Friends"), {member(QStringLiteral("A name of twenty"), QStringLiteral("111"))})});
    frmListD *d = open();
    // The row to be added shows 20 characters, but its member will keep "A name of twenty", which
    // is also the name of the member already there. Finding the member by the row's text would
    // fail, and finding it by the cut name would hit the wrong one.
    selectRows(d->ListRubrica, {QStringLiteral("A name of twenty chr")});
    d->Aggiungi();
    selectRows(d->ListNum, {QStringLiteral("A name of twenty chr")});
    d->pDel_Click();
    QCOMPARE(memberNumbers(0), QStringList{"111"});
    QCOMPARE(rowTexts(d->ListNum), QStringList{"A name of twenty"});
}

// The file of the program's own phonebook export, imported twice.
void tst_frm_list_d::importThePhonebookFile()
{
    putPhonebookEntry(0, 1, QStringLiteral("Anna"), QStringLiteral("+393471234567"));
    putPhonebookEntry(0, 2, QStringLiteral("Bob"), QStringLiteral("0612345"));
    // The memories without entries are marked loaded too, so the export runs over a phonebook that
    // counts as complete.
    for (int memory = 1; memory < PbMemoryCount; ++memory)
        PbLoaded[size_t(memory)] = true;
    putPhonebookEntry(2, 7, QStringLiteral("Carla"), QStringLiteral("3470000000"));
    const QString csv = AppPaths::programFile(QStringLiteral("rubrica.csv"));
    QVERIFY(Modulo1::SavePhonebookCsv(csv));
    writeLists({list(QStringLiteral("Friends"))});
    frmListD *d = open();

    // A path serves one dialog, so it is set again before the second import; the third click finds
    // none and counts as cancelled.
    prompts->paths = {csv};
    d->pImporta->click();
    QCOMPARE(prompts->shown.size(), 1);
    QCOMPARE(prompts->shown[0].kind, QStringLiteral("open"));
    QCOMPARE(prompts->shown[0].title, QStringLiteral("Import numbers from CSV file"));
    // The export lists the first memory's entries before those of the third, and the import
    // appends them in the order of the file.
    QCOMPARE(memberNumbers(0), (QStringList{"+393471234567", "0612345", "3470000000"}));
    QCOMPARE(vb::RTrim(DistributionLists[0].Membri[2].Nome), QStringLiteral("Carla"));
    QCOMPARE(DistributionLists[0].Membri[2].Tipo, qint16(0));
    QCOMPARE(d->panels[1]->text(), QStringLiteral("List [Friends]: 3 numbers"));

    // Again: every number twice, not compared.
    prompts->paths = {csv};
    d->pImporta->click();
    // An import does not look for numbers already in the list, unlike Add, which would have
    // refused these three.
    QCOMPARE(DistributionLists[0].Membri.size(), 6);
    QCOMPARE(d->ListNum->topLevelItemCount(), 6);
    QCOMPARE(prompts->messages(), QStringList{});

    // A cancelled dialog imports nothing and says nothing.
    d->pImporta->click();
    QCOMPARE(DistributionLists[0].Membri.size(), 6);
    QCOMPARE(prompts->messages(), QStringList{});
}

void tst_frm_list_d::importFailures()
{
    writeLists({list(QStringLiteral("Friends"))});
    frmListD *d = open();
    const QString bad = AppPaths::programFile(QStringLiteral("bad.csv"));
    {
        // The block ends the life of `file`, which closes it and writes the buffered bytes out
        // before the import reads them.
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second line has a location and a name but no second separator, so the import stops
        // there: Anna is in, and Carla on the third line is never reached.
        file.write("1,Anna,'111\r\n2,Bob\r\n3,Carla,'333\r\n");
    }
    prompts->paths = {bad};
    d->pImporta->click();
    QCOMPARE(memberNumbers(0), QStringList{"111"});
    QCOMPARE(rowTexts(d->ListNum), QStringList{"Anna"});
    // One message covers a stop inside the file and, further down, a file that cannot be opened.
    // What was read before the stop stays in the list.
    QCOMPARE(prompts->messages(), QStringList{"Errore nell'importazione dei numeri."});
    QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
    QVERIFY(prompts->shown.last().title.isEmpty());
    QCOMPARE(d->panels[1]->text(), QStringLiteral("List [Friends]: 1 numbers"));

    // A file that cannot be read.
    prompts->paths = {AppPaths::programFile(QStringLiteral("missing.csv"))};
    d->pImporta->click();
    QCOMPARE(prompts->messages().last(), QStringLiteral("Errore nell'importazione dei numeri."));
    QCOMPARE(memberNumbers(0), QStringList{"111"});
}

// A list takes 255 members: an addition beyond is refused with a message,
// an import stops there and says so.
void tst_frm_list_d::memberLimit()
{
    QList<DistributionMember> many;
    // 254 members leave exactly one place. Their numbers run from 100000 to 100253, all different
    // and none equal to the two added below.
    for (int i = 0; i < 254; ++i)
        many << member(QStringLiteral("M%1").arg(i), QStringLiteral("1%1").arg(i, 5, 10, QLatin1Char('0')));
    writeLists({list(QStringLiteral("Big"), many)});
    putPhonebookEntry(0, 1, QStringLiteral("Anna"), QStringLiteral("3471111111"));
    putPhonebookEntry(0, 2, QStringLiteral("Bob"), QStringLiteral("3472222222"));
    frmListD *d = open();
    selectRows(d->ListRubrica, {QStringLiteral("Anna"), QStringLiteral("Bob")});
    // Two numbers for one place: Bob, the lower row, is taken first and becomes member 255, so
    // Anna is the one refused.
    d->Aggiungi();
    QCOMPARE(DistributionLists[0].Membri.size(), 255);
    QCOMPARE(vb::RTrim(DistributionLists[0].Membri.last().Nome), QStringLiteral("Bob"));
    QCOMPARE(prompts->messages(),
             QStringList{"The list \"Big\" already holds 255 numbers, the most a list can keep: \"Anna\" is not added."});
    QCOMPARE(d->ListNum->topLevelItemCount(), 255);

    const QString csv = AppPaths::programFile(QStringLiteral("more.csv"));
    {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1,X,'1\r\n2,Y,'2\r\n");
    }
    prompts->shown.clear();
    // The list is already full, so the import stops at its first line: nothing is added, and the
    // message is not the one for an unreadable file.
    prompts->paths = {csv};
    d->pImporta->click();
    QCOMPARE(prompts->messages(),
             QStringList{"The list \"Big\" is full (255 numbers): the import stopped at line 1; the numbers before it were added."});
    QCOMPARE(DistributionLists[0].Membri.size(), 255);
    // The list is written whole when the window closes.
    closeEditor();
    // Without the cast the octet 0xFF may read as -1, because char can be signed.
    QCOMPARE(quint8(listFileBytes().at(0)), quint8(255));
    // One header and 255 members, 49 octets each: 256 * 49 = 12544.
    QCOMPARE(listFileBytes().size(), 256 * 49);
}

void tst_frm_list_d::print()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    writeLists({list(QStringLiteral("Friends"), {member(QStringLiteral("Anna"), QStringLiteral("+393471234567")),
                                                 member(QStringLiteral("Bob"), QStringLiteral("0612345"), -1)}),
                list(QStringLiteral("Empty"))});
    frmListD *d = open();
    const QString pdf = QDir(AppPaths::programFolder()).filePath(QStringLiteral("list.pdf"));
    // The chooser answers the print dialog with the PDF path, so it must exist before the click
    // that opens the dialog.
    PdfChooser chooser(pdf);
    prompts->answers = {Prompts::Yes};
    d->pStampa->click();
    QCOMPARE(prompts->shown[0].text, QStringLiteral("Do you really want to print list [Friends] ?"));
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Question);
    QCOMPARE(chooser.asked, 1);
    const QStringList lines = printedLines(pdf);
    QCOMPARE(lines.value(0).trimmed(), QStringLiteral("Marenta S45 - Distribution lists"));
    QCOMPARE(lines.value(1).trimmed(), QStringLiteral("Friends"));
    QVERIFY(lines.value(2).contains(QStringLiteral("Location")));
    // The pattern takes in the whole line, so the location, the name and the number must be there
    // in this order with nothing else beside them.
    QVERIFY(lines.value(3).contains(QRegularExpression(QStringLiteral("^\\s*1\\s+Anna\\s+\\+393471234567\\s*$"))));
    QVERIFY(lines.value(4).contains(QRegularExpression(QStringLiteral("^\\s*2\\s+Bob\\s+0612345\\s*$"))));
    // The title, the name, the column heading and two members; the empty line after the name is
    // left out by printedLines().
    QCOMPARE(lines.size(), 5);
    // The document: Bob's line in light red.
    QTextCursor cursor(d->Rtf->document());
    // The text ends with a line break, so End lies in an empty last block and the block before it
    // is Bob's. One step into that block makes charFormat() report the format of its first
    // character.
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousBlock);
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));

    // The second list alone after the first.
    d->Liste->setCurrentRow(1);
    prompts->answers = {Prompts::Yes};
    d->pStampa->click();
    const QStringList second = printedLines(pdf);
    QCOMPARE(second.size(), 3);
    QCOMPARE(second.value(1).trimmed(), QStringLiteral("Empty"));
    QVERIFY(!d->Rtf->toPlainText().contains(QStringLiteral("Anna")));
}

// No to the question, or a cancelled print dialog: nothing printed.
void tst_frm_list_d::printAnswers()
{
    writeLists({list(QStringLiteral("Friends"), {member(QStringLiteral("Anna"), QStringLiteral("1"))})});
    frmListD *d = open();
    const QString pdf = QDir(AppPaths::programFolder()).filePath(QStringLiteral("none.pdf"));
    PdfChooser chooser(pdf);
    prompts->answers = {Prompts::No};
    d->pStampa->click();
    // The question comes before the print dialog, so No means that the dialog is never asked.
    QCOMPARE(chooser.asked, 0);
    chooser.cancel = true;
    prompts->answers = {Prompts::Yes};
    d->pStampa->click();
    // The count covers both clicks: only the one answered with Yes reached the dialog.
    QCOMPARE(chooser.asked, 1);
    QVERIFY(!QFile::exists(pdf));
}

// Closing writes every list byte for byte and has the open composer offer
// the list last chosen in the editor.
void tst_frm_list_d::closeWritesTheFileAndTheComposersChoice()
{
    putPhonebookEntry(0, 1, QStringLiteral("Anna"), QStringLiteral("+393471234567"));
    putPhonebookEntry(0, 2, QStringLiteral("Bob"), QStringLiteral("0612345"), true);
    writeLists({list(QStringLiteral("One")), list(QStringLiteral("Two"))});
    // The composer is made first, after the file is written, so it starts with the two old lists
    // and has to be brought up to date when the editor closes.
    frmSMS *composer = Forms::instance<frmSMS>();
    QCOMPARE(composer->cmbListe->count(), 2);
    frmListD *d = open();
    prompts->inputs = {QStringLiteral("Three")};
    d->pNuova->click();
    // The new list Three is the current one, so both numbers go into it and the other two lists
    // stay empty.
    selectRows(d->ListRubrica, {QStringLiteral("Anna"), QStringLiteral("Bob")});
    d->Aggiungi();
    QCOMPARE(d->Liste->currentRow(), 2);
    closeEditor();

    // A header comes directly before its members, and an empty list is a header alone. Bob stands
    // before Anna because Add works from the bottom row upwards; the file has 3 headers and 2
    // members, 5 * 49 = 245 octets.
    const QByteArray expected = headerRecord(0, "One") + headerRecord(0, "Two") + headerRecord(2, "Three")
                                + record(0, "Bob", "0612345", -1) + record(0, "Anna", "+393471234567", 0);
    QCOMPARE(listFileBytes(), expected);
    QCOMPARE(composer->cmbListe->count(), 3);
    QCOMPARE(composer->cmbListe->currentIndex(), 2);
    QCOMPARE(composer->cmbListe->currentText(), QStringLiteral("Three"));
}

// A save that fails is told, and may be tried again; Cancel leaves the
// old file as it was.
void tst_frm_list_d::failedSaveIsTold()
{
    frmListD *d = open();
    prompts->inputs = {QStringLiteral("Kept")};
    d->pNuova->click();
    // A folder with the file's name makes the save fail. It is made after the opening, so that the
    // editor first finds no list file at all.
    QVERIFY(QDir().mkpath(listFile()));
    // Retry runs the save once more, which fails again and asks again, hence two messages; Cancel
    // then lets the window close.
    prompts->answers = {Prompts::Retry, Prompts::Cancel};
    closeEditor();
    QCOMPARE(prompts->messages().size(), 2);
    QVERIFY(prompts->messages().first().startsWith(QStringLiteral("The distribution lists could not be saved")));
    QCOMPARE(prompts->shown.last().buttons, Prompts::Buttons::RetryCancel);
    QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
    // The failed saves left what stood at the path untouched; the folder is then removed to free
    // the name.
    QVERIFY(QFileInfo(listFile()).isDir());
    QDir(listFile()).removeRecursively();
}

// From the main window's menu: modal, and no composer is made for it.
void tst_frm_list_d::openedFromTheMainWindow()
{
    writeLists({list(QStringLiteral("One"))});
    frmMain *main = Forms::instance<frmMain>();
    main->Form_Load();
    main->show();
    bool seen = false;
    // The command shows the editor modally and returns only once it is closed, so this must be set
    // up beforehand. Without the close() inside it the test would wait in runCommand().
    CallsBench::whenShown<frmListD>([&seen](frmListD *d) {
        seen = d->isModal() && d->Liste->count() == 1;
        d->close();
    });
    QVERIFY(main->runCommand(Shell::command(Command::ShowListD)));
    // Stays false when the editor was never shown, which would otherwise pass unnoticed.
    QVERIFY(seen);
    QVERIFY(!Forms::isLoaded<frmSMS>());
    // The form is gone after the modal run, so the next opening starts with a new one.
    QVERIFY(!Forms::isLoaded<frmListD>());
    // Closing without a change writes the same list back.
    QCOMPARE(listFileBytes(), headerRecord(0, "One"));
}

void tst_frm_list_d::screenshot_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("suffix");
    // The cast gives the value the column's declared type; QTest rejects a row whose types differ
    // from the columns.
    QTest::newRow("English") << int(StringTable::English) << "en";
    QTest::newRow("German") << int(StringTable::German) << "de";
}

void tst_frm_list_d::screenshot()
{
    QFETCH(int, language);
    QFETCH(QString, suffix);
    // Set before the editor is made, so that its captions are built in the language of this data
    // row.
    LangBase = StringTable::BaseOf(language);
    putPhonebookEntry(0, 1, QStringLiteral("Anna Bianchi"), QStringLiteral("+393471234567"));
    putPhonebookEntry(0, 2, QStringLiteral("Bob Verdi"), QStringLiteral("0612345"), true);
    putPhonebookEntry(0, 3, QStringLiteral("Carla Neri"), QStringLiteral("3470000000"));
    writeLists({list(QStringLiteral("Friends"), {member(QStringLiteral("Anna Bianchi"), QStringLiteral("+393471234567")),
                                                 member(QStringLiteral("Bob Verdi"), QStringLiteral("0612345"), -1)}),
                list(QStringLiteral("Work"))});
    frmListD *d = open();
    // With the focus on the members Remove is enabled in the picture, while the short wait lets
    // the window be painted first.
    d->ListNum->setFocus();
    QTest::qWait(50);
    QVERIFY(PhonebookShots::save(d, QStringLiteral("frmListD-%1.png").arg(suffix)));
    // Nothing cut: every button's caption fits.
    for (QToolButton *b : d->findChildren<QToolButton *>())
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
}

// The editor is a real window, so these tests need the full application object, which the tests of
// the rules do without.
QTEST_MAIN(tst_frm_list_d)
#include "tst_frm_list_d.moc"
