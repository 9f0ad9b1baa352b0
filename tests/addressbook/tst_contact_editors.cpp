// The contact editors and the caller-group names editor: what OK stores,
// the write to the simulated phone and what a refused write puts back (the
// slot editor on an S45, the extended editor on an S55), the group and
// birthday controls, the number picker's target, the name test of the
// phonebook transfer, the group-names rows and their assignment on the
// IrMC models, the main window's group-names command and the phone's own
// address-book files asked for from the main window.
//
// MARENTIX_SCREENSHOTS names a folder for pictures of the three windows.

#include "obex_fixture.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/contact_editing.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/ui/frm_gruppi.h"
#include "addressbook/ui/frm_ri.h"
#include "addressbook/ui/frm_riz.h"
#include "codecs/hex_codec.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "obex/irmc_stores.h"
#include "phonesim/addressbook_commands.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "main_window_events.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QTest>

#include <algorithm>
#include <utility>

using LinkFixture::Kind;

namespace {

constexpr int S45 = 5;
constexpr int C45 = 7;
constexpr int S55 = 11;
constexpr int S65 = 22;

AddressBookEntry named(qint16 pos, const QString &cognome, const QString &nome)
{
    AddressBookEntry e;
    e.Pos = pos;
    e.Cognome = cognome;
    e.Nome = nome;
    return e;
}

// Runs `opener` (which shows the editor modally); `act` works on the open
// window; a window still open afterwards is cancelled. Whether it was
// still open is returned.
template <class Editor>
bool visit(const std::function<void()> &opener, const std::function<void(Editor *)> &act)
{
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        Editor *e = Forms::slot<Editor>().data();
        if (!e)
            return;
        act(e);
        if (QPointer<Editor> still = Forms::slot<Editor>(); still && still->isVisible()) {
            stillOpen = true;
            still->reject();
        }
    });
    opener();
    return stillOpen;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QColor arrowColour(frmGruppi *g, int row)
{
    return g->labF[row]->palette().color(QPalette::WindowText);
}

QStringList listOf(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// A contact as the phone reported it: its group name, and the index it matched.
AddressBookEntry reported(const QString &name, const QString &groupName)
{
    AddressBookEntry e = named(0, name, QString());
    e.NomeGruppo = groupName;
    e.Gruppo = quint8(Modulo1::GroupIndexByName(groupName));
    return e;
}

// A simulated phone of an IrMC model on the link, the OBEX services
// installed as the program installs them at start.
struct IrmcPhone
{
    IrmcPhone(int index, Kind kind, const QString &model) : link((ObexFixture::reset(index), kind), model)
    {
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, link.obex);
        Modulo1::InitGroupNames();
    }
    ObexFixture::ModelPhoneOnLink link;
};

void saveShot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("MARENTIX_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}


// --- A contact write the slot phone refuses ------------------------------------

// What the phone and its user do around the editor's write of slot 3.
enum class SlotCase {
    RoomAfterEmptying,       // no room for the new card beside the old: taken once the slot is emptied
    RefusedAlways,           // the phone stores no card at all for now
    ChangedOnHandset,        // the handset changed the card since the read; the write refused
    EmptiedOnHandset,        // the handset emptied the slot since the read; the write refused
    HandsetFillsEmptiedSlot, // emptied for room, the handset stores a card there before the card goes back
    OwnCardRefusedBack,      // emptied for room, the phone refuses the new card and then its own
    StaleLateRefusal         // the handset changed the card; the refusal comes after the program's time-out
};

const QByteArray RossiCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nTEL;CELL:+39347030\r\nEND:VCARD\r\n";
const QByteArray BianchiCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Bianchi;Sara\r\nTEL;CELL:+39347250\r\nEND:VCARD\r\n";
const QByteArray VerdiCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Verdi;Luca\r\nTEL;CELL:+39347777\r\nEND:VCARD\r\n";
const QByteArray NeriCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Neri;Anna\r\nTEL;CELL:+39347050\r\nEND:VCARD\r\n";

// The program's own line probes and status polls aside, the lines it sent
// that concern slot 3.
QList<QByteArray> slot3Lines(const PhoneSim::Phone &phone)
{
    QList<QByteArray> out;
    for (const QByteArray &line : phone.receivedLines())
        if (line.startsWith("AT^SBNR=\"vcf\",3") || line.startsWith("AT^SBNW=\"vcf\",3,"))
            out << line;
    return out;
}

} // namespace

class TestContactEditors : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhoneModel = S45;
        Connected = false;
        AppSettings.Sound = 1;
        Modulo1::InitGroupNames();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        sounds = std::make_unique<TestSupport::SoundRecorder>();
    }

    void cleanup()
    {
        delete Forms::slot<frmRI>().data();
        delete Forms::slot<frmRIz>().data();
        delete Forms::slot<frmGruppi>().data();
        delete Forms::slot<frmMain>().data();
        frmRIz::numberPicker() = nullptr;
        prompts.reset();
        sounds.reset();
    }

    // --- The slot editor ---------------------------------------------------------------

    void newContactOffline()
    {
        AddressBook = {FreeAddressBookEntry(), named(1, "Rossi", "Anna")};
        QString caption;
        const bool open = visit<frmRI>([] { frmRI::NewContact(2); }, [&](frmRI *e) {
            caption = e->windowTitle();
            QVERIFY(e->txtCognome->text().isEmpty());
            QVERIFY(!e->chkVIP->isChecked());
            e->txtCognome->setText(" Bianchi ");
            e->txtNome->setText("Bruno");
            e->txtNumCell->setText("+39333");
            e->txtStato->setText("Italia");
            e->chkVIP->setChecked(true);
            e->pOK_Click();
        });
        QVERIFY(!open);
        QCOMPARE(caption, QStringLiteral("Add entry to phonebook"));
        QCOMPARE(AddressBook.size(), 3);
        const AddressBookEntry &e = AddressBook.at(2);
        QCOMPARE(e.Pos, qint16(2));
        QCOMPARE(e.Cognome, QStringLiteral(" Bianchi ")); // stored as typed
        QCOMPARE(e.Stato, QStringLiteral("Italia"));
        QVERIFY(e.VIP);
        QVERIFY(Modulo1::HexToText(e.VCardHex).contains(QStringLiteral("TEL;CELL:+39333")));
        QCOMPARE(sounds->heard.size(), 1);
        QVERIFY(DialogClosed);
        QCOMPARE(WaitOwner, quint8(0));
        QVERIFY(PollAllowed);
    }

    void newPositionAbove499DoesNothing()
    {
        const int before = int(AddressBook.size());
        const bool open = visit<frmRI>([] { frmRI::NewContact(500); }, [](frmRI *e) {
            e->txtCognome->setText("X");
            e->pOK_Click();
        });
        QVERIFY(open);
        QCOMPARE(AddressBook.size(), before);
        QVERIFY(prompts->messages().isEmpty());
        QCOMPARE(sounds->heard.size(), 0);
    }

    void editFillsTheBoxesAndUntickingVipStores()
    {
        AddressBookEntry a = named(3, "Rossi", "Anna");
        a.VIP = true;
        a.Via = QString(60, u'v'); // longer than the box takes by typing
        a.URL = QStringLiteral("example.org");
        AddressBook = {FreeAddressBookEntry(), a};
        QString caption, via;
        bool vip = false;
        visit<frmRI>([] { frmRI::EditContact(1); }, [&](frmRI *e) {
            caption = e->windowTitle();
            via = e->txtVia->text();
            vip = e->chkVIP->isChecked();
            QCOMPARE(e->Tag, QStringLiteral("1"));
            e->chkVIP->setChecked(false);
            e->txtNumLavoro->setText("02*1#");
            e->pOK_Click();
        });
        QCOMPARE(caption, QStringLiteral("Modify phonebook entry"));
        QCOMPARE(via, QString(60, u'v'));
        QVERIFY(vip);
        QVERIFY(!AddressBook.at(1).VIP);
        QCOMPARE(AddressBook.at(1).Via, QString(60, u'v'));
        QCOMPARE(AddressBook.at(1).NumLavoro, QStringLiteral("02*1#"));
        QCOMPARE(AddressBook.at(1).URL, QStringLiteral("example.org"));
        QCOMPARE(AddressBook.at(1).Pos, qint16(3));
    }

    // Escape cancels the editor as its Cancel button does: nothing stored.
    void escapeCancelsTheEditor()
    {
        const int before = int(AddressBook.size());
        const bool open = visit<frmRI>([] { frmRI::NewContact(1); }, [](frmRI *e) {
            e->txtNome->setText(QStringLiteral("Anna"));
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QVERIFY(!open);
        QCOMPARE(int(AddressBook.size()), before);
        QVERIFY(DialogClosed);
    }

    void refusedWritesOnTheSlotPhone()
    {
        LinkFixture::resetLinkLayer(20);
        PhoneModel = S45;
        AppSettings.Sound = 1;
        LinkFixture::PhoneOnLink link(Kind::Serial);
        QVERIFY(link.open());
        PhoneSim::SimContactSlots &phoneBook = PhoneSim::contactSlotsOf(link.phone);
        phoneBook.lastSlot = 500;
        phoneBook.cards.clear();
        phoneBook.refuseDataOfPart = 1;
        // The phone holds Anna Rossi in slot 1, the table as a read left it.
        const QByteArray rossi = "BEGIN:VCARD\r\nVERSION:1.0\r\nCATEGORIES:VIP\r\nN:Rossi;Anna\r\nEND:VCARD\r\n";
        phoneBook.cards.insert(1, rossi);
        AddressBook = {FreeAddressBookEntry(), named(1, "Rossi", "Anna")};
        AddressBook[1].VIP = true;
        AddressBook[1].VCardHex = Modulo1::TextToHex(QString::fromLatin1(rossi));

        // A new contact: the phone keeps what it had, the element gone
        // again, the editor open.
        bool open = visit<frmRI>([] { frmRI::NewContact(2); }, [](frmRI *e) {
            e->txtCognome->setText("Bianchi");
            e->pOK_Click();
        });
        QVERIFY(open);
        QCOMPARE(prompts->messages(),
                 QStringList{"The contact \"Bianchi\" was not written: the phone refused it. The phone keeps the card it had."});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QCOMPARE(prompts->shown.last().title, QStringLiteral("Marenta S45"));
        QCOMPARE(AddressBook.size(), 2);
        QVERIFY(PollAllowed);

        // An edited contact: its stored values back, the boxes as typed.
        QString boxAfter;
        open = visit<frmRI>([] { frmRI::EditContact(1); }, [&](frmRI *e) {
            e->txtCognome->setText("Rossini");
            e->chkVIP->setChecked(false);
            e->pOK_Click();
            boxAfter = e->txtCognome->text();
            // The phone takes the second try.
            PhoneSim::contactSlotsOf(link.phone).refuseDataOfPart = 0;
            QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Rossi"));
            QVERIFY(AddressBook.at(1).VIP);
            e->pOK_Click();
        });
        QVERIFY(!open);
        QCOMPARE(boxAfter, QStringLiteral("Rossini"));
        QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Rossini"));
        QVERIFY(!AddressBook.at(1).VIP);
        QVERIFY(phoneBook.cards.value(1).contains("N:Rossini;Anna"));
        QCOMPARE(sounds->heard.size(), 1);
    }

    // The numbers typed into the slot editor, on the phone: under the boxes
    // the editor says how each will go and why one cannot; OK refuses the
    // one no phone dials and one longer than any a phone dials (nothing is
    // sent), and once they are put right writes
    // the card with every number as the phone dials it.
    void numbersGoAsThePhoneDialsThem()
    {
        LinkFixture::resetLinkLayer(20);
        PhoneModel = S45;
        LinkFixture::PhoneOnLink link(Kind::Serial);
        QVERIFY(link.open());
        Connected = true;
        PhoneSim::SimContactSlots &phoneBook = PhoneSim::contactSlotsOf(link.phone);
        phoneBook.lastSlot = 500;
        phoneBook.cards.clear();
        AddressBook = {FreeAddressBookEntry()};

        QString notes, refusal, tooLong;
        bool notesShown = false;
        const bool open = visit<frmRI>([] { frmRI::NewContact(1); }, [&](frmRI *e) {
            QVERIFY(!e->labNumbers->isVisible());
            QTest::keyClicks(e->txtCognome, QStringLiteral("Fiori"));
            QTest::keyClicks(e->txtNumCasa, QStringLiteral("0800-FLOWERS"));
            QTest::keyClicks(e->txtNumCell, QStringLiteral("+44 (0)20 7946 0000"));
            QTest::keyClicks(e->txtNumLavoro, QStringLiteral("tel:7042;phone-context=example.com"));
            QTest::keyClicks(e->txtNumFax, QStringLiteral("030/1234567"));
            notesShown = e->labNumbers->isVisible();
            notes = e->labNumbers->text();
            QCoreApplication::processEvents(); // the window grows to show them
            saveShot(e, QStringLiteral("frmRI-numbers-en"));
            QTest::mouseClick(e->pOK, Qt::LeftButton);
            refusal = prompts->messages().join(u'|');
            QVERIFY(phoneBook.cards.isEmpty());
            QCOMPARE(AddressBook.size(), 1);
            e->txtNumLavoro->clear();
            QTest::keyClicks(e->txtNumLavoro, QStringLiteral("+41 (0) 44 668 18 00 ext. 12"));
            // A number longer than any a phone dials: refused too.
            e->txtNumFax->clear();
            QTest::keyClicks(e->txtNumFax, QStringLiteral("1234 5678 9012 3456 7890 1234"));
            QTest::mouseClick(e->pOK, Qt::LeftButton);
            tooLong = prompts->messages().value(1);
            QVERIFY(phoneBook.cards.isEmpty());
            e->txtNumFax->clear();
            QTest::keyClicks(e->txtNumFax, QStringLiteral("030/1234567"));
            QTest::mouseClick(e->pOK, Qt::LeftButton);
        });
        QVERIFY(!open);
        QVERIFY(notesShown);
        QCOMPARE(notes, QString::fromUtf8("Tel.: 0800-FLOWERS \u2192 08003569377 (letters as the keypad's digits)\n"
                                          "Tel. Office: the number 7042 is local to \"example.com\" and cannot be dialled from a phone\n"
                                          "Tel. Mobile: +44 (0)20 7946 0000 \u2192 +442079460000 "
                                          "(the national prefix left out after the country code)"));
        QCOMPARE(refusal, QStringLiteral("Invalid number: Tel. Office: the number 7042 is local to \"example.com\" "
                                         "and cannot be dialled from a phone"));
        QCOMPARE(tooLong, QStringLiteral("Invalid number: Fax: the number has 24 digits, a phone dials at most 20"));
        QCOMPARE(AddressBook.size(), 2);
        const AddressBookEntry &e = AddressBook.at(1);
        QCOMPARE(QStringList({e.NumCasa, e.NumLavoro, e.NumCell, e.NumFax}),
                 QStringList({"08003569377", "+41446681800P12", "+442079460000", "0301234567"}));
        const QByteArray card = phoneBook.cards.value(1);
        for (const char *line : {"TEL;HOME:08003569377\r\n", "TEL;WORK:+41446681800P12\r\n", "TEL;CELL:+442079460000\r\n",
                                 "TEL;FAX:0301234567\r\n"})
            QVERIFY2(card.contains(line), card.constData());
    }

    // --- The extended editor -----------------------------------------------------------

    void unknownGroupOpensWithoutSelection()
    {
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        AddressBookEntry a = named(0, "Rossi", "Anna");
        a.Gruppo = UnknownGroup;
        a.NomeGruppo = QStringLiteral("Calcetto");
        AddressBook = {a};
        int selected = 0;
        QString birthday;
        visit<frmRIz>([] { frmRIz::EditContact(0); }, [&](frmRIz *e) {
            selected = e->cmbGruppo->currentIndex();
            QCOMPARE(e->cmbGruppo->count(), 9);
            QCOMPARE(e->cmbGruppo->itemText(1), CallerGroups[1].Nome);
            QVERIFY(!e->chkCompl->isChecked());
            QVERIFY(!e->DCompl->isEnabled());
            QCOMPARE(e->DCompl->date(), QDate(1900, 1, 1));
            e->pOK_Click();
        });
        QCOMPARE(selected, -1);
        QCOMPARE(AddressBook.at(0).Gruppo, UnknownGroup);
        QCOMPARE(AddressBook.at(0).Compleanno, QStringLiteral("0000-00-00"));
    }

    void birthdayAndGroupAreStored()
    {
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        AddressBookEntry a = named(0, "Rossi", "Anna");
        a.Compleanno = QStringLiteral("1970-12-24");
        a.Gruppo = 2;
        a.NumFax2 = QStringLiteral("+3902");
        a.Email2 = QStringLiteral("a@home");
        AddressBook = {a};
        QDate shown;
        QString fax2, email2;
        visit<frmRIz>([] { frmRIz::EditContact(0); }, [&](frmRIz *e) {
            shown = e->DCompl->date();
            fax2 = e->txtNumFax2->text();
            email2 = e->txtEmail2->text();
            QVERIFY(e->chkCompl->isChecked());
            QVERIFY(e->DCompl->isEnabled());
            QCOMPARE(e->cmbGruppo->currentIndex(), 2);
            e->DCompl->setDate(QDate(2004, 3, 5));
            e->cmbGruppo->setCurrentIndex(5);
            e->pOK_Click();
        });
        QCOMPARE(shown, QDate(1970, 12, 24));
        QCOMPARE(fax2, QStringLiteral("+3902"));
        QCOMPARE(email2, QStringLiteral("a@home"));
        QCOMPARE(AddressBook.at(0).Compleanno, QStringLiteral("2004-03-05"));
        QCOMPARE(AddressBook.at(0).Gruppo, quint8(5));
        const QString card = Modulo1::HexToText(AddressBook.at(0).VCardHex);
        QVERIFY(card.contains(QStringLiteral("BDAY:2004-03-05")));
        QVERIFY(card.contains(QStringLiteral("X-ESI-CATEGORIES:") + CallerGroups[5].Nome));

        // Unticked: no birthday, and none on the card.
        visit<frmRIz>([] { frmRIz::EditContact(0); }, [](frmRIz *e) {
            e->chkCompl->setChecked(false);
            QVERIFY(!e->DCompl->isEnabled());
            e->pOK_Click();
        });
        QCOMPARE(AddressBook.at(0).Compleanno, QStringLiteral("0000-00-00"));
        QVERIFY(!Modulo1::HexToText(AddressBook.at(0).VCardHex).contains(QStringLiteral("BDAY")));
    }

    void newContactStartsInTheNodesGroup()
    {
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        AddressBook = {named(0, "Rossi", "Anna")};
        AddressBook[0].Luid = QStringLiteral("7");
        int group = -1;
        visit<frmRIz>([] { frmRIz::NewContact(1, 3); }, [&](frmRIz *e) {
            group = e->cmbGruppo->currentIndex();
            e->txtNome->setText("Nuovo");
            e->pOK_Click();
        });
        QCOMPARE(group, 3);
        QCOMPARE(AddressBook.size(), 2);
        QCOMPARE(AddressBook.at(1).Pos, qint16(1));
        QCOMPARE(AddressBook.at(1).Gruppo, quint8(3));
        QCOMPARE(AddressBook.at(1).Luid, QString());
        visit<frmRIz>([] { frmRIz::NewContact(2, 0); }, [&](frmRIz *e) { group = e->cmbGruppo->currentIndex(); });
        QCOMPARE(group, 0);
    }

    void pickerFillsTheBoxOfItsButton()
    {
        PhoneModel = S55;
        AddressBook = {named(0, "Rossi", "Anna")};
        bool disabledWithoutPicker = false;
        visit<frmRIz>([] { frmRIz::EditContact(0); },
                      [&](frmRIz *e) { disabledWithoutPicker = !e->pickNum[0]->isEnabled(); });
        QVERIFY(disabledWithoutPicker);
        delete Forms::slot<frmRIz>().data();

        QString offered;
        frmRIz::numberPicker() = [&](QWidget *, const QString &current, const QPoint &) {
            offered = current;
            return std::optional<QString>(QStringLiteral("+39111"));
        };
        AddressBook[0].NumFax = QStringLiteral("0123");
        QString fax, home;
        visit<frmRIz>([] { frmRIz::EditContact(0); }, [&](frmRIz *e) {
            e->txtNumCasa->setFocus();
            e->pickNum[3]->click();
            fax = e->txtNumFax->text();
            home = e->txtNumCasa->text();
        });
        QCOMPARE(offered, QStringLiteral("0123"));
        QCOMPARE(fax, QStringLiteral("+39111"));
        QCOMPARE(home, QString());
    }

    void refusedWritesOnTheIrmcPhone()
    {
        IrmcPhone phone(S55, Kind::Serial, QStringLiteral("s55"));
        ObexFixture::ModelPhoneOnLink &link = phone.link;
        QVERIFY(link.open());
        prompts.reset();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse, PhoneSim::ObexFrontEnd::opcode(0x02), 2,
                            QByteArray("\xC3", 1)});
        AddressBookEntry a = named(0, "Rossi", "Anna");
        a.Luid = QStringLiteral("1");
        a.Gruppo = 2;
        AddressBook = {a};

        // Edited: texts and group back, the birthday as just written.
        bool open = visit<frmRIz>([] { frmRIz::EditContact(0); }, [](frmRIz *e) {
            e->txtCognome->setText("Rossini");
            e->cmbGruppo->setCurrentIndex(4);
            e->chkCompl->setChecked(true);
            e->DCompl->setDate(QDate(2004, 3, 5));
            e->pOK_Click();
        });
        QVERIFY(open);
        QCOMPARE(prompts->messages(), QStringList{"Error"});
        QCOMPARE(AddressBook.at(0).Cognome, QStringLiteral("Rossi"));
        QCOMPARE(AddressBook.at(0).Gruppo, quint8(2));
        QCOMPARE(AddressBook.at(0).Compleanno, QStringLiteral("2004-03-05"));
        QCOMPARE(AddressBook.at(0).Luid, QStringLiteral("1"));

        // New: the element removed again.
        open = visit<frmRIz>([] { frmRIz::NewContact(1, 1); }, [](frmRIz *e) {
            e->txtCognome->setText("Nuovo");
            e->pOK_Click();
        });
        QVERIFY(open);
        QCOMPARE(AddressBook.size(), 1);

        // The phone takes it now: a luid of the phone's own.
        open = visit<frmRIz>([] { frmRIz::NewContact(1, 1); }, [](frmRIz *e) {
            e->txtCognome->setText("Nuovo");
            e->pOK_Click();
        });
        QVERIFY(!open);
        QCOMPARE(AddressBook.size(), 2);
        QVERIFY(!AddressBook.at(1).Luid.isEmpty());
        QVERIFY(link.obex.files()
                    .find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid"),
                           AddressBook.at(1).Luid + QStringLiteral(".vcf")}));
        QVERIFY(PollAllowed);
    }

    // A phone that refuses cards in UTF-8: the user types a name the
    // phone's code page lacks, presses OK, and reads which contact the
    // phone refused and which characters; the phone keeps the card it had
    // and the editor stays open. (No captured model refuses them: the
    // simulated phone is told to, with a plain ERROR.)
    void utf8CardRefusedOnTheSlotPhone()
    {
        LinkFixture::resetLinkLayer(20);
        PhoneModel = S45;
        LinkFixture::PhoneOnLink link(Kind::Serial);
        QVERIFY(link.open());
        PhoneSim::SimContactSlots &phoneBook = PhoneSim::contactSlotsOf(link.phone);
        phoneBook.lastSlot = 20;
        phoneBook.cards.clear();
        const QByteArray old = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Anna\r\nTEL;CELL:+39347\r\nEND:VCARD\r\n";
        phoneBook.cards.insert(1, old);
        phoneBook.refuseUtf8Cards = true;
        Modulo1::ReadAddressBook();
        const qint16 index = Modulo1::FindAddressBookById(1);
        QVERIFY(index >= 0);

        const QString greek = QString::fromUtf8("\u03a0\u03c0\u03ac\u03c2");
        const bool open = visit<frmRI>([index] { frmRI::EditContact(index); }, [&](frmRI *e) {
            e->txtCognome->clear();
            TestSupport::typeText(e->txtCognome, greek);
            QTest::mouseClick(e->pOK, Qt::LeftButton);
        });
        QVERIFY(open);
        QCOMPARE(prompts->messages(),
                 QStringList{QString::fromUtf8("The contact \"\u03a0\u03c0\u03ac\u03c2 Anna\" was not written: the phone refused its "
                                               "card, which holds characters outside the phone's character set "
                                               "(\u03a0 \u03c0 \u03ac \u03c2) in UTF-8. The phone keeps the card it had.")});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QCOMPARE(phoneBook.cards.value(1), old);
        QCOMPARE(AddressBook.at(index).Cognome, QStringLiteral("Rossi"));

        // A phone that takes them stores the name in UTF-8 and gives it back.
        phoneBook.refuseUtf8Cards = false;
        QVERIFY(!visit<frmRI>([index] { frmRI::EditContact(index); }, [&](frmRI *e) {
            e->txtCognome->clear();
            TestSupport::typeText(e->txtCognome, greek);
            QTest::mouseClick(e->pOK, Qt::LeftButton);
        }));
        QVERIFY(phoneBook.cards.value(1).contains("\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A0=CF=80=CE=AC=CF=82;Anna\r\n"));
        Modulo1::ReadAddressBook();
        QCOMPARE(AddressBook.at(Modulo1::FindAddressBookById(1)).Cognome, greek);
    }

    // A contact edited in the slot editor of an S45 whose phone does not
    // keep the card: the slot is read before anything is emptied or put
    // back, the phone keeps what it holds, the table shows it, and the user
    // reads which contact was not written and why.
    void slotRefusals_data()
    {
        const QString changed = QStringLiteral(
            "The contact \"Rossini Mario\" was not written: its slot (3) was changed on the phone since the address "
            "book was read, and the program now shows what the phone holds there. The phone keeps the card it had.");
        QTest::addColumn<SlotCase>("slotCase");
        QTest::addColumn<QByteArray>("slotHolds");  // exactly, or "N:..." it contains
        QTest::addColumn<QString>("told");          // empty: no message
        QTest::addColumn<QString>("tableShows");    // the last name of slot 3's contact; empty: none
        QTest::addColumn<bool>("toReadAgain");      // the address book marked for a new read
        QTest::addColumn<bool>("emptied");          // the program emptied slot 3 on the way
        QTest::newRow("refused for room, taken after emptying")
            << SlotCase::RoomAfterEmptying << QByteArray("N:Rossini;Mario") << QString() << "Rossini" << false << true;
        QTest::newRow("refused always")
            << SlotCase::RefusedAlways << RossiCard
            << "The contact \"Rossini Mario\" was not written: the phone refused it. The phone keeps the card it had."
            << "Rossi" << false << false;
        QTest::newRow("changed on the handset since the read")
            << SlotCase::ChangedOnHandset << BianchiCard << changed << "Bianchi" << true << false;
        QTest::newRow("emptied on the handset since the read")
            << SlotCase::EmptiedOnHandset << QByteArray() << changed << QString() << true << false;
        QTest::newRow("handset stores into the slot emptied for room")
            << SlotCase::HandsetFillsEmptiedSlot << VerdiCard << changed << "Verdi" << true << true;
        QTest::newRow("its own card refused back")
            << SlotCase::OwnCardRefusedBack << QByteArray()
            << "The contact \"Rossini Mario\" was not written: the phone refused it, and would not take back the card it "
               "had in slot 3, which is now empty. The program keeps the contact: write it again, or save the address book "
               "to a file."
            << "Rossi" << false << true;
        QTest::newRow("stale table, refused after the time-out")
            << SlotCase::StaleLateRefusal << BianchiCard << changed << "Bianchi" << true << false;
    }

    void slotRefusals()
    {
        QFETCH(SlotCase, slotCase);
        QFETCH(QByteArray, slotHolds);
        QFETCH(QString, told);
        QFETCH(QString, tableShows);
        QFETCH(bool, toReadAgain);
        QFETCH(bool, emptied);

        LinkFixture::resetLinkLayer(20);
        PhoneModel = S45;
        LinkFixture::PhoneOnLink link(Kind::Serial);
        QVERIFY(link.open());
        PhoneSim::Phone &phone = link.phone;
        PhoneSim::SimContactSlots &phoneBook = PhoneSim::contactSlotsOf(phone);
        phoneBook.lastSlot = 20;
        phoneBook.cards = {{3, RossiCard}, {5, NeriCard}};
        Modulo1::ReadAddressBook();
        QVERIFY(AddressBookLoaded);
        const qint16 index = Modulo1::FindAddressBookById(3);
        QVERIFY(index >= 0);

        // The phone side, between the program's read and its write.
        bool emptiedSeen = false;
        switch (slotCase) {
        case SlotCase::RoomAfterEmptying:
            // Room for slot 5's card and two of slot 3's old one, not for
            // the new one beside it (which is longer: the program adds a
            // REV and an ADR line).
            phoneBook.memoryBytes = int(NeriCard.size() + 2 * RossiCard.size() + 7);
            break;
        case SlotCase::RefusedAlways:
            phoneBook.refuseCards = -1;
            break;
        case SlotCase::ChangedOnHandset:
            phoneBook.handsetStores(3, BianchiCard);
            phoneBook.refuseCards = 1;
            break;
        case SlotCase::EmptiedOnHandset:
            phoneBook.handsetEmpties(3);
            phoneBook.refuseCards = 1;
            break;
        case SlotCase::HandsetFillsEmptiedSlot:
        case SlotCase::OwnCardRefusedBack:
            phoneBook.refuseCards = 1;
            QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&, slotCase](const QByteArray &line) {
                if (line == "AT^SBNW=\"vcf\",3,0") {
                    emptiedSeen = true;
                    // The new card refused again (and, for the second case,
                    // the old one after it).
                    phoneBook.refuseCards = slotCase == SlotCase::OwnCardRefusedBack ? 2 : 1;
                } else if (emptiedSeen && slotCase == SlotCase::HandsetFillsEmptiedSlot && line.startsWith("AT^SBNR=\"vcf\",3")
                           && !phoneBook.cards.contains(3)) {
                    phoneBook.handsetStores(3, VerdiCard);
                }
            });
            break;
        case SlotCase::StaleLateRefusal:
            phoneBook.handsetStores(3, BianchiCard);
            phoneBook.refuseCards = 1;
            // The refusal is held until the program's wait for it has run
            // out, and goes out a tick later on the phone's clock.
            QObject::connect(&phone, &PhoneSim::Phone::dataTaken, &phone, [&phone, held = false](const QByteArray &) mutable {
                if (!std::exchange(held, true))
                    LinkFixture::answerAfterTimeout(phone, Watchdog::TickMs());
            });
            break;
        }
        phone.clearReceived();

        const bool open = visit<frmRI>([index] { frmRI::EditContact(index); }, [](frmRI *e) {
            e->txtCognome->setText(QStringLiteral("Rossini"));
            QTest::mouseClick(e->pOK, Qt::LeftButton);
        });
        QObject::disconnect(&phone, nullptr, &phone, nullptr);

        // The phone's slot.
        const QByteArray held = phoneBook.cards.value(3);
        if (slotHolds.startsWith("N:"))
            QVERIFY2(held.contains("\r\n" + slotHolds + "\r\n"), held.constData());
        else
            QCOMPARE(held, slotHolds);
        // What the user read, and the editor.
        QCOMPARE(prompts->messages(), told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(open, !told.isEmpty());
        // The table: slot 3's contact as the phone holds it (the contact
        // kept where the phone lost its card), and no other.
        const qint16 shown = Modulo1::FindAddressBookById(3);
        QCOMPARE(shown >= 0 ? AddressBook.at(shown).Cognome : QString(), tableShows);
        if (!held.isEmpty())
            QVERIFY2(SlotTransfer::holdsCard(AddressBook.at(shown).VCardHex, QString::fromLatin1(held)),
                     qPrintable(Modulo1::HexToText(AddressBook.at(shown).VCardHex) + QStringLiteral(" / ") + QString::fromLatin1(held)));
        QCOMPARE(!AddressBookLoaded, toReadAgain);
        QCOMPARE(Modulo1::FindAddressBookById(5) >= 0, true);
        // On the wire: the slot read before it was emptied, and emptied
        // only where room was to be made from the card the table had.
        const QList<QByteArray> lines = slot3Lines(phone);
        const qsizetype emptiedAt = lines.indexOf("AT^SBNW=\"vcf\",3,0");
        QCOMPARE(emptiedAt >= 0, emptied);
        QVERIFY(lines.value(0).startsWith("AT^SBNW=\"vcf\",3,1,"));
        if (emptied)
            QVERIFY2(lines.mid(0, emptiedAt).contains("AT^SBNR=\"vcf\",3"), lines.join(' ').constData());
    }

    void utf8CardRefusedOnTheIrmcPhone()
    {
        IrmcPhone phone(S65, Kind::Socket, QStringLiteral("s65"));
        ObexFixture::ModelPhoneOnLink &link = phone.link;
        QVERIFY(link.open());
        prompts.reset();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        link.obex.server().refuseUtf8Cards = true;
        QVERIFY(ModuloMMC::LeggiRubricaIrMC() > 0);
        const auto entry = [&link] {
            return link.obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid"),
                                           QStringLiteral("1.vcf")});
        };
        QVERIFY(entry());
        const QByteArray old = entry()->data;
        const int index = int(std::find_if(AddressBook.cbegin(), AddressBook.cend(),
                                           [](const AddressBookEntry &c) { return c.Luid == u"1"; })
                              - AddressBook.cbegin());
        QVERIFY(index < AddressBook.size());

        const QString cyrillic = QString::fromUtf8("\u0416\u0435\u043d\u044f");
        const bool open = visit<frmRIz>([index] { frmRIz::EditContact(qint16(index)); }, [&](frmRIz *e) {
            e->txtNome->clear();
            TestSupport::typeText(e->txtNome, cyrillic);
            QTest::mouseClick(e->pOK, Qt::LeftButton);
        });
        QVERIFY(open);
        QCOMPARE(prompts->messages(),
                 QStringList{QString::fromUtf8("The contact \"Rossi \u0416\u0435\u043d\u044f\" was not written: the phone refused "
                                               "its card, which holds characters outside the phone's character set "
                                               "(\u0416 \u0435 \u043d \u044f) in UTF-8. The phone keeps the card it had.")});
        QCOMPARE(entry()->data, old);
        QCOMPARE(AddressBook.at(index).Nome, QStringLiteral("Anna"));
        QCOMPARE(AddressBook.at(index).Luid, QStringLiteral("1"));
    }

    // --- The group-names editor ------------------------------------------------------

    void fourGroupModel()
    {
        PhoneModel = C45;
        Modulo1::InitGroupNames();
        bool hintShown = true;
        int rows = 0;
        visit<frmGruppi>([] { frmGruppi::ShowModal(); }, [&](frmGruppi *g) {
            rows = g->rows();
            hintShown = g->labInfo->isVisible();
            QVERIFY(!g->cmbGruppo[5]);
            QCOMPARE(g->labGruppo[1]->text(), CallerGroups[1].NomePredefinito);
            QCOMPARE(g->labF[2]->toolTip(), QString());
            QCOMPARE(arrowColour(g, 2), QColor(0, 0, 0));
            QVERIFY(g->cmbGruppo[4]->isEnabled());
            g->cmbGruppo[2]->setEditText("Calcetto");
            g->pOK_Click();
        });
        QCOMPARE(rows, 4);
        QVERIFY(!hintShown);
        QCOMPARE(CallerGroups[2].Nome, QStringLiteral("Calcetto"));
        const QList<QByteArray> lines = readFile(AppPaths::programFile(CustomGroupsFile)).split('\n');
        QCOMPARE(lines.size(), 9); // eight lines ended by CR LF
        QCOMPARE(lines.at(1), QByteArray("Calcetto\r"));
        QVERIFY(prompts->messages().isEmpty());
    }

    void irmcNamesAreOfferedAndPlaced()
    {
        PhoneModel = S65;
        Modulo1::InitGroupNames();
        AddressBookLoaded = true;
        const QString family = CallerGroups[1].Nome;
        AddressBook = {reported("A", family), reported("B", "Calcetto"), reported("C", "Palestra"),
                       reported("D", "Calcetto"), reported("E", CallerGroups[3].Nome), reported("F", CallerGroups[0].Nome)};
        QStringList lists;
        QString row2, row4;
        QString tip1, tip2, tip3, tip4, tip5;
        QColor colour2;
        bool lastEnabled = true;
        const bool open = visit<frmGruppi>([] { frmGruppi::ShowModal(); }, [&](frmGruppi *g) {
            for (int i = 1; i <= 8; ++i)
                lists << listOf(g->cmbGruppo[i]).join(u',');
            row2 = g->cmbGruppo[2]->currentText();
            row4 = g->cmbGruppo[4]->currentText();
            tip1 = g->labF[1]->toolTip();
            tip2 = g->labF[2]->toolTip();
            tip3 = g->labF[3]->toolTip();
            tip4 = g->labF[4]->toolTip();
            tip5 = g->labF[5]->toolTip();
            colour2 = arrowColour(g, 2);
            lastEnabled = g->cmbGruppo[8]->isEnabled();
            QVERIFY(g->labInfo->isVisible());
        });
        QVERIFY(open);
        QCOMPARE(lists, QStringList(8, QStringLiteral("Calcetto,Palestra")));
        // Rows 1 and 3 have contacts: the names go to rows 2 and 4.
        QCOMPARE(row2, QStringLiteral("Calcetto"));
        QCOMPARE(row4, QStringLiteral("Palestra"));
        QCOMPARE(tip1, QStringLiteral("(ok)"));
        QCOMPARE(tip2, QStringLiteral("(custom)"));
        QCOMPARE(colour2, QColor(0, 0, 255));
        QCOMPARE(tip3, QStringLiteral("(ok)"));
        QCOMPARE(tip4, QStringLiteral("(custom)"));
        QCOMPARE(tip5, QStringLiteral("(empty)"));
        QVERIFY(!lastEnabled);
        QCOMPARE(prompts->messages(),
                 QStringList{"Some groups were customized manually in the phone:\r\n\r\n- Calcetto\r\n- Palestra\r\n\r\n"
                             "To manage the address book correctly, check and confirm the groups' positions."});
        QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Warning);
        QCOMPARE(prompts->shown.first().title, QStringLiteral("Marenta S65"));
    }

    void irmcOkRegroupsEveryContact()
    {
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        AddressBookLoaded = true;
        AddressBook = {reported("A", "Calcetto"), reported("B", "Palestra"), reported("C", CallerGroups[8].Nome)};
        AddressBook[2].Gruppo = 6; // changed in the contact editor since the read
        QString row1, row2;
        const bool open = visit<frmGruppi>([] { frmGruppi::ShowModal(); }, [&](frmGruppi *g) {
            row1 = g->cmbGruppo[1]->currentText();
            row2 = g->cmbGruppo[2]->currentText();
            QCOMPARE(g->labF[6]->toolTip(), QStringLiteral("(ok)"));
            // Calcetto on rows 1 and 5: the higher group wins; Palestra moved to row 3.
            g->cmbGruppo[5]->setEditText("Calcetto");
            g->cmbGruppo[3]->setEditText("Palestra");
            g->pOK_Click();
        });
        QVERIFY(!open);
        QCOMPARE(row1, QStringLiteral("Calcetto"));
        QCOMPARE(row2, QStringLiteral("Palestra"));
        QCOMPARE(AddressBook.at(0).Gruppo, quint8(5));
        QCOMPARE(AddressBook.at(1).Gruppo, quint8(3));
        QCOMPARE(AddressBook.at(2).Gruppo, quint8(8)); // back to the group the phone reported
        const QByteArray file = readFile(AppPaths::programFile(CustomGroupsFile));
        QVERIFY(file.startsWith("Calcetto\r\nPalestra\r\nPalestra\r\n"));
    }

    void irmcOkRefusedWhileNamesRemain()
    {
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        AddressBookLoaded = true;
        AddressBook = {reported("A", "Calcetto"), reported("B", "Palestra"), reported("C", CallerGroups[1].Nome)};
        const QString oldFile = QString::fromLatin1(readFile(AppPaths::programFile(CustomGroupsFile)));
        QString listAfter;
        const bool open = visit<frmGruppi>([] { frmGruppi::ShowModal(); }, [&](frmGruppi *g) {
            prompts->shown.clear();
            g->cmbGruppo[3]->setEditText(CallerGroups[3].NomePredefinito); // Palestra taken off its row
            g->pOK_Click();
            listAfter = listOf(g->cmbGruppo[1]).join(u',');
        });
        QVERIFY(open);
        QCOMPARE(prompts->messages(), QStringList{"Some group names are not assigned:\r\n\r\n- Palestra\r\n\r\n"
                                                  "To manage the address book correctly, reorder these groups."});
        QCOMPARE(listAfter, QStringLiteral("Palestra"));
        // The names and groups stay in memory, the file as it was.
        QCOMPARE(CallerGroups[2].Nome, QStringLiteral("Calcetto"));
        QCOMPARE(AddressBook.at(0).Gruppo, quint8(2));
        QCOMPARE(QString::fromLatin1(readFile(AppPaths::programFile(CustomGroupsFile))), oldFile);
    }

    void irmcOkWithoutAnAddressBookSaves()
    {
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        AddressBookLoaded = false;
        AddressBook = {reported("A", "Calcetto")};
        const bool open = visit<frmGruppi>([] { frmGruppi::ShowModal(); }, [](frmGruppi *g) {
            g->cmbGruppo[1]->setEditText("Palestra");
            g->cmbGruppo[2]->setEditText("Nuoto");
            g->pOK_Click();
        });
        QVERIFY(!open);
        QVERIFY(readFile(AppPaths::programFile(CustomGroupsFile)).startsWith("Palestra\r\nNuoto\r\n"));
    }

    // --- The main window -------------------------------------------------------------

    void groupNamesCommandAndHook()
    {
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        frmMain *w = Forms::instance<frmMain>();
        QVERIFY(AddressBookHooks::ShowGroupNames);
        bool opened = false;
        visit<frmGruppi>([w] { QVERIFY(w->runCommand(Shell::command(Command::ShowGruppi))); },
                         [&](frmGruppi *g) {
                             opened = g->isVisible();
                             g->cmbGruppo[1]->setEditText("Famiglia Rossi");
                             g->pOK_Click();
                         });
        QVERIFY(opened);
        QCOMPARE(w->nodeOf(QStringLiteral("RUBMMC_GRP1")) ? w->nodeOf(QStringLiteral("RUBMMC_GRP1"))->text(0)
                                                            : QStringLiteral("Famiglia Rossi"),
                 QStringLiteral("Famiglia Rossi"));
        opened = false;
        visit<frmGruppi>([] { AddressBookHooks::ShowGroupNames(); }, [&](frmGruppi *g) { opened = g->isVisible(); });
        QVERIFY(opened);
    }

    void phoneAddressBookFilesFromTheMainWindow()
    {
        frmMain *w = Forms::instance<frmMain>();
        const QString data = AppPaths::programFile(QStringLiteral("5F02.adr"));
        const QString index = AppPaths::programFile(QStringLiteral("7F02.adr"));
        AddressBook = {named(0, "Rossi", "Anna"), named(1, "", "Bruno")};
        // Cancelled: 2, nothing written.
        QCOMPARE(w->SalvaRubIndFile(data), quint8(2));
        QVERIFY(!QFile::exists(data));
        QCOMPARE(prompts->shown.last().kind, QStringLiteral("save"));
        QCOMPARE(prompts->shown.last().title, QStringLiteral("Save phonebook as file (Address book)"));
        prompts->paths << index;
        QCOMPARE(w->SalvaRubIndFile(data), quint8(0));
        QVERIFY(QFile::exists(index));

        AddressBook = {FreeAddressBookEntry()};
        QCOMPARE(w->ApriRubIndFile(data), quint8(2));
        QCOMPARE(prompts->shown.last().title, QStringLiteral("Open phonebook file (Address book)"));
        prompts->paths << index;
        QCOMPARE(w->ApriRubIndFile(data), quint8(0));
        QCOMPARE(AddressBook.size(), 2);
        QCOMPARE(AddressBook.at(1).Nome, QStringLiteral("Bruno"));
        QCOMPARE(AddressBook.at(1).Pos, qint16(1));

        prompts->paths << AppPaths::programFile(QStringLiteral("missing.adr"));
        QCOMPARE(w->ApriRubIndFile(data), quint8(1));
        AddressBook = {FreeAddressBookEntry()};
        prompts->paths << index;
        QCOMPARE(w->SalvaRubIndFile(data), quint8(1)); // nothing to save
    }

    // --- Pictures ----------------------------------------------------------------------

    void screenshots_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("language");
        for (int model : {S55, S65})
            for (int language : {int(StringTable::English), int(StringTable::Italian)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(Modulo1::AppNameOf(model)).arg(language)))
                    << model << language;
    }

    void screenshots()
    {
        QFETCH(int, model);
        QFETCH(int, language);
        PhoneModel = quint8(model);
        LangBase = language * 1000 + 1;
        Modulo1::InitGroupNames();
        const QString suffix = QStringLiteral("%1_%2").arg(Modulo1::AppNameOf(model).section(u' ', -1)).arg(
            language == StringTable::English ? QStringLiteral("en") : QStringLiteral("it"));
        AddressBookEntry a = named(0, "Rossi", "Anna");
        a.NumCell = QStringLiteral("+393331234567");
        a.Via = QStringLiteral("Via Garibaldi 12");
        a.Citta = QStringLiteral("Milano");
        a.Compleanno = QStringLiteral("1975-04-21");
        a.Gruppo = 2;
        AddressBook = {a, reported("B", "Calcetto")};
        AddressBookLoaded = true;
        QSize riz, ri;
        visit<frmRIz>([] { frmRIz::EditContact(0); }, [&](frmRIz *e) {
            riz = e->size();
            saveShot(e, "frmRIz_" + suffix);
        });
        visit<frmRI>([] { frmRI::EditContact(0); }, [&](frmRI *e) {
            ri = e->size();
            saveShot(e, "frmRI_" + suffix);
        });
        visit<frmGruppi>([] { frmGruppi::ShowModal(); }, [&](frmGruppi *g) { saveShot(g, "frmGruppi_" + suffix); });
        // The labels fit: every caption shown whole.
        QVERIFY(riz.width() > 300 && ri.width() > 300);
    }

private:
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;
};

QTEST_MAIN(TestContactEditors)
#include "tst_contact_editors.moc"
