// The SMS pages in the main window, offscreen: the list page of the
// received, sent and unsent messages (columns, widths, order, rows, bold,
// pictures, the memory on the date column, commands, count, the first
// message shown), the rich-text output, the detail view in the box under
// the list, the deletion end to end against the simulated phone, the
// summary page, and a new message shown when the phone announces it.
// Screenshots go to MARENTIX_SHOT_DIR (or the test's program folder).

#include "sms_bench.h"
#include "sms_view_data.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/indications.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "main_window_events.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook_shots.h"
#include "phonebook_test_data.h"
#include "phonesim/phonebook_commands.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/main_layout.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/ui/page_list.h"
#include "shell/view_code.h"
#include "sms/new_sms_indication.h"
#include "sms/sms_deletion.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/sms_move.h"
#include "sms/sms_list_rows.h"
#include "sms/sms_reader.h"
#include "test_support.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace SmsViewData;
using SmsBench::Bench;

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 S55 = 11;

// One formatted run of the box: its text and format.
struct Fragment {
    QString text;
    QColor colour;
    QString font;
    qreal size = 0;
    bool bold = false;
    bool italic = false;
};

QList<Fragment> fragmentsOf(const QTextDocument *document)
{
    QList<Fragment> out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            out << Fragment{f.text(), c.foreground().color(), c.fontFamilies().toStringList().value(0),
                            c.fontPointSize(), c.fontWeight() == QFont::Bold, c.fontItalic()};
        }
        if (block.next().isValid())
            out << Fragment{QStringLiteral("\n"), QColor(), QString()};
    }
    return out;
}

QStringList pageNames(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << Shell::describe(args.at(0).value<PageCall>());
    return out;
}

QString select(const char *memory)
{
    return QStringLiteral("AT+CPMS=\"%1\",\"%1\",\"%1\"").arg(QLatin1String(memory));
}

} // namespace

class tst_sms_pages : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;

    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        // The disk archive's folder in the test's program folder, with its
        // "in" folder, which the tree shows below the archive's root.
        AppSettings.SMSArcDir = Modulo1::DefaultSmsArchiveFolder();
        QDir(AppSettings.SMSArcDir).mkpath(QStringLiteral("in"));
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(940, 640);
        return w;
    }

    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            out << w->List1->topLevelItem(i)->text(c - 1);
        return out;
    }

    QStringList selectedRows() const
    {
        QStringList out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->isSelected())
                out << w->List1->topLevelItem(i)->text(0);
        return out;
    }

    QTreeWidgetItem *row(const QString &number) const
    {
        return w->List1->findItems(number, Qt::MatchExactly, 0).value(0);
    }

    void selectOnly(const QStringList &numbers)
    {
        w->List1->clearSelection();
        for (const QString &n : numbers)
            row(n)->setSelected(true);
        w->List1->setCurrentItem(row(numbers.first()), 0, QItemSelectionModel::NoUpdate);
    }

    bool pictureIs(const QTreeWidgetItem *item, int column, int picture) const
    {
        return item->icon(column).cacheKey() == PageList::picture(picture).cacheKey();
    }

    bool enabled(int button) const { return w->toolbarButton(button)->isEnabled(); }
    bool shown(int button) const { return w->toolbarButton(button)->isVisible(); }
    bool menuOn(const char *name, int index = -1) const
    {
        return w->menuItem(QString::fromLatin1(name), index)->isEnabled();
    }
    bool menuShown(const char *name) const { return w->menuItem(QString::fromLatin1(name))->isVisible(); }

    void showFolder(quint8 code)
    {
        quint8 c = code;
        w->ShowSMS(c);
    }

    // The S45's phone with messages in both memories, read into the table.
    void readPhone(Bench &bench)
    {
        Modulo1::ReadSmsMemory();
        QVERIFY(SmsTableLoaded);
        bench.clear();
    }

    // The SIM holding `count` messages ("m1", "m2", ...), read into the
    // table and shown as the page's SIM folder. False when the link did not
    // open.
    bool showSimMessages(Bench &bench, int count)
    {
        for (int k = 1; k <= count; ++k)
            bench.memory("SM").messages.insert(k, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("m%1").arg(k))});
        if (!bench.link.open())
            return false;
        readPhone(bench);
        PbLoaded[MemorySim] = true;
        showFolder(0);
        return true;
    }

    // Cancel clicked in the wait window, once it offers it, while the line
    // that `at` picks (line probes aside) is in flight; clicked again
    // `againMs` after that when not negative (a double click, or an
    // impatient one). What the phone takes after the Cancel, up to the
    // user's next message, goes to `after`.
    struct CancelWatch {
        QObject context;
        bool cancelled = false;
        bool clickedAgain = false; // the second click met the wait window
        QStringList after;
    };
    void cancelWhile(Bench &bench, CancelWatch &watch, const std::function<bool(const QString &)> &at, int againMs = -1)
    {
        connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &watch.context, [&, at, againMs](const QByteArray &bytes) {
            const QString line = QString::fromLatin1(bytes);
            if (AtEngine::IsLineProbe(line))
                return;
            if (!watch.cancelled) {
                if (at(line))
                    TestSupport::giveCancelWhenOffered(&watch.context, TestSupport::CancelBy::Mouse, [&watch, againMs] {
                        watch.cancelled = true;
                        if (againMs >= 0)
                            TestSupport::giveCancelAgainAfter(&watch.context, againMs, watch.clickedAgain);
                    });
                return;
            }
            if (prompts->shown.size() < 2)
                watch.after << line;
        });
    }

    // A message of three parts in the phone memory, part 2 first (at 4),
    // then parts 1 (at 6) and 3 (at 9), and one SIM message, read and
    // shown: the rows 001 and 026 (the row of part 1).
    void showALongMessageInThePhoneMemory(Bench &bench)
    {
        const QStringList parts = SmsBench::deliverPdus(SmsBench::alphabetText(400));
        QCOMPARE(parts.size(), 3);
        bench.memory("ME").messages.insert(4, PhoneSim::SimSms{1, parts.at(1).toLatin1()});
        bench.memory("ME").messages.insert(6, PhoneSim::SimSms{1, parts.at(0).toLatin1()});
        bench.memory("ME").messages.insert(9, PhoneSim::SimSms{1, parts.at(2).toLatin1()});
        bench.memory("SM").messages.insert(1, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("stay"))});
        QVERIFY(bench.link.open());
        readPhone(bench);
        PbLoaded[MemorySim] = true;
        showFolder(0);
        QCOMPARE(column(1), (QStringList{"001", "026"}));
    }

    // The menu item `name` triggered, Yes to its question, while the phone
    // answers every command `lateMs` late.
    void runAnsweredLate(Bench &bench, const QString &name, int lateMs)
    {
        prompts->answers = {Prompts::Yes};
        bench.link.phone.setReplyDelay(lateMs);
        w->menuItem(name)->trigger();
        bench.link.phone.setReplyDelay(0);
    }

    void shoot(const QString &name)
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        QVERIFY(PhonebookShots::save(w, name));
    }

private slots:
    void initTestCase() { qRegisterMetaType<PageCall>(); }

    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(50);
        PhonebookStore::resetForTests();
        PhonebookHooks::resetForTests();
        Modulo1::ResetSmsTableState();
        Modulo1::ResetArchiveTables();
        Shell::InstallServices();
        InstallWaitWindow();
        resetCurrentViewForTests();
        AppSettings.Sound = 1;
        HomePrefix = QStringLiteral("+39");
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        sounds = std::make_unique<TestSupport::SoundRecorder>();
        PbCapacity[MemorySim] = 250;
        PhonebookTestData::put(MemorySim, 4, QStringLiteral("Anna"), kAnna);
        Connected = false;
    }

    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        prompts.reset();
        sounds.reset();
        PhonebookHooks::resetForTests();
        LinkFixture::resetLinkLayer();
    }

    // --- The list page from the table in memory --------------------------------

    void unavailableWhenNothingWasRead()
    {
        load(S45);
        const QString before = w->selectedKey();
        showFolder(0);
        QCOMPARE(CurrentView, quint8(ViewSMS));
        QCOMPARE(w->List1->topLevelItemCount(), 1);
        QCOMPARE(column(1), QStringList{QString()});
        QCOMPARE(column(2), QStringList{"Unavailable"});
        QVERIFY(pictureIs(w->List1->topLevelItem(0), 0, 27));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("Unavailable"));
        QVERIFY(shown(4) && !enabled(4));
        QCOMPARE(w->selectedKey(), before);
        // No message to delete: the Delete key asks nothing.
        w->List1->topLevelItem(0)->setSelected(true);
        w->DelSMS();
        QVERIFY(prompts->shown.isEmpty());
    }

    void receivedFolder()
    {
        load(S45);
        put(3, message(QStringLiteral("unread one"), 0, kAnna));
        put(9, message(QStringLiteral("read one"), 1));
        put(27, message(QStringLiteral("in the phone"), 1, kAnna, QStringLiteral("05031612000000")));
        put(28, message(QStringLiteral("sent"), 3, kAnna, QStringLiteral("167")));
        tableRead(20);
        PbLoaded[MemorySim] = true;
        AppSettings.smsColW[2] = 3000;
        showFolder(0);

        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_IN"));
        QCOMPARE(w->SmsPageFolder, quint8(0));
        QTreeWidgetItem *header = w->List1->headerItem();
        QCOMPARE(header->text(0), QStringLiteral("n°"));
        QCOMPARE(header->text(1), QStringLiteral("Message"));
        QCOMPARE(header->text(2), QStringLiteral("Sender"));
        QCOMPARE(header->text(3), QStringLiteral("Received"));
        QCOMPARE(header->data(3, frmMain::ColumnKeyRole).toString(), QStringLiteral("D"));
        QCOMPARE(header->data(4, frmMain::ColumnKeyRole).toString(), QStringLiteral("T"));
        QVERIFY(w->List1->isColumnHidden(4));
        QVERIFY(!w->List1->isHeaderHidden());
        // The number column is at least its default width, and wide enough
        // for the picture and the number.
        QVERIFY(w->List1->columnWidth(0) >= Shell::toPixels(600));
        const QFontMetrics bold(w->List1->topLevelItem(0)->font(0));
        QVERIFY(w->List1->columnWidth(0) >= w->List1->iconSize().width() + bold.horizontalAdvance(QStringLiteral("003")));
        QCOMPARE(w->List1->columnWidth(1), Shell::toPixels(3000));   // the saved width
        // The sender's column starts at its default width and grows to
        // show each sender whole.
        QVERIFY(w->List1->columnWidth(2) >= Shell::toPixels(1200));
        for (int r = 0; r < w->List1->topLevelItemCount(); ++r)
            QVERIFY(w->List1->columnWidth(2) >= w->List1->sizeHintForIndex(w->List1->model()->index(r, 2)).width());

        QCOMPARE(column(1), (QStringList{"003", "009", "027"}));
        QCOMPARE(column(2), (QStringList{"unread one", "read one", "in the phone"}));
        QCOMPARE(column(3), (QStringList{"Anna", kStranger, "Anna"}));
        QCOMPARE(column(4), (QStringList{"15/03/05 12.34", "15/03/05 12.34", "16/03/05 12.00"}));
        QCOMPARE(column(5), (QStringList{"20050315123400", "20050315123400", "20050316120000"}));
        QTreeWidgetItem *unread = row("003");
        for (int c = 0; c < 4; ++c)
            QVERIFY(unread->font(c).bold());
        QVERIFY(!row("009")->font(1).bold());
        QVERIFY(pictureIs(unread, 0, 65));
        QVERIFY(pictureIs(unread, 3, 124));
        QCOMPARE(unread->toolTip(3), QStringLiteral("SIM"));
        QVERIFY(pictureIs(row("027"), 3, 125));
        QCOMPARE(row("027")->toolTip(3), QStringLiteral("Phone"));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("3 messages"));

        // The first message is selected and shown under the list.
        QCOMPARE(selectedRows(), QStringList{"003"});
        QVERIFY(w->txtSMS->isVisibleTo(w));
        QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("unread one")));
        QVERIFY(shown(19) && enabled(19));   // reply: a received message is shown

        // Commands: offline nothing is deleted (the phone holds the messages).
        for (int b : {4, 20, 21, 22, 27})
            QVERIFY2(enabled(b), qPrintable(QString::number(b)));
        QVERIFY(!enabled(23));
        QVERIFY(!enabled(24));
        QVERIFY(!menuOn("mnuSMSDel"));
        QVERIFY(menuOn("mnuSMSRis") && menuOn("mnuSMSSalvaA") && menuOn("mnuSMSSta") && menuOn("mnuSMSNew"));
        QVERIFY(!menuOn("mnuSMSEdit"));
        QVERIFY(menuShown("popSDel") && !menuOn("popSDel"));
        QVERIFY(menuShown("popSReply") && !menuOn("popSReply"));
        QVERIFY(!menuShown("popSSAT") && !menuShown("popSdummy"));
        QVERIFY(!shown(26));
    }

    void sentAndUnsentFolders()
    {
        load(S55);
        Connected = true;
        LinkIdle = false;   // nothing is read: the table is held
        put(2, message(QStringLiteral("to send"), 2, kAnna, QStringLiteral("167")));
        put(4, message(QStringLiteral("no validity"), 2, kAnna, QString()));
        put(5, message(QStringLiteral("gone"), 3, kAnna, QStringLiteral("10010108000000")));
        tableRead(20);
        PbLoaded[MemorySim] = true;

        showFolder(2);
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_NOOUT"));
        QCOMPARE(w->List1->headerItem()->text(2), QStringLiteral("To"));
        QCOMPARE(w->List1->headerItem()->text(3), QStringLiteral("Validity"));
        QCOMPARE(column(1), (QStringList{"002", "004"}));
        QCOMPARE(column(4), (QStringList{"24 hours", "Unknown"}));
        QVERIFY(shown(26) && enabled(26));
        QVERIFY(enabled(23) && enabled(24));
        QVERIFY(menuOn("mnuSMSInv") && menuOn("mnuSMSEdit") && menuOn("mnuSMSDel"));
        QVERIFY(menuShown("popSSend") && menuOn("popSSend"));
        QVERIFY(menuShown("popSSAT") && menuShown("popSSpAT"));   // an S55 has a phone archive
        QVERIFY(!shown(19));

        showFolder(1);
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_OUT"));
        QCOMPARE(column(1), QStringList{"005"});
        QVERIFY(!menuOn("mnuSMSInv") && !menuShown("popSSend"));
        QVERIFY(menuShown("popSEdit"));
        QVERIFY(!shown(26));
    }

    void emptyFolder()
    {
        load(S45);
        tableRead();
        showFolder(1);
        QCOMPARE(w->List1->topLevelItemCount(), 0);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("0 messages"));
        QVERIFY(enabled(4));
        QVERIFY(!enabled(21) && !enabled(24));
        QVERIFY(w->txtSMS->toPlainText().isEmpty());
        QVERIFY(menuOn("mnuSMSNew") && !menuOn("mnuSMSSta"));
        QVERIFY(menuShown("popSdummy"));
    }

    void longMessagesOneRowEach()
    {
        load(S45);
        put(5, part(QStringLiteral("first part, "), 1, 70, 3, 1));
        put(6, part(QStringLiteral("second part, "), 1, 70, 3, 2));
        put(30, part(QStringLiteral("third."), 1, 70, 3, 3));
        put(7, part(QStringLiteral("b2 "), 1, 71, 3, 2));   // part 1 never came
        put(31, part(QStringLiteral("b3"), 1, 71, 3, 3));
        tableRead(20);
        showFolder(0);
        QCOMPARE(column(1), (QStringList{"005", "007"}));
        QVERIFY(pictureIs(row("005"), 0, 118));
        QVERIFY(pictureIs(row("007"), 0, 121));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("2 messages"));
        QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("first part, second part, third.")));
        QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("(3 SMS)")));
        // The message without its first part can be read.
        w->ShowSMSTxt(7, false);
        QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("b2 b3")));
        QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("(3 SMS, 1 missing)")));
        QCOMPARE(selectedRows(), QStringList{"007"});
    }

    void sortedAsTheUserChose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("number") << 0 << 0 << QStringList{"001", "002", "003", "004"};
        QTest::newRow("date, newest first") << 4 << 1 << QStringList{"002", "001", "004", "003"};
        QTest::newRow("date, oldest first") << 4 << 0 << QStringList{"003", "004", "001", "002"};
        QTest::newRow("message, any case") << 1 << 0 << QStringList{"003", "001", "004", "002"};
        QTest::newRow("a column the list lacks") << 9 << 0 << QStringList{"001", "002", "003", "004"};
    }

    void sortedAsTheUserChose()
    {
        QFETCH(int, key);
        QFETCH(int, order);
        QFETCH(QStringList, numbers);
        load(S45);
        put(1, message(QStringLiteral("bravo"), 1, kAnna, QStringLiteral("09123123590000")));
        put(2, message(QStringLiteral("delta"), 1, kAnna, QStringLiteral("10010108000000")));
        put(3, message(QStringLiteral("Alfa"), 1, kAnna, QStringLiteral("99123123590000")));
        put(4, message(QStringLiteral("charlie"), 1, kAnna, QStringLiteral("00060100000000")));
        tableRead();
        AppSettings.smsOrdC = quint8(key);
        AppSettings.smsOrd = quint8(order);
        showFolder(0);
        QCOMPARE(column(1), numbers);
        QCOMPARE(selectedRows(), QStringList{numbers.first()});
    }

    void dateColumnClickSortsByTheStamp()
    {
        load(S45);
        put(1, message(QStringLiteral("x"), 1, kAnna, QStringLiteral("10010108000000")));
        put(2, message(QStringLiteral("y"), 1, kAnna, QStringLiteral("09123123590000")));
        tableRead();
        showFolder(0);
        w->List1_ColumnClick(4);
        QCOMPARE(column(1), (QStringList{"002", "001"}));
        QCOMPARE(int(AppSettings.smsOrdC), 4);
        w->List1_ColumnClick(4);
        QCOMPARE(column(1), (QStringList{"001", "002"}));
        QCOMPARE(int(AppSettings.smsOrd), 1);
        // Shown again, the list keeps that order.
        showFolder(0);
        QCOMPARE(column(1), (QStringList{"001", "002"}));
    }

    void archivesHaveTheirOwnPages_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("codeAfter");
        QTest::newRow("disk archive node") << 5 << true << "SMS_ARC" << 0 << "ShowSMSArchive(\"SMS_ARC\")" << 0;
        QTest::newRow("folder below it (tag)") << 5 << true << "\\in" << 1 << "ShowSMSArchive(\"\\in\")" << 1;
        QTest::newRow("code 3 on an S45") << 5 << true << "SMS_IN" << 3 << "ShowSMSArchive(\"SMS_IN\")" << 4;
        QTest::newRow("code 3 on an S55") << 11 << true << "SMS_IN" << 3 << "ShowSMSArchiveMobile(\"SMS_IN\")"
                                          << 255;
        QTest::newRow("offline, nothing read") << 5 << false << "SMS_IN" << 4 << "ShowSMSArchive(\"SMS_IN\")" << 4;
    }

    void archivesHaveTheirOwnPages()
    {
        QFETCH(int, model);
        QFETCH(bool, connected);
        QFETCH(QString, node);
        QFETCH(int, code);
        QFETCH(QString, page);
        QFETCH(int, codeAfter);
        load(quint8(model));
        Connected = connected;
        LinkIdle = false;
        SmsTableLoaded = !connected ? false : true;
        PbLoaded[MemorySim] = true;
        w->Espandi(node);
        QSignalSpy pages(w, &frmMain::pageRequested);
        quint8 c = quint8(code);
        w->ShowSMS(c);
        QCOMPARE(pageNames(pages), QStringList{page});
        QCOMPARE(int(c), codeAfter);
        QCOMPARE(w->List1->topLevelItemCount(), 0);
    }

    // --- Rich text ----------------------------------------------------------------

    void richTextRuns()
    {
        load(S45);
        w->txtSMS->clear();
        w->OutRTF(QStringLiteral("Memory location: "), 0, QStringLiteral("Arial"), 10, true, false);
        w->OutRTF(QStringLiteral("12"), 0, QStringLiteral("Arial"), 10, false, false);
        w->OutRTF(QString(), 4, QStringLiteral("Arial"), 14, true, true);   // adds nothing
        w->OutRTF(QStringLiteral("\r\n"), 8, QStringLiteral("Arial"), 8, false, false);
        w->OutRTF(QStringLiteral("text"), 16, QStringLiteral("Courier New"), 10, false, true);
        const QList<Fragment> f = fragmentsOf(w->txtSMS->document());
        QCOMPARE(f.size(), 4);
        QCOMPARE(f[0].text, QStringLiteral("Memory location: "));
        QVERIFY(f[0].bold && !f[0].italic);
        QCOMPARE(f[0].font, QStringLiteral("Arial"));
        QCOMPARE(f[0].size, 10.0);
        QCOMPARE(f[0].colour, QColor(0, 0, 0));
        QCOMPARE(f[1].text, QStringLiteral("12"));
        QVERIFY(!f[1].bold);
        QCOMPARE(f[2].text, QStringLiteral("\n"));   // the line break
        // Colour 16 has no palette entry: the run keeps the grey of the
        // text before it, and takes its own font, size and slant.
        QCOMPARE(f[3].text, QStringLiteral("text"));
        QCOMPARE(f[3].colour, QColor(128, 128, 128));
        QCOMPARE(f[3].font, QStringLiteral("Courier New"));
        QVERIFY(f[3].italic && !f[3].bold);
        QCOMPARE(w->txtSMS->textCursor().position(), w->txtSMS->document()->characterCount() - 1);
        QVERIFY(!w->txtSMS->textCursor().hasSelection());
    }

    void setColorRecoloursTheLastCharacters()
    {
        load(S45);
        w->txtSMS->clear();
        w->OutRTF(QStringLiteral("before, much before "), 1, QStringLiteral("Arial"), 10, false, false);
        w->OutRTF(QStringLiteral("hello world"), 0, QStringLiteral("Arial"), 10, false, false);
        w->SetColor(12, 5);
        const QList<Fragment> f = fragmentsOf(w->txtSMS->document());
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].colour, QColor(0, 0, 128));
        QCOMPARE(f[1].text, QStringLiteral("hello "));
        QCOMPARE(f[1].colour, QColor(0, 0, 0));
        QCOMPARE(f[2].text, QStringLiteral("world"));
        QCOMPARE(f[2].colour, QColor(255, 0, 0));
        QCOMPARE(w->txtSMS->textCursor().position(), 31);
        QVERIFY(!w->txtSMS->textCursor().hasSelection());
        // Beyond the palette: nothing changes.
        w->SetColor(16, 5);
        QCOMPARE(fragmentsOf(w->txtSMS->document()).at(2).colour, QColor(255, 0, 0));
    }

    // --- The detail view in the window ---------------------------------------------

    void detailView()
    {
        load(S45);
        put(3, message(QStringLiteral("received"), 1, kAnna));
        put(7, message(QStringLiteral("unread"), 0));
        put(9, message(QStringLiteral("third"), 1));
        put(11, message(QStringLiteral("sent"), 3, kAnna, QStringLiteral("167")));
        tableRead(20);
        showFolder(0);
        QCOMPARE(selectedRows(), QStringList{"003"});

        // Another row: its message, its row selected and current.
        w->ShowSMSTxt(7, false);
        QCOMPARE(selectedRows(), QStringList{"007"});
        QCOMPARE(w->currentRow()->text(0), QStringLiteral("007"));
        const QList<Fragment> f = fragmentsOf(w->txtSMS->document());
        QCOMPARE(f.first().text, QStringLiteral("Memory location: "));
        QCOMPARE(f.last().text, QStringLiteral("unread"));
        QCOMPARE(f.last().font, QStringLiteral("Courier New"));
        QCOMPARE(f.last().colour, QColor(0, 0, 128));
        QCOMPARE(w->txtSMS->textCursor().position(), 0);
        QVERIFY(w->txtSMS->isVisibleTo(w));

        // Index 0: nothing changes.
        const QString shownText = w->txtSMS->toPlainText();
        w->ShowSMSTxt(0, false);
        QCOMPARE(w->txtSMS->toPlainText(), shownText);
        QVERIFY(w->txtSMS->isVisibleTo(w));

        // Append: three views one after the other, the box hidden, the
        // selection untouched.
        w->txtSMS->clear();
        for (int slot : {3, 7, 9})
            w->ShowSMSTxt(slot, true);
        QVERIFY(!w->txtSMS->isVisibleTo(w));
        QCOMPARE(selectedRows(), QStringList{"007"});
        const QString all = w->txtSMS->toPlainText();
        QVERIFY(all.indexOf(QStringLiteral("received")) < all.indexOf(QStringLiteral("unread")));
        QVERIFY(all.indexOf(QStringLiteral("unread")) < all.indexOf(QStringLiteral("third")));

        // The reply is offered for a received message of the phone only.
        w->toolbarButton(19)->setEnabled(false);
        w->ShowSMSTxt(11, false);
        QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("Sent to: ")));
        QVERIFY(!enabled(19));
        w->ShowSMSTxt(3, false);
        QVERIFY(enabled(19));

        // Several rows stay selected when one of them is shown.
        row("009")->setSelected(true);
        w->ShowSMSTxt(3, false);
        QCOMPARE(selectedRows(), (QStringList{"003", "009"}));
    }

    void detailOfAnArchivedMessage()
    {
        load(S45);
        archive(DiskArchive, QStringLiteral("\\in\\Anna (1).smi"), message(QStringLiteral("archived"), 1, kAnna));
        w->Espandi(QStringLiteral("SMS_ARC"));
        w->List1->clear();
        w->List1->setColumnCount(2);
        w->List1->addTopLevelItem(new QTreeWidgetItem(QStringList{"0001", "archived"}));
        w->toolbarButton(19)->setEnabled(false);
        w->ShowSMSTxt(1, false);
        const QString file = QDir(AppSettings.SMSArcDir).filePath(QStringLiteral("in/Anna (1).smi"));
        QVERIFY(w->txtSMS->toPlainText().contains(u'(' + QDir::toNativeSeparators(file) + u')'));
        QCOMPARE(selectedRows(), QStringList{"0001"});
        QVERIFY(!enabled(19));
    }

    // --- Against the simulated phone -------------------------------------------------

    void firstViewReadsThePhone()
    {
        load(S45);
        Bench bench;
        bench.memory("SM").messages.insert(2, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("Ciao"), kAnna)});
        bench.memory("ME").messages.insert(1, PhoneSim::SimSms{0, SmsBench::deliverPdu(QStringLiteral("Hi"))});
        auto &books = PhoneSim::phonebooksOf(bench.link.phone);
        PhoneSim::SimPhonebookEntry e;
        e.number = kAnna;
        e.type = 145;
        e.name = QStringLiteral("Anna Rossi");
        books.memory("SM").entries.insert(1, e);
        PhonebookStore::resetForTests();
        QVERIFY(bench.link.open());
        Connected = true;
        LinkIdle = true;

        // The phonebooks are not read: asked first; No lists numbers.
        prompts->answers = {Prompts::No};
        showFolder(0);
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.at(0).text,
                 QStringLiteral("Phonebook not loaded!\r\nIf you load it now, it will be possible to associate name "
                                "to number.\r\n\r\nLoad it from phone?"));
        QCOMPARE(prompts->shown.at(0).buttons, Prompts::Buttons::YesNo);
        QCOMPARE(prompts->shown.at(0).title, QStringLiteral("Marenta S45"));
        QVERIFY(bench.lines().contains(select("SM")));
        QVERIFY(bench.lines().contains(QStringLiteral("AT+CMGR=2")));
        QCOMPARE(column(1), (QStringList{"002", "021"}));
        QCOMPARE(column(3), (QStringList{kAnna, QStringLiteral("+393471234567")}));

        // Shown again after an operation: the No holds, nothing is asked.
        bench.clear();
        showFolder(0);
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY(bench.lines().isEmpty());

        // The user asks for the page again: the messages are not read
        // again, the question comes back; Yes reads the four phonebook
        // memories and names the sender.
        prompts->answers = {Prompts::Yes};
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TestSupport::clickNode(w, QStringLiteral("SMS_IN"));
        QCOMPARE(prompts->shown.size(), 2);
        QStringList selected;
        for (const QString &line : bench.lines()) {
            QVERIFY2(!line.startsWith(QLatin1String("AT+CMGR")) && !line.startsWith(QLatin1String("AT+CPMS")),
                     qPrintable(line));
            if (line.startsWith(QLatin1String("AT+CPBS=")))
                selected << line;
        }
        QCOMPARE(selected, (QStringList{"AT+CPBS=SM", "AT+CPBS=FD", "AT+CPBS=ME", "AT+CPBS=ON"}));
        QCOMPARE(column(3).first(), QStringLiteral("Anna Rossi"));

        // Read: no question any more.
        bench.clear();
        prompts->shown.clear();
        showFolder(0);
        QVERIFY(prompts->shown.isEmpty());
        QVERIFY(bench.lines().isEmpty());
    }

    void nothingReadInsideAnotherExchange()
    {
        load(S45);
        Bench bench;
        QVERIFY(bench.link.open());
        Connected = true;
        LinkIdle = false;
        PbLoaded[MemorySim] = true;
        showFolder(0);
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("0 messages"));
    }

    void deleteOneSimMessage()
    {
        load(S45);
        Bench bench;
        QVERIFY(showSimMessages(bench, 4));
        QVERIFY(enabled(24) && menuOn("mnuSMSDel") && menuOn("popSDel"));
        selectOnly({"003"});

        prompts->answers = {Prompts::Yes};
        w->DelSMS();
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.at(0).text,
                 QStringLiteral("Delete message: \r\n\r\nm3\r\n\r\nfrom SIM memory?"));
        QCOMPARE(prompts->shown.at(0).title, QStringLiteral("Confirm elimination"));
        QCOMPARE(prompts->shown.at(0).icon, Prompts::Icon::Question);
        QCOMPARE(bench.lines(), (QStringList{select("SM"), "AT+CMGD=3"}));
        QCOMPARE(sounds->heard.size(), 1);
        QVERIFY(!bench.memory("SM").messages.contains(3));
        QCOMPARE(column(1), (QStringList{"001", "002", "004"}));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("3 messages"));
    }

    void deleteALongMessageInThePhoneMemory_data()
    {
        // The message's row (part 1, slot 26), or part 2 (slot 24) handed
        // to the deletion as a search or a second copy would: either way
        // the slot given goes first, then the other parts in part order.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("the row of part 1") << 26 << QStringList{"AT+CMGD=6", "AT+CMGD=4", "AT+CMGD=9"};
        QTest::newRow("part 2") << 24 << QStringList{"AT+CMGD=4", "AT+CMGD=6", "AT+CMGD=9"};
    }

    void deleteALongMessageInThePhoneMemory()
    {
        QFETCH(int, slot);
        QFETCH(QStringList, deleted);
        load(S45);
        Bench bench;
        showALongMessageInThePhoneMemory(bench);
        if (QTest::currentTestFailed())
            return;

        prompts->answers = {Prompts::Yes};
        if (slot == 26) {
            selectOnly({"026"});
            w->DelSMS();
        } else {
            QCOMPARE(SmsDeletion::Delete({slot}, OriginSmsTable), SmsDeletion::Outcome::Done);
            quint8 received = 0;
            w->ShowSMS(received);
        }
        QCOMPARE(prompts->shown.at(0).text,
                 QStringLiteral("Delete message: \r\n\r\n") + SmsBench::alphabetText(400)
                     + QStringLiteral("\r\n\r\nfrom SIM memory?"));
        QStringList expected;
        for (const QString &line : deleted)
            expected << select("ME") << line;
        QCOMPARE(bench.lines(), expected);
        QVERIFY(bench.memory("ME").messages.isEmpty());
        QCOMPARE(sounds->heard.size(), 1);
        QCOMPARE(column(1), QStringList{"001"});
    }

    void deleteALongMessageCancelled_data()
    {
        QTest::addColumn<int>("againMs"); // Cancel clicked again this long after the first (-1: not)
        for (const int againMs : {-1, 10, 100, 300})
            QTest::addRow("again %d", againMs) << againMs;
    }

    // A message of three parts in the phone memory deleted, every answer
    // 0.4 s late (the watchdog at its real second); Cancel clicked while
    // its first part's delete is on its way, and maybe again (a double
    // click: the same Cancel). The first part's place is read back, and
    // found empty: the other parts go too, so that no part of it stays on
    // the phone, and nothing else goes out (no memory read again). One
    // message says that the Cancel came too late.
    void deleteALongMessageCancelled()
    {
        QFETCH(int, againMs);
        constexpr int LateMs = 400;
        load(S45);
        Bench bench;
        showALongMessageInThePhoneMemory(bench);
        if (QTest::currentTestFailed())
            return;
        Watchdog::setTickMsForTests(1000);
        CancelWatch watch;
        cancelWhile(bench, watch, [](const QString &line) { return line == u"AT+CMGD=6"; }, againMs);
        selectOnly({"026"});
        runAnsweredLate(bench, QStringLiteral("mnuSMSDel"), LateMs);

        QVERIFY2(watch.cancelled, "Cancel was never offered");
        QVERIFY2(againMs < 0 || watch.clickedAgain, "the second Cancel came after the wait window");
        const QString me = select("ME");
        QCOMPARE(watch.after, (QStringList{me, "AT+CMGR=6", me, "AT+CMGD=4", me, "AT+CMGD=9"}));
        QVERIFY(bench.memory("ME").messages.isEmpty());
        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(prompts->messages().at(1), Txt(1380));
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(SmsTableLoaded);
        QCOMPARE(column(1), QStringList{"001"});
        QVERIFY(!WaitWindow::IsShown());
    }

    void deleteAMessageWithoutItsFirstPart()
    {
        load(S45);
        Bench bench;
        const QStringList parts = SmsBench::deliverPdus(SmsBench::alphabetText(400));
        bench.memory("SM").messages.insert(5, PhoneSim::SimSms{1, parts.at(1).toLatin1()});
        bench.memory("SM").messages.insert(8, PhoneSim::SimSms{1, parts.at(2).toLatin1()});
        QVERIFY(bench.link.open());
        readPhone(bench);
        PbLoaded[MemorySim] = true;
        showFolder(0);
        QCOMPARE(column(1), QStringList{"005"});
        QVERIFY(pictureIs(row("005"), 0, 121));
        selectOnly({"005"});
        prompts->answers = {Prompts::Yes};
        w->DelSMS();
        QCOMPARE(bench.lines(), (QStringList{select("SM"), "AT+CMGD=5", select("SM"), "AT+CMGD=8"}));
        QCOMPARE(w->List1->topLevelItemCount(), 0);
    }

    void deleteSeveralWithOneRefused()
    {
        load(S45);
        Bench bench;
        bench.link.phone.script("AT+CMGD=2", QByteArray("\r\n+CMS ERROR: 321\r\n"));
        QVERIFY(showSimMessages(bench, 4));
        selectOnly({"001", "002", "004"});

        prompts->answers = {Prompts::Yes};
        w->menuItem(QStringLiteral("mnuSMSDel"))->trigger();
        QCOMPARE(prompts->shown.at(0).text, QStringLiteral("Delete 3 messages from SIM memory?"));
        QCOMPARE(bench.lines(), (QStringList{select("SM"), "AT+CMGD=1", select("SM"), "AT+CMGD=2", select("SM"),
                                             "AT+CMGD=4"}));
        // Each deletion ran under the wait window with its usual text.
        for (const SmsBench::Sent &s : bench.sent)
            QCOMPARE(s.waitMessage, QStringLiteral("Communication with phone..."));
        QCOMPARE(prompts->messages(), (QStringList{"Delete 3 messages from SIM memory?", "Message has not been deleted."}));
        QCOMPARE(prompts->shown.at(1).icon, Prompts::Icon::Critical);
        QCOMPARE(prompts->shown.at(1).title, QStringLiteral("Marenta S45"));
        // The refusal is told, and the deletion does not end with the success sound.
        QVERIFY(sounds->heard.isEmpty());
        QCOMPARE(bench.memory("SM").messages.keys(), (QList<int>{2, 3}));
        QCOMPARE(column(1), (QStringList{"002", "003"}));
        QVERIFY(!WaitWindow::IsShown());
    }

    // A long message whose deletion the phone refuses for a part after the
    // first is deleted only in part: the user reads where the rest is (the
    // slots of the parts the phone keeps, never that of a part it deleted),
    // and no success sound plays. Alone or among several rows.
    void deleteALongMessageInPart_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("kept");        // the slots the box names
        QTest::addColumn<QList<int>>("left");     // what the SIM memory holds afterwards
        QTest::newRow("two parts, the second refused") << 2 << QStringList{"003"} << "5" << QList<int>{1, 5};
        QTest::newRow("three parts, the second refused") << 3 << QStringList{"003"} << "5" << QList<int>{1, 5};
        QTest::newRow("two parts among several rows") << 2 << QStringList{"001", "003"} << "5" << QList<int>{5};
    }

    void deleteALongMessageInPart()
    {
        QFETCH(int, parts);
        QFETCH(QStringList, rows);
        QFETCH(QString, kept);
        QFETCH(QList<int>, left);
        load(S45);
        Bench bench;
        const QStringList pdus = SmsBench::deliverPdus(SmsBench::alphabetText(parts == 2 ? 200 : 400));
        QCOMPARE(pdus.size(), parts);
        bench.memory("SM").messages.insert(1, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("short"))});
        for (int k = 0; k < parts; ++k)
            bench.memory("SM").messages.insert(3 + 2 * k, PhoneSim::SimSms{1, pdus.at(k).toLatin1()});
        bench.link.phone.script("AT+CMGD=5", QByteArray("\r\n+CMS ERROR: 321\r\n"));
        QVERIFY(bench.link.open());
        readPhone(bench);
        PbLoaded[MemorySim] = true;
        showFolder(0);
        QCOMPARE(column(1), (QStringList{"001", "003"}));
        selectOnly(rows);

        prompts->answers = {Prompts::Yes};
        w->DelSMS();
        const QStringList shown = prompts->messages();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1), Txt(1381).arg(kept));
        QVERIFY(sounds->heard.isEmpty());
        QCOMPARE(bench.memory("SM").messages.keys(), left);
        QVERIFY(!WaitWindow::IsShown());
    }

    void deleteSeveralStopped_data()
    {
        QTest::addColumn<bool>("cancel"); // Cancel pressed while the phone is silent, else the line cut
        QTest::addColumn<QString>("told"); // the one message
        // Whether the second went is not known: the memories are read again.
        QTest::newRow("line cut") << false
                                  << QStringLiteral("1 message of 3 was not deleted: the phone keeps it.\n") + Txt(963)
                + u' ' + Txt(964) + QStringLiteral("\n\n") + Txt(894);
        // The second's place read back, once the phone answers: still there.
        QTest::newRow("cancelled") << true
                                   << QStringLiteral("2 of the 3 messages were not deleted: the phone keeps them.\n\n") + Txt(893);
    }

    // The line cut when the second deletion went out, or Cancel pressed
    // while the phone leaves it unanswered: the third is not sent, the user
    // reads in one message how many of the three were not deleted (the
    // second's outcome unknown when it cannot be read back, never a
    // refusal) and why, and the deletion does not end with the success
    // sound.
    void deleteSeveralStopped()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, told);
        load(S45);
        Bench bench;
        QVERIFY(showSimMessages(bench, 3));
        if (cancel)
            bench.link.phone.script("AT+CMGD=2", QByteArray());
        connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, this, [&bench, cancel](const QByteArray &line) {
            if (line != "AT+CMGD=2")
                return;
            if (cancel)
                TestSupport::giveCancelWhenOffered(&bench.link.phone);
            else
                bench.link.phone.cutLine();
        });
        selectOnly({"001", "002", "003"});

        prompts->answers = {Prompts::Yes};
        w->menuItem(QStringLiteral("mnuSMSDel"))->trigger();
        // (The folder shown again reads the memories anew once the line is back.)
        QCOMPARE(bench.lines().mid(0, 4), (QStringList{select("SM"), "AT+CMGD=1", select("SM"), "AT+CMGD=2"}));
        QVERIFY(!bench.lines().contains(QStringLiteral("AT+CMGD=3")));
        QCOMPARE(prompts->messages(), (QStringList{"Delete 3 messages from SIM memory?", told}));
        QCOMPARE(prompts->shown.at(1).icon, Prompts::Icon::Critical);
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(bench.memory("SM").messages.contains(3));
        QVERIFY(SmsTable[3].inUse());
        QVERIFY(!cancel || SmsTable[2].inUse());
        // The second's outcome unknown: the memories are read again before
        // use (at once, once the line is back).
        QVERIFY(cancel || !SmsTableLoaded);
        QVERIFY(!WaitWindow::IsShown());
    }

    void deleteCancelledWhileOneIsOnItsWay_data()
    {
        QTest::addColumn<LinkFixture::Kind>("kind");
        QTest::addColumn<QStringList>("rows");      // the rows selected; the delete of 002 is the one cancelled
        QTest::addColumn<QByteArray>("answer");     // the phone's late answer to the second delete
        QTest::addColumn<int>("againMs");           // Cancel clicked again this long after the first (-1: not)
        QTest::addColumn<QStringList>("sentAfter"); // what the phone takes after Cancel
        QTest::addColumn<QList<int>>("held");       // the SIM's messages afterwards, on the phone and in the table
        QTest::addColumn<QString>("told");          // the one message
        const QString question3 = QStringLiteral("Delete 3 messages from SIM memory?");
        const QStringList three{"001", "002", "003"};
        const QByteArray ok("\r\nOK\r\n");
        const QByteArray refused("\r\n+CMS ERROR: 321\r\n");
        const QStringList readBack{select("SM"), "AT+CMGR=2"};
        const auto serial = LinkFixture::Kind::Serial;
        QTest::newRow("three, deleted") << serial << three << ok << -1 << readBack << QList<int>{3}
                                        << QStringLiteral("1 message of 3 was not deleted: the phone keeps it.\n\n"
                                                          "You cancelled it.");
        QTest::newRow("three, kept") << serial << three << refused << -1 << readBack << QList<int>{2, 3}
                                     << QStringLiteral("2 of the 3 messages were not deleted: the phone keeps them.\n\n"
                                                       "You cancelled it.");
        // Cancel clicked again while the first one's outcome is read back
        // is the same Cancel: the read back goes on, and tells the truth.
        for (const int againMs : {10, 100, 300})
            QTest::addRow("three, deleted, Cancel again after %d ms", againMs)
                << serial << three << ok << againMs << readBack << QList<int>{3}
                << QStringLiteral("1 message of 3 was not deleted: the phone keeps it.\n\nYou cancelled it.");
        // One message: its place read back, and the one message says
        // whether it went, on either link.
        for (const LinkFixture::Kind kind : {serial, LinkFixture::Kind::Socket}) {
            const char *link = LinkFixture::nameOf(kind);
            QTest::addRow("one, deleted, %s", link) << kind << QStringList{"002"} << ok << -1 << readBack
                                                    << QList<int>{1, 3} << Txt(1380);
            QTest::addRow("one, kept, %s", link) << kind << QStringList{"002"} << refused << -1 << readBack
                                                 << QList<int>{1, 2, 3}
                                                 << QStringLiteral("Message has not been deleted.\n\nYou cancelled it.");
        }
        for (const int againMs : {10, 100, 300})
            QTest::addRow("one, deleted, Cancel again after %d ms", againMs)
                << serial << QStringList{"002"} << ok << againMs << readBack << QList<int>{1, 3} << Txt(1380);
    }

    // Three messages, or one, deleted, every answer 0.7 s late (the
    // watchdog at its real second); Cancel clicked in the wait window while
    // the delete of 002 has its answer on its way. Only that place is read
    // back (the memories are not read again), nothing more is deleted, the
    // user reads one message (of no success when the phone kept the
    // message, or could not be asked), no success sound plays, and the
    // table and the page hold what the phone holds.
    void deleteCancelledWhileOneIsOnItsWay()
    {
        QFETCH(LinkFixture::Kind, kind);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, answer);
        QFETCH(int, againMs);
        QFETCH(QStringList, sentAfter);
        QFETCH(QList<int>, held);
        QFETCH(QString, told);
        constexpr int LateMs = 700;
        load(S45);
        Bench bench(kind);
        QVERIFY(showSimMessages(bench, 3));
        Watchdog::setTickMsForTests(1000);
        if (answer.contains("ERROR"))
            bench.link.phone.script("AT+CMGD=2", QList<PhoneSim::Phone::Timed>{{answer, LateMs}});
        CancelWatch watch;
        cancelWhile(bench, watch, [](const QString &line) { return line == u"AT+CMGD=2"; }, againMs);
        selectOnly(rows);
        runAnsweredLate(bench, QStringLiteral("mnuSMSDel"), LateMs);

        QVERIFY2(watch.cancelled, "Cancel was never offered");
        QVERIFY2(againMs < 0 || watch.clickedAgain, "the second Cancel came after the wait window");
        QCOMPARE(watch.after, sentAfter);
        QCOMPARE(bench.memory("SM").messages.keys(), held);
        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(prompts->messages().at(1), told);
        QCOMPARE(prompts->shown.at(1).icon, told == Txt(1380) ? Prompts::Icon::Information : Prompts::Icon::Critical);
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(!WaitWindow::IsShown());
        // The table takes what the phone holds at the place read back (not
        // known, the memories are read again, here by the folder shown again).
        QVERIFY(SmsTableLoaded);
        QList<int> inTable;
        for (int slot = 1; slot <= 3; ++slot)
            if (SmsTable[slot].inUse())
                inTable << slot;
        QCOMPARE(inTable, held);
        QStringList shownRows;
        for (int slot : std::as_const(held))
            shownRows << QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0'));
        QCOMPARE(column(1), shownRows);
    }

    void deleteSeveralCancelledDuringTheLast_data()
    {
        QTest::addColumn<QByteArray>("answer");  // the phone's late answer to the last delete ("" its own OK)
        QTest::addColumn<QList<int>>("held");    // the SIM's messages afterwards
        QTest::addColumn<QString>("told");       // the one message after the question
        QTest::addColumn<int>("icon");
        QTest::newRow("deleted") << QByteArray() << QList<int>() << Txt(1383) << int(Prompts::Icon::Information);
        QTest::newRow("kept, ERROR") << QByteArray("\r\nERROR\r\n") << QList<int>{3}
                                     << QStringLiteral("1 message of 3 was not deleted: the phone keeps it.\n\n"
                                                       "You cancelled it.")
                                     << int(Prompts::Icon::Critical);
    }

    // Three messages deleted, every answer 0.7 s late (the watchdog at its
    // real second); Cancel clicked while the last one's delete is on its
    // way, and read back. The Cancel is a stop whatever the phone did: no
    // success sound, nothing sent after the read back, and one message:
    // that the Cancel came too late when the phone deleted it, else that it
    // was not deleted and that the user cancelled it (never the box of a
    // message the phone refused to delete).
    void deleteSeveralCancelledDuringTheLast()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<int>, held);
        QFETCH(QString, told);
        QFETCH(int, icon);
        constexpr int LateMs = 700;
        load(S45);
        Bench bench;
        QVERIFY(showSimMessages(bench, 3));
        Watchdog::setTickMsForTests(1000);
        if (!answer.isEmpty())
            bench.link.phone.script("AT+CMGD=3", QList<PhoneSim::Phone::Timed>{{answer, LateMs}});
        CancelWatch watch;
        cancelWhile(bench, watch, [](const QString &line) { return line == u"AT+CMGD=3"; });
        selectOnly({"001", "002", "003"});
        runAnsweredLate(bench, QStringLiteral("mnuSMSDel"), LateMs);

        QVERIFY2(watch.cancelled, "Cancel was never offered");
        QCOMPARE(watch.after, (QStringList{select("SM"), "AT+CMGR=3"}));
        QCOMPARE(bench.memory("SM").messages.keys(), held);
        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(prompts->messages().at(1), told);
        QCOMPARE(int(prompts->shown.at(1).icon), icon);
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(SmsTableLoaded);
        QStringList shownRows;
        for (int slot : std::as_const(held))
            shownRows << QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0'));
        QCOMPARE(column(1), shownRows);
        QVERIFY(!WaitWindow::IsShown());
    }

    void moveIntoTheArchiveCancelled_data()
    {
        QTest::addColumn<int>("messages");      // on the SIM
        QTest::addColumn<QStringList>("rows");  // selected; the delete of 002 is the one cancelled
        QTest::addColumn<QList<int>>("held");   // the SIM's messages afterwards
        QTest::addColumn<int>("archived");
        QTest::addColumn<QString>("told");      // the one message
        QTest::newRow("five") << 5 << QStringList{"001", "002", "003", "004", "005"} << QList<int>{3, 4, 5} << 2
                              << QStringLiteral("3 of the 5 messages were not moved.\n\nYou cancelled it.");
        // Moved all the same: said so, not "deleted".
        QTest::newRow("one") << 3 << QStringList{"002"} << QList<int>{1, 3} << 1 << Txt(1711);
    }

    // "Move in disk archive" of five messages, or of one, every answer 0.7 s
    // late (the watchdog at its real second), Cancel clicked in the wait
    // window while the second message's delete is on its way. Its OK, which
    // comes after the Cancel, counts: the second is moved. Nothing more is
    // copied or deleted, the user reads one message, and the phone, the
    // table and the archive agree.
    void moveIntoTheArchiveCancelled()
    {
        QFETCH(int, messages);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, held);
        QFETCH(int, archived);
        QFETCH(QString, told);
        constexpr int LateMs = 700;
        load(S45);
        Bench bench;
        QVERIFY(showSimMessages(bench, messages));
        SmsMove::LoadTarget(SmsMove::Target::DiskArchive);
        const SmsArchiveList &archive = *ArchiveListOf(OriginDiskArchive);
        const int archivedBefore = archive.UBound();
        selectOnly(rows);
        Watchdog::setTickMsForTests(1000);
        CancelWatch watch;
        cancelWhile(bench, watch, [](const QString &line) { return line == u"AT+CMGD=2"; });
        runAnsweredLate(bench, QStringLiteral("mnuSMSSpostaA"), LateMs);
        const QStringList &afterCancel = watch.after;

        QVERIFY2(watch.cancelled, "Cancel was never offered");
        // No copy, no delete after the Cancel: only the second's place read back.
        QVERIFY2(std::none_of(afterCancel.cbegin(), afterCancel.cend(), [](const QString &l) { return l.startsWith(u"AT+CMGD"); }),
                 qPrintable(afterCancel.join(u' ')));
        QVERIFY2(afterCancel.size() <= 2, qPrintable(afterCancel.join(u' ')));
        QCOMPARE(bench.memory("SM").messages.keys(), held);
        for (int slot = 1; slot <= messages; ++slot)
            QCOMPARE(SmsTable[slot].inUse(), held.contains(slot));
        QCOMPARE(archive.UBound() - archivedBefore, archived);
        QCOMPARE(prompts->messages(), (QStringList{prompts->messages().value(0), told}));
        if (told == Txt(1711))
            QCOMPARE(prompts->shown.at(1).icon, Prompts::Icon::Information);
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(!WaitWindow::IsShown());
    }

    void moveALongMessageCancelled_data()
    {
        QTest::addColumn<LinkFixture::Kind>("kind");
        QTest::addColumn<QString>("cancelAt");      // the line in flight, after the phone memory's first selection
        QTest::addColumn<QStringList>("sentAfter"); // what the phone takes after Cancel
        QTest::addColumn<QList<int>>("kept");       // the phone memory's places afterwards
        QTest::addColumn<QString>("told");          // the one message
        QTest::addColumn<int>("againMs");           // Cancel clicked again this long after the first (-1: not)
        const QString me = select("ME");
        // Nothing of it deleted: whole on the phone, and in the archive too.
        for (const LinkFixture::Kind kind : {LinkFixture::Kind::Serial, LinkFixture::Kind::Socket})
            QTest::addRow("its memory selected, %s", LinkFixture::nameOf(kind))
                << kind << me << QStringList() << QList<int>{1, 2}
                << QStringLiteral("1 message of 5 was not moved.\nIn the archive and still on the phone: 21\n\n"
                                  "You cancelled it.")
                << -1;
        // Its first part gone: the second goes too, and nothing more; a
        // second Cancel meanwhile is the same Cancel.
        for (const int againMs : {-1, 10, 100, 300}) {
            QTest::addRow("its second part's memory selected, again %d", againMs)
                << LinkFixture::Kind::Serial << QStringLiteral("second ") + me << QStringList{me, "AT+CMGD=2"}
                << QList<int>{} << Txt(1384) << againMs;
            QTest::addRow("its first part's delete answered late, again %d", againMs)
                << LinkFixture::Kind::Serial << QStringLiteral("AT+CMGD=1") << QStringList{me, "AT+CMGR=1", me, "AT+CMGD=2"}
                << QList<int>{} << Txt(1384) << againMs;
        }
    }

    // "Move in disk archive" of five received messages, the last a message
    // of two parts in the phone memory, every answer 0.4 s late (the
    // watchdog at its real second); Cancel clicked in the wait window while
    // a command of that last message is on its way. The long message ends
    // whole in one place: nothing of it deleted after a Cancel that came
    // before its first part's delete; once a part is gone, the other goes
    // too. The phone, the table, the page and the archive agree with the one
    // message, and no success sound plays.
    void moveALongMessageCancelled()
    {
        QFETCH(LinkFixture::Kind, kind);
        QFETCH(QString, cancelAt);
        QFETCH(QStringList, sentAfter);
        QFETCH(QList<int>, kept);
        QFETCH(QString, told);
        QFETCH(int, againMs);
        constexpr int LateMs = 400;
        load(S45);
        Bench bench(kind);
        const QStringList parts = SmsBench::deliverPdus(SmsBench::alphabetText(200));
        QCOMPARE(parts.size(), 2);
        bench.memory("ME").messages.insert(1, PhoneSim::SimSms{1, parts.at(0).toLatin1()});
        bench.memory("ME").messages.insert(2, PhoneSim::SimSms{1, parts.at(1).toLatin1()});
        QVERIFY(showSimMessages(bench, 4));
        QCOMPARE(column(1), (QStringList{"001", "002", "003", "004", "021"}));
        SmsMove::LoadTarget(SmsMove::Target::DiskArchive);
        const SmsArchiveList &archive = *ArchiveListOf(OriginDiskArchive);
        const int archivedBefore = archive.UBound();
        selectOnly(column(1));
        Watchdog::setTickMsForTests(1000);
        // The lines of the long message count from the phone memory's first
        // selection on; its second is "second AT+CPMS=...".
        int phoneMemorySelections = 0;
        CancelWatch watch;
        cancelWhile(bench, watch, [&](const QString &line) {
            if (line == select("ME"))
                ++phoneMemorySelections;
            const bool second = line == select("ME") && phoneMemorySelections == 2;
            return phoneMemorySelections > 0 && (second ? QStringLiteral("second ") + line : line) == cancelAt;
        }, againMs);
        runAnsweredLate(bench, QStringLiteral("mnuSMSSpostaA"), LateMs);

        QVERIFY2(watch.cancelled, "Cancel was never offered");
        QCOMPARE(watch.after, sentAfter);
        QCOMPARE(bench.memory("SM").messages.keys(), QList<int>());
        QCOMPARE(bench.memory("ME").messages.keys(), kept);
        // In the archive, each message whole: the four of the SIM, and both parts of the long one.
        QCOMPARE(archive.UBound() - archivedBefore, 6);
        QCOMPARE(SmsTable[21].inUse(), !kept.isEmpty());
        QCOMPARE(SmsTable[22].inUse(), !kept.isEmpty());
        QCOMPARE(column(1), kept.isEmpty() ? QStringList() : QStringList{"021"});
        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(prompts->messages().at(1), told);
        QCOMPARE(prompts->shown.at(1).icon, kept.isEmpty() ? Prompts::Icon::Information : Prompts::Icon::Critical);
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(!WaitWindow::IsShown());
    }

    void deleteAnsweredNo()
    {
        load(S45);
        Bench bench;
        bench.memory("SM").messages.insert(1, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("keep"))});
        QVERIFY(bench.link.open());
        readPhone(bench);
        PbLoaded[MemorySim] = true;
        showFolder(0);
        selectOnly({"001"});
        QSignalSpy pages(w, &frmMain::pageRequested);
        prompts->answers = {Prompts::No};
        w->DelSMS();
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(column(1), QStringList{"001"});
        QCOMPARE(selectedRows(), QStringList{"001"});
        QCOMPARE(sounds->heard.size(), 0);
        QVERIFY(SmsTable[1].inUse());
    }

    void deleteWithoutSelectionShowsTheFolderAgain()
    {
        load(S45);
        put(1, message(QStringLiteral("x"), 1));
        tableRead();
        showFolder(0);
        w->List1->clearSelection();
        w->sbarPanel(5)->setText(QStringLiteral("old"));
        w->DelSMS();
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("1 messages"));
    }

    void deleteWhileNotConnected()
    {
        load(S45);
        Bench bench;
        bench.memory("SM").messages.insert(1, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("keep"))});
        QVERIFY(bench.link.open());
        readPhone(bench);
        PbLoaded[MemorySim] = true;
        Connected = false;
        showFolder(0);
        QVERIFY(!enabled(24) && !menuOn("mnuSMSDel") && !menuOn("popSDel"));
        selectOnly({"001"});
        // The Delete key still reaches the command: the phone cannot be
        // asked, so nothing is deleted and the user is told.
        w->DelSMS();
        QCOMPARE(prompts->messages(), QStringList{"Message has not been deleted."});
        QVERIFY(bench.lines().isEmpty());
        QVERIFY(SmsTable[1].inUse());
        QCOMPARE(sounds->heard.size(), 0);
    }

    void deleteAsksNothingForRowsThatNameNoArchivedMessage()
    {
        load(S45);
        put(1, message(QStringLiteral("x"), 1));
        tableRead();
        showFolder(0);
        w->Espandi(QStringLiteral("\\in"));
        row("001")->setSelected(true);
        w->DelSMS();
        QVERIFY(prompts->shown.isEmpty());
        QVERIFY(SmsTable[1].inUse());
    }

    // --- The summary page ----------------------------------------------------------------

    void summaryFromMemory()
    {
        load(S45);
        archive(DiskArchive, QStringLiteral("\\in\\a.smi"), message(QStringLiteral("z"), 1));
        showFolderSummary();
        QCOMPARE(CurrentView, quint8(ViewSMSInfo));
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS"));
        QCOMPARE(column(1), (QStringList{"Service center", "Received messages", "Sent messages", "Unsent messages",
                                         "Disk archive"}));
        QCOMPARE(column(2), (QStringList{"", "0", "0", "0", "1"}));
        QVERIFY(pictureIs(w->List1->topLevelItem(0), 0, 17));
        QVERIFY(pictureIs(w->List1->topLevelItem(1), 0, 2));
        QVERIFY(w->List1->isHeaderHidden());
        for (int i = 0; i <= 3; ++i)
            QVERIFY(menuOn("mnuSMSVM", i));
        QVERIFY(enabled(4));
        QVERIFY(w->sbarPanel(5)->text().isEmpty());
    }

    void summaryReadsWhatIsMissing()
    {
        load(S55);
        Bench bench;
        const QStringList parts = SmsBench::deliverPdus(SmsBench::alphabetText(400));
        for (int k = 0; k < 3; ++k)
            bench.memory("SM").messages.insert(k + 1, PhoneSim::SimSms{1, parts.at(k).toLatin1()});
        bench.memory("SM").messages.insert(4, PhoneSim::SimSms{0, SmsBench::deliverPdu(QStringLiteral("a"))});
        bench.memory("ME").messages.insert(1, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("b"))});
        QVERIFY(bench.link.open());
        Connected = true;
        SmscLoaded = false;
        SmscNumber.clear();
        // Both archives count as read: their reading (over OBEX, and from
        // disk with the tree built anew) is the archive pages' test.
        FlexArchiveLoaded = true;
        DiskArchiveLoaded = true;

        // Inside another exchange nothing is read.
        LinkIdle = false;
        showFolderSummary();
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(column(2).mid(0, 2), (QStringList{"", "0"}));

        LinkIdle = true;
        showFolderSummary();
        QCOMPARE(bench.lines().first(), QStringLiteral("AT+CSCA?"));
        QVERIFY(bench.lines().contains(QStringLiteral("AT+CMGR=4")));
        QCOMPARE(column(1), (QStringList{"Service center", "Received messages", "Sent messages", "Unsent messages",
                                         "Archive", "Disk archive"}));
        QCOMPARE(column(2), (QStringList{"+393359609600", "3", "0", "0", "0", "0"}));

        // A second visit reads nothing.
        bench.clear();
        showFolderSummary();
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(column(2).at(1), QStringLiteral("3"));
    }

    // --- A new message announced by the phone ----------------------------------------------

    void newMessageIsShown()
    {
        load(S45);
        Bench bench;
        bench.memory("SM").messages.insert(1, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("old"))});
        QVERIFY(bench.link.open());
        readPhone(bench);
        PbLoaded[MemorySim] = true;
        QVERIFY(Modulo1::SetNewSmsIndication(true));
        // Looking at an archive folder when the message comes.
        w->Espandi(QStringLiteral("\\in"));
        bench.store().deliver(SmsBench::deliverPdu(QStringLiteral("Just arrived"), kAnna));
        QTRY_COMPARE(CurrentView, quint8(ViewSMS));
        // The read left the phone memory selected for new messages: the
        // message lands in its first location, slot 21 after the SIM's 20.
        QTRY_COMPARE(column(1), (QStringList{"001", "021"}));
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_IN"));
        QCOMPARE(selectedRows(), QStringList{"021"});
        QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("Just arrived")));
        QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("\t(1, Phone)")));
    }

    // --- A look at them ---------------------------------------------------------------------

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("English") << int(StringTable::English) << "en";
        QTest::newRow("French") << int(StringTable::French) << "fr";
    }

    void screenshots()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(S45, language);
        PbLoaded[MemorySim] = true;
        SmscNumber = kSmsc;
        SmscLoaded = true;
        const QString greek = QString::fromUtf8("Καλημέρα ΓΔΘΛΞΠΣΦΨΩ! Ci vediamo alle 8?");
        const QString cyrillic = QString::fromUtf8("Привет! Как дела? Встречаемся завтра в 10:00 у вокзала.");
        QString longText = QStringLiteral("Caro Marco, ");
        while (longText.size() < 380)
            longText += QStringLiteral("ti scrivo per ricordarti l'appuntamento di domani. ");
        put(1, message(greek, 0, kAnna, QStringLiteral("09123118300004")));
        put(2, message(cyrillic, 1, QStringLiteral("+79161234567"), QStringLiteral("10010209150004")));
        SmsTable[2].DCS = 8;
        const QStringList chunks{longText.left(153), longText.mid(153, 153), longText.mid(306)};
        put(4, part(chunks.at(0), 1, 12, 3, 1, kAnna));
        put(5, part(chunks.at(1), 1, 12, 3, 2, kAnna));
        put(23, part(chunks.at(2), 1, 12, 3, 3, kAnna));
        put(6, part(QStringLiteral("Secondo pezzo di un messaggio lungo, il primo non è arrivato."), 1, 13, 2, 2));
        put(24, message(QStringLiteral("Ok, a domani!"), 1, QStringLiteral("+393401112223"),
                        QStringLiteral("10020812450004")));
        archive(DiskArchive, QStringLiteral("\\in\\a.smi"), message(QStringLiteral("z"), 1));
        tableRead(20);
        showFolder(0);
        const QString prefix = QStringLiteral("marentix-sms-");
        for (const char *slot : {"001", "002", "004", "006"}) {
            w->ShowSMSTxt(QString::fromLatin1(slot).toInt(), false);
            shoot(prefix + QStringLiteral("received-%1-%2.png").arg(QLatin1String(slot), suffix));
        }
        showFolderSummary();
        shoot(prefix + QStringLiteral("summary-%1.png").arg(suffix));
    }

private:
    void showFolderSummary() { w->ShowSMSInfo(); }
};

QTEST_MAIN(tst_sms_pages)
#include "tst_sms_pages.moc"
#include "user_clicks.h"
