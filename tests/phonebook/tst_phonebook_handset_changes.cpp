// A user who keeps the program open while using the phone: after the
// program read a phonebook memory, an entry is added (or changed) on the
// handset itself, then the program writes a new entry. Driven through the
// windows a user uses (the main window's menus and lists, the entry
// editor, the copy-or-move question, the send dialog, the import windows)
// against the simulated S45, the handset's change made on the phone's side
// between the program's read and its write. Afterwards nothing of the
// handset's is lost, the program's entries are at places that were really
// free, and the program's tables show what the phone holds.
//
// And the occupant move of the entry editor (an entry moved onto a taken
// location, the occupant moved away to a free place): the write of the
// entry is judged by what the phone shows at the target, a name the phone
// keeps in its own form ("Two " kept as "Two") is the written entry, and
// the occupant's spare copy goes only when the occupant is still at the
// target. Late answers come on the simulated phone's own clock.

#include "link_fixture.h"
#include "phonebook_transfer_bench.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/import_export/ui/frm_imp_rub.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "phonebook/phonebook_command_rules.h"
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
#include "import_windows.h"
#include "main_window_events.h"
#include "sound_recorder.h"
#include "test_support.h"
#include "window_on_phone.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using Entries = QMap<int, QString>; // location -> "name|number"
// What the handset's user does, on the phone's side.
using HandsetChange = std::function<void(PhoneSim::SimPhonebooks &)>;

namespace {

constexpr quint8 S45 = 5;
// The watchdog's tick of the window tests (startWindowsOnThePhone).
constexpr int TickMs = 50;

HandsetChange adds(const QString &name, const QString &number, const QByteArray &code = "SM")
{
    return [=](PhoneSim::SimPhonebooks &books) { books.addOnHandset(code, name, number); };
}

HandsetChange storesAt(int location, const QString &name, const QString &number, const QByteArray &code = "SM")
{
    return [=](PhoneSim::SimPhonebooks &books) { books.changeOnHandset(code, location, name, number); };
}

HandsetChange both(const HandsetChange &first, const HandsetChange &second)
{
    return [=](PhoneSim::SimPhonebooks &books) {
        first(books);
        second(books);
    };
}

HandsetChange nothing()
{
    return [](PhoneSim::SimPhonebooks &) {};
}

} // namespace

class tst_phonebook_handset_changes : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
    PhoneSim::SimPhonebooks &books() { return PhoneSim::phonebooksOf(link->phone); }
    PhoneSim::SimPhonebookMemory &sim(const char *code) { return books().memory(code); }

    Entries phoneOf(const char *code) { return TransferBench::entriesOf(sim(code)); }

    // The S45's main window on the simulated phone, its SIM holding
    // `entries` (capacity `capacity`) and read: the SIM page shown.
    void showSimPage(const Entries &entries, int capacity)
    {
        showPage("SM", entries, capacity);
    }

    // The same for the memory of `code` ("SM" or "ME"): its page shown.
    void showPage(const char *code, const Entries &entries, int capacity)
    {
        w = TestSupport::showMainWindow(S45);
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        sim(code).capacity = capacity;
        sim(code).entries.clear();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            sim(code).entries.insert(it.key(), TransferBench::simEntry(it.value().section(u'|', 0, 0), it.value().section(u'|', 1)));
        const bool phoneMemory = QByteArray(code) == "ME";
        TestSupport::clickNode(w, phoneMemory ? QStringLiteral("RUB_TEL") : QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[phoneMemory ? MemoryPhone : MemorySim]);
    }

    // The rows of `names` selected (a click, then Ctrl and a click on each
    // further one) and the Delete key pressed on the list.
    void deleteRows(const QStringList &names)
    {
        for (qsizetype i = 0; i < names.size(); ++i) {
            QTreeWidgetItem *row = rowOf(names.at(i));
            QVERIFY2(row, qPrintable(names.at(i)));
            TestSupport::clickRow(w->List1, row, Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
        QTest::keyClick(w->List1, Qt::Key_Delete);
    }

    // The looks at single places (AT+CPBR=<n>) and the deletions
    // (AT+CPBW=<n>) the phone took since `from`.
    QList<QByteArray> singleReadsAndDeletes(qsizetype from)
    {
        QList<QByteArray> out;
        const QList<QByteArray> &lines = link->phone.receivedLines();
        for (qsizetype i = from; i < lines.size(); ++i) {
            const QByteArray &line = lines.at(i);
            if ((line.startsWith("AT+CPBR=") || line.startsWith("AT+CPBW=")) && !line.contains(',') && !line.endsWith('?'))
                out << line;
        }
        return out;
    }

    QTreeWidgetItem *rowOf(const QString &name)
    {
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->text(0) == name)
                return w->List1->topLevelItem(i);
        return nullptr;
    }

    // The entry editor opened by Add (edited empty) or by a double click on
    // the row of `edited`; the handset's change made while it is open, then
    // the name, number and location typed (a null location: the one
    // proposed) and OK clicked. The editor is closed with Cancel when it
    // stays open; whether it did is returned.
    bool edit(const QString &edited, const HandsetChange &change, const QString &name, const QString &number,
              const QString &location)
    {
        bool stillOpen = false;
        bool opened = false;
        TestSupport::whenModal<frmInputVoceRub>(this, [&](frmInputVoceRub *e) {
            opened = true;
            change(books());
            e->txtNome->selectAll();
            QTest::keyClicks(e->txtNome, name);
            e->txtNumero->selectAll();
            QTest::keyClicks(e->txtNumero, number);
            if (!location.isNull()) {
                e->txtMem->selectAll();
                QTest::keyClicks(e->txtMem, location);
            }
            QTest::mouseClick(e->pOK, Qt::LeftButton);
            if (QPointer<frmInputVoceRub> still = Forms::slot<frmInputVoceRub>(); still && still->isVisible()) {
                stillOpen = true;
                QTest::mouseClick(still->pAnnulla, Qt::LeftButton);
            }
        });
        if (edited.isEmpty()) {
            w->menuItem(QStringLiteral("mnuRubNuovo"))->trigger();
        } else {
            QTreeWidgetItem *row = rowOf(edited);
            if (!row)
                return false;
            TestSupport::doubleClickRow(w->List1, row);
        }
        return opened && stillOpen;
    }

    // The phone answers the next command line that starts with `prefix`
    // two of the program's seconds after the program has given up on it,
    // with `refusal` when one is given; the commands after it are answered
    // at once.
    void answerLate(const QByteArray &prefix, const QByteArray &refusal = {})
    {
        if (!refusal.isEmpty())
            link->phone.script(prefix, refusal, 1, PhoneSim::Phone::Match::Prefix);
        auto struck = std::make_shared<bool>(false);
        connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [this, prefix, struck](const QByteArray &line) {
            if (*struck || !line.startsWith(prefix))
                return;
            *struck = true;
            LinkFixture::answerAfterTimeout(link->phone, 2 * TickMs);
        });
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

    // --- the entry editor ----------------------------------------------------------

    void editorWritesWhereThePhoneHasRoom_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("edited");   // empty: Add
        QTest::addColumn<HandsetChange>("change");
        QTest::addColumn<QString>("typed");    // null: the location proposed
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<Entries>("after");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QList<int>>("unseen"); // places the program had no need to look at
        QTest::newRow("add: the handset took the place proposed")
            << 6 << QString() << adds("Hand", "+3977") << QString() << QList<int>()
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {3, "Hand|+3977"}, {4, "New|+3955"}} << QStringList() << false << QList<int>();
        QTest::newRow("add: the handset took the last free places")
            << 4 << QString() << both(adds("Hand", "+3977"), adds("Hand2", "+3978")) << QString() << QList<int>()
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {3, "Hand|+3977"}, {4, "Hand2|+3978"}}
            << QStringList{Txt(101)} << true << QList<int>();
        // (The program looks at the place it writes only: its table learns
        // of 5 at the next read.)
        QTest::newRow("add: the handset left the place proposed free")
            << 6 << QString() << storesAt(5, "Hand", "+3977") << QString() << QList<int>()
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {3, "New|+3955"}, {5, "Hand|+3977"}} << QStringList() << false
            << QList<int>{5};
        QTest::newRow("add at a typed place the handset took: Cancel")
            << 6 << QString() << storesAt(5, "Hand", "+3977") << "5" << QList<int>{Prompts::Cancel}
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {5, "Hand|+3977"}}
            << QStringList{EntryEditor::takenLocationQuestion("5", PhonebookEntry{"005", "Hand", "+3977"})} << true << QList<int>();
        QTest::newRow("add at a typed place the handset took: its entry moved away")
            << 6 << QString() << storesAt(5, "Hand", "+3977") << "5" << QList<int>{Prompts::No, Prompts::Ok}
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {3, "Hand|+3977"}, {5, "New|+3955"}}
            << QStringList{EntryEditor::takenLocationQuestion("5", PhonebookEntry{"005", "Hand", "+3977"}),
                           EntryEditor::occupantMovedNotice(PhonebookEntry{"005", "Hand", "+3977"}, 3)}
            << false << QList<int>();
        QTest::newRow("edit moved to a place the handset took: Cancel")
            << 6 << "Two" << storesAt(4, "Hand", "+3977") << "4" << QList<int>{Prompts::Cancel}
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {4, "Hand|+3977"}}
            << QStringList{EntryEditor::takenLocationQuestion("4", PhonebookEntry{"004", "Hand", "+3977"})} << true << QList<int>();
        QTest::newRow("edit moved to a free place")
            << 6 << "Two" << nothing() << "4" << QList<int>()
            << Entries{{1, "One|+391"}, {4, "New|+3955"}} << QStringList() << false << QList<int>();
        QTest::newRow("the occupant's spare place taken on the handset")
            << 6 << "Two" << adds("Hand", "+3977") << "1" << QList<int>{Prompts::No, Prompts::Ok}
            << Entries{{1, "New|+3955"}, {3, "Hand|+3977"}, {4, "One|+391"}}
            << QStringList{EntryEditor::takenLocationQuestion("1", PhonebookEntry{"001", "One", "+391"}),
                           EntryEditor::occupantMovedNotice(PhonebookEntry{"001", "One", "+391"}, 4)}
            << false << QList<int>();
        QTest::newRow("the occupant's spare place: the handset took the last")
            << 3 << "Two" << adds("Hand", "+3977") << "1" << QList<int>{Prompts::No}
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {3, "Hand|+3977"}}
            << QStringList{EntryEditor::takenLocationQuestion("1", PhonebookEntry{"001", "One", "+391"}), Txt(483)}
            << true << QList<int>();
    }

    void editorWritesWhereThePhoneHasRoom()
    {
        QFETCH(int, capacity);
        QFETCH(QString, edited);
        QFETCH(HandsetChange, change);
        QFETCH(QString, typed);
        QFETCH(QList<int>, answers);
        QFETCH(Entries, after);
        QFETCH(QStringList, told);
        QFETCH(bool, stillOpen);
        QFETCH(QList<int>, unseen);
        showSimPage({{1, "One|+391"}, {2, "Two|+392"}}, capacity);
        for (int a : answers)
            prompts->answers << Prompts::Answer(a);

        QCOMPARE(edit(edited, change, QStringLiteral("New"), QStringLiteral("+3955"), typed), stillOpen);

        QCOMPARE(prompts->messages(), told);
        QCOMPARE(phoneOf("SM"), after);
        // The table shows what the phone holds wherever the program looked.
        Entries seen = after;
        for (int location : unseen)
            seen.remove(location);
        QCOMPARE(TransferBench::tableOf(MemorySim), seen);
        QCOMPARE(sounds->heard.size(), stillOpen ? 0 : 1);
    }

    // The phone does not answer the look at the place (it falls silent):
    // nothing is written, the user is told why, the editor keeps the entry.
    void silentPhoneWritesNothing()
    {
        showSimPage({{1, "One|+391"}, {2, "Two|+392"}}, 6);
        link->phone.setSilentAfter(0);

        QVERIFY(edit(QString(), nothing(), QStringLiteral("New"), QStringLiteral("+3955"), QString()));

        QCOMPARE(prompts->messages().size(), 1);
        QVERIFY(prompts->messages().first().startsWith(Txt(266)));
        QVERIFY(prompts->messages().first().size() > Txt(266).size()); // with why
        for (const QByteArray &line : link->phone.receivedLines())
            QVERIFY2(!line.startsWith("AT+CPBW"), line.constData());
        link->phone.setSilent(false);
        QCOMPARE(phoneOf("SM"), (Entries{{1, "One|+391"}, {2, "Two|+392"}}));
        QCOMPARE(sounds->heard.size(), 0);
    }

    // The occupant move with a late answer: "Two " (a blank at its end, as
    // the editor keeps it) moved onto Five at 5, "No" to overwriting. Five
    // goes to a free place, Two to 5, whose answer comes after the
    // time-out; what the phone then shows at 5 decides.
    void occupantMoveJudgedByTheTarget_data()
    {
        QTest::addColumn<QByteArray>("refusal"); // of the write at 5, empty: made
        QTest::addColumn<HandsetChange>("change"); // made on the handset while the editor is open
        QTest::addColumn<Entries>("after");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("made, the name kept as the phone keeps it")
            << QByteArray() << nothing() << Entries{{1, "One|+391"}, {3, "Five|+395"}, {5, "Two|+392"}} << false;
        QTest::newRow("refused: the occupant still there, its copy goes")
            << QByteArray("\r\n+CME ERROR: 3\r\n") << nothing()
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {5, "Five|+395"}} << true;
        QTest::newRow("refused, the target changed on the handset: the copy stays")
            << QByteArray("\r\n+CME ERROR: 3\r\n") << storesAt(5, "Cinque", "+395")
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {3, "Five|+395"}, {5, "Cinque|+395"}} << true;
    }

    void occupantMoveJudgedByTheTarget()
    {
        QFETCH(QByteArray, refusal);
        QFETCH(HandsetChange, change);
        QFETCH(Entries, after);
        QFETCH(bool, stillOpen);
        showSimPage({{1, "One|+391"}, {2, "Two|+392"}, {5, "Five|+395"}}, 6);
        answerLate("AT+CPBW=5,", refusal);
        prompts->answers = {Prompts::No, Prompts::Ok};

        QCOMPARE(edit(QStringLiteral("Two"), change, QStringLiteral("Two "), QStringLiteral("+392"), QStringLiteral("5")), stillOpen);

        // No trailing blank goes out.
        QVERIFY(link->phone.receivedLines().contains("AT+CPBW=5,\"+392\",145,\"Two\""));
        QCOMPARE(phoneOf("SM"), after);
        QCOMPARE(TransferBench::tableOf(MemorySim), after);
        const QString failed = Txt(266);
        QCOMPARE(prompts->messages().contains(failed), stillOpen);
        QCOMPARE(sounds->heard.size(), stillOpen ? 0 : 1);
    }

    // The occupant move where the phone cannot be asked what the target
    // holds: Two moved onto Five at 5, "No" to overwriting, Five copied to
    // 3 first; then the write at 5 goes unconfirmed and the read of 5
    // goes unanswered (the phone answers all else). Whether Five is still
    // at 5 is not known, so its copy at 3 stays, whatever came of the write:
    // made late, or refused once the handset had stored another entry there.
    void occupantCopyStaysWhenTheTargetCannotBeRead_data()
    {
        QTest::addColumn<bool>("refusedAtOnce"); // else: answered OK after the time-out
        QTest::addColumn<HandsetChange>("change");
        QTest::addColumn<Entries>("after");
        QTest::newRow("the write's answer lost, its read-back unanswered")
            << false << nothing() << Entries{{1, "One|+391"}, {2, "Two|+392"}, {3, "Five|+395"}, {5, "Two|+392"}};
        QTest::newRow("refused, the target changed on the handset, the look at it unanswered")
            << true << storesAt(5, "Cinque", "+3955")
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {3, "Five|+395"}, {5, "Cinque|+3955"}};
    }

    void occupantCopyStaysWhenTheTargetCannotBeRead()
    {
        QFETCH(bool, refusedAtOnce);
        QFETCH(HandsetChange, change);
        QFETCH(Entries, after);
        showSimPage({{1, "One|+391"}, {2, "Two|+392"}, {5, "Five|+395"}}, 6);
        if (refusedAtOnce)
            link->phone.script("AT+CPBW=5,", "\r\n+CME ERROR: 3\r\n", 1, PhoneSim::Phone::Match::Prefix);
        else
            answerLate("AT+CPBW=5,");
        // The read of location 5 and the engine's one repeat of it
        // unanswered; the phone answers all else (a wrong deletion too).
        link->phone.script("AT+CPBR=5", QByteArray(), 2);
        prompts->answers = {Prompts::No, Prompts::Ok};

        QVERIFY(edit(QStringLiteral("Two"), change, QStringLiteral("Two"), QStringLiteral("+392"), QStringLiteral("5")));

        link->phone.clearScripts();
        QCOMPARE(phoneOf("SM"), after);
        // Neither the copy nor the entry's own place was cleared.
        for (const QByteArray &line : link->phone.receivedLines())
            QVERIFY2(line != "AT+CPBW=3" && line != "AT+CPBW=2", line.constData());
        QCOMPARE(sounds->heard.size(), 0);
    }

    // --- deleting ------------------------------------------------------------------

    // Rows deleted with the Delete key (Yes to the question) while the
    // handset's user changes their places, on the phone's clock: each place
    // is looked at right before its deletion (one AT+CPBR each, the memory
    // selected for the first only), only what the row shows goes, and a place that
    // holds another entry now is named in the one message and left as the
    // handset made it; the memory is read again, so the table shows what
    // the phone holds.
    void deleteTakesOnlyWhatTheRowShows_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QStringList>("rows");       // selected, in list order
        QTest::addColumn<QByteArray>("changeAfter"); // the handset changes when the phone has taken this command ("": before the Delete key)
        QTest::addColumn<HandsetChange>("change");
        QTest::addColumn<QList<QByteArray>>("wire"); // the looks and deletions, in order
        QTest::addColumn<Entries>("after");
        QTest::addColumn<QString>("told");           // after the question; empty: nothing (and the sound)
        const QString hand = "Hand|+3977";
        QTest::newRow("several on the SIM: a place changed after the first deletion")
            << QByteArray("SM") << QStringList{"Four", "Three", "Two"} << QByteArray("AT+CPBW=4")
            << storesAt(3, "Hand", "+3977")
            << QList<QByteArray>{"AT+CPBR=4", "AT+CPBW=4", "AT+CPBR=3", "AT+CPBR=2", "AT+CPBW=2"}
            << Entries{{1, "One|+391"}, {3, hand}} << Txt(69).arg("[Three]");
        QTest::newRow("several in the phone memory: two places changed before")
            << QByteArray("ME") << QStringList{"Four", "Three", "Two"} << QByteArray()
            << both(storesAt(2, "Hand", "+3977", "ME"), storesAt(4, "Hand2", "+3978", "ME"))
            << QList<QByteArray>{"AT+CPBR=4", "AT+CPBR=3", "AT+CPBW=3", "AT+CPBR=2"}
            << Entries{{1, "One|+391"}, {2, hand}, {4, "Hand2|+3978"}} << Txt(70).arg("[Four], [Two]");
        QTest::newRow("several: a place emptied on the handset")
            << QByteArray("SM") << QStringList{"Three", "Two"} << QByteArray() << storesAt(3, QString(), QString())
            << QList<QByteArray>{"AT+CPBR=3", "AT+CPBR=2", "AT+CPBW=2"}
            << Entries{{1, "One|+391"}, {4, "Four|+394"}} << QString();
        QTest::newRow("one: its place changed on the handset")
            << QByteArray("SM") << QStringList{"Three"} << QByteArray() << storesAt(3, "Hand", "+3977")
            << QList<QByteArray>{"AT+CPBR=3"}
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {3, hand}, {4, "Four|+394"}} << Txt(69).arg("[Three]");
        QTest::newRow("one: its number changed on the handset")
            << QByteArray("ME") << QStringList{"Two"} << QByteArray() << storesAt(2, "Two", "+3922", "ME")
            << QList<QByteArray>{"AT+CPBR=2"}
            << Entries{{1, "One|+391"}, {2, "Two|+3922"}, {3, "Three|+393"}, {4, "Four|+394"}} << Txt(69).arg("[Two]");
        QTest::newRow("one, as the row shows it")
            << QByteArray("SM") << QStringList{"Three"} << QByteArray() << nothing()
            << QList<QByteArray>{"AT+CPBR=3", "AT+CPBW=3"}
            << Entries{{1, "One|+391"}, {2, "Two|+392"}, {4, "Four|+394"}} << QString();
    }

    void deleteTakesOnlyWhatTheRowShows()
    {
        QFETCH(QByteArray, code);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, changeAfter);
        QFETCH(HandsetChange, change);
        QFETCH(QList<QByteArray>, wire);
        QFETCH(Entries, after);
        QFETCH(QString, told);
        const Entries before{{1, "One|+391"}, {2, "Two|+392"}, {3, "Three|+393"}, {4, "Four|+394"}};
        showPage(code.constData(), before, 10);
        const int memory = code == "ME" ? MemoryPhone : MemorySim;
        if (changeAfter.isEmpty())
            change(books());
        else
            books().handsetChangeAfter(changeAfter, change);
        prompts->answers = {Prompts::Yes};
        const qsizetype sentBefore = link->phone.receivedLines().size();

        deleteRows(rows);

        const QString question = rows.size() == 1 ? PhonebookCommands::deleteOneQuestion(rows.first())
                                                  : PhonebookCommands::deleteSeveralQuestion(int(rows.size()));
        const QStringList shown = told.isEmpty() ? QStringList{question} : QStringList{question, told};
        QCOMPARE(prompts->messages(), shown);
        QCOMPARE(phoneOf(code.constData()), after);
        QCOMPARE(TransferBench::tableOf(memory), after);
        // One look per row, right before its deletion; the memory is
        // selected once for them all, the looks and deletions going back
        // to back, and once more to be read again.
        QCOMPARE(singleReadsAndDeletes(sentBefore), wire);
        const QList<QByteArray> sent = link->phone.receivedLines().mid(sentBefore);
        QCOMPARE(sent.count("AT+CPBS=" + code), told.isEmpty() ? 1 : 2);
        QCOMPARE(sent.count("AT+CPBS?"), told.isEmpty() ? 0 : 1);
        QCOMPARE(sounds->heard.size(), told.isEmpty() ? 1 : 0);
        QCOMPARE(w->List1->topLevelItemCount(), int(after.size()));
    }

    // Names that a read under the GSM character set gives as hexadecimal
    // text, or that look like it ("CAFE", digits alone as "0800"), and
    // characters it gives as control bytes (@ is code 0, the euro sign an
    // escape): each row is deleted, none is taken for a place changed on
    // the handset.
    void deleteLooksAtNamesInEveryScript()
    {
        const Entries names{{1, QString::fromUtf8("\u674e\u660e|+391")}, {2, "Pizza@Home|+392"}, {3, "CAFE|+393"},
                            {4, QString::fromUtf8("J\u00fcrgen \u20ac|+394")}, {5, QString::fromUtf8("\u0418\u0432\u0430\u043d|+395")},
                            {6, "0800|+396"}, {7, "Keep|+397"}};
        showSimPage(names, 10);
        prompts->answers = {Prompts::Yes};
        QStringList rows;
        for (int location = 1; location <= 6; ++location)
            rows << names.value(location).section(u'|', 0, 0);

        deleteRows(rows);

        QCOMPARE(prompts->messages(), QStringList{PhonebookCommands::deleteSeveralQuestion(6)});
        QCOMPARE(phoneOf("SM"), (Entries{{7, "Keep|+397"}}));
        QCOMPARE(TransferBench::tableOf(MemorySim), (Entries{{7, "Keep|+397"}}));
        QCOMPARE(sounds->heard.size(), 1);
    }

    // --- copy and move between the memories ----------------------------------------------

    void copyOrMoveIntoPlacesFreeOnThePhone_data()
    {
        QTest::addColumn<int>("meCapacity");
        QTest::addColumn<bool>("moving");
        QTest::addColumn<QByteArray>("after"); // the handset adds its entry after this command; empty: during the question
        QTest::addColumn<Entries>("simAfter");
        QTest::addColumn<Entries>("meAfter");
        QTest::addColumn<QStringList>("told");
        const Entries sim{{1, "Anna|+391"}, {2, "Bruno|+392"}};
        QTest::newRow("copy") << 10 << false << QByteArray() << sim
                              << Entries{{1, "Xeno|+3999"}, {2, "Hand|+3977"}, {3, "Anna|+391"}, {4, "Bruno|+392"}}
                              << QStringList();
        QTest::newRow("move") << 10 << true << QByteArray() << Entries{}
                              << Entries{{1, "Xeno|+3999"}, {2, "Hand|+3977"}, {3, "Anna|+391"}, {4, "Bruno|+392"}}
                              << QStringList();
        QTest::newRow("no room left for both") << 3 << true << QByteArray() << sim
                                               << Entries{{1, "Xeno|+3999"}, {2, "Hand|+3977"}}
                                               << QStringList{Txt(473)};
        // The handset takes the next place while the transfer writes:
        // each place is looked at right before its write.
        QTest::newRow("copy, the handset adds after the first write")
            << 10 << false << QByteArray("AT+CPBW=") << sim
            << Entries{{1, "Xeno|+3999"}, {2, "Anna|+391"}, {3, "Hand|+3977"}, {4, "Bruno|+392"}} << QStringList();
        QTest::newRow("move, the handset adds after the first write")
            << 10 << true << QByteArray("AT+CPBW=") << Entries{}
            << Entries{{1, "Xeno|+3999"}, {2, "Anna|+391"}, {3, "Hand|+3977"}, {4, "Bruno|+392"}} << QStringList();
        QTest::newRow("copy, the handset takes the last place after the first write")
            << 3 << false << QByteArray("AT+CPBW=") << sim
            << Entries{{1, "Xeno|+3999"}, {2, "Anna|+391"}, {3, "Hand|+3977"}}
            << QStringList{QStringLiteral("1 entry of 2 was not copied.\nCopied: Anna\nNot copied: Bruno\n\n") + Txt(473)};
    }

    void copyOrMoveIntoPlacesFreeOnThePhone()
    {
        QFETCH(int, meCapacity);
        QFETCH(bool, moving);
        QFETCH(QByteArray, after);
        QFETCH(Entries, simAfter);
        QFETCH(Entries, meAfter);
        QFETCH(QStringList, told);
        w = TestSupport::showMainWindow(S45);
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        sim("ME").capacity = meCapacity;
        sim("ME").entries.insert(1, TransferBench::simEntry("Xeno", "+3999"));
        sim("SM").entries.insert(1, TransferBench::simEntry("Anna", "+391"));
        sim("SM").entries.insert(2, TransferBench::simEntry("Bruno", "+392"));
        TestSupport::clickNode(w, QStringLiteral("RUB_TEL"));
        QVERIFY(PbLoaded[MemoryPhone]);
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        TestSupport::clickRow(w->List1, rowOf("Anna"));
        TestSupport::clickRow(w->List1, rowOf("Bruno"), Qt::LeftButton, Qt::ControlModifier);

        bool asked = false;
        TestSupport::whenModal<MsgBoxRub>(this, [&](MsgBoxRub *box) {
            asked = true;
            if (after.isEmpty())
                books().addOnHandset("ME", QStringLiteral("Hand"), QStringLiteral("+3977"));
            else
                books().handsetChangeAfter(after, adds("Hand", "+3977", "ME"));
            QTest::mouseClick(moving ? box->pSposta : box->pCopia, Qt::LeftButton);
        });
        w->menuItem(QStringLiteral("popRMove"), 0)->trigger();

        QVERIFY(asked);
        QCOMPARE(prompts->messages(), told);
        QCOMPARE(phoneOf("SM"), simAfter);
        QCOMPARE(phoneOf("ME"), meAfter);
        QCOMPARE(TransferBench::tableOf(MemoryPhone), meAfter);
        QCOMPARE(TransferBench::tableOf(MemorySim), simAfter);
    }

    // --- putting the phonebook into the phone, adding ----------------------------------------

    void addingTakesPlacesFreeOnThePhone_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QByteArray>("changeAfter"); // the handset adds its entry after this command
        QTest::addColumn<Entries>("after");
        QTest::addColumn<QStringList>("told");
        // The entry the memory had no room for, named.
        const QString bruno = QStringLiteral("\r\n\r\nThese entries were not put into the phone:\r\n[SIM] Bruno: +392");
        // Right after the transfer read the SIM.
        QTest::newRow("room for all") << 10 << QByteArray("AT+CPBR=1,")
                                      << Entries{{1, "Old|+390"}, {2, "Hand|+3977"}, {3, "Anna|+391"}, {4, "Bruno|+392"}}
                                      << QStringList{Txt(440) + "2" + Txt(441) + "2."};
        QTest::newRow("the handset took a place counted on") << 3 << QByteArray("AT+CPBR=1,")
                                                              << Entries{{1, "Old|+390"}, {2, "Hand|+3977"}, {3, "Anna|+391"}}
                                                              << QStringList{Txt(439) + "\r\n" + Txt(440) + "1" + Txt(441) + "2." + bruno};
        // While the transfer writes: each place is looked at right before its write.
        QTest::newRow("the handset adds after the first write")
            << 10 << QByteArray("AT+CPBW=") << Entries{{1, "Old|+390"}, {2, "Anna|+391"}, {3, "Hand|+3977"}, {4, "Bruno|+392"}}
            << QStringList{Txt(440) + "2" + Txt(441) + "2."};
        QTest::newRow("the handset takes the last place after the first write")
            << 3 << QByteArray("AT+CPBW=") << Entries{{1, "Old|+390"}, {2, "Anna|+391"}, {3, "Hand|+3977"}}
            << QStringList{Txt(439) + "\r\n" + Txt(440) + "1" + Txt(441) + "2." + bruno};
    }

    void addingTakesPlacesFreeOnThePhone()
    {
        QFETCH(int, capacity);
        QFETCH(QByteArray, changeAfter);
        QFETCH(Entries, after);
        QFETCH(QStringList, told);
        w = TestSupport::showMainWindow(S45);
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        sim("SM").capacity = capacity;
        sim("SM").entries.insert(1, TransferBench::simEntry("Old", "+390"));
        // The program's SIM phonebook (a file, say) to be added.
        PbLoaded[MemorySim] = true;
        PbCapacity[MemorySim] = qint16(capacity);
        TransferBench::setEntry(MemorySim, 1, QStringLiteral("Anna"), QStringLiteral("+391"));
        TransferBench::setEntry(MemorySim, 2, QStringLiteral("Bruno"), QStringLiteral("+392"));
        TestSupport::clickNode(w, QStringLiteral("RUB"));
        // The handset adds an entry on the phone's clock.
        books().handsetChangeAfter(changeAfter, adds("Hand", "+3977"));
        TestSupport::whenModal<frmInviaRub>(this, [](frmInviaRub *dialog) {
            QTest::mouseClick(dialog->optX[1], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->optX[1]));
            QTest::mouseClick(dialog->Check1[0], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->Check1[0]));
            QTest::mouseClick(dialog->pOk, Qt::LeftButton);
        });
        TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));

        QCOMPARE(prompts->messages().join(u'|'), told.join(u'|'));
        QCOMPARE(phoneOf("SM"), after);
        QCOMPARE(TransferBench::tableOf(MemorySim), after);
    }

    // --- the import --------------------------------------------------------------------------

    // Three cards imported into the SIM phonebook while connected, the
    // handset having added entries since the SIM was read; then put into
    // the phone with complete overwrite: the handset's entries are there.
    void importTakesPlacesFreeOnThePhone_data()
    {
        QTest::addColumn<HandsetChange>("change");
        QTest::addColumn<Entries>("after");
        const QString anna = "Anna Alfa|+391111", bruno = "Bruno Beta|+392222", gino = "Gino Gamma|+393333";
        QTest::newRow("no change on the handset")
            << nothing() << Entries{{1, "Old|+390000"}, {2, anna}, {3, bruno}, {4, gino}};
        QTest::newRow("one added on the handset")
            << adds("Hand", "+3977") << Entries{{1, "Old|+390000"}, {2, "Hand|+3977"}, {3, anna}, {4, bruno}, {5, gino}};
        QTest::newRow("two, one between the places counted on")
            << both(adds("Hand", "+3977"), storesAt(4, "Hand2", "+3978"))
            << Entries{{1, "Old|+390000"}, {2, "Hand|+3977"}, {3, anna}, {4, "Hand2|+3978"}, {5, bruno}, {6, gino}};
    }

    void importTakesPlacesFreeOnThePhone()
    {
        QFETCH(HandsetChange, change);
        QFETCH(Entries, after);
        showSimPage({{1, "Old|+390000"}}, 10);

        const QString folder = AppPaths::programFile(QStringLiteral("export all"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/cards/export-all-3.0.vcf")),
                            folder + QStringLiteral("/contacts.vcf")));
        QVERIFY(TestSupport::importVCardFolder<frmImpRub>(this, w, folder, TestSupport::ImportToSim,
                                                          [&](frmImpRub *) { change(books()); }));
        prompts->shown.clear();

        TestSupport::clickNode(w, QStringLiteral("RUB"));
        TestSupport::whenModal<frmInviaRub>(this, [](frmInviaRub *dialog) {
            QTest::mouseClick(dialog->optX[0], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->optX[0]));
            QTest::mouseClick(dialog->Check1[0], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->Check1[0]));
            QTest::mouseClick(dialog->pOk, Qt::LeftButton);
        });
        TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));

        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskSim)});
        QCOMPARE(phoneOf("SM"), after);
    }
};

QTEST_MAIN(tst_phonebook_handset_changes)
#include "tst_phonebook_handset_changes.moc"
