// The main window's command rules without a window: status lines and the
// selection count, the column sort, the toolbar dispatch, the tooltip's
// state machine, key codes, the detail labels and the SMS drag's data.
#include "shell/detail_labels.h"
#include "shell/feature_command.h"
#include "shell/list_rules.h"
#include "shell/menu_bindings.h"
#include "shell/sms_drag.h"
#include "shell/toolbar_dispatch.h"
#include "shell/toolbar_table.h"
#include "shell/tooltip_machine.h"
#include "shell/view_code.h"
#include "shell/virtual_keys.h"

#include <QTest>

namespace {

// Turns the variant that the dispatch returns into one line of text, so that a data row can carry
// its expected action as a plain string. An empty variant reads "-", which the rows use for a key
// that does nothing; a page call or a command call reads as Shell::describe writes it, arguments
// included.
QString describeAction(const ToolbarAction &a)
{
    if (std::holds_alternative<std::monostate>(a))
        return QStringLiteral("-");
    // Connect is the one command tested by name and any other value reads "Aggiorna", so a further
    // window command would need a text of its own here to be told apart.
    if (const auto *own = std::get_if<ToolbarWindowCommand>(&a))
        return *own == ToolbarWindowCommand::Connect ? QStringLiteral("Connetti") : QStringLiteral("Aggiorna");
    if (const auto *page = std::get_if<PageCall>(&a))
        return Shell::describe(*page);
    // Reached when the three kinds above are ruled out. std::get throws if the variant holds
    // something else, so a new kind of action needs its own branch before this line.
    return Shell::describe(std::get<CommandCall>(a));
}

// A toolbar of three 300-unit buttons from 0, the middle one a separator.
QList<ToolTipMachine::Button> threeButtons()
{
    // The buttons cover 0 to 300, 300 to 600 and 600 to 900, and the hover tests choose their
    // positions from these edges. The separator is the entry with an empty text. The ampersand in
    // "&Connect" is there on purpose: the caption is expected without it.
    return {{0, 300, 330, QStringLiteral("&Connect")}, {300, 300, 330, QString()}, {600, 300, 330, QStringLiteral("Refresh")}};
}

} // namespace

// Each slot builds its own values and the class has no fields, so the tests can run alone or in
// any order. Qt Test runs a slot once for each row that its _data twin adds. The values of a row
// follow the order of the addColumn calls, and QFETCH must name the same type as the column. A
// plain literal streamed into a row is stored as a QString.
class TestCommandRules : public QObject
{
    Q_OBJECT

private slots:
    // The selected count stands before the slash unless exactly one row is selected: 3 of 12 gives
    // "3/12", 1 of 12 gives just "12". No selection still shows its zero, as "0/5". The word after
    // the number does not change for a single row, hence "1 messages".
    void smsStatusLine_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("line");
        QTest::newRow("three of twelve") << 3 << 12 << "3/12 messages";
        QTest::newRow("one of twelve") << 1 << 12 << "12 messages";
        QTest::newRow("all twelve") << 12 << 12 << "12/12 messages";
        QTest::newRow("single row") << 1 << 1 << "1 messages";
        QTest::newRow("none") << 0 << 5 << "0/5 messages";
    }
    void smsStatusLine()
    {
        QFETCH(int, selected);
        QFETCH(int, rows);
        QFETCH(QString, line);
        // The caption brings its own leading blank, because the function joins number and caption
        // with nothing between them: "3/12" and " messages" give "3/12 messages".
        QCOMPARE(Shell::smsStatusLine(selected, rows, QStringLiteral(" messages")), line);
    }

    // Covers both halves of the line. The front is used/capacity, such as "57/250", but falls back
    // to the row count 9 on the VIP page, even with a used count at hand, or when no memory holds
    // the name. The end gives the name for one selected row and the number of rows for more.
    void phonebookStatusLine_data()
    {
        QTest::addColumn<bool>("vip");
        QTest::addColumn<int>("used");      // -1: no memory holds the name
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("line");
        QTest::newRow("one row") << false << 57 << 1 << "57/250 - Selected: Anna Rossi";
        QTest::newRow("four rows") << false << 57 << 4 << "57/250 - Selection: 4";
        QTest::newRow("VIP page: the row count") << true << 57 << 2 << "9 - Selection: 2";
        QTest::newRow("name in no memory: the row count") << false << -1 << 1 << "9 - Selected: Anna Rossi";
    }
    void phonebookStatusLine()
    {
        QFETCH(bool, vip);
        QFETCH(int, used);
        QFETCH(int, selected);
        QFETCH(QString, line);
        // The -1 of the data row becomes an empty optional for the used count and the capacity
        // together, so the prefix is never asked for with one of them known and the other not.
        const std::optional<int> u = used < 0 ? std::nullopt : std::optional<int>(used);
        const std::optional<int> c = used < 0 ? std::nullopt : std::optional<int>(250);
        // The prefix is worked out apart from the selection, then handed to the line function.
        // With 57, 250 and 9 rows it is "57/250"; on the VIP page it is "9".
        const QString prefix = Shell::phonebookStatusPrefix(vip, u, c, 9);
        QCOMPARE(Shell::phonebookStatusLine(prefix, selected, QStringLiteral("Anna Rossi"),
                                            QStringLiteral(" - Selected: "), QStringLiteral(" - Selection: ")),
                 line);
    }

    // Two rules that belong together: whether the selection is counted at all, and how. Of the
    // three cases tried, counting is left out only for 0 with false; either a value of 3 or a true
    // is enough to run it.
    void selectionCount()
    {
        QVERIFY(!Shell::selectionCountRuns(0, false));
        QVERIFY(Shell::selectionCountRuns(0, true));
        QVERIFY(Shell::selectionCountRuns(3, false));
        QList<bool> rows{false, true, false, true};
        // With false the function only counts the marked rows, two of four here, and must leave
        // the list as it was. With true it marks each row in the caller's own list and returns the
        // new count, 4, so the list is both input and result.
        QCOMPARE(Shell::countSelection(rows, false), 2);
        QCOMPARE(rows, (QList<bool>{false, true, false, true}));
        QCOMPARE(Shell::countSelection(rows, true), 4);
        QCOMPARE(rows, (QList<bool>{true, true, true, true}));
    }

    // RUB_SIM is the beginning of RUB_SIMSP, yet the two must give 0 and 1, so the key cannot be
    // matched by that beginning alone. Caller groups and the VIP node have no memory number of
    // their own and count as the SIM, 0.
    void phonebookMemoryOfNode_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("memory");
        QTest::newRow("SIM") << "RUB_SIM" << 0;
        QTest::newRow("special SIM") << "RUB_SIMSP" << 1;
        QTest::newRow("phone") << "RUB_TEL" << 2;
        QTest::newRow("own numbers") << "RUB_PER" << 3;
        QTest::newRow("caller group: SIM") << "RUB_GRP3" << 0;
        QTest::newRow("VIP: SIM") << "RUB_ROS" << 0;
    }
    void phonebookMemoryOfNode()
    {
        QFETCH(QString, key);
        QFETCH(int, memory);
        QCOMPARE(Shell::phonebookMemoryOfNode(key), memory);
    }

    // Positions count from 1 and sort keys from 0, so a click on position 3 sorts by key 2. Order
    // 0 is ascending and 1 descending. A new column starts ascending whatever the order was
    // before, which is why the first row begins with order 1.
    void columnSort_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("columnKey");
        QTest::addColumn<bool>("addressBook");
        QTest::addColumn<int>("newKey");   // -1: nothing happens
        QTest::addColumn<int>("newOrder");
        QTest::newRow("new column sorts ascending") << 0 << 1 << 3 << "" << false << 2 << 0;
        QTest::newRow("same column flips") << 2 << 0 << 3 << "" << false << 2 << 1;
        QTest::newRow("same column flips back") << 2 << 1 << 3 << "" << false << 2 << 0;
        // A column with the key "D" sorts by the column just after it: position 4 would be key 3
        // by itself, but the result is key 4, the hidden copy.
        QTest::newRow("date column sorts by the hidden copy") << 0 << 0 << 4 << "D" << false << 4 << 0;
        QTest::newRow("date column flips on the hidden copy") << 4 << 0 << 4 << "D" << false << 4 << 1;
        // When the list is already sorted by the visible date column, key 3, the click counts as
        // one on the same column: the order flips and the key stays 3 instead of moving to 4.
        QTest::newRow("date column sorted by itself counts too") << 3 << 0 << 4 << "D" << false << 3 << 1;
        // The refusal depends on both the position and the model: the next row sorts the same
        // column with the flag off, and the one after sorts the third column with the flag on. The
        // new order given here is not compared, since the test returns as soon as it has seen an
        // empty result.
        QTest::newRow("second column, address-book model") << 0 << 0 << 2 << "" << true << -1 << 0;
        QTest::newRow("second column, other model") << 0 << 0 << 2 << "" << false << 1 << 0;
        QTest::newRow("third column, address-book model") << 0 << 0 << 3 << "" << true << 2 << 0;
    }
    void columnSort()
    {
        QFETCH(int, key);
        QFETCH(int, order);
        QFETCH(int, position);
        QFETCH(QString, columnKey);
        QFETCH(bool, addressBook);
        QFETCH(int, newKey);
        QFETCH(int, newOrder);
        const auto sort = Shell::sortAfterColumnClick(Shell::ListSort{key, order}, position, columnKey, addressBook);
        // An expected key of -1 means that the click gives no sort at all. The return is needed
        // because the result is then an empty optional, which must not be dereferenced below.
        if (newKey < 0) {
            QVERIFY(!sort);
            return;
        }
        // QVERIFY leaves the slot when it fails, so the next line reads the optional only when it
        // holds a value.
        QVERIFY(sort);
        QCOMPARE(*sort, (Shell::ListSort{newKey, newOrder}));
    }

    // The expected value is a bit mask, written in binary so that each digit is one box. Several
    // views may share a box, as the phonebook and the address book share the lowest bit, and one
    // view may show two, as both SMS views do with 0b00110. A view without a search gives 0.
    void searchBoxes_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("boxes");
        QTest::newRow("phonebook") << int(ViewRubrica) << 0b00001;
        QTest::newRow("address book") << int(ViewDettagliRI) << 0b00001;
        QTest::newRow("SMS list") << int(ViewSMS) << 0b00110;
        QTest::newRow("SMS summary") << int(ViewSMSInfo) << 0b00110;
        QTest::newRow("reminders") << int(ViewCalendario) << 0b01000;
        QTest::newRow("call lists") << int(ViewList) << 0b10000;
        QTest::newRow("call-list folder") << int(ViewListFolder) << 0b10000;
        QTest::newRow("identity: none") << int(ViewInfo) << 0;
        QTest::newRow("clock: none") << int(ViewDataOra) << 0;
    }
    void searchBoxes()
    {
        QFETCH(int, view);
        QFETCH(int, boxes);
        QCOMPARE(Shell::searchBoxesFor(quint8(view)), boxes);
    }

    // Compares two ways to read a number out of a column's text. The strict one wants the whole
    // text to be a number, blanks around it allowed; the lenient one takes the number the text
    // starts with and gives 0 when there is none. So "3abc" is nothing to the first and 3 to the
    // second. Both refuse 40000 instead of cutting it down.
    void numbersOutOfColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("whole");    // -99999: none
        QTest::addColumn<int>("numeric");  // -99999: none
        QTest::newRow("index") << "12" << 12 << 12;
        QTest::newRow("blank around") << " 7 " << 7 << 7;
        QTest::newRow("empty") << "" << -99999 << 0;
        QTest::newRow("text") << "MMC" << -99999 << 0;
        QTest::newRow("number then text") << "3abc" << -99999 << 3;
        QTest::newRow("label tag") << "-2" << -2 << -2;
        QTest::newRow("too big") << "40000" << -99999 << -99999;
    }
    void numbersOutOfColumns()
    {
        QFETCH(QString, text);
        QFETCH(int, whole);
        QFETCH(int, numeric);
        // The optional is flattened to -99999 so that one int column can hold both outcomes. A
        // small negative such as -1 would be a poor mark for "none", since negative numbers are
        // valid readings here, as "-2" shows.
        QCOMPARE(Shell::wholeNumberOf(text).value_or(-99999), whole);
        QCOMPARE(Shell::numericValueOf(text).value_or(-99999), numeric);
    }

    // Reading a page again means clearing the flags that say its data is loaded. The address-book
    // node gives its one flag and nothing else, while the phonebook root gives five. For the SIM
    // node only the first flag is checked, and for an empty key only the last.
    void phonebookReadAgain()
    {
        QCOMPARE(Shell::phonebookReadAgainFlags("RUB_MMC"), QList<LoadedFlag>{LoadedFlag::AddressBookLoaded});
        QCOMPARE(Shell::phonebookReadAgainFlags("RUB").size(), 5);
        QCOMPARE(Shell::phonebookReadAgainFlags("RUB_SIM").first(), LoadedFlag::PbLoaded0);
        QCOMPARE(Shell::phonebookReadAgainFlags(QString()).last(), LoadedFlag::PbLoaded4);
    }

    // Each row is a button key, the window's state when it is pressed and the action expected,
    // written as describeAction gives it. Keeping a button's rows side by side shows which part of
    // the state decides, for instance the same key on RUB_SIM and on RUB_MMC.
    void toolbarDispatch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<int>("contact"); // the contact the row carries; -1 for none
        const QStringList none;
        const QStringList simRow{"Anna", "+39333", "SM", "5"};
        // A contact's row: its fourth column is its position, never its
        // index, which the row carries apart.
        const QStringList vipMmc{"Bruno", "+39335", "MMC", "012"};
        const QStringList mergedFlex{"Carla", "+39347", "Flex", "004"};
        // On the address-book page the fourth column is what the edit command takes: "7" here
        // becomes EditRubricaIndirizzi(7, True), although the contact index of that row is -1.
        const QStringList contact{"Dario", "0612", "3", "7"};
        QTest::newRow("connect") << "pConnetti" << 0 << "" << none << false << false << "Connetti" << -1;
        QTest::newRow("refresh") << "pAggiorna" << 4 << "RUB_SIM" << none << false << false << "Aggiorna" << -1;
        QTest::newRow("keys are exact") << "PAGGIORNA" << 4 << "RUB_SIM" << none << false << false << "-" << -1;
        QTest::newRow("network on") << "pSelRete" << 14 << "RETE" << none << true << true << "ShowSelRete(1)" << -1;
        QTest::newRow("network off") << "pSelRete" << 13 << "RETE" << none << true << false << "ShowSelRete(0)" << -1;
        QTest::newRow("new entry") << "pNuovo" << 4 << "RUB_SIM" << simRow << false << false << "AddRubrica" << -1;
        QTest::newRow("new contact") << "pNuovo" << 15 << "RUB_MMC" << contact << false << false << "AddRubricaIndirizzi" << -1;
        QTest::newRow("edit entry") << "pModifica" << 4 << "RUB_SIM" << simRow << false << false << "EditRubrica" << -1;
        QTest::newRow("edit contact") << "pModifica" << 16 << "RUB_MMC" << contact << false << false
                                      << "EditRubricaIndirizzi(7, True)" << -1;
        // Without a selected row there is no contact to name, so the key does nothing rather than
        // open the editor with a made-up index.
        QTest::newRow("edit contact without row") << "pModifica" << 16 << "RUB_MMC" << none << false << false << "-" << -1;
        QTest::newRow("delete entry") << "pElimina" << 4 << "RUB_TEL" << simRow << false << false << "DelRubrica" << -1;
        QTest::newRow("delete contact") << "pElimina" << 16 << "RUB_MMC" << contact << false << false << "DelRubricaIndirizzi" << -1;
        // The merged page shows entries but does not delete them, and the same holds for the
        // caller group page in the next row, although both have a row selected.
        QTest::newRow("delete on merged page: nothing") << "pElimina" << 0 << "RUB" << simRow << false << false << "-" << -1;
        QTest::newRow("delete on group page: nothing") << "pElimina" << 15 << "RUBMMC_GRP3" << contact << false << false << "-" << -1;
        QTest::newRow("SMS to entry") << "pInviaSMS" << 4 << "RUB_SIM" << simRow << false << false
                                      << "InviaSMS(True, False, -1, \"\")" << -1;
        // The same MMC row goes two ways on the VIP page: an SMS opens the composer, while a call,
        // two rows below, opens the number picker.
        QTest::newRow("SMS to VIP MMC row: composer") << "pInviaSMS" << 4 << "RUB_ROS" << vipMmc << false << false
                                                      << "InviaSMS(True, False, -1, \"\")" << -1;
        // The picker gets the index the row carries apart, 9, and not the "004" in its fourth
        // column. Mixing up the two would offer another contact's numbers.
        QTest::newRow("SMS on merged page Flex row: picker") << "pInviaSMS" << 0 << "RUB" << mergedFlex << false << false
                                                             << "SelectNum(9, \"SMS\")" << 9;
        QTest::newRow("call VIP MMC row: picker") << "pChiama" << 4 << "RUB_ROS" << vipMmc << false << false
                                                  << "SelectNum(3, \"CALL\")" << 3;
        // Flex rows open the picker only on the merged page. On the VIP node the same row is
        // called directly, and no contact index is needed.
        QTest::newRow("call Flex row off merged page") << "pChiama" << 4 << "RUB_ROS" << mergedFlex << false << false << "Chiama" << -1;
        QTest::newRow("call Flex row on merged page") << "pChiama" << 0 << "RUB" << mergedFlex << false << false
                                                      << "SelectNum(9, \"CALL\")" << 9;
        // The same row as in the case before, but with no contact index. The result is nothing:
        // the position in the fourth column must not be used in its place.
        QTest::newRow("call a row that carries no contact: nothing") << "pChiama" << 0 << "RUB" << mergedFlex << false
                                                                    << false << "-" << -1;
        // A call-list row has just a name and a number, so the dispatch must cope with a row that
        // has no third or fourth column.
        QTest::newRow("call a list row") << "pChiama" << 6 << "LIST_RC" << QStringList{"Anna", "+39333"} << true << false << "Chiama" << -1;
        QTest::newRow("detail pane") << "pDetRI" << 16 << "RUB_MMC" << none << false << true << "ShowRubricaIndirizzi(True, 99)" << -1;
        QTest::newRow("new SMS") << "pNuovoSMS" << 2 << "SMS_IN" << none << false << false << "InviaSMS(False, True, -1, \"\")" << -1;
        QTest::newRow("save SMS in any state") << "pSalvaSMS" << 2 << "SMS_IN" << none << false << false << "SalvaSMS(0)" << -1;
        // The connection matters for this key: disconnected it does nothing, connected it runs the
        // same SalvaSMS(0) that pSalvaSMS runs without a connection.
        QTest::newRow("save into phone disconnected") << "pSalvaSMSinTel" << 2 << "\\in" << none << false << false << "-" << -1;
        QTest::newRow("save into phone connected") << "pSalvaSMSinTel" << 2 << "\\in" << none << true << false << "SalvaSMS(0)" << -1;
        QTest::newRow("move SMS") << "pSpostaSMS" << 2 << "SMS_IN" << none << false << false << "SpostaSMS(0)" << -1;
        QTest::newRow("delete SMS") << "pEliminaSMS" << 2 << "SMS_IN" << none << false << false << "DelSMS" << -1;
        QTest::newRow("send stored SMS") << "pInviaSMS2" << 2 << "SMS_NOOUT" << none << true << false << "InviaSMSdaTel" << -1;
        QTest::newRow("reminder") << "pNuovoProm" << 8 << "CAL" << none << false << false << "AddProm" << -1;
        QTest::newRow("divert toggle") << "pEditTrasf" << 12 << "TRASF0" << none << true << false << "EditTrasf(True)" << -1;
        QTest::newRow("lock") << "pBlocca" << 10 << "BLOCK" << none << true << false << "CambiaBlocco" << -1;
        QTest::newRow("ring tone saved on its panel") << "pSalvaLogo" << 7 << "MEL" << none << false << false << "SalvaMidi" << -1;
        QTest::newRow("ring tone elsewhere: nothing") << "pSalvaLogo" << 9 << "ORA" << none << false << false << "-" << -1;
        // The key works only for a caller without a name. That is recognised by the text in the
        // first column, which must equal the notInPhonebook text the test puts into the context; a
        // real name there, as in the next row, gives nothing.
        QTest::newRow("caller not in phonebook") << "pAddRub" << 6 << "LIST_MC" << QStringList{"Not in phonebook", "+39333"}
                                                 << true << false << "AddListToRub(0)" << -1;
        QTest::newRow("caller with a name: nothing") << "pAddRub" << 6 << "LIST_MC" << QStringList{"Anna", "+39333"}
                                                     << true << false << "-" << -1;
        QTest::newRow("no row: nothing") << "pAddRub" << 6 << "LIST_MC" << none << true << false << "-" << -1;
        QTest::newRow("clear call lists") << "pDelCh" << 5 << "LIST" << none << true << false << "DelChiamate" << -1;
        QTest::newRow("logo button: no command") << "pInviaLogo" << 0 << "" << none << true << false << "-" << -1;
        QTest::newRow("open logo: no command") << "pApriLogo" << 0 << "" << none << true << false << "-" << -1;
    }
    // Copies the data row into a ToolbarContext, the only state the dispatch is given, and
    // compares the action as text. A new field in the context that affects a command needs a
    // column here too.
    void toolbarDispatch()
    {
        QFETCH(QString, key);
        QFETCH(int, view);
        QFETCH(QString, node);
        QFETCH(QStringList, row);
        QFETCH(bool, connected);
        QFETCH(bool, pressed);
        QFETCH(QString, runs);
        QFETCH(int, contact);
        ToolbarContext c;
        c.contactIndex = contact;
        c.view = quint8(view);
        c.nodeKey = node;
        c.row = row;
        c.connected = connected;
        c.pressed = pressed;
        c.notInPhonebook = QStringLiteral("Not in phonebook");
        QCOMPARE(describeAction(Shell::toolbarAction(key, c)), runs);
    }

    void toolbarKeysStandInTheirRows()
    {
        // The buttons are found by index: each row at its own index, and
        // each key name at the row of its text.
        const QList<ToolbarButtonDef> &table = Shell::toolbarTable();
        QCOMPARE(table.size(), Shell::ToolbarButtonCount);
        // Indexes count from 1 and list positions from 0, so the row at position 0 must carry
        // index 1. A row put in the middle shifts the ones after it, and their indexes must be
        // renumbered with it.
        for (int i = 0; i < table.size(); ++i)
            QCOMPARE(table.at(i).index, i + 1);
        // Four samples tie the enumerators to the table: looking a key up by its text must give
        // the number its enumerator has, so the two must be changed together.
        QCOMPARE(Shell::toolbarIndexOf(QStringLiteral("pConnetti")), int(ToolbarKey::pConnetti));
        QCOMPARE(Shell::toolbarIndexOf(QStringLiteral("pAggiorna")), int(ToolbarKey::pAggiorna));
        QCOMPARE(Shell::toolbarIndexOf(QStringLiteral("pSelRete")), int(ToolbarKey::pSelRete));
        QCOMPARE(Shell::toolbarIndexOf(QStringLiteral("pDetRI")), int(ToolbarKey::pDetRI));
    }

    void everyToolbarKeyIsKnown()
    {
        // Every button with a key either runs something in some state or is
        // one of the two without a command.
        for (const ToolbarButtonDef &b : Shell::toolbarTable()) {
            // Entries with an empty key text have nothing to look up. The test reads the first
            // character, so the key must point to a string, if only an empty one.
            if (!*b.key)
                continue;
            const QString key = QString::fromLatin1(b.key);
            // One context is chosen to meet the conditions of the different buttons at once: the
            // ring tone view, a phonebook node that allows editing and deleting, a connection, and
            // a four-column row whose first text marks an unknown caller. A new command with a
            // further condition needs it met here as well.
            ToolbarContext c;
            c.view = ViewMidi;
            c.nodeKey = QStringLiteral("RUB_SIM");
            c.connected = true;
            c.row = QStringList{"Not in phonebook", "1", "SM", "1"};
            c.notInPhonebook = c.row.first();
            const bool runs = !std::holds_alternative<std::monostate>(Shell::toolbarAction(key, c));
            // Comparing the two truth values checks both directions: a key that should run
            // something must do so, and the two logo keys must not. Another button without a
            // command has to be added to this exception.
            QCOMPARE(runs, key != QLatin1String("pInviaLogo") && key != QLatin1String("pApriLogo"));
        }
    }

    // Buttons are numbered from 1 and 0 means none. The separator is never found but still counts,
    // so the button after it is 3. A button starts just after its left edge, 0.0 missing and 1.0
    // hitting, and gives up its last 10 units: the first one ends at 300, so 289.5 hits and 291.0
    // misses.
    void tooltipHoverTest_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("found");
        QTest::newRow("inside the first") << 150.0 << 1;
        QTest::newRow("on its left edge") << 0.0 << 0;
        QTest::newRow("just after its left edge") << 1.0 << 1;
        QTest::newRow("within the last 10 units") << 291.0 << 0;
        QTest::newRow("just before them") << 289.5 << 1;
        QTest::newRow("over the separator") << 450.0 << 0;
        QTest::newRow("inside the third") << 700.0 << 3;
        QTest::newRow("past the toolbar") << 2000.0 << 0;
    }
    void tooltipHoverTest()
    {
        QFETCH(double, x);
        QFETCH(int, found);
        ToolTipMachine m;
        m.hover(x, threeButtons());
        QCOMPARE(m.pendingButton(), found);
        QCOMPARE(m.timerEnabled(), found > 0);
        // A hover that finds nothing leaves a new machine untouched: no timer, and a state text
        // that is still empty rather than "HIDE", which comes only after a tooltip has gone.
        QCOMPARE(m.stateText(), found > 0 ? QStringLiteral("WAITSHOW") : QString());
    }

    // Walks through one whole life of the tooltip with a pointer that rests: hover gives WAITSHOW,
    // then three ticks give SHOW, WAITHIDE and HIDE. The caller has to act on the tick results
    // ShowBox and HideBox; the second tick changes the state but returns Nothing, as the box just
    // stays up.
    void tooltipComesAndGoes()
    {
        ToolTipMachine m;
        m.hover(100, threeButtons());
        QCOMPARE(m.caption(), QStringLiteral("Connect"));
        QCOMPARE(m.boxLeft(), 100);
        QCOMPARE(m.boxTop(), 430);
        QVERIFY(!m.boxVisible());
        // The next tick shows it; two ticks later it is gone and the timer stops.
        QCOMPARE(m.tick(), ToolTipMachine::TickResult::ShowBox);
        QCOMPARE(m.stateText(), QStringLiteral("SHOW"));
        QVERIFY(m.boxVisible());
        QCOMPARE(m.tick(), ToolTipMachine::TickResult::Nothing);
        QCOMPARE(m.stateText(), QStringLiteral("WAITHIDE"));
        // The pending button is forgotten while the box is still visible. This is what lets a
        // further move over the same button start the cycle again.
        QCOMPARE(m.pendingButton(), 0);
        QVERIFY(m.boxVisible());
        QCOMPARE(m.tick(), ToolTipMachine::TickResult::HideBox);
        QCOMPARE(m.stateText(), QStringLiteral("HIDE"));
        QVERIFY(!m.boxVisible() && !m.timerEnabled());
        // Other states leave everything as it is.
        QCOMPARE(m.tick(), ToolTipMachine::TickResult::Nothing);
        QCOMPARE(m.stateText(), QStringLiteral("HIDE"));
    }

    // A move over the button that is still pending is ignored, so the state stays SHOW. After the
    // next tick nothing is pending, and the move at 130 counts as a new hover: WAITHIDE goes back
    // to WAITSHOW and the tick shows the box instead of hiding it.
    void tooltipStaysWhileThePointerMoves()
    {
        ToolTipMachine m;
        m.hover(100, threeButtons());
        m.tick();                          // shown
        m.hover(120, threeButtons());      // same button, still pending: nothing new
        QCOMPARE(m.stateText(), QStringLiteral("SHOW"));
        m.tick();                          // waits to hide; the button may start again
        m.hover(130, threeButtons());
        QCOMPARE(m.stateText(), QStringLiteral("WAITSHOW"));
        QCOMPARE(m.tick(), ToolTipMachine::TickResult::ShowBox);
        QVERIFY(m.boxVisible());
    }

    void tooltipLeavingAButtonHidesItAtTheNextTick()
    {
        ToolTipMachine m;
        m.hover(100, threeButtons());
        m.tick();
        m.tick();                          // WAITHIDE with one tick to go
        m.hover(450, threeButtons());      // over the separator
        // Leaving the button only sets the countdown to 0. The hiding itself is still done by the
        // tick and reported as HideBox, so the caller has one place to take the box away.
        QCOMPARE(m.countdown(), 0);
        QCOMPARE(m.tick(), ToolTipMachine::TickResult::HideBox);
        QVERIFY(!m.boxVisible());
    }

    void tooltipHiddenAtOnceByAClickOrAMove()
    {
        ToolTipMachine m;
        m.hover(700, threeButtons());
        m.tick();
        QVERIFY(m.boxVisible());
        // Hides the box without waiting for a tick, but goes to WAITHIDE and not straight to HIDE.
        // The timer is left running, and the one tick that follows ends the cycle and stops it.
        m.hideNow();
        QVERIFY(!m.boxVisible());
        QCOMPARE(m.stateText(), QStringLiteral("WAITHIDE"));
        QVERIFY(m.timerEnabled());      // the running timer counts down and stops
        m.tick();
        QVERIFY(!m.timerEnabled());
        QCOMPARE(m.stateText(), QStringLiteral("HIDE"));
    }

    // The expected codes are the Windows virtual-key numbers. Return and the keypad's Enter share
    // 13. Only keys with an entry are translated: A gives 65, but B gives 0 and not 66.
    void virtualKeys_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("code");
        QTest::newRow("Return") << int(Qt::Key_Return) << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 45;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 46;
        QTest::newRow("menu key") << int(Qt::Key_Menu) << 93;
        QTest::newRow("A") << int(Qt::Key_A) << 65;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 33;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 34;
        QTest::newRow("End") << int(Qt::Key_End) << 35;
        QTest::newRow("Home") << int(Qt::Key_Home) << 36;
        QTest::newRow("Up") << int(Qt::Key_Up) << 38;
        QTest::newRow("Down") << int(Qt::Key_Down) << 40;
        QTest::newRow("other") << int(Qt::Key_B) << 0;
    }
    void virtualKeys()
    {
        QFETCH(int, qtKey);
        QFETCH(int, code);
        QCOMPARE(VirtualKeys::fromQtKey(qtKey), code);
    }

    // The modifiers are added up into one mask. Control alone is 2 and the three together are 7,
    // so Shift and Alt make up the remaining 5.
    void shiftBits()
    {
        QCOMPARE(VirtualKeys::shiftBitsOf(Qt::NoModifier), 0);
        QCOMPARE(VirtualKeys::shiftBitsOf(Qt::ControlModifier), 2);
        QCOMPARE(VirtualKeys::shiftBitsOf(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    }

    // The element number decides what kind of label it is, and the text can still switch the click
    // off: a lone "-" stands for an empty number and gets no menu. An element past the known ones
    // does nothing, even if its text is all digits. Only mail and web carry a link.
    void detailLabels_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("click");
        QTest::addColumn<QString>("link");
        using C = Shell::DetailLabelClick;
        QTest::newRow("mobile number") << 3 << "+393331234567" << int(C::NumberMenu) << "";
        QTest::newRow("empty home number") << 1 << "-" << int(C::Nothing) << "";
        QTest::newRow("fax with two numbers") << 4 << "0612  -  0613" << int(C::NumberMenu) << "";
        QTest::newRow("name") << 0 << "Rossi Anna" << int(C::Nothing) << "";
        QTest::newRow("company") << 5 << "ACME" << int(C::Nothing) << "";
        QTest::newRow("mail") << 7 << "anna@example.org" << int(C::Mail) << "mailto:anna@example.org";
        QTest::newRow("web") << 8 << "www.example.org" << int(C::Web) << "www.example.org";
        QTest::newRow("element out of range") << 9 << "123" << int(C::Nothing) << "";
    }
    void detailLabels()
    {
        QFETCH(int, element);
        QFETCH(QString, text);
        QFETCH(int, click);
        QFETCH(QString, link);
        const Shell::DetailLabelClick c = Shell::detailLabelClick(element, text);
        QCOMPARE(int(c), click);
        // The link is made from the kind of click found above, not from the element. Mail gets
        // "mailto:" in front, a web address is passed on as it stands, and other kinds give an
        // empty text.
        QCOMPARE(Shell::detailLabelLink(c, text), link);
    }

    // A label may hold two numbers joined by a hyphen with two blanks on each side, and the first
    // is the one used. A hyphen without those blanks belongs to the number, so "06-12" stays
    // whole. Blanks around a single number are dropped.
    void detailLabelNumber()
    {
        QCOMPARE(Shell::detailLabelNumber(QStringLiteral("0612  -  0613")), QStringLiteral("0612"));
        QCOMPARE(Shell::detailLabelNumber(QStringLiteral(" +39333 ")), QStringLiteral("+39333"));
        QCOMPARE(Shell::detailLabelNumber(QStringLiteral("06-12")), QStringLiteral("06-12"));
    }

    void smsDragRoundTrip()
    {
        // The folder key has backslashes and the indexes have one to three digits, so both must
        // come through the text form unchanged and in the same order.
        const Shell::SmsDrag drag{QStringLiteral("\\Work\\Old"), {3, 17, 140}};
        QCOMPARE(Shell::decodeSmsDrag(Shell::encodeSmsDrag(drag)), std::optional<Shell::SmsDrag>(drag));
    }

    // The data is the source key on the first line and then one index on each line, with no line
    // break at the end. One bad line refuses the whole drag: "SMS_IN", 3, x gives nothing rather
    // than the message 3 alone. A key without indexes, or indexes without a key, is refused too.
    void smsDragRefusesMalformedData_data()
    {
        // The rows build a QByteArray explicitly, because a bare literal would be stored as a
        // QString and no longer match the column's type.
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("key only") << QByteArray("SMS_IN");
        QTest::newRow("no key") << QByteArray("\n3\n4");
        QTest::newRow("not a number") << QByteArray("SMS_IN\n3\nx");
        QTest::newRow("negative") << QByteArray("SMS_IN\n-1");
        QTest::newRow("too big") << QByteArray("SMS_IN\n99999");
        QTest::newRow("blank inside") << QByteArray("SMS_IN\n 3");
        QTest::newRow("empty line") << QByteArray("SMS_IN\n3\n");
    }
    void smsDragRefusesMalformedData()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!Shell::decodeSmsDrag(data));
    }

    void menuBindings()
    {
        // Keys selected before a page are the page's own node.
        const MenuBinding *vip = Shell::menuBindingOf("mnuRubVRossa");
        // A name without a binding gives a null pointer, so this check has to come before the
        // lines that read through it.
        QVERIFY(vip);
        QCOMPARE(QString::fromLatin1(vip->select), QStringLiteral("RUB_ROS"));
        QCOMPARE(Shell::describe(vip->steps.at(0)), QStringLiteral("ShowRubrica(4)"));
        // Items of a menu array share one name, so a binding is found by name and index together,
        // here the item with index 3.
        const MenuBinding *archive = Shell::menuBindingOf("mnuSMSVM", 3);
        QVERIFY(archive);
        QCOMPARE(Shell::describe(archive->steps.at(0)), QStringLiteral("ShowSMSArchiveMobile(\"SMS\")"));
        const MenuBinding *lists = Shell::menuBindingOf("mnuLRic");
        QVERIFY(lists);
        QStringList steps;
        for (const MenuStep &s : lists->steps)
            steps << Shell::describe(s);
        // The order counts as much as the steps: the three call lists are read first and the
        // folder page is shown last, so that it has their contents to show.
        QCOMPARE(steps, (QStringList{"ReadCallList(0)", "ReadCallList(1)", "ReadCallList(2)", "ShowListFolder"}));
        QVERIFY(Shell::menuBindingOf("mnuTAlim")->cleared == LoadedFlag::BatteryRead);
        QVERIFY(Shell::menuBindingOf("mnuCRic")->cleared == LoadedFlag::OrganiserLoaded);
        // The alarm switch and the reminder menu's print run the commands
        // their captions name.
        QCOMPARE(Shell::describe(Shell::menuBindingOf("mnuCAtt")->steps.value(0)), QStringLiteral("AttivaProm"));
        // value(0) gives an empty step when the list has none, so a lost command shows up as a
        // failed comparison.
        QCOMPARE(Shell::describe(Shell::menuBindingOf("popPPrint")->steps.value(0)), QStringLiteral("StampaProm"));
        // Items without a command have no binding.
        for (const char *name : {"mnuLSta", "popSdummy"})
            QVERIFY2(!Shell::menuBindingOf(QString::fromLatin1(name)), name);
        // Each item once.
        QSet<QString> seen;
        for (const MenuBinding &b : Shell::menuBindings()) {
            // The id joins name and index, as in "mnuSMSVM(3)", because the name alone may rightly
            // occur more than once. It is looked up before it is inserted, since a set would
            // swallow a duplicate silently.
            const QString id = QStringLiteral("%1(%2)").arg(QString::fromLatin1(b.name)).arg(b.index);
            QVERIFY2(!seen.contains(id), qPrintable(id));
            seen.insert(id);
        }
    }
};

// Starts a QCoreApplication only, so these tests need no display. A test that creates a widget
// cannot go into this class.
QTEST_GUILESS_MAIN(TestCommandRules)
#include "tst_command_rules.moc"
