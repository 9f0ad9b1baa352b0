// Sound cues, the pause, the folder chooser and opening links.
#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "launcher_recorder.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// Stands in for the real player and turns each call into a line of text, so a test can compare
// what was asked for, and in what order. It installs itself on construction and passes nullptr on
// destruction, so it must be alive during the call under test. Two alive at once would clash:
// destroying either one clears the installed player.
class RecordingPlayer : public Sound::Player
{
public:
    RecordingPlayer() { Sound::install(this); }
    ~RecordingPlayer() override { Sound::install(nullptr); }
    void play(const QString &wavPath) override { events << QStringLiteral("play ") + wavPath; }
    void beep() override { events << QStringLiteral("beep"); }
    QStringList events;
};

} // namespace

// Drives the Modulo1 calls without a window: each test puts a recorder or scripted answer in
// place, makes the call, then compares what arrived there. The delay tests use real clocks and
// timers instead, with lower bounds that are exact and upper bounds that are generous.
class tst_DesktopServices : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row, so files and settings
    // left by one row do not decide the next.
    void init()
    {
        TestSupport::freshProgramFolder();
        AppSettingsState::resetForTests();
        AppSettings.Sound = 1;
    }

    // Covers the four combinations of setting and file. The setting wins: with sounds off a
    // missing file does not even cause a beep.
    void soundCues_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<QString>("expected"); // "" nothing, "beep", "play"
        QTest::newRow("sounds off, file there") << 0 << true << "";
        QTest::newRow("sounds off, file missing") << 0 << false << "";
        QTest::newRow("sounds on, file missing") << 1 << false << "beep";
        QTest::newRow("sounds on, file there") << 1 << true << "play";
    }
    void soundCues()
    {
        QFETCH(int, sound);
        QFETCH(bool, fileThere);
        QFETCH(QString, expected);
        // Only the rows that need ok.wav install it; the others rely on the folder from init() not
        // having one.
        if (fileThere)
            Sound::InstallSoundFiles();
        AppSettings.Sound = quint8(sound);
        RecordingPlayer player;
        // The name comes with a Windows separator, while the expected path is the program folder
        // plus "/ok.wav", so the backslash has to be translated on the way.
        Modulo1::PlaySoundFile(QStringLiteral("\\ok.wav"));
        // Stays empty for the "" rows, so the comparison then demands that the player was not
        // called at all.
        QStringList want;
        if (expected == u"beep")
            want << QStringLiteral("beep");
        else if (expected == u"play")
            want << QStringLiteral("play ") + AppPaths::programFolder() + QStringLiteral("/ok.wav");
        QCOMPARE(player.events, want);
    }

    void soundFilesAreOurOwnWaves()
    {
        Sound::InstallSoundFiles();
        for (const char *name : {"ok.wav", "sms.wav"}) {
            QFile file(AppPaths::programFile(QString::fromLatin1(name)));
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            // 44 bytes cover the RIFF header, the format chunk and the data chunk header of a
            // plain PCM wave.
            const QByteArray head = file.read(44);
            QCOMPARE(head.left(4), QByteArray("RIFF"));
            QCOMPARE(head.mid(8, 8), QByteArray("WAVEfmt "));
            // Wave fields are little-endian: bytes 01 00 give 1, and 10 00 (hex) at offset 34 give
            // 16 bits. The quint8 casts keep a byte above 127 from turning negative before it is
            // combined.
            const int format = quint8(head[20]) | quint8(head[21]) << 8;
            const int bits = quint8(head[34]) | quint8(head[35]) << 8;
            QCOMPARE(format, 1); // PCM
            QVERIFY(bits == 8 || bits == 16);
            QVERIFY(file.size() > 1000 && file.size() < 200000);
        }
    }

    // An existing file survives the install with its content, while the missing ok.wav is still
    // added, so the check is made per file and not for the folder as a whole.
    void installedSoundsKeepTheUsersFile()
    {
        QFile mine(AppPaths::programFile(QStringLiteral("sms.wav")));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("my own sound");
        // Closing flushes the text to disk before the install looks at it, and lets the same
        // object be reopened for reading.
        mine.close();
        Sound::InstallSoundFiles();
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("my own sound"));
        QVERIFY(QFile::exists(AppPaths::programFile(QStringLiteral("ok.wav"))));
    }

    void safeLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened"); // "" = refused
        QTest::newRow("bare host") << "www.example.org" << "http://www.example.org";
        QTest::newRow("bare host with path") << "example.org/contact?x=1" << "http://example.org/contact?x=1";
        QTest::newRow("http") << "http://www.example.org/a" << "http://www.example.org/a";
        // QUrl writes scheme and host in lower case, hence the different spelling expected here.
        QTest::newRow("https upper case") << "HTTPS://Example.org" << "https://example.org";
        QTest::newRow("blanks around") << "  www.example.org " << "http://www.example.org";
        QTest::newRow("mail") << "mailto:anna@example.org" << "mailto:anna@example.org";
        QTest::newRow("mail, first address only") << "mailto:anna@example.org;bob@example.org" << "mailto:anna@example.org";
        QTest::newRow("mail parameters dropped") << "mailto:anna@example.org?attach=/etc/passwd" << "mailto:anna@example.org";
        QTest::newRow("empty field") << "-" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("mailto of an empty field") << "mailto:-" << "";
        QTest::newRow("Windows program") << "C:\\x.exe" << "";
        QTest::newRow("local file url") << "file:///etc/passwd" << "";
        QTest::newRow("absolute path") << "/usr/bin/xterm" << "";
        QTest::newRow("relative path") << "../run.sh" << "";
        QTest::newRow("other scheme") << "javascript:alert(1)" << "";
        QTest::newRow("smb share") << "smb://host/share" << "";
        QTest::newRow("user info in a web link") << "http://user@evil.example/" << "";
        QTest::newRow("option-like text") << "--help" << "";
        QTest::newRow("bare mail address") << "anna@example.org" << "";
        QTest::newRow("mail with a path") << "mailto:/etc/passwd" << "";
    }
    void safeLinks()
    {
        QFETCH(QString, text);
        QFETCH(QString, opened);
        TestSupport::LauncherRecorder launcher;
        const bool handed = Modulo1::ShellOpen(text);
        // The return value must agree with the outcome: true only for rows that expect a link to
        // be opened.
        QCOMPARE(handed, !opened.isEmpty());
        if (opened.isEmpty()) {
            QVERIFY(launcher.opened.isEmpty());
        } else {
            QCOMPARE(launcher.opened.size(), 1);
            QCOMPARE(launcher.opened.first().toString(), opened);
        }
    }

    void localFilesTheProgramWrote()
    {
        TestSupport::LauncherRecorder launcher;
        const QString page = AppPaths::programFile(QStringLiteral("html/phonebook.html"));
        QVERIFY(!Modulo1::OpenLocalFile(page)); // not there yet
        // QFile creates the file but not its parent folder, so the folder has to exist first.
        QDir().mkpath(AppPaths::programFile(QStringLiteral("html")));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(Modulo1::OpenLocalFile(page));
        // Exactly one entry also proves that the earlier call, made before the file existed,
        // handed nothing over.
        QCOMPARE(launcher.opened, QList<QUrl>{QUrl::fromLocalFile(page)});
        QVERIFY(!Modulo1::OpenLocalFile(AppPaths::programFolder())); // a folder is not a document
    }

    // No recorder is created here; the same kind of address that safeLinks() sees accepted then
    // returns false.
    void noLauncherOpensNothing() { QVERIFY(!Modulo1::ShellOpen(QStringLiteral("www.example.org"))); }

    void delayWaitsItsTime_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("1 ms") << 1;
        QTest::newRow("120 ms") << 120;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
    }
    void delayWaitsItsTime()
    {
        QFETCH(int, ms);
        QElapsedTimer t;
        t.start();
        Modulo1::Delay(ms);
        // A negative wait counts as zero: for -5 the lower bound is 0 and the upper one 5000.
        QVERIFY(t.elapsed() >= qMax(ms, 0));
        // Not seconds longer (a margin a busy machine cannot eat).
        QVERIFY2(t.elapsed() < qMax(ms, 0) + 5000, qPrintable(QString::number(t.elapsed())));
    }

    void delayKeepsEventsRunning()
    {
        bool fired = false;
        QTimer::singleShot(20, this, [&] { fired = true; });
        // The 20 ms timer can only fire if the wait processes events; a plain sleep of 150 ms
        // would leave the flag false.
        Modulo1::Delay(150);
        QVERIFY(fired);
    }

    // A handler inside the wait that waits itself must not end the outer
    // wait early, and the inner wait gets its full time too.
    void nestedDelaysEachWaitTheirTime()
    {
        QElapsedTimer outer;
        // Stays -1 if the handler never runs, which makes the last check fail rather than pass
        // unnoticed.
        qint64 innerTook = -1;
        QTimer::singleShot(10, this, [&] {
            QElapsedTimer inner;
            inner.start();
            Modulo1::Delay(40);
            innerTook = inner.elapsed();
        });
        outer.start();
        Modulo1::Delay(250);
        QVERIFY2(outer.elapsed() >= 250, qPrintable(QString::number(outer.elapsed())));
        QVERIFY(innerTook >= 40);
    }

    void nestedLongerInnerDelay()
    {
        QElapsedTimer outer;
        QTimer::singleShot(10, this, [&] { Modulo1::Delay(200); });
        outer.start();
        // The inner wait starts at about 10 ms and lasts 200, and it sits on top of the outer one
        // on the stack, so the outer call cannot return before about 210 ms.
        Modulo1::Delay(50);
        // The outer call returns when the inner one has unwound: never before its own 50 ms.
        QVERIFY(outer.elapsed() >= 200);
    }

    void scaledDelayForTests()
    {
        // A minute at the scale of 1/2000 is 30 ms: well under half the
        // minute however busy the machine.
        DesktopServices::setDelayScaleForTests(0.0005);
        QElapsedTimer t;
        t.start();
        Modulo1::Delay(60000);
        // Restored before the checks, because a failing QVERIFY leaves the function at once and
        // later tests would run with the short scale.
        DesktopServices::setDelayScaleForTests(1.0);
        QVERIFY(t.elapsed() >= 30);
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
    }

    // The events that are due run inside the wait even when the call finds
    // its time already up (a process that got the processor late).
    void delayRunsDueEventsOnce()
    {
        bool fired = false;
        QTimer::singleShot(0, this, [&] { fired = true; });
        DesktopServices::setDelayScaleForTests(0.0001);
        // 1 ms at this scale is 0.0001 ms, so the time is up practically at once, yet the zero
        // timer must still get its turn.
        Modulo1::Delay(1);
        DesktopServices::setDelayScaleForTests(1.0);
        QVERIFY(fired);
    }

    void browseForFolder()
    {
        Prompts::ScriptedPrompts prompts;
        // One scripted path for two calls: the first takes it, the second finds none left and gets
        // the empty string of a cancelled chooser. Both calls are still listed in shown.
        prompts.paths << QStringLiteral("/home/u/export");
        QCOMPARE(Modulo1::BrowseForFolder(QStringLiteral("Choose a folder")), QStringLiteral("/home/u/export"));
        QCOMPARE(Modulo1::BrowseForFolder(QStringLiteral("Again")), QString()); // cancelled
        QCOMPARE(prompts.shown.size(), 2);
        QCOMPARE(prompts.shown.at(0).kind, QStringLiteral("folder"));
        QCOMPARE(prompts.shown.at(0).title, QStringLiteral("Choose a folder"));
    }

    void windowsVersionOffersTheIrdaLink() { QCOMPARE(Modulo1::WindowsVersionName(), QStringLiteral("Windows 2000")); }
};

// Runs with a QCoreApplication, which gives the timers an event loop without needing a display.
QTEST_GUILESS_MAIN(tst_DesktopServices)
#include "tst_desktop_services.moc"
