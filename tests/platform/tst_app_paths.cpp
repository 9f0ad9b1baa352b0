/*
 * Checks where the program puts its files: a home folder taken from the environment and a scratch
 * folder open to its owner alone. The tests steer AppPaths through environment variables, so init
 * resets it before each one.
 */
#include "platform/app_paths.h"

#include <QTest>

#include <sys/stat.h>

class TestAppPaths : public QObject
{
    Q_OBJECT
private slots:
    void init() { AppPaths::resetForTests(); }

    void programFolderFollowsEnvironment()
    {
        QTemporaryDir dir;
        qputenv("MARENTIX_HOME", dir.path().toUtf8() + "/home");
        QCOMPARE(AppPaths::programFolder(), dir.path() + "/home");
        QVERIFY(QFileInfo(dir.path() + "/home").isDir());
        // The backslashes become slashes, and a leading one does not make the path absolute.
        QCOMPARE(AppPaths::programFile(QStringLiteral("\\ok.wav")), dir.path() + "/home/ok.wav");
        QCOMPARE(AppPaths::programFile(QStringLiteral("sms\\in")), dir.path() + "/home/sms/in");
    }

    void scratchFolderIsPrivate()
    {
        const QString scratch = AppPaths::scratchFolder();
        QVERIFY(!scratch.isEmpty());
        struct stat st {};
        // lstat looks at the entry itself; stat would follow a link and report the folder behind
        // it.
        QCOMPARE(::lstat(QFile::encodeName(scratch).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }

    void scratchFolderRefusesALink()
    {
        // A link planted where the scratch folder would be is never used.
        QTemporaryDir runtime;
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), runtime.path() + "/marentix-scratch"));
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        const QString scratch = AppPaths::scratchFolder();
        // Put back before the checks, because a failing QVERIFY leaves the function at once.
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        QVERIFY(!scratch.isEmpty());
        QVERIFY(scratch != runtime.path() + "/marentix-scratch");
        QVERIFY(!QFileInfo(scratch).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_app_paths.moc"
