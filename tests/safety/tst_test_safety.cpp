// A test program run by hand, without MARENTIX_HOME and the XDG folders
// that ctest gives it, must not empty the folder the program would fall
// back to (the build folder beside it) nor the user's own settings: it
// makes temporary folders of its own. Two test programs that empty their
// program folder and their settings are run that way here, with HOME
// pointing at a folder holding a user's settings.

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_test_safety : public QObject
{
    Q_OBJECT

private slots:
    void runByHandTouchesNothingOfTheUser_data();
    void runByHandTouchesNothingOfTheUser();
};

void tst_test_safety::runByHandTouchesNothingOfTheUser_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("function");
    QTest::newRow("program folder emptied") << "tests/link/engine/tst_at_engine" << "closedLinkGivesEmptyAndWritesNothing";
    QTest::newRow("settings emptied") << "tests/core/tst_settings_store" << "noApplicationStoresNothing";
}

void tst_test_safety::runByHandTouchesNothingOfTheUser()
{
    QFETCH(QString, program);
    QFETCH(QString, function);
    const QString executable = TestSupport::buildFile(program);
    QVERIFY2(QFileInfo::exists(executable), qPrintable(executable));

    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The user's settings, and a file beside the test program (the folder
    // the program falls back to).
    const QString settings = home.filePath(QStringLiteral(".config/Marentix/Marenta S45.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
    QFile userFile(settings);
    QVERIFY(userFile.open(QIODevice::WriteOnly));
    userFile.write("[general]\nw=1024\n");
    userFile.close();
    const QString beside = QFileInfo(executable).dir().filePath(QStringLiteral("keep-me-%1.txt").arg(QCoreApplication::applicationPid()));
    QFile besideFile(beside);
    QVERIFY(besideFile.open(QIODevice::WriteOnly));
    besideFile.close();
    const auto removeBeside = qScopeGuard([&beside] { QFile::remove(beside); });

    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("tmp"))));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(executable, {function});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY2(run.exitCode() == 0, run.readAll().constData());

    QVERIFY2(QFileInfo::exists(settings), "the user's settings were deleted");
    QVERIFY2(QFileInfo::exists(beside), "the folder beside the test program was emptied");
    // Its own temporary folders are gone again.
    QCOMPARE(QDir(home.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(tst_test_safety)
#include "tst_test_safety.moc"
