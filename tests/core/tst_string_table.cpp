// The string table: lookups by language, missing keys, and every key the
// program's code asks for present in all four languages.
#include "core/string_table.h"

#include "test_support.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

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
        LangBase = language * 1000 + 1;
        QVERIFY2(Txt(100).startsWith(start), qPrintable(Txt(100)));
        QCOMPARE(StringTable::Entry(LangBase + 100), Txt(100));
        QCOMPARE(StringTable::Text(100, StringTable::Language(language)), Txt(100));
    }

    // A text beside the numbered band follows the language in use as a
    // numbered text does, and is missing outside the four languages.
    void textsBesideTheBandFollowLangBase()
    {
        const int key = StringTable::BandSize + 1;
        QSet<QString> seen;
        for (int language = 0; language < StringTable::LanguageCount; ++language) {
            LangBase = StringTable::BaseOf(language);
            QVERIFY(StringTable::Has(key, StringTable::Language(language)));
            QCOMPARE(Txt(key), StringTable::Text(key, StringTable::Language(language)));
            seen.insert(Txt(key));
        }
        QCOMPARE(seen.size(), StringTable::LanguageCount);
        LangBase = StringTable::BaseOf(StringTable::LanguageCount);
        QCOMPARE(Txt(key), QStringLiteral("[%1]").arg(key));
        LangBase = 0;
        QCOMPARE(Txt(key), QStringLiteral("[%1]").arg(key));
    }

    void englishIsTheDefault()
    {
        QCOMPARE(LangBase, 1001);
        QCOMPARE(Txt(100), QStringLiteral("Unable to connect to phone. If you use a data cable, try to unplug and replug it."));
    }

    void missingKeysShowTheirNumber_data()
    {
        QTest::addColumn<int>("langBase");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent key") << 1001 << 298 << QStringLiteral("[298]");
        QTest::newRow("negative key") << 1001 << -5 << QStringLiteral("[-5]");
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

    // English texts exactly as the program shows them, its blanks included.
    void englishTexts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("english");
        QTest::newRow("typo mended") << 346 << QStringLiteral("External (battery not present)");
        QTest::newRow("typo mended 2") << 355 << QStringLiteral("Bar all incoming calls");
        QTest::newRow("plural mended") << 726 << QStringLiteral("In&formation");
        QTest::newRow("trailing blank") << 357 << QStringLiteral("Voice ");
        QTest::newRow("leading blank") << 238 << QStringLiteral(" messages");
        QTest::newRow("both blanks") << 375 << QStringLiteral(" hours ");
        QTest::newRow("about") << 772 << QStringLiteral("&About ");
        QTest::newRow("status") << 78 << QStringLiteral("Not connected");
        QTest::newRow("wait") << 363 << QStringLiteral("Communication with phone...");
        QTest::newRow("call progress") << 802 << QStringLiteral("NO DIALTONE");
        QTest::newRow("question with line breaks")
            << 833 << QStringLiteral("International prefix ($P) will be added to valid numbers,\nand the 0 will be removed from mobile numbers.\nProceed?");
    }
    void englishTexts()
    {
        QFETCH(int, key);
        QFETCH(QString, english);
        QCOMPARE(StringTable::Text(key, StringTable::English), english);
    }

    // What code composes from the texts must work in every language: the
    // same blanks at either end, the same number of accelerators, "$P" kept,
    // and text 821 losing exactly its three-character number suffix.
    void languagesKeepTheShape()
    {
        QStringList wrong;
        for (int key : StringTable::Keys()) {
            const QString en = StringTable::Text(key, StringTable::English);
            for (int lang = 0; lang < StringTable::LanguageCount; ++lang) {
                const QString t = StringTable::Text(key, StringTable::Language(lang));
                if (t.startsWith(u' ') != en.startsWith(u' ') || t.endsWith(u' ') != en.endsWith(u' '))
                    wrong << QStringLiteral("%1/%2 blanks").arg(key).arg(lang);
                if (t.count(u'&') != en.count(u'&'))
                    wrong << QStringLiteral("%1/%2 accelerator").arg(key).arg(lang);
                if (en.contains(QStringLiteral("$P")) && !t.contains(QStringLiteral("$P")))
                    wrong << QStringLiteral("%1/%2 $P").arg(key).arg(lang);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
        QCOMPARE(StringTable::Text(821, StringTable::English).chopped(3), QStringLiteral("Custom ringtone"));
        for (int lang = 0; lang < StringTable::LanguageCount; ++lang) {
            const QString shortened = StringTable::Text(821, StringTable::Language(lang)).chopped(3);
            QVERIFY2(!shortened.endsWith(u' ') && shortened.size() > 5, qPrintable(shortened));
        }
    }

    void escapesInCells()
    {
        const QString text = StringTable::Text(833, StringTable::Italian);
        QCOMPARE(text.count(u'\n'), 2);
        QVERIFY(!text.contains(u'\\'));
    }

    // Reads every source file for Txt(<number>) and LangBase + <number> and
    // checks that the table holds the key in all four languages.
    void everyKeyUsedInCodeExists()
    {
        const QString srcRoot = TestSupport::sourceFile(QStringLiteral("src"));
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
            ++lineNo;
            const QString line = QString::fromUtf8(raw);
            if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(QStringLiteral("key\t")))
                continue;
            const QStringList cells = line.split(u'\t');
            QVERIFY2(cells.size() == 5, qPrintable(QStringLiteral("line %1: %2 cells").arg(lineNo).arg(cells.size())));
            bool ok = false;
            const int key = cells.first().toInt(&ok);
            QVERIFY2(ok && key >= 0 && key <= StringTable::LastKey, qPrintable(QStringLiteral("line %1: bad key").arg(lineNo)));
            QVERIFY2(key > previous, qPrintable(QStringLiteral("line %1: key %2 out of order or repeated").arg(lineNo).arg(key)));
            previous = key;
            for (int c = 1; c < 5; ++c)
                QVERIFY2(!cells.at(c).isEmpty(), qPrintable(QStringLiteral("line %1: empty text").arg(lineNo)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_StringTable)
#include "tst_string_table.moc"
