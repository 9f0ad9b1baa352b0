// The string table: lookups by language, missing keys, and every key the
// program's code asks for present in all four languages.
#include "link/string_table.h"

#include "test_support.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Tests the table from two sides: through the lookup calls the program makes, and by reading the
// program's sources and the text file itself. The lookups depend on the global LangBase, which
// selects the language, so the table is reset before each test and a test sets LangBase itself
// when it needs another language. The source scan and the file check then cover what the few
// sample lookups cannot.
class tst_StringTable : public QObject
{
    Q_OBJECT

private slots:
    void init() { StringTable::resetForTests(); }

    void lookupFollowsLangBase_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("start");
        QTest::newRow("Italian") << 0 << QStringLiteral("Impossibile collegarsi");
        QTest::newRow("English") << 1 << QStringLiteral("Unable to connect to phone.");
        QTest::newRow("French") << 2 << QStringLiteral("Impossible de se connecter");
        QTest::newRow("German") << 3 << QStringLiteral("Keine Verbindung");
    }
    void lookupFollowsLangBase()
    {
        QFETCH(int, language);
        QFETCH(QString, start);
        // Each language starts 1000 entries after the one before: German is 3 * 1000 + 1 = 3001,
        // so its key 100 is entry 3101.
        LangBase = language * 1000 + 1;
        QVERIFY2(Txt(100).startsWith(start), qPrintable(Txt(100)));
        QCOMPARE(StringTable::Entry(LangBase + 100), Txt(100));
        QCOMPARE(StringTable::Text(100, StringTable::Language(language)), Txt(100));
    }

    void englishIsTheDefault()
    {
        // 1 * 1000 + 1, the start of English, is what the reset in init leaves.
        QCOMPARE(LangBase, 1001);
        QCOMPARE(Txt(100), QStringLiteral("Unable to connect to phone. If you use a data cable, try to unplug and replug it."));
    }

    void missingKeysShowTheirNumber_data()
    {
        QTest::addColumn<int>("langBase");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent key") << 1001 << 998 << QStringLiteral("[998]");
        QTest::newRow("negative key") << 1001 << -5 << QStringLiteral("[-5]");
        // 4001 is where a language 4 would start, one past German at 3001.
        QTest::newRow("language band past German") << 4001 << 100 << QStringLiteral("[100]");
        QTest::newRow("LangBase never set") << 0 << 0 << QStringLiteral("[0]");
    }
    void missingKeysShowTheirNumber()
    {
        QFETCH(int, langBase);
        QFETCH(int, key);
        QFETCH(QString, shown);
        LangBase = langBase;
        QCOMPARE(Txt(key), shown);
    }

    // Reads every source file for Txt(<number>) and LangBase + <number> and
    // checks that the table holds the key in all four languages.
    void everyKeyUsedInCodeExists()
    {
        const QString srcRoot = TestSupport::sourceFile(QStringLiteral("src"));
        // Only literal numbers are caught: Txt( 367 ) yields 367, while a key held in a constant
        // or variable passes unseen.
        static const QRegularExpression use(QStringLiteral(R"((?:\bTxt\s*\(\s*|\bLangBase\s*\+\s*)(\d+)\b)"));
        QSet<int> used;
        QDirIterator it(srcRoot, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = use.globalMatch(text);
            while (matches.hasNext())
                used.insert(matches.next().captured(1).toInt());
        }
        // Gaps are collected before the verdict, so one failure names them all as key/language:
        // 367/3 is key 367 lacking in German.
        QStringList absent;
        for (int key : std::as_const(used))
            for (int lang = 0; lang < StringTable::LanguageCount; ++lang)
                if (!StringTable::Has(key, StringTable::Language(lang)) || StringTable::Text(key, StringTable::Language(lang)).isEmpty())
                    absent << QStringLiteral("%1/%2").arg(key).arg(lang);
        QVERIFY2(absent.isEmpty(), qPrintable(QStringLiteral("keys used in code but not in all four languages: ") + absent.join(u' ')));
    }

    // Every row of the file has exactly a key and four texts, keys ascend, and
    // no text is empty.
    void fileIsWellFormed()
    {
        QFile file(TestSupport::sourceFile(QStringLiteral("resources/strings.tsv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int previous = -1;
        int lineNo = 0;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            // Counted before the skip, so that messages give the line's true place in the file,
            // comments and blank lines included.
            ++lineNo;
            const QString line = QString::fromUtf8(raw);
            if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(QStringLiteral("key\t")))
                continue;
            // Empty cells are kept by split, so a row with a blank text still has five cells and
            // fails at the emptiness check below.
            const QStringList cells = line.split(u'\t');
            QVERIFY2(cells.size() == 5, qPrintable(QStringLiteral("line %1: %2 cells").arg(lineNo).arg(cells.size())));
            bool ok = false;
            const int key = cells.first().toInt(&ok);
            // Bands are 1000 entries wide: English key 999 is entry 2000, but key 1000 would be
            // 2001, which is French key 0.
            QVERIFY2(ok && key >= 0 && key <= 999, qPrintable(QStringLiteral("line %1: bad key").arg(lineNo)));
            QVERIFY2(key > previous, qPrintable(QStringLiteral("line %1: key %2 out of order or repeated").arg(lineNo).arg(key)));
            previous = key;
            for (int c = 1; c < 5; ++c)
                QVERIFY2(!cells.at(c).isEmpty(), qPrintable(QStringLiteral("line %1: empty text").arg(lineNo)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_StringTable)
#include "tst_string_table.moc"
