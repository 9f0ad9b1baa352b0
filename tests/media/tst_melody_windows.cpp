// The ring-tone page and the melody manager, offscreen, against the
// simulated phone through the program's own link: what the page reads and
// shows on an S45 and a C55, that filling its controls from a reading
// sends nothing, what the user's clicks send (alert mode, vibration, play,
// stop, set), the labels, the refresh and the connect command emptying the
// slot table; the melody manager's boxes, selection and highlight by
// pointer and by drag, drops from the window's own list and from the
// desktop, upload, delete and save with their messages; its browser of
// "*.mid" files; listening on the computer. Screenshots of the page and of
// the window on an S45 and a C55, in English and Italian, go to
// MARENTIX_SHOT_DIR (or the test's program folder).

#include "media_bench.h"
#include "phonebook_shots.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "media/melody_slots.h"
#include "media/ring_tones.h"
#include "media/ui/frm_midi.h"
#include "media/midi_preview.h"
#include "media/ui/pc_browser.h"
#include "platform/app_paths.h"
#include "platform/com_ports.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "launcher_recorder.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

using LinkFixture::Kind;
using MediaBench::Bench;
using MediaBench::fileBytes;
using MediaBench::writeFile;

namespace {

// Model numbers as load() stores them in PhoneModel. They are declared quint8 to match it; the
// data tables carry them as int and cast back when calling load().
constexpr quint8 S45 = 5;
constexpr quint8 C55 = 10;
// Handed to the link layer by init(). cleanup() resets that layer without an argument, so the
// value holds only while a test runs.
constexpr int TickMs = 20;

// Keeps only the commands that change alert mode or vibration. The "=" in both prefixes matters:
// the page's own queries "AT+CALM?" and "AT+CVIB?" do not match, so an empty result means that
// nothing was set, even when the page has just been read.
QStringList settingCommands(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        if (line.startsWith(u"AT+CALM=") || line.startsWith(u"AT+CVIB="))
            out << line;
    return out;
}

// A drag of the melody manager's own list, or of files from the desktop,
// sent to `target` as enter, move and (with `drop`) drop.
void dragOnto(QWidget *target, QMimeData *dragged, bool drop)
{
    // Takes ownership, so the data is deleted on return and each call needs a fresh object. Qt's
    // drag events carry only a pointer to it, which is why it must live until the last event has
    // been handled.
    const std::unique_ptr<QMimeData> owner(dragged);
    const QMimeData *data = dragged;
    const QPoint at = target->rect().center();
    // The events go straight to the widget, one after the other, and each is handled before the
    // next is sent. Whether the enter was accepted is not looked at, so move and drop arrive in
    // either case.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    // Without a drop no leave event follows either: the target stays as a pointer resting over it
    // would leave it, and the tests can look at the highlight and selection of that moment.
    if (drop) {
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }
}

// Packs the paths as local file URLs, the form in which a desktop hands over dragged files. The
// object belongs to the caller; dragOnto() takes it over.
QMimeData *desktopFiles(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

} // namespace

// The program keeps its state in globals (PhoneModel, Connected, LinkIdle, MelodySlotTable and
// others), so each test starts from init(), then calls load() for its model, and only then sets
// flags or tables of its own. A value set before load() may be overwritten by it.
class TestMelodyWindows : public QObject
{
    Q_OBJECT

    frmMain *w = nullptr;
    // Stands in for the dialogs: tests queue replies in answers and file names in paths, and read
    // what was displayed from shown and messages().
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<QTemporaryDir> files; // the computer's files of one test

    // Sets model, slot count and language before the main window is made and loaded, so that the
    // window is built for them. The pointer it stores is only borrowed: the form lives in its
    // Forms slot, where cleanup() deletes it.
    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        MelodieCustom = Identity::MelodySlotsOf(5, model);
        Modulo1::ResetMelodySlots();
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        // Loading the window leaves the link flags as before a connect; the
        // tests set Connected themselves, on an idle link.
        LinkIdle = true;
        return w;
    }

    // Writes a file into the test's temporary folder and returns its full path, ready to be passed
    // on as the user's choice.
    QString pcFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files->filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // The page shown while connected to the bench's phone, with the bench's
    // record emptied after its reading.
    void showConnectedPage(Bench &bench)
    {
        // A failed check here leaves only this helper, not the test that called it; the test then
        // goes on with a page that was never shown.
        QVERIFY(bench.link.open());
        // The link is opened directly, without the connect command and its handshake, so the flag
        // has to be raised by hand before the page asks the phone.
        Connected = true;
        w->ShowMidi();
        // Drops the page's own queries, so that bench.lines() afterwards lists just what the
        // test's clicks send.
        bench.sent.clear();
    }

    void shoot(QWidget *window, const QString &name)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Exposed does not yet mean fully painted; the short wait lets pending layout and paint
        // events run before the picture is taken.
        QTest::qWait(50);
        QVERIFY(PhonebookShots::save(window, name));
    }

private slots:
    // Runs before every test function and every data row. The resets come first because link,
    // identity, ring-tone and view state are shared by the whole process and would otherwise carry
    // over, such as the slider tags left by the previous test.
    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(TickMs);
        Identity::resetForTests();
        RingTones::resetForTests();
        Shell::InstallServices();
        resetCurrentViewForTests();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        // Replacing the pointer also deletes the previous test's folder with its files; cleanup()
        // does not touch it, and the last one goes with the test object.
        files = std::make_unique<QTemporaryDir>();
        Connected = false;
        LinkIdle = true;
    }

    // The window goes first, while the scripted prompts and the link layer it may still use are in
    // place. The bench and the melody manager are locals of the tests, so they are already gone by
    // now.
    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        // The form has just been deleted through its slot, so the borrowed pointer would dangle.
        w = nullptr;
        prompts.reset();
        LinkFixture::resetLinkLayer();
    }

    // --- The ring-tone page ------------------------------------------------------

    void pageReadsAndShows_data()
    {
        // The two S45 rows run the same checks over a serial line and over a socket, so the
        // reading must not depend on the kind of link.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("file");
        QTest::newRow("S45 serial") << Kind::Serial << int(S45) << "s45";
        QTest::newRow("S45 socket") << Kind::Socket << int(S45) << "s45";
        QTest::newRow("C55") << Kind::Serial << int(C55) << "c55";
    }
    void pageReadsAndShows()
    {
        QFETCH(Kind, kind);
        QFETCH(int, model);
        QFETCH(QString, file);
        load(quint8(model));
        Bench bench(kind, file);
        QVERIFY(bench.link.open());
        Connected = true;
        // The simulated phone is given its settings before the page is shown, since ShowMidi()
        // reads them at once. They come back below as the third alert option and a ticked
        // vibration box.
        bench.media().alert = 2;
        bench.media().vibration = 1;

        w->ShowMidi();

        // The exact order is checked: first the tone query for its ranges and its current value,
        // then one read for each of the four melody indexes 0 to 3, last alert mode and vibration.
        // The C55 is expected to be asked the same eight questions.
        QCOMPARE(bench.lines(), (QStringList{"AT^SRTC=?", "AT^SRTC?", "AT^SBNR=mid,0", "AT^SBNR=mid,1",
                                             "AT^SBNR=mid,2", "AT^SBNR=mid,3", "AT+CALM?", "AT+CVIB?"}));
        QCOMPARE(CurrentView, quint8(ViewMidi));
        QVERIFY(w->frameMidi->isVisible() && w->frameMidi->isEnabled());
        QVERIFY(!w->List1->isVisible());
        QVERIFY(w->toolbarButton(4)->isVisible() && w->toolbarButton(4)->isEnabled());
        QCOMPARE(w->selectedKey(), QStringLiteral("MEL"));
        // With four custom slots, 41 tones mean 37 built-in ones (41 - 4) followed by custom
        // melodies 38 to 41. The labels and the slot tests below count in the same way.
        QCOMPARE(w->SliderMelodia->maximum(), 41);
        QCOMPARE(w->SliderVolume->maximum(), 4);
        QCOMPARE(w->SliderMelodia->value(), 5);
        QCOMPARE(w->SliderVolume->value(), 3);
        QCOMPARE(w->labMel[0]->text(), QStringLiteral("5"));
        QCOMPARE(w->labVol->text(), QStringLiteral("3"));
        // The tags remember the tone and volume set in the phone, apart from where the sliders
        // stand. Stopping a trial play puts these values back, so they must be filled by the
        // reading.
        QCOMPARE(RingTones::ToneSlider.tag, QStringLiteral("5"));
        QCOMPARE(RingTones::VolumeSlider.tag, QStringLiteral("3"));
        // Filled from the reading, and nothing sent back.
        QVERIFY(w->optAlert[2]->isChecked());
        QCOMPARE(w->chkVib->checkState(), Qt::Checked);
        QVERIFY(settingCommands(bench.lines()).isEmpty());
        // The C55 has neither the set button nor the custom melodies.
        const bool c55 = model == C55;
        QCOMPARE(w->pSetMidi->isVisible(), !c55);
        QCOMPARE(w->Command1->isVisible(), !c55);
        QVERIFY(w->pPlay->isVisible() && w->pStop->isVisible());
    }

    void pageWithoutConnection()
    {
        load(S45);
        // There is no bench here and Connected is still false from init(). The page must appear
        // all the same, but disabled and with question marks instead of values left from nowhere.
        w->ShowMidi();
        QVERIFY(w->frameMidi->isVisible());
        QVERIFY(!w->frameMidi->isEnabled());
        // The vibration query fails: greyed.
        QCOMPARE(w->chkVib->checkState(), Qt::PartiallyChecked);
        QCOMPARE(w->labMel[0]->text(), QStringLiteral("?"));
        QCOMPARE(w->labVol->text(), QStringLiteral("?"));
    }

    void clicksSend()
    {
        load(S45);
        Bench bench(Kind::Serial);
        showConnectedPage(bench);

        // A click has to arrive in two places: the simulated phone's setting and the program's own
        // AlertMode, to which a refused change later returns.
        w->optAlert[1]->click();
        QCOMPARE(bench.media().alert, 1);
        QCOMPARE(AlertMode, quint8(1));
        w->chkVib->click();
        QCOMPARE(w->chkVib->checkState(), Qt::Checked);
        QCOMPARE(bench.media().vibration, 1);
        w->chkVib->click();
        QCOMPARE(bench.media().vibration, 0);
        // A greyed box goes on with a click.
        w->chkVib->setCheckState(Qt::PartiallyChecked);
        w->chkVib->click();
        QCOMPARE(w->chkVib->checkState(), Qt::Checked);
        // One line for the alert click and one for each of the three clicks on the box. Putting
        // the box to grey from code added none, so only the user's clicks send. The space in
        // "AT+CALM= 1" is part of the command text compared here.
        QCOMPARE(bench.lines(), (QStringList{"AT+CALM= 1", "AT+CVIB=1", "AT+CVIB=0", "AT+CVIB=1"}));

        // A mode the phone refuses goes back to the one it holds.
        bench.link.phone.script("AT+CALM= 0", "\r\nERROR\r\n");
        w->optAlert[0]->click();
        QVERIFY(w->optAlert[1]->isChecked());
        QCOMPARE(AlertMode, quint8(1));
    }

    void playStopAndSet()
    {
        load(S45);
        Bench bench(Kind::Serial);
        showConnectedPage(bench);

        // Custom number = tone - (total - custom slots): 39 - (41 - 4) = 2, hence the label.
        w->SliderMelodia->setValue(39);
        QCOMPARE(w->labMel[0]->text(), QStringLiteral("39 (Custom 2)"));
        w->pPlay->click();
        QVERIFY(!w->pPlay->isEnabled() && w->pStop->isEnabled());
        QVERIFY(bench.media().playing);
        w->pPlay->click(); // disabled: nothing
        w->pStop->click();
        QVERIFY(w->pPlay->isEnabled() && !w->pStop->isEnabled());
        // Play selects tone 39 at volume 3 and then sends the bare command, which starts it. Stop
        // sends the same bare command, which now ends it, and then restores 5,3 from the tags. The
        // second click on the disabled play button adds nothing.
        QCOMPARE(bench.lines(), (QStringList{"AT^SRTC=39,3", "AT^SRTC", "AT^SRTC", "AT^SRTC=5,3"}));
        QCOMPARE(bench.media().tone, 5);

        // Play, then set: the stop afterwards puts back the set values.
        bench.sent.clear();
        // The tone slider still stands at 39 and only the volume changes, so play must now use
        // 39,1.
        w->SliderVolume->setValue(1);
        w->pPlay->click();
        w->pSetMidi->click();
        // Setting moves the tags from 5 and 3 to 39 and 1. That is why the stop below ends with
        // 39,1 and not with the values the page was read with.
        QCOMPARE(RingTones::ToneSlider.tag, QStringLiteral("39"));
        QCOMPARE(RingTones::VolumeSlider.tag, QStringLiteral("1"));
        w->pStop->click();
        QCOMPARE(bench.lines(), (QStringList{"AT^SRTC=39,1", "AT^SRTC", "AT^SRTC=39,1", "AT^SRTC", "AT^SRTC=39,1"}));

        // A busy link takes no click.
        bench.sent.clear();
        // The flag alone makes the link busy; the port stays open. Play must also remain enabled
        // afterwards, which shows that the page did not go into its playing state without having
        // sent anything.
        LinkIdle = false;
        w->pPlay->click();
        w->pSetMidi->click();
        LinkIdle = true;
        QVERIFY(bench.lines().isEmpty());
        QVERIFY(w->pPlay->isEnabled());
    }

    void sliderLabels()
    {
        load(S45);
        // No phone is read here, so the total and the slider's range are set by hand. The maximum
        // has to come before the value, because a slider cuts a larger value down to its maximum.
        MelodieTotali = 41;
        w->SliderMelodia->setMaximum(41);
        w->SliderMelodia->setValue(37);
        QCOMPARE(w->labMel[0]->text(), QStringLiteral("37"));
        w->SliderMelodia->setValue(38);
        QCOMPARE(w->labMel[0]->text(), QStringLiteral("38 (Custom 1)"));
        w->SliderMelodia->setValue(0);
        QCOMPARE(w->labMel[0]->text(), QStringLiteral("None"));
        // A slider signals only when its value changes. Moving to 2 first makes the step to 0 a
        // real change, so that the label is written even if the slider stood at 0 already.
        w->SliderVolume->setValue(2);
        w->SliderVolume->setValue(0);
        QCOMPARE(w->labVol->text(), QStringLiteral("from 1 to 4"));
    }

    void refreshEmptiesTheSlotTable()
    {
        load(S45);
        // All four start as true, and with no phone connected there is no reading to fill the
        // table again: a false entry can only come from the refresh itself. The table must keep
        // its four entries.
        MelodySlotTable = {true, true, true, true};
        w->Espandi(QStringLiteral("MEL"));
        w->Aggiorna();
        QCOMPARE(MelodySlotTable, QList<bool>(4, false));
        QCOMPARE(CurrentView, quint8(ViewMidi));
    }

    void saveCommandSavesTheCustomMelodyOfTheSlider()
    {
        load(S45);
        MelodieTotali = 41;
        // The program's own copy of slot 2 is what gets saved; no phone takes part. Tone 39 of 41
        // leads to that slot, as 39 - 37 = 2.
        writeFile(MelodySlots::localFile(2), MediaBench::midiOfSize(60));
        w->SliderMelodia->setMaximum(41);
        w->SliderMelodia->setValue(39); // custom melody 2
        const QString target = files->filePath(QStringLiteral("saved"));
        prompts->paths << target;
        w->SalvaMidi();
        // The chosen name had no extension, so ".mid" is added to it.
        QCOMPARE(fileBytes(target + QStringLiteral(".mid")), MediaBench::midiOfSize(60));
        // A built-in tone has no melody file: nothing is asked.
        w->SliderMelodia->setValue(12);
        w->SalvaMidi();
        // One is the dialog of the first save. Tone 12 lies below the custom range, which starts
        // at 38, so the second call must not open another.
        QCOMPARE(prompts->shown.size(), 1);
    }

    void connectEmptiesTheSlotTable()
    {
        load(S45);
        // Shortens the handshake's steps, so that running through them against a silent phone does
        // not hold up the test.
        ConnectHandshake::setStepIntervalMsForTests(30);
        Bench bench(Kind::Serial);
        constexpr int ComNumber = 3;
        // The program opens the port itself here, unlike in the other tests: the pseudo-terminal
        // is mapped to a port number, and the saved setting names that number. Both must be in
        // place before Connetti() is called.
        ComPorts::setDevicePath(ComNumber, bench.link.pty->slavePath());
        Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("Porta"), QString::number(ComNumber));
        // With no answers from the phone, the emptied table can only be the work of the connect
        // command.
        bench.link.phone.setSilent(true);
        w->Inizializza();
        // Filled after Inizializza(), directly before the command, so that the start-up cannot be
        // what empties it.
        MelodySlotTable = {true, false, true, true};

        w->Connetti();

        QVERIFY(w->PortaAperta());
        QCOMPARE(MelodySlotTable, QList<bool>(4, false));
        // The handshake goes on by timers after Connetti() has returned. It has to run out before
        // the bench, a local, closes the other end of the line.
        QVERIFY(QTest::qWaitFor([this] { return !w->TimerEcho->isActive() && !w->TimerGetT->isActive() && !HandshakeBusy; },
                                10000));
    }

    void pageScreenshots_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("S45 English") << int(S45) << int(StringTable::English) << "s45" << "s45-en";
        QTest::newRow("S45 Italian") << int(S45) << int(StringTable::Italian) << "s45" << "s45-it";
        QTest::newRow("C55 English") << int(C55) << int(StringTable::English) << "c55" << "c55-en";
        QTest::newRow("C55 Italian") << int(C55) << int(StringTable::Italian) << "c55" << "c55-it";
    }
    void pageScreenshots()
    {
        QFETCH(int, model);
        QFETCH(int, language);
        QFETCH(QString, file);
        QFETCH(QString, suffix);
        load(quint8(model), language);
        Bench bench(Kind::Serial, file);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowMidi();
        w->SliderMelodia->setValue(39);
        shoot(w, QStringLiteral("marentix-ringtones-%1.png").arg(suffix));

        // The manager is a child of the main window but lives on the stack. It is destroyed when
        // the test returns, before cleanup() deletes the window, so it is not deleted twice; the
        // tests below rely on the same order.
        frmMidi manager(w);
        // Both files are written before setPath() reads the folder, so the list in the picture has
        // entries.
        writeFile(files->filePath(QStringLiteral("Birthday.mid")), MediaBench::tuneMidi());
        writeFile(files->filePath(QStringLiteral("Chime.mid")), MediaBench::midiOfSize(85));
        manager.Browser->setPath(files->path());
        shoot(&manager, QStringLiteral("marentix-melodies-%1.png").arg(suffix));
    }

    // --- The melody manager ------------------------------------------------------

    void boxesShowTheSlots()
    {
        load(S45);
        // The table is indexed by phone index, the boxes run the other way: box b (from 0) shows
        // entry 3 - b. Entries 3 and 1 are true here, so boxes 0 and 2 show a melody. It is set
        // before the manager is built, which draws its boxes from it.
        MelodySlotTable = {false, true, false, true};
        frmMidi manager(w);
        QCOMPARE(manager.boxCount(), 4);
        QCOMPARE(manager.windowTitle(), QStringLiteral("Melodies"));
        // Box 1 (slot 1) is phone index 3; box 4 (slot 4) phone index 0.
        QVERIFY(manager.boxShowsMelody(0));
        QVERIFY(!manager.boxShowsMelody(1));
        QVERIFY(manager.boxShowsMelody(2));
        QVERIFY(!manager.boxShowsMelody(3));
        for (int b = 0; b < 4; ++b)
            QCOMPARE(manager.labMid[b]->text(), QString::number(b + 1));
        // Slot 1 is selected from the start, without a click, and its box alone is checked to be
        // yellow against a white neighbour.
        QCOMPARE(manager.labX->text(), QStringLiteral("1"));
        QCOMPARE(manager.boxColour(0), frmMidi::Yellow);
        QCOMPARE(manager.boxColour(1), frmMidi::White);
        QVERIFY(manager.pPlay->isEnabled() && !manager.pStop->isEnabled());
    }

    void atMostFourBoxes()
    {
        load(S45);
        // Nine custom melodies must still give four boxes. The table is reset after the count has
        // changed, as load() had prepared it for the model's own number.
        MelodieCustom = 9;
        Modulo1::ResetMelodySlots();
        frmMidi manager(w);
        QCOMPARE(manager.boxCount(), 4);
        // A child widget counts as visible only once its window is shown.
        manager.show();
        QVERIFY(manager.picMid[3]->isVisible());
    }

    void selectingAndHighlighting()
    {
        load(S45);
        frmMidi manager(w);
        // Picture and label of a box both select it, and slot = box index + 1. The right button
        // must leave the selection alone.
        QTest::mouseClick(manager.picMid[2], Qt::LeftButton);
        QCOMPARE(manager.selectedSlot(), 3);
        QCOMPARE(manager.boxColour(2), frmMidi::Yellow);
        QCOMPARE(manager.boxColour(0), frmMidi::White);
        QTest::mouseClick(manager.labMid[1], Qt::LeftButton);
        QCOMPARE(manager.selectedSlot(), 2);
        QTest::mouseClick(manager.picMid[3], Qt::RightButton);
        QCOMPARE(manager.selectedSlot(), 2);

        // A drag over box 3 and a drop beside the boxes: slot 3 stays selected.
        dragOnto(manager.picMid[2], PcBrowser::dragData(QStringLiteral("/x.mid")), false);
        QCOMPARE(manager.selectedSlot(), 3);
        QCOMPARE(manager.boxColour(2), frmMidi::Yellow);
        dragOnto(manager.Frame2, PcBrowser::dragData(QStringLiteral("/x.mid")), true);
        QCOMPARE(manager.boxColour(2), frmMidi::Yellow);
        QCOMPARE(manager.selectedSlot(), 3);

        // While a melody plays a click does not move the selection, a drag does.
        manager.pPlay->setEnabled(false);
        manager.pStop->setEnabled(true);
        QTest::mouseClick(manager.picMid[0], Qt::LeftButton);
        QCOMPARE(manager.selectedSlot(), 3);
        dragOnto(manager.picMid[1], PcBrowser::dragData(QStringLiteral("/x.mid")), false);
        QCOMPARE(manager.selectedSlot(), 2);
        QCOMPARE(manager.boxColour(1), frmMidi::Yellow);
        // Over the window: every box white, the selection stays.
        manager.Form_DragOver();
        for (int b = 0; b < 4; ++b)
            QCOMPARE(manager.boxColour(b), frmMidi::White);
        QCOMPARE(manager.selectedSlot(), 2);
    }

    void uploadFromTheListAndTheDesktop()
    {
        load(S45);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        // Kept for comparison: the upload must reach the simulated phone byte for byte.
        const QByteArray tune = MediaBench::tuneMidi();
        pcFile(QStringLiteral("tune.mid"), tune);
        frmMidi manager(w);
        manager.Browser->setPath(files->path());
        QCOMPARE(manager.ListMidi->count(), 1);
        QVERIFY(!manager.pSend->isEnabled());
        // The click handler is called directly. Having a file in the list is not enough, as the
        // check before it shows: sending becomes possible only with the click.
        manager.ListMidi_ItemClick();
        QVERIFY(manager.pSend->isEnabled() && manager.pPreview->isEnabled());

        // Dropped from the list onto box 2: slot 2, phone index 2.
        dragOnto(manager.picMid[1], PcBrowser::dragData(manager.Browser->selectedFile()), true);
        QCOMPARE(bench.media().melodies.value(2), tune);
        QCOMPARE(prompts->messages(), QStringList{Txt(287)});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Information);
        QCOMPARE(prompts->shown.last().title, QStringLiteral("Marenta S45"));
        // After the upload a file has to be clicked anew before it can be sent or listened to,
        // while the window itself takes input again and the main window's progress display is
        // cleared.
        QVERIFY(!manager.pSend->isEnabled() && !manager.pPreview->isEnabled());
        QVERIFY(manager.isEnabled());
        QVERIFY(!w->PBarMain->isVisible());
        QVERIFY(w->sbarPanel(5)->text().isEmpty());
        // An upload does not change the boxes.
        QVERIFY(!manager.boxShowsMelody(1));

        // From the desktop onto box 4 while a melody plays: the slot
        // selected before (2) gets it, and box 4 is neither lit nor selected.
        bench.media().melodies.remove(2);
        manager.pPlay->setEnabled(false);
        manager.pStop->setEnabled(true);
        // Differs from a drag out of the window's own list, which moves the selection even during
        // playing. Had box 4 been taken, the melody would be at phone index 0, which must stay
        // empty.
        dragOnto(manager.picMid[3], desktopFiles({files->filePath(QStringLiteral("tune.mid"))}), true);
        QCOMPARE(manager.selectedSlot(), 2);
        QCOMPARE(manager.boxColour(3), frmMidi::White);
        QCOMPARE(bench.media().melodies.value(2), tune);
        QVERIFY(!bench.media().melodies.contains(0));
    }

    void uploadRefused()
    {
        load(S45);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        frmMidi manager(w);
        // Box 0 is slot 1, phone index 3, so this is the melody that a wrongly accepted file would
        // replace.
        const QByteArray before = bench.media().melodies.value(3);

        // Anything but a MIDI file is refused before the slot is touched.
        manager.SetMidi(0, pcFile(QStringLiteral("photo.jpg"), QByteArray("\xFF\xD8\xFF\xE0", 4)));
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(bench.media().melodies.value(3), before);
        QCOMPARE(prompts->messages(), QStringList{Txt(290)});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(manager.isEnabled());

        // Without a link the upload fails too.
        Link::PortaChiudi();
        // A proper MIDI file this time, so its content cannot be the reason for the refusal; the
        // closed port is. The user gets the same message in both cases.
        manager.Invialo(pcFile(QStringLiteral("ok.mid"), MediaBench::midiOfSize(40)));
        QCOMPARE(prompts->messages().last(), Txt(290));
    }

    void deleteAfterConfirmation()
    {
        load(S45);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        MelodySlotTable = {false, true, false, true};
        frmMidi manager(w);
        QVERIFY(manager.boxShowsMelody(0));

        // One reply is queued for each click. Slot 1 is selected when the window opens, so the
        // question is about phone index 3.
        prompts->answers << Prompts::No;
        manager.pDel->click();
        QCOMPARE(prompts->messages(), QStringList{Txt(221)});
        QCOMPARE(prompts->shown.last().buttons, Prompts::Buttons::YesNo);
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Question);
        QVERIFY(bench.lines().isEmpty());

        prompts->answers << Prompts::Yes;
        manager.pDel->click();
        // The command names phone index 3 and a length of 0. The table entry and the box must
        // follow at once, without the phone being read again.
        QCOMPARE(bench.lines(), QStringList{"AT^SBNW=mid,3,0"});
        QVERIFY(!MelodySlotTable.at(3));
        QVERIFY(!manager.boxShowsMelody(0));
        QVERIFY(!bench.media().melodies.contains(3));

        // Not connected: nothing asked, nothing sent.
        Connected = false;
        manager.pDel->click();
        QCOMPARE(prompts->shown.size(), 2);
    }

    void playAndStopASlot()
    {
        load(S45);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        // The ring-tone page was not shown, so the total and the tags, which its reading would
        // supply, are set by hand.
        MelodieTotali = 41;
        RingTones::ToneSlider.tag = QStringLiteral("5");
        RingTones::VolumeSlider.tag = QStringLiteral("3");
        frmMidi manager(w);
        QTest::mouseClick(manager.picMid[1], Qt::LeftButton);
        manager.pPlay->click();
        manager.pStop->click();
        // Slot 2 becomes tone 41 - 4 + 2 = 39. It plays at volume 1, not at the 3 held in the tag,
        // and the stop restores the phone's 5,3 from the tags.
        QCOMPARE(bench.lines(), (QStringList{"AT^SRTC=39,1", "AT^SRTC", "AT^SRTC", "AT^SRTC=5,3"}));
    }

    void saveTheLocalCopy()
    {
        load(S45);
        frmMidi manager(w);
        QTest::mouseClick(manager.picMid[2], Qt::LeftButton);
        writeFile(MelodySlots::localFile(3), "slot three");
        const QString target = files->filePath(QStringLiteral("mine.mid"));
        // The target exists already, so the save has to replace its content.
        writeFile(target, "older");

        prompts->paths << target;
        manager.pSave->click();
        QCOMPARE(fileBytes(target), QByteArray("slot three"));
        QCOMPARE(prompts->shown.last().title, Txt(295));

        // No local copy: the target stays as it was.
        QTest::mouseClick(manager.picMid[3], Qt::LeftButton);
        prompts->paths << target;
        manager.pSave->click();
        // A path is given, but slot 4 has no copy to save. The earlier content must survive, so
        // the target may not be removed or emptied before the source is known to exist.
        QCOMPARE(fileBytes(target), QByteArray("slot three"));
        // Cancelled: nothing.
        manager.pSave->click();
        QCOMPARE(fileBytes(target), QByteArray("slot three"));
    }

    void browserListsMidiFiles()
    {
        load(S45);
        QDir dir(files->path());
        QVERIFY(dir.mkpath(QStringLiteral("songs/old")));
        // Two names that must be listed, one of them with the extension in capitals, and two that
        // must not: another type and a hidden file.
        writeFile(dir.filePath(QStringLiteral("songs/b.mid")), "x");
        writeFile(dir.filePath(QStringLiteral("songs/A.MID")), "x");
        writeFile(dir.filePath(QStringLiteral("songs/notes.txt")), "x");
        writeFile(dir.filePath(QStringLiteral("songs/.hidden.mid")), "x");
        frmMidi manager(w);
        // The handler that enables sending elsewhere runs before the folder changes, so the
        // disabled buttons checked below are the state that setPath() leaves.
        manager.ListMidi_ItemClick();

        QVERIFY(manager.Browser->setPath(dir.filePath(QStringLiteral("songs"))));
        QStringList listed;
        for (int i = 0; i < manager.ListMidi->count(); ++i)
            listed << manager.ListMidi->item(i)->text();
        QCOMPARE(listed, (QStringList{"A.MID", "b.mid"}));
        // The first file becomes current by itself and selectedFile() already names it, yet the
        // send and preview buttons wait for a real click.
        QCOMPARE(manager.ListMidi->currentRow(), 0);
        QVERIFY(!manager.pSend->isEnabled() && !manager.pPreview->isEnabled());
        QCOMPARE(manager.Browser->selectedFile(), dir.filePath(QStringLiteral("songs/A.MID")));
        // The folder list: the folders down to this one, and its sub-folder.
        QCOMPARE(manager.Dir2->currentItem()->text(0), QStringLiteral("songs"));
        QCOMPARE(manager.Dir2->currentItem()->childCount(), 1);
        QCOMPARE(manager.Dir2->currentItem()->child(0)->text(0), QStringLiteral("old"));

        // A press on an item marks it; the click clears the mark.
        QListWidgetItem *second = manager.ListMidi->item(1);
        // Press and release are sent apart to see the mark between them. The release completes the
        // click, which clears the mark and enables sending.
        QTest::mousePress(manager.ListMidi->viewport(), Qt::LeftButton, {},
                          manager.ListMidi->visualItemRect(second).center());
        QCOMPARE(manager.Browser->dropHighlight(), second);
        QTest::mouseRelease(manager.ListMidi->viewport(), Qt::LeftButton, {},
                            manager.ListMidi->visualItemRect(second).center());
        QCOMPARE(manager.Browser->dropHighlight(), nullptr);
        QVERIFY(manager.pSend->isEnabled());

        // A folder without melodies empties the list.
        manager.Dir2->setCurrentItem(manager.Dir2->currentItem()->child(0));
        // Making an item current does not emit itemActivated, so the signal is sent by hand, as a
        // double click or Enter would cause it.
        emit manager.Dir2->itemActivated(manager.Dir2->currentItem(), 0);
        QCOMPARE(manager.Browser->path(), dir.filePath(QStringLiteral("songs/old")));
        QCOMPARE(manager.ListMidi->count(), 0);
        QVERIFY(!manager.pSend->isEnabled());
        QVERIFY(manager.Browser->selectedFile().isEmpty());
    }

    void driveRootIsListed()
    {
        load(S45);
        frmMidi manager(w);
        // The root is a special case: it has no parent, and its path already ends in the separator
        // that is otherwise put between folder and file name.
        QVERIFY(manager.Browser->setPath(QStringLiteral("/")));
        QCOMPARE(manager.Browser->path(), QStringLiteral("/"));
        QCOMPARE(manager.Drive2->currentData().toString(), QStringLiteral("/"));
        // The root is the top of the folder list, its folders below it.
        QTreeWidgetItem *root = manager.Dir2->currentItem();
        QCOMPARE(root->text(0), QStringLiteral("/"));
        QVERIFY(!root->parent());
        // What lies in the root differs from one computer to another, so the expected counts are
        // taken from the disk and not written down here.
        const QStringList folders = QDir(QStringLiteral("/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(root->childCount(), int(folders.size()));
        // The root's melodies, and a full path without a doubled separator.
        const QStringList melodies = QDir(QStringLiteral("/")).entryList({QStringLiteral("*.mid")}, QDir::Files);
        QCOMPARE(manager.ListMidi->count(), int(melodies.size()));
        if (!melodies.isEmpty())
            QCOMPARE(manager.Browser->selectedFile(), QStringLiteral("/") + manager.ListMidi->item(0)->text());
    }

    void unreadableDriveGoesBack()
    {
        load(S45);
        TestSupport::SoundRecorder beeps;
        frmMidi manager(w);
        QVERIFY(manager.Browser->setPath(files->path()));
        // The entry is added by hand: its text is what the user would see, its data the path that
        // the browser tries to open.
        manager.Drive2->addItem(QStringLiteral("/gone"), QStringLiteral("/no/such/drive"));
        manager.ListMidi_ItemClick();

        manager.Drive2->setCurrentIndex(manager.Drive2->count() - 1);
        // Changing the index from code does not emit activated, which is reserved for the user's
        // choice, so it is emitted here.
        emit manager.Drive2->activated(manager.Drive2->count() - 1);

        // One beep is the only notice. Path and drive box must both return to the last readable
        // folder, or the box would name a drive whose files are not the ones listed.
        QCOMPARE(beeps.beeps, 1);
        QCOMPARE(manager.Browser->path(), QDir::cleanPath(files->path()));
        QCOMPARE(manager.Drive2->currentData().toString(), PcBrowser::driveOf(files->path()));
        QVERIFY(!manager.pSend->isEnabled());
    }

    // "Ascolta": the file chosen in the list, clicked as the user does, is
    // opened by the desktop's player as a copy of its own in the program's
    // private folder; the user's file stays as it is. Without a program that
    // takes it, the user is told.
    void listeningOnTheComputer_data()
    {
        QTest::addColumn<bool>("desktopOpens");
        QTest::newRow("a player takes it") << true;
        QTest::newRow("no program") << false;
    }

    void listeningOnTheComputer()
    {
        QFETCH(bool, desktopOpens);
        load(S45);
        // Records the URLs in place of starting a player; answer is what it reports back, so both
        // outcomes can be tested without any player installed.
        TestSupport::LauncherRecorder desktop;
        desktop.answer = desktopOpens;
        frmMidi manager(w);
        // The clicks below go to positions inside the list, so it must be shown and laid out
        // first.
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        const QByteArray tune = MediaBench::tuneMidi();
        const QString original = pcFile(QStringLiteral("Birthday.mid"), tune);
        // A second file, so that opening anything but the clicked one would show in the name and
        // content checks.
        pcFile(QStringLiteral("Chime.mid"), MediaBench::midiOfSize(200));
        manager.Browser->setPath(files->path());
        QVERIFY(!manager.pPreview->isEnabled());
        QListWidgetItem *item = manager.ListMidi->findItems(QStringLiteral("Birthday.mid"), Qt::MatchExactly).value(0);
        QVERIFY(item);
        QTest::mouseClick(manager.ListMidi->viewport(), Qt::LeftButton, {}, manager.ListMidi->visualItemRect(item).center());
        QVERIFY(manager.pPreview->isEnabled());

        QTest::mouseClick(manager.pPreview, Qt::LeftButton);

        QCOMPARE(desktop.opened.size(), 1);
        const QUrl url = desktop.opened.first();
        QVERIFY(url.isLocalFile());
        const QFileInfo copy(url.toLocalFile());
        QCOMPARE(copy.fileName(), QStringLiteral("Birthday.mid"));
        // Name and folder are checked apart: the copy keeps the user's file name, which a player
        // may display, but lies in the program's folder under a different full path. These checks
        // apply to both rows, so the copy is made before it is known whether a program takes it.
        QCOMPARE(copy.absolutePath(), QDir(MidiPreview::copyFolder()).absolutePath());
        QVERIFY(copy.absoluteFilePath() != QFileInfo(original).absoluteFilePath());
        QCOMPARE(fileBytes(copy.absoluteFilePath()), tune);
        // Only the user may read the copy, in a folder only the user may enter.
        QCOMPARE(copy.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        QCOMPARE(QFileInfo(copy.absolutePath()).permissions() & (QFileDevice::ExeOther | QFileDevice::ExeGroup),
                 QFileDevice::Permissions());
        QCOMPARE(fileBytes(original), tune);
        if (desktopOpens) {
            QVERIFY(prompts->messages().isEmpty());
        } else {
            QCOMPARE(prompts->messages(), QStringList{Txt(937)});
            QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        }

        // Listening again to the file, changed meanwhile: the copy is new.
        writeFile(original, MediaBench::midiOfSize(300));
        QTest::mouseClick(manager.pPreview, Qt::LeftButton);
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(fileBytes(copy.absoluteFilePath()), MediaBench::midiOfSize(300));
    }
};

// Makes a QApplication, which the widgets need, and runs the private slots. The moc include after
// it is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestMelodyWindows)
#include "tst_melody_windows.moc"
