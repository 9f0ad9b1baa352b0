// The phonebook commands and the entry editor, end to end: the main window
// offscreen, the program's link to the simulated phone over a
// pseudo-terminal. Adding, editing (in place, to a free location, over an
// occupant, moving the occupant), deleting one and several rows, the
// hand-overs to the address book, the editor's layout per model and its VIP
// mark, and what happens when the phone refuses a write, forbids a memory
// or the link is cut half-way: afterwards the phone, the program's tables
// and the page agree, and nothing the user had is gone unless asked for; a
// deletion or a move the phone did not wholly take is told and never ends
// with the success sound.

#include "addressbook/contact_form_hooks.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link_fixture.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "phonebook/ui/msg_box_rub.h"
#include "phonesim/phonebook_commands.h"
#include "phonebook_shots.h"
#include "phonebook_test_data.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/selected_entry.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "main_window_events.h"
#include "test_support.h"
#include "window_on_phone.h"
#include "written_numbers.h"
#include "link/wait_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <functional>

using PhoneSim::SimPhonebookEntry;

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 C45 = 7;
constexpr quint8 C55 = 10;

SimPhonebookEntry simEntry(const QString &number, const QString &name)
{
    SimPhonebookEntry e;
    e.number = number;
    e.type = number.startsWith(u'+') ? 145 : 129;
    e.name = name;
    return e;
}

// What the editor shows and does while a command holds it open.
struct EditorVisit {
    bool opened = false;
    QString caption;
    QString name;
    QString number;
    QString location;
    bool vipTicked = false;
    int groupTicked = -1;
    int groupOptions = 0;
    bool stillOpenAfterOk = false;
};

} // namespace

class tst_phonebook_commands : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
    QList<CommandCall> handedOver;

    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        // The contact forms are modal and have tests of their own: here the
        // address book's Edit and Add only hand over.
        ContactFormHooks::Open = [](const ContactFormRequest &) {};
        w->Form_Load();
        w->resize(900, 600);
        connect(w, &frmMain::commandRequested, this, [this](const CommandCall &c) {
            if (c.command == Command::EditRubricaIndirizzi || c.command == Command::DelRubricaIndirizzi
                || c.command == Command::AddRubricaIndirizzi)
                handedOver << c;
        });
        return w;
    }

    PhoneSim::SimPhonebookMemory &sim(const char *code) { return PhoneSim::phonebooksOf(link->phone).memory(code); }

    // The simulated phone on the link, connected; its memories read.
    void connectAndRead()
    {
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        for (int m = 0; m < PbMemoryCount; ++m)
            Modulo1::ReadPhonebookMemory(m);
        link->phone.clearReceived();
    }

    // The simulated phone's SIM holding `entries` (location, entry), read
    // by the program, and the SIM page shown.
    void showSimPage(const QMap<int, SimPhonebookEntry> &entries, int capacity = 250)
    {
        load(S45);
        connectAndRead();
        sim("SM").capacity = capacity;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            sim("SM").entries.insert(it.key(), it.value());
        Modulo1::ReadPhonebookMemory(MemorySim);
        link->phone.clearReceived();
        w->Espandi("RUB_SIM");
        w->ShowRubrica(0);
    }

    // The S45's main window, shown and active, connected to the simulated
    // phone; its SIM's names take 14 places.
    void showOnThePhone()
    {
        load(S45);
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        sim("SM").maxNameLen = 14;
    }

    QStringList writes() const
    {
        QStringList out;
        for (const QByteArray &line : link->phone.receivedLines())
            if (line.startsWith("AT+CPBW"))
                out << QString::fromLatin1(line);
        return out;
    }

    // Runs `command` (which opens the editor modally); `act` works on the
    // open editor; the editor is closed afterwards if it is still open.
    EditorVisit withEditor(const std::function<void()> &command, const std::function<void(frmInputVoceRub *)> &act)
    {
        EditorVisit visit;
        QTimer::singleShot(0, this, [&] {
            frmInputVoceRub *e = Forms::slot<frmInputVoceRub>().data();
            if (!e)
                return;
            visit.opened = e->isVisible();
            visit.caption = e->windowTitle();
            visit.name = e->txtNome->text();
            visit.number = e->txtNumero->text();
            visit.location = e->txtMem->text();
            visit.vipTicked = e->chkRossa->isChecked();
            for (int g = 0; g < 9; ++g)
                if (e->optGruppo[g]->isChecked())
                    visit.groupTicked = g;
            visit.groupOptions = e->visibleGroupOptions();
            act(e);
            if (QPointer<frmInputVoceRub> still = Forms::slot<frmInputVoceRub>(); still && still->isVisible()) {
                visit.stillOpenAfterOk = true;
                still->pAnnulla_Click();
            }
        });
        command();
        return visit;
    }

    static std::function<void(frmInputVoceRub *)> type(const QString &name, const QString &number,
                                                      const QString &location = QString())
    {
        return [=](frmInputVoceRub *e) {
            e->txtNome->setText(name);
            e->txtNumero->setText(number);
            if (!location.isNull())
                e->txtMem->setText(location);
            e->pOK_Click();
        };
    }

    void selectRowOfLocation(int location)
    {
        w->List1->clearSelection();
        const int index = w->IndexDi(location);
        QVERIFY(index > 0);
        QTreeWidgetItem *row = w->List1->topLevelItem(index - 1);
        w->List1->setCurrentItem(row);
        row->setSelected(true);
    }

    QStringList pageNames() const
    {
        QStringList out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            out << w->List1->topLevelItem(i)->text(0);
        return out;
    }

    QString simName(int location) { return sim("SM").entries.value(location).name; }

    // Every used location of the four memories: "memory/location: name|number".
    static QStringList tableLines()
    {
        QStringList out;
        for (int m = 0; m < PbMemoryCount; ++m)
            for (int p = 1; p <= PbMaxLocations; ++p)
                if (const PhonebookEntry &e = Phonebooks[m][p]; !e.Pos.isEmpty())
                    out << QStringLiteral("%1/%2: %3|%4").arg(m).arg(e.Pos, e.Nome, e.Numero);
        return out;
    }
    QString storeName(int location) { return Phonebooks[MemorySim][location].Pos.isEmpty() ? QString() : Phonebooks[MemorySim][location].Nome; }

private slots:
    void initTestCase() { qRegisterMetaType<CommandCall>(); }

    void init()
    {
        PhonebookStore::resetForTests();
        PhonebookHooks::resetForTests();
        startTest();
        resetSelectedEntryIndexForTests();
        AppSettings.Sound = 1;
        HomePrefix = QStringLiteral("+39");
        handedOver.clear();
        Connected = false;
    }

    void cleanup()
    {
        delete Forms::slot<frmInputVoceRub>().data();
        endTest();
        PhonebookHooks::resetForTests();
    }

    // --- Add -------------------------------------------------------------------------

    void addToTheFirstFreeLocation()
    {
        showSimPage({{1, simEntry("+391", "One")}, {2, simEntry("+392", "Two")}});

        const EditorVisit visit = withEditor([this] { w->AddRubrica(); }, type("Nuova Voce", "+39333123"));
        QVERIFY(visit.opened);
        QCOMPARE(visit.caption, QStringLiteral("Add entry to phonebook"));
        QCOMPARE(visit.location, QStringLiteral("3"));
        QVERIFY(!visit.stillOpenAfterOk);
        QCOMPARE(writes(), QStringList{"AT+CPBW=3,\"+39333123\",145,\"Nuova Voce\""});
        QCOMPARE(simName(3), QStringLiteral("Nuova Voce"));
        QCOMPARE(storeName(3), QStringLiteral("Nuova Voce"));
        QVERIFY(pageNames().contains(QStringLiteral("Nuova Voce")));
        QCOMPARE(sounds->heard.size(), 1);
        QCOMPARE(DialogClosed, true);
        QCOMPARE(WaitOwner, quint8(0));
        // The page selects the new entry again.
        QCOMPARE(w->currentRow()->text(0), QStringLiteral("Nuova Voce"));
    }

    // The SIM's read met a silent phone: which of its places are free is
    // not known. New says so, and opens no editor on a place the phone may
    // use (never "Phonebook is full.").
    void addAfterAReadThatStoppedShort()
    {
        showSimPage({{1, simEntry("+391", "One")}, {2, simEntry("+392", "Two")}});
        link->phone.setSilent(true);
        QVERIFY(!Modulo1::ReadPhonebookMemory(MemorySim));
        link->phone.setSilent(false);
        QVERIFY(!PbLoaded[MemorySim]);
        prompts->shown.clear();
        link->phone.clearReceived();

        const EditorVisit visit = withEditor([this] { w->AddRubrica(); }, type("Nuova Voce", "+39333123"));
        QVERIFY(!visit.opened);
        QCOMPARE(prompts->messages(), QStringList{Txt(977)});
        QVERIFY(writes().isEmpty());
        QCOMPARE(sim("SM").entries.size(), 2);
    }

    void cancelTheEditorsWrite_data()
    {
        QTest::addColumn<int>("by");
        for (const TestSupport::CancelBy by : {TestSupport::CancelBy::Mouse, TestSupport::CancelBy::Escape,
                                               TestSupport::CancelBy::AltKey, TestSupport::CancelBy::Space})
            QTest::newRow(TestSupport::nameOf(by)) << int(by);
    }

    // The editor is a modal window: its write goes out inside the editor's
    // modal loop, and the phone leaves it unanswered. Cancel, given in the
    // wait window as a user gives it (Esc included, which must not reach
    // the editor and close it), ends the wait before the write's time-out,
    // and the user reads that they cancelled it, not that the phone fell
    // silent.
    void cancelTheEditorsWrite()
    {
        QFETCH(int, by);
        showSimPage({{1, simEntry("+391", "One")}});
        link->phone.script("AT+CPBW=2,", QByteArray(), 1, PhoneSim::Phone::Match::Prefix);
        TestSupport::ModalBlocks blocks;
    bool reachable = false;
        bool editorBelow = false;
        bool taken = false;
        QObject watching;
        connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            if (!line.startsWith("AT+CPBW=2,"))
                return;
            TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy(by), [&] {
                frmWait *wait = CurrentWaitWindow();
                reachable = !blocks.blocked(wait);
                connect(wait->pAnnulla, &QPushButton::clicked, &watching, [&taken] { taken = true; });
                editorBelow = Forms::slot<frmInputVoceRub>() && Forms::slot<frmInputVoceRub>()->isVisible();
            });
        });
        const EditorVisit visit = withEditor([this] { w->AddRubrica(); }, [](frmInputVoceRub *e) {
            e->txtNome->setText(QStringLiteral("Nuova"));
            e->txtNumero->setText(QStringLiteral("+39333123"));
            TestSupport::clickThroughWindow(e->pOK);
        });
        QVERIFY(visit.opened);
        QVERIFY(editorBelow);
        QVERIFY2(taken, "Cancel did not reach the wait window");
        const QString told = prompts->messages().join(u'|');
        QVERIFY2(told.contains(Txt(893)), qPrintable(told));
        QVERIFY2(!told.contains(Txt(895)), qPrintable(told));
        QVERIFY(reachable);
        // The table shows what the phone holds.
        QCOMPARE(storeName(2), simName(2));
    }

    void addToAFullMemory_data()
    {
        QTest::addColumn<int>("used");
        QTest::newRow("count up to date") << 5;
        QTest::newRow("count out of date") << 3;
        QTest::newRow("never read") << 0;
    }

    void addToAFullMemory()
    {
        QFETCH(int, used);
        load(S45);
        w->Espandi("RUB_SIM");
        if (used > 0) {
            PbCapacity[MemorySim] = 5;
            for (int l = 1; l <= 5; ++l)
                Phonebooks[MemorySim][l].Pos = QString::number(l);
            PbUsed[MemorySim] = qint16(used);
            PbLoaded[MemorySim] = true;
        }
        const EditorVisit visit = withEditor([this] { w->AddRubrica(); }, [](frmInputVoceRub *) {});
        QVERIFY(!visit.opened);
        QCOMPARE(prompts->messages(), QStringList{"Phonebook is full."});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QCOMPARE(prompts->shown.last().title, QStringLiteral("Marenta S45"));
    }

    void addOnTheVipPagePresetsTheMark()
    {
        load(S45);
        connectAndRead();
        w->Espandi("RUB_ROS");
        w->ShowRubrica(4);
        const EditorVisit visit = withEditor([this] { w->AddRubrica(); }, type("Capo!", "+39347"));
        QCOMPARE(visit.name, QStringLiteral("!"));
        QVERIFY(visit.vipTicked);
        QCOMPARE(writes(), QStringList{"AT+CPBW=1,\"+39347\",145,\"Capo!\""});
        QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Capo"));
        QVERIFY(Phonebooks[MemorySim][1].VIP);
        QCOMPARE(CurrentView, quint8(ViewRubrica));
        QCOMPARE(pageNames(), QStringList{"Capo"}); // the VIP page again
    }

    void addOnAGroupPageOfAC55()
    {
        load(C55);
        connectAndRead();
        const EditorVisit visit = withEditor(
            [this] {
                // The group nodes come with the address book's groups: the
                // command reads the node key only.
                auto *node = new QTreeWidgetItem(w->D25Tree, QStringList{QStringLiteral("Friends")});
                node->setData(0, Qt::UserRole, QStringLiteral("RUB_GRP5"));
                w->D25Tree->setCurrentItem(node);
                node->setSelected(true);
                w->AddRubrica();
            },
            type("Marco", "3471112233"));
        QCOMPARE(visit.groupTicked, 5);
        QCOMPARE(visit.groupOptions, 9);
        QCOMPARE(writes(), QStringList{"AT+CPBW=1,\"3471112233\",129,\"Marco\\02\""});
        QCOMPARE(sim("SM").entries.value(1).name, QStringLiteral("Marco$"));
        QCOMPARE(int(Phonebooks[MemorySim][1].Gruppo), 5);
        QCOMPARE(pageNames(), QStringList{"Marco"}); // group 5's page again
        QCOMPARE(w->List1->topLevelItem(0)->text(2), QStringLiteral("SIM"));
    }

    // --- Edit -----------------------------------------------------------------------

    void editInPlaceKeepsTheTypedLocation()
    {
        showSimPage({{7, simEntry("+397", "Seven")}});
        selectRowOfLocation(7);
        const EditorVisit visit = withEditor([this] { w->EditRubrica(); }, type("Sette", "+397", "007"));
        QCOMPARE(visit.caption, QStringLiteral("Modify phonebook entry"));
        QCOMPARE(visit.name, QStringLiteral("Seven"));
        QCOMPARE(visit.location, QStringLiteral("7"));
        QCOMPARE(writes(), QStringList{"AT+CPBW=007,\"+397\",145,\"Sette\""});
        QCOMPARE(Phonebooks[MemorySim][7].Pos, QStringLiteral("007"));
        QCOMPARE(simName(7), QStringLiteral("Sette"));
    }

    void editToAFreeLocation()
    {
        showSimPage({{7, simEntry("+397", "Seven")}});
        selectRowOfLocation(7);
        withEditor([this] { w->EditRubrica(); }, type("Seven", "+397", "9"));
        QCOMPARE(writes(), (QStringList{"AT+CPBW=9,\"+397\",145,\"Seven\"", "AT+CPBW=7"}));
        QCOMPARE(simName(9), QStringLiteral("Seven"));
        QVERIFY(!sim("SM").entries.contains(7));
        QCOMPARE(storeName(9), QStringLiteral("Seven"));
        QCOMPARE(storeName(7), QString());
        QCOMPARE(sounds->heard.size(), 1);
    }

    void takenLocation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expectedWrites");
        QTest::addColumn<QStringList>("after"); // locations 1 to 6 afterwards
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("Yes: overwritten") << int(Prompts::Yes)
                                          << QStringList{"AT+CPBW=5,\"+392\",145,\"Two\"", "AT+CPBW=2"}
                                          << QStringList{"One", "", "", "Four", "Two", ""} << false;
        // The occupant, a VIP entry, goes to the first free location after
        // 1 with its mark, the entry to 5, and the entry's old place 2 is
        // cleared.
        QTest::newRow("No: the occupant moves") << int(Prompts::No)
                                                << QStringList{"AT+CPBW=3,\"+395\",145,\"Five!\"",
                                                               "AT+CPBW=5,\"+392\",145,\"Two\"", "AT+CPBW=2"}
                                                << QStringList{"One", "", "Five!", "Four", "Two", ""} << false;
        QTest::newRow("Cancel: nothing") << int(Prompts::Cancel) << QStringList()
                                         << QStringList{"One", "Two", "", "Four", "Five!", ""} << true;
    }

    void takenLocation()
    {
        // 1, 2, 4, 5 taken; the entry at 2 is edited and 5 typed.
        QFETCH(int, answer);
        QFETCH(QStringList, expectedWrites);
        QFETCH(QStringList, after);
        QFETCH(bool, stillOpen);
        showSimPage({{1, simEntry("+391", "One")}, {2, simEntry("+392", "Two")}, {4, simEntry("+394", "Four")}, {5, simEntry("+395", "Five!")}});
        selectRowOfLocation(2);
        prompts->answers = {Prompts::Answer(answer)};
        if (answer == Prompts::No)
            prompts->answers << Prompts::Ok;
        const EditorVisit visit = withEditor([this] { w->EditRubrica(); }, type("Two", "+392", "5"));
        QCOMPARE(prompts->shown.first().text,
                 QStringLiteral("Position 5 is unavailable:\r\nFive  +395\r\nOverwrite?\r\n\r\n"
                                "Choosing 'Yes', Five will be lost.\r\nChoosing 'No', Five will be moved.\r\n"
                                "Choosing 'Cancel', operation will be cancelled."));
        QCOMPARE(prompts->shown.first().buttons, Prompts::Buttons::YesNoCancel);
        QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Question);
        QCOMPARE(prompts->shown.first().title, QStringLiteral("Marenta S45"));
        if (answer == Prompts::No)
            QCOMPARE(prompts->shown.at(1).text, QStringLiteral("Five will be moved in position 3."));
        QCOMPARE(visit.stillOpenAfterOk, stillOpen);
        QCOMPARE(writes(), expectedWrites);
        QStringList phone;
        for (int l = 1; l <= 6; ++l)
            phone << simName(l);
        QCOMPARE(phone, after);
        // The tables say the same (the VIP mark kept apart from the name).
        for (int l = 1; l <= 6; ++l) {
            QString name = storeName(l);
            if (!name.isEmpty() && Phonebooks[MemorySim][l].VIP)
                name += u'!';
            QCOMPARE(name, after.at(l - 1));
        }
        QCOMPARE(sounds->heard.size(), stillOpen ? 0 : 1);
    }

    void noFreeLocationForTheOccupant()
    {
        QMap<int, SimPhonebookEntry> full;
        for (int l = 1; l <= 4; ++l)
            full.insert(l, simEntry(QStringLiteral("+39%1").arg(l), QStringLiteral("N%1").arg(l)));
        showSimPage(full, 4);
        selectRowOfLocation(2);
        prompts->answers = {Prompts::No};
        const EditorVisit visit = withEditor([this] { w->EditRubrica(); }, type("N2", "+392", "4"));
        QCOMPARE(prompts->messages().last(), QStringLiteral("Phonebook is full!"));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(visit.stillOpenAfterOk);
        QVERIFY(writes().isEmpty());
        QCOMPARE(sounds->heard.size(), 0);
    }

    void badInputKeepsTheEditorOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("message");
        QTest::newRow("name too long") << "Abcdefghijklmno" << "+39" << "1" << "Invalid name (>16ch)";
        QTest::newRow("empty number") << "Anna" << "" << "1" << "Invalid number: no number";
        QTest::newRow("letters in the number") << "Anna" << "12a" << "1"
                                               << "Invalid number: the character \"a\" (position 3) cannot be dialled";
        QTest::newRow("an extension alone") << "Anna" << "ext 5" << "1" << "Invalid number: not a phone number";
        QTest::newRow("more digits than a phone dials") << "Anna" << "+39 0123 4567 8901 2345 6789" << "1"
                                                        << "Invalid number: the number has 23 characters, this phonebook holds 20";
        QTest::newRow("location zero") << "Anna" << "+39" << "0" << "";
        QTest::newRow("location beyond the memory") << "Anna" << "+39" << "251" << "";
        QTest::newRow("location not a number") << "Anna" << "+39" << "x" << "";
        QTest::newRow("empty location") << "Anna" << "+39" << "" << "";
    }

    void badInputKeepsTheEditorOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, location);
        QFETCH(QString, message);
        showSimPage({});
        QString kept;
        const EditorVisit visit = withEditor([this] { w->AddRubrica(); },
                                             [&](frmInputVoceRub *e) {
                                                 e->txtNome->setMaxLength(32767); // as if pasted past the box's limit
                                                 type(name, number, location)(e);
                                                 kept = e->txtNome->text();
                                             });
        QVERIFY(visit.stillOpenAfterOk);
        QCOMPARE(kept, name);
        QCOMPARE(prompts->messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(writes().isEmpty());
        QCOMPARE(sounds->heard.size(), 0);
    }

    void offlineEditChangesTheTablesOnly()
    {
        load(S45);
        PbCapacity[MemorySim] = 250;
        Phonebooks[MemorySim][4] = PhonebookEntry{QStringLiteral("004"), QStringLiteral("Four"), QStringLiteral("+394"), false, 0};
        PbLoaded[MemorySim] = true;
        w->Espandi("RUB_SIM");
        w->ShowRubrica(0);
        selectRowOfLocation(4);
        const EditorVisit visit = withEditor([this] { w->EditRubrica(); }, type("Quattro", "+394", "6"));
        QVERIFY(!visit.stillOpenAfterOk);
        QCOMPARE(storeName(6), QStringLiteral("Quattro"));
        QCOMPARE(storeName(4), QString());
        QCOMPARE(sounds->heard.size(), 1);
        QCOMPARE(pageNames(), QStringList{"Quattro"});
    }

    // --- Refusals and a cut link ---------------------------------------------------------

    void refusedWriteLosesNothing_data()
    {
        QTest::addColumn<QString>("refused");   // the write the phone refuses (prefix)
        QTest::addColumn<int>("answer");        // to the taken-location question, if asked
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("phoneAfter"); // locations 1 to 6
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("free target refused: the entry stays where it was")
            << "AT+CPBW=6," << 0 << "6" << QStringList{"One", "Two", "", "Four", "Five", ""} << true;
        QTest::newRow("overwrite refused: both stay") << "AT+CPBW=5," << int(Prompts::Yes) << "5"
                                                      << QStringList{"One", "Two", "", "Four", "Five", ""} << true;
        QTest::newRow("occupant's move refused: not overwritten") << "AT+CPBW=3," << int(Prompts::No) << "5"
                                                                  << QStringList{"One", "Two", "", "Four", "Five", ""} << true;
        QTest::newRow("entry refused after the occupant moved: its copy goes again")
            << "AT+CPBW=5," << int(Prompts::No) << "5" << QStringList{"One", "Two", "", "Four", "Five", ""} << true;
        QTest::newRow("old place not cleared: the entry is in both, the editor closes")
            << "AT+CPBW=2" << 0 << "6" << QStringList{"One", "Two", "", "Four", "Five", "Two"} << false;
    }

    void refusedWriteLosesNothing()
    {
        QFETCH(QString, refused);
        QFETCH(int, answer);
        QFETCH(QString, typed);
        QFETCH(QStringList, phoneAfter);
        QFETCH(bool, stillOpen);
        showSimPage({{1, simEntry("+391", "One")}, {2, simEntry("+392", "Two")}, {4, simEntry("+394", "Four")},
                     {5, simEntry("+395", "Five")}});
        link->phone.script(refused.toLatin1(), "\r\nERROR\r\n", 1, PhoneSim::Phone::Match::Prefix);
        selectRowOfLocation(2);
        if (answer != 0)
            prompts->answers = {Prompts::Answer(answer), Prompts::Ok};
        const EditorVisit visit = withEditor([this] { w->EditRubrica(); }, type("Two", "+392", typed));
        QCOMPARE(visit.stillOpenAfterOk, stillOpen);
        QCOMPARE(prompts->messages().last(), QStringLiteral("Unable to send phonebook to phone."));
        QCOMPARE(sounds->heard.size(), 0);
        QStringList phone;
        for (int l = 1; l <= 6; ++l)
            phone << simName(l);
        QCOMPARE(phone, phoneAfter);
        // The tables hold what the phone holds, and so does the page.
        QStringList tables;
        for (int l = 1; l <= 6; ++l)
            tables << storeName(l);
        QCOMPARE(tables, phoneAfter);
        QStringList listed;
        for (const QString &n : phoneAfter)
            if (!n.isEmpty())
                listed << n;
        listed.sort(Qt::CaseInsensitive);
        QCOMPARE(pageNames(), listed);
    }

    void cutLinkLosesNothing()
    {
        showSimPage({{7, simEntry("+397", "Seven")}});
        connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [this](const QByteArray &line) {
            if (line.startsWith("AT+CPBW=9"))
                link->phone.cutLine();
        });
        selectRowOfLocation(7);
        const EditorVisit visit = withEditor([this] { w->EditRubrica(); }, type("Seven", "+397", "9"));
        // The phone got the write but its answer never came: the program
        // does not take the write as done, so the entry's place is not
        // cleared; nor does it say the write failed. It says it does not
        // know, and the memory is to be read again. (The phone may now hold
        // a second copy at 9, which the next read shows; the entry itself
        // is never lost.)
        QVERIFY(visit.stillOpenAfterOk);
        QCOMPARE(prompts->messages().last(), Txt(963) + u' ' + Txt(964) + QStringLiteral("\n\n") + Txt(894));
        QVERIFY(!PbLoaded[MemorySim]);
        QCOMPARE(simName(7), QStringLiteral("Seven"));
        QCOMPARE(storeName(7), QStringLiteral("Seven"));
        QCOMPARE(storeName(9), QString());
        QVERIFY(!writes().contains(QStringLiteral("AT+CPBW=7")));
        QCOMPARE(sounds->heard.size(), 0);
    }

    void fixedDiallingWithoutPin2()
    {
        load(S45);
        connectAndRead();
        sim("FD").entries.insert(1, simEntry("112", "Emergency"));
        Modulo1::ReadPhonebookMemory(MemoryFixedDialling);
        link->phone.clearReceived();
        w->Espandi("RUB_SIMSP");
        w->ShowRubrica(1);
        selectRowOfLocation(1);
        // The phone wants PIN2 for this memory: the move is refused and
        // nothing is lost.
        EditorVisit visit = withEditor([this] { w->EditRubrica(); }, type("Emergency", "113", "2"));
        QVERIFY(visit.stillOpenAfterOk);
        QCOMPARE(prompts->messages().last(), QStringLiteral("Unable to send phonebook to phone."));
        QCOMPARE(sim("FD").entries.value(1).number, QStringLiteral("112"));
        QVERIFY(!sim("FD").entries.contains(2));
        QCOMPARE(Phonebooks[MemoryFixedDialling][1].Numero, QStringLiteral("112"));
        QVERIFY(Phonebooks[MemoryFixedDialling][2].Pos.isEmpty());
        QCOMPARE(writes(), QStringList{"AT+CPBW=2,\"113\",129,\"Emergency\""});

        // With PIN2 given, the same edit goes through.
        QVERIFY(Modulo1::SendAT(QStringLiteral("AT+CPIN2=1234"), 6, true) != QLatin1String("ERRORE"));
        selectRowOfLocation(1);
        visit = withEditor([this] { w->EditRubrica(); }, type("Emergency", "113", "2"));
        QVERIFY(!visit.stillOpenAfterOk);
        QCOMPARE(sim("FD").entries.value(2).number, QStringLiteral("113"));
        QVERIFY(!sim("FD").entries.contains(1));
        QCOMPARE(Phonebooks[MemoryFixedDialling][2].Numero, QStringLiteral("113"));
    }

    void nameOverThePhonesLimit()
    {
        // The name limit is not known to the program (a phonebook opened
        // from a file, say), so the editor lets a long name through; the
        // phone refuses it, and the entry stays where it was.
        showSimPage({{1, simEntry("+391", "Short")}});
        PbMaxNameLen[MemorySim] = 0;
        selectRowOfLocation(1);
        const EditorVisit visit =
            withEditor([this] { w->EditRubrica(); }, type("A name much longer than fourteen", "+391", "3"));
        QVERIFY(visit.stillOpenAfterOk);
        QCOMPARE(simName(1), QStringLiteral("Short"));
        QVERIFY(!sim("SM").entries.contains(3));
        QCOMPARE(storeName(1), QStringLiteral("Short"));
        QCOMPARE(storeName(3), QString());
        QVERIFY(!writes().contains(QStringLiteral("AT+CPBW=1")));
    }

    void groupSuffixCountsInTheName()
    {
        load(C55);
        connectAndRead(); // SIM names up to 14 characters
        w->Espandi("RUB_SIM");
        w->ShowRubrica(0);
        const EditorVisit visit = withEditor([this] { w->AddRubrica(); },
                                             [](frmInputVoceRub *e) {
                                                 e->optGruppo[3]->setChecked(true);
                                                 type("Abcdefghijklmn", "+39")(e);
                                             });
        QVERIFY(visit.stillOpenAfterOk);
        QCOMPARE(prompts->messages(), QStringList{"Invalid name (>16ch)"});
        QVERIFY(writes().isEmpty());
    }

    // A SIM whose names take 14 characters and numbers 12, and an entry the
    // program holds that is longer in both (a phonebook file opened since
    // the read gives it). The editor shows it whole and OK refuses it; the
    // boxes take no more than the memory's limits when typed into; what OK
    // writes is what the boxes show.
    void storedValuesLongerThanTheMemoryTakes()
    {
        showOnThePhone(); // its SIM's names take 14 places
        sim("SM").maxNumberLen = 12;
        sim("SM").entries.insert(5, simEntry("+3906", "Rossi"));
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QCOMPARE(int(PbMaxNameLen[MemorySim]), 14);
        QCOMPARE(int(PbMaxNumberLen[MemorySim]), 12);
        Phonebooks[MemorySim][5].Nome = QStringLiteral("Alessandro Rossi");
        Phonebooks[MemorySim][5].Numero = QStringLiteral("+3912345678901234567");
        w->ShowRubrica(MemorySim);
        link->phone.clearReceived();

        QStringList shown, refusals, writtenAfterRefusals;
        QTreeWidgetItem *row = w->List1->topLevelItem(0);
        QCOMPARE(row->text(0), QStringLiteral("Alessandro Rossi"));
        const EditorVisit visit = withEditor(
            [&] { QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, w->List1->visualItemRect(row).center()); },
            [&](frmInputVoceRub *e) {
                shown << e->txtNome->text() << e->txtNumero->text();
                QTest::mouseClick(e->pOK, Qt::LeftButton); // the name is too long
                e->txtNome->selectAll();
                QTest::keyClicks(e->txtNome, QStringLiteral("Alessandro Rossi"));
                QTest::mouseClick(e->pOK, Qt::LeftButton); // the number is too long
                e->txtNumero->selectAll();
                QTest::keyClicks(e->txtNumero, QStringLiteral("+3912345678901234567"));
                refusals = prompts->messages();
                writtenAfterRefusals = writes();
                shown << e->txtNome->text() << e->txtNumero->text();
                QTest::mouseClick(e->pOK, Qt::LeftButton);
            });
        QCOMPARE(shown, (QStringList{"Alessandro Rossi", "+3912345678901234567", "Alessandro Ros", "+39123456789"}));
        QCOMPARE(refusals, (QStringList{"Invalid name (>16ch)",
                                        "Invalid number: the number has 20 characters, this phonebook holds 12"}));
        QVERIFY(writtenAfterRefusals.isEmpty());
        QVERIFY(!visit.stillOpenAfterOk);
        QCOMPARE(simName(5), QStringLiteral("Alessandro Ros"));
        QCOMPARE(sim("SM").entries.value(5).number, QStringLiteral("+39123456789"));
    }

    // Every number of the table of numbers as people write them
    // (written_numbers.h), typed into the entry editor of a new SIM entry
    // on the phone: before OK the editor says under the number how it will
    // go, or why it cannot; OK writes the number as the phone dials it, or
    // refuses it with that reason and writes nothing.
    void numbersAsPeopleWriteThemThroughTheEditor()
    {
        showOnThePhone();
        sim("SM").maxNumberLen = 20;
        sim("SM").entries.clear();
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QCOMPARE(int(PbMaxNumberLen[MemorySim]), 20);
        QStringList notes, expectedNotes, refusals, expectedRefusals, expectedOnPhone;
        int n = 0;
        for (const WrittenNumbers::Row &row : WrittenNumbers::rows()) {
            const QString name = QStringLiteral("n%1").arg(++n, 2, 10, QLatin1Char('0'));
            const int shownBefore = int(prompts->shown.size());
            const EditorVisit visit = withEditor([this] { TestSupport::clickToolbar(w, QStringLiteral("pNuovo")); },
                                                 [&](frmInputVoceRub *e) {
                                                     QTest::keyClicks(e->txtNome, name);
                                                     TestSupport::typeText(e->txtNumero, row.written);
                                                     notes << name + u'=' + (e->labNumero->isVisible() ? e->labNumero->text() : QString());
                                                     if (n == 1)
                                                         QVERIFY(PhonebookShots::save(e, QStringLiteral("frmInputVoceRub-note-en.png")));
                                                     QTest::mouseClick(e->pOK, Qt::LeftButton);
                                                 });
            QVERIFY2(visit.opened, qPrintable(row.tag));
            QCOMPARE(visit.stillOpenAfterOk, row.refused);
            expectedNotes << name + u'=' + row.note;
            if (row.refused) {
                expectedRefusals << QStringLiteral("Invalid number: ") + row.note;
                for (qsizetype i = shownBefore; i < prompts->shown.size(); ++i)
                    refusals << prompts->shown.at(i).text;
            } else {
                expectedOnPhone << name + u'|' + row.number;
            }
        }
        QCOMPARE(notes, expectedNotes);
        QCOMPARE(refusals, expectedRefusals);
        QStringList onPhone;
        for (const SimPhonebookEntry &e : std::as_const(sim("SM").entries))
            onPhone << e.name + u'|' + e.number;
        QCOMPARE(onPhone, expectedOnPhone);
    }

    // A SIM whose names take 14 places, and a stored name that takes more
    // though it has fewer characters ("Anna {€€€€€}": 12 characters, 20
    // places): a character of the GSM extension table takes two places on
    // the phone. OK refuses the stored name; the name box stops the user's
    // keys at 14 places; the VIP mark takes the last character's place;
    // what OK writes, the SIM takes.
    void extensionCharactersTakeTwoPlaces_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("vip");       // the VIP box is clicked after typing
        QTest::addColumn<QString>("shown");  // the name box when OK is clicked
        QTest::newRow("typing stops at 14 places") << "Rossi [Roma] x" << false << "Rossi [Roma]";
        QTest::newRow("no room for two places in the last one") << QString::fromUtf8("Bianchi Lucas\u20AC!") << false
                                                                 << "Bianchi Lucas!";
        QTest::newRow("the VIP mark replaces a two-place character") << "Verdi {Anna}xy" << true << "Verdi {Anna!";
        QTest::newRow("a name outside the GSM alphabet counts characters")
            << QString::fromUtf8("\u0418\u0432\u0430\u043d [\u20AC] \u041f\u0435\u0442\u0440\u043e\u0432") << false
            << QString::fromUtf8("\u0418\u0432\u0430\u043d [\u20AC] \u041f\u0435\u0442\u0440\u043e");
    }
    void extensionCharactersTakeTwoPlaces()
    {
        QFETCH(QString, typed);
        QFETCH(bool, vip);
        QFETCH(QString, shown);
        showOnThePhone(); // its SIM's names take 14 places
        sim("SM").entries.insert(5, simEntry("+3906", "Rossi"));
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QCOMPARE(int(PbMaxNameLen[MemorySim]), 14);
        const QString stored = QString::fromUtf8("Anna {\u20AC\u20AC\u20AC\u20AC\u20AC}");
        Phonebooks[MemorySim][5].Nome = stored;
        w->ShowRubrica(MemorySim);
        link->phone.clearReceived();

        QStringList refusals;
        QString inBox;
        const EditorVisit visit = withEditor(
            [&] { TestSupport::doubleClickRow(w->List1, w->List1->topLevelItem(0)); },
            [&](frmInputVoceRub *e) {
                QCOMPARE(e->txtNome->text(), stored);
                QTest::mouseClick(e->pOK, Qt::LeftButton); // 20 places
                refusals = prompts->messages();
                e->txtNome->selectAll();
                TestSupport::typeText(e->txtNome, typed);
                if (vip)
                    QTest::mouseClick(e->chkRossa, Qt::LeftButton, {}, QPoint(4, e->chkRossa->height() / 2));
                inBox = e->txtNome->text();
                QTest::mouseClick(e->pOK, Qt::LeftButton);
            });
        QCOMPARE(refusals, QStringList{"Invalid name (>16ch)"});
        QCOMPARE(inBox, shown);
        QVERIFY(!visit.stillOpenAfterOk);
        QCOMPARE(prompts->messages(), refusals);
        QCOMPARE(simName(5), shown);
        QCOMPARE(Phonebooks[MemorySim][5].VIP, shown.endsWith(u'!'));
    }

    // --- Delete ---------------------------------------------------------------------------

    void deleteOneRowOfTwoWithTheSameName()
    {
        showSimPage({{5, simEntry("+395", "Twin")}, {9, simEntry("+399", "Twin")}});
        selectRowOfLocation(9);
        prompts->answers = {Prompts::Yes};
        w->DelRubrica();
        QCOMPARE(prompts->shown.first().text, QStringLiteral("Delete [Twin] from phonebook?"));
        QCOMPARE(prompts->shown.first().title, QStringLiteral("Confirm elimination"));
        QCOMPARE(prompts->shown.first().buttons, Prompts::Buttons::YesNo);
        QCOMPARE(writes(), QStringList{"AT+CPBW=9"});
        QVERIFY(sim("SM").entries.contains(5));
        QVERIFY(!sim("SM").entries.contains(9));
        QCOMPARE(storeName(5), QStringLiteral("Twin"));
        QCOMPARE(sounds->heard.size(), 1);
        QCOMPARE(pageNames(), QStringList{"Twin"});
    }

    void deleteSeveralRows()
    {
        showSimPage({{1, simEntry("+391", "Alfa")}, {2, simEntry("+392", "Bravo")}, {3, simEntry("+393", "Charlie")},
                     {4, simEntry("+394", "Delta")}});
        // The wait window's text when each deletion reaches the phone.
        QStringList waitTexts;
        connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [&](const QByteArray &line) {
            if (line.startsWith("AT+CPBW"))
                waitTexts << (CurrentWaitWindow() ? CurrentWaitWindow()->labCosa->text() : QString());
        });
        // The phone refuses the second.
        link->phone.script("AT+CPBW=2", "\r\nERROR\r\n", 1);
        w->List1->clearSelection();
        for (int row : {1, 2, 4})
            w->List1->topLevelItem(row - 1)->setSelected(true);
        w->List1->setCurrentItem(w->List1->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        prompts->answers = {Prompts::Yes};
        w->menuItem("mnuRubCanc")->trigger();
        QCOMPARE(prompts->shown.first().text, QStringLiteral("Delete 3 numbers from phonebook?"));
        QCOMPARE(writes(), (QStringList{"AT+CPBW=1", "AT+CPBW=2", "AT+CPBW=4"}));
        QCOMPARE(waitTexts, (QStringList{"Deleting [Alfa]", "Deleting [Bravo]", "Deleting [Delta]"}));
        QVERIFY(!CurrentWaitWindow());
        // The refusal is told, and no success sound plays for the deletion.
        QCOMPARE(prompts->messages(), (QStringList{"Delete 3 numbers from phonebook?",
                                                   "1 entry of 3 was not deleted: the phone keeps it."}));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(sounds->heard.isEmpty());
        // What the phone refused is still there, on the phone and on the page.
        QCOMPARE(pageNames(), (QStringList{"Bravo", "Charlie"}));
        QVERIFY(sim("SM").entries.contains(2));
    }

    // One entry the phone keeps: told, and no success sound.
    void deleteOneRefused()
    {
        showSimPage({{1, simEntry("+391", "Alfa")}, {2, simEntry("+392", "Bravo")}});
        link->phone.script("AT+CPBW=2", "\r\n+CME ERROR: 100\r\n", 1);
        selectRowOfLocation(2);
        prompts->answers = {Prompts::Yes};
        w->menuItem("mnuRubCanc")->trigger();
        QCOMPARE(writes(), QStringList{"AT+CPBW=2"});
        QCOMPARE(prompts->messages(),
                 (QStringList{"Delete [Bravo] from phonebook?", "The entry was not deleted: the phone keeps it."}));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(sounds->heard.isEmpty());
        QCOMPARE(pageNames(), (QStringList{"Alfa", "Bravo"}));
        QCOMPARE(storeName(2), QStringLiteral("Bravo"));
    }

    void deleteAnsweredNo()
    {
        showSimPage({{1, simEntry("+391", "Alfa")}});
        selectRowOfLocation(1);
        prompts->answers = {Prompts::No};
        w->DelRubrica();
        QVERIFY(writes().isEmpty());
        QCOMPARE(pageNames(), QStringList{"Alfa"});
        QCOMPARE(sounds->heard.size(), 0);
        // Nothing selected: nothing asked at all.
        w->List1->clearSelection();
        prompts->shown.clear();
        w->DelRubrica();
        QVERIFY(prompts->shown.isEmpty());
    }

    void deleteSeveralWithTheLinkCut()
    {
        showSimPage({{1, simEntry("+391", "N1")}, {2, simEntry("+392", "N2")}, {3, simEntry("+393", "N3")}});
        connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [this](const QByteArray &line) {
            if (line == "AT+CPBW=2")
                link->phone.cutLine();
        });
        for (int row = 1; row <= 3; ++row)
            w->List1->topLevelItem(row - 1)->setSelected(true);
        prompts->answers = {Prompts::Yes};
        w->menuItem("mnuRubCanc")->trigger();
        // The first went. The second reached the phone but its answer was
        // lost, and the third could not be sent: neither leaves the tables
        // without the phone's word, and the third is still on the phone.
        // Whether the second went is not known (the line is gone): the user
        // is told, and the memory is not shown as read until it is read again.
        QVERIFY(!sim("SM").entries.contains(1));
        QVERIFY(sim("SM").entries.contains(3));
        QCOMPARE(storeName(1), QString());
        QCOMPARE(storeName(2), QStringLiteral("N2"));
        QCOMPARE(storeName(3), QStringLiteral("N3"));
        // The third, never sent, is counted as kept, in the one message
        // that tells the second's outcome unknown; no success sound plays.
        const QStringList messages = prompts->messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages.at(1).startsWith(QStringLiteral("1 entry of 3 was not deleted: the phone keeps it.\n")
                                          + Txt(963)));
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(!PbLoaded[MemorySim]);
        QCOMPARE(pageNames(), (QStringList{Txt(81)})); // "Unavailable"
        QVERIFY(!writes().contains(QStringLiteral("AT+CPBW=3")));
    }

    // Cancel pressed in the wait window while the phone is silent on the
    // second deletion: whether that one went is not known (told), the third
    // is not asked for, and the user reads that they cancelled and how many
    // entries were not deleted; no success sound.
    void deleteSeveralCancelled()
    {
        showSimPage({{1, simEntry("+391", "N1")}, {2, simEntry("+392", "N2")}, {3, simEntry("+393", "N3")}});
        link->phone.script("AT+CPBW=2", QByteArray());
        connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [this](const QByteArray &line) {
            if (line == "AT+CPBW=2")
                TestSupport::giveCancelWhenOffered(&link->phone);
        });
        for (int row = 1; row <= 3; ++row)
            w->List1->topLevelItem(row - 1)->setSelected(true);
        prompts->answers = {Prompts::Yes};
        w->menuItem("mnuRubCanc")->trigger();

        QVERIFY(!writes().contains(QStringLiteral("AT+CPBW=3")));
        QVERIFY(sim("SM").entries.contains(3));
        QCOMPARE(storeName(3), QStringLiteral("N3"));
        // The second, read back, is still there: one message counts both.
        QCOMPARE(storeName(2), QStringLiteral("N2"));
        QCOMPARE(prompts->messages(), (QStringList{"Delete 3 numbers from phonebook?",
                                                   "2 of the 3 entries were not deleted: the phone keeps them.\n\n"
                                                   "You cancelled it."}));
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(!WaitWindow::IsShown());
    }

    void deleteCancelledWhileOneIsOnItsWay_data()
    {
        QTest::addColumn<QList<int>>("rows");           // the rows selected; the delete of N2 is the one cancelled
        QTest::addColumn<QByteArray>("answer");          // the phone's late answer to N2's delete
        QTest::addColumn<int>("againMs");                // Cancel clicked again this long after the first (-1: not)
        QTest::addColumn<QByteArrayList>("sentAfter");   // what the phone takes after Cancel
        QTest::addColumn<QStringList>("held");           // the SIM afterwards, on the phone and in the table
        QTest::addColumn<QString>("told");               // the one message
        const QList<int> three{1, 2, 3};
        const QByteArray ok("\r\nOK\r\n");
        const QByteArray refused("\r\nERROR\r\n");
        const QByteArrayList readBack{"AT+CPBS=SM", "AT+CPBR=2"};
        const QString oneOfThree = QStringLiteral("1 entry of 3 was not deleted: the phone keeps it.\n\n"
                                                  "You cancelled it.");
        QTest::newRow("three, deleted") << three << ok << -1 << readBack << QStringList{"N3"} << oneOfThree;
        QTest::newRow("three, kept") << three << refused << -1 << readBack << QStringList{"N2", "N3"}
                                     << QStringLiteral("2 of the 3 entries were not deleted: the phone keeps them.\n\n"
                                                       "You cancelled it.");
        // One entry: its place read back, and the one message says whether
        // it went.
        QTest::newRow("one, deleted") << QList<int>{2} << ok << -1 << readBack << QStringList{"N1", "N3"} << Txt(1380);
        QTest::newRow("one, kept") << QList<int>{2} << refused << -1 << readBack << QStringList{"N1", "N2", "N3"}
                                   << QStringLiteral("The entry was not deleted: the phone keeps it.\n\nYou cancelled it.");
        // Cancel clicked again while the first one's outcome is read back
        // (a double click) is the same Cancel: the read back goes on, and
        // the one message tells the truth; no memory is read again.
        for (const int againMs : {10, 100, 300}) {
            QTest::addRow("three, deleted, Cancel again after %d ms", againMs)
                << three << ok << againMs << readBack << QStringList{"N3"} << oneOfThree;
            QTest::addRow("one, deleted, Cancel again after %d ms", againMs)
                << QList<int>{2} << ok << againMs << readBack << QStringList{"N1", "N3"} << Txt(1380);
        }
    }

    // Three rows, or one, deleted, every answer 0.7 s late (the watchdog at
    // its real second); Cancel clicked in the wait window while N2's delete
    // has its answer on its way. Only that place is read back (no memory is
    // read again), nothing more is deleted, the user reads one message, no
    // success sound plays, and the table holds what the phone holds.
    void deleteCancelledWhileOneIsOnItsWay()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QByteArray, answer);
        QFETCH(int, againMs);
        QFETCH(QByteArrayList, sentAfter);
        QFETCH(QStringList, held);
        QFETCH(QString, told);
        constexpr int LateMs = 700;
        showSimPage({{1, simEntry("+391", "N1")}, {2, simEntry("+392", "N2")}, {3, simEntry("+393", "N3")}});
        Watchdog::setTickMsForTests(1000);
        if (answer.contains("ERROR"))
            link->phone.script("AT+CPBW=2", QList<PhoneSim::Phone::Timed>{{answer, LateMs}});
        QObject watching;
        bool cancelled = false;
        bool clickedAgain = false; // the second click met the wait window
        QByteArrayList afterCancel;
        connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            if (cancelled) {
                if (!AtEngine::IsLineProbe(QString::fromLatin1(line)) && prompts->shown.size() < 2)
                    afterCancel << line;
                return;
            }
            if (line == "AT+CPBW=2")
                TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy::Mouse, [&] {
                    cancelled = true;
                    if (againMs >= 0)
                        TestSupport::giveCancelAgainAfter(&watching, againMs, clickedAgain);
                });
        });
        w->List1->clearSelection();
        for (int row : std::as_const(rows))
            w->List1->topLevelItem(row - 1)->setSelected(true);
        w->List1->setCurrentItem(w->List1->topLevelItem(rows.first() - 1), 0, QItemSelectionModel::NoUpdate);
        prompts->answers = {Prompts::Yes};
        link->phone.setReplyDelay(LateMs);
        w->menuItem("mnuRubCanc")->trigger();
        link->phone.setReplyDelay(0);

        QVERIFY2(cancelled, "Cancel was never offered");
        QVERIFY2(againMs < 0 || clickedAgain, "the second Cancel came after the wait window");
        QCOMPARE(afterCancel, sentAfter);
        QStringList onPhone;
        for (const SimPhonebookEntry &e : std::as_const(sim("SM").entries))
            onPhone << e.name;
        QCOMPARE(onPhone, held);
        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(prompts->messages().at(1), told);
        QCOMPARE(prompts->shown.at(1).icon, told == Txt(1380) ? Prompts::Icon::Information : Prompts::Icon::Critical);
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(!WaitWindow::IsShown());
        // The table takes what the phone holds at the place read back (not
        // known, the memory is read again, here by the page shown again).
        QVERIFY(PbLoaded[MemorySim]);
        QStringList inTable;
        for (int location = 1; location <= 3; ++location)
            if (!storeName(location).isEmpty())
                inTable << storeName(location);
        QCOMPARE(inTable, held);
        QCOMPARE(pageNames(), held);
    }

    // The phone falls silent while an entry's delete is on its way: whether
    // it went is not known, so the memory is to be read again. The page does
    // not read a silent phone on its own account (each memory would wait out
    // its time-out, and one more silence closes the link): it shows the
    // memory unread, with Refresh on, and once the phone answers again the
    // user's refresh reads it.
    void silentPhoneIsReadAgainOnlyWhenTheUserRefreshes()
    {
        showSimPage({{1, simEntry("+391", "N1")}, {2, simEntry("+392", "N2")}});
        connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [this](const QByteArray &line) {
            if (line == "AT+CPBW=1")
                link->phone.setSilent(true);
        });
        selectRowOfLocation(1);
        prompts->answers = {Prompts::Yes};
        w->menuItem("mnuRubCanc")->trigger();

        QVERIFY(Connected);
        QVERIFY(!PbLoaded[MemorySim]);
        QCOMPARE(pageNames(), (QStringList{Txt(81)})); // "Unavailable"
        QVERIFY(w->toolbarButton(QStringLiteral("pAggiorna"))->isEnabled());
        QCOMPARE(w->sbarPanel(5)->text(), QString()); // no count of a memory not read
        QVERIFY(PhonebookShots::save(w, QStringLiteral("phonebook-page-silent-phone-en.png")));
        const QList<QByteArray> sentWhileSilent = link->phone.receivedLines();
        QVERIFY2(std::none_of(sentWhileSilent.cbegin(), sentWhileSilent.cend(),
                              [](const QByteArray &line) { return line.startsWith("AT+CPBR=1,"); }),
                 sentWhileSilent.join(' ').constData());

        link->phone.setSilent(false);
        TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));
        QVERIFY(PbLoaded[MemorySim]);
        QStringList held;
        for (const SimPhonebookEntry &e : std::as_const(sim("SM").entries))
            held << e.name;
        held.sort();
        QCOMPARE(pageNames(), held);
    }

    // --- Copy and move ---------------------------------------------------------------------

    // Three entries of the SIM moved into the phone memory through the
    // context menu, the phone refusing the second: a beep for it, it stays
    // in the SIM, and the move does not end with the success sound.
    void moveWithARefusedEntry()
    {
        showSimPage({{1, simEntry("+391", "Alfa")}, {2, simEntry("+392", "Bravo")}, {3, simEntry("+393", "Charlie")}});
        sim("ME").capacity = 10;
        QVERIFY(Modulo1::ReadPhonebookMemory(MemoryPhone));
        w->ShowRubrica(0);
        Sound::InstallSoundFiles();
        link->phone.clearReceived();
        link->phone.script("AT+CPBW=2,", "\r\n+CME ERROR: 100\r\n", 1, PhoneSim::Phone::Match::Prefix);
        w->List1->clearSelection();
        for (int row = 1; row <= 3; ++row)
            w->List1->topLevelItem(row - 1)->setSelected(true);
        w->List1->setCurrentItem(w->List1->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        TestSupport::whenModal<MsgBoxRub>(this, [](MsgBoxRub *box) { QTest::mouseClick(box->pSposta, Qt::LeftButton); });
        w->menuItem("popRMove", 0)->trigger();

        QCOMPARE(sim("ME").entries.value(1).name, QStringLiteral("Alfa"));
        QCOMPARE(sim("ME").entries.value(3).name, QStringLiteral("Charlie"));
        QCOMPARE(sim("SM").entries.keys(), QList<int>{2});
        QCOMPARE(pageNames(), QStringList{"Bravo"});
        QCOMPARE(sounds->heard, QStringList{"beep"});
    }

    // --- Saving the phonebook as text ------------------------------------------------------

    void savesNeverChangeThePhonebook_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << 3 << "book.csv";
        QTest::newRow("listing") << 2 << "book.txt";
        QTest::newRow("phonebook file") << 1 << "book.rub";
    }

    // The phone memory read short (the phone says it holds two entries and
    // one arrives): what arrived shows, and it is not taken as read. A
    // save of every memory reads it again first; when that read is cut,
    // the CSV file and the listing write what memory holds and the
    // phonebook file, which needs every memory whole, is not written. The
    // phonebook in memory and on the page is what it was, the Greek name
    // the CSV file cannot hold included.
    void savesNeverChangeThePhonebook()
    {
        QFETCH(int, filter);
        QFETCH(QString, file);
        showOnThePhone();
        sim("SM").entries.insert(1, simEntry("+306944123456", QStringLiteral("\u039d\u03af\u03ba\u03bf\u03c2")));
        sim("SM").entries.insert(2, simEntry("+39061234", "Mario"));
        sim("ME").capacity = 20;
        sim("ME").entries.insert(1, simEntry("+39021", "Anna"));
        sim("ME").entries.insert(2, simEntry("+39022", "Bruno"));
        link->phone.script("AT+CPBR=1,20", "\r\n+CPBR: 1,\"+39021\",145,\"0041006E006E0061\"\r\n\r\nOK\r\n", 1);
        TestSupport::clickNode(w, "RUB_SIM");
        QVERIFY(PbLoaded[MemorySim]);
        QVERIFY(!PbLoaded[MemoryPhone] && PbIncomplete[MemoryPhone]);
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
        const QStringList page = pageNames();
        const QStringList table = tableLines();
        const auto loaded = PbLoaded;
        const auto incomplete = PbIncomplete;
        const auto used = PbUsed;

        connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [this](const QByteArray &line) {
            if (line == "AT+CPBS=ME")
                link->phone.cutLine();
        });
        prompts->shown.clear();
        prompts->paths << AppPaths::programFile(file);
        prompts->filterIndexes << filter;
        // The whole phonebook's node saves every memory in a phonebook file.
        if (filter == 1)
            w->Espandi("RUB");
        w->menuItem("mnuRubSalvaF")->trigger();

        QVERIFY(link->phone.receivedLines().contains("AT+CPBS=ME"));
        // The read's own "…the entries that arrived are shown" would be
        // untrue once the save puts the table back: the save says what is so.
        QVERIFY(!prompts->messages().join(u'|').contains(Txt(977)));
        QCOMPARE(prompts->messages().first(), Txt(990) + QStringLiteral("\n\nThe link to the phone was lost."));
        QCOMPARE(tableLines(), table);
        QCOMPARE(PbLoaded, loaded);
        QCOMPARE(PbIncomplete, incomplete);
        QCOMPARE(PbUsed, used);
        w->ShowRubrica(MemorySim);
        QCOMPARE(pageNames(), page);
        if (filter == 1) {
            QVERIFY(!QFileInfo::exists(AppPaths::programFile(file)));
            QVERIFY(prompts->messages().last().startsWith(Txt(256) + AppPaths::programFile(file)));
            return;
        }
        // What memory holds is written; the CSV file says what its code page lost.
        QFile saved(AppPaths::programFile(file));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes.contains("Anna"));
        QVERIFY(!bytes.contains("Bruno"));
        QVERIFY(prompts->messages().last().contains(AppPaths::programFile(file)));
        if (filter == 3) {
            QVERIFY(bytes.contains(",?????,'+306944123456"));
            QVERIFY(prompts->messages().last().contains(QStringLiteral("\u039d\u03af\u03ba\u03bf\u03c2")));
        } else {
            QVERIFY(bytes.contains(QStringLiteral("\u039d\u03af\u03ba\u03bf\u03c2").toUtf8()));
        }
    }

    // --- VIP and group pages --------------------------------------------------------------------

    void editOnTheVipPageTakesTheRowsOwnMemory()
    {
        load(S45);
        connectAndRead();
        sim("SM").entries.insert(3, simEntry("+39111", "Same!"));
        sim("ME").entries.insert(3, simEntry("+39222", "Same!"));
        // The SIM read last: the write selects the phone memory.
        Modulo1::ReadPhonebookMemory(MemoryPhone);
        Modulo1::ReadPhonebookMemory(MemorySim);
        link->phone.clearReceived();
        w->Espandi("RUB_ROS");
        w->ShowRubrica(4);
        int phoneRow = 0;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->text(2) == QLatin1String("Phone"))
                phoneRow = i;
        w->List1->clearSelection();
        w->List1->setCurrentItem(w->List1->topLevelItem(phoneRow));
        const EditorVisit visit = withEditor([this] { w->EditRubrica(); }, type("Same!", "+39333", "3"));
        QCOMPARE(visit.number, QStringLiteral("+39222"));
        QCOMPARE(visit.name, QStringLiteral("Same!"));
        QVERIFY(visit.vipTicked);
        QCOMPARE(link->phone.receivedLines().first(), QByteArray("AT+CPBS=ME"));
        QCOMPARE(sim("ME").entries.value(3).number, QStringLiteral("+39333"));
        QCOMPARE(sim("SM").entries.value(3).number, QStringLiteral("+39111"));
    }

    void deleteOnTheVipPageSkipsContacts()
    {
        load(S45);
        connectAndRead();
        sim("SM").entries.insert(3, simEntry("+39111", "Boss!"));
        Modulo1::ReadPhonebookMemory(MemorySim);
        link->phone.clearReceived();
        PhonebookTestData::installAddressBook({PhonebookTestData::contact(4, 3, QStringLiteral("Boss"), QString(), true)});
        w->Espandi("RUB_ROS");
        w->ShowRubrica(4);
        QCOMPARE(pageNames(), (QStringList{"Boss", "Boss"}));
        for (int i = 0; i < 2; ++i)
            w->List1->topLevelItem(i)->setSelected(true);
        prompts->answers = {Prompts::Yes};
        w->DelRubrica();
        // One phonebook entry asked for and deleted; the contact is the
        // address book's.
        QCOMPARE(prompts->shown.first().text, QStringLiteral("Delete [Boss] from phonebook?"));
        QCOMPARE(writes(), QStringList{"AT+CPBW=3"});
        QVERIFY(handedOver.isEmpty());
    }

    void contactRowsGoToTheAddressBook()
    {
        load(S45);
        PhonebookTestData::installAddressBook({PhonebookTestData::contact(4, 3, QStringLiteral("Boss"), QString(), true)});
        PbCapacity[MemorySim] = 250;
        PbLoaded[MemorySim] = true;
        w->Espandi("RUB_ROS");
        w->ShowRubrica(4);
        w->List1->setCurrentItem(w->List1->topLevelItem(0));
        const EditorVisit visit = withEditor([this] { w->EditRubrica(); }, [](frmInputVoceRub *) {});
        QVERIFY(!visit.opened);
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(Shell::describe(handedOver.first()), QStringLiteral("EditRubricaIndirizzi(4, False)"));
        QCOMPARE(CurrentView, quint8(ViewRubrica));
        QCOMPARE(pageNames(), QStringList{"Boss"});

        // On the address-book node the address book's own commands run.
        handedOver.clear();
        w->Espandi("RUB_MMC");
        w->AddRubrica();
        w->DelRubrica();
        QCOMPARE(handedOver.size(), 2);
        QCOMPARE(handedOver.at(0).command, Command::AddRubricaIndirizzi);
        QCOMPARE(handedOver.at(1).command, Command::DelRubricaIndirizzi);
    }

    // --- The editor itself ------------------------------------------------------------------------

    void editorLayoutPerModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("options");
        QTest::newRow("C55: nine groups") << int(C55) << 9;
        QTest::newRow("C45: five groups") << int(C45) << 5;
        QTest::newRow("S45: the VIP mark") << int(S45) << 0;
    }

    void editorLayoutPerModel()
    {
        QFETCH(int, model);
        QFETCH(int, options);
        PhoneModel = quint8(model);
        Modulo1::InitTables();
        auto *e = new frmInputVoceRub;
        e->show();
        QCOMPARE(e->visibleGroupOptions(), options);
        QCOMPARE(e->chkRossa->isVisibleTo(e), options == 0);
        QCOMPARE(e->frameGruppo->isEnabled(), options > 0);
        QVERIFY(e->optGruppo[0]->isChecked());
        if (options > 0)
            QCOMPARE(e->optGruppo[3]->text(), QStringLiteral("Office"));
        QCOMPARE(WaitOwner, quint8(2));
        e->pAnnulla_Click();
        QCOMPARE(WaitOwner, quint8(0));
    }

    void editorTallerWithNineGroups()
    {
        PhoneModel = C55;
        auto *nine = new frmInputVoceRub;
        nine->show();
        const int nineHeight = nine->height();
        nine->pAnnulla_Click();
        PhoneModel = C45;
        auto *five = new frmInputVoceRub;
        five->show();
        QVERIFY(nineHeight > five->height());
        five->pAnnulla_Click();
    }

    void vipMarkFollowsTheName()
    {
        PhoneModel = S45;
        PbMaxNameLen[MemorySim] = 6;
        SyncPhonebookIndex = 0;
        auto *e = new frmInputVoceRub;
        e->txtNome->setText(QStringLiteral("Anna"));
        e->chkRossa->setChecked(true);
        QCOMPARE(e->txtNome->text(), QStringLiteral("Anna!"));
        e->chkRossa->setChecked(false);
        QCOMPARE(e->txtNome->text(), QStringLiteral("Anna"));
        e->txtNome->setText(QStringLiteral("Bruno!"));
        QVERIFY(e->chkRossa->isChecked());
        e->txtNome->setText(QStringLiteral("Bruno"));
        QVERIFY(!e->chkRossa->isChecked());
        // At the memory's limit the last letter gives way.
        e->txtNome->setText(QStringLiteral("Carlos"));
        e->chkRossa->setChecked(true);
        QCOMPARE(e->txtNome->text(), QStringLiteral("Carlo!"));
        e->pAnnulla_Click();

        // A limit never reported is no limit: nothing is cut.
        PbMaxNameLen[MemorySim] = 0;
        e = new frmInputVoceRub;
        e->txtNome->setText(QStringLiteral("Carlos"));
        e->chkRossa->setChecked(true);
        QCOMPARE(e->txtNome->text(), QStringLiteral("Carlos!"));
        e->pAnnulla_Click();

        // The phone memory's own limit, not the SIM's.
        PbMaxNameLen[MemorySim] = 14;
        PbMaxNameLen[MemoryPhone] = 20;
        SyncPhonebookIndex = MemoryPhone;
        e = new frmInputVoceRub;
        e->txtNome->setText(QStringLiteral("Fifteen letters"));
        e->chkRossa->setChecked(true);
        QCOMPARE(e->txtNome->text(), QStringLiteral("Fifteen letters!"));
        e->pAnnulla_Click();
    }

    // --- Normalisation -----------------------------------------------------------------------------

    void normaliseNumbers()
    {
        load(S45);
        PbCapacity[MemorySim] = 250;
        Phonebooks[MemorySim][1] = PhonebookEntry{QStringLiteral("001"), QStringLiteral("Mobile"), QStringLiteral("3471234567"), false, 0};
        Phonebooks[MemoryPhone][1] = PhonebookEntry{QStringLiteral("001"), QStringLiteral("Not read"), QStringLiteral("3470000000"), false, 0};
        PbLoaded[MemorySim] = true;
        w->TogliZeriRub(false);
        QCOMPARE(Phonebooks[MemorySim][1].Numero, QStringLiteral("+393471234567"));
        QCOMPARE(Phonebooks[MemoryPhone][1].Numero, QStringLiteral("3470000000"));
        QCOMPARE(sounds->heard.size(), 1);
        QCOMPARE(CurrentView, quint8(ViewInfo));
        QCOMPARE(w->List1->topLevelItem(0)->text(1), QStringLiteral("+393471234567"));
    }

    // --- A look at the editor ------------------------------------------------------------------------

    void editorScreenshots_data() { PhonebookShots::addRows(); }

    void editorScreenshots()
    {
        QFETCH(int, model);
        QFETCH(int, language);
        QFETCH(QString, suffix);
        PhoneModel = quint8(model);
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        PbMaxNameLen[MemorySim] = 14;
        SyncPhonebookIndex = 0;
        auto *e = new frmInputVoceRub;
        e->setWindowTitle(Txt(114));
        e->txtNome->setText(QStringLiteral("Rossi Mario"));
        e->txtNumero->setText(QStringLiteral("+393471234567"));
        e->txtMem->setText(QStringLiteral("12"));
        if (Modulo1::PhonebookHasGroups())
            e->optGruppo[3]->setChecked(true);
        else
            e->chkRossa->setChecked(true);
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e));
        QVERIFY(PhonebookShots::save(e, QStringLiteral("phonebook-editor-%1.png").arg(suffix)));
        e->pAnnulla_Click();
    }
};

QTEST_MAIN(tst_phonebook_commands)
#include "tst_phonebook_commands.moc"
#include "user_clicks.h"
