// The SMS archive's pages in the main window, offscreen: the disk-archive
// page and the phone-side archive's page (rows, columns, commands, count,
// the first message shown), the edit and reply states of a selected row,
// opening a stored message in the composer, the folder commands of the
// tree, a drop of archived rows on another folder, and moving messages of
// the phone into the disk archive against the simulated phone. Screenshots
// go to MARENTIX_SHOT_DIR (or the test's program folder).

#include "archive_fixtures.h"
#include "obex_fixture.h"
#include "phonebook_shots.h"
#include "sms_bench.h"

#include "core/app_settings.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "obex/sms_archive_folder.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/ui/page_list.h"
#include "shell/view_code.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/composer/ui/frm_sms.h"
#include "sms/composer/ui/message_text_box.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"
#include "main_window_events.h"
#include "sound_recorder.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace ArchiveFixtures;
using SmsBench::Bench;

namespace {

// load() puts one of these into PhoneModel before the tables are filled and the window is built,
// so a test picks its model by the argument it passes.
constexpr quint8 S45 = 5;
constexpr quint8 S65 = 22;
const QString kAnna = QStringLiteral("+393471234567");
// init() gives only kAnna a contact. Rows of kOther therefore show the bare number in the From/To
// column until a test adds a contact for it.
const QString kOther = QStringLiteral("+39055123456");

// One arg() call fills every "%1", so select("SM") gives AT+CPMS="SM","SM","SM", the line expected
// before each deletion in the link's record.
QString select(const char *memory)
{
    return QStringLiteral("AT+CPMS=\"%1\",\"%1\",\"%1\"").arg(QLatin1String(memory));
}

} // namespace

// The tests work on the program's global tables and settings, which init() puts back before each
// one. The usual order is: fill the archive on disk, load() the window, show a page, select rows,
// run a command, then compare the list, the files, the prompts and the sounds. Tests that move
// messages from the phone open a Bench after load() and compare its record of the lines sent as
// well.
class tst_archive_pages : public QObject
{
    Q_OBJECT

private:
    // Set by load() and not owned here: the window belongs to its slot in Forms and is deleted
    // through that slot. Null until a test calls load(), so the helpers that read the page need
    // load() first.
    frmMain *w = nullptr;
    // Answers and inputs are queued before the command that asks for them; what the user was shown
    // is read back afterwards through messages() or shown.
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;

    // Model and language are set before InitTables() and Form_Load() run, so that both work with
    // them. The "in" and "out" folders are made here too; mkpath() leaves existing folders alone,
    // so an archive filled before load() keeps its files.
    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        QDir(AppSettings.SMSArcDir).mkpath(QStringLiteral("in"));
        QDir(AppSettings.SMSArcDir).mkpath(QStringLiteral("out"));
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(960, 660);
        return w;
    }

    // Columns count from 1 here and from 0 in Qt: column(2) reads text(1), the message text on the
    // disk page, column(3) the party and column(4) the date. Calls on an item or on the header,
    // such as text(2) for the party, use Qt's count.
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            out << w->List1->topLevelItem(i)->text(c - 1);
        return out;
    }
    // Looks for the exact number in the first column of the top-level rows. Null when no row has
    // it, and selectOnly() uses the result unchecked, so the numbers passed there must be on the
    // page.
    QTreeWidgetItem *row(const QString &number) const
    {
        return w->List1->findItems(number, Qt::MatchExactly, 0).value(0);
    }
    // The number of the row whose message begins with `text`.
    QString numberOf(const QString &text) const
    {
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->text(1).startsWith(text))
                return w->List1->topLevelItem(i)->text(0);
        // Empty when no row matches. toInt() then gives 0, which is below the archive's first
        // index 1; dropOnAnotherFolder() checks for that before it uses the number.
        return QString();
    }
    // The list of numbers must not be empty, as its first entry becomes the current row.
    void selectOnly(const QStringList &numbers)
    {
        w->List1->clearSelection();
        for (const QString &n : numbers)
            row(n)->setSelected(true);
        // NoUpdate moves the current row without touching the selection. Without it, making the
        // first row current could undo the selection of several rows just made.
        w->List1->setCurrentItem(row(numbers.first()), 0, QItemSelectionModel::NoUpdate);
    }
    bool enabled(int button) const { return w->toolbarButton(button)->isEnabled(); }
    bool shown(int button) const { return w->toolbarButton(button)->isVisible(); }
    bool menuOn(const char *name) const { return w->menuItem(QString::fromLatin1(name))->isEnabled(); }
    bool menuShown(const char *name) const { return w->menuItem(QString::fromLatin1(name))->isVisible(); }
    // Two icons have the same cache key when one is a copy of the other, so this compares which
    // picture was set and not its pixels. The column counts from 0 here.
    bool pictureIs(const QTreeWidgetItem *item, int column, int picture) const
    {
        return item->icon(column).cacheKey() == PageList::picture(picture).cacheKey();
    }

    // The key goes into a variable of its own, so that callers can pass a literal. The page call
    // of the phone-side archive is known to rewrite its key: phonePageFromMemory() sees "SMS"
    // become "SMS_MMC".
    void showDisk(const QString &key)
    {
        QString k = key;
        w->ShowSMSArchive(k);
    }

    // An archived message written into `folder` (empty: by its status).
    int archived(const QString &pdu, int stato, const QString &folder = QString())
    {
        const int index = DiskArchive.append(entryOf(pdu, stato));
        // The entry's own number has to equal its place in the table: the pages list a message by
        // it, as "0003" for entry 3, and the commands take it back as an index.
        DiskArchive.element(index)->Indice = index;
        QString key = folder;
        Modulo1::SaveSmsFile(*DiskArchive.element(index), QString(), key, index);
        return index;
    }

    // The disk archive of the screenshots: nested user folders, long
    // messages, received and sent, written to disk and read as at start.
    void fillDiskArchive()
    {
        // Four single messages and a long one of two parts: six table entries, but five rows on
        // the page of the whole archive.
        QDir(AppSettings.SMSArcDir).mkpath(QStringLiteral("Work/2004"));
        QDir(AppSettings.SMSArcDir).mkpath(QStringLiteral("Family"));
        // The stamp reads yyMMddHHmmss and two more digits: 09123123590000 is shown as "31/12/09
        // 23.59". It is the latest of the received messages, though its day makes it the greatest
        // date text as well, which dateHeaderSortsByTheStamp() relies on.
        archived(deliverPdu(QStringLiteral("Running late, start without me."), kAnna, QStringLiteral("09123123590000")), 1);
        archived(submitPdu(QStringLiteral("Meeting moved to Thursday at 10, room 4."), kOther), 3, QStringLiteral("\\Work"));
        archived(deliverPdu(QStringLiteral("Invoice 2004/117 paid."), kOther, QStringLiteral("04061510150000")), 1,
                 QStringLiteral("\\Work\\2004"));
        DiskArchiveLoaded = true;
        archiveLongOnDisk(QStringLiteral("Dear all, the summer house is booked from the 3rd to the 17th of August. "
                                         "Bring sheets and towels; the key is with the neighbour as usual. Anna will "
                                         "drive up on Friday with the children, the rest of us follow on Saturday."),
                          0x4242, kAnna);
        archived(submitPdu(QStringLiteral("Happy birthday! See you on Sunday."), kAnna), 3, QStringLiteral("\\Family"));
        // Forgets the tables but leaves the files, so the next page has to read the archive from
        // disk. The numbers handed out while filling need not hold after that, which is why the
        // tests find rows by their text through numberOf().
        Modulo1::ResetArchiveTables();
    }

    // The phone's messages read, the received folder shown, the link's
    // record emptied.
    void showReceived(Bench &bench)
    {
        // A failed check leaves this helper only; the test is marked as failed but runs on from
        // the call.
        QVERIFY(bench.link.open());
        Modulo1::ReadSmsMemory();
        PbLoaded[MemorySim] = true;
        quint8 received = 0;
        w->ShowSMS(received);
        // Drops the lines sent while the messages were read, so that bench.lines() later holds
        // just what the command under test sent.
        bench.clear();
    }

    void shoot(const QString &name)
    {
        // The archive's folders open, so that the picture shows them.
        for (QTreeWidgetItemIterator it(w->D25Tree); *it; ++it)
            if (frmMain::tagOf(*it).startsWith(QLatin1String("SMS_")) && (*it)->childCount() > 0)
                (*it)->setExpanded(true);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Gives the event loop 50 ms after the window is exposed, so that pending layout and
        // painting are done before the picture is saved.
        QTest::qWait(50);
        QVERIFY(PhonebookShots::save(w, name));
    }

private slots:
    // The resets come first, then the services and the settings, since a reset placed later would
    // undo them. Each test starts without a phone, in the default archive folder and with one
    // contact.
    void init()
    {
        TestSupport::resetProgramState();
        resetArchiveState();
        LinkFixture::resetLinkLayer(50);
        PhonebookStore::resetForTests();
        Shell::InstallServices();
        InstallWaitWindow();
        resetCurrentViewForTests();
        // With this setting a successful drop is heard, so an empty record in the tests of failed
        // moves and deletions means that no sound was played.
        AppSettings.Sound = 1;
        AppSettings.SMSArcDir = Modulo1::DefaultSmsArchiveFolder();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        sounds = std::make_unique<TestSupport::SoundRecorder>();
        // Lands in Phonebooks[0][4], the entry that diskPageNamesFollowThePhonebook() renames
        // later.
        addContact(4, QStringLiteral("Anna"), kAnna);
        Connected = false;
    }

    // The window goes first, while the prompts and the sound recorder it may still use exist.
    // Deleting a null pointer does nothing, so a test may also end without a window.
    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        prompts.reset();
        sounds.reset();
        LinkFixture::resetLinkLayer();
    }

    // --- The disk archive's page -------------------------------------------------

    void diskPageFromTheRoot()
    {
        fillDiskArchive();
        load(S45);
        // The key "SMS" opens the whole archive: the node selected afterwards is "SMS_ARC", the
        // same page that the other tests ask for by that key.
        showDisk(QStringLiteral("SMS"));
        QVERIFY(DiskArchiveLoaded);
        QCOMPARE(CurrentView, quint8(ViewSMS));
        QCOMPARE(w->SmsPageFolder, quint8(10));
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_ARC"));
        QCOMPARE(w->List1->headerItem()->text(2), QStringLiteral("From/To"));
        QCOMPARE(w->List1->headerItem()->text(3), QStringLiteral("Date/Val."));
        // Qt's column 4 holds the full stamp at width 0: it is there to sort by date, not to be
        // read.
        QCOMPARE(w->List1->columnWidth(4), 0);
        QCOMPARE(w->List1->topLevelItemCount(), 5);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("5 messages"));
        // The first row of the list as sorted, its message under it.
        QTreeWidgetItem *first = w->List1->topLevelItem(0);
        QVERIFY(first->isSelected());
        QVERIFY(!w->txtSMS->toPlainText().isEmpty());
        // Commands of a list with messages, without a phone.
        QVERIFY(shown(4) && enabled(4) && shown(20) && enabled(20));
        // Buttons 19 and 23 are off although a row is selected. Building the page does not switch
        // them on; SetCmdSMS() does, by the kind of message selected, as
        // editAndReplyFollowTheSelection() shows.
        QVERIFY(shown(19) && !enabled(19) && shown(23) && !enabled(23));
        QVERIFY(enabled(24) && enabled(25) && enabled(27));
        QVERIFY(!shown(21) && !shown(22) && !shown(26));
        QVERIFY(menuOn("mnuSMSNew") && !menuOn("mnuSMSRis") && menuOn("mnuSMSDel") && menuOn("mnuSMSSta"));
        QVERIFY(!menuOn("mnuSMSSalvaATel") && !menuOn("mnuSMSSalvaS") && !menuOn("mnuSMSEdit"));
        QVERIFY(menuShown("popSReply") && menuShown("popSEdit") && menuShown("popSDel") && menuShown("popSPrinta"));
        QVERIFY(menuShown("popSSS") && !menuOn("popSSS") && !menuShown("popSSAT") && !menuShown("popSdummy"));
        QVERIFY(!menuShown("popSSA") && !menuShown("popSSpA") && !menuShown("popSSend"));
        // The long message: one row, with the complete long message's picture.
        const QTreeWidgetItem *longRow = row(numberOf(QStringLiteral("Dear all")));
        QVERIFY(longRow);
        QVERIFY(pictureIs(longRow, 0, 118));
        QCOMPARE(longRow->text(2), QStringLiteral("Anna"));
        // Both parts of the long message are entries of the table, but the page must list the
        // message once.
        QCOMPARE(column(2).filter(QStringLiteral("Dear all")).size(), 1);
    }

    void diskPageNamesFollowThePhonebook()
    {
        // The page names the parties through a look-up kept from page to
        // page: a phonebook changed in between shows on the next page.
        fillDiskArchive();
        load(S45);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TestSupport::clickNode(w, QStringLiteral("SMS_ARC"));
        // Looks the row up afresh at every call, because each click builds the list again and a
        // kept item pointer would no longer be valid.
        const auto partyOf = [this](const char *text) { return row(numberOf(QLatin1String(text)))->text(2); };
        QCOMPARE(w->List1->topLevelItemCount(), 5);
        QCOMPARE(partyOf("Running late"), QStringLiteral("Anna"));
        QCOMPARE(partyOf("Meeting moved"), kOther);

        // The contact is changed in place and another one added, without telling the window. Only
        // opening another page may bring the new names in.
        Phonebooks[0][4].Nome = QStringLiteral("Anna Rossi");
        addContact(5, QStringLiteral("Office"), kOther);
        TestSupport::clickNode(w, QStringLiteral("\\Work"));
        QCOMPARE(column(3), QStringList{"Office"});
        TestSupport::clickNode(w, QStringLiteral("SMS_ARC"));
        QCOMPARE(partyOf("Running late"), QStringLiteral("Anna Rossi"));
        QCOMPARE(partyOf("Meeting moved"), QStringLiteral("Office"));
        QCOMPARE(partyOf("Dear all"), QStringLiteral("Anna Rossi"));

        // An entry with an empty Pos counts as deleted even though its name and number are still
        // there, so the page goes back to the bare number.
        Phonebooks[0][5].Pos.clear();   // deleted
        TestSupport::clickNode(w, QStringLiteral("\\Work"));
        QCOMPARE(column(3), QStringList{kOther});
    }

    void diskPageOfOneFolderAndAnEmptyOne()
    {
        fillDiskArchive();
        load(S45);
        showDisk(QStringLiteral("\\Work"));
        QCOMPARE(w->selectedKey(), QStringLiteral("\\Work"));
        // A folder's page holds its own messages only: the invoice in "\Work\2004" is not listed
        // under "\Work".
        QCOMPARE(column(2), QStringList{"Meeting moved to Thursday at 10, room 4."});
        // Empty although the archive holds two sent messages, since both were filed in user
        // folders and not by their status.
        showDisk(QStringLiteral("\\out"));
        QCOMPARE(w->List1->topLevelItemCount(), 0);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("0 messages"));
        // Buttons 4 and 20 do not depend on the list and stay on; 24 and 27 need at least one
        // message. In the context menu a dummy entry takes the place of the message commands.
        QVERIFY(enabled(4) && enabled(20) && !enabled(24) && !enabled(27));
        QVERIFY(menuShown("popSdummy") && !menuShown("popSReply"));
    }

    void dateHeaderSortsByTheStamp()
    {
        fillDiskArchive();
        // This 4 counts from 0 and means the hidden stamp, while column(4) below counts from 1 and
        // reads the visible date text.
        AppSettings.smsOrdC = 4;   // the hidden stamp, as a click on the date header keeps it
        AppSettings.smsOrd = 0;
        load(S45);
        showDisk(QStringLiteral("SMS_ARC"));
        // Sorted by the hidden stamp: 2004, 2005, 31/12/2009, then the sent
        // ones of today, although "31/12/09" is the greatest date text.
        const QStringList dates = column(4);
        // Only the first three rows are compared: the sent messages carry the day of the test run,
        // so their text is not fixed. By text alone "15/03/05" would come before "15/06/04"; by
        // stamp 2004 comes first.
        QCOMPARE(dates.mid(0, 3), (QStringList{"15/06/04 10.15", "15/03/05 12.34", "31/12/09 23.59"}));
    }

    void editAndReplyFollowTheSelection()
    {
        fillDiskArchive();
        load(S45);
        showDisk(QStringLiteral("SMS_ARC"));
        selectOnly({numberOf(QStringLiteral("Running late"))});   // received
        // Called by hand after each selection, as the commands are compared right away. A received
        // message allows a reply and no edit, a sent one an edit and no reply.
        w->SetCmdSMS();
        QVERIFY(enabled(19) && menuOn("mnuSMSRis") && menuOn("popSReply"));
        QVERIFY(!enabled(23) && !menuOn("mnuSMSEdit") && !menuOn("popSEdit"));
        selectOnly({numberOf(QStringLiteral("Meeting moved"))});   // sent
        w->SetCmdSMS();
        QVERIFY(!enabled(19) && enabled(23) && menuOn("mnuSMSEdit"));
    }

    void editOpensTheComposer()
    {
        load(S45);
        DiskArchiveLoaded = true;
        // A sent long message with a line break, then a received one.
        const QString text = QString(100, u'a') + QStringLiteral("\n") + QString(99, u'b');
        // 100 + 1 + 99 = 200 characters, more than the 160 one message holds in the GSM alphabet,
        // so the text makes two parts.
        const QStringList images = longImages(text, kOther, 0x5151, false);
        QCOMPARE(images.size(), 2);
        for (const QString &image : images) {
            const int i = DiskArchive.append(entryOf(StoredSmsRecord::PduOf(image), 3));
            DiskArchive.element(i)->Indice = i;
        }
        // The parts are joined into one long message before entry 1 is saved. The received message
        // then becomes entry 3, so the page lists 0001 and 0003, and 0002 is folded into the first
        // row.
        Modulo1::RebuildSmsLists();
        QString key;
        QVERIFY(Modulo1::SaveSmsFile(*DiskArchive.element(1), QString(), key, 1));
        const int sent = 1;
        archived(deliverPdu(QStringLiteral("received"), kOther), 1);
        Modulo1::RebuildSmsLists();
        showDisk(QStringLiteral("SMS_ARC"));

        // A received message is not edited: no composer.
        selectOnly({QStringLiteral("0003")});
        w->EditSMS();
        QVERIFY(!Forms::isLoaded<frmSMS>());
        QVERIFY(w->isEnabled());

        selectOnly({QStringLiteral("0001")});
        QString title, body, path, number, tag;
        bool longTicked = false;
        // EditSMS() does not return until the composer is closed, so the look into it is queued
        // beforehand and runs in the composer's event loop. The values are copied out there,
        // because after close() the window can no longer be relied on.
        QTimer::singleShot(0, [&] {
            frmSMS *c = Forms::instance<frmSMS>();
            title = c->windowTitle();
            body = c->txtMess->text();
            path = c->labPath->text();
            number = c->txtNum->text();
            tag = c->Tag;
            longTicked = c->chkLong->isChecked();
            c->close();
        });
        w->EditSMS();
        QCOMPARE(title, QStringLiteral("Modify SMS"));
        // The single line feed of the message reaches the text box as CR LF; the rest of the text
        // is joined without a gap between the parts.
        QCOMPARE(body, QString(100, u'a') + QStringLiteral("\r\n") + QString(99, u'b'));
        QCOMPARE(path, DiskArchive.element(sent)->File);
        QCOMPARE(number, kOther);
        QCOMPARE(tag, QStringLiteral("0001"));
        QVERIFY(longTicked);
        QVERIFY(w->isEnabled());
        QCOMPARE(w->List1->topLevelItemCount(), 2);   // the page again
    }

    // --- The phone-side archive's page --------------------------------------------

    void phonePageUnavailable()
    {
        // There is neither a connection nor a loaded FlexArchive, so the page shows one
        // placeholder row, and the tree stays on the node that was selected before.
        load(S65);
        w->Espandi(QStringLiteral("SMS_IN"));
        QString key = QStringLiteral("SMS");
        w->ShowSMSArchiveMobile(key);
        QCOMPARE(w->List1->topLevelItemCount(), 1);
        QCOMPARE(column(1), QStringList{QString()});
        QCOMPARE(column(2), QStringList{"Unavailable"});
        QVERIFY(pictureIs(w->List1->topLevelItem(0), 0, 27));
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_IN"));
        QVERIFY(shown(4) && !enabled(4));
        QCOMPARE(w->SmsPageFolder, quint8(255));
    }

    void phonePageFromMemory()
    {
        load(S65);
        // Marks the table as read, so the page is built from memory although no phone is
        // connected.
        FlexArchiveLoaded = true;
        for (int k = 0; k < 2; ++k) {
            const int i = FlexArchive.append(entryOf(deliverPdu(QStringLiteral("phone %1").arg(k), kAnna), 1));
            FlexArchive.element(i)->File = QStringLiteral("Data/SMS Archive/Inbox/Anna (0000%1).smi").arg(k);
        }
        QString key = QStringLiteral("SMS");
        w->ShowSMSArchiveMobile(key);
        // The call changes the caller's key: "SMS" comes back as the node really shown.
        QCOMPARE(key, QStringLiteral("SMS_MMC"));
        QCOMPARE(column(1), (QStringList{"0001", "0002"}));
        for (int i = 0; i < 2; ++i) {
            QVERIFY(pictureIs(w->List1->topLevelItem(i), 3, 126));
            QCOMPARE(w->List1->topLevelItem(i)->toolTip(3), QStringLiteral("Flexmemory"));
        }
        QVERIFY(enabled(24) && enabled(4));
        for (int i : {20, 21, 22, 23, 25, 26, 27})
            QVERIFY(!enabled(i));
        QVERIFY(menuOn("mnuSMSSalvaA") && menuOn("mnuSMSDel") && !menuOn("mnuSMSSta") && !menuOn("mnuSMSNew"));
        QVERIFY(menuShown("popSPrinta") && menuShown("popSSA") && !menuOn("popSSS"));
        w->SetCmdSMS();
        // Edit stays off and reply is on because both messages were stored as received.
        QVERIFY(!menuOn("mnuSMSEdit") && menuOn("mnuSMSRis"));
    }

    // --- Folder commands and a drop ---------------------------------------------------

    void folderCommands()
    {
        fillDiskArchive();
        load(S45);
        showDisk(QStringLiteral("SMS_ARC"));
        // New subfolder of the root: a cancelled box refuses.
        w->Espandi(QStringLiteral("SMS_ARC"));
        w->popSMANewFolder_Click();
        QCOMPARE(prompts->messages().last(), QStringLiteral("Name not allowed or folder already exists."));
        // Refused although no folder "\Sent" exists in the archive: the check covers more than the
        // folders on disk.
        prompts->inputs = {QStringLiteral("Sent")};
        w->popSMANewFolder_Click();
        QVERIFY(!w->nodeOf(QStringLiteral("\\Sent")));
        prompts->inputs = {QStringLiteral("Friends")};
        w->popSMANewFolder_Click();
        QVERIFY(w->nodeOf(QStringLiteral("\\Friends")));
        // A user folder's node has its path as key but "SMS_ARC" as tag. Code that looks for
        // archive nodes, like shoot(), goes by the tag.
        QCOMPARE(frmMain::tagOf(w->nodeOf(QStringLiteral("\\Friends"))), QStringLiteral("SMS_ARC"));
        QVERIFY(QFileInfo(Modulo1::ArchiveHostPath(u"\\Friends")).isDir());
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_ARC"));   // not selected

        // Rename "Family" to "Relatives": its message moves, the node follows.
        w->Espandi(QStringLiteral("\\Family"));
        prompts->inputs = {QStringLiteral("Relatives")};
        w->popSMARename_Click();
        QVERIFY(!w->nodeOf(QStringLiteral("\\Family")));
        QTreeWidgetItem *renamed = w->nodeOf(QStringLiteral("\\Relatives"));
        QVERIFY(renamed);
        QCOMPARE(renamed->text(0), QStringLiteral("Relatives"));
        // The file takes its name from the contact, Anna, and the ending .smo from being a sent
        // message; the rename changes the folder part only.
        QVERIFY(archiveFiles().contains(QStringLiteral("\\Relatives\\Anna (1).smo")));
        showDisk(QStringLiteral("\\Relatives"));
        QCOMPARE(column(2), QStringList{"Happy birthday! See you on Sunday."});

        // Delete "Relatives": asked, its message gone, the root shown.
        w->Espandi(QStringLiteral("\\Relatives"));
        prompts->answers = {Prompts::Yes};
        w->popSMADelete_Click();
        QCOMPARE(prompts->shown.last().text, QStringLiteral("Delete folder [Relatives] and all SMS in it?"));
        QVERIFY(!w->nodeOf(QStringLiteral("\\Relatives")));
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_ARC"));
        // Five rows before, less the one message deleted with its folder.
        QCOMPARE(w->List1->topLevelItemCount(), 4);
    }

    void dropOnAnotherFolder()
    {
        fillDiskArchive();
        load(S45);
        showDisk(QStringLiteral("\\in"));
        QTreeWidgetItem *target = w->nodeOf(QStringLiteral("\\Work"));
        QVERIFY(target);
        // The position is taken from the visible tree, so the target has to be scrolled into view
        // before its rectangle is read.
        w->D25Tree->scrollToItem(target);
        const QPoint at = w->D25Tree->visualItemRect(target).center();
        QVERIFY(w->D25Tree_DragOver(at.x(), at.y(), QStringLiteral("\\in")));
        const int longIndex = numberOf(QStringLiteral("Dear all")).toInt();
        QVERIFY(longIndex > 0);
        // Worked out before the drop, which changes the entry's File. The file name is kept and
        // only the folder differs.
        const QString movedTo = QStringLiteral("\\Work\\") + Modulo1::FileNameOfPath(DiskArchive.element(longIndex)->File);
        // Only the number of the listed row is passed; the move has to find the other part by
        // itself.
        w->D25Tree_DragDrop(at.x(), at.y(), QStringLiteral("\\in"), {longIndex});
        QCOMPARE(sounds->heard.size(), 1);
        // The long message now lies in "Work", every part of it.
        int parts = 0;
        for (int i = 1; i <= DiskArchive.UBound(); ++i) {
            if (DiskArchive.element(i)->Sms.RifConc == 0x4242) {
                QCOMPARE(DiskArchive.element(i)->File, movedTo);
                ++parts;
            }
        }
        QCOMPARE(parts, 2);
        QCOMPARE(w->selectedKey(), QStringLiteral("\\in"));
        // "\in" held two rows, the short message and the long one; the short one is left.
        QCOMPARE(w->List1->topLevelItemCount(), 1);
        // Dropped on the phone's folder without a phone: "Error".
        const QPoint phone = w->D25Tree->visualItemRect(w->nodeOf(QStringLiteral("SMS_IN"))).center();
        w->D25Tree_DragDrop(phone.x(), phone.y(), QStringLiteral("\\in"), {1});
        QCOMPARE(prompts->messages().last(), QStringLiteral("Error"));
    }

    // --- Moving messages of the phone into the disk archive ------------------------

    void moveSeveralWithOneDeletionRefused()
    {
        load(S45);
        Bench bench;
        for (int k = 1; k <= 3; ++k)
            bench.memory("SM").messages.insert(k, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("m%1").arg(k))});
        // Only the deletion of slot 2 fails; the other commands get the simulated phone's normal
        // answers.
        bench.link.phone.script("AT+CMGD=2", QByteArray("\r\n+CMS ERROR: 321\r\n"));
        showReceived(bench);
        selectOnly({QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")});
        prompts->answers = {Prompts::Yes};
        w->SpostaSMS(0);
        QCOMPARE(prompts->messages(), (QStringList{"Move 3 messages in disk archive?",
                                                   "Message has not been deleted. (2)"}));
        // The memory is selected again before every deletion, and the third message is still
        // deleted after the second was refused.
        QCOMPARE(bench.lines(), (QStringList{select("SM"), "AT+CMGD=1", select("SM"), "AT+CMGD=2", select("SM"),
                                             "AT+CMGD=3"}));
        // Not every message moved: no success sound.
        QVERIFY(sounds->heard.isEmpty());
        QCOMPARE(archiveFiles().size(), 3);     // the second is in the archive and on the phone
        QCOMPARE(column(1), QStringList{"002"});
        // The count falls from 3 to 1, in step with the one row left on the page.
        QCOMPARE(SmsStatusCounts[1], qint16(1));
        // The wait window has to close on the path with a failed deletion too.
        QVERIFY(!WaitWindow::IsShown());
    }

    // Two archived messages deleted through the menu; the file of one
    // cannot be deleted (a folder of its name stands in its place, which
    // no file removal takes, as root too). That message stays listed and
    // the user reads which was not deleted; the other goes; no success
    // sound. A new load shows the same.
    void deleteFromTheDiskArchiveWithAFileThatStays()
    {
        load(S45);
        archived(deliverPdu(QStringLiteral("Keep me"), kAnna), 1);
        archived(deliverPdu(QStringLiteral("Delete me"), kOther), 1);
        Modulo1::ResetArchiveTables();
        showDisk(QStringLiteral("SMS_ARC"));
        QCOMPARE(w->List1->topLevelItemCount(), 2);
        // Both paths are fetched before the deletion, since entries are removed and renumbered by
        // it.
        const QString stays = Modulo1::ArchiveHostPath(DiskArchive.element(numberOf(QStringLiteral("Keep")).toInt())->File);
        const QString goes = Modulo1::ArchiveHostPath(DiskArchive.element(numberOf(QStringLiteral("Delete")).toInt())->File);
        QVERIFY(QFile::remove(stays));
        QVERIFY(QDir().mkpath(stays + QStringLiteral("/inside")));

        selectOnly({numberOf(QStringLiteral("Keep")), numberOf(QStringLiteral("Delete"))});
        prompts->answers = {Prompts::Yes};
        // Triggered through the menu item, so the question, the deletion, the message and the new
        // list are run as one command.
        w->menuItem(QStringLiteral("mnuSMSDel"))->trigger();

        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(prompts->messages().at(1), QStringLiteral("Message has not been deleted.\r\n\r\nKeep me"));
        QCOMPARE(prompts->shown.at(1).icon, Prompts::Icon::Critical);
        QVERIFY(sounds->heard.isEmpty());
        QVERIFY(!QFileInfo::exists(goes));
        QCOMPARE(DiskArchive.UBound(), 1);
        QCOMPARE(DiskArchive.element(1)->Sms.Testo, QStringLiteral("Keep me"));
        // Whichever of the two numbers the message had before, the table closes up and its Indice
        // follows to 1; a number left at 2 would point past the end of the table.
        QCOMPARE(DiskArchive.element(1)->Indice, 1);
        QCOMPARE(column(2), QStringList{QStringLiteral("Keep me")});
    }

    void moveALongMessageAndAFailedCopy()
    {
        load(S45);
        Bench bench;
        const QStringList parts = SmsBench::deliverPdus(SmsBench::alphabetText(300));
        QCOMPARE(parts.size(), 2);
        // Slot 3 holds the second part and slot 5 the first, so the text comes out right only if
        // the parts are joined by their part numbers and not by slot order.
        bench.memory("SM").messages.insert(3, PhoneSim::SimSms{1, parts.at(1).toLatin1()});
        bench.memory("SM").messages.insert(5, PhoneSim::SimSms{1, parts.at(0).toLatin1()});
        bench.memory("SM").messages.insert(7, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("stays"))});
        showReceived(bench);

        // One row of a long message moves the whole message: one file, both slots.
        selectOnly({QStringLiteral("005")});
        prompts->answers = {Prompts::Yes};
        w->SpostaSMS(0);
        QCOMPARE(prompts->messages().first(),
                 QStringLiteral("Move message:\r\n\r\n") + SmsBench::alphabetText(300)
                     + QStringLiteral("\r\n\r\nin disk archive?"));
        QCOMPARE(archiveFiles().size(), 1);
        // One file, but two table entries, one for each part.
        QCOMPARE(DiskArchive.UBound(), 2);
        QVERIFY(!bench.memory("SM").messages.contains(3) && !bench.memory("SM").messages.contains(5));
        QCOMPARE(column(1), QStringList{"007"});
        // Fault 31: the counts follow the table (two slots freed, one left).
        QCOMPARE(SmsStatusCounts[1], qint16(1));

        // An archive that cannot be written: nothing deleted.
        bench.clear();
        // Points the archive's root at the message file just written. A file cannot hold folders,
        // so nothing can be saved below it.
        AppSettings.SMSArcDir = AppSettings.SMSArcDir + QStringLiteral("/in/") + Modulo1::FileNameOfPath(DiskArchive.element(1)->File);
        selectOnly({QStringLiteral("007")});
        prompts->answers = {Prompts::Yes};
        w->SpostaSMS(0);
        QCOMPARE(prompts->messages().last(), QStringLiteral("Message not moved."));
        // Not even the memory is selected: the copy has to succeed before the phone is asked to
        // delete, or the message would be lost.
        QCOMPARE(bench.lines(), QStringList{});
        QVERIFY(bench.memory("SM").messages.contains(7));
    }

    // --- Screenshots ----------------------------------------------------------------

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
        fillDiskArchive();
        load(S45, language);
        showDisk(QStringLiteral("SMS_ARC"));
        const QString longRow = numberOf(QStringLiteral("Dear all"));
        selectOnly({longRow});
        w->ShowSMSTxt(longRow.toInt(), false);
        shoot(QStringLiteral("archive-disk-%1.png").arg(suffix));
        // Forms hands out the existing window as long as there is one, so it is deleted here for
        // load() to build a new one for the other model.
        delete Forms::slot<frmMain>().data();

        // The S65's archive on its file system, read over OBEX.
        ObexFixture::reset(S65);
        SmsArchiveFolder.clear();
        ObexFixture::ModelPhoneOnLink link(LinkFixture::Kind::Serial, QStringLiteral("s65"));
        QVERIFY(link.open());
        // Cuts the link's waits to a twentieth, so that reading the folders over OBEX does not
        // hold up the test.
        ObexFixture::scaleWaits(0.05, link.obex);
        auto &fs = link.obex.files();
        auto *inbox = fs.find({QStringLiteral("Data"), QStringLiteral("SMS Archive"), QStringLiteral("Inbox")});
        QVERIFY(inbox);
        // A folder below the inbox, to show that the archive is read with its subfolders: the page
        // must list both messages, and the tree must gain a node for "Family".
        auto *family = fs.addFolder(inbox, QStringLiteral("Family"));
        fs.addFile(inbox, QStringLiteral("Anna (04711).smi"),
                   singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("Train at 18:40, platform 7."), kAnna)));
        fs.addFile(family, QStringLiteral("x (00017).smi"),
                   singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("Grandma's recipe: 3 eggs, 200 g flour, "
                                                                              "a pinch of salt."), kOther,
                                                               QStringLiteral("05020118300000"))));
        load(S65, language);
        // Set after load(), so the window starts up as without a phone; from here on the page
        // reads the archive over the link instead of showing "Unavailable".
        Connected = true;
        PbLoaded[MemorySim] = true;
        QString key = QStringLiteral("SMS");
        w->ShowSMSArchiveMobile(key);
        QCOMPARE(w->List1->topLevelItemCount(), 2);
        QVERIFY(w->nodeOf(QStringLiteral("Data/SMS Archive/Inbox/Family")));
        w->Espandi(QStringLiteral("SMS_MMC"));
        shoot(QStringLiteral("archive-phone-s65-%1.png").arg(suffix));
        // Put back before cleanup() deletes the window, which is thus taken down in the
        // unconnected state like in the other tests.
        Connected = false;
    }
};

// The pages are widgets, so the test needs a full QApplication and not the guiless main that is
// enough for the archive's import.
QTEST_MAIN(tst_archive_pages)
#include "tst_archive_pages.moc"
