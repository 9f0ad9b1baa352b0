/*
 * Checks the file helpers of Modulo1 against real files: splitting paths, telling files from
 * folders, reading modification times, deleting, replacing content whole, and two small value
 * helpers for preview length and counters. init() gives each test function and each data row a
 * fresh folder in m_folder, and the tests build their files below it. The write tests put an old
 * file in place, bring about a fault, try to replace the file, then compare its content and the
 * folder's list of files with what was there before. Faults come from the system itself or through
 * an environment variable, which useFaults() sets and removes.
 */
#include "core/file_services.h"
#include "full_disk.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <unistd.h>

#include <functional>

namespace {

// The faults of a real system (as root: a full tmpfs, a file mounted on
// itself), or the ones the writer is told of (any user), which it must meet
// in its own flush and commit all the same.
void addFaultRows(const std::function<void(const char *faults, bool injected)> &rows)
{
    // Each data table built with this gets its rows twice, once per kind of fault, and the first
    // argument goes into the row's name so that a failure tells which kind it was.
    rows("system", false);
    rows("injected", true);
}

// The faults of the row until the guard goes.
auto useFaults(bool injected)
{
    // The result must be kept in a named local: a guard that is dropped at once would unset the
    // variable before the test has begun. Keeping it also covers a QVERIFY that fails, since that
    // returns from the test function and the guard still runs.
    if (injected)
        qputenv("MARENTIX_TEST_INJECTED_FAULTS", "1");
    // The flag is captured by value because the parameter is gone by the time the guard runs.
    return qScopeGuard([injected] {
        if (injected)
            qunsetenv("MARENTIX_TEST_INJECTED_FAULTS");
    });
}

} // namespace

class TestFileServices : public QObject
{
    Q_OBJECT

    QString m_folder;

    // Makes a file of one octet in the test's folder and returns its full path, or an empty string
    // if it could not be opened. The content reaches the disk when f is destroyed on return.
    QString makeFile(const QString &name)
    {
        QFile f(m_folder + u'/' + name);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write("x");
        return f.fileName();
    }

private slots:
    void init() { m_folder = TestSupport::freshProgramFolder(); }

    void paths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        // The folder is what stands before the last backslash, so the slash in "a/b" stays part of
        // it.
        QTest::newRow("mixed separators") << "a/b\\c.txt" << "c.txt" << "a/b";
        QTest::newRow("bare name") << "c.txt" << "c.txt" << "";
        QTest::newRow("drive path") << "C:\\x\\y.smi" << "y.smi" << "C:\\x";
        QTest::newRow("archive key") << "\\Work\\Old\\00012.smi" << "00012.smi" << "\\Work\\Old";
        // The two functions differ here: a slash ends the search for the file name, giving "c",
        // but the folder is cut at a backslash alone, so a path without one has an empty folder.
        QTest::newRow("slashes only") << "a/b/c" << "c" << "";
        QTest::newRow("trailing separator") << "a\\b\\" << "" << "a\\b";
        QTest::newRow("root") << "\\in" << "in" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void paths()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        QCOMPARE(Modulo1::FileNameOfPath(path), fileName);
        QCOMPARE(Modulo1::FolderOfPath(path), folder);
    }

    void previewLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("length");
        // The limit of 4 grows by one for the CR, which gives 5.
        QTest::newRow("cut after the message length") << "AB\r\nC" << 4 << 5;
        QTest::newRow("short text") << "ABC" << 160 << 3;
        QTest::newRow("CR at the end of the message") << "ABC\r\n" << 4 << 5;
        QTest::newRow("fill character dropped") << "hellohello@" << 10 << 10;
        QTest::newRow("every CR counts") << "\r\n\r\n\r\n" << 3 << 6;
        QTest::newRow("empty") << "" << 0 << 0;
        // The expected 255 is more than the 200 characters of the text, so a caller must not take
        // the result for a position inside the text.
        QTest::newRow("never above 255") << QString(200, u'\r') << 160 << 255;
    }
    void previewLength()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, length);
        QCOMPARE(Modulo1::PreviewLength(text, limit), length);
    }

    // The two predicates are not opposites: a missing path and an empty one are neither a file nor
    // a folder, so !IsFolder() does not mean that a file is there.
    void fileTests()
    {
        const QString file = makeFile(QStringLiteral("a.smi"));
        QVERIFY(!file.isEmpty());
        QVERIFY(QDir(m_folder).mkdir(QStringLiteral("sub")));
        const QString folder = m_folder + QStringLiteral("/sub");
        const QString missing = m_folder + QStringLiteral("/missing.smi");

        QVERIFY(Modulo1::IsNotFolder(file));
        QVERIFY(!Modulo1::IsNotFolder(folder));
        QVERIFY(!Modulo1::IsNotFolder(missing));
        QVERIFY(!Modulo1::IsNotFolder(QString()));
        QVERIFY(Modulo1::IsFolder(folder));
        QVERIFY(!Modulo1::IsFolder(file));
        QVERIFY(!Modulo1::IsFolder(missing));
        QVERIFY(!Modulo1::IsFolder(QString()));
    }

    void fileModifiedIsTheMomentInUtc()
    {
        // The moment as QFileInfo has it, to the millisecond, and in UTC
        // (so a stamp made from it does not depend on a conversion done
        // earlier); a name outside ASCII is found too.
        const QString file = makeFile(QStringLiteral("città (1).smo"));
        // The 321 milliseconds would show a time cut to whole seconds. The date is the day on
        // which European clocks go forward, when a detour through local time is most likely to
        // shift the hour.
        const QDateTime set = QDateTime(QDate(2004, 3, 28), QTime(1, 59, 58, 321), Qt::UTC);
        {
            // setFileTime() needs an open file. Nothing is written through it, so closing it at
            // the end of the block leaves the time just set.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(set, QFileDevice::FileModificationTime));
        }
        const QDateTime modified = Modulo1::FileModifiedUtc(file);
        QCOMPARE(modified, set);
        // QDateTime compares moments, so the check above would also pass for a local time; the UTC
        // form has to be checked by itself.
        QCOMPARE(modified.timeSpec(), Qt::UTC);
        QCOMPARE(modified, QFileInfo(file).fileTime(QFileDevice::FileModificationTime));

        QVERIFY(!Modulo1::FileModifiedUtc(m_folder + QStringLiteral("/missing.smo")).isValid());
        QVERIFY(!Modulo1::FileModifiedUtc(QString()).isValid());
    }

    void deleteFileIfExists()
    {
        const QString file = makeFile(QStringLiteral("Kalo.rub"));
        QVERIFY(Modulo1::DeleteFileIfExists(file));
        QVERIFY(!QFile::exists(file));
        // A second call finds nothing to delete and returns false, so the result means "a file was
        // deleted" and not "no file is there now".
        QVERIFY(!Modulo1::DeleteFileIfExists(file));
        QVERIFY(!Modulo1::DeleteFileIfExists(QString()));

        QVERIFY(QDir(m_folder).mkdir(QStringLiteral("sub")));
        QVERIFY(!Modulo1::DeleteFileIfExists(m_folder + QStringLiteral("/sub")));
        QVERIFY(QFileInfo(m_folder + QStringLiteral("/sub")).isDir());

        // A name that starts with a dot is a hidden file on Unix; the function leaves it in place
        // and returns false.
        const QString hidden = makeFile(QStringLiteral(".hidden"));
        QVERIFY(!Modulo1::DeleteFileIfExists(hidden));
        QVERIFY(QFile::exists(hidden));
    }

    void deleteFailsInAReadOnlyFolder()
    {
        if (::geteuid() == 0)
            QSKIP("root may delete in a read-only folder");
        const QString file = makeFile(QStringLiteral("locked.smi"));
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        const bool deleted = Modulo1::DeleteFileIfExists(file);
        // Write permission comes back before the checks, because a failing QVERIFY returns at once
        // and would leave a folder that cannot be cleared.
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!deleted);
        QVERIFY(QFile::exists(file));
    }


    // The files a folder holds besides a full disk's filler.
    static QStringList filesIn(const QString &folder)
    {
        // Sorted by name, so that two lists taken at different times can be compared directly.
        return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    // A file that cannot be opened gives a marker text, so it is not mistaken for an empty one.
    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // A full disk: the new content, small enough to stay in a write buffer or
    // not, fails; the old file keeps every octet and no temporary file stays.
    void writeOnAFullDiskFails_data()
    {
        QTest::addColumn<int>("newSize");
        QTest::addColumn<bool>("injected");
        addFaultRows([](const char *faults, bool injected) {
            // A content this small can be accepted by the write call and fail only when the buffer
            // is flushed, so a writer that checks the write alone would report success.
            QTest::addRow("a content the write buffer holds, %s", faults) << 1000 << injected;
            QTest::addRow("a content larger than the buffer, %s", faults) << 40000 << injected;
        });
    }
    void writeOnAFullDiskFails()
    {
        QFETCH(int, newSize);
        QFETCH(bool, injected);
        // Declared before the disk: locals are destroyed in reverse order, so the variable is set
        // for the disk's whole life.
        const auto restore = useFaults(injected);
        const QString folder = m_folder + QStringLiteral("/full");
        TestSupport::FullDisk disk(folder);
        if (injected)
            QVERIFY(!disk.real());
        const QString path = folder + QStringLiteral("/kept.dat");
        const QByteArray old(1000, 'o');
        // The old file has to be written before fill(), while there is still room for it.
        QVERIFY(Modulo1::WriteFileWhole(path, old));
        disk.fill();
        const QStringList before = filesIn(folder);

        QString error;
        QVERIFY2(!Modulo1::WriteFileWhole(path, QByteArray(newSize, 'n'), Modulo1::FileAccess::Usual, &error),
                 disk.how());
        QVERIFY(!error.isEmpty());
        QCOMPARE(contentOf(path), old);
        QCOMPARE(filesIn(folder), before);
        // A new file fails the same way and leaves nothing.
        QVERIFY(!Modulo1::WriteFileWhole(folder + QStringLiteral("/new.dat"), "x"));
        QCOMPARE(filesIn(folder), before);
    }

    // A file the system will not replace: the content was written, the
    // replacement fails, and that is a failure.
    void writeFailsWhenTheFileCannotBeReplaced_data()
    {
        QTest::addColumn<bool>("injected");
        addFaultRows([](const char *faults, bool injected) { QTest::addRow("%s", faults) << injected; });
    }
    void writeFailsWhenTheFileCannotBeReplaced()
    {
        QFETCH(bool, injected);
        const auto restore = useFaults(injected);
        const QString path = m_folder + QStringLiteral("/busy.dat");
        QVERIFY(Modulo1::WriteFileWhole(path, "old"));
        {
            TestSupport::BusyFile busy(path);
            if (injected)
                QVERIFY(!busy.real());
            QString error;
            QVERIFY(!Modulo1::WriteFileWhole(path, "new", Modulo1::FileAccess::Usual, &error));
            QVERIFY(!error.isEmpty());
        }
        // The inner block has ended the busy state. For the injected row the variable is still
        // set, yet the next write must succeed, so the fault has to end with the BusyFile object
        // and not with the variable.
        QCOMPARE(contentOf(path), QByteArray("old"));
        QCOMPARE(filesIn(m_folder), QStringList{QStringLiteral("busy.dat")});
        QVERIFY(Modulo1::WriteFileWhole(path, "new"));
        QCOMPARE(contentOf(path), QByteArray("new"));
    }

    void writeReplacesTheWholeFile()
    {
        const QString path = m_folder + QStringLiteral("/a.txt");
        QVERIFY(Modulo1::WriteFileWhole(path, QByteArray(5000, 'a')));
        // Five octets over 5000: a writer that did not cut the file would leave 4995 of the old
        // ones behind.
        QVERIFY(Modulo1::WriteFileWhole(path, "short"));
        QCOMPARE(contentOf(path), QByteArray("short"));
        QVERIFY(!Modulo1::WriteFileWhole(m_folder + QStringLiteral("/missing/a.txt"), "x"));
        QVERIFY(!Modulo1::WriteFileWhole(QString(), "x"));
        QVERIFY(Modulo1::WriteFileWhole(m_folder + QStringLiteral("/private.txt"), "p", Modulo1::FileAccess::OwnerOnly));
        QCOMPARE(QFileInfo(m_folder + QStringLiteral("/private.txt")).permissions()
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // Two files that belong together: when the second cannot be written,
    // the first keeps its old content too.
    void filesThatBelongTogetherAreReplacedOnlyWhenAllWereWritten()
    {
        const QString data = m_folder + QStringLiteral("/5F03.adr");
        QVERIFY(Modulo1::WriteFileWhole(data, "old data"));
        const QString index = m_folder + QStringLiteral("/no such folder/7F02.adr");
        // The file that can be written comes first on purpose. A writer that replaced the files
        // one after the other would already have changed it when the second one fails.
        QVERIFY(!Modulo1::WriteFilesWhole({{data, "new data"}, {index, "new index"}}));
        QCOMPARE(contentOf(data), QByteArray("old data"));
        QCOMPARE(filesIn(m_folder), QStringList{QStringLiteral("5F03.adr")});

        const QString index2 = m_folder + QStringLiteral("/7F02.adr");
        QVERIFY(Modulo1::WriteFilesWhole({{data, "new data"}, {index2, "new index"}}));
        QCOMPARE(contentOf(data), QByteArray("new data"));
        QCOMPARE(contentOf(index2), QByteArray("new index"));
    }

    void incrementVariant_data()
    {
        QTest::addColumn<QVariant>("counter");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("empty becomes 1") << QVariant() << QVariant(1);
        QTest::newRow("integer") << QVariant(41) << QVariant(42);
        // A result that no longer fits moves to double instead of wrapping: 32767 + 1 gives
        // 32768.0, and the next row does the same for 32 bits.
        QTest::newRow("16-bit integer past its range")
            << QVariant::fromValue(short(32767)) << QVariant(32768.0);
        QTest::newRow("32-bit integer past its range")
            << QVariant(std::numeric_limits<int>::max()) << QVariant(2147483648.0);
        QTest::newRow("long long") << QVariant(qlonglong(5)) << QVariant(qlonglong(6));
        QTest::newRow("double") << QVariant(1.5) << QVariant(2.5);
        // True is taken as -1, so adding 1 gives 0, and the result is an integer, no longer a
        // bool.
        QTest::newRow("True counts as -1") << QVariant(true) << QVariant(0);
        QTest::newRow("False counts as 0") << QVariant(false) << QVariant(1);
        QTest::newRow("numeric text") << QVariant(QStringLiteral(" 7")) << QVariant(8.0);
        QTest::newRow("other text unchanged") << QVariant(QStringLiteral("abc")) << QVariant(QStringLiteral("abc"));
        QTest::newRow("empty text unchanged") << QVariant(QString()) << QVariant(QString());
        QTest::newRow("other type unchanged") << QVariant(QDate(2005, 1, 1)) << QVariant(QDate(2005, 1, 1));
    }
    void incrementVariant()
    {
        QFETCH(QVariant, counter);
        QFETCH(QVariant, expected);
        Modulo1::IncrementVariant(counter);
        // The type is compared first because QVariant converts numbers when it compares: an int
        // 32768 would equal the expected double 32768.0 and hide a wrong type.
        QCOMPARE(counter.typeId(), expected.typeId());
        QCOMPARE(counter, expected);
    }
};

QTEST_GUILESS_MAIN(TestFileServices)
#include "tst_file_services.moc"
