// The SMS file commands of the main window, offscreen, on the phone's
// received folder: one selected message saved as the text file the user
// names and opened; several saved into a folder, named by their party and
// counted; a failure in the folder stopped by No; the selected rows as one
// CSV file; another program's export imported into the disk archive and
// the archive shown; the selected message copied into the disk archive;
// Greek and Cyrillic messages kept in their text copy, and named by the
// CSV export's message.

#include "archive_fixtures.h"
#include "full_disk.h"
#include "sms_view_data.h"

#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "phonebook/phonebook_store.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/archive/archive_services.h"
#include "sms/sms_table.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QTest>

using namespace ArchiveFixtures;
using SmsViewData::kAnna;
using SmsViewData::kStranger;

namespace {

class RecordingLauncher : public DesktopServices::Launcher
{
public:
    RecordingLauncher() { DesktopServices::install(this); }
    ~RecordingLauncher() override { DesktopServices::install(nullptr); }
    bool openUrl(const QUrl &url) override
    {
        opened << url.toLocalFile();
        return true;
    }
    QStringList opened;
};

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_sms_file_commands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<RecordingLauncher> launcher;
    QTemporaryDir dir;

    // The received folder with three messages: two from Anna (a contact),
    // one from a stranger; each a real PDU, as a read leaves it.
    frmMain *receivedFolder()
    {
        const QList<std::pair<QString, QString>> messages = {
            {QStringLiteral("From Anna, \"first\""), kAnna},
            {QStringLiteral("From a stranger"), kStranger},
            {QStringLiteral("From Anna again"), kAnna},
        };
        for (int k = 0; k < messages.size(); ++k)
            SmsViewData::put(k + 1, entryOf(deliverPdu(messages[k].first, messages[k].second), 1).Sms);
        return showReceivedFolder();
    }

    // The main window on the received folder of the messages put in the table.
    static frmMain *showReceivedFolder()
    {
        SmsViewData::tableRead(20, 0);
        frmMain *w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        w->show();
        w->Espandi(QStringLiteral("SMS_IN"));
        quint8 code = 0;
        w->ShowSMS(code);
        return w;
    }

    // Selects the rows showing these slots, in the list's order.
    static void select(frmMain *w, const QList<int> &wanted)
    {
        w->List1->clearSelection();
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = w->List1->topLevelItem(i);
            if (wanted.contains(row->text(0).toInt())) {
                row->setSelected(true);
                w->List1->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            }
        }
    }

private slots:
    void init()
    {
        resetArchiveState();
        SmsArchiveServices::install();
        Connected = false;
        PhoneModel = 5;
        PbLoaded[0] = true;
        addContact(1, QStringLiteral("Anna"), kAnna);
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        launcher = std::make_unique<RecordingLauncher>();
    }
    void cleanup()
    {
        if (Forms::isLoaded<frmMain>())
            delete Forms::instance<frmMain>();
        launcher.reset();
        prompts.reset();
    }

    void oneMessageAsTheTextFileNamed()
    {
        frmMain *w = receivedFolder();
        QCOMPARE(w->List1->topLevelItemCount(), 3);
        select(w, {2});
        const QString path = dir.filePath(QStringLiteral("stranger.txt"));
        prompts->paths = {path};
        // The context menu's item counts the selection itself.
        w->menuItem(QStringLiteral("popSSFile"), 0)->trigger();
        QCOMPARE(prompts->shown.first().kind, QStringLiteral("save"));
        QCOMPARE(prompts->shown.first().title, QStringLiteral("Save as text file"));
        QVERIFY(contentOf(path).contains("From a stranger"));
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("File [%1] created.").arg(path)));
        QCOMPARE(launcher->opened, QStringList(path));

        // Cancelled: nothing written, nothing said.
        prompts->shown.clear();
        w->menuItem(QStringLiteral("popSSFile"), 0)->trigger();
        QVERIFY(prompts->messages().isEmpty());
        QCOMPARE(launcher->opened.size(), 1);
    }

    void severalIntoAFolder()
    {
        frmMain *w = receivedFolder();
        select(w, {1, 2, 3});
        w->sbarPanel(5)->setText(QStringLiteral("before"));
        prompts->paths = {dir.path()};
        w->menuItem(QStringLiteral("popSSFile"), 0)->trigger();
        QCOMPARE(prompts->shown.first().kind, QStringLiteral("folder"));
        QCOMPARE(prompts->shown.first().title, QStringLiteral("Save as text file"));
        for (const char *name : {"Anna (1).txt", "Anna (2).txt", "+393339998887 (1).txt"})
            QVERIFY2(QFileInfo::exists(dir.filePath(QString::fromUtf8(name))), name);
        QVERIFY(contentOf(dir.filePath(QStringLiteral("Anna (2).txt"))).contains("From Anna again"));
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("Saved SMS: 3 of 3.")));
        QVERIFY(w->isEnabled());
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("before"));
        QVERIFY(launcher->opened.isEmpty());

        // The same folder again: the numbering goes on, nothing is replaced.
        prompts->shown.clear();
        prompts->paths = {dir.path()};
        select(w, {1});
        w->runCommand(Shell::command(Command::SalvaSMSFileTxt, 0));   // no count: the folder mode too
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Anna (3).txt"))));
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("Saved SMS: 1 of 1.")));
    }

    void aFailureStoppedByNo()
    {
        frmMain *w = receivedFolder();
        select(w, {1, 2});
        prompts->paths = {dir.filePath(QStringLiteral("no such folder"))};
        prompts->answers = {Prompts::No};
        w->menuItem(QStringLiteral("popSSFile"), 0)->trigger();
        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(prompts->messages()[0],
                 QStringLiteral("Error\r\n\"From Anna, \"first\"\"\r\n\r\nSave the other messages?"));
        QCOMPARE(prompts->shown[1].buttons, Prompts::Buttons::YesNo);
        QCOMPARE(prompts->shown[1].icon, Prompts::Icon::Critical);
        QCOMPARE(prompts->messages()[1], QStringLiteral("Saved SMS: 0 of 1."));
        QVERIFY(w->isEnabled());
    }

    void selectedRowsAsCsv()
    {
        frmMain *w = receivedFolder();
        select(w, {1, 3});
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        prompts->paths = {path};
        w->menuItem(QStringLiteral("popSSFile"), 1)->trigger();
        QCOMPARE(prompts->shown.first().title, QStringLiteral("Save SMS"));
        const QList<QByteArray> lines = contentOf(path).split('\n');
        QCOMPARE(lines.size(), 4);   // three lines and the empty rest after the last line end
        QCOMPARE(lines[0], QByteArray("Pos.,Status,Date and Time,Name,Number,Text\r"));
        QCOMPARE(lines[1], QByteArray("001,Incoming,15/03/05 12.34,Anna,'+393471234567,\"From Anna, \"\"first\"\"\"\r"));
        QVERIFY(lines[2].startsWith("003,Incoming,"));
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("File [%1] created.").arg(path)));
        QCOMPARE(launcher->opened, QStringList(path));
        QVERIFY(w->isEnabled());

        // No row selected: the title line alone.
        w->List1->clearSelection();
        prompts->paths = {path};
        w->menuItem(QStringLiteral("popSSFile"), 1)->trigger();
        QCOMPARE(contentOf(path), QByteArray("Pos.,Status,Date and Time,Name,Number,Text\r\n"));

        // A file that cannot be written: "Error", nothing opened.
        prompts->shown.clear();
        prompts->paths = {dir.filePath(QStringLiteral("missing/out.csv"))};
        w->menuItem(QStringLiteral("popSSFile"), 1)->trigger();
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("Error")));
        QCOMPARE(launcher->opened.size(), 2);
    }

    // Greek and Cyrillic messages: the text copy keeps every character (the
    // program's own text, UTF-8 when it must be); the CSV file keeps the
    // code page spreadsheets expect, and its message names the messages
    // that lost characters to it.
    void messagesInOtherScripts()
    {
        const QString greek = u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"_qs;
        const QString cyrillic = u"\u041F\u0440\u0438\u0432\u0435\u0442"_qs;
        // The texts as a read of UCS-2 messages leaves them.
        const auto received = [](const QString &body, const QString &from) {
            SmsRecord r = entryOf(deliverPdu(QStringLiteral("x"), from), 1).Sms;
            r.Testo = body;
            r.Lunghezza = qint16(body.size());
            return r;
        };
        SmsViewData::put(1, received(greek, kAnna));
        SmsViewData::put(2, received(cyrillic, kStranger));
        SmsViewData::put(3, received(QStringLiteral("Citt\u00E0 5\u20AC"), kAnna));
        frmMain *w = showReceivedFolder();

        select(w, {1});
        const QString text = dir.filePath(QStringLiteral("greek.txt"));
        prompts->paths = {text};
        w->menuItem(QStringLiteral("popSSFile"), 0)->trigger();
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("File [%1] created.").arg(text)));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Information);
        QVERIFY(contentOf(text).startsWith("\xEF\xBB\xBF"));
        QVERIFY(contentOf(text).contains(greek.toUtf8()));

        select(w, {1, 2, 3});
        const QString csv = dir.filePath(QStringLiteral("all.csv"));
        prompts->shown.clear();
        prompts->paths = {csv};
        w->menuItem(QStringLiteral("popSSFile"), 1)->trigger();
        QCOMPARE(prompts->messages(),
                 QStringList(QStringLiteral("File [%1] created.\r\n\r\n2 messages hold characters that the code page "
                                            "of this file (Windows-1252) cannot hold; they were written as \"?\":\r\n"
                                            "Anna\r\n%2\r\n\r\nSaving the messages as text files keeps every character.")
                                 .arg(csv, kStranger)));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        const QByteArray bytes = contentOf(csv);
        QVERIFY(bytes.contains(",\"????????\"\r\n"));
        QVERIFY(bytes.contains(",\"Citt\xE0 5\x80\"\r\n"));
    }

    // A full disk: neither export says "created" for a file it could not
    // write, and the file written before keeps every octet.
    void exportsOnAFullDisk_data()
    {
        QTest::addColumn<int>("menuIndex");
        QTest::newRow("text file") << 0;
        QTest::newRow("CSV file") << 1;
    }
    void exportsOnAFullDisk()
    {
        QFETCH(int, menuIndex);
        frmMain *w = receivedFolder();
        select(w, {1});
        TestSupport::FullDisk disk(dir.filePath(QStringLiteral("full")));
        const QString path = dir.filePath(QStringLiteral("full/out.txt"));
        const QByteArray before("written before\r\n");
        QVERIFY(Modulo1::WriteFileWhole(path, before));
        disk.fill();
        prompts->paths = {path};
        w->menuItem(QStringLiteral("popSSFile"), menuIndex)->trigger();
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("Error")));
        QCOMPARE(contentOf(path), before);
        QVERIFY(launcher->opened.isEmpty());
    }

    void importIntoTheDiskArchive()
    {
        frmMain *w = receivedFolder();
        const QString path = dir.filePath(QStringLiteral("export.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SENDER: +393471234567\r\nDATUM: 15.03.2005 12:34:56\r\nORDNER: Eingang\r\nINHALT: \r\nOne\r\n"
                "SENDER: +393471234567\r\nORDNER: Ausgang\r\nINHALT: \r\nTwo\r\n");
        f.close();
        QSignalSpy pages(w, &frmMain::pageRequested);
        prompts->paths = {path};
        w->runCommand(Shell::command(Command::ImportaSMSFileApp, 0, QStringLiteral("Marenta GSM")));
        QCOMPARE(prompts->shown.first().kind, QStringLiteral("open"));
        QCOMPARE(prompts->shown.first().title, QStringLiteral("Import SMS from file (Marenta GSM)..."));
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("Imported SMS: 2 of 2.")));
        QCOMPARE(archiveFiles(), QStringList({QStringLiteral("\\in\\Anna (1).smi"), QStringLiteral("\\out\\Anna (1).smo")}));
        QVERIFY(!pages.isEmpty());
        const PageCall shown = pages.first().first().value<PageCall>();
        QCOMPARE(shown.page, Page::ShowSMSArchive);
        QCOMPARE(shown.text, QStringLiteral("SMS_ARC"));

        // A file that cannot be read, and one with a line longer than any
        // import takes: each refused with its reason, nothing imported.
        prompts->shown.clear();
        prompts->paths = {dir.filePath(QStringLiteral("gone.txt"))};
        w->runCommand(Shell::command(Command::ImportaSMSFileApp, 0, QStringLiteral("Marenta GSM")));
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("The file gone.txt cannot be read.")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("SENDER: +393471234567\r\nINHALT: \r\n" + QByteArray(64 * 1024 + 1, 'x') + "\r\n");
        f.close();
        prompts->shown.clear();
        prompts->paths = {path};
        w->runCommand(Shell::command(Command::ImportaSMSFileApp, 0, QStringLiteral("Marenta GSM")));
        QCOMPARE(prompts->messages(), QStringList(QStringLiteral("Line 3 of export.txt is longer than 65536 characters.")));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QCOMPARE(archiveFiles().size(), 2);
    }

    // An import that takes long shows its progress in the wait window,
    // with Cancel; Cancel stops it at the next message, what was imported
    // stays, and the count told is what was done.
    void longImportShowsProgressAndStopsAtCancel()
    {
        frmMain *w = receivedFolder();
        InstallWaitWindow();
        const QString path = dir.filePath(QStringLiteral("many.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One message in a hundred from a number of its own, the others from
        // a sender's name no PDU carries: found, not imported.
        for (int k = 0; k < 70000; ++k) {
            const QByteArray n = QByteArray::number(k);
            f.write("SENDER: " + (k % 100 == 0 ? "+39347" + n.rightJustified(7, '0') : QByteArray("Vodafone"))
                    + "\r\nDATUM: 15.03.2005 12:34:56\r\nORDNER: Eingang\r\nINHALT: \r\nMessage " + n + "\r\n");
        }
        f.close();
        QStringList progress;
        QTimer press;
        press.setInterval(20);
        QObject::connect(&press, &QTimer::timeout, [&progress, &press] {
            frmWait *wait = CurrentWaitWindow();
            if (!wait || !wait->isVisible() || !wait->pAnnulla->isVisible())
                return;
            progress << WaitWindow::Message();
            // Cancel once the progress has moved on.
            if (progress.size() >= 3) {
                press.stop();
                TestSupport::giveCancel(wait);
            }
        });
        press.start();
        prompts->paths = {path};
        w->menuItem(QStringLiteral("mnuSMSITelq"))->trigger();
        press.stop();

        QVERIFY(progress.size() >= 3);
        QCOMPARE(progress.first().left(29), QStringLiteral("Importing SMS from the file: "));
        QVERIFY(progress.first() != progress.last());
        QVERIFY(!CurrentWaitWindow() || !CurrentWaitWindow()->isVisible());
        // The counts told are what was done before Cancel.
        const int archived = int(archiveFiles().size());
        QCOMPARE(prompts->messages().size(), 1);
        const QRegularExpressionMatch told =
            QRegularExpression(QStringLiteral("^Imported SMS: (\\d+) of (\\d+)\\.\nCancelled: the operation was stopped "
                                              "before its end\\.$"))
                .match(prompts->messages().first());
        QVERIFY2(told.hasMatch(), qPrintable(prompts->messages().first()));
        QCOMPARE(told.captured(1).toInt(), archived);
        QVERIFY(archived > 0);
        QVERIFY(told.captured(2).toInt() < 70000);
        QVERIFY(w->isEnabled());
    }

    void selectedMessageIntoTheDiskArchive()
    {
        frmMain *w = receivedFolder();
        select(w, {3});
        prompts->answers = {Prompts::Yes};
        w->runCommand(Shell::command(Command::SalvaSMS, 0));
        QCOMPARE(prompts->messages(),
                 QStringList(QStringLiteral("Save message: \r\n\r\nFrom Anna again\r\n\r\nin disk archive?")));
        QCOMPARE(archiveFiles(), QStringList(QStringLiteral("\\in\\Anna (1).smi")));
        // Target 2 in a phone folder: nothing.
        prompts->shown.clear();
        w->runCommand(Shell::command(Command::SalvaSMS, 2));
        QVERIFY(prompts->shown.isEmpty());
    }
};

QTEST_MAIN(tst_sms_file_commands)
#include "tst_sms_file_commands.moc"
#include "user_clicks.h"
