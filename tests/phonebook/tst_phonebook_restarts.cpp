// A phone switched off and on (its key, a battery swap) with the serial
// line left open comes back with its SIM selected for the phonebook
// commands. The user then acts on a row of another memory or of the SIM
// through the main window (the Delete key, the context menu, the entry
// editor, the send dialog): whatever the program had selected before, each
// look, write and delete reaches the memory of the row. Both memories of
// the phone and both tables are checked, for a restart the program never
// sees and for one after a silence in which a status query went
// unanswered: on the S45 with its phone memory, on the S55 (which has none)
// with its own numbers, which it writes without PIN2.

#include "link_fixture.h"
#include "phonebook_transfer_bench.h"

#include "core/app_settings.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/status_queries.h"
#include "phonebook/phonebook_command_rules.h"
#include "phonebook/phonebook_delete.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_transfer.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "phonebook/ui/msg_box_rub.h"
#include "phonesim/phonebook_commands.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "main_window_events.h"
#include "sound_recorder.h"
#include "test_support.h"
#include "window_on_phone.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <memory>

using Entries = QMap<int, QString>; // location -> "name|number"

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 S55 = 11;

enum class Restart {
    Unseen,       // off and on between two of the user's actions
    AfterSilence, // off while a status query goes unanswered, then on
};

// What the phone does when the phone memory's range read reaches it.
enum class ReadRestart {
    Once,      // restarts (the line lost), on again 100 ms later
    EachRead,  // the same at every read of the memory that follows its selection
    StaysOff,  // switches off and stays off
    OnceThenOff, // restarts, and switches off for good at the read that follows
};

// What the user does, on the page of the memory it names.
enum class Action {
    DeleteOne,     // the context menu's Delete on Bruno, Yes
    DeleteSeveral, // Anna and Bruno selected, the Delete key, Yes
    NewEntry,      // Add, a name and a number typed, OK
    Edit,          // a double click on Bruno, another number typed, OK
    Move,          // Carla (SIM) or Bruno (phone) moved to the other memory
    Copy,          // the same copied
    Overwrite,     // the send dialog: complete overwrite of the memory
    AddNew,        // the send dialog: add only new numbers to the memory
};

const Entries SimBefore{{1, "Carla|+3981"}, {2, "Dario|+3982"}};
// The memory besides the SIM: the phone memory of the S45, the own numbers
// of the S55.
const Entries OtherBefore{{1, "Anna|+391"}, {2, "Bruno|+392"}};

struct OtherMemory {
    QByteArray code;
    int memory = MemoryPhone;
    QString node;
};

OtherMemory otherOf(quint8 model)
{
    if (model == S55)
        return {"ON", MemoryOwnNumbers, QStringLiteral("RUB_PER")};
    return {"ME", MemoryPhone, QStringLiteral("RUB_TEL")};
}

Entries with(Entries entries, int location, const QString &entry)
{
    if (entry.isEmpty())
        entries.remove(location);
    else
        entries.insert(location, entry);
    return entries;
}

// A click (or a double click) at `pos` of `widget`, sent to its window as
// the window system brings it.
void clickThroughWindow(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers modifiers = {})
{
    QWindow *window = widget->window()->windowHandle();
    QVERIFY(window);
    QTest::mouseClick(window, button, modifiers, widget->mapTo(widget->window(), pos));
}

} // namespace


class tst_phonebook_restarts : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
    PhoneSim::SimPhonebookMemory &sim(const char *code) { return PhoneSim::phonebooksOf(link->phone).memory(code); }

    Entries phoneOf(const char *code) { return TransferBench::entriesOf(sim(code)); }

    void fill(const char *code, const Entries &entries) { TransferBench::fillMemory(sim(code), entries); }

    QTreeWidgetItem *rowOf(const QString &name)
    {
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->text(0) == name)
                return w->List1->topLevelItem(i);
        return nullptr;
    }

    void clickRow(const QString &name, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QTreeWidgetItem *row = rowOf(name);
        QVERIFY2(row, qPrintable(name));
        w->List1->scrollToItem(row);
        clickThroughWindow(w->List1->viewport(), w->List1->visualItemRect(row).center(), button, modifiers);
    }

    // The row's context menu opened with the right button, and its item
    // `name` (`index` of a menu array) clicked.
    void chooseFromRowMenu(const QString &row, const QString &name, int index = -1)
    {
        clickRow(row);
        clickRow(row, Qt::RightButton);
        QMenu *popup = nullptr;
        QTRY_VERIFY((popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr);
        QAction *item = w->menuItem(name, index);
        QVERIFY(item && item->isVisible() && item->isEnabled());
        clickThroughWindow(popup, popup->actionGeometry(item).center());
    }

    // The main window of `model` on the simulated phone, its memories read
    // and the page of `code` shown; the other memory selected last, as
    // after a change the user made there before.
    void showPages(quint8 model, const char *code)
    {
        const OtherMemory other = otherOf(model);
        w = TestSupport::showMainWindow(model);
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        link->phone.profile() = PhoneSim::ModelProfile::builtIn(model == S55 ? QStringLiteral("s55") : QStringLiteral("s45"));
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        fill("SM", SimBefore);
        fill(other.code.constData(), OtherBefore);
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);
        TestSupport::clickNode(w, other.node);
        QVERIFY(PbLoaded[other.memory]);
        if (QByteArray(code) == "SM")
            TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(Modulo1::SelectPhonebookStorage(QString::fromLatin1(other.code)));
        QCOMPARE(PhoneSim::phonebooksOf(link->phone).selected, other.code);
    }

    void restart(Restart how)
    {
        if (how == Restart::Unseen) {
            link->phone.restart();
        } else {
            // The status timer's query meets a phone switched off.
            link->phone.switchOff();
            const int silences = AtEngine::Silences();
            Modulo1::ReadSignal();
            link->phone.switchOn();
            QVERIFY(AtEngine::Silences() > silences);
        }
        QCOMPARE(PhoneSim::phonebooksOf(link->phone).selected, QByteArray("SM"));
        prompts->shown.clear();
    }

    // The entry editor opened by `open`, `number` (and `name`, when given)
    // typed, and OK clicked.
    void editEntry(const std::function<void()> &open, const QString &name, const QString &number)
    {
        bool opened = false;
        TestSupport::whenModal<frmInputVoceRub>(this, [&](frmInputVoceRub *e) {
            opened = true;
            if (!name.isEmpty()) {
                e->txtNome->selectAll();
                QTest::keyClicks(e->txtNome, name);
            }
            e->txtNumero->selectAll();
            QTest::keyClicks(e->txtNumero, number);
            clickThroughWindow(e->pOK, e->pOK->rect().center());
        });
        open();
        QTRY_VERIFY(opened);
    }

    // The send dialog: `option` (0 complete overwrite, 2 add only new
    // numbers) for the memory of `box` (0 the SIM, 2 the phone memory)
    // alone, OK.
    void sendMemory(int option, int box)
    {
        // What the program's memory holds and the phone does not.
        TransferBench::setEntry(box == 0 ? MemorySim : MemoryPhone, 3, QStringLiteral("Nuovo"), QStringLiteral("+3955"));
        TestSupport::clickNode(w, QStringLiteral("RUB"));
        bool opened = false;
        TestSupport::whenModal<frmInviaRub>(this, [&](frmInviaRub *dialog) {
            opened = true;
            clickThroughWindow(dialog->optX[option], TestSupport::indicatorOf(dialog->optX[option]));
            QVERIFY(dialog->Check1[box]->isEnabled());
            clickThroughWindow(dialog->Check1[box], TestSupport::indicatorOf(dialog->Check1[box]));
            clickThroughWindow(dialog->pOk, dialog->pOk->rect().center());
        });
        TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
        QTRY_VERIFY(opened);
    }

    void act(Action action, const char *code)
    {
        const bool onSim = QByteArray(code) == "SM";
        switch (action) {
        case Action::DeleteOne:
            prompts->answers = {Prompts::Yes};
            chooseFromRowMenu(QStringLiteral("Bruno"), QStringLiteral("popRDel"));
            break;
        case Action::DeleteSeveral:
            prompts->answers = {Prompts::Yes};
            clickRow(QStringLiteral("Anna"));
            clickRow(QStringLiteral("Bruno"), Qt::LeftButton, Qt::ControlModifier);
            QTest::keyClick(w->windowHandle(), Qt::Key_Delete);
            break;
        case Action::NewEntry:
            editEntry([this] { w->menuItem(QStringLiteral("mnuRubNuovo"))->trigger(); }, QStringLiteral("Nuovo"),
                      QStringLiteral("+3955"));
            break;
        case Action::Edit:
            editEntry(
                [this] {
                    QTreeWidgetItem *row = rowOf(QStringLiteral("Bruno"));
                    QVERIFY(row);
                    const QPoint at = w->List1->visualItemRect(row).center();
                    clickThroughWindow(w->List1->viewport(), at);
                    QTest::mouseDClick(w->List1->window()->windowHandle(), Qt::LeftButton, {},
                                       w->List1->viewport()->mapTo(w, at));
                },
                QString(), QStringLiteral("+3999"));
            break;
        case Action::Move:
        case Action::Copy: {
            bool asked = false;
            TestSupport::whenModal<MsgBoxRub>(this, [&](MsgBoxRub *box) {
                asked = true;
                QPushButton *choice = action == Action::Move ? box->pSposta : box->pCopia;
                clickThroughWindow(choice, choice->rect().center());
            });
            chooseFromRowMenu(onSim ? QStringLiteral("Carla") : QStringLiteral("Bruno"), QStringLiteral("popRMove"), 0);
            QTRY_VERIFY(asked);
            break;
        }
        case Action::Overwrite:
            sendMemory(0, onSim ? 0 : 2);
            break;
        case Action::AddNew:
            sendMemory(2, onSim ? 0 : 2);
            break;
        }
    }

private slots:
    void init()
    {
        startTestWithSoundsOn();
    }

    void cleanup()
    {
        delete Forms::slot<frmInputVoceRub>().data();
        endTest();
        PhonebookStore::resetForTests();
        QFile::remove(AppPaths::programFile(QStringLiteral("tmp.rub")));
    }

    void eachChangeReachesTheRowsMemory_data()
    {
        QTest::addColumn<quint8>("model");
        QTest::addColumn<Restart>("how");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("onSim"); // else on the page of the other memory
        QTest::addColumn<Entries>("simAfter");
        QTest::addColumn<Entries>("otherAfter");
        struct Row {
            const char *name;
            Action action;
            bool onSim;
            Entries simAfter;
            Entries otherAfter;
        };
        // On both models.
        const QList<Row> rows{
            {"delete one", Action::DeleteOne, false, SimBefore, with(OtherBefore, 2, {})},
            {"delete several", Action::DeleteSeveral, false, SimBefore, Entries{}},
            {"new entry", Action::NewEntry, false, SimBefore, with(OtherBefore, 3, "Nuovo|+3955")},
            {"edit", Action::Edit, false, SimBefore, with(OtherBefore, 2, "Bruno|+3999")},
        };
        // The S45's copies and moves between its memories, and the sending
        // of its phone memory.
        const QList<Row> s45Rows{
            {"move SIM to phone", Action::Move, true, with(SimBefore, 1, {}), with(OtherBefore, 3, "Carla|+3981")},
            {"copy SIM to phone", Action::Copy, true, SimBefore, with(OtherBefore, 3, "Carla|+3981")},
            {"move phone to SIM", Action::Move, false, with(SimBefore, 3, "Bruno|+392"), with(OtherBefore, 2, {})},
            {"copy phone to SIM", Action::Copy, false, with(SimBefore, 3, "Bruno|+392"), OtherBefore},
            {"complete overwrite", Action::Overwrite, false, SimBefore, with(OtherBefore, 3, "Nuovo|+3955")},
            {"adding transfer", Action::AddNew, false, SimBefore, with(OtherBefore, 3, "Nuovo|+3955")},
        };
        // The S55 copies and moves to the address book only, and its send
        // dialog offers the SIM (of the phonebook memories).
        const QList<Row> s55Rows{
            {"complete overwrite", Action::Overwrite, true, with(SimBefore, 3, "Nuovo|+3955"), OtherBefore},
            {"adding transfer", Action::AddNew, true, with(SimBefore, 3, "Nuovo|+3955"), OtherBefore},
        };
        for (const auto &[modelName, model] : {std::pair{"S45", S45}, std::pair{"S55", S55}})
            for (const auto &[restartName, how] :
                 {std::pair{"unseen restart", Restart::Unseen}, std::pair{"restart after a silence", Restart::AfterSilence}})
                for (const Row &r : rows + (model == S45 ? s45Rows : s55Rows))
                    QTest::addRow("%s, %s: %s", modelName, restartName, r.name)
                        << model << how << r.action << r.onSim << r.simAfter << r.otherAfter;
    }

    void eachChangeReachesTheRowsMemory()
    {
        QFETCH(quint8, model);
        QFETCH(Restart, how);
        QFETCH(Action, action);
        QFETCH(bool, onSim);
        QFETCH(Entries, simAfter);
        QFETCH(Entries, otherAfter);
        const OtherMemory other = otherOf(model);
        const QByteArray code = onSim ? QByteArray("SM") : other.code;
        showPages(model, code.constData());
        restart(how);

        act(action, code.constData());

        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(phoneOf("SM"), simAfter);
        QCOMPARE(phoneOf(other.code.constData()), otherAfter);
        QCOMPARE(TransferBench::tableOf(MemorySim), simAfter);
        QCOMPARE(TransferBench::tableOf(other.memory), otherAfter);
        // Nothing refused, nothing said to hold another entry.
        for (const QString &message : prompts->messages()) {
            QVERIFY2(!message.contains(Txt(266)), qPrintable(message));
            QVERIFY2(!message.contains(Modulo1::HeldOtherText({QStringLiteral("Bruno")})), qPrintable(message));
        }
    }

    void writeLostInARestartIsNoRefusal_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("write"); // the write the restart takes
        QTest::addColumn<QString>("told");
        QTest::addColumn<Entries>("otherTable"); // the program's table of the other memory afterwards
        // The entry not put stays in the program's table, as not in the phone.
        QTest::newRow("adding transfer") << Action::AddNew << QByteArray("AT+CPBW=3,")
                                         << QStringLiteral("Added numbers: 0 of 1 new.\r\n\r\n") + Txt(883)
                + QStringLiteral("\r\n[%1] Nuovo: +3955\r\n\r\n").arg(PbMemoryNames.value(MemoryPhone)) + Txt(1651).arg(1)
                                         << with(OtherBefore, 3, QStringLiteral("Nuovo|+3955"));
        QTest::newRow("move") << Action::Move << QByteArray("AT+CPBW=3,")
                              << QStringLiteral("1 entry of 1 was not moved.\nNot moved: Bruno\n\n") + Txt(895) << OtherBefore;
    }

    // The phone restarts as an entry's write reaches it: the write is lost
    // with the line, and reading its place back shows it not made. The
    // user reads that it was not put, never that the phone refused it, and
    // the phone and the tables agree.
    void writeLostInARestartIsNoRefusal()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, write);
        QFETCH(QString, told);
        QFETCH(Entries, otherTable);
        showPages(S45, "ME");
        prompts->shown.clear();
        QObject::connect(&link->phone, &PhoneSim::Phone::lineReceived, &link->phone, [this, write](const QByteArray &line) {
            if (line.startsWith(write))
                link->phone.restartAfter(0, 100); // this line is lost
        });

        act(action, "ME");

        QTRY_VERIFY(!QApplication::activeModalWidget());
        // (The move asks first about the SIM's shorter names.)
        QCOMPARE(prompts->messages().last(), told);
        QCOMPARE(prompts->messages().filter(u"Bruno"_qs).size() + prompts->messages().filter(u"Nuovo"_qs).size(), 1);
        QCOMPARE(phoneOf("SM"), SimBefore);
        QCOMPARE(phoneOf("ME"), OtherBefore);
        QCOMPARE(TransferBench::tableOf(MemorySim), SimBefore);
        QCOMPARE(TransferBench::tableOf(MemoryPhone), otherTable);
    }

    // The handset restarts as the look at the second row's place reaches
    // it: that look meets silence, and goes again to a phone that has the
    // SIM selected (which holds another entry at that place). The look
    // proves nothing then: the phone memory is selected again and looked at
    // once more, and the row's entry deleted there; the SIM keeps its own.
    void restartInTheMiddleOfDeletions()
    {
        showPages(S45, "ME");
        QObject::connect(&link->phone, &PhoneSim::Phone::lineReceived, &link->phone, [this](const QByteArray &line) {
            if (line == "AT+CPBW=1")
                link->phone.restartAfter(1, 100); // the line after this one
        });

        act(Action::DeleteSeveral, "ME");

        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(phoneOf("SM"), SimBefore);
        QCOMPARE(phoneOf("ME"), Entries{});
        QCOMPARE(TransferBench::tableOf(MemorySim), SimBefore);
        QCOMPARE(TransferBench::tableOf(MemoryPhone), Entries{});
        QCOMPARE(prompts->messages(), QStringList{PhonebookCommands::deleteSeveralQuestion(2)});
    }

    // The user refreshes the phone memory's page and the phone restarts
    // as the range read reaches it: the engine sends the read again once
    // the line is back in step, to a phone that has the SIM selected. The
    // phone memory is selected and read again; a phone that restarts at
    // that read too leaves the memory told incomplete, and one that stays
    // off is told once. A read that came short after such a silence (the
    // SIM holds fewer entries than the phone memory said it uses) is not
    // tried again, and nothing it brought is shown. Never is a SIM entry
    // shown as the phone memory's.
    void restartDuringTheRead_data()
    {
        QTest::addColumn<ReadRestart>("restart");
        QTest::addColumn<Entries>("phoneHolds");
        QTest::addColumn<bool>("read"); // read whole, else told incomplete
        QTest::addColumn<Entries>("shown");
        QTest::addColumn<int>("selections"); // AT+CPBS=ME sent by the refresh
        const Entries three = with(OtherBefore, 3, "Cesare|+393");
        QTest::newRow("restarts once") << ReadRestart::Once << OtherBefore << true << OtherBefore << 2;
        QTest::newRow("restarts at the second read too") << ReadRestart::EachRead << OtherBefore << false << Entries{} << 2;
        QTest::newRow("restarts and stays off") << ReadRestart::StaysOff << OtherBefore << false << Entries{} << 1;
        QTest::newRow("restarts, then off at the second read") << ReadRestart::OnceThenOff << OtherBefore << false << Entries{} << 2;
        QTest::newRow("restarts once, the read comes short") << ReadRestart::Once << three << false << Entries{} << 1;
    }

    void restartDuringTheRead()
    {
        QFETCH(ReadRestart, restart);
        QFETCH(Entries, phoneHolds);
        QFETCH(bool, read);
        QFETCH(Entries, shown);
        QFETCH(int, selections);
        showPages(S45, "ME");
        fill("ME", phoneHolds);
        prompts->shown.clear();
        link->phone.clearReceived();
        int restarts = restart == ReadRestart::EachRead || restart == ReadRestart::OnceThenOff ? 2 : 1;
        bool selectedJustNow = false;
        QObject::connect(&link->phone, &PhoneSim::Phone::lineReceived, &link->phone, [&](const QByteArray &line) {
            if (line.startsWith("AT+CPBS="))
                selectedJustNow = line == "AT+CPBS=ME";
            if (!line.startsWith("AT+CPBR=1,") || !std::exchange(selectedJustNow, false) || restarts == 0)
                return;
            --restarts;
            if (restart == ReadRestart::StaysOff || (restart == ReadRestart::OnceThenOff && restarts == 0))
                link->phone.switchOff(); // this line is lost
            else
                link->phone.restartAfter(0, 100); // this line is lost
        });

        TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));

        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(PbLoaded[MemoryPhone], read);
        QCOMPARE(PbIncomplete[MemoryPhone], !read);
        QCOMPARE(TransferBench::tableOf(MemoryPhone), shown);
        QCOMPARE(phoneOf("ME"), phoneHolds);
        QCOMPARE(phoneOf("SM"), SimBefore);
        // Each read of the phone memory goes right after its selection.
        const QList<QByteArray> wire = link->phone.receivedLines();
        QCOMPARE(wire.count("AT+CPBS=ME"), selections);
        for (qsizetype i = 0; i < wire.size(); ++i)
            if (wire.at(i) == "AT+CPBS=ME")
                QVERIFY2(wire.indexOf("AT+CPBS=ME", i + 1) < 0 || wire.indexOf("AT+CPBR=1,10", i) < wire.indexOf("AT+CPBS=ME", i + 1),
                         wire.join(' ').constData());
        QStringList messages = prompts->messages();
        if (read) {
            QCOMPARE(messages, QStringList{});
        } else {
            QCOMPARE(messages.size(), 1);
            // What arrived is shown, or none of it did, as the page shows.
            const QString told = shown.isEmpty() ? Txt(1421).arg(PbMemoryNames.value(MemoryPhone)) : Txt(977);
            QVERIFY2(messages.first().startsWith(told), qPrintable(messages.first()));
        }
    }
};

QTEST_MAIN(tst_phonebook_restarts)
#include "tst_phonebook_restarts.moc"
