// Putting the program's phonebook into the phone through the send dialog
// ("Put phonebook in phone"), opened from the toolbar of the merged
// phonebook page and answered with clicks, against the simulated S45 and
// S55: the complete overwrite tells the entries it could not send (at
// locations the phone does not have), adding tells the entries the phone
// refused and goes on with the others, and the complete overwrite of the
// S55's address book deletes the phone's whole book and writes every
// contact again, a refusal and a cut link included; a phonebook file of
// Greek, Cyrillic and Polish names put in with complete overwrite; the
// contacts other programs export imported through the import windows and
// put into the SIM of the S45 and the S55, a refused one named with why,
// an export with a photo on every contact among them; Google's and
// Outlook's CSV exports and a CSV with gaps imported into the S45's SIM
// and address book and put into the phone, and Apple's export with photos
// into its address book. Afterwards the phone holds what the program held,
// or the user is told
// what it does not hold.

#include "obex_fixture.h"
#include "phonebook_shots.h"

#include "addressbook/address_book.h"
#include "addressbook/address_book_page.h"
#include "addressbook/caller_groups.h"
#include "addressbook/contact_form_hooks.h"
#include "addressbook/vcard_codec.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "addressbook/card_fields.h"
#include "files/import_export/card_files.h"
#include "files/import_export/import_files.h"
#include "files/import_export/phonebook_import.h"
#include "files/import_export/ui/frm_imp_rub.h"
#include "files/import_export/ui/frm_imp_rub_ind.h"
#include "files/import_export/ui/frm_pre_imp_rub_ind.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "obex/obex_state.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_transfer.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "sms/sms_table.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/phonebook_commands.h"
#include "platform/app_paths.h"
#include "platform/com_ports.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/feature_command.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "address_book_exports.h"
#include "contact_fields.h"
#include "corpus_contacts.h"
#include "import_windows.h"
#include "main_window_events.h"
#include "test_support.h"
#include "window_on_phone.h"
#include "written_numbers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>

#include <algorithm>

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 S55 = 11;
constexpr quint8 S65 = 22;

struct SimEntry {
    QString number;
    QString name;
};

void setEntry(int memory, int location, const QString &name, const QString &number)
{
    PhonebookEntry &e = Phonebooks[memory][location];
    e.Pos = QString::number(location);
    e.Nome = name;
    e.Numero = number;
}

// The names of the cards a phone's address book holds, by luid.
QMap<QString, QString> namesOnPhone(PhoneSim::PhoneFileSystem::Node *folder)
{
    QMap<QString, QString> names;
    for (const auto &child : folder->children)
        if (child->name.endsWith(QLatin1String(".vcf")))
            names.insert(child->name.chopped(4), VCard::parse(QString::fromLatin1(child->data), 0).entry.Cognome);
    return names;
}

// The contacts a phone's address book holds, each as "name|home|work|mobile|group".
QStringList contactsOnPhone(PhoneSim::PhoneFileSystem::Node *folder)
{
    QStringList contacts;
    for (const auto &child : folder->children) {
        if (!child->name.endsWith(QLatin1String(".vcf")))
            continue;
        const AddressBookEntry c = VCard::parse(QString::fromLatin1(child->data), 0).entry;
        contacts << QStringList{Modulo1::DisplayNameOf(c), c.NumCasa, c.NumLavoro, c.NumCell, c.NomeGruppo}.join(u'|');
    }
    contacts.sort();
    return contacts;
}

// The address-book page's contact rows (the first row of each contact), by name.
QStringList listedContacts(const frmMain *w)
{
    QStringList names;
    for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
        if (w->List1->topLevelItem(i)->data(0, AddressBookPage::OwnRowRole).toBool())
            names << w->List1->topLevelItem(i)->text(0);
    names.sort();
    return names;
}

} // namespace

class tst_phonebook_sending : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<LinkFixture::PhoneOnLink> s45;
    std::unique_ptr<ObexFixture::ModelPhoneOnLink> s55;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    void load(quint8 model) { w = TestSupport::showMainWindow(model); }

    // The send dialog from the merged page's toolbar, or from the
    // address-book page's menu item "Put Phonebook": `box` ticked,
    // `option` chosen, OK.
    enum class From { MergedPage, AddressBookPage };
    void send(int box, int option, const QString &shot = QString(), From from = From::MergedPage)
    {
        TestSupport::clickNode(w, from == From::MergedPage ? QStringLiteral("RUB") : QStringLiteral("RUB_MMC"));
        bool ticked = false;
        TestSupport::whenModal<frmInviaRub>(this, [box, option, shot, &ticked](frmInviaRub *dialog) {
            QTest::mouseClick(dialog->optX[size_t(option)], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->optX[size_t(option)]));
            ticked = dialog->Check1[size_t(box)]->isEnabled();
            if (!ticked) {
                dialog->pAnnulla->click();
                return;
            }
            QTest::mouseClick(dialog->Check1[size_t(box)], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->Check1[size_t(box)]));
            if (!shot.isEmpty())
                QVERIFY(PhonebookShots::save(dialog, shot));
            QTest::mouseClick(dialog->pOk, Qt::LeftButton);
        });
        if (from == From::MergedPage) {
            TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
        } else {
            QAction *item = w->menuItem(QStringLiteral("mnuRubInvia"));
            QVERIFY(item->isEnabled());
            item->trigger();
        }
        QVERIFY2(ticked, "the memory is offered");
    }

    PhoneSim::SimPhonebookMemory &simMemory(const char *code)
    {
        return PhoneSim::phonebooksOf(s45->phone).memory(code);
    }

    // The S45 connected, its SIM of ten locations (numbers of up to 20
    // characters) holding `held`; with `refuseTwo` it answers the write of
    // location 2 with a plain ERROR. The program's SIM phonebook, as a
    // file gives it, is loaded with the same limits and no entry yet.
    bool connectS45WithSimOfTen(const QMap<int, PhoneSim::SimPhonebookEntry> &held, bool refuseTwo)
    {
        if (!connectS45())
            return false;
        PhoneSim::SimPhonebookMemory &phoneSim = simMemory("SM");
        phoneSim.capacity = 10;
        phoneSim.maxNumberLen = 20;
        phoneSim.entries = held;
        if (refuseTwo)
            s45->phone.script("AT+CPBW=2,", "\r\nERROR\r\n", 1, PhoneSim::Phone::Match::Prefix);
        PbLoaded[MemorySim] = true;
        PbCapacity[MemorySim] = 10;
        PbMaxNumberLen[MemorySim] = 20;
        return true;
    }

    // What the S45's SIM holds: "name|number" for each used location, in order.
    QStringList simEntries()
    {
        QStringList out;
        for (const PhoneSim::SimPhonebookEntry &e : simMemory("SM").entries)
            out << e.name + u'|' + e.number;
        return out;
    }

    std::unique_ptr<ObexFixture::ModelPhoneOnLink> s65;
    // The wait window's message as each contact's card reached the phone.
    QStringList messagesAtPuts;

    // The S65 connected, the main window in `language`; every put of a
    // card into its address book notes the wait window's message.
    bool connectS65(int language)
    {
        ObexFixture::reset(S65);
        s65 = std::make_unique<ObexFixture::ModelPhoneOnLink>(LinkFixture::Kind::Serial, QStringLiteral("s65"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, s65->obex);
        w = TestSupport::showMainWindow(S65, language);
        if (!s65->open())
            return false;
        Connected = true;
        LinkIdle = true;
        messagesAtPuts.clear();
        s65->obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                            [this](const QByteArray &r) {
                                if (quint8(r.at(0)) == 0x02 && r.contains("BEGIN:VCARD"))
                                    messagesAtPuts << WaitWindow::Message();
                                return false;
                            },
                            -1, QByteArray()});
        return true;
    }

    // A message the user read, shown in a box of the window's language, saved for a look.
    static void saveNote(const QString &text, const QString &name)
    {
        QMessageBox box(QMessageBox::Information, Modulo1::AppName(), text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(PhonebookShots::save(&box, name));
    }

    PhoneSim::PhoneFileSystem::Node *s65Book()
    {
        return s65->obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
    }

    // `file` of the corpus in a folder of its own (a vCard file), or by
    // itself in the program folder; its path.
    QString corpusCopy(const QString &file)
    {
        const QString source = TestSupport::sourceFile(file);
        if (!file.endsWith(QLatin1String(".vcf"))) {
            const QString path = AppPaths::programFile(QFileInfo(file).fileName());
            QFile::remove(path);
            return QFile::copy(source, path) ? path : QString();
        }
        const QString folder = AppPaths::programFile(QStringLiteral("cards"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return QFile::copy(source, folder + u'/' + QFileInfo(file).fileName()) ? folder : QString();
    }

    bool connectS45()
    {
        load(S45);
        s45 = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        if (!s45->open())
            return false;
        Connected = true;
        LinkIdle = true;
        return true;
    }

private slots:
    void init()
    {
        TestSupport::startWindowsOnThePhone();
        Sound::InstallSoundFiles();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        prompts.reset();
        s45.reset();
        s55.reset();
        s65.reset();
        LinkFixture::resetLinkLayer();
        ComPorts::resetForTests();
        // The phonebooks and their working copy are not left to the next test.
        PhonebookStore::resetForTests();
        QFile::remove(AppPaths::programFile(QStringLiteral("tmp.rub")));
    }

    // A phonebook file of a phone with 250 locations put into one with
    // 100: the entries at 120 and 250 cannot go, and the user is told so.
    void overwriteTellsTheEntriesBeyondThePhonesLastLocation()
    {
        QVERIFY(connectS45());
        QCOMPARE(simMemory("ME").capacity, 100);
        simMemory("ME").entries.insert(7, {QStringLiteral("+397"), 129, QStringLiteral("Old")});
        PbLoaded[MemoryPhone] = true;
        PbCapacity[MemoryPhone] = 250;
        setEntry(MemoryPhone, 1, QStringLiteral("Anna"), QStringLiteral("+391"));
        setEntry(MemoryPhone, 100, QStringLiteral("Bruno"), QStringLiteral("+39100"));
        setEntry(MemoryPhone, 120, QStringLiteral("Carla"), QStringLiteral("+39120"));
        setEntry(MemoryPhone, 250, QStringLiteral("Dario"), QStringLiteral("+39250"));

        send(2, 0);

        const QString phone = PbMemoryNames.value(MemoryPhone);
        QCOMPARE(prompts->messages(),
                 QStringList{QStringLiteral("Phonebook put into the phone only in part: 2 of 4 entries written.\r\n\r\n"
                                            "These entries were not put into the phone:\r\n"
                                            "[%1 120] Carla: +39120 (beyond the phone's last location)\r\n"
                                            "[%1 250] Dario: +39250 (beyond the phone's last location)")
                                 .arg(phone)});
        QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Critical);
        const PhoneSim::SimPhonebookMemory &me = simMemory("ME");
        QCOMPARE(me.entries.keys(), (QList<int>{1, 100}));
        QCOMPARE(me.entries.value(100).name, QStringLiteral("Bruno"));
    }

    // A phonebook file put into the phone keeps every name: the phone's
    // phonebooks are read (the program keeps them in its working copy
    // "tmp.rub"), a copy of that file is opened in a later run started
    // without the phone, the phone is connected and the file is put into
    // its SIM and phone memory with complete overwrite. Every name arrives
    // as it was, and no "?" goes out on the wire.
    void overwriteFromAFileKeepsEveryName()
    {
        const QMap<QString, QMap<int, SimEntry>> names = {
            {QStringLiteral("SM"),
             {{6, {u"+306912345678"_qs, u"\u039D\u03AF\u03BA\u03BF\u03C2 \u03A0\u03B1\u03C0\u03C0\u03AC\u03C2"_qs}},
              {7, {u"+74951234567"_qs, u"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432"_qs}},
              {8, {u"+39061234"_qs, u"Preis 5\u20AC"_qs}}}},
            {QStringLiteral("ME"),
             {{4, {u"+302101234567"_qs, u"\u0393\u03B9\u03CE\u03C1\u03B3\u03BF\u03C2 \u039B\u03AC\u03BC\u03C0\u03C1\u03BF\u03C5"_qs}},
              {15, {u"+48221234567"_qs, u"Zbigniew \u0141ukasik"_qs}},
              {16, {u"+39062"_qs, u"c:\\dir"_qs}}}},
        };
        QVERIFY(connectS45());
        for (const QString &code : names.keys()) {
            simMemory(code.toLatin1().constData()).maxNameLen = 20;
            for (auto e = names[code].cbegin(); e != names[code].cend(); ++e)
                simMemory(code.toLatin1().constData()).entries.insert(
                    e.key(), {e->number, e->number.startsWith(u'+') ? 145 : 129, e->name});
        }
        // The phone's phonebooks read whole: the working copy is written.
        for (const QString &node : {u"RUB_SIM"_qs, u"RUB_SIMSP"_qs, u"RUB_TEL"_qs, u"RUB_PER"_qs})
            TestSupport::clickNode(w, node);
        const QString working = AppPaths::programFile(u"tmp.rub"_qs);
        QVERIFY(QFile::exists(working));
        const QString copy = AppPaths::programFile(u"phonebook copy.rub"_qs);
        QVERIFY(QFile::copy(working, copy));

        // A later run, started without the phone, opens the copy.
        delete Forms::slot<frmMain>().data();
        s45.reset();
        LinkFixture::resetLinkLayer();
        PhonebookStore::resetForTests();
        Connected = false;
        load(S45);
        w->Espandi(u"RUB"_qs);
        prompts->paths << copy;
        w->runCommand(Shell::command(Command::ApriRubrica));
        QCOMPARE(prompts->messages(), QStringList{Txt(262) + u"\n"_qs + Txt(263)});
        prompts->shown.clear();

        // The phone connected, holding something else now; the file put in.
        s45 = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(s45->open());
        Connected = true;
        LinkIdle = true;
        for (const QString &code : names.keys()) {
            simMemory(code.toLatin1().constData()).maxNameLen = 20;
            simMemory(code.toLatin1().constData()).entries.insert(6, {u"+391"_qs, 129, u"Other"_qs});
        }
        LinkFixture::SentLog wire(s45->phone);
        w->toolbarButton(u"pInviaRub"_qs)->setEnabled(true);
        send(0, 0);
        send(2, 0);
        // Each overwrite ends with its message.
        QCOMPARE(prompts->messages(), (QStringList{PhonebookTransfer::overwrittenText(MaskSim),
                                                   PhonebookTransfer::overwrittenText(MaskPhone)}));

        for (const QString &code : names.keys()) {
            const PhoneSim::SimPhonebookMemory &memory = simMemory(code.toLatin1().constData());
            QCOMPARE(memory.entries.keys(), names[code].keys());
            for (auto e = names[code].cbegin(); e != names[code].cend(); ++e) {
                QCOMPARE(memory.entries.value(e.key()).name, e->name);
                QCOMPARE(memory.entries.value(e.key()).number, e->number);
            }
        }
        const QStringList writes = wire.lines().filter(u"AT+CPBW="_qs);
        QVERIFY(writes.size() >= 6);
        for (const QString &line : writes) {
            QVERIFY2(!line.contains(u"\\3F"_qs, Qt::CaseInsensitive), qPrintable(line));
            QVERIFY2(!line.contains(u"003F"_qs, Qt::CaseInsensitive), qPrintable(line));
        }
    }

    void fileOpenedRightAfterConnecting_data()
    {
        QTest::addColumn<QString>("savedFrom");   // the node the file was saved from
        QTest::newRow("all phonebooks") << QStringLiteral("RUB");
        QTest::newRow("the SIM phonebook alone") << QStringLiteral("RUB_SIM");
    }

    // Connect, read nothing, open a phonebook file the program saved, put
    // it into the phone: the file opens as it opens without the phone, the
    // send command is offered, and the phone's SIM then holds the file's
    // entries.
    void fileOpenedRightAfterConnecting()
    {
        QFETCH(QString, savedFrom);
        // A run without the phone saves the SIM phonebook it holds.
        load(S45);
        PbLoaded.fill(true);
        for (int m = 0; m < PbMemoryCount; ++m)
            PbCapacity[m] = 10;
        setEntry(MemorySim, 1, u"Anna"_qs, u"+391111"_qs);
        setEntry(MemorySim, 4, u"Bruno"_qs, u"+394444"_qs);
        PbUsed[MemorySim] = 2;
        SmscNumber = u"+393401234567"_qs;
        const QString file = AppPaths::programFile(u"a1.rub"_qs);
        TestSupport::clickNode(w, savedFrom);
        prompts->paths << file;
        w->menuItem(u"mnuRubSalvaF"_qs)->trigger();
        QVERIFY(QFile::exists(file));
        delete Forms::slot<frmMain>().data();
        PhonebookStore::resetForTests();
        prompts->shown.clear();

        // A later run connects to the phone with the connect command.
        s45 = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        s45->phone.setEcho(true);
        simMemory("SM").entries.insert(7, {u"+397"_qs, 129, u"Old"_qs});
        ComPorts::setDevicePath(3, s45->pty->slavePath());
        Modulo1::SaveAppSetting(SettingsKeys::Config, u"Porta"_qs, u"3"_qs);
        AppSettings.Speed = 3;
        ConnectHandshake::setStepIntervalMsForTests(30);
        load(S45);
        w->Connetti();
        QVERIFY(QTest::qWaitFor(
            [this] { return !w->TimerEcho->isActive() && !w->TimerGetT->isActive() && !HandshakeBusy; }, 10000));
        QVERIFY(Connected);
        QVERIFY(!PbLoaded[MemorySim]);

        prompts->paths << file;
        w->menuItem(u"mnuRubApriF"_qs)->trigger();
        QCOMPARE(prompts->messages(), QStringList{Txt(262) + u"\n"_qs + Txt(263)});
        QCOMPARE(Phonebooks[MemorySim][4].Nome, u"Bruno"_qs);
        QVERIFY(w->toolbarButton(u"pInviaRub"_qs)->isEnabled());
        prompts->shown.clear();

        send(0, 0);
        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskSim)});
        const PhoneSim::SimPhonebookMemory &sim = simMemory("SM");
        QCOMPARE(sim.entries.keys(), (QList<int>{1, 4}));
        QCOMPARE(sim.entries.value(1).name, u"Anna"_qs);
        QCOMPARE(sim.entries.value(4).number, u"+394444"_qs);
    }

    // The usual "export all" file of another program, three vCard 3.0
    // cards, imported into the SIM phonebook through the import windows
    // and put into the phone with complete overwrite: the phone holds
    // Anna, Bruno and Gino, each with their own number.
    void cardsOfOneFileReachThePhoneEachWithItsNumber()
    {
        QVERIFY(connectS45());
        simMemory("SM").entries.clear();
        simMemory("SM").entries.insert(1, {QStringLiteral("+390000"), 145, QStringLiteral("Old")});
        // The SIM read: the import fills the locations after Old's.
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);
        QCOMPARE(w->List1->topLevelItemCount(), 1);

        const QString folder = AppPaths::programFile(QStringLiteral("export all"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/cards/export-all-3.0.vcf")),
                            folder + QStringLiteral("/contacts.vcf")));
        QStringList rows;
        QVERIFY(TestSupport::importVCardFolder<frmImpRub>(this, w, folder, TestSupport::ImportToSim, [&](frmImpRub *window) {
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i)
                rows << window->Lista->topLevelItem(i)->text(0) + u'=' + window->Lista->topLevelItem(i)->text(1);
        }));
        QCOMPARE(rows, (QStringList{"Anna Alfa=+391111", "Bruno Beta=+392222", "Gino Gamma=+393333"}));
        prompts->shown.clear();

        send(0, 0);

        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskSim)});
        QMap<int, QString> onPhone;
        for (auto e = simMemory("SM").entries.cbegin(); e != simMemory("SM").entries.cend(); ++e)
            onPhone.insert(e.key(), e->name + u'|' + e->number);
        QCOMPARE(onPhone, (QMap<int, QString>{{1, "Old|+390000"}, {2, "Anna Alfa|+391111"}, {3, "Bruno Beta|+392222"},
                                              {4, "Gino Gamma|+393333"}}));
    }

    // What contact programs export (Apple's "export all", Google's and
    // Android's cards: numbers with blanks, dashes, parentheses and tel:
    // URIs, long names, a company card) imported into the SIM through the
    // import windows, then put into the phone as a user does, on the S45
    // and the S55. The list shows the names shortened to the SIM and why a
    // row starts unticked, an extension goes after the phone's pause, with
    // its note; the SIM then holds every number dialable and every name
    // within its 14 characters. A number too long for the SIM, ticked by
    // hand, is refused by the phone: the user is told which entry and why,
    // and it stays in the program's phonebook.
    void contactsOfOtherProgramsReachTheSim_data()
    {
        QTest::addColumn<quint8>("model");
        QTest::addColumn<int>("option");
        QTest::newRow("S45, complete overwrite") << S45 << 0;
        QTest::newRow("S45, only new numbers") << S45 << 2;
        QTest::newRow("S55, complete overwrite") << S55 << 0;
    }

    void contactsOfOtherProgramsReachTheSim()
    {
        QFETCH(quint8, model);
        QFETCH(int, option);
        PhoneSim::Phone *phone = nullptr;
        if (model == S45) {
            QVERIFY(connectS45());
            phone = &s45->phone;
        } else {
            ObexFixture::reset(S55);
            s55 = std::make_unique<ObexFixture::ModelPhoneOnLink>(LinkFixture::Kind::Serial, QStringLiteral("s55"));
            ObexFixture::installServices();
            ObexFixture::scaleWaits(0.02, s55->obex);
            load(S55);
            QVERIFY(s55->open());
            Connected = true;
            LinkIdle = true;
            phone = &s55->phone;
        }
        PhoneSim::SimPhonebookMemory &sim = PhoneSim::phonebooksOf(*phone).memory("SM");
        sim.maxNameLen = 14;
        sim.maxNumberLen = 20;
        sim.entries.clear();
        sim.entries.insert(1, {QStringLiteral("+390000"), 145, QStringLiteral("Old")});
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);

        const QString folder = AppPaths::programFile(QStringLiteral("contacts"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QDir corpus(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/contacts")));
        for (const QString &name : corpus.entryList(QDir::Files))
            QVERIFY(QFile::copy(corpus.filePath(name), folder + u'/' + name));
        QStringList rows;
        QVERIFY(TestSupport::importVCardFolder<frmImpRub>(this, w, folder, TestSupport::ImportToSim, [&](frmImpRub *window) {
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = window->Lista->topLevelItem(i);
                rows << row->text(0) + u'=' + row->text(1) + (row->checkState(0) == Qt::Checked ? QStringLiteral(" ticked") : QString())
                        + (row->text(2).isEmpty() ? QString() : QStringLiteral(" | ") + row->text(2));
            }
            if (model == S45 && option == 0)
                QVERIFY(PhonebookShots::save(window, QStringLiteral("frmImpRub-reasons-en.png")));
            // The number too long for the SIM is ticked by hand.
            QTreeWidgetItem *tooLong = window->Lista->topLevelItem(8);
            QStyleOptionViewItem box;
            box.initFrom(window->Lista->viewport());
            box.rect = window->Lista->visualItemRect(tooLong);
            box.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
            const QRect indicator = window->Lista->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, window->Lista);
            QTest::mouseClick(window->Lista->viewport(), Qt::LeftButton, {}, indicator.center());
            QCOMPARE(tooLong->checkState(0), Qt::Checked);
        }));
        const QString shortened = QStringLiteral("Name shortened to 14 characters (was: %1)");
        QCOMPARE(rows, (QStringList{"Neri Paolo=+393401112222 ticked",
                                    "Dott. Giovanni=+393337654321 ticked | " + shortened.arg("Dott. Giovanni Ferrari"),
                                    "Dott. Giov (2)=+390212345678 ticked | " + shortened.arg("Dott. Giovanni Ferrari (2)"),
                                    "Maria Rossi=+393475550101 ticked",
                                    "Maria Ross (2)=+39065551234 ticked | " + shortened.arg("Maria Rossi (2)"),
                                    "Luca Bianchi=+39025550000P12 ticked | +39 02 555 0000 ext. 12 \u2192 +39025550000P12 "
                                    "(the extension dialled after a pause)",
                                    "Pizzeria Da Gi=0738995174 ticked | " + shortened.arg("Pizzeria Da Gino"),
                                    "Verdi Emma=+61412345678 ticked",
                                    "Verdi Emma (2)=00390644445555666677778888 | The number has 26 characters, this phonebook holds 20"}));
        QCOMPARE(prompts->messages().size(), 1);
        QCOMPARE(prompts->messages().first(),
                 QStringLiteral("Imported entries: 9 of 9\n\nThey are in the program only: the phone receives them with "
                                "\u201cPut phonebook in phone\u201d."));
        prompts->shown.clear();

        send(0, option);

        // The phone holds every entry but the refused one, dialable and within the SIM's names.
        QStringList onPhone;
        for (auto e = sim.entries.cbegin(); e != sim.entries.cend(); ++e) {
            QVERIFY2(!Modulo1::CleanNumberForPhone(e->number).refused(), qPrintable(e->number));
            QVERIFY2(e->name.size() <= 14, qPrintable(e->name));
            onPhone << e->name + u'|' + e->number;
        }
        QCOMPARE(onPhone, (QStringList{"Old|+390000", "Neri Paolo|+393401112222", "Dott. Giovanni|+393337654321",
                                       "Dott. Giov (2)|+390212345678", "Maria Rossi|+393475550101",
                                       "Maria Ross (2)|+39065551234", "Luca Bianchi|+39025550000P12", "Pizzeria Da Gi|0738995174",
                                       "Verdi Emma|+61412345678"}));
        // The refused entry is named with why (the import list still offers
        // it, to be mended and put again).
        QCOMPARE(prompts->messages().size(), 1);
        QVERIFY2(prompts->messages().first().contains(
                     QStringLiteral("Verdi Emma (2): 00390644445555666677778888 (the number has 26 characters, this phonebook holds 20)")),
                 qPrintable(prompts->messages().first()));
        QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Critical);
        // It takes no location of the phone's in the table, which shows
        // what the phone holds; the adding transfer keeps it in the table
        // after them, as not in the phone, and says so.
        QStringList inTable;
        for (int location = 1; location <= PbMaxLocations; ++location)
            if (!Phonebooks[MemorySim][location].Pos.isEmpty())
                inTable << Phonebooks[MemorySim][location].Nome + u'|' + Phonebooks[MemorySim][location].Numero;
        if (option == 2) {
            QVERIFY(prompts->messages().first().endsWith(Txt(1651).arg(1)));
            QCOMPARE(inTable.takeLast(), QStringLiteral("Verdi Emma (2)|00390644445555666677778888"));
        }
        QCOMPARE(inTable, onPhone);
    }

    // The table of numbers as people write them (written_numbers.h), one
    // contact each, in an LDIF file and in a folder of vCards, imported
    // into the S45's SIM through the import windows and put into the phone:
    // the list shows each number as it will go with its note, the numbers
    // no phone dials unticked with why; the SIM then holds every other
    // number exactly as the table says, and nothing of the refused ones.
    void numbersAsPeopleWriteThemReachTheSim_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("LDIF") << int(TestSupport::ImportLdif);
        QTest::newRow("vCard folder") << int(TestSupport::ImportVCard);
    }
    void numbersAsPeopleWriteThemReachTheSim()
    {
        QFETCH(int, format);
        QVERIFY(connectS45());
        simMemory("SM").maxNumberLen = 20;
        simMemory("SM").entries.clear();
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);

        const QList<WrittenNumbers::Row> table = WrittenNumbers::rows();
        const QString source = AppPaths::programFile(format == TestSupport::ImportLdif ? u"numbers.ldif"_qs : u"numbers"_qs);
        QDir(source).removeRecursively();
        QFile::remove(source);
        QByteArray ldif;
        if (format == TestSupport::ImportVCard)
            QVERIFY(QDir().mkpath(source));
        QStringList expectedRows, expectedOnPhone;
        for (int i = 0; i < table.size(); ++i) {
            const WrittenNumbers::Row &row = table.at(i);
            const QString name = QStringLiteral("n%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            if (format == TestSupport::ImportLdif) {
                // Every value in base64, as its invisible marks and other scripts ask.
                ldif += "dn: cn=" + name.toUtf8() + "\ncn: " + name.toUtf8() + "\ntelephonenumber:: " + row.written.toUtf8().toBase64()
                    + "\n\n";
            } else {
                QFile card(source + u'/' + name + QStringLiteral(".vcf"));
                QVERIFY(card.open(QIODevice::WriteOnly));
                // A tel: URI as vCard 4.0 writes one; anything else as a 3.0 card's text.
                const bool uri = row.written.startsWith(u"tel:", Qt::CaseInsensitive);
                QString value = row.written;
                if (!uri)
                    value.replace(u',', QStringLiteral("\\,")).replace(u';', QStringLiteral("\\;"));
                card.write((QStringLiteral("BEGIN:VCARD\r\nVERSION:%1\r\nFN:%2\r\nTEL%3:%4\r\nEND:VCARD\r\n")
                                .arg(uri ? u"4.0"_qs : u"3.0"_qs, name, uri ? u";VALUE=uri"_qs : QString(), value))
                               .toUtf8());
            }
            // A refusal's note begins a text of its own: a capital letter.
            const QString note = row.refused && !row.note.isEmpty() ? row.note.at(0).toUpper() + row.note.mid(1) : row.note;
            expectedRows << name + u'=' + row.number + (row.refused ? QString() : QStringLiteral(" ticked"))
                    + (note.isEmpty() ? QString() : QStringLiteral(" | ") + note);
            if (!row.refused)
                expectedOnPhone << name + u'|' + row.number;
        }
        if (format == TestSupport::ImportLdif) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ldif);
        }

        QStringList rows;
        QVERIFY(TestSupport::importFile<frmImpRub>(this, w, source, format, TestSupport::ImportToSim, [&](frmImpRub *window) {
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = window->Lista->topLevelItem(i);
                rows << row->text(0) + u'=' + row->text(1) + (row->checkState(0) == Qt::Checked ? QStringLiteral(" ticked") : QString())
                        + (row->text(2).isEmpty() ? QString() : QStringLiteral(" | ") + row->text(2));
            }
            if (format == TestSupport::ImportLdif)
                QVERIFY(PhonebookShots::save(window, QStringLiteral("frmImpRub-numbers-en.png")));
        }));
        QCOMPARE(rows, expectedRows);
        prompts->shown.clear();

        send(0, 0);

        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskSim)});
        QCOMPARE(simEntries(), expectedOnPhone);
    }

    // The same table as the home numbers of contacts in an LDIF file,
    // imported into the S45's address book through the import windows and
    // put into the phone: the list's Note column tells each change and
    // each refusal, a contact whose number no phone dials starts unticked,
    // and the phone's cards carry every other number as the table says.
    void numbersAsPeopleWriteThemReachTheS45sAddressBook()
    {
        QVERIFY(connectS45());
        PhoneSim::SimContactSlots &cards = PhoneSim::contactSlotsOf(s45->phone);
        cards.lastSlot = 500;
        cards.cards.clear();
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        QVERIFY(AddressBookLoaded);

        const QList<WrittenNumbers::Row> table = WrittenNumbers::rows();
        QByteArray ldif;
        QStringList expectedRows, expectedOnPhone;
        for (int i = 0; i < table.size(); ++i) {
            const WrittenNumbers::Row &row = table.at(i);
            const QString name = QStringLiteral("n%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            ldif += "dn: cn=" + name.toUtf8() + "\ncn: " + name.toUtf8() + "\nhomephone:: " + row.written.toUtf8().toBase64() + "\n\n";
            expectedRows << name + u'=' + row.number + (row.refused ? QString() : QStringLiteral(" ticked"))
                    + (row.note.isEmpty() ? QString() : QStringLiteral(" | Tel.: ") + row.note);
            if (!row.refused)
                expectedOnPhone << name + u'|' + row.number;
        }
        const QString source = AppPaths::programFile(u"contacts.ldif"_qs);
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ldif);
        file.close();

        QStringList rows;
        QVERIFY(TestSupport::importFile<frmImpRubInd>(this, w, source, TestSupport::ImportLdif, TestSupport::ImportToAddressBook,
                                                      [&](frmImpRubInd *window) {
            const int note = window->Lista->columnCount() - 1;
            QCOMPARE(window->Lista->headerItem()->text(note), QStringLiteral("Note"));
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = window->Lista->topLevelItem(i);
                // First name, then the home number.
                rows << row->text(1) + u'=' + row->text(2) + (row->checkState(0) == Qt::Checked ? QStringLiteral(" ticked") : QString())
                        + (row->text(note).isEmpty() ? QString() : QStringLiteral(" | ") + row->text(note));
            }
            QVERIFY(PhonebookShots::save(window, QStringLiteral("frmImpRubInd-numbers-en.png")));
        }));
        QCOMPARE(rows, expectedRows);
        prompts->shown.clear();

        send(4, 0);

        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskAddressBook)});
        QStringList onPhone;
        for (const QByteArray &card : std::as_const(cards.cards)) {
            const AddressBookEntry e = VCard::parse(QString::fromLatin1(card), 0).entry;
            onPhone << e.Nome + u'|' + e.NumCasa;
        }
        QCOMPARE(onPhone, expectedOnPhone);
    }

    // Files of contact programs imported into the S45's SIM through the
    // windows and put into the phone: Outlook's and Google's CSV exports
    // (UTF-8 and Windows-1252), Thunderbird's LDIF of companies, and a CSV
    // with a blank line, rows with only a name, a short row and a value
    // list. The list shows a row for each number of the phone columns
    // (never a birthday, a postcode or an address), dialable, each name as
    // the SIM takes it (a company named by its company, never a blank
    // name); the rows that name someone without a number are told by name
    // and line; the phone then holds every listed row. And an address
    // book's export with a 30 KB photo on every contact (1.7 MB, as Android
    // writes it; the import refused every vCard file above 1 MB): every
    // contact with its number, and nothing told of the photos, no concern
    // of a phonebook.
    void csvAndLdifReachTheSim_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("rows");   // name=number, " | " and the note
        QTest::addColumn<QStringList>("told");
        const QString shortened = QStringLiteral(" | Name shortened to 14 characters (was: %1)");
        QTest::newRow("Outlook CSV of names and numbers")
            << 0 << "outlook-phonebook.csv"
            << QStringList{"Giulia Conti=+393456789012", "Giulia Con (2)=0287654321" + shortened.arg("Giulia Conti (2)"),
                           "Dott. Giovanni=+393337654321" + shortened.arg("Dott. Giovanni Ferrari"),
                           "Dott. Giov (2)=+390212345678" + shortened.arg("Dott. Giovanni Ferrari (2)")}
            << QStringList();
        QTest::newRow("Thunderbird LDIF")
            << 2 << "thunderbird-company.ldif"
            << QStringList{"Pizzeria Da Gi=0738995174" + shortened.arg("Pizzeria Da Gino"),
                           "Ferramenta Ros=+39065557777" + shortened.arg("Ferramenta Rossi")}
            << QStringList();
        QTest::newRow("Google")
            << 0 << "google-contacts.csv"
            << QStringList{"Giovanni Rossi=+393331234567", "Giovanni R (2)=+393450001111" + shortened.arg("Giovanni Rossi (2)"),
                           "Giovanni R (3)=+390212345678" + shortened.arg("Giovanni Rossi (3)"),
                           "Giovanni R (4)=+390298765432" + shortened.arg("Giovanni Rossi (4)"),
                           "Pizzeria Da Gi=0738995174" + shortened.arg("Pizzeria Da Gino"),
                           u"Am\u00e9lie Lef\u00e8vre=+33144556677"_qs,
                           u"Am\u00e9lie Lef (2)=+33144556678"_qs + shortened.arg(u"Am\u00e9lie Lef\u00e8vre (2)"_qs)}
            << QStringList{"Luca Verdi (line 9): no number, the row was not listed."};
        QTest::newRow("Outlook")
            << 0 << "outlook-contacts.csv"
            << QStringList{"Giulia Conti=+393456789012", "Giulia Con (2)=0287654321" + shortened.arg("Giulia Conti (2)"),
                           "Giulia Con (3)=0287654322" + shortened.arg("Giulia Conti (3)"),
                           "Giovanni Ferra=+393337654321" + shortened.arg("Giovanni Ferrari"),
                           "Giovanni F (2)=+390212345678" + shortened.arg("Giovanni Ferrari (2)"),
                           "Ferramenta Ros=+39065557777" + shortened.arg("Ferramenta Rossi"),
                           u"Am\u00e9lie Lef\u00e8vre=+33144556677"_qs}
            << QStringList();
        QTest::newRow("blank line and short rows")
            << 0 << "phonebook-gaps.csv"
            << QStringList{"Anna Alfa=3331234567", "Carla Gamma=3337654321", "Dario Neri=0612345678",
                           "Dario Neri (2)=0698765432", "Rossi, Elena=3339998888", "Gino Viola=3451112222",
                           "Gino Viola (2)=3453334444"}
            << QStringList{"Bruno Beta (line 4): no number, the row was not listed.",
                           "Franco Blu (line 9): no number, the row was not listed."};
        QStringList withPhotos;
        for (int i = 1; i <= 40; ++i)
            withPhotos << QStringLiteral("Anna ") + TestSupport::exportedFamilyName(i) + u'=' + TestSupport::exportedNumber(i);
        // The photos passed over, named once.
        QTest::newRow("vCard export with photos") << 1 << QString() << withPhotos
                                                  << QStringList{ImportFiles::phonebookPhotosNotTaken(40)};
    }

    void csvAndLdifReachTheSim()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, told);
        QVERIFY(connectS45());
        simMemory("SM").maxNameLen = 14;
        simMemory("SM").entries.clear();
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);
        const QString path = AppPaths::programFile(file.isEmpty() ? QStringLiteral("photos") : file);
        QFile::remove(path);
        if (file.isEmpty()) {
            QDir(path).removeRecursively();
            QVERIFY(QDir().mkpath(path));
            QVERIFY(TestSupport::writeExportWithPhotos(path + QStringLiteral("/export.vcf"), TestSupport::ExportForm::Android21,
                                                       int(rows.size()), 30 * 1024));
        } else {
            QVERIFY(QFile::copy(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/") + file), path));
        }
        QStringList listed;
        QVERIFY(TestSupport::importFile<frmImpRub>(this, w, path, format, TestSupport::ImportToSim, [&](frmImpRub *window) {
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *row = window->Lista->topLevelItem(i);
                QVERIFY2(row->checkState(0) == Qt::Checked, qPrintable(row->text(0)));
                listed << row->text(0) + u'=' + row->text(1) + (row->text(2).isEmpty() ? QString() : " | " + row->text(2));
            }
            if (file.startsWith(u"google"))
                QVERIFY(PhonebookShots::save(window, QStringLiteral("frmImpRub-google-csv-en.png")));
        }));
        QCOMPARE(listed, rows);
        // What no row holds, then the summary.
        QCOMPARE(prompts->messages().size(), told.isEmpty() ? 1 : 2);
        if (!told.isEmpty())
            QCOMPARE(prompts->messages().first(), told.join(u'\n'));
        QCOMPARE(prompts->messages().last(), ImportExport::importSummary(false, int(rows.size()), int(rows.size())) +
                                                 QStringLiteral("\n\n") + ImportExport::notYetOnPhoneNote());
        prompts->shown.clear();

        send(0, 0);

        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskSim)});
        QStringList onPhone;
        for (const PhoneSim::SimPhonebookEntry &e : simMemory("SM").entries)
            onPhone << e.name + u'=' + e.number;
        QStringList expected;
        for (const QString &row : rows)
            expected << row.section(QStringLiteral(" | "), 0, 0);
        QCOMPARE(onPhone, expected);
    }

    // The exports of Google Contacts and Outlook imported into the S45's
    // address book through the windows (the column mapping preselected
    // from the headers, OK), listed, and put into the phone whole: each
    // number in the field of its type (Google's types beside its numbers,
    // its value lists each on its own), the e-mail address, the company's
    // business address; what has no field is told by the contact's name;
    // the phone then holds every contact so, beside its own.
    void contactProgramCsvReachesTheAddressBook_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<TestSupport::CorpusContacts>("expected");
        QTest::newRow("Google") << "google-contacts.csv" << TestSupport::googleCsvContacts(false);
        QTest::newRow("Outlook") << "outlook-contacts.csv" << TestSupport::outlookCsvContacts(false);
    }

    void contactProgramCsvReachesTheAddressBook()
    {
        QFETCH(QString, file);
        QFETCH(TestSupport::CorpusContacts, expected);
        QList<QStringList> contacts = expected.contacts;
        const QStringList told = expected.told;
        QVERIFY(connectS45());
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(s45->phone);
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC")); // read from the phone
        const qsizetype own = AddressBook.size();
        QVERIFY(own > 0);
        for (const AddressBookEntry &e : std::as_const(AddressBook))
            if (e.Pos >= 0)
                contacts << TestSupport::fieldsOf(e);

        const QString path = AppPaths::programFile(file);
        QFile::remove(path);
        QVERIFY(QFile::copy(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/") + file), path));
        const bool google = file.startsWith(u"google");
        QStringList mapped;
        TestSupport::whenModal<frmPreImpRubInd>(this, [&](frmPreImpRubInd *mapping) {
            for (int i = 0; i < mapping->chkCampo.size(); ++i)
                if (mapping->chkCampo[i]->isChecked())
                    mapped << mapping->labCampo[i]->text() + QStringLiteral(" > ") + mapping->cmbCampo[i]->currentText()
                                  + (mapping->labTipo[i] ? u' ' + mapping->labTipo[i]->text() : QString());
            if (google) {
                // The rows of the numbers in sight.
                const auto typed = std::find_if(mapping->labTipo.cbegin(), mapping->labTipo.cend(), [](QLabel *l) { return l; });
                mapping->findChild<QScrollArea *>()->ensureWidgetVisible(*typed, 0, 200);
                QVERIFY(PhonebookShots::save(mapping, QStringLiteral("frmPreImpRubInd-google-csv-en.png")));
            }
            QTest::mouseClick(mapping->pOK, Qt::LeftButton);
        });
        int rows = 0;
        QVERIFY(TestSupport::importFile<frmImpRubInd>(this, w, path, TestSupport::ImportCsv, TestSupport::ImportToAddressBook,
                                                      [&](frmImpRubInd *window) {
            rows = window->Lista->topLevelItemCount();
            if (google)
                QVERIFY(PhonebookShots::save(window, QStringLiteral("frmImpRubInd-google-csv-en.png")));
        }));
        if (google)
            QCOMPARE(mapped, (QStringList{"Given Name > First name", "Family Name > Last name", "Birthday > Birthday",
                                          "E-mail 1 - Value > e-mail", "E-mail 2 - Value > e-mail",
                                          "Phone 1 - Value > Tel. by the type in \u201cPhone 1 - Type\u201d",
                                          "Phone 2 - Value > Tel. by the type in \u201cPhone 2 - Type\u201d",
                                          "Phone 3 - Value > Tel. by the type in \u201cPhone 3 - Type\u201d",
                                          "Address 1 - Street > Street", "Address 1 - City > City",
                                          "Address 1 - Postal Code > Post code", "Address 1 - Country > Country",
                                          "Organization 1 - Name > Company", "Website 1 - Value > URL"}));
        QCOMPARE(rows, 4);
        QStringList messages = prompts->messages();
        QCOMPARE(messages.takeLast(), ImportExport::importSummary(false, rows, rows) + QStringLiteral("\n\n")
                                          + ImportExport::notYetOnPhoneNote());
        QCOMPARE(messages, told.isEmpty() ? QStringList() : QStringList{told.join(u'\n')});
        prompts->shown.clear();

        send(4, 0);

        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskAddressBook)});
        QList<QStringList> onPhone;
        for (const QByteArray &card : std::as_const(book.cards))
            onPhone << TestSupport::fieldsOf(VCard::parse(QString::fromLatin1(card), 0).entry);
        // Every number goes as the phone dials it.
        for (QStringList &fields : contacts)
            for (QString &field : fields)
                if (field.startsWith(u"Num"))
                    field = field.section(u'=', 0, 0) + u'=' + Modulo1::CleanNumberForPhone(field.section(u'=', 1)).number;
        std::sort(onPhone.begin(), onPhone.end());
        std::sort(contacts.begin(), contacts.end());
        QCOMPARE(onPhone, contacts);
    }

    // Apple's export with photos (a second iPhone number, a title, a
    // nickname, a note, a second web address) imported into the S45's
    // address book through the windows and put into the phone whole: the
    // user is told, once, that the photos are not taken, where the second
    // mobile number went and what has no field; the phone's slots hold each
    // contact with every number and field the program kept.
    void exportWithPhotosReachesTheAddressBook()
    {
        QVERIFY(connectS45());
        PhoneSim::SimContactSlots &phoneSlots = PhoneSim::contactSlotsOf(s45->phone);
        phoneSlots.lastSlot = 20;
        phoneSlots.cards.clear();
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        QVERIFY(AddressBookLoaded);
        const QString folder = AppPaths::programFile(QStringLiteral("apple"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/cards/apple-photos-3.0.vcf")),
                            folder + QStringLiteral("/contacts.vcf")));
        prompts->shown.clear();
        QVERIFY(TestSupport::importVCardFolder<frmImpRubInd>(this, w, folder, TestSupport::ImportToAddressBook,
                                                             [](frmImpRubInd *window) { QCOMPARE(window->Lista->topLevelItemCount(), 2); }));
        const QString chiara = QStringLiteral("Marino Chiara");
        QCOMPARE(prompts->messages().first().split(u'\n'),
                 (QStringList{ImportFiles::photosNotTaken(2),
                              CardFields::storedAsAnotherKind(chiara, {"+39 348 555 0602", Txt(136), Txt(134)}),
                              CardFields::notTakenFields(chiara, {"Nickname: Chicca", "Job title: Architetta", "URL: https://chiara.example.it",
                                                                  "Note: Cliente dal 2019 Preferisce WhatsApp, non le email"})}));
        prompts->shown.clear();

        send(4, 0);

        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskAddressBook)});
        QStringList onPhone;
        for (const QByteArray &card : std::as_const(phoneSlots.cards)) {
            const AddressBookEntry e = VCard::parse(QString::fromLatin1(card), 0).entry;
            onPhone << QStringList{e.Cognome, e.Nome, e.NumCasa, e.NumLavoro, e.NumCell, e.Ditta, e.Email, e.URL}.join(u'|');
        }
        QCOMPARE(onPhone, (QStringList{"Marino|Chiara|+393485550602|+39025550603|+393475550601|Studio Marino|"
                                       "chiara@example.it|https://studiomarino.example.it",
                                       "Greco|Paolo|||+393335550611|||"}));
    }

    // "Add all numbers" with a name longer than the SIM takes: the phone
    // refuses that one entry; the others are added, and the user is told
    // which one was not, and why; the table shows what the phone holds.
    void addingTellsTheEntriesThePhoneRefused()
    {
        QVERIFY(connectS45());
        simMemory("SM").maxNameLen = 14;
        PbLoaded[MemorySim] = true;
        PbCapacity[MemorySim] = 250;
        setEntry(MemorySim, 1, QStringLiteral("Anna"), QStringLiteral("+391"));
        setEntry(MemorySim, 2, QStringLiteral("Alessandro Rossi Junior"), QStringLiteral("+392"));
        setEntry(MemorySim, 3, QStringLiteral("Bruno"), QStringLiteral("+393"));

        send(0, 1);

        QCOMPARE(prompts->messages(),
                 QStringList{QStringLiteral("Added numbers: 2 of 3.\r\n\r\n"
                                            "These entries were not put into the phone:\r\n"
                                            "[%1] Alessandro Rossi Junior: +392 (the name takes 23 characters, this phonebook holds 14)")
                                 .arg(PbMemoryNames.value(MemorySim))});
        QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Critical);
        QStringList names;
        for (const PhoneSim::SimPhonebookEntry &e : simMemory("SM").entries)
            names << e.name;
        QCOMPARE(names, (QStringList{"Anna", "Bruno"}));
        // The refused entry takes no location of the phone's table: the
        // place it was to take goes to the next entry, as on the phone.
        QCOMPARE(Phonebooks[MemorySim][2].Nome, QStringLiteral("Bruno"));
        QVERIFY(Phonebooks[MemorySim][3].Pos.isEmpty());
        QCOMPARE(simMemory("SM").entries.keys(), (QList<int>{1, 2}));
    }

    // The program's SIM phonebook (a file, say) put into the S45's SIM,
    // which holds Old1 and Old2, the phone refusing the entry meant for
    // location 2 ("Long": a number longer than the SIM takes, or a plain
    // ERROR). The phone keeps Old2; the one message names the entry and
    // why; the table, and so the SIM page, shows what the phone holds: the
    // row at location 2 is Old2, and the delete command asks about Old2,
    // never about the refused entry.
    void refusedEntryNeverStandsInTheTable_data()
    {
        QTest::addColumn<int>("option");       // 0 complete overwrite, 1 add all numbers
        QTest::addColumn<QString>("number");   // Long's
        QTest::addColumn<bool>("plainError");  // the phone answers Long's write with a plain ERROR
        QTest::addColumn<QStringList>("phone"); // the SIM afterwards
        QTest::addColumn<QString>("told");
        const QString longNumber = QStringLiteral("+39012345678901234567890123");
        const QString sim = PbMemoryNames.value(MemorySim);
        QTest::newRow("overwrite, a 27-digit number")
            << 0 << longNumber << false << QStringList{"1:New1", "2:Old2"}
            << QStringLiteral("Phonebook put into the phone only in part: 1 of 2 entries written.\r\n\r\n"
                              "These entries were not put into the phone:\r\n"
                              "[%1 002] Long: %2 (the number has 27 characters, this phonebook holds 20)")
                   .arg(sim, longNumber);
        QTest::newRow("overwrite, a plain ERROR")
            << 0 << QStringLiteral("+39333") << true << QStringList{"1:New1", "2:Old2"}
            << QStringLiteral("Phonebook put into the phone only in part: 1 of 2 entries written.\r\n\r\n"
                              "These entries were not put into the phone:\r\n"
                              "[%1 002] Long: +39333 (the phone refused it)")
                   .arg(sim);
        QTest::newRow("overwrite, a number no phone dials")
            << 0 << QStringLiteral("+39333q1") << false << QStringList{"1:New1", "2:Old2"}
            << QStringLiteral("Phonebook put into the phone only in part: 1 of 2 entries written.\r\n\r\n"
                              "These entries were not put into the phone:\r\n"
                              "[%1 002] Long: +39333q1 (the character \"q\" (position 7) cannot be dialled)")
                   .arg(sim);
        QTest::newRow("add all, a 27-digit number")
            << 1 << longNumber << false << QStringList{"1:Old1", "2:Old2", "3:New1"}
            << QStringLiteral("Added numbers: 1 of 2.\r\n\r\nThese entries were not put into the phone:\r\n"
                              "[%1] Long: %2 (the number has 27 characters, this phonebook holds 20)")
                   .arg(sim, longNumber);
    }

    void refusedEntryNeverStandsInTheTable()
    {
        QFETCH(int, option);
        QFETCH(QString, number);
        QFETCH(bool, plainError);
        QFETCH(QStringList, phone);
        QFETCH(QString, told);
        QVERIFY(connectS45WithSimOfTen({{1, {QStringLiteral("+391"), 145, QStringLiteral("Old1")}},
                                        {2, {QStringLiteral("+392"), 145, QStringLiteral("Old2")}}},
                                       plainError));
        PhoneSim::SimPhonebookMemory &phoneSim = simMemory("SM");
        setEntry(MemorySim, 1, QStringLiteral("New1"), QStringLiteral("+3955"));
        setEntry(MemorySim, 2, QStringLiteral("Long"), number);

        send(0, option);

        QStringList held;
        for (auto it = phoneSim.entries.cbegin(); it != phoneSim.entries.cend(); ++it)
            held << QStringLiteral("%1:%2").arg(it.key()).arg(it.value().name);
        QCOMPARE(held, phone);
        QCOMPARE(prompts->messages(), QStringList{told});
        prompts->shown.clear();

        // The SIM page: one row per entry of the phone's, Long nowhere.
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QStringList rows;
        QTreeWidgetItem *atTwo = nullptr;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = w->List1->topLevelItem(i);
            rows << QString::number(row->text(2).toInt()) + u':' + row->text(0);
            if (row->text(2) == u"002")
                atTwo = row;
        }
        rows.sort(); // the page lists by name
        QCOMPARE(rows, phone);
        // Delete on the row at location 2 asks about the phone's Old2;
        // answered No, the phone keeps it.
        QVERIFY(atTwo);
        TestSupport::clickRow(w->List1, atTwo);
        prompts->answers = {Prompts::No};
        w->menuItem(QStringLiteral("mnuRubCanc"))->trigger();
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Delete [Old2] from phonebook?")});
        QCOMPARE(phoneSim.entries.value(2).name, QStringLiteral("Old2"));
    }

    // The program's SIM phonebook as an older file gives it, its numbers
    // as people write them, put into the S45's SIM (which holds Old1 at 1)
    // by each transfer: every number goes out as the phone dials it, and
    // the one message names each number changed beyond blanks and
    // separators, as written and as sent, where it went; a number changed
    // by its blanks alone is not named. With a refusal, the failure's
    // message names the changes of the entries that were put.
    void transfersNameEveryNumberChanged_data()
    {
        QTest::addColumn<int>("option");      // 0 complete overwrite, 1 add all numbers
        QTest::addColumn<bool>("refuseTwo");  // the phone answers the write of Plain with a plain ERROR
        QTest::addColumn<QStringList>("phone");
        QTest::addColumn<QString>("told");
        const QString sim = QStringLiteral("SIM");
        const QString uk = WrittenNumbers::changed(u"+44 (0)20 7946 0000"_qs, u"+442079460000"_qs, WrittenNumbers::nationalPrefix);
        const QString ext = WrittenNumbers::changed(u"+1 555 123 4567 ext. 89"_qs, u"+15551234567P89"_qs, WrittenNumbers::extension);
        const QString changed = QStringLiteral("\r\n\r\nThese numbers went onto the phone as it dials them:");
        QTest::newRow("overwrite")
            << 0 << false << QStringList{"UK|+442079460000", "Plain|+393331234567", "Ext|+15551234567P89"}
            << QStringLiteral("Phonebook put into the phone: SIM.") + changed
                   + QStringLiteral("\r\n[%1 001] UK: %2\r\n[%1 003] Ext: %3").arg(sim, uk, ext);
        QTest::newRow("overwrite, one refused")
            << 0 << true << QStringList{"UK|+442079460000", "Ext|+15551234567P89"}
            << QStringLiteral("Phonebook put into the phone only in part: 2 of 3 entries written.\r\n\r\n"
                              "These entries were not put into the phone:\r\n"
                              "[%1 002] Plain: +393331234567 (the phone refused it)")
                       .arg(sim)
                   + changed + QStringLiteral("\r\n[%1 001] UK: %2\r\n[%1 003] Ext: %3").arg(sim, uk, ext);
        QTest::newRow("add all")
            << 1 << false << QStringList{"Old1|+391", "UK|+442079460000", "Plain|+393331234567", "Ext|+15551234567P89"}
            << QStringLiteral("Added numbers: 3 of 3.") + changed
                   + QStringLiteral("\r\n[%1 002] UK: %2\r\n[%1 004] Ext: %3").arg(sim, uk, ext);
    }

    void transfersNameEveryNumberChanged()
    {
        QFETCH(int, option);
        QFETCH(bool, refuseTwo);
        QFETCH(QStringList, phone);
        QFETCH(QString, told);
        QVERIFY(connectS45WithSimOfTen({{1, {QStringLiteral("+391"), 145, QStringLiteral("Old1")}}}, refuseTwo));
        setEntry(MemorySim, 1, QStringLiteral("UK"), QStringLiteral("+44 (0)20 7946 0000"));
        setEntry(MemorySim, 2, QStringLiteral("Plain"), QStringLiteral("+39 333 1234567"));
        setEntry(MemorySim, 3, QStringLiteral("Ext"), QStringLiteral("+1 555 123 4567 ext. 89"));

        send(0, option);

        QCOMPARE(simEntries(), phone);
        QCOMPARE(prompts->messages(), QStringList{told});
    }

    // The S55's address book as the program holds it (read, then changed:
    // a number edited offline, a contact added without a luid, a deleted
    // element) put into the phone whole.
    void overwriteOfAnIrMCAddressBook_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("taken") << "";
        QTest::newRow("one contact refused") << "refused";
        QTest::newRow("link cut") << "cut";
    }
    void overwriteOfAnIrMCAddressBook()
    {
        QFETCH(QString, fault);
        ObexFixture::reset(S55);
        s55 = std::make_unique<ObexFixture::ModelPhoneOnLink>(LinkFixture::Kind::Serial, QStringLiteral("s55"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, s55->obex);
        load(S55);
        QVERIFY(s55->open());
        Connected = true;
        LinkIdle = true;
        PhoneSim::PhoneFileSystem::Node *folder =
            s55->obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
        QCOMPARE(namesOnPhone(folder), (QMap<QString, QString>{{"1", "Rossi"}, {"2", "Bianchi"}}));

        TestSupport::clickNode(w, QStringLiteral("RUB_MMC")); // read from the phone
        QCOMPARE(AddressBook.size(), 2);
        AddressBook[1].NumCasa = QStringLiteral("+390299");
        AddressBookEntry verdi;
        verdi.Pos = 2;
        verdi.Cognome = QStringLiteral("Verdi");
        verdi.NumCell = QStringLiteral("+39347");
        AddressBook.append(verdi);
        AddressBookEntry gone;
        gone.Pos = -1;
        gone.Cognome = QStringLiteral("Ghost");
        AddressBook.append(gone);

        if (fault == u"refused")
            s55->obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                                [](const QByteArray &r) { return quint8(r.at(0)) == 0x02 && r.contains("N:Verdi"); }, 2,
                                QByteArray("\xC3", 1)});
        if (fault == u"cut")
            s55->obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Cut,
                                [](const QByteArray &r) { return quint8(r.at(0)) == 0x02 && r.contains("N:Bianchi"); }, 1,
                                QByteArray()});

        send(4, 0, fault.isEmpty() ? QStringLiteral("frmInviaRub-s55-addressbook-en.png") : QString());

        const QMap<QString, QString> onPhone = namesOnPhone(folder);
        if (fault.isEmpty()) {
            QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskAddressBook)});
            QCOMPARE(onPhone.size(), 3);
            // Each contact under the luid the phone gave it now.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(onPhone.value(AddressBook.at(i).Luid), AddressBook.at(i).Cognome);
            const QByteArray bianchi = folder->child(AddressBook.at(1).Luid + QStringLiteral(".vcf"))->data;
            QVERIFY2(bianchi.contains("+390299"), bianchi.constData());
        } else if (fault == u"refused") {
            QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Phonebook put into the phone only in part: 2 of 3 entries written.\r\n\r\n"
                                                                     "These entries were not put into the phone:\r\n"
                                                                     "[Address book] Verdi (the phone refused it)")});
            QCOMPARE(QStringList(onPhone.values()), (QStringList{"Rossi", "Bianchi"}));
        } else {
            // How many went, and why it stopped.
            QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Phonebook put into the phone only in part: 1 of 3 entries written.\r\n\r\n"
                                                                     "These entries were not put into the phone:\r\n"
                                                                     "[Address book] Bianchi Marco\r\n[Address book] Verdi\n\n"
                                                                     "The link to the phone was lost.")});
            QCOMPARE(QStringList(onPhone.values()), QStringList{"Rossi"});
        }
        QVERIFY(!ObexMode);
    }

    // Another program's contacts imported into the S65's address book
    // through the windows, in French or German (an Android 2.1 export, a
    // Thunderbird LDIF, a 3.0 card with escapes), then put into the phone
    // with "Add only new numbers" or complete overwrite: the list shows
    // the imported contacts at once and the phone's after the put; the
    // phone holds every contact with its numbers and no group (the group
    // names it uses); the wait window names each contact as it goes; the
    // user reads how many were added, or that the complete overwrite put
    // everything.
    void othersContactsReachTheS65_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("added");
        // The page the import and the put start from ("RUB_SIM": the import
        // window opened on the SIM page, the put from the merged page).
        QTest::addColumn<QString>("page");
        const QString android = QStringLiteral("tests/files/import_export/cards/android-2.1.vcf");
        // In the file's order.
        const QStringList androidContacts{u"\u00d6zt\u00fcrk Ay\u015fe|+90 212 444 7788|+90 212 444 5566|+90 532 111 2233|"_qs,
                                          u"Verdi Luca|3337654321||3331234567|"_qs};
        const QString book = QStringLiteral("RUB_MMC");
        QTest::newRow("Android 2.1, French, only new") << int(StringTable::French) << 1 << android << 2 << androidContacts << book;
        QTest::newRow("Android 2.1, German, overwrite") << int(StringTable::German) << 1 << android << 0 << androidContacts << book;
        QTest::newRow("Android 2.1, from the SIM page, only new")
            << int(StringTable::English) << 1 << android << 2 << androidContacts << QStringLiteral("RUB_SIM");
        QTest::newRow("Thunderbird LDIF, German, only new")
            << int(StringTable::German) << 2 << QStringLiteral("tests/files/import_export/corpus/thunderbird-list.ldif") << 2
            << QStringList{u"Fontana Paolo|+390255550501||+393355550502|"_qs} << book;
        QTest::newRow("3.0 escapes, English, only new")
            << int(StringTable::English) << 1 << QStringLiteral("tests/files/import_export/cards/escapes-3.0.vcf") << 2
            << QStringList{u"O'Brien, Jr. Patrick|+44 20 8550 1234||+44 7700 900123|"_qs} << book;
    }
    void othersContactsReachTheS65()
    {
        QFETCH(int, language);
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(int, option);
        QFETCH(QStringList, added);
        QFETCH(QString, page);
        const bool onBook = page == u"RUB_MMC";
        QVERIFY(connectS65(language));
        const QStringList held{u"Bianchi Marco|+390212345678|||"_qs, u"Rossi Anna|||+393471234567|"_qs};
        QCOMPARE(contactsOnPhone(s65Book()), held);
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC")); // read from the phone
        QCOMPARE(listedContacts(w), (QStringList{"Bianchi Marco", "Rossi Anna"}));
        TestSupport::clickNode(w, page);

        const QString path = corpusCopy(file);
        QVERIFY(!path.isEmpty());
        const bool shots = onBook && file.endsWith(QLatin1String("android-2.1.vcf"));
        QVERIFY(TestSupport::importFile<frmImpRubInd>(this, w, path, format, TestSupport::ImportToAddressBook,
                                                      [&](frmImpRubInd *window) {
                                                          if (shots)
                                                              QVERIFY(PhonebookShots::save(
                                                                  window, QStringLiteral("s65-import-window-%1.png").arg(language)));
                                                      }));
        QCOMPARE(prompts->messages().last(), ImportExport::importSummary(false, int(added.size()), int(added.size()))
                                                 + QStringLiteral("\n\n") + ImportExport::notYetOnPhoneNote());
        QVERIFY(prompts->messages().last().contains(Txt(709).remove(u'&')));
        // The list shows the imported contacts at once.
        QStringList names{"Bianchi Marco", "Rossi Anna"};
        for (const QString &contact : added)
            names << contact.section(u'|', 0, 0);
        names.sort();
        if (onBook) {
            QCOMPARE(listedContacts(w), names);
            // Counted apart from the phone's until they are put into it.
            const QString status = w->sbarPanel(5)->text();
            QVERIFY2(status.startsWith(QString::number(held.size()) + u'/'), qPrintable(status));
            QVERIFY2(status.endsWith(QStringLiteral(" - %1 ").arg(added.size()) + Txt(1850)), qPrintable(status));
        }
        if (shots) {
            QVERIFY(PhonebookShots::save(w, QStringLiteral("s65-imported-%1.png").arg(language)));
            saveNote(prompts->messages().last(), QStringLiteral("s65-import-note-%1.png").arg(language));
        }
        prompts->shown.clear();

        send(4, option, QString(), onBook ? From::AddressBookPage : From::MergedPage);

        // Every contact on the phone, with its numbers, in no group.
        // Every number as the phone dials it.
        QStringList expected = held;
        for (const QString &contact : std::as_const(added)) {
            QStringList parts = contact.split(u'|');
            for (qsizetype i = 1; i < parts.size() && i <= 3; ++i)
                parts[i] = Modulo1::CleanNumberForPhone(parts[i]).number;
            expected << parts.join(u'|');
        }
        for (QString &contact : expected)
            contact += CallerGroups[0].Nome;
        expected.sort();
        QCOMPARE(contactsOnPhone(s65Book()).size(), expected.size());
        QStringList onPhone = contactsOnPhone(s65Book());
        if (option == 2) {
            // Only the new ones were written; the phone's own keep their card.
            for (QString &contact : expected)
                if (held.contains(contact.chopped(CallerGroups[0].Nome.size())))
                    contact.chop(CallerGroups[0].Nome.size());
            expected.sort();
        }
        QCOMPARE(onPhone, expected);
        // The user reads the count, or, after a complete overwrite, that it was put.
        const QString count = Txt(440) + QString::number(added.size()) + Txt(441) + QString::number(added.size()) + Txt(443);
        QCOMPARE(prompts->messages(), QStringList{option == 2 ? count : PhonebookTransfer::overwrittenText(MaskAddressBook)});
        // The wait window named each contact as its card went.
        QCOMPARE(messagesAtPuts.size(), option == 2 ? added.size() : held.size() + added.size());
        for (const QString &message : std::as_const(messagesAtPuts)) {
            QVERIFY2(message.startsWith(Txt(option == 2 ? 450 : 451) + u'['), qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("cc.log")), qPrintable(message));
        }
        const QString all = QString::number(held.size() + added.size());
        QCOMPARE(messagesAtPuts.last(), Txt(option == 2 ? 450 : 451) + u'[' + added.last().section(u'|', 0, 0) + QStringLiteral("] ")
                                            + all + u'/' + all);
        // The list shows the phone's address book, every contact under the luid the phone gave it.
        if (onBook)
            QCOMPARE(listedContacts(w), names);
        for (const AddressBookEntry &c : std::as_const(AddressBook))
            QVERIFY2(c.Pos < 0 || s65Book()->child(c.Luid + QStringLiteral(".vcf")), qPrintable(Modulo1::DisplayNameOf(c)));
        if (shots) {
            QVERIFY(PhonebookShots::save(w, QStringLiteral("s65-put-%1.png").arg(language)));
            if (!prompts->messages().isEmpty())
                saveNote(prompts->messages().last(), QStringLiteral("s65-put-note-%1.png").arg(language));
        }
        QVERIFY(!ObexMode);
    }

    // The S45's address book put into the phone with complete overwrite:
    // while it runs, the wait window names the contact being written and
    // counts them ("Store [Rossi Anna] 1/2"); the slots then hold the cards.
    void overwriteOfASlotAddressBookCounts()
    {
        QVERIFY(connectS45());
        AddressBookLoaded = true;
        AddressBookEntry rossi;
        rossi.Pos = 1;
        rossi.Cognome = QStringLiteral("Rossi");
        rossi.Nome = QStringLiteral("Anna");
        rossi.NumCell = QStringLiteral("+393471234567");
        AddressBookEntry bianchi = rossi;
        bianchi.Pos = 2;
        bianchi.Cognome = QStringLiteral("Bianchi");
        bianchi.Nome = QStringLiteral("Marco");
        AddressBook.append(rossi);
        AddressBook.append(bianchi);
        // What the wait window says as each contact's first part is announced.
        QStringList messages;
        connect(&s45->phone, &PhoneSim::Phone::lineReceived, this, [&messages](const QByteArray &line) {
            if (line.startsWith("AT^SBNW=\"vcf\",") && line.endsWith(",1,1"))
                messages << WaitWindow::Message();
        });

        send(4, 0);

        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskAddressBook)});
        QCOMPARE(messages, (QStringList{"Store [Rossi Anna] 1/2", "Store [Bianchi Marco] 2/2"}));
        const QList<QByteArray> lines = s45->phone.receivedLines();
        QVERIFY(lines.contains("AT^SBNW=\"vcf\",1,1,1"));
        QVERIFY(lines.contains("AT^SBNW=\"vcf\",2,1,1"));
    }

    // "Add only new numbers" names what it passes over as on the phone
    // already when the phone holds it otherwise: a contact of the same name
    // whose card differs (not the phone's own contacts, read before the
    // import), a SIM entry whose number the phone holds under another
    // name (not one it holds under the same). Nothing vanishes unnamed.
    void onlyNewNamesWhatThePhoneHolds()
    {
        QVERIFY(connectS65(StringTable::English));
        // A user in Italy: a number without its country code is an Italian one.
        HomePrefix = QStringLiteral("+39");
        PhoneSim::SimPhonebookMemory &sim = PhoneSim::phonebooksOf(s65->phone).memory("SM");
        sim.entries.clear();
        sim.entries.insert(1, {QStringLiteral("+393471234567"), 145, QStringLiteral("Anna R.")});
        sim.entries.insert(2, {QStringLiteral("+39061111"), 145, QStringLiteral("Ufficio")});
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        const QString folder = AppPaths::programFile(QStringLiteral("cards"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QFile cards(folder + QStringLiteral("/contacts.vcf"));
        QVERIFY(cards.open(QIODevice::WriteOnly));
        cards.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna;;;\r\nTEL;TYPE=WORK:+39 02 555 0000\r\nEND:VCARD\r\n"
                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neri;Carla;;;\r\nTEL;TYPE=CELL:+39 333 765 4321\r\nEND:VCARD\r\n");
        cards.close();
        QVERIFY(TestSupport::importVCardFolder<frmImpRubInd>(this, w, folder, TestSupport::ImportToAddressBook,
                                                             [](frmImpRubInd *) {}));
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        PbLoaded[MemorySim] = true;
        setEntry(MemorySim, 3, QStringLiteral("Anna"), QStringLiteral("347 1234567"));
        setEntry(MemorySim, 4, QStringLiteral("Nuovo"), QStringLiteral("+39065555"));
        prompts->shown.clear();

        send(4, 2);
        send(0, 2);

        QCOMPARE(prompts->messages(),
                 (QStringList{QStringLiteral("Added numbers: 1 of 1 new.\r\n\r\n"
                                             "Not added, as the phone holds them already (an entry by its number, a contact by its name):\r\n"
                                             "[Address book] Rossi Anna\r\n\r\n")
                                  + Txt(1650).arg(1),
                              QStringLiteral("Added numbers: 1 of 1 new.\r\n\r\n"
                                             "Not added, as the phone holds them already (an entry by its number, a contact by its name):\r\n"
                                             "[%1] Anna: 347 1234567 (on the phone as \u201cAnna R.\u201d)")
                                  .arg(PbMemoryNames.value(MemorySim))}));
        QStringList onPhone = contactsOnPhone(s65Book());
        QCOMPARE(onPhone.size(), 3);
        QVERIFY(onPhone.filter(QStringLiteral("Neri Carla")).size() == 1);
        QCOMPARE(sim.entries.size(), 3);
        // The file's Rossi Anna, passed over, stays in the program.
        const auto kept = std::count_if(AddressBook.cbegin(), AddressBook.cend(), [](const AddressBookEntry &c) {
            return c.Pos >= 0 && c.NotOnPhone && c.Cognome == u"Rossi" && c.Nome == u"Anna";
        });
        QCOMPARE(kept, 1);
    }

    // Contacts put by one adding transfer are the phone's own in the next:
    // a second transfer of unrelated contacts names nothing as on the phone
    // already (the card the program sent carried no luid, the one read back
    // does: the same contact, by the luid the phone gave it). A contact
    // imported and not put yet stays when the address book is read from the
    // phone again (its page refreshed).
    void contactsPutEarlierAreNotNamedAgain()
    {
        QVERIFY(connectS65(StringTable::English));
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        const QString folder = AppPaths::programFile(QStringLiteral("cards"));
        const auto importCard = [&](const QByteArray &card) {
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(folder));
            QFile cards(folder + QStringLiteral("/contacts.vcf"));
            QVERIFY(cards.open(QIODevice::WriteOnly));
            cards.write(card);
            cards.close();
            QVERIFY(TestSupport::importVCardFolder<frmImpRubInd>(this, w, folder, TestSupport::ImportToAddressBook,
                                                                 [](frmImpRubInd *) {}));
        };
        const QString added = QStringLiteral("Added numbers: 1 of 1 new.");
        importCard("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neri;Carla;;;\r\nTEL;TYPE=CELL:+39 333 765 4321\r\nEND:VCARD\r\n");
        prompts->shown.clear();
        // Read again before it is put: the imported contact stays.
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        int gets = 0;
        s65->obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                            [&gets](const QByteArray &r) {
                                gets += quint8(r.at(0)) == 0x83 ? 1 : 0;
                                return false;
                            },
                            -1, QByteArray()});
        TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));
        QVERIFY(gets > 0); // read from the phone
        QCOMPARE(prompts->messages(), QStringList());
        QVERIFY(AddressBookLoaded);
        QCOMPARE(listedContacts(w), (QStringList{"Bianchi Marco", "Neri Carla", "Rossi Anna"}));
        send(4, 2);
        QCOMPARE(prompts->messages(), QStringList{added});
        importCard("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Verdi;Luca;;;\r\nTEL;TYPE=CELL:+39 333 123 9876\r\nEND:VCARD\r\n");
        prompts->shown.clear();

        send(4, 2);

        QCOMPARE(prompts->messages(), QStringList{added});
        const QStringList onPhone = contactsOnPhone(s65Book());
        QCOMPARE(onPhone.filter(QStringLiteral("Neri Carla")).size(), 1);
        QCOMPARE(onPhone.filter(QStringLiteral("Verdi Luca")).size(), 1);
    }

    // Entries imported into the phone memory are in the program only until
    // they are put into the phone. The phone read again before (the page
    // refreshed, as an Italian user read it with 7 such entries, which were
    // dropped without a word) shows what the phone holds, an entry
    // stored on the handset meanwhile included, and keeps the imported
    // entries, each at a free location; put with "Add only new numbers",
    // the phone then holds them all.
    void aReadKeepsTheImportedEntriesNotYetPut()
    {
        QVERIFY(connectS45());
        PhoneSim::SimPhonebookMemory &me = simMemory("ME");
        me.entries.clear();
        me.entries.insert(1, {QStringLiteral("+390000"), 145, QStringLiteral("Old")});
        TestSupport::clickNode(w, QStringLiteral("RUB_TEL"));
        QVERIFY(PbLoaded[MemoryPhone]);
        const QString folder = AppPaths::programFile(QStringLiteral("seven"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QByteArray cards;
        QStringList imported;
        for (int n = 1; n <= 7; ++n) {
            cards += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Voce%1;;;;\r\nTEL;TYPE=CELL:+39333000000%1\r\nEND:VCARD\r\n")
                         .arg(n)
                         .toUtf8();
            imported << QStringLiteral("Voce%1|+39333000000%1").arg(n);
        }
        QFile file(folder + QStringLiteral("/contacts.vcf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cards);
        file.close();
        QVERIFY(TestSupport::importVCardFolder<frmImpRub>(this, w, folder, MemoryPhone, [](frmImpRub *) {}));
        // The handset stores an entry where the first imported one stands in the program.
        me.entries.insert(2, {QStringLiteral("+391111"), 145, QStringLiteral("Handset")});
        prompts->shown.clear();

        TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));

        QCOMPARE(prompts->messages(), QStringList());
        QStringList held;
        for (int location = 1; location <= 9; ++location)
            held << Phonebooks[MemoryPhone][location].Nome + u'|' + Phonebooks[MemoryPhone][location].Numero;
        QCOMPARE(held, (QStringList{"Old|+390000", "Handset|+391111"} + imported));
        QCOMPARE(Modulo1::UsedLocationCount(MemoryPhone), 9);

        send(2, 2);

        QStringList onPhone;
        for (const PhoneSim::SimPhonebookEntry &e : std::as_const(me.entries))
            onPhone << e.name + u'|' + e.number;
        QCOMPARE(onPhone, (QStringList{"Old|+390000", "Handset|+391111"} + imported));
        for (int location = 1; location <= 9; ++location)
            QVERIFY(!Phonebooks[MemoryPhone][location].NotOnPhone);
    }

    // A card another program put on the S65 in vCard 3.0 is read by its
    // own escapes (a comma in the family name, a semicolon in the company,
    // a street of two lines), listed so, and put back into the phone in
    // the phone's own form, every value on its line.
    void aVersion30CardOnTheS65()
    {
        QVERIFY(connectS65(StringTable::English));
        QFile file(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/cards/escapes-3.0.vcf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray card = file.readAll();
        card.replace("VERSION:3.0\r\n", "VERSION:3.0\r\nX-IRMC-LUID:3\r\n");
        s65->obex.files().addFile(s65Book(), QStringLiteral("3.vcf"), card);

        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        QCOMPARE(listedContacts(w), (QStringList{"Bianchi Marco", "O'Brien, Jr. Patrick", "Rossi Anna"}));
        const auto read = std::find_if(AddressBook.cbegin(), AddressBook.cend(), [](const AddressBookEntry &c) { return c.Luid == u"3"; });
        QVERIFY(read != AddressBook.cend());
        QCOMPARE(read->Cognome, QStringLiteral("O'Brien, Jr."));
        QCOMPARE(read->Nome, QStringLiteral("Patrick"));
        QCOMPARE(read->Ditta, QStringLiteral("Smith; Sons"));
        QCOMPARE(read->Via, QStringLiteral("88 ASHURST AVENUE\nBARKINGSIDE"));
        QCOMPARE(read->Citta, QStringLiteral("ILFORD"));
        QCOMPARE(read->CAP, QStringLiteral("IG6 1EW"));
        QCOMPARE(read->Stato, QStringLiteral("UK"));
        QCOMPARE(read->NumCasa, QStringLiteral("+44 20 8550 1234"));
        QCOMPARE(read->NumCell, QStringLiteral("+44 7700 900123"));
        prompts->shown.clear();

        send(4, 0);

        QCOMPARE(prompts->messages(), QStringList{PhonebookTransfer::overwrittenText(MaskAddressBook)});
        QByteArray written;
        for (const auto &child : s65Book()->children)
            if (child->data.contains("O'Brien"))
                written = child->data;
        QVERIFY2(written.contains("\r\nN:O'Brien, Jr.;Patrick\r\n"
                                  "ADR:;;88 ASHURST AVENUE BARKINGSIDE;ILFORD;;IG6 1EW;UK\r\n"
                                  "ORG:Smith\\; Sons\r\n"),
                 written.constData());
        QVERIFY(!written.contains("\\n"));
        QVERIFY(!written.contains("VERSION"));
        // Read back, the phone's card gives the contact as it was, the street on one line.
        const AddressBookEntry back = VCard::parse(QString::fromLatin1(written), 0).entry;
        QCOMPARE(Modulo1::DisplayNameOf(back), QStringLiteral("O'Brien, Jr. Patrick"));
        QCOMPARE(back.Ditta, QStringLiteral("Smith; Sons"));
        QCOMPARE(back.Via, QStringLiteral("88 ASHURST AVENUE BARKINGSIDE"));
    }
};

QTEST_MAIN(tst_phonebook_sending)
#include "tst_phonebook_sending.moc"
