// The organiser lists and the note editor in the main window, offscreen,
// against the simulated S55's IrMC stores, driven by clicks and keys:
// deleting a note whose number an appointment shares deletes that note in
// the notes store and nothing else, and the note editor counts and limits
// the text as it is stored (a line break is CR LF), so that what the
// phone receives is what the counter showed; a calendar of more items than
// the organiser keeps is read up to its capacity, and the user is told.

#include "obex_fixture.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "obex/obex_state.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_items.h"
#include "organiser/ui/frm_note.h"
#include "organiser_items_fixture.h"
#include "phonesim/irmc_store.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "main_window_events.h"
#include "test_support.h"
#include "window_on_phone.h"
#include "window_shots.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>

#include <numeric>

using namespace OrganiserFixture;

namespace {

constexpr quint8 S55 = 11;

PhoneSim::PhoneFileSystem::Node *luidFolder(ObexFixture::ModelPhoneOnLink &link, const char *store)
{
    return link.obex.files().find({QStringLiteral("telecom"), QString::fromLatin1(store), QStringLiteral("luid")});
}

// The entries of a store's luid folder ("7.vnt"), sorted.
QStringList entriesOf(ObexFixture::ModelPhoneOnLink &link, const char *store)
{
    const QString extension = qstrcmp(store, "nt") == 0 ? QStringLiteral(".vnt") : QStringLiteral(".vcs");
    QStringList names;
    for (const auto &child : luidFolder(link, store)->children)
        if (child->name.endsWith(extension))
            names << child->name;
    names.sort();
    return names;
}

} // namespace

class tst_organiser_on_phone : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<ObexFixture::ModelPhoneOnLink> link;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    // The S55 connected, its calendar and notes stores holding `events`
    // and `notes` (luid -> object), the window shown.
    void connectS55(const QMap<QString, QByteArray> &events, const QMap<QString, QByteArray> &notes)
    {
        ObexFixture::reset(S55);
        link = std::make_unique<ObexFixture::ModelPhoneOnLink>(LinkFixture::Kind::Serial, QStringLiteral("s55"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, link->obex);
        w = TestSupport::showMainWindow(S55);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        PhoneSim::PhoneFileSystem &fs = link->obex.files();
        for (const char *store : {"cal", "nt"})
            for (const QString &name : entriesOf(*link, store))
                fs.remove(luidFolder(*link, store)->child(name));
        for (auto it = events.cbegin(); it != events.cend(); ++it)
            fs.addFile(luidFolder(*link, "cal"), it.key() + QStringLiteral(".vcs"), it.value());
        for (auto it = notes.cbegin(); it != notes.cend(); ++it)
            fs.addFile(luidFolder(*link, "nt"), it.key() + QStringLiteral(".vnt"), it.value());
    }

    void clickNode(const QString &key) { TestSupport::clickNode(w, key); }

private slots:
    void init()
    {
        OrganiserTable::resetForTests();
        TestSupport::startWindowsOnThePhone();
        AppSettings.ShowCal = 0;
        Sound::InstallSoundFiles();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        delete Forms::slot<frmNote>().data();
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        link.reset();
        prompts.reset();
        LinkFixture::resetLinkLayer();
    }

    // An organiser file of notes opened beside the phone's appointments
    // gives a note the number an appointment has; the appointment comes
    // first in the table.
    void deletingANoteDeletesThatNote()
    {
        connectS55({{QStringLiteral("40"), "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Dentist\r\n"
                                           "DTSTART:20040620T090000\r\nDTEND:20040620T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"}},
                   {{QStringLiteral("7"), "BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY:Buy milk\r\nEND:VNOTE\r\n"}});
        OrganiserItem dentist = appointment(3, QStringLiteral("Dentist"), QStringLiteral("20/06/2004 09.00"),
                                            QStringLiteral("20/06/2004 10.00"));
        dentist.Luid = QStringLiteral("40");
        OrganiserItem milk = note(3, QStringLiteral("Buy milk"), QStringLiteral("01/06/2004 10.00"));
        milk.Luid = QStringLiteral("7");
        OrganiserItems = {OrganiserItem{}, dentist, milk};
        OrganiserLoaded = true;

        clickNode(QStringLiteral("ORG_NOT"));
        QCOMPARE(w->ListProm->topLevelItemCount(), 1);
        TestSupport::clickRow(w->ListProm, w->ListProm->topLevelItem(0));
        prompts->answers = {Prompts::Yes};
        QTest::keyClick(w->ListProm, Qt::Key_Delete);

        QCOMPARE(prompts->messages().first(), QStringLiteral("Delete 1 alarm(s) from phone?"));
        QCOMPARE(prompts->messages().size(), 1); // no failure told
        QCOMPARE(entriesOf(*link, "nt"), QStringList());
        QCOMPARE(entriesOf(*link, "cal"), QStringList{QStringLiteral("40.vcs")});
        QCOMPARE(OrganiserItems.size(), 2);
        QCOMPARE(OrganiserItems.at(1).Luid, QStringLiteral("40"));
        QCOMPARE(w->ListProm->topLevelItemCount(), 0);
        QVERIFY(!ObexMode);
    }

    // The phone's calendar holds more items than the organiser keeps:
    // its appointments' page reads up to the organiser's capacity, numbers
    // the items 1 to 500 (no number runs on or wraps), tells the user that
    // the rest was not read, and lists what was read.
    void aCalendarBeyondTheCapacity()
    {
        connectS55({}, {{QStringLiteral("7"), "BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY:Buy milk\r\nEND:VNOTE\r\n"}});
        PhoneSim::IrmcStore::fillOrganiserSample(link->obex.files(), QStringLiteral("cal"), MaxOrganiserItems + 100);
        clickNode(QStringLiteral("ORG_APP"));

        QCOMPARE(prompts->messages(),
                 QStringList{Txt(988).replace(QStringLiteral("$N"), QString::number(MaxOrganiserItems))});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        QCOMPARE(OrganiserItems.size(), MaxOrganiserItems + 1);
        QList<int> numbers;
        for (qsizetype i = 1; i < OrganiserItems.size(); ++i) {
            numbers << OrganiserItems.at(i).Pos;
            QCOMPARE(OrganiserItems.at(i).Tipo, OrgKind::Event);
        }
        QList<int> expected(MaxOrganiserItems);
        std::iota(expected.begin(), expected.end(), 1);
        QCOMPARE(numbers, expected);
        QCOMPARE(OrganiserItems.last().Luid, QString::number(1000 + MaxOrganiserItems));
        QVERIFY(OrganiserLoaded);
        QCOMPARE(w->ListProm->topLevelItemCount(), MaxOrganiserItems);
        QVERIFY(!ObexMode);
    }

    // A calendar whose objects all fail to parse, more of them than a read
    // looks at: the read stops there and says the rest was not read; the
    // notes, a store of their own, are read.
    void aCalendarOfUnreadableObjects()
    {
        QMap<QString, QByteArray> unreadable;
        for (int i = 1; i <= OrganiserIrMC::MaxExaminedObjects + 50; ++i)
            unreadable.insert(QString::number(2000 + i),
                              "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nPRIORITY:soon\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        connectS55(unreadable, {{QStringLiteral("7"), "BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY:Buy milk\r\nEND:VNOTE\r\n"}});
        clickNode(QStringLiteral("ORG_NOT"));

        QCOMPARE(prompts->messages(),
                 QStringList{Txt(927).replace(QStringLiteral("$N"), QString::number(OrganiserIrMC::MaxExaminedObjects))});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        QCOMPARE(OrganiserItems.size(), 2);
        QCOMPARE(OrganiserItems.at(1).Tipo, OrgKind::Note);
        QVERIFY(OrganiserLoaded);
        QCOMPARE(w->ListProm->topLevelItemCount(), 1);
        QVERIFY(!ObexMode);
    }

    // Twelve lines of ten characters, then more typing: each line break
    // takes two characters of the 150, so the text stops at 150 as stored.
    void noteCounterCountsWhatIsStored()
    {
        connectS55({}, {});
        OrganiserLoaded = true; // nothing in it yet
        clickNode(QStringLiteral("ORG_NOT"));
        QString counterFull, counterAfterOneLine;
        QString boxText;
        TestSupport::whenModal<frmNote>(this, [&](frmNote *editor) {
            editor->txtTesto->setFocus();
            QTest::keyClicks(editor->txtTesto, QStringLiteral("abcdefghij"));
            QTest::keyClick(editor->txtTesto, Qt::Key_Return);
            counterAfterOneLine = editor->labChUsati->text();
            for (int line = 1; line < 12; ++line) {
                QTest::keyClicks(editor->txtTesto, QStringLiteral("abcdefghij"));
                QTest::keyClick(editor->txtTesto, Qt::Key_Return);
            }
            QTest::keyClicks(editor->txtTesto, QStringLiteral("0123456789"));
            QTest::keyClick(editor->txtTesto, Qt::Key_Return);
            counterFull = editor->labChUsati->text();
            boxText = editor->txtTesto->toPlainText();
            QTest::qWait(20); // the layout follows the counter's text
            QVERIFY(!TestSupport::saveWindowShot(editor, QStringLiteral("frmNote-lines-s55-en.png")).isEmpty());
            QTest::mouseClick(editor->pOK, Qt::LeftButton);
        });
        TestSupport::clickToolbar(w, QStringLiteral("pNuovoProm"));

        QCOMPARE(counterAfterOneLine, QStringLiteral("12/150"));
        QCOMPARE(counterFull, QStringLiteral("150/150"));
        QCOMPARE(boxText, QStringLiteral("abcdefghij\n").repeated(12) + QStringLiteral("012345"));
        // What the phone holds: the note as the counter counted it.
        QCOMPARE(OrganiserItems.size(), 2);
        const OrganiserItem &stored = OrganiserItems.at(1);
        QCOMPARE(stored.Testo.size(), 150);
        QCOMPARE(stored.Testo, QStringLiteral("abcdefghij\r\n").repeated(12) + QStringLiteral("012345"));
        const QStringList onPhone = entriesOf(*link, "nt");
        QCOMPARE(onPhone, QStringList{stored.Luid + QStringLiteral(".vnt")});
        const QByteArray object = luidFolder(*link, "nt")->child(onPhone.first())->data;
        QVERIFY2(object.contains("BODY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + QByteArray("abcdefghij=0D=0A").repeated(12)
                                 + "012345\r\n"),
                 object.constData());
    }

    // A note whose text ends in "=" goes to the phone with that "=" encoded
    // ("=3D" at the end of its line) and reads back from the phone as typed:
    // the encoded "=" is no soft line break that would swallow the line
    // after it.
    void noteEndingInEqualsReadsBackAsTyped()
    {
        connectS55({}, {});
        OrganiserLoaded = true; // nothing in it yet
        clickNode(QStringLiteral("ORG_NOT"));
        TestSupport::whenModal<frmNote>(this, [](frmNote *editor) {
            editor->txtTesto->setFocus();
            TestSupport::typeText(editor->txtTesto, u"Prezzo \u03a9="_qs);
            QTest::mouseClick(editor->pOK, Qt::LeftButton);
        });
        TestSupport::clickToolbar(w, QStringLiteral("pNuovoProm"));
        const QStringList onPhone = entriesOf(*link, "nt");
        QCOMPARE(onPhone.size(), 1);
        const QByteArray object = luidFolder(*link, "nt")->child(onPhone.first())->data;
        QVERIFY2(object.contains("QUOTED-PRINTABLE:Prezzo=20=CE=A9=3D\r\nCLASS:"), object.constData());

        // Read from the phone again.
        TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));
        QVERIFY(OrganiserLoaded);
        QCOMPARE(OrganiserItems.size(), 2);
        QCOMPARE(OrganiserItems.at(1).Testo, u"Prezzo \u03a9="_qs);
        QCOMPARE(OrganiserItems.at(1).Classe, QStringLiteral("PUBLIC"));
        QCOMPARE(w->ListProm->topLevelItemCount(), 1);
    }

    // A note the program holds that is longer than the limit opens whole:
    // the limit stops typing, and the user may shorten it.
    void longerNoteOpensWhole()
    {
        connectS55({}, {});
        const QString text = QString(155, u'y');
        OrganiserItem long_ = note(1, text, QStringLiteral("01/06/2004 10.00"));
        OrganiserItems = {OrganiserItem{}, long_};
        OrganiserLoaded = true;
        clickNode(QStringLiteral("ORG_NOT"));
        QTreeWidgetItem *row = w->ListProm->topLevelItem(0);
        QString shown, counter, afterTyping, afterErasing;
        TestSupport::whenModal<frmNote>(this, [&](frmNote *editor) {
            shown = editor->txtTesto->toPlainText();
            counter = editor->labChUsati->text();
            editor->txtTesto->setFocus();
            editor->txtTesto->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor->txtTesto, QStringLiteral("z"));
            afterTyping = editor->labChUsati->text();
            QTest::keyClick(editor->txtTesto, Qt::Key_Backspace);
            afterErasing = editor->labChUsati->text();
            editor->reject();
        });
        QTest::mouseDClick(w->ListProm->viewport(), Qt::LeftButton, {}, w->ListProm->visualItemRect(row).center());
        QCOMPARE(shown, text);
        QCOMPARE(counter, QStringLiteral("155/150"));
        QCOMPARE(afterTyping, QStringLiteral("155/150"));
        QCOMPARE(afterErasing, QStringLiteral("154/150"));
    }
};

QTEST_MAIN(tst_organiser_on_phone)
#include "tst_organiser_on_phone.moc"
