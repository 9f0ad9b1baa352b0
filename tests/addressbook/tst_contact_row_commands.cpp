// The commands on a contact's row act on that row's contact, and on no
// other: the main window offscreen against the simulated S55 (IrMC) and
// S45 (slots), driven by clicks, keys and menu choices. A table of layouts
// where two contacts share a name, a position or both: delete, change of
// group, call, SMS, copy and move of the second of them, and what the
// phone holds afterwards. Also the count of the delete question when two
// contacts of one name are selected with all their rows, and the address book read
// from a phone with a card that cannot be read.

#include "obex_fixture.h"

#include "addressbook/address_book.h"
#include "addressbook/address_book_page.h"
#include "addressbook/caller_groups.h"
#include "addressbook/contact_form_hooks.h"
#include "addressbook/vcard_codec.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "obex/obex_state.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_pick_num.h"
#include "phonebook/ui/msg_box_rub.h"
#include "phonebook/ui/phonebook_list.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/obex_server.h"
#include "phonesim/calls_commands.h"
#include "phonesim/phonebook_commands.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/selected_entry.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sms/composer/ui/frm_sms.h"
#include "main_window_events.h"
#include "test_support.h"
#include "window_on_phone.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 S55 = 11;

// Two contacts that the list cannot tell apart by their text or their
// position column (A and B, the command acts on B) and a third (C).
enum class Layout { SameName, SamePosition, SameNameAndPosition };

struct Person {
    QString luid;
    QString last;
    QString first;
    qint16 pos;
    QString home;
    QString mobile;
};

// The table lists C, A, B (B's index 2), and B's position is never its
// index: a position read as an index names A. B has one number only, so
// that moving it takes the whole contact.
QList<Person> peopleOf(Layout layout)
{
    const bool sameName = layout != Layout::SamePosition;
    const bool samePos = layout != Layout::SameName;
    const Person c{"13", "Bianchi", "Marco", 0, "+39023333", "+393473333"};
    const Person a{"11", sameName ? "Rossi" : "Alpha", "Anna", qint16(samePos ? 1 : 2), "+39021111", "+393471111"};
    const Person b{"12", sameName ? "Rossi" : "Bravo", "Anna", 1, "+39022222", ""};
    return {c, a, b};
}

QByteArray cardOf(const Person &p)
{
    QString card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:" + p.last + u';' + p.first + "\r\nTEL;HOME:" + p.home + "\r\n";
    if (!p.mobile.isEmpty())
        card += "TEL;CELL:" + p.mobile + "\r\n";
    return (card + "END:VCARD\r\n").toLatin1();
}

// Notes the number the composer opened on, then closes it.
void noteComposerRecipient(QObject *context, QString &recipient)
{
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &recipient] {
        if (Forms::isLoaded<frmSMS>() && Forms::instance<frmSMS>()->isVisible()) {
            recipient = Forms::instance<frmSMS>()->txtNum->text();
            poll->stop();
            poll->deleteLater();
            Forms::instance<frmSMS>()->close();
        }
    });
    poll->start(10);
}

AddressBookEntry entryOf(const Person &p)
{
    AddressBookEntry e;
    e.Pos = p.pos;
    e.Luid = p.luid;
    e.Cognome = p.last;
    e.Nome = p.first;
    e.NumCasa = p.home;
    e.NumCell = p.mobile;
    return e;
}

PhoneSim::PhoneFileSystem::Node *contactFolder(ObexFixture::ModelPhoneOnLink &link)
{
    return link.obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
}

// The cards the phone holds, by luid.
QMap<QString, QByteArray> cardsOnPhone(ObexFixture::ModelPhoneOnLink &link)
{
    QMap<QString, QByteArray> cards;
    for (const auto &child : contactFolder(link)->children)
        if (child->name.endsWith(QLatin1String(".vcf")))
            cards.insert(child->name.chopped(4), child->data);
    return cards;
}

} // namespace

class tst_contact_row_commands : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<ObexFixture::ModelPhoneOnLink> s55;

    void load(quint8 model)
    {
        w = TestSupport::showMainWindow(model);
        w->toolbarButton(48)->setChecked(false);
    }

    // The simulated S55 connected, its address book holding `people` (and
    // nothing else), the window loaded.
    bool connectS55(const QList<Person> &people)
    {
        ObexFixture::reset(S55);
        s55 = std::make_unique<ObexFixture::ModelPhoneOnLink>(LinkFixture::Kind::Serial, QStringLiteral("s55"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, s55->obex);
        load(S55);
        if (!s55->open())
            return false;
        Connected = true;
        LinkIdle = true;
        PhoneSim::PhoneFileSystem::Node *folder = contactFolder(*s55);
        for (const QString &name : cardsOnPhone(*s55).keys())
            s55->obex.files().remove(folder->child(name + QStringLiteral(".vcf")));
        for (const Person &p : people)
            s55->obex.files().addFile(folder, p.luid + QStringLiteral(".vcf"), cardOf(p));
        return true;
    }

    // The row of contact `index` (its own row unless `further`).
    QTreeWidgetItem *rowOfContact(int index, bool further = false) const
    {
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = w->List1->topLevelItem(i);
            const PhonebookList::RowEntry entry = PhonebookList::entryOf(row);
            const bool own = !row->data(0, AddressBookPage::OwnRowRole).isValid()
                             || row->data(0, AddressBookPage::OwnRowRole).toBool();
            if (entry.isContact() && entry.contactIndex == index && own != further)
                return row;
        }
        return nullptr;
    }

    void clickNode(const QString &key) { TestSupport::clickNode(w, key); }
    void clickRow(QTreeWidgetItem *row, Qt::MouseButton button = Qt::LeftButton)
    {
        TestSupport::clickRow(w->List1, row, button);
    }
    void clickToolbar(const char *key) { TestSupport::clickToolbar(w, QString::fromLatin1(key)); }

    // Chooses an item of the context menu now open, as the mouse does;
    // `submenu` is opened on the way.
    static void choose(QMenu *menu, QAction *item, QMenu *submenu = nullptr)
    {
        QTRY_VERIFY(menu->isVisible());
        if (submenu) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(submenu->menuAction()).center());
            QTRY_VERIFY(submenu->isVisible());
            menu = submenu;
        }
        QVERIFY(item && item->isVisible() && item->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    // Clicks number `label` of the contact picker once it shows, after
    // noting the contact it shows.
    void pickNumberWhenShown(int label, QString &shownName)
    {
        TestSupport::whenModal<frmPickNum>(this, [label, &shownName](frmPickNum *picker) {
            shownName = picker->labContatto->text();
            QTest::mouseClick(picker->labNum[size_t(label)], Qt::LeftButton);
        });
    }

private slots:
    void init()
    {
        TestSupport::startWindowsOnThePhone();
        resetSelectedEntryIndexForTests();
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
        s55.reset();
        LinkFixture::resetLinkLayer();
    }

    // --- The layouts --------------------------------------------------------------------

    void commandActsOnTheChosenContact_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("command");
        const QList<QPair<const char *, Layout>> layouts{{"same name", Layout::SameName},
                                                         {"same position", Layout::SamePosition},
                                                         {"same name and position", Layout::SameNameAndPosition}};
        for (const auto &layout : layouts)
            for (const char *command : {"delete", "regroup", "call", "sms", "copy", "move"})
                QTest::addRow("%s, %s", layout.first, command) << layout.second << QString::fromLatin1(command);
    }
    void commandActsOnTheChosenContact()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, command);
        const QList<Person> people = peopleOf(layout);
        const Person &a = people.at(1);
        const Person &b = people.at(2);
        QVERIFY(connectS55(people));
        // The table as an earlier read and later changes left it: each
        // contact under its luid, at its position.
        AddressBook.clear();
        for (const Person &p : people)
            AddressBook.append(entryOf(p));
        AddressBookLoaded = true;
        const int target = 2; // B

        const QMap<QString, QByteArray> before = cardsOnPhone(*s55);
        if (command == u"delete" || command == u"regroup" || command == u"copy" || command == u"move")
            clickNode(QStringLiteral("RUB_MMC"));
        else
            clickNode(QStringLiteral("RUB")); // the merged page: calls and SMS go through the number picker
        QTRY_VERIFY(rowOfContact(target));

        if (command == u"delete") {
            clickRow(rowOfContact(target));
            prompts->answers = {Prompts::Yes};
            QTest::keyClick(w->List1, Qt::Key_Delete);
            QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Delete [%1 %2] from the address book?").arg(b.last, b.first)});
            const QMap<QString, QByteArray> after = cardsOnPhone(*s55);
            QCOMPARE(after.keys(), (QStringList{a.luid, people.at(0).luid}));
            QCOMPARE(after.value(a.luid), before.value(a.luid));
            QCOMPARE(AddressBook.size(), 2);
            for (const AddressBookEntry &e : std::as_const(AddressBook))
                QVERIFY(e.Luid != b.luid);
        } else if (command == u"regroup") {
            clickRow(rowOfContact(target), Qt::RightButton);
            prompts->answers = {Prompts::Yes};
            choose(w->menu(QStringLiteral("popRub")), w->menuItem(QStringLiteral("popRGrp"), 4),
                   w->menu(QStringLiteral("popRCambiaGrp")));
            QCOMPARE(prompts->messages(),
                     QStringList{QStringLiteral("Assign [%1 %2] to group [%3] ?").arg(b.last, b.first, CallerGroups[4].Nome)});
            const QMap<QString, QByteArray> after = cardsOnPhone(*s55);
            QVERIFY2(after.value(b.luid).contains("X-ESI-CATEGORIES:" + CallerGroups[4].Nome.toLatin1()),
                     after.value(b.luid).constData());
            QCOMPARE(after.value(a.luid), before.value(a.luid));
            QCOMPARE(AddressBook.at(target).Gruppo, quint8(4));
            QCOMPARE(AddressBook.at(1).Gruppo, quint8(0));
        } else if (command == u"call") {
            PhoneSim::SimCalls &calls = PhoneSim::callsOf(s55->phone);
            calls.outcome = PhoneSim::CallOutcome::Busy;
            calls.busyAfterMs = 20;
            clickRow(rowOfContact(target));
            QString shown;
            pickNumberWhenShown(0, shown); // the home number
            clickToolbar("pChiama");
            QCOMPARE(shown, QStringLiteral("%1 %2").arg(b.last, b.first));
            QTRY_COMPARE(calls.log("LD").value(0).number, b.home.toLatin1());
        } else if (command == u"sms") {
            clickRow(rowOfContact(target), Qt::RightButton);
            QString shown;
            QString recipient;
            pickNumberWhenShown(0, shown);
            noteComposerRecipient(this, recipient);
            choose(w->menu(QStringLiteral("popRIN")), w->menuItem(QStringLiteral("popRINSMS")));
            QCOMPARE(shown, QStringLiteral("%1 %2").arg(b.last, b.first));
            QTRY_COMPARE(recipient, b.home);
        } else {
            // Copy or move B's number into the SIM.
            const bool move = command == u"move";
            clickRow(rowOfContact(target), Qt::RightButton);
            prompts->answers = {Prompts::Yes}; // names cut to the SIM's length: go on
            TestSupport::whenModal<MsgBoxRub>(this, [move](MsgBoxRub *box) {
                QTest::mouseClick(move ? box->pSposta : box->pCopia, Qt::LeftButton);
            });
            choose(w->menu(QStringLiteral("popRub")), w->menuItem(QStringLiteral("popRMove"), 2));
            const PhoneSim::SimPhonebookMemory &sim = PhoneSim::phonebooksOf(s55->phone).memory("SM");
            QStringList numbers;
            for (const PhoneSim::SimPhonebookEntry &e : sim.entries)
                numbers << e.number;
            QCOMPARE(numbers, QStringList{b.home});
            // A move takes B, whose only number it was, off the phone; A and
            // C stay as they were.
            const QMap<QString, QByteArray> after = cardsOnPhone(*s55);
            QCOMPARE(after.value(a.luid), before.value(a.luid));
            QCOMPARE(after.value(people.at(0).luid), before.value(people.at(0).luid));
            QCOMPARE(after.contains(b.luid), !move);
        }
        QVERIFY(!ObexMode);
    }

    // --- A group the phone cannot take ------------------------------------------------------

    // A group named in Greek, on a phone that takes no UTF-8: moving a
    // contact into it from the context menu is refused; the phone and the
    // table keep the contact's group, and the user reads which contact and
    // which characters.
    void regroupRefusedForTheGroupsCharacters()
    {
        const QList<Person> people{{"11", "Rossi", "Anna", 0, "+39021111", ""}, {"12", "Bianchi", "Marco", 1, "+39022222", ""}};
        QVERIFY(connectS55(people));
        s55->obex.server().refuseUtf8Cards = true;
        CallerGroups[4].Nome = u"\u039f\u03b9\u03ba\u03bf\u03b3\u03ad\u03bd\u03b5\u03b9\u03b1"_qs;
        clickNode(QStringLiteral("RUB_MMC"));
        QTRY_VERIFY(AddressBook.size() == 2 && rowOfContact(0));
        const int rossi = AddressBook.at(0).Luid == u"11" ? 0 : 1;
        const QMap<QString, QByteArray> before = cardsOnPhone(*s55);
        clickRow(rowOfContact(rossi), Qt::RightButton);
        prompts->answers = {Prompts::Yes};
        choose(w->menu(QStringLiteral("popRub")), w->menuItem(QStringLiteral("popRGrp"), 4),
               w->menu(QStringLiteral("popRCambiaGrp")));
        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(prompts->messages().last(),
                 Txt(888) + u"\r\nRossi Anna ("_qs
                     + Txt(975).arg(u"\u039f \u03b9 \u03ba \u03bf \u03b3 \u03ad \u03bd \u03b5 \u03b1"_qs) + u')');
        QVERIFY(prompts->messages().last().startsWith(u"These contacts were not written to the phone:\r\nRossi Anna (the phone refused its card"_qs));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QCOMPARE(cardsOnPhone(*s55), before);
        QCOMPARE(AddressBook.at(rossi).Gruppo, quint8(0));
        QVERIFY(!ObexMode);
    }

    // --- Counting the contacts of the question -------------------------------------------

    // Two contacts of one name, each with a mobile number, and a third:
    // every row selected is three contacts, each deleted once.
    void deleteQuestionCountsContactsNotRows()
    {
        const QList<Person> people{{"11", "Rossi", "Anna", 0, "+39021111", "+393471111"},
                                   {"12", "Rossi", "Anna", 0, "+39022222", "+393472222"},
                                   {"13", "Bianchi", "Marco", 0, "+39023333", "+393473333"}};
        QVERIFY(connectS55(people));
        clickNode(QStringLiteral("RUB_MMC")); // read from the phone
        // Group 0's page, so that each contact is deleted on its own.
        clickNode(QStringLiteral("RUBMMC_GRP0"));
        QTRY_COMPARE(w->List1->topLevelItemCount(), 6);
        clickRow(w->List1->topLevelItem(2));
        prompts->answers = {Prompts::Yes};
        QTest::keyClick(w->List1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->List1->selectedItems().size(), 6);
        const qsizetype requestsBefore = s55->obex.requests().size();
        QTest::keyClick(w->List1, Qt::Key_Delete);
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Delete 3 contacts from the address book?")});
        QVERIFY(cardsOnPhone(*s55).isEmpty());
        int deletes = 0;
        for (const QByteArray &r : s55->obex.requests().mid(requestsBefore))
            if (quint8(r.at(0)) == 0x82 && r.contains(QByteArray("\0.\0v\0c\0f", 8)))
                ++deletes;
        QCOMPARE(deletes, 3);
        QCOMPARE(w->List1->topLevelItemCount(), 0);
    }

    // --- A card that cannot be read ------------------------------------------------------

    void unreadableCardLeavesNothingBehind()
    {
        // Alpha, a card whose end lies beyond the fifty lines a card may
        // have, Bravo and Charlie.
        const QList<Person> people{{"11", "Alpha", "", 0, "+39021111", ""},
                                   {"13", "Bravo", "", 0, "+39022222", ""},
                                   {"14", "Charlie", "", 0, "+39023333", ""}};
        QVERIFY(connectS55(people));
        QByteArray broken = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Broken\r\n";
        for (int i = 0; i < 60; ++i)
            broken += "X-NOTE:" + QByteArray::number(i) + "\r\n";
        broken += "END:VCARD\r\n";
        s55->obex.files().addFile(contactFolder(*s55), QStringLiteral("12.vcf"), broken);

        clickNode(QStringLiteral("RUB_MMC"));
        QTRY_COMPARE(prompts->messages(),
                     QStringList{QStringLiteral("1 contacts of the phone's address book could not be read and are not listed.")});
        QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Warning);
        QStringList names;
        QList<int> positions;
        for (const AddressBookEntry &e : std::as_const(AddressBook)) {
            names << e.Cognome;
            positions << e.Pos;
        }
        QCOMPARE(names, (QStringList{"Alpha", "Bravo", "Charlie"}));
        QCOMPARE(positions, (QList<int>{0, 1, 2}));
        QStringList listed;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            listed << w->List1->topLevelItem(i)->text(0);
        QCOMPARE(listed, (QStringList{"Alpha", "Bravo", "Charlie"}));

        // Bravo deleted: the phone loses Bravo alone; the card it could not
        // read stays on it.
        clickRow(w->List1->topLevelItem(1));
        prompts->answers = {Prompts::Yes};
        QTest::keyClick(w->List1, Qt::Key_Delete);
        QCOMPARE(prompts->messages().last(), QStringLiteral("Delete [Bravo] from the address book?"));
        QCOMPARE(cardsOnPhone(*s55).keys(), (QStringList{"11", "12", "14"}));
    }

    // --- A slot model's merged page ----------------------------------------------------------

    // On the S45 a contact's position is its slot. Once a deletion has
    // compacted the table, Bianchi (slot 1) is element 0 and Rossi (slot 2)
    // element 1: the merged page's call and SMS on Bianchi's row open
    // Bianchi, not the contact whose index its position reads as.
    void mergedPageOfASlotModel_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("call") << "call";
        QTest::newRow("sms") << "sms";
    }
    void mergedPageOfASlotModel()
    {
        QFETCH(QString, command);
        load(S45);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(link.phone);
        book.lastSlot = 500;
        book.cards = {{1, "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Bianchi;Anna\r\nTEL;CELL:222\r\nEND:VCARD\r\n"},
                      {2, "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nTEL;CELL:333\r\nEND:VCARD\r\n"},
                      {3, "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Verdi;Luca\r\nTEL;CELL:444\r\nEND:VCARD\r\n"}};
        QVERIFY(link.open());
        Connected = true;
        LinkIdle = true;
        PhoneSim::SimCalls &calls = PhoneSim::callsOf(link.phone);
        calls.outcome = PhoneSim::CallOutcome::Busy;
        calls.busyAfterMs = 20;

        // Verdi deleted on the address-book page.
        clickNode(QStringLiteral("RUB_MMC"));
        QTreeWidgetItem *verdi = w->List1->findItems(QStringLiteral("Verdi Luca"), Qt::MatchExactly).value(0);
        clickRow(verdi);
        prompts->answers = {Prompts::Yes};
        QTest::keyClick(w->List1, Qt::Key_Delete);
        QCOMPARE(book.cards.keys(), (QList<int>{1, 2}));

        clickNode(QStringLiteral("RUB"));
        QTreeWidgetItem *bianchi = w->List1->findItems(QStringLiteral("Bianchi Anna"), Qt::MatchExactly).value(0);
        QVERIFY(bianchi);
        QCOMPARE(bianchi->text(3), QStringLiteral("001"));
        clickRow(bianchi);
        QString shown;
        pickNumberWhenShown(2, shown); // the mobile number
        if (command == u"call") {
            clickToolbar("pChiama");
            QTRY_COMPARE(calls.log("LD").value(0).number, QByteArray("222"));
        } else {
            QString recipient;
            noteComposerRecipient(this, recipient);
            clickToolbar("pInviaSMS");
            QTRY_COMPARE(recipient, QStringLiteral("222"));
        }
        QCOMPARE(shown, QStringLiteral("Bianchi Anna"));
    }
};

QTEST_MAIN(tst_contact_row_commands)
#include "tst_contact_row_commands.moc"
