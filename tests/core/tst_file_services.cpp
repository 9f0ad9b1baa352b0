#include "core/file_services.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

class TestFileServices : public QObject
{
    Q_OBJECT

    QString m_folder;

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
        QTest::newRow("mixed separators") << "a/b\\c.txt" << "c.txt" << "a/b";
        QTest::newRow("bare name") << "c.txt" << "c.txt" << "";
        QTest::newRow("drive path") << "C:\\x\\y.smi" << "y.smi" << "C:\\x";
        QTest::newRow("archive key") << "\\Work\\Old\\00012.smi" << "00012.smi" << "\\Work\\Old";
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
        QTest::newRow("cut after the message length") << "AB\r\nC" << 4 << 5;
        QTest::newRow("short text") << "ABC" << 160 << 3;
        QTest::newRow("CR at the end of the message") << "ABC\r\n" << 4 << 5;
        QTest::newRow("fill character dropped") << "hellohello@" << 10 << 10;
        QTest::newRow("every CR counts") << "\r\n\r\n\r\n" << 3 << 6;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("never above 255") << QString(200, u'\r') << 160 << 255;
    }
    void previewLength()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, length);
        QCOMPARE(Modulo1::PreviewLength(text, limit), length);
    }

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

    void deleteFileIfExists()
    {
        const QString file = makeFile(QStringLiteral("Kalo.rub"));
        QVERIFY(Modulo1::DeleteFileIfExists(file));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!Modulo1::DeleteFileIfExists(file));
        QVERIFY(!Modulo1::DeleteFileIfExists(QString()));

        QVERIFY(QDir(m_folder).mkdir(QStringLiteral("sub")));
        QVERIFY(!Modulo1::DeleteFileIfExists(m_folder + QStringLiteral("/sub")));
        QVERIFY(QFileInfo(m_folder + QStringLiteral("/sub")).isDir());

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
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!deleted);
        QVERIFY(QFile::exists(file));
    }

    void incrementVariant_data()
    {
        QTest::addColumn<QVariant>("counter");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("empty becomes 1") << QVariant() << QVariant(1);
        QTest::newRow("integer") << QVariant(41) << QVariant(42);
        QTest::newRow("16-bit integer past its range")
            << QVariant::fromValue(short(32767)) << QVariant(32768.0);
        QTest::newRow("32-bit integer past its range")
            << QVariant(std::numeric_limits<int>::max()) << QVariant(2147483648.0);
        QTest::newRow("long long") << QVariant(qlonglong(5)) << QVariant(qlonglong(6));
        QTest::newRow("double") << QVariant(1.5) << QVariant(2.5);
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
        QCOMPARE(counter.typeId(), expected.typeId());
        QCOMPARE(counter, expected);
    }
};

QTEST_GUILESS_MAIN(TestFileServices)
#include "tst_file_services.moc"
