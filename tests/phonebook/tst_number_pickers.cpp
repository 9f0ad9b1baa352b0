// The combo number picker as the editors open it from the main window,
// offscreen, against the simulated phone: the extended contact editor's
// picture buttons (an S65), the task and appointment editors' picture
// button and double-click in the text while the category is "Call" (an
// S65), and the reminder editor's "Call" category (an S45). Each time the
// user picks a number read from the phone, sees it in the editor's field
// and confirms; the item then stands in the phone with that number. Esc
// chooses nothing. Screenshots of the picker in English and German go to
// MARENTIX_SHOT_DIR (or the test's program folder).

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/ui/frm_riz.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "main_window_events.h"
#include "obex_fixture.h"
#include "organiser/organiser_items.h"
#include "organiser/ui/frm_appu.h"
#include "organiser/ui/frm_atti.h"
#include "organiser/ui/frm_prom.h"
#include "organiser/ui/organiser_editor.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_sel_num.h"
#include "phonebook_shots.h"
#include "phonesim/organiser_commands.h"
#include "phonesim/phone_file_system.h"
#include "phonesim/phonebook_commands.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sound_recorder.h"
#include "test_support.h"
#include "window_on_phone.h"
#include "window_shots.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

#include <functional>

using LinkFixture::Kind;

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 S65 = 22;

// A contact the simulated phone holds in its address book.
const QByteArray Bianchi = "BEGIN:VCARD\r\nVERSION:2.1\r\nX-IRMC-LUID:201\r\nN:Bianchi;Giulia\r\n"
                           "TEL;HOME:+390612345678\r\nTEL;CELL:+393389876543\r\nEND:VCARD\r\n";

QStringList entriesOf(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The entries of one of the phone's IrMC luid folders ("pb", "cal"), by name.
QMap<QString, QByteArray> luidFiles(PhoneSim::PhoneFileSystem &fs, const QString &store)
{
    QMap<QString, QByteArray> out;
    if (PhoneSim::PhoneFileSystem::Node *folder = fs.find({QStringLiteral("telecom"), store, QStringLiteral("luid")}))
        for (const auto &child : folder->children)
            if (child->name.endsWith(QLatin1String(".vcf")) || child->name.endsWith(QLatin1String(".vcs")))
                out.insert(child->name, child->data);
    return out;
}

// The one file of `after` that `before` did not have; empty otherwise.
QByteArray addedFile(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QByteArrayList added;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            added << it.value();
    return added.size() == 1 ? added.first() : QByteArray();
}

} // namespace

class tst_number_pickers : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;
    std::unique_ptr<ObexFixture::ModelPhoneOnLink> obexPhone;
    std::unique_ptr<LinkFixture::PhoneOnLink> slotPhone;

    void loadWindow(quint8 model, int language)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        Modulo1::InitGroupNames();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    // The simulated S65 with a contact in its address book, the main window
    // loaded and connected to it.
    void connectS65(int language = StringTable::English)
    {
        ObexFixture::reset(S65);
        AppSettings.Sound = 1;
        obexPhone = std::make_unique<ObexFixture::ModelPhoneOnLink>(Kind::Serial, QStringLiteral("s65"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, obexPhone->obex);
        PhoneSim::PhoneFileSystem &fs = obexPhone->obex.files();
        fs.addFile(fs.find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")}),
                   QStringLiteral("201.vcf"), Bianchi);
        loadWindow(S65, language);
        QVERIFY(obexPhone->open());
        Connected = true;
        LinkIdle = true;
    }

    // The simulated S45 with two SIM entries, the main window loaded and
    // connected to it.
    void connectS45()
    {
        slotPhone = std::make_unique<LinkFixture::PhoneOnLink>(Kind::Serial);
        PhoneSim::SimPhonebookMemory &sim = PhoneSim::phonebooksOf(slotPhone->phone).memory("SM");
        sim.entries.insert(1, {QStringLiteral("+393471234567"), 145, QStringLiteral("Marco Rossi")});
        sim.entries.insert(2, {QStringLiteral("0612345678"), 129, QStringLiteral("Ufficio Roma")});
        PhoneSim::reminderSlotsOf(slotPhone->phone).objects.clear();
        loadWindow(S45, StringTable::English);
        QVERIFY(slotPhone->open());
        Connected = true;
        LinkIdle = true;
    }

    // Runs `act` on the number picker once it shows, while `watch` lives;
    // `act` leaves it by its OK, Esc or close box (a picker still open
    // afterwards is closed). The flag says whether the picker showed.
    static std::shared_ptr<bool> whenPickerOpens(QObject *watch, const std::function<void(frmSelNum *)> &act)
    {
        auto opened = std::make_shared<bool>(false);
        TestSupport::whenModal<frmSelNum>(watch, [act, opened](frmSelNum *picker) {
            *opened = true;
            act(picker);
            if (auto *still = qobject_cast<frmSelNum *>(QApplication::activeModalWidget()))
                still->close();
        });
        return opened;
    }

    // The entry whose text holds `label`, chosen with the arrow keys, then OK.
    static void choose(frmSelNum *picker, const QString &label)
    {
        int wanted = -1;
        for (int i = 0; i < picker->cmbRub->count() && wanted < 0; ++i)
            if (picker->cmbRub->itemText(i).startsWith(label))
                wanted = i;
        QVERIFY2(wanted >= 0, qPrintable(entriesOf(picker->cmbRub).join(u'|')));
        picker->cmbRub->setFocus();
        while (picker->cmbRub->currentIndex() < wanted)
            QTest::keyClick(picker->cmbRub, Qt::Key_Down);
        while (picker->cmbRub->currentIndex() > wanted)
            QTest::keyClick(picker->cmbRub, Qt::Key_Up);
        QTest::mouseClick(picker->pOK, Qt::LeftButton);
    }

    // Runs `command` (a click or a menu action), which opens an editor and
    // waits for it; `act` works on the open editor (found by `find`), which
    // is cancelled afterwards if it is still open. True when it was open.
    template <class Editor>
    bool withEditor(const std::function<void()> &command, const std::function<Editor *()> &find,
                    const std::function<void(Editor *)> &act)
    {
        bool opened = false;
        QTimer::singleShot(0, this, [&] {
            Editor *e = find();
            if (!e)
                return;
            opened = true;
            act(e);
            if (QPointer<Editor> still = find(); still && still->isVisible())
                still->reject();
        });
        command();
        return opened;
    }

    // A click on the organiser's New button.
    std::function<void()> newButton()
    {
        return [this] { TestSupport::clickToolbar(w, QStringLiteral("pNuovoProm")); };
    }

    template <class Editor>
    static Editor *openOrganiserEditor()
    {
        return qobject_cast<Editor *>(OrganiserEditor::openEditor());
    }

private slots:
    void init()
    {
        OrganiserTable::resetForTests();
        TestSupport::startWindowsOnThePhone();
        AppSettings.Sound = 1;
        AppSettings.ShowCal = 0;
        Sound::InstallSoundFiles();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        sounds = std::make_unique<TestSupport::SoundRecorder>();
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        delete Forms::slot<frmRIz>().data();
        delete Forms::slot<frmAtti>().data();
        delete Forms::slot<frmAppu>().data();
        delete Forms::slot<frmProm>().data();
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        obexPhone.reset();
        slotPhone.reset();
        prompts.reset();
        sounds.reset();
        LinkFixture::resetLinkLayer();
    }

    void contactEditorPicksForTheBoxOfItsButton_data() { TestSupport::addShotLanguages(); }

    // Its mobile number's button offers the numbers read from the phone;
    // the contact chosen there goes into the mobile box and, with OK, into
    // the phone's address book.
    void contactEditorPicksForTheBoxOfItsButton()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        connectS65(language);
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        const qsizetype contacts = AddressBook.size();
        QVERIFY(contacts >= 1);
        const QMap<QString, QByteArray> before = luidFiles(obexPhone->obex.files(), QStringLiteral("pb"));

        QStringList offered;
        QString mobile, home, title;
        bool pickerOpened = false;
        QAction *addContact = w->menuItem(QStringLiteral("mnuRubNuovo"));
        QVERIFY(addContact->isEnabled());
        const bool opened = withEditor<frmRIz>(
            [addContact] { addContact->trigger(); }, [] { return Forms::slot<frmRIz>().data(); }, [&](frmRIz *e) {
                QVERIFY(e->pickNum[2]->isEnabled());
                QTest::keyClicks(e->txtCognome, QStringLiteral("Verdi"));
                QObject watch;
                const auto shown = whenPickerOpens(&watch, [&](frmSelNum *picker) {
                    title = picker->windowTitle();
                    offered = entriesOf(picker->cmbRub);
                    QVERIFY(PhonebookShots::save(picker, QStringLiteral("frmSelNum-contact-%1.png").arg(suffix)));
                    // Its list open: the numbers line up.
                    picker->cmbRub->showPopup();
                    QVERIFY(PhonebookShots::save(picker->cmbRub->view()->window(),
                                                 QStringLiteral("frmSelNum-list-%1.png").arg(suffix)));
                    picker->cmbRub->hidePopup();
                    choose(picker, QStringLiteral("Bianchi Giulia (") + Txt(147));
                });
                QTest::mouseClick(e->pickNum[2], Qt::LeftButton);
                pickerOpened = *shown;
                mobile = e->txtNumCell->text();
                home = e->txtNumCasa->text();
                QTest::mouseClick(e->pOK, Qt::LeftButton);
            });
        QVERIFY(opened);
        QVERIFY(pickerOpened);
        QCOMPARE(title, Txt(35));
        // The contact's home and mobile numbers, lined up in 50 characters.
        const QString homeEntry = QStringLiteral("Bianchi Giulia").leftJustified(50 - 13) + QStringLiteral("+390612345678");
        const QString mobileEntry =
            (QStringLiteral("Bianchi Giulia (") + Txt(147) + u')').leftJustified(50 - 13) + QStringLiteral("+393389876543");
        QVERIFY2(offered.contains(homeEntry), qPrintable(offered.join(u'|')));
        QCOMPARE(offered.indexOf(mobileEntry), offered.indexOf(homeEntry) + 1);
        QCOMPARE(mobile, QStringLiteral("+393389876543"));
        QVERIFY(home.isEmpty());

        // The new contact is in the phone with the number chosen.
        const QByteArray added = addedFile(before, luidFiles(obexPhone->obex.files(), QStringLiteral("pb")));
        QVERIFY2(added.contains("Verdi"), added.constData());
        QVERIFY2(added.contains("TEL;CELL:+393389876543\r\n"), added.constData());
        QCOMPARE(AddressBook.size(), contacts + 1);
        QCOMPARE(AddressBook.last().NumCell, QStringLiteral("+393389876543"));
    }

    // The task editor: the picture button shows with the category "Call";
    // the number chosen becomes the task's text in the phone.
    void taskTextPickedByItsButton()
    {
        connectS65();
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        TestSupport::clickNode(w, QStringLiteral("ORG_ATT"));
        const QMap<QString, QByteArray> before = luidFiles(obexPhone->obex.files(), QStringLiteral("cal"));
        bool buttonHidden = false, buttonShown = false;
        QString text;
        withEditor<frmAtti>(newButton(), &openOrganiserEditor<frmAtti>, [&](frmAtti *e) {
            buttonHidden = !e->pickNum->isVisible();
            QTest::mouseClick(e->optCat[2], Qt::LeftButton);
            buttonShown = e->pickNum->isVisible() && e->pickNum->isEnabled();
            QObject watch;
            whenPickerOpens(&watch, [&](frmSelNum *picker) { choose(picker, QStringLiteral("Bianchi Giulia (")); });
            QTest::mouseClick(e->pickNum, Qt::LeftButton);
            text = e->txtTesto->text();
            QTest::mouseClick(e->pOK, Qt::LeftButton);
        });
        QVERIFY(buttonHidden);
        QVERIFY(buttonShown);
        QCOMPARE(text, QStringLiteral("+393389876543"));
        const QByteArray object = addedFile(before, luidFiles(obexPhone->obex.files(), QStringLiteral("cal")));
        QVERIFY2(object.contains("BEGIN:VTODO"), object.constData());
        QVERIFY2(object.contains("SUMMARY:+393389876543\r\n"), object.constData());
    }

    // The appointment editor: a double-click in the text while the
    // category is "Call" opens the picker; with another category it does not.
    void appointmentTextPickedByDoubleClick()
    {
        connectS65();
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        TestSupport::clickNode(w, QStringLiteral("ORG_APP"));
        const QMap<QString, QByteArray> before = luidFiles(obexPhone->obex.files(), QStringLiteral("cal"));
        bool openedOnMemo = true;
        QString text;
        withEditor<frmAppu>(newButton(), &openOrganiserEditor<frmAppu>, [&](frmAppu *e) {
            // A memo: the double-click only selects.
            {
                QObject watch;
                const auto onMemo = whenPickerOpens(&watch, [](frmSelNum *) {});
                QTest::mouseDClick(e->txtTesto, Qt::LeftButton);
                QTest::qWait(50);
                openedOnMemo = *onMemo;
            }
            QTest::mouseClick(e->optCat[2], Qt::LeftButton);
            QObject watch;
            whenPickerOpens(&watch, [&](frmSelNum *picker) { choose(picker, QStringLiteral("Bianchi Giulia ")); });
            QTest::mouseDClick(e->txtTesto, Qt::LeftButton);
            text = e->txtTesto->text();
            QTest::mouseClick(e->pOK, Qt::LeftButton);
        });
        QVERIFY(!openedOnMemo);
        QCOMPARE(text, QStringLiteral("+390612345678"));
        const QByteArray object = addedFile(before, luidFiles(obexPhone->obex.files(), QStringLiteral("cal")));
        QVERIFY2(object.contains("BEGIN:VEVENT"), object.constData());
        QVERIFY2(object.contains("SUMMARY:+390612345678\r\n"), object.constData());
    }

    // The reminder editor of the slot phones: choosing "Call" in the open
    // editor opens the picker at once; the SIM number chosen is written
    // into the reminder's slot. Esc first leaves the text as it was.
    void reminderCallPicksFromTheSim()
    {
        connectS45();
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);
        TestSupport::clickNode(w, QStringLiteral("CAL"));
        QString afterEsc, text;
        bool escOpened = false;
        withEditor<frmProm>(newButton(), &openOrganiserEditor<frmProm>, [&](frmProm *e) {
            QTest::keyClicks(e->txtTesto, QStringLiteral("Call back"));
            {
                QObject watch;
                const auto esc = whenPickerOpens(&watch, [](frmSelNum *picker) { QTest::keyClick(picker, Qt::Key_Escape); });
                QTest::mouseClick(e->optCat[2], Qt::LeftButton);
                escOpened = *esc;
            }
            afterEsc = e->txtTesto->text();
            QObject watch;
            whenPickerOpens(&watch, [&](frmSelNum *picker) { choose(picker, QStringLiteral("Ufficio Roma")); });
            QTest::mouseDClick(e->txtTesto, Qt::LeftButton);
            text = e->txtTesto->text();
            QTest::mouseClick(e->pOK, Qt::LeftButton);
        });
        QVERIFY(escOpened);
        QCOMPARE(afterEsc, QStringLiteral("Call back"));
        QCOMPARE(text, QStringLiteral("0612345678"));
        const QMap<int, QByteArray> stored = PhoneSim::reminderSlotsOf(slotPhone->phone).objects;
        QCOMPARE(stored.size(), 1);
        QVERIFY2(stored.first().contains("DESCRIPTION:0612345678\r\n"), stored.first().constData());
        QVERIFY2(stored.first().contains("CATEGORIES:PHONE CALL\r\n"), stored.first().constData());
    }
};

QTEST_MAIN(tst_number_pickers)
#include "tst_number_pickers.moc"
