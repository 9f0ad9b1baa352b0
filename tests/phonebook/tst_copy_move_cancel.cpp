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

bool isPhonebookChange(const QByteArray &line)
{
    return line.startsWith("AT+CPBW") || line.startsWith("AT+CPBS");
}

// Clicks Cancel in the wait window as soon as it offers it, then calls
// `clicked` (right before the click).
void clickCancelWhenOffered(QObject *context, const std::function<void()> &clicked)
{
    auto *press = new QTimer(context);
    QObject::connect(press, &QTimer::timeout, context, [press, clicked] {
        frmWait *wait = CurrentWaitWindow();
        if (!wait || !wait->isVisible() || !wait->pAnnulla->isVisible())
            return;
        press->stop();
        press->deleteLater();
        clicked();
        QTest::mouseClick(wait->pAnnulla, Qt::LeftButton);
    });
    press->start(10);
}

} // namespace

class tst_copy_move_cancel : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<LinkFixture::PhoneOnLink> link;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;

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
                clickCancelWhenOffered(&watching, [] {});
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
        TestSupport::startWindowsOnThePhone();
        Watchdog::setTickMsForTests(RealTickMs);
        AppSettings.Sound = 1;
        Sound::InstallSoundFiles();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        sounds = std::make_unique<TestSupport::SoundRecorder>();
        QFile::remove(Modulo1::PbReadAllCopyPath());
    }

    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        link.reset();
        prompts.reset();
        sounds.reset();
        PhonebookHooks::resetForTests();
        LinkFixture::resetLinkLayer();
    }

    void cancelStopsTheTransfer_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QByteArray>("after"); // Cancel once the phone takes the line after this one
        QTest::addColumn<int>("occurrence");   // ... after its occurrence of this count (the
                                               // phone memory's read before the question selects it
                                               // once; the look at its free places and the first
                                               // write find it selected, the second selects it again
                                               // after the SIM's delete)
        QTest::addColumn<QStringList>("sim");  // what the phone's memories hold afterwards
        QTest::addColumn<QStringList>("phone");
        QTest::addColumn<QString>("told");     // the one message shown
        QTest::addColumn<bool>("allRead");     // every memory read before: the automatic copy kept up to date

        // Anna written into the phone memory; Cancel before her SIM
        // location is deleted: she is in both, and nothing else moved.
        QTest::newRow("move, Cancel after the first write")
            << true << QByteArray("AT+CPBW=1,") << 1 << QStringList{"1:Anna", "2:Bruno", "3:Carla"} << QStringList{"1:Anna"}
            << QStringLiteral("3 of the 3 entries were not moved.\n"
                              "Not moved: Anna, Bruno, Carla\n"
                              "Written into Phone but not yet taken from SIM, so now in both: Anna\n\n"
                              "You cancelled it.")
            << false;
        // Anna moved; Cancel before Bruno is written.
        QTest::newRow("move, Cancel after the first delete")
            << true << QByteArray("AT+CPBW=001") << 1 << QStringList{"2:Bruno", "3:Carla"} << QStringList{"1:Anna"}
            << QStringLiteral("2 of the 3 entries were not moved.\n"
                              "Moved: Anna\n"
                              "Not moved: Bruno, Carla\n\n"
                              "You cancelled it.")
            << false;
        // Anna moved; Cancel while Bruno's write is on its way: the phone
        // took it (he is in both), the answer is lost, and whether he was
        // written is not known; Carla is not sent.
        QTest::newRow("move, Cancel while the second write is in flight")
            << true << QByteArray("AT+CPBS=ME") << 2 << QStringList{"2:Bruno", "3:Carla"}
            << QStringList{"1:Anna", "2:Bruno"}
            << QStringLiteral("1 of the 3 entries were not moved.\n"
                              "Moved: Anna\n"
                              "Not moved: Carla\n"
                              "Not known, as the phone\u2019s answer was lost: Bruno\n")
                   + Txt(963) + u' ' + Txt(964) + QStringLiteral("\n\nYou cancelled it.")
            << false;
        // A copy: Anna copied; Cancel before Bruno is written.
        QTest::newRow("copy, Cancel after the first write")
            << false << QByteArray("AT+CPBW=1,") << 1 << QStringList{"1:Anna", "2:Bruno", "3:Carla"} << QStringList{"1:Anna"}
            << QStringLiteral("2 of the 3 entries were not copied.\n"
                              "Copied: Anna\n"
                              "Not copied: Bruno, Carla\n\n"
                              "You cancelled it.")
            << false;
        // Every memory read: the automatic copy needs no read, and holds
        // what the phone holds after the Cancel.
        QTest::newRow("move, every memory read, Cancel after the first write")
            << true << QByteArray("AT+CPBW=1,") << 1 << QStringList{"1:Anna", "2:Bruno", "3:Carla"} << QStringList{"1:Anna"}
            << QStringLiteral("3 of the 3 entries were not moved.\n"
                              "Not moved: Anna, Bruno, Carla\n"
                              "Written into Phone but not yet taken from SIM, so now in both: Anna\n\n"
                              "You cancelled it.")
            << true;
    }

    // Three entries moved (or copied) from the SIM into the phone memory,
    // every answer 0.7 s late; Cancel clicked in the wait window once the
    // phone has answered `after` and taken the next line.
    void cancelStopsTheTransfer()
    {
        QFETCH(bool, move);
        QFETCH(QByteArray, after);
        QFETCH(int, occurrence);
        QFETCH(QStringList, sim);
        QFETCH(QStringList, phone);
        QFETCH(QString, told);
        QFETCH(bool, allRead);
        showSimPage(allRead);

        // The phone's clock sets the moment: the line after `after`; Cancel
        // is clicked as soon as the wait window offers it.
        QObject watching;
        QElapsedTimer sinceCancel;
        QList<QByteArray> afterCancel;
        auto seen = std::make_shared<int>(0);
        auto armed = std::make_shared<bool>(false);
        connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&, seen, armed](const QByteArray &line) {
            if (sinceCancel.isValid()) {
                afterCancel << line;
                return;
            }
            if (*seen == occurrence && !*armed) {
                *armed = true;
                clickCancelWhenOffered(&watching, [&sinceCancel] { sinceCancel.start(); });
            }
            if (line.startsWith(after))
                ++*seen;
        });

        // The phone memory is read before the question; the transfer's
        // commands, from the answer on, are answered late.
        transferTheRows(move, [this] { link->phone.setReplyDelay(LateMs); });
        const qint64 wentOnMs = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;

        QVERIFY2(sinceCancel.isValid(), "Cancel was never offered");
        // Nothing more asked of the phone's phonebooks after the Cancel.
        for (const QByteArray &line : std::as_const(afterCancel))
            QVERIFY2(!isPhonebookChange(line), line.constData());
        QCOMPARE(held(memory("SM")), sim);
        QCOMPARE(held(memory("ME")), phone);
        // The transfer ended within the answer that was in flight.
        QVERIFY2(wentOnMs <= LateMs + SlackMs, qPrintable(QStringLiteral("went on %1 ms after Cancel").arg(wentOnMs)));
        QCOMPARE(prompts->messages().join(u'|'), told);
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(!WaitWindow::IsShown());
        // The program's tables show what the phone holds.
        for (int location = 1; location <= 3; ++location) {
            const bool inSim = memory("SM").entries.contains(location);
            QCOMPARE(!Phonebooks[MemorySim][location].Pos.isEmpty(), inSim);
        }
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
        // A write whose answer was lost: the phone memory is to be read
        // again before any location of it is taken as free.
        if (phone.size() > 1)
            QVERIFY(!PbLoaded[MemoryPhone] && PbIncomplete[MemoryPhone]);
        else
            QVERIFY(Phonebooks[MemoryPhone][2].Pos.isEmpty());
        // The automatic copy: no memory was read for it after the Cancel;
        // written from memories all loaded it holds what the phone holds,
        // else there is none (the adding transfer reads the phone).
        QCOMPARE(QFile::exists(Modulo1::PbReadAllCopyPath()), allRead);
        if (allRead) {
            PhonebookStore::resetForTests();
            QVERIFY(Modulo1::LoadPhonebookFile(Modulo1::PbReadAllCopyPath(), 255));
            QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
            QVERIFY(Phonebooks[MemoryPhone][2].Pos.isEmpty());
            for (int location = 1; location <= 3; ++location)
                QVERIFY(!Phonebooks[MemorySim][location].Pos.isEmpty());
        }
        // The late answer of the command Cancel ended comes; the next
        // operation works: the SIM read again.
        link->phone.setReplyDelay(0);
        QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
        QCOMPARE(prompts->messages().size(), 1);
    }

    // The adding transfer ("only new entries") of three entries the SIM
    // lacks, every answer 0.7 s late, the other memories never read: Cancel
    // clicked in the wait window once the phone has taken the line after
    // the first write. The writes end there (no read for the automatic copy
    // takes the Cancel and lets the transfer go on), and the user reads one
    // message, which names the entries not put into the phone.
    void cancelStopsTheAddingTransfer()
    {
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
        auto seen = std::make_shared<int>(0);
        auto armed = std::make_shared<bool>(false);
        connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&, seen, armed](const QByteArray &line) {
            if (sinceCancel.isValid()) {
                afterCancel << line;
                return;
            }
            if (*seen == 1 && !*armed) {
                *armed = true;
                // The answer in flight stays late; the phone answers the
                // next lines at once (the page shown again reads what it lacks).
                clickCancelWhenOffered(&watching, [this, &sinceCancel] {
                    sinceCancel.start();
                    link->phone.setReplyDelay(0);
                });
            }
            if (line.startsWith("AT+CPBW"))
                ++*seen;
        });
        // The phonebook page, which reads the memories not read yet: the
        // user cancels it again while the phone is slow to select the
        // fixed-dialling memory.
        link->phone.script("AT+CPBS=FD", QList<PhoneSim::Phone::Timed>{{QByteArray("\r\nOK\r\n"), 3 * LateMs}});
        {
            QObject pageRead;
            connect(&link->phone, &PhoneSim::Phone::lineReceived, &pageRead, [&pageRead](const QByteArray &line) {
                if (line == "AT+CPBS=FD")
                    clickCancelWhenOffered(&pageRead, [] {});
            });
            TestSupport::clickNode(w, QStringLiteral("RUB"));
        }
        QVERIFY(!PbLoaded[MemoryFixedDialling] && !PbLoaded[MemoryPhone] && !PbLoaded[MemoryOwnNumbers]);
        prompts->shown.clear();
        TestSupport::whenModal<frmInviaRub>(this, [this](frmInviaRub *dialog) {
            QTest::mouseClick(dialog->optX[2], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->optX[2]));
            QTest::mouseClick(dialog->Check1[0], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->Check1[0]));
            link->phone.setReplyDelay(LateMs);
            QTest::mouseClick(dialog->pOk, Qt::LeftButton);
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
        // No entry written after the Cancel.
        for (const QByteArray &line : std::as_const(afterCancel))
            QVERIFY2(!line.startsWith("AT+CPBW"), line.constData());
        // Dino went in; Ema and Fabio did not.
        QCOMPARE(held(memory("SM")), (QStringList{"1:Anna", "2:Bruno", "3:Carla", "4:Dino"}));
        QVERIFY2(wentOnMs <= LateMs + SlackMs, qPrintable(QStringLiteral("went on %1 ms after Cancel").arg(wentOnMs)));
        QCOMPARE(prompts->messages().join(u'|'),
                 Txt(266) + QStringLiteral("\r\n\r\n") + Txt(883)
                     + QStringLiteral("\r\n[SIM] Ema  +395\r\n[SIM] Fabio  +396\n\nYou cancelled it."));
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
        QCOMPARE(prompts->messages().size(), 1);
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
