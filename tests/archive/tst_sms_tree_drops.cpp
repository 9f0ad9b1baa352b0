// SMS rows of the main list dragged onto the navigation tree with the
// pointer itself, as the user drags them: on a virtual screen with a window
// manager (tests/support/virtual_screen.h), the pointer moved and its button
// pressed and released by xdotool, the main window against the simulated
// S45. The phone's messages dropped on the disk archive's root go into
// "in" or "out" by their status; archived messages dropped on one of the
// phone's SMS folders are written into the phone; a drop where none is
// taken (a node that is no SMS folder, the root for archived rows) does
// nothing. Skipped, with the reason, where no X server can be started.

#include "archive_fixtures.h"
#include "sms_bench.h"
#include "virtual_screen.h"

#include "core/app_settings.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "phonebook/phonebook_store.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_reader.h"
#include "sound_recorder.h"
#include "main_window_events.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace ArchiveFixtures;
using SmsBench::Bench;

namespace {

constexpr quint8 S45 = 5;
const QString kAnna = QStringLiteral("+393471234567");

} // namespace

class tst_sms_tree_drops : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;

    // The main window of an S45 on the screen, managed by the window
    // manager, connected to the simulated phone.
    void showWindow()
    {
        PhoneModel = S45;
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->setGeometry(40, 40, 900, 640);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(bench->link.open());
        Connected = true;
        LinkIdle = true;
    }

    void clickNode(const QString &key)
    {
        TestSupport::clickNode(w, key);
        QTRY_COMPARE(w->selectedKey(), key);
    }

    QTreeWidgetItem *rowWith(const QString &text) const
    {
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->text(1).startsWith(text))
                return w->List1->topLevelItem(i);
        return nullptr;
    }

    // The row whose message begins with `text` dragged with the pointer
    // onto the tree node `key` and let go there.
    void dragRowOntoNode(const QString &text, const QString &key)
    {
        QTreeWidgetItem *row = rowWith(text);
        QVERIFY2(row, qPrintable(text));
        QTreeWidgetItem *target = w->nodeOf(key);
        QVERIFY2(target, qPrintable(key));
        w->D25Tree->scrollToItem(target);
        const QPoint from = w->List1->viewport()->mapToGlobal(w->List1->visualItemRect(row).center());
        const QPoint to = w->D25Tree->viewport()->mapToGlobal(w->D25Tree->visualItemRect(target).center());
        const auto at = [](const QPoint &p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
        const QPoint between = (from + to) / 2;
        QStringList steps{QStringLiteral("mousemove")};
        steps << at(from) << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousedown")
              << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.3");
        for (const QPoint &p : {from + QPoint(8, 3), from + QPoint(20, 6), between, to, to + QPoint(2, 1)})
            steps << QStringLiteral("mousemove") << at(p) << QStringLiteral("sleep") << QStringLiteral("0.3");
        steps << QStringLiteral("mouseup") << QStringLiteral("1");
        QProcess pointer;
        pointer.start(QStringLiteral("xdotool"), steps);
        QVERIFY(pointer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(pointer.state() == QProcess::NotRunning, 30000);
        QCOMPARE(pointer.exitCode(), 0);
        // The drop's own work runs once the drag has ended.
        QTest::qWait(300);
    }

private slots:
    void initTestCase()
    {
        const QString problem = TestSupport::virtualScreenProblem();
        if (!problem.isEmpty())
            QSKIP(qPrintable(QStringLiteral("drags need an X server: ") + problem));
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                 "xdotool (Debian package xdotool) moves the pointer: install it (scripts/setup.sh)");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void init()
    {
        resetArchiveState();
        LinkFixture::resetLinkLayer(50);
        Shell::InstallServices();
        InstallWaitWindow();
        resetCurrentViewForTests();
        AppSettings.Sound = 1;
        Sound::InstallSoundFiles();
        AppSettings.SMSArcDir = Modulo1::DefaultSmsArchiveFolder();
        QDir(AppSettings.SMSArcDir).mkpath(QStringLiteral("in"));
        QDir(AppSettings.SMSArcDir).mkpath(QStringLiteral("out"));
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        sounds = std::make_unique<TestSupport::SoundRecorder>();
        bench = std::make_unique<Bench>();
        Connected = false;
    }

    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        bench.reset();
        prompts.reset();
        sounds.reset();
        LinkFixture::resetLinkLayer();
    }

    // The phone's received and sent messages dropped on the archive's
    // root: each goes into its folder by its status.
    void phoneMessagesOntoTheArchiveRoot()
    {
        bench->memory("SM").messages.insert(1, PhoneSim::SimSms{1, deliverPdu(QStringLiteral("See you at eight"), kAnna).toLatin1()});
        bench->memory("SM").messages.insert(2, PhoneSim::SimSms{3, submitPdu(QStringLiteral("On my way"), kAnna).toLatin1()});
        showWindow();
        // The phonebook first, which names the messages' numbers.
        clickNode(QStringLiteral("RUB_SIM"));
        clickNode(QStringLiteral("SMS_IN"));
        dragRowOntoNode(QStringLiteral("See you at eight"), QStringLiteral("SMS_ARC"));
        QTRY_COMPARE(sounds->played, QStringList{"ok.wav"});
        QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
        clickNode(QStringLiteral("SMS_OUT"));
        dragRowOntoNode(QStringLiteral("On my way"), QStringLiteral("SMS_ARC"));
        QTRY_COMPARE(sounds->played.size(), 2);
        QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
        const QStringList files = archiveFiles();
        QCOMPARE(files.size(), 2);
        QVERIFY2(files.at(0).startsWith(QLatin1String("\\in\\")) && files.at(0).endsWith(QLatin1String(".smi")),
                 qPrintable(files.join(u' ')));
        QVERIFY2(files.at(1).startsWith(QLatin1String("\\out\\")) && files.at(1).endsWith(QLatin1String(".smo")),
                 qPrintable(files.join(u' ')));
        // The phone keeps its messages.
        QCOMPARE(bench->memory("SM").messages.size(), 2);
    }

    // An archived message dropped on the phone's received folder is written
    // into the phone; dropped where no drop is taken, nothing happens.
    void archivedMessageOntoThePhone()
    {
        writeArchiveFile(QStringLiteral("\\in\\Anna.smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("Lunch tomorrow?"), kAnna)));
        showWindow();
        clickNode(QStringLiteral("\\in"));
        QVERIFY(rowWith(QStringLiteral("Lunch tomorrow?")));

        // Onto the clock's node and onto the archive's root: refused.
        dragRowOntoNode(QStringLiteral("Lunch tomorrow?"), QStringLiteral("ORA"));
        dragRowOntoNode(QStringLiteral("Lunch tomorrow?"), QStringLiteral("SMS_ARC"));
        QVERIFY(sounds->played.isEmpty());
        QVERIFY(prompts->messages().isEmpty());
        QVERIFY(bench->memory("SM").messages.isEmpty());

        bench->clear();
        dragRowOntoNode(QStringLiteral("Lunch tomorrow?"), QStringLiteral("SMS_IN"));
        QTRY_COMPARE(sounds->played, QStringList{"ok.wav"});
        QVERIFY(prompts->messages().isEmpty());
        QVERIFY2(bench->lines().filter(QStringLiteral("AT+CMGW")).size() == 1, qPrintable(bench->lines().join(u'|')));
        QCOMPARE(bench->memory("SM").messages.size() + bench->memory("ME").messages.size(), 1);
        // The archived copy stays.
        QCOMPARE(archiveFiles().size(), 1);
    }
};

int main(int argc, char *argv[])
{
    TestSupport::runOnVirtualScreen(argc, argv);
    QApplication app(argc, argv);
    tst_sms_tree_drops test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sms_tree_drops.moc"
