// A contact the program keeps that the phone does not hold ("Add only new"
// passed it over, as the phone holds one of its name) keeps a place in the
// table that is none of the phone's: the handset may have stored a card
// there since. Every command that writes such a contact to the phone adds
// it: at a slot read free right before the write on an S45, as a new entry
// on an S65 (whatever luid it carried). The handset's card stays, the
// contact lands in a free place and is on the phone from then on, as the
// list shows. The main window is driven offscreen as a user drives it,
// against the simulated phones; with no free slot the contact stays kept,
// and the user is told.

#include "obex_fixture.h"

#include "addressbook/address_book.h"
#include "addressbook/address_book_page.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/ui/frm_ri.h"
#include "addressbook/ui/frm_riz.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "obex/obex_state.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/msg_box_rub.h"
#include "phonebook/ui/phonebook_list.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "main_window_events.h"
#include "put_phonebook_dialog.h"
#include "window_on_phone.h"
#include "window_shots.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 S65 = 22;

// The paths that write a contact of the table to the phone.
enum class Path {
    EditorOk,        // its editor's OK (frmRI on the S45, frmRIz on the S65)
    MoveNumberOut,   // one of its numbers moved into the SIM: the rest written again
    Regroup,         // moved into another caller group (IrMC models)
    PutOverwriting,  // "Put Phonebook", the address book overwritten (slot models: each contact at its place)
    PutAddingNew,    // "Put Phonebook", only new ones added (the phone no longer holds its namesake)
};

const QByteArray BianchiCard = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Bianchi;Marco\r\nTEL;HOME:+39020611\r\nEND:VCARD\r\n";
const QByteArray FerrariCard = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Ferrari;Giovanni\r\nTEL;HOME:+39020622\r\nEND:VCARD\r\n";
const QByteArray HandsetCard = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Handset;Nuovo\r\nTEL;CELL:+393470000\r\nEND:VCARD\r\n";

// What the list shows of a contact the phone does not hold, in place of its slot.
const QString NotOnThePhone = QStringLiteral("not on the phone");

// The kept namesake's numbers, which tell it from the phone's Ferrari.
const QString KeptHome = QStringLiteral("+39020633");
const QString KeptMobile = QStringLiteral("+393473399");

// The cards' names (their N lines), by place.
QMap<QString, QByteArray> namesOf(const QMap<QString, QByteArray> &cards)
{
    QMap<QString, QByteArray> names;
    for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
        const qsizetype at = it.value().indexOf("\r\nN:");
        names.insert(it.key(), at < 0 ? QByteArray() : it.value().mid(at + 2, it.value().indexOf("\r\n", at + 2) - at - 2));
    }
    return names;
}

PhoneSim::PhoneFileSystem::Node *luidFolder(ObexFixture::ModelPhoneOnLink &link)
{
    return link.obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
}

} // namespace

class tst_kept_contacts : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<ObexFixture::ModelPhoneOnLink> link;
    quint8 model = S45;
    // Where the table keeps the namesake: its slot on the S45, its luid on the S65.
    QString keptPlace;

    // The phone's cards by place: slot numbers on the S45, luids on the S65.
    QMap<QString, QByteArray> cardsOnPhone()
    {
        QMap<QString, QByteArray> cards;
        if (model == S45) {
            const PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(link->phone);
            for (auto it = book.cards.cbegin(); it != book.cards.cend(); ++it)
                cards.insert(QString::number(it.key()), it.value());
        } else {
            for (const auto &child : luidFolder(*link)->children)
                if (child->name.endsWith(QLatin1String(".vcf")))
                    cards.insert(child->name.chopped(4), child->data);
        }
        return cards;
    }

    void handsetStores(const QString &place, const QByteArray &card)
    {
        if (model == S45)
            PhoneSim::contactSlotsOf(link->phone).handsetStores(place.toInt(), card);
        else if (PhoneSim::PhoneFileSystem::Node *entry = luidFolder(*link)->child(place + QStringLiteral(".vcf")))
            entry->data = card;
        else
            link->obex.files().addFile(luidFolder(*link), place + QStringLiteral(".vcf"), card);
    }

    // The main window of `m` on its simulated phone, as the program starts
    // it (the contact forms its own), the phone holding Bianchi Marco and
    // Ferrari Giovanni, the address book read through its page. Then the
    // program keeps a namesake of Ferrari Giovanni with other numbers (as
    // "Add only new" leaves it), on the S65 under a luid a file of another
    // phone gave it; and the handset stores a card of its own where the
    // table keeps the namesake.
    bool setUp(quint8 m, int lastSlot = 500)
    {
        model = m;
        TestSupport::startWindowsOnThePhone();
        ObexFixture::reset(model);
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        link = std::make_unique<ObexFixture::ModelPhoneOnLink>(LinkFixture::Kind::Serial,
                                                               model == S45 ? QStringLiteral("s45") : QStringLiteral("s65"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, link->obex);
        if (model == S45) {
            PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(link->phone);
            book.lastSlot = lastSlot;
            book.cards = {{1, BianchiCard}, {2, FerrariCard}};
        } else {
            PhoneSim::PhoneFileSystem::Node *folder = luidFolder(*link);
            for (const QString &name : cardsOnPhone().keys())
                link->obex.files().remove(folder->child(name + QStringLiteral(".vcf")));
            link->obex.files().addFile(folder, QStringLiteral("1.vcf"), BianchiCard);
            link->obex.files().addFile(folder, QStringLiteral("2.vcf"), FerrariCard);
        }
        PhoneSim::SimPhonebookMemory &sim = PhoneSim::phonebooksOf(link->phone).memory("SM");
        sim.offered = true;
        sim.capacity = 10;
        sim.entries.clear();

        // The window as the program opens it, contact forms included.
        PhoneModel = model;
        Modulo1::InitTables();
        Modulo1::InitGroupNames();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(940, 620);
        w->toolbarButton(48)->setChecked(false);
        w->show();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w) || !link->open())
            return false;
        Connected = true;
        LinkIdle = true;
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        if (!AddressBookLoaded || AddressBook.size() != (model == S45 ? 3 : 2))
            return false;

        AddressBookEntry namesake;
        namesake.Cognome = QStringLiteral("Ferrari");
        namesake.Nome = QStringLiteral("Giovanni");
        namesake.NumCasa = KeptHome;
        namesake.NumCell = KeptMobile;
        namesake.NotOnPhone = true;
        if (model == S65)
            namesake.Luid = QStringLiteral("3");
        if (Modulo1::KeepContactsNotOnPhone({namesake}) != 1)
            return false;
        const AddressBookEntry &kept = AddressBook.last();
        keptPlace = model == S45 ? QString::number(kept.Pos) : kept.Luid;
        handsetStores(keptPlace, HandsetCard);
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        return true;
    }

    // The index of the namesake in the table (the commands may compact it).
    int namesake() const
    {
        for (int i = 0; i < AddressBook.size(); ++i)
            if (AddressBook.at(i).Pos >= 0 && AddressBook.at(i).NumCasa == KeptHome)
                return i;
        return -1;
    }

    // The row of contact `index`: its own, or that of its mobile number.
    QTreeWidgetItem *rowOf(int index, bool mobile = false) const
    {
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = w->List1->topLevelItem(i);
            if (row->data(0, PhonebookList::ContactRole).toInt() == index
                && row->data(0, AddressBookPage::OwnRowRole).toBool() != mobile)
                return row;
        }
        return nullptr;
    }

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

    // Runs `act` on the contact editor of the model once it shows.
    void whenEditorShown(const std::function<void(ContactEditorBase *)> &act)
    {
        if (model == S45)
            TestSupport::whenShown<frmRI>(this, [act](frmRI *e) { act(e); });
        else
            TestSupport::whenShown<frmRIz>(this, [act](frmRIz *e) { act(e); });
    }

    // The user writes the namesake to the phone along `path`.
    void write(Path path)
    {
        const int index = namesake();
        QVERIFY(index >= 0);
        switch (path) {
        case Path::EditorOk: {
            // A double-click on its row opens its editor; the user adds an
            // e-mail address and presses OK.
            bool closed = false;
            whenEditorShown([&closed](ContactEditorBase *e) {
                QTest::keyClicks(e->txtEmail, QStringLiteral("giovanni@example.org"));
                QTest::mouseClick(e->pOK, Qt::LeftButton);
                closed = !e->isVisible();
                if (!closed)
                    e->pAnnulla->click();
            });
            TestSupport::doubleClickRow(w->List1, rowOf(index));
            QVERIFY(closed);
            break;
        }
        case Path::MoveNumberOut:
            // Its mobile number moved into the SIM from its row's menu.
            TestSupport::clickRow(w->List1, rowOf(index, true), Qt::RightButton);
            prompts->answers = {Prompts::Yes}; // names cut to the SIM's length: go on
            TestSupport::whenModal<MsgBoxRub>(this, [](MsgBoxRub *box) { QTest::mouseClick(box->pSposta, Qt::LeftButton); });
            choose(w->menu(QStringLiteral("popRub")), w->menuItem(QStringLiteral("popRMove"), 2));
            break;
        case Path::Regroup:
            TestSupport::clickRow(w->List1, rowOf(index), Qt::RightButton);
            prompts->answers = {Prompts::Yes};
            choose(w->menu(QStringLiteral("popRub")), w->menuItem(QStringLiteral("popRGrp"), 4),
                   w->menu(QStringLiteral("popRCambiaGrp")));
            break;
        case Path::PutOverwriting:
        case Path::PutAddingNew: {
            const bool adding = path == Path::PutAddingNew;
            for (int m = 0; m < PbMemoryCount; ++m)
                PbLoaded[m] = true;
            TestSupport::clickNode(w, QStringLiteral("RUB"));
            TestSupport::whenModal<frmInviaRub>(this, [adding](frmInviaRub *dialog) {
                QRadioButton *option = dialog->optX[adding ? 2 : 0];
                TestSupport::clickThroughWindow(option, Qt::LeftButton, {}, TestSupport::indicatorOf(option));
                QCheckBox *book = dialog->Check1[4];
                TestSupport::clickThroughWindow(book, Qt::LeftButton, {}, TestSupport::indicatorOf(book));
                TestSupport::clickThroughWindow(dialog->pOk);
            });
            TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
            break;
        }
        }
        QTRY_VERIFY(!WaitWindow::IsShown() && !QApplication::activeModalWidget());
    }

private slots:
    void cleanup()
    {
        delete Forms::slot<frmRI>().data();
        delete Forms::slot<frmRIz>().data();
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        prompts.reset();
        link.reset();
        LinkFixture::resetLinkLayer();
    }

    void addedAtAFreePlace_data()
    {
        QTest::addColumn<int>("phoneModel");
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("landsAt"); // the slot or luid the namesake goes to
        QTest::newRow("S45, editor's OK") << int(S45) << int(Path::EditorOk) << QStringLiteral("4");
        QTest::newRow("S65, editor's OK") << int(S65) << int(Path::EditorOk) << QStringLiteral("4");
        QTest::newRow("S45, its mobile number moved into the SIM") << int(S45) << int(Path::MoveNumberOut) << QStringLiteral("4");
        QTest::newRow("S65, its mobile number moved into the SIM") << int(S65) << int(Path::MoveNumberOut) << QStringLiteral("4");
        QTest::newRow("S65, moved into group 4") << int(S65) << int(Path::Regroup) << QStringLiteral("4");
        QTest::newRow("S45, Put Phonebook overwriting") << int(S45) << int(Path::PutOverwriting) << QStringLiteral("4");
        // The user first deletes the phone's Ferrari Giovanni, so that
        // adding only new ones takes the namesake; the slot it freed is
        // the first free one.
        QTest::newRow("S45, Put Phonebook adding new ones") << int(S45) << int(Path::PutAddingNew) << QStringLiteral("2");
        QTest::newRow("S65, Put Phonebook adding new ones") << int(S65) << int(Path::PutAddingNew) << QStringLiteral("4");
    }

    // The namesake written along each path: the handset's card at its
    // kept place stays; the namesake is on the phone at a free place, its
    // own from then on, and the list shows it there.
    void addedAtAFreePlace()
    {
        QFETCH(int, phoneModel);
        QFETCH(int, path);
        QFETCH(QString, landsAt);
        QVERIFY(setUp(quint8(phoneModel)));
        if (Path(path) == Path::PutAddingNew) {
            int phones = -1;
            for (int i = 0; i < AddressBook.size(); ++i)
                if (AddressBook.at(i).NumCasa == u"+39020622")
                    phones = i;
            TestSupport::clickRow(w->List1, rowOf(phones));
            prompts->answers = {Prompts::Yes};
            QTest::keyClick(w->List1, Qt::Key_Delete);
            QTRY_VERIFY(!WaitWindow::IsShown());
            QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Delete [Ferrari Giovanni] from the address book?")});
            QVERIFY(!cardsOnPhone().contains(QStringLiteral("2")));
            prompts->shown.clear();
        }
        const QMap<QString, QByteArray> before = cardsOnPhone();
        QVERIFY2(w->sbarPanel(5)->text().endsWith(QStringLiteral(" - 1 not on the phone")), qPrintable(w->sbarPanel(5)->text()));
        QCOMPARE(rowOf(namesake())->text(2), NotOnThePhone);

        write(Path(path));

        // The handset's card stays where it stored it; the others as they were.
        QMap<QString, QByteArray> after = cardsOnPhone();
        QCOMPARE(after.value(keptPlace), HandsetCard);
        QVERIFY2(after.contains(landsAt), qPrintable(QStringList(after.keys()).join(u' ')));
        const QByteArray added = after.take(landsAt);
        // (Overwriting writes the phone's own contacts again, as the table has them.)
        QCOMPARE(namesOf(after), namesOf(before));
        if (Path(path) != Path::PutOverwriting)
            QCOMPARE(after, before);
        QVERIFY2(added.contains("N:Ferrari;Giovanni") && added.contains(KeptHome.toLatin1()), added.toPercentEncoding().constData());
        QCOMPARE(added.contains(KeptMobile.toLatin1()), Path(path) != Path::MoveNumberOut);
        if (Path(path) == Path::EditorOk)
            QVERIFY2(added.contains("giovanni@example.org"), added.constData());
        if (Path(path) == Path::Regroup)
            QVERIFY2(added.contains("X-ESI-CATEGORIES:" + CallerGroups[4].Nome.toLatin1()), added.constData());
        if (Path(path) == Path::MoveNumberOut) {
            QStringList sim;
            for (const PhoneSim::SimPhonebookEntry &e : PhoneSim::phonebooksOf(link->phone).memory("SM").entries)
                sim << e.number;
            QCOMPARE(sim, QStringList{KeptMobile});
        }

        // On the phone from now on, at that place.
        const int index = namesake();
        QVERIFY(index >= 0);
        const AddressBookEntry &c = AddressBook.at(index);
        QVERIFY(!c.NotOnPhone);
        if (model == S45)
            QCOMPARE(QString::number(c.Pos), landsAt);
        else
            QCOMPARE(c.Luid, landsAt);
        for (const AddressBookEntry &other : std::as_const(AddressBook))
            QVERIFY(!other.NotOnPhone);

        // The list shows it on the phone, in its place.
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        QTreeWidgetItem *row = rowOf(namesake());
        QVERIFY(row);
        QCOMPARE(row->text(2), AddressBookPage::positionText(AddressBook.at(namesake()).Pos));
        QVERIFY(!row->font(0).italic());
        QVERIFY2(!w->sbarPanel(5)->text().contains(NotOnThePhone), qPrintable(w->sbarPanel(5)->text()));
        TestSupport::saveWindowShot(w, QStringLiteral("kept-contact-added-") + QString::number(phoneModel) + u'-'
                                          + QString::number(path) + QStringLiteral(".png"));
    }

    void noFreeSlotKeepsItNotOnThePhone_data()
    {
        QTest::addColumn<bool>("invalidIndex");
        QTest::addColumn<QString>("told");
        QTest::newRow("slot 4 an invalid index") << true
            << QStringLiteral("The contact \"Ferrari Giovanni\" was not put into the phone: its address book has no free slot. "
                              "The program keeps the contact, not on the phone.");
        QTest::newRow("slot 4's read refused") << false
            << QStringLiteral("Unable to send phonebook to phone.\n\nThe phone refused to read slot 4 of the address book: "
                              "what it holds is not known.");
    }
    // An S45 whose slots end at 3: the handset took the namesake's place,
    // the last slot, and none is free. The editor's OK says so (the phone
    // calling slot 4 an invalid index, or refusing its read, which leaves
    // whether it is free unknown); nothing is written, and the namesake
    // stays as it was, not on the phone, where the table keeps it.
    void noFreeSlotKeepsItNotOnThePhone()
    {
        QFETCH(bool, invalidIndex);
        QFETCH(QString, told);
        QVERIFY(setUp(S45, 3));
        QCOMPARE(keptPlace, QStringLiteral("3"));
        if (invalidIndex)
            link->phone.setCmee(1);
        const QMap<QString, QByteArray> before = cardsOnPhone();
        LinkFixture::SentLog log(link->phone);
        bool stillOpen = false;
        whenEditorShown([&stillOpen](ContactEditorBase *e) {
            QTest::keyClicks(e->txtEmail, QStringLiteral("giovanni@example.org"));
            QTest::mouseClick(e->pOK, Qt::LeftButton);
            stillOpen = e->isVisible();
            e->pAnnulla->click();
        });
        TestSupport::doubleClickRow(w->List1, rowOf(namesake()));
        QTRY_VERIFY(!WaitWindow::IsShown() && !QApplication::activeModalWidget());

        QVERIFY(stillOpen);
        QCOMPARE(prompts->messages(), QStringList{told});
        QCOMPARE(log.lines().filter(QStringLiteral("AT^SBNW")), QStringList());
        QCOMPARE(cardsOnPhone(), before);
        const int index = namesake();
        QVERIFY(index >= 0);
        QVERIFY(AddressBook.at(index).NotOnPhone);
        QCOMPARE(AddressBook.at(index).Pos, qint16(3));
        QVERIFY(AddressBook.at(index).Email.isEmpty());
        QCOMPARE(rowOf(index)->text(2), NotOnThePhone);
    }

    // An S65 that refuses every card put: the namesake, added from the
    // editor, is not written; it stays not on the phone, with the luid it
    // carried, and the user is told.
    void refusedOnAnIrmcPhoneKeepsItsLuid()
    {
        QVERIFY(setUp(S65));
        link->obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse, PhoneSim::ObexFrontEnd::opcode(0x02), -1,
                             QByteArray("\xC3", 1)});
        whenEditorShown([](ContactEditorBase *e) {
            QTest::keyClicks(e->txtEmail, QStringLiteral("giovanni@example.org"));
            QTest::mouseClick(e->pOK, Qt::LeftButton);
            if (e->isVisible())
                e->pAnnulla->click();
        });
        TestSupport::doubleClickRow(w->List1, rowOf(namesake()));
        QTRY_VERIFY(!WaitWindow::IsShown() && !QApplication::activeModalWidget());

        QVERIFY(!prompts->messages().isEmpty());
        const int index = namesake();
        QVERIFY(index >= 0);
        QVERIFY(AddressBook.at(index).NotOnPhone);
        QCOMPARE(AddressBook.at(index).Luid, keptPlace);
        QCOMPARE(rowOf(index)->text(2), NotOnThePhone);
    }
};

QTEST_MAIN(tst_kept_contacts)
#include "tst_kept_contacts.moc"
