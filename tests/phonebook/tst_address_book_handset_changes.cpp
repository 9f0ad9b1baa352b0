// The address book of a slot model (the S45) kept open while the phone is
// used: after the program read the book, the handset's user stores a card
// in the slot the program's table shows free, then the program writes a
// new contact (the New contact command; a phonebook entry copied into the
// address book). Driven through the windows a user uses against the
// simulated S45, the handset's card stored on the phone's side between the
// program's read and its write. Afterwards the handset's card is where the
// handset put it, the new contact is in the next slot really free, and
// the program's table shows both; a phone silent when the slot is looked
// at gets nothing written, and the user one message.

#include "link_fixture.h"
#include "main_window_events.h"
#include "phonebook_transfer_bench.h"

#include "addressbook/address_book.h"
#include "addressbook/ui/frm_ri.h"
#include "core/app_settings.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/msg_box_rub.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/phonebook_commands.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sound_recorder.h"
#include "window_on_phone.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

constexpr quint8 S45 = 5;

const QByteArray RossiCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nTEL;CELL:+39347030\r\nEND:VCARD\r\n";
const QByteArray BianchiCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Bianchi;Sara\r\nTEL;CELL:+39347250\r\nEND:VCARD\r\n";
const QByteArray NeriCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Neri;Luca\r\nTEL;CELL:+39347260\r\nEND:VCARD\r\n";
const QByteArray VerdiCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Verdi;Gino\r\nTEL;CELL:+39347270\r\nEND:VCARD\r\n";

// Slot -> last name.
using Names = QMap<int, QString>;

// How the new contact comes about.
enum class Path { NewContact, CopiedFromSim };

} // namespace

class tst_address_book_handset_changes : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
    PhoneSim::SimContactSlots &phoneSlots() { return PhoneSim::contactSlotsOf(link->phone); }

    // The last names of the table's contacts, by slot.
    Names tableNames()
    {
        Names out;
        for (const AddressBookEntry &c : std::as_const(AddressBook))
            if (c.Pos >= 0)
                out.insert(c.Pos, c.Cognome);
        return out;
    }

    // The S45's main window on the simulated phone, its slots 0 to 20
    // holding `cards`, and the address-book page shown (the book read).
    void showAddressBookPage(const QMap<int, QByteArray> &cards)
    {
        w = TestSupport::showMainWindow(S45);
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        phoneSlots().lastSlot = 20;
        phoneSlots().cards = cards;
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        QVERIFY(AddressBookLoaded);
    }

    // The New contact editor at `slot`: once it shows, `before` runs (the
    // handset's user), the last name "Verdi" is typed and OK clicked; an
    // editor still open then (nothing written) is closed with Cancel. True
    // when the editor showed; `stillOpen` tells whether OK left it open.
    bool addVerdiAt(qint16 slot, const std::function<void()> &before, bool &stillOpen)
    {
        bool opened = false;
        stillOpen = false;
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, poll, [&, poll] {
            frmRI *e = Forms::slot<frmRI>().data();
            if (!e || !e->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            opened = true;
            before();
            QTest::keyClicks(e->txtCognome, QStringLiteral("Verdi"));
            QTest::mouseClick(e->pOK, Qt::LeftButton);
            if (QPointer<frmRI> still = Forms::slot<frmRI>(); still && still->isVisible()) {
                stillOpen = true;
                QTest::mouseClick(still->pAnnulla, Qt::LeftButton);
            }
        });
        poll->start(10);
        frmRI::NewContact(slot);
        return opened;
    }

    QTreeWidgetItem *rowOf(const QString &name)
    {
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->text(0) == name)
                return w->List1->topLevelItem(i);
        return nullptr;
    }

private slots:
    void init()
    {
        startTestWithSoundsOn();
    }

    void cleanup()
    {
        delete Forms::slot<frmRI>().data();
        endTest();
        PhonebookStore::resetForTests();
        AddressBookTable::resetForTests();
    }

    void newContactGoesWhereThePhoneHasRoom_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<bool>("silent");          // the phone does not answer once the handset stored its card
        QTest::addColumn<bool>("refused");         // the phone refuses to read the slot the handset stored its card in
        QTest::addColumn<QList<int>>("slotsAfter"); // the phone's slots
        QTest::addColumn<Names>("tableAfter");
        QTest::addColumn<QString>("newName");       // what slot 3 holds, empty: nothing
        QTest::newRow("New contact, the handset stored a card in the slot proposed")
            << int(Path::NewContact) << false << false << QList<int>{1, 2, 3}
            << Names{{1, "Rossi"}, {2, "Bianchi"}, {3, "Verdi"}} << "N:Verdi;";
        QTest::newRow("SIM entry copied, the handset stored a card in the slot the table shows free")
            << int(Path::CopiedFromSim) << false << false << QList<int>{1, 2, 3}
            << Names{{1, "Rossi"}, {2, "Bianchi"}, {3, "Anna"}} << "N:Anna";
        QTest::newRow("New contact, the phone silent at the look")
            << int(Path::NewContact) << true << false << QList<int>{1, 2} << Names{{1, "Rossi"}} << QString();
        QTest::newRow("SIM entry copied, the phone silent at the look")
            << int(Path::CopiedFromSim) << true << false << QList<int>{1, 2} << Names{{1, "Rossi"}} << QString();
        QTest::newRow("New contact, the phone refuses to read the slot proposed")
            << int(Path::NewContact) << false << true << QList<int>{1, 2} << Names{{1, "Rossi"}} << QString();
        QTest::newRow("SIM entry copied, the phone refuses to read the slot the table shows free")
            << int(Path::CopiedFromSim) << false << true << QList<int>{1, 2} << Names{{1, "Rossi"}} << QString();
    }

    void newContactGoesWhereThePhoneHasRoom()
    {
        QFETCH(int, path);
        QFETCH(bool, silent);
        QFETCH(bool, refused);
        QFETCH(QList<int>, slotsAfter);
        QFETCH(Names, tableAfter);
        QFETCH(QString, newName);

        showAddressBookPage({{1, RossiCard}});
        PhoneSim::phonebooksOf(link->phone).memory("SM").entries.insert(1, TransferBench::simEntry("Anna", "+391"));
        QCOMPARE(tableNames(), (Names{{1, "Rossi"}}));

        // The handset's user, between the program's read and its write.
        const auto handset = [&] {
            phoneSlots().handsetStores(2, BianchiCard);
            if (silent)
                link->phone.setSilentAfter(0);
            if (refused)
                link->phone.script("AT^SBNR=\"vcf\",2", QByteArray("\r\nERROR\r\n"));
        };
        bool opened = false;
        if (path == int(Path::NewContact)) {
            bool stillOpen = false;
            // The editor of a new contact at the slot the page proposes,
            // the one the table shows free.
            opened = addVerdiAt(Modulo1::NextAddressBookIndex(0), handset, stillOpen);
            QVERIFY2(opened, qPrintable(prompts->messages().join(u'|') + QString::number(CurrentView)));
            // Nothing written: the editor keeps what was typed.
            QCOMPARE(stillOpen, silent || refused);
        } else {
            TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
            QVERIFY(PbLoaded[MemorySim]);
            TestSupport::clickRow(w->List1, rowOf("Anna"));
            TestSupport::whenModal<MsgBoxRub>(this, [&](MsgBoxRub *box) {
                opened = true;
                handset();
                QTest::mouseClick(box->pCopia, Qt::LeftButton);
            });
            w->menuItem(QStringLiteral("popRMove"), 1)->trigger();
        }
        link->phone.setSilent(false);
        QVERIFY(opened);

        // The phone's slots: the handset's card kept, the new one after it.
        QCOMPARE(phoneSlots().cards.keys(), slotsAfter);
        QCOMPARE(phoneSlots().cards.value(1), RossiCard);
        QCOMPARE(phoneSlots().cards.value(2), BianchiCard);
        if (!newName.isEmpty())
            QVERIFY2(phoneSlots().cards.value(3).contains("\r\n" + newName.toLatin1()), phoneSlots().cards.value(3).constData());
        // The table shows what the phone holds.
        QCOMPARE(tableNames(), tableAfter);
        // Silent: one message, text 266 and why; refused: text 266 and the
        // slot refused; else none.
        if (refused) {
            QCOMPARE(prompts->messages(), QStringList{Txt(266) + QStringLiteral("\n\n") + Txt(1423).arg(2)});
            for (const QByteArray &line : link->phone.receivedLines())
                QVERIFY2(!line.startsWith("AT^SBNW"), line.constData());
        } else if (silent) {
            QCOMPARE(prompts->messages().size(), 1);
            QVERIFY(prompts->messages().first().startsWith(Txt(266)));
            QVERIFY(prompts->messages().first().size() > Txt(266).size());
            for (const QByteArray &line : link->phone.receivedLines())
                QVERIFY2(!line.startsWith("AT^SBNW"), line.constData());
        } else {
            QCOMPARE(prompts->messages(), QStringList());
        }
        // The SIM entry stays where it was (copied, not moved).
        QCOMPARE(PhoneSim::phonebooksOf(link->phone).memory("SM").entries.size(), 1);
    }

    // A phone of 20 slots, all of them holding cards, that calls slot 21 an
    // invalid index (numeric error reports on): the new contact proposed
    // there finds the address book full, and nothing is written.
    void newContactPastTheLastSlotFindsTheBookFull()
    {
        QMap<int, QByteArray> cards;
        for (int slot = 0; slot <= 20; ++slot)
            cards.insert(slot, RossiCard);
        showAddressBookPage(cards);
        link->phone.setCmee(1);
        const qint16 proposed = Modulo1::NextAddressBookIndex(0);
        QCOMPARE(int(proposed), 21);
        bool stillOpen = false;
        QVERIFY(addVerdiAt(proposed, [] {}, stillOpen));
        QVERIFY(stillOpen);
        QCOMPARE(prompts->messages(), QStringList{Txt(101)});
        QCOMPARE(phoneSlots().cards.keys().size(), 21);
        for (const QByteArray &line : link->phone.receivedLines())
            QVERIFY2(!line.startsWith("AT^SBNW"), line.constData());
    }

    // Contacts deleted with the Delete key (Yes to the question) after the
    // handset's user changed or emptied the slot of one of them: each slot
    // is read right before it is emptied (one AT^SBNR), only the card the
    // row shows goes, and a slot that holds another card now is named in
    // the one message and left as the handset made it; the book is read
    // again, so the table shows what the phone holds.
    void deleteTakesOnlyTheCardTheRowShows_data()
    {
        QTest::addColumn<QStringList>("rows");      // selected, in list order
        QTest::addColumn<bool>("emptied");          // the handset empties slot 2 (else stores Verdi's card there)
        QTest::addColumn<QList<int>>("slotsAfter");
        QTest::addColumn<Names>("tableAfter");
        QTest::addColumn<QString>("told");          // after the question; empty: nothing (and the sound)
        QTest::newRow("two, one changed on the handset")
            << QStringList{"Bianchi Sara", "Rossi Mario"} << false << QList<int>{2, 3}
            << Names{{2, "Verdi"}, {3, "Neri"}} << Txt(71).arg("[Bianchi Sara]");
        QTest::newRow("one, changed on the handset")
            << QStringList{"Bianchi Sara"} << false << QList<int>{1, 2, 3}
            << Names{{1, "Rossi"}, {2, "Verdi"}, {3, "Neri"}} << Txt(71).arg("[Bianchi Sara]");
        QTest::newRow("two, one emptied on the handset")
            << QStringList{"Bianchi Sara", "Rossi Mario"} << true << QList<int>{3} << Names{{3, "Neri"}} << QString();
    }

    void deleteTakesOnlyTheCardTheRowShows()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, emptied);
        QFETCH(QList<int>, slotsAfter);
        QFETCH(Names, tableAfter);
        QFETCH(QString, told);
        showAddressBookPage({{1, RossiCard}, {2, BianchiCard}, {3, NeriCard}});
        if (emptied)
            phoneSlots().handsetEmpties(2);
        else
            phoneSlots().handsetStores(2, VerdiCard);
        prompts->answers = {Prompts::Yes};
        const qsizetype sentBefore = link->phone.receivedLines().size();

        for (qsizetype i = 0; i < rows.size(); ++i) {
            QTreeWidgetItem *row = rowOf(rows.at(i));
            QVERIFY2(row, qPrintable(rows.at(i)));
            TestSupport::clickRow(w->List1, row, Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
        QTest::keyClick(w->List1, Qt::Key_Delete);

        QCOMPARE(phoneSlots().cards.keys(), slotsAfter);
        QCOMPARE(phoneSlots().cards.value(3), NeriCard);
        QCOMPARE(tableNames(), tableAfter);
        QCOMPARE(prompts->messages().mid(1), told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(sounds->heard.size(), told.isEmpty() ? 1 : 0);
        // Each slot emptied was read right before; slot 2 never emptied
        // while it held another card.
        const QList<QByteArray> sent = link->phone.receivedLines().mid(sentBefore);
        for (qsizetype i = 0; i < sent.size(); ++i) {
            if (sent.at(i).startsWith("AT^SBNW=\"vcf\",") && sent.at(i).endsWith(",0")) {
                const QByteArray slot = sent.at(i).mid(14).chopped(2);
                QVERIFY2(i > 0 && sent.at(i - 1) == "AT^SBNR=\"vcf\"," + slot, sent.at(i).constData());
                QVERIFY2(emptied || slot != "2", sent.at(i).constData());
            }
        }
    }

    // Three contacts deleted with the Delete key (in list order: Bianchi,
    // Neri, Rossi), the line cut when the phone is asked for the second
    // one's slot: the first is gone, the other two stay in the table as
    // the phone keeps them, and the one message counts them as not deleted.
    void deleteSeveralStopsWhereTheLineIsCut()
    {
        showAddressBookPage({{1, RossiCard}, {2, BianchiCard}, {3, NeriCard}});
        prompts->answers = {Prompts::Yes};
        for (const QString &name : {QStringLiteral("Bianchi Sara"), QStringLiteral("Neri Luca"), QStringLiteral("Rossi Mario")}) {
            QTreeWidgetItem *row = rowOf(name);
            QVERIFY2(row, qPrintable(name));
            TestSupport::clickRow(w->List1, row, Qt::LeftButton, name.startsWith(u"Bianchi") ? Qt::NoModifier : Qt::ControlModifier);
        }
        int looks = 0;
        connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [&](const QByteArray &line) {
            if (line.startsWith("AT^SBNR=") && ++looks == 2)
                link->phone.setCutAfter(0);
        });
        QTest::keyClick(w->List1, Qt::Key_Delete);

        QVERIFY(!Connected);
        QCOMPARE(phoneSlots().cards.keys(), (QList<int>{1, 3}));
        QCOMPARE(tableNames(), (Names{{1, "Rossi"}, {3, "Neri"}}));
        QCOMPARE(prompts->messages().size(), 2);
        QVERIFY2(prompts->messages().at(1).startsWith(Txt(966).arg(2).arg(3)), qPrintable(prompts->messages().at(1)));
        QCOMPARE(sounds->heard.size(), 0);
        // The wait is over: no busy pointer left behind.
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(tst_address_book_handset_changes)
#include "tst_address_book_handset_changes.moc"
