// Cancel in the wait window of a copy or a move of phonebook entries, in
// real time (a watchdog second of 1000 ms) against the simulated S45, which
// answers every command 0.7 s late on its own clock. The main window is
// driven as the user drives it: the SIM page, three rows selected with the
// mouse, the context menu's copy/move command, the question answered with
// a click, and Cancel clicked in the wait window once the phone has taken
// a chosen command line.
//
// After the Cancel nothing more is written or deleted on the phone (an
// entry written whose SIM location was not yet deleted stays in both
// memories), the transfer ends within the answer then in flight, and the
// user reads one message, which names the entries moved (or copied) and
// those not. The automatic phonebook copy, which reads the memories it
// lacks, waits for the transfer's end: none of its reads takes the
// transfer's Cancel, and a transfer that runs to its end leaves a copy
// that holds what the phone holds.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/phonebook_file.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "link_fixture.h"
#include "main_window_events.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "phonebook/ui/msg_box_rub.h"
#include "phonesim/phonebook_commands.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sound_recorder.h"
#include "test_support.h"
#include "window_on_phone.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

constexpr int RealTickMs = 1000;
// How late the phone answers every command.
constexpr int LateMs = 700;
// What a busy machine may add to the end of a cancelled transfer.
constexpr int SlackMs = 500;

PhoneSim::SimPhonebookEntry simEntry(const QString &name, const QString &number)
{
    PhoneSim::SimPhonebookEntry e;
    e.number = number;
    e.type = 129;
    e.name = name;
    return e;
}

// A memory of the phone as "location:name" items.
QStringList held(const PhoneSim::SimPhonebookMemory &memory)
{
    QStringList out;
    for (auto it = memory.entries.cbegin(); it != memory.entries.cend(); ++it)
        out << QStringLiteral("%1:%2").arg(it.key()).arg(it.value().name);
    return out;
}

// The program's table of a memory, the same way.
QStringList heldInTable(int memory)
{
    QStringList out;
    for (int location = 1; location <= PbMaxLocations; ++location)
        if (!Phonebooks[memory][location].Pos.isEmpty())
            out << QStringLiteral("%1:%2").arg(location).arg(Phonebooks[memory][location].Nome);
    return out;
}

} // namespace

class tst_copy_move_cancel : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
    PhoneSim::SimPhonebookMemory &memory(const char *code) { return PhoneSim::phonebooksOf(link->phone).memory(code); }

    // The SIM holding Anna, Bruno and Carla at 1 to 3, the phone memory
    // (ten locations) empty. The user opens the SIM page, which reads the
    // four memories, and cancels once the SIM is read, while the phone is
    // slow to select the fixed-dialling memory: the SIM page shows, the
    // other memories are not read (the move reads its target first). With
    // `readAll` the user lets the page read them all (and the automatic
    // copy is written).
    void showSimPage(bool readAll = false)
    {
        w = TestSupport::showMainWindow(5);
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        memory("SM").entries = {{1, simEntry("Anna", "+391")}, {2, simEntry("Bruno", "+392")}, {3, simEntry("Carla", "+393")}};
        memory("ME").capacity = 10;
        memory("FD").entries = {{1, simEntry("Fixed", "112")}};
        if (readAll) {
            TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
            QVERIFY(std::all_of(PbLoaded.cbegin(), PbLoaded.cbegin() + PbMemoryCount, [](bool b) { return b; }));
            QVERIFY(QFile::exists(Modulo1::PbReadAllCopyPath()));
            QVERIFY(prompts->messages().isEmpty());
            return;
        }
        link->phone.script("AT+CPBS=FD", QList<PhoneSim::Phone::Timed>{{QByteArray("\r\nOK\r\n"), 3 * LateMs}});
        QObject watching;
        connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&watching](const QByteArray &line) {
            if (line == "AT+CPBS=FD")
                TestSupport::giveCancelWhenOffered(&watching);
        });
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);
        QVERIFY(!PbLoaded[MemoryFixedDialling] && !PbLoaded[MemoryPhone] && !PbLoaded[MemoryOwnNumbers]);
        QCOMPARE(w->List1->topLevelItemCount(), 3);
        // The read told that it stopped short, as the user cancelled it.
        QCOMPARE(prompts->messages().size(), 1);
        prompts->shown.clear();
    }

    // The three rows selected with the mouse (the first clicked, the last
    // shift-clicked), the copy/move command of the context menu, and the
    // question answered with a click on Copy or Move, after which
    // `answered` runs.
    void transferTheRows(bool move, const std::function<void()> &answered = {})
    {
        TestSupport::clickRow(w->List1, w->List1->topLevelItem(0));
        TestSupport::clickRow(w->List1, w->List1->topLevelItem(2), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(w->List1->selectedItems().size(), 3);
        TestSupport::whenModal<MsgBoxRub>(this, [move, answered](MsgBoxRub *box) {
            QTest::mouseClick(move ? box->pSposta : box->pCopia, Qt::LeftButton);
            if (answered)
                answered();
        });
        w->menuItem(QStringLiteral("popRMove"), 0)->trigger();
    }

private slots:
    void init()
    {
        PhonebookStore::resetForTests();
        PhonebookHooks::resetForTests();
        startTest();
        Watchdog::setTickMsForTests(RealTickMs);
        AppSettings.Sound = 1;
        Sound::InstallSoundFiles();
        QFile::remove(Modulo1::PbReadAllCopyPath());
    }

    void cleanup()
    {
        endTest();
        PhonebookHooks::resetForTests();
    }

    void cancelStopsTheTransfer_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QByteArray>("at");    // Cancel clicked as the phone takes this line (its answer on its way) ...
        QTest::addColumn<bool>("after");       // ... or the line after it
        QTest::addColumn<bool>("again");       // and once more as the phone takes the next line (the look back)
        // The lines the phone takes after Cancel, before the message: a
        // change whose answer was not awaited is looked back at, its memory
        // selected again first (the phone may have restarted meanwhile).
        QTest::addColumn<QByteArrayList>("sentAfter");
        QTest::addColumn<QStringList>("sim");  // what the phone's memories hold afterwards
        QTest::addColumn<QStringList>("phone");
        QTest::addColumn<QString>("told");     // the one message shown
        QTest::addColumn<bool>("allRead");     // every memory read before: the automatic copy kept up to date

        const QString cancelled = QStringLiteral("\n\nYou cancelled it.");
        // Anna written into the phone memory; Cancel before her SIM
        // location is deleted: she is in both, and nothing else moved.
        QTest::newRow("move, Cancel after the first write")
            << true << QByteArray("AT+CPBW=1,") << true << false << QByteArrayList{} << QStringList{"1:Anna", "2:Bruno", "3:Carla"}
            << QStringList{"1:Anna"}
            << QStringLiteral("3 of the 3 entries were not moved.\n"
                              "Not moved: Anna, Bruno, Carla\n"
                              "Written into Phone but not yet taken from SIM, so now in both: Anna") + cancelled
            << false;
        // Anna moved; Cancel before Bruno is written.
        QTest::newRow("move, Cancel after the first delete")
            << true << QByteArray("AT+CPBW=1") << true << false << QByteArrayList{} << QStringList{"2:Bruno", "3:Carla"} << QStringList{"1:Anna"}
            << QStringLiteral("2 of the 3 entries were not moved.\nMoved: Anna\nNot moved: Bruno, Carla") + cancelled
            << false;
        // Cancel while Anna's SIM location is being deleted: the location
        // is read back (the phone deleted it), so she is moved.
        QTest::newRow("move, Cancel while the first delete is in flight")
            << true << QByteArray("AT+CPBW=1") << false << false << QByteArrayList{"AT+CPBS=SM", "AT+CPBR=1"} << QStringList{"2:Bruno", "3:Carla"} << QStringList{"1:Anna"}
            << QStringLiteral("2 of the 3 entries were not moved.\nMoved: Anna\nNot moved: Bruno, Carla") + cancelled
            << false;
        // Anna moved; Cancel while Bruno's write is on its way: the phone
        // took it, which the look back shows: he is in both; Carla is not sent.
        QTest::newRow("move, Cancel while the second write is in flight")
            << true << QByteArray("AT+CPBW=2,") << false << false << QByteArrayList{"AT+CPBS=ME", "AT+CPBR=2"} << QStringList{"2:Bruno", "3:Carla"}
            << QStringList{"1:Anna", "2:Bruno"}
            << QStringLiteral("2 of the 3 entries were not moved.\n"
                              "Moved: Anna\n"
                              "Not moved: Bruno, Carla\n"
                              "Written into Phone but not yet taken from SIM, so now in both: Bruno") + cancelled
            << false;
        // The same, and Cancel again while the phone memory is read back:
        // the same Cancel (a double click), which the look back outlasts:
        // told as with one Cancel.
        QTest::newRow("move, Cancel during the second write and during its look back")
            << true << QByteArray("AT+CPBW=2,") << false << true << QByteArrayList{"AT+CPBS=ME", "AT+CPBR=2"}
            << QStringList{"2:Bruno", "3:Carla"} << QStringList{"1:Anna", "2:Bruno"}
            << QStringLiteral("2 of the 3 entries were not moved.\n"
                              "Moved: Anna\n"
                              "Not moved: Bruno, Carla\n"
                              "Written into Phone but not yet taken from SIM, so now in both: Bruno") + cancelled
            << false;
        // Cancel during the last write: its entry is named too.
        QTest::newRow("move, Cancel while the last write is in flight")
            << true << QByteArray("AT+CPBW=3,") << false << false << QByteArrayList{"AT+CPBS=ME", "AT+CPBR=3"} << QStringList{"3:Carla"}
            << QStringList{"1:Anna", "2:Bruno", "3:Carla"}
            << QStringLiteral("1 entry of 3 was not moved.\n"
                              "Moved: Anna, Bruno\n"
                              "Not moved: Carla\n"
                              "Written into Phone but not yet taken from SIM, so now in both: Carla") + cancelled
            << false;
        // Cancel during the last delete: every entry went, and is named.
        QTest::newRow("move, Cancel while the last delete is in flight")
            << true << QByteArray("AT+CPBW=3") << false << false << QByteArrayList{"AT+CPBS=SM", "AT+CPBR=3"} << QStringList{}
            << QStringList{"1:Anna", "2:Bruno", "3:Carla"} << QStringLiteral("Moved: Anna, Bruno, Carla") + cancelled
            << false;
        // A copy: Anna copied; Cancel before Bruno is written.
        QTest::newRow("copy, Cancel after the first write")
            << false << QByteArray("AT+CPBW=1,") << true << false << QByteArrayList{} << QStringList{"1:Anna", "2:Bruno", "3:Carla"}
            << QStringList{"1:Anna"}
            << QStringLiteral("2 of the 3 entries were not copied.\nCopied: Anna\nNot copied: Bruno, Carla") + cancelled
            << false;
        // Every memory read: the automatic copy needs no read, and holds
        // what the phone holds after the Cancel.
        QTest::newRow("move, every memory read, Cancel after the first write")
            << true << QByteArray("AT+CPBW=1,") << true << false << QByteArrayList{} << QStringList{"1:Anna", "2:Bruno", "3:Carla"}
            << QStringList{"1:Anna"}
            << QStringLiteral("3 of the 3 entries were not moved.\n"
                              "Not moved: Anna, Bruno, Carla\n"
                              "Written into Phone but not yet taken from SIM, so now in both: Anna") + cancelled
            << true;
    }

    // Three entries moved (or copied) from the SIM into the phone memory,
    // every answer 0.7 s late; Cancel clicked in the wait window as the
    // phone takes the line starting with `at` (or the line after it).
    void cancelStopsTheTransfer()
    {
        QFETCH(bool, move);
        QFETCH(QByteArray, at);
        QFETCH(bool, after);
        QFETCH(bool, again);
        QFETCH(QByteArrayList, sentAfter);
        QFETCH(QStringList, sim);
        QFETCH(QStringList, phone);
        QFETCH(QString, told);
        QFETCH(bool, allRead);
        showSimPage(allRead);

        // The phone's clock sets the moments: Cancel is clicked as soon as
        // the wait window offers it once the phone took the line.
        QObject watching;
        QElapsedTimer sinceCancel;
        QList<QByteArray> afterCancel;
        int probeLines = 0; // the Esc and the probes written after the Cancel
        auto armed = std::make_shared<int>(0); // 1: at the next line; 2: clicked
        auto clickAgain = std::make_shared<bool>(again);
        // A write's line is known by its start ("AT+CPBW=1,"), a delete's
        // whole ("AT+CPBW=1").
        const auto isAt = [at](const QByteArray &line) { return at.endsWith(',') ? line.startsWith(at) : line == at; };
        connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&, armed, clickAgain](const QByteArray &line) {
            if (sinceCancel.isValid()) {
                // The transfer's own lines: those before its one message
                // (the engine's line probe, which puts the line in step
                // before the look back, is none of them).
                if (AtEngine::IsLineProbe(QString::fromLatin1(line))) {
                    ++probeLines;
                    return;
                }
                if (prompts->shown.isEmpty())
                    afterCancel << line;
                if (*clickAgain) {
                    *clickAgain = false;
                    TestSupport::giveCancelWhenOffered(&watching);
                }
                return;
            }
            if (*armed == 1 || (*armed == 0 && !after && isAt(line))) {
                *armed = 2;
                TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy::Mouse, [&sinceCancel] { sinceCancel.start(); });
            } else if (*armed == 0 && isAt(line)) {
                *armed = 1;
            }
        });

        // The phone memory is read before the question; the transfer's
        // commands, from the answer on, are answered late.
        transferTheRows(move, [this] { link->phone.setReplyDelay(LateMs); });
        const qint64 wentOnMs = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;

        QVERIFY2(sinceCancel.isValid(), "Cancel was never offered");
        // Nothing more written or deleted after the Cancel, nor any
        // selection or query; only the look back at the change whose answer
        // was on its way.
        QCOMPARE(afterCancel, sentAfter);
        QCOMPARE(held(memory("SM")), sim);
        QCOMPARE(held(memory("ME")), phone);
        // The transfer ended within the answer that was in flight and the
        // answers to the look back, each 0.7 s late on the phone's clock.
        // The Esc and the probe go out together and are answered within
        // one late answer; a second probe (S10, written at once when a
        // refusal may be the first one's) costs one more.
        const qint64 boundMs = (afterCancel.size() + 1 + qMax(0, probeLines - 2)) * LateMs + SlackMs;
        QVERIFY2(wentOnMs <= boundMs, qPrintable(QStringLiteral("went on %1 ms after Cancel, %2 lines")
                                                     .arg(wentOnMs)
                                                     .arg(afterCancel.size())));
        QCOMPARE(prompts->messages().join(u'|'), told);
        // The success sound only when every entry was moved.
        QCOMPARE(sounds->heard.size(), move && sim.isEmpty() ? 1 : 0);
        QVERIFY(!WaitWindow::IsShown());
        // The program's tables show what the phone holds (a second Cancel
        // during the look back cut nothing of it).
        QCOMPARE(heldInTable(MemorySim), sim);
        QCOMPARE(heldInTable(MemoryPhone), phone);
        // The automatic copy: no memory was read for it after the Cancel;
        // written from memories all loaded it holds what the phone holds,
        // else there is none (the adding transfer reads the phone).
        QCOMPARE(QFile::exists(Modulo1::PbReadAllCopyPath()), allRead);
        if (allRead) {
            PhonebookStore::resetForTests();
            QVERIFY(Modulo1::LoadPhonebookFile(Modulo1::PbReadAllCopyPath(), 255));
            QCOMPARE(heldInTable(MemoryPhone), phone);
            QCOMPARE(heldInTable(MemorySim), sim);
        }
        // The late answer of the command Cancel ended comes; the next
        // operation works: the SIM read again.
        link->phone.setReplyDelay(0);
        QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
        QCOMPARE(prompts->messages().size(), 1);
    }

    void cancelStopsTheAddingTransfer_data()
    {
        QTest::addColumn<QByteArray>("at"); // Cancel clicked as the phone takes this line ...
        QTest::addColumn<bool>("after");    // ... or the line after it
        QTest::addColumn<bool>("again");    // and once more as the phone takes the next line (the look back)
        QTest::addColumn<QByteArrayList>("sentAfter"); // the lines the phone takes after Cancel, before the message
        QTest::addColumn<QStringList>("sim");
        QTest::addColumn<QString>("told");
        // The program's SIM table once the SIM is read again: what the phone
        // holds, and the entries not put, kept to be put later.
        QTest::addColumn<QStringList>("table");
        const QStringList held{"1:Anna", "2:Bruno", "3:Carla"};
        const QString sim = PbMemoryNames.value(MemorySim);
        const QString put = QStringLiteral("\r\n\r\n") + Txt(3);
        const QString notPut = QStringLiteral("\r\n\r\n") + Txt(883);
        const QString cancelled = QStringLiteral("\n\nYou cancelled it.");
        // The entries not put stay in the program's table, and the message says so.
        const auto kept = [](int n) { return QStringLiteral("\r\n\r\n") + Txt(1651).arg(n); };
        // Dino written; Cancel before Ema's place is looked at.
        QTest::newRow("Cancel after the first write")
            << QByteArray("AT+CPBW=") << true << false << QByteArrayList{} << (held + QStringList{"4:Dino"})
            << QStringLiteral("Added numbers: 1 of 3 new.") + put + QStringLiteral("\r\n[%1 004] Dino: +394").arg(sim)
                   + notPut + QStringLiteral("\r\n[%1] Ema: +395\r\n[%1] Fabio: +396").arg(sim) + kept(2) + cancelled
            << (held + QStringList{"4:Dino", "5:Ema", "6:Fabio"});
        // Cancel while Ema's write is on its way: read back, she is put.
        QTest::newRow("Cancel while the second write is in flight")
            << QByteArray("AT+CPBW=5,") << false << false << QByteArrayList{"AT+CPBS=SM", "AT+CPBR=5"} << (held + QStringList{"4:Dino", "5:Ema"})
            << QStringLiteral("Added numbers: 2 of 3 new.") + put
                   + QStringLiteral("\r\n[%1 004] Dino: +394\r\n[%1 005] Ema: +395").arg(sim) + notPut
                   + QStringLiteral("\r\n[%1] Fabio: +396").arg(sim) + kept(1) + cancelled
            << (held + QStringList{"4:Dino", "5:Ema", "6:Fabio"});
        // Cancel during the last write: all three are on the phone, and
        // the message says so.
        QTest::newRow("Cancel while the last write is in flight")
            << QByteArray("AT+CPBW=6,") << false << false << QByteArrayList{"AT+CPBS=SM", "AT+CPBR=6"} << (held + QStringList{"4:Dino", "5:Ema", "6:Fabio"})
            << QStringLiteral("Added numbers: 3 of 3 new.") + put
                   + QStringLiteral("\r\n[%1 004] Dino: +394\r\n[%1 005] Ema: +395\r\n[%1 006] Fabio: +396").arg(sim)
                   + cancelled
            << (held + QStringList{"4:Dino", "5:Ema", "6:Fabio"});
        // Cancel during Ema's write and again during its look back: the
        // same Cancel (a double click), which the look back outlasts: she
        // is put, as with one Cancel.
        QTest::newRow("Cancel during the second write and during its look back")
            << QByteArray("AT+CPBW=5,") << false << true << QByteArrayList{"AT+CPBS=SM", "AT+CPBR=5"}
            << (held + QStringList{"4:Dino", "5:Ema"})
            << QStringLiteral("Added numbers: 2 of 3 new.") + put
                   + QStringLiteral("\r\n[%1 004] Dino: +394\r\n[%1 005] Ema: +395").arg(sim) + notPut
                   + QStringLiteral("\r\n[%1] Fabio: +396").arg(sim) + kept(1) + cancelled
            << (held + QStringList{"4:Dino", "5:Ema", "6:Fabio"});
    }

    // The adding transfer ("only new entries") of three entries the SIM
    // lacks, every answer 0.7 s late, the other memories never read: Cancel
    // clicked in the wait window as the phone takes a chosen line. The
    // writes end there (no read for the automatic copy takes the Cancel and
    // lets the transfer go on; the write whose answer was on its way is
    // read back), and the user reads one message, which names each entry as
    // put into the phone, not put, or of unknown outcome.
    void cancelStopsTheAddingTransfer()
    {
        QFETCH(QByteArray, at);
        QFETCH(bool, after);
        QFETCH(bool, again);
        QFETCH(QByteArrayList, sentAfter);
        QFETCH(QStringList, sim);
        QFETCH(QString, told);
        QFETCH(QStringList, table);
        showSimPage();
        memory("SM").capacity = 10;
        // The program's SIM phonebook holds three entries more (from a
        // file, say), which the phone does not have.
        const QStringList added{QStringLiteral("Dino"), QStringLiteral("Ema"), QStringLiteral("Fabio")};
        for (int i = 0; i < int(added.size()); ++i)
            Phonebooks[MemorySim][4 + i] = {QString::number(4 + i), added.at(i), QStringLiteral("+39") + QString::number(4 + i), false, 0};
        PbCapacity[MemorySim] = 10;

        QObject watching;
        QElapsedTimer sinceCancel;
        QList<QByteArray> afterCancel;
        auto armed = std::make_shared<int>(0); // 1: at the next line; 2: clicked
        auto clickAgain = std::make_shared<bool>(again);
        // The answer in flight stays late; the phone answers the lines
        // after the last click at once (the page shown again reads what
        // it lacks).
        const auto answerAtOnce = [this] { link->phone.setReplyDelay(0); };
        QStringList waitTexts; // the wait window's text as each write reaches the phone
        connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&, armed, clickAgain](const QByteArray &line) {
            if (line.startsWith("AT+CPBW="))
                waitTexts << WaitWindow::Message();
            if (sinceCancel.isValid()) {
                // The transfer's own lines: those before its one message
                // (the engine's line probe, which puts the line in step
                // before the look back, is none of them).
                if (AtEngine::IsLineProbe(QString::fromLatin1(line)))
                    return;
                if (prompts->shown.isEmpty())
                    afterCancel << line;
                if (*clickAgain) {
                    *clickAgain = false;
                    TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy::Mouse, answerAtOnce);
                }
                return;
            }
            if (*armed == 1 || (*armed == 0 && !after && line.startsWith(at))) {
                *armed = 2;
                TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy::Mouse, [&sinceCancel, again, answerAtOnce] {
                    sinceCancel.start();
                    if (!again)
                        answerAtOnce();
                });
            } else if (*armed == 0 && line.startsWith(at)) {
                *armed = 1;
            }
        });
        // The phonebook page, which reads the memories not read yet: the
        // user cancels it again while the phone is slow to select the
        // fixed-dialling memory.
        link->phone.script("AT+CPBS=FD", QList<PhoneSim::Phone::Timed>{{QByteArray("\r\nOK\r\n"), 3 * LateMs}});
        {
            QObject pageRead;
            connect(&link->phone, &PhoneSim::Phone::lineReceived, &pageRead, [&pageRead](const QByteArray &line) {
                if (line == "AT+CPBS=FD")
                    TestSupport::giveCancelWhenOffered(&pageRead);
            });
            TestSupport::clickNode(w, QStringLiteral("RUB"));
        }
        QVERIFY(!PbLoaded[MemoryFixedDialling] && !PbLoaded[MemoryPhone] && !PbLoaded[MemoryOwnNumbers]);
        prompts->shown.clear();
        TestSupport::whenModal<frmInviaRub>(this, [this](frmInviaRub *dialog) {
            TestSupport::clickThroughWindow(dialog->optX[2], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->optX[2]));
            TestSupport::clickThroughWindow(dialog->Check1[0], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->Check1[0]));
            link->phone.setReplyDelay(LateMs);
            TestSupport::clickThroughWindow(dialog->pOk);
        });
        // When the transfer's wait window goes.
        qint64 wentOnMs = -1;
        QTimer ended;
        connect(&ended, &QTimer::timeout, this, [&] {
            if (wentOnMs < 0 && sinceCancel.isValid() && !WaitWindow::IsShown())
                wentOnMs = sinceCancel.elapsed();
        });
        ended.start(5);
        TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
        ended.stop();

        QVERIFY2(sinceCancel.isValid(), "Cancel was never offered");
        // Nothing written after the Cancel, nor any selection or read of
        // the transfer's; only the look back at the write in flight. (The
        // page, shown again after the message, reads what it lacks.)
        QCOMPARE(afterCancel, sentAfter);
        QCOMPARE(held(memory("SM")), sim);
        // Within the answer in flight (and the look back's, when it is
        // cancelled too), on the phone's clock.
        const qint64 boundMs = (again ? 2 : 1) * LateMs + SlackMs;
        QVERIFY2(wentOnMs <= boundMs, qPrintable(QStringLiteral("went on %1 ms after Cancel").arg(wentOnMs)));
        QCOMPARE(prompts->messages().join(u'|'), told);
        // Never "Unable to send" for entries that were all put.
        QCOMPARE(prompts->shown.first().icon, sim.size() == 6 ? Prompts::Icon::Information : Prompts::Icon::Critical);
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
        QCOMPARE(heldInTable(MemorySim), table);
        QCOMPARE(prompts->messages().size(), 1);
        // The wait window counted the entries being added, not every row.
        QCOMPARE(waitTexts.value(0), QStringLiteral("Adding [Dino] 1/3"));
    }

    // A move that runs to its end: the memories the automatic copy lacks
    // are read once, after the last entry (not between the writes, under
    // windows of their own), and the copy holds what the phone holds.
    void uncancelledMoveWritesTheCopyAtItsEnd()
    {
        showSimPage();
        link->phone.clearReceived();

        transferTheRows(true);

        QCOMPARE(held(memory("SM")), QStringList{});
        QCOMPARE(held(memory("ME")), (QStringList{"1:Anna", "2:Bruno", "3:Carla"}));
        QCOMPARE(prompts->messages(), QStringList{});
        QCOMPARE(sounds->heard.size(), 1);
        const QList<QByteArray> &lines = link->phone.receivedLines();
        qsizetype lastChange = -1;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith("AT+CPBW"))
                lastChange = i;
        QCOMPARE(lines.count(QByteArrayLiteral("AT+CPBS=FD")), 1);
        QVERIFY2(lines.indexOf(QByteArrayLiteral("AT+CPBS=FD")) > lastChange, "the automatic copy read the phone between the writes");
        // The copy, loaded back, is the phone's content.
        QVERIFY(QFile::exists(Modulo1::PbReadAllCopyPath()));
        PhonebookStore::resetForTests();
        QVERIFY(Modulo1::LoadPhonebookFile(Modulo1::PbReadAllCopyPath(), 255));
        QVERIFY(Phonebooks[MemorySim][1].Pos.isEmpty() && Phonebooks[MemorySim][2].Pos.isEmpty());
        QCOMPARE(Phonebooks[MemoryPhone][2].Nome, QStringLiteral("Bruno"));
        QCOMPARE(Phonebooks[MemoryFixedDialling][1].Nome, QStringLiteral("Fixed"));
    }
};

QTEST_MAIN(tst_copy_move_cancel)
#include "tst_copy_move_cancel.moc"
#include "user_clicks.h"
