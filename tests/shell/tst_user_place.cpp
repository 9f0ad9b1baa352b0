// The main window keeps the user's place where nothing asks it to move:
// closing the import/export window leaves the phonebook or address-book
// page, its selection and its scrolling as they were; reading the SMS
// archive, which builds the tree anew, leaves open branches open; an unread
// message the user has looked at stays unmarked when its list shows again.
#include "addressbook/address_book.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/phonebook_store.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"
#include "main_window_events.h"
#include "test_support.h"

#include "files/import_export/ui/frm_ie.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 S65 = 22;

SmsRecord unread(const QString &text, const QString &number)
{
    SmsRecord r;
    r.Stato = 0;
    r.Tipo = 0;
    r.Testo = text;
    r.Lunghezza = qint16(text.size());
    r.Numero = number;
    r.SMSC = QStringLiteral("+393401234567");
    r.setData(QStringLiteral("05031512340000"));
    r.RifConc = -1;
    r.PDU = QStringLiteral("0791");
    r.Memoria = 0;
    return r;
}

} // namespace

class TestUserPlace : public QObject
{
    Q_OBJECT

    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *w = nullptr;

    void load(quint8 model) { w = TestSupport::showMainWindow(model); }

    void click(const QString &key)
    {
        TestSupport::clickNode(w, key);
        QTest::qWait(10);
    }

    void clickRow(int row)
    {
        TestSupport::clickRow(w->List1, w->List1->topLevelItem(row));
        QTest::qWait(10);
    }

private slots:
    void init()
    {
        TestSupport::freshMainWindowState();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
    }

    void cleanup()
    {
        delete Forms::slot<frmIE>().data();
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        prompts.reset();
    }

    // The import/export window closed with Escape (its Cancel): the page
    // the user was on stays, with its selection and scrolling.
    void importExportKeepsThePage_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("node");
        QTest::newRow("address book") << int(S65) << "RUB_MMC";
        QTest::newRow("SIM phonebook") << int(S45) << "RUB_SIM";
    }
    void importExportKeepsThePage()
    {
        QFETCH(int, model);
        QFETCH(QString, node);
        for (int i = 1; i <= 60; ++i) {
            PhonebookEntry &e = Phonebooks[0][i];
            e.Pos = QString::number(i).rightJustified(3, u'0');
            e.Nome = QStringLiteral("Name %1").arg(i, 2, 10, QLatin1Char('0'));
            e.Numero = QStringLiteral("+39333%1").arg(i, 5, 10, QLatin1Char('0'));
            AddressBookEntry c;
            c.Pos = qint16(i);
            c.Nome = e.Nome;
            c.Cognome = QStringLiteral("Rossi");
            c.NumCell = e.Numero;
            AddressBook.append(c);
        }
        PbCapacity.fill(250);
        PbLoaded.fill(true);
        AddressBookLoaded = true;
        SmsTableLoaded = true;
        DiskArchiveLoaded = true;
        load(quint8(model));
        click(node);
        const quint8 view = CurrentView;
        const int selectedRow = 40;
        clickRow(selectedRow);
        QVERIFY(w->List1->verticalScrollBar()->value() > 0);
        const int scrolled = w->List1->verticalScrollBar()->value();

        bool shown = false;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(Forms::slot<frmIE>() && Forms::slot<frmIE>()->isVisible());
            shown = true;
            QTest::keyClick(Forms::slot<frmIE>().data(), Qt::Key_Escape);
        });
        w->menuItem(QStringLiteral("mnuRubIE"))->trigger();
        QVERIFY(shown);

        QCOMPARE(w->selectedKey(), node);
        QCOMPARE(CurrentView, view);
        QCOMPARE(w->List1->selectedItems().size(), 1);
        QCOMPARE(w->List1->indexOfTopLevelItem(w->List1->selectedItems().first()), selectedRow);
        QCOMPARE(w->List1->indexOfTopLevelItem(w->List1->currentItem()), selectedRow);
        QCOMPARE(w->List1->verticalScrollBar()->value(), scrolled);
    }

    // The SMS summary reads the disk archive and builds the tree anew: the
    // phonebook branch the user opened stays open, the node stays chosen.
    void readingTheSmsKeepsTheOpenBranch()
    {
        PbLoaded.fill(true);
        load(S45);
        DiskArchiveLoaded = false; // as on a start without the archive loaded
        click(QStringLiteral("RUB"));
        QTreeWidgetItem *phonebooks = w->nodeOf(QStringLiteral("RUB"));
        QVERIFY(!phonebooks->isExpanded());
        QTest::keyClick(w->D25Tree, Qt::Key_Right);
        QVERIFY(w->nodeOf(QStringLiteral("RUB"))->isExpanded());

        click(QStringLiteral("SMS"));
        QVERIFY(DiskArchiveLoaded);
        QVERIFY2(w->nodeOf(QStringLiteral("RUB"))->isExpanded(), "the phonebook branch was closed");
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS"));
    }

    // A received message not read yet loses its bold mark when the user
    // selects it; saved into the disk archive and its list shown again, it
    // stays unmarked, while a message never selected stays bold.
    void aSeenMessageStaysUnmarkedAfterArchiving()
    {
        SimSmsCapacity = 20;
        PhoneSmsCapacity = 50;
        SmsTable[1] = unread(QStringLiteral("Looked at"), QStringLiteral("+393471234567"));
        SmsTable[2] = unread(QStringLiteral("Not looked at"), QStringLiteral("+393479999999"));
        SmsTableLoaded = true;
        DiskArchiveLoaded = true;
        Modulo1::RebuildSmsLists();
        Modulo1::CountSmsByStatus();
        load(S45);
        click(QStringLiteral("SMS_IN"));
        QCOMPARE(w->List1->topLevelItemCount(), 2);
        const auto rowOf = [this](const QString &text) {
            return w->List1->findItems(text, Qt::MatchExactly, 1).value(0);
        };
        QVERIFY(rowOf("Looked at")->font(0).bold());
        clickRow(w->List1->indexOfTopLevelItem(rowOf("Looked at")));
        QVERIFY(!rowOf("Looked at")->font(0).bold());

        const int archived = DiskArchive.UBound();
        QVERIFY(w->menuItem(QStringLiteral("mnuSMSSalvaA"))->isEnabled());
        w->menuItem(QStringLiteral("mnuSMSSalvaA"))->trigger();
        QCOMPARE(DiskArchive.UBound(), archived + 1);
        click(QStringLiteral("SMS_IN"));
        QVERIFY2(!rowOf("Looked at")->font(0).bold(), "the message the user read is marked unread again");
        QVERIFY(rowOf("Not looked at")->font(0).bold());
        // The table keeps the message's status as the phone gave it.
        QCOMPARE(int(SmsTable[1].Stato), 0);
    }
};

QTEST_MAIN(TestUserPlace)
#include "tst_user_place.moc"
