// The string table: lookups by language, missing keys, and every key the
// program's code asks for present in all four languages.
#include "core/string_table.h"

#include "test_support.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Each test reads the table through LangBase, a global that Txt() consults, or names a language
// outright to Text(). The slots with a _data twin run once per row, and the column names given to
// addColumn must match the names in QFETCH, type included, or the fetch aborts the test.
class tst_StringTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so a LangBase
    // set by one row does not leak into the next and englishIsTheDefault sees the value the reset
    // leaves.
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
    // Checks three ways to the same text against each other: Txt() by LangBase, Entry() by the
    // summed number, and Text() by explicit language.
    void lookupFollowsLangBase()
    {
        QFETCH(int, language);
        QFETCH(QString, start);
        // Each language starts a thousand after the one before: German, 3, gives 3001, so its text
        // 100 is entry 3101.
        LangBase = language * 1000 + 1;
        // Only the opening words are compared, which keeps the rows short; englishIsTheDefault
        // compares text 100 in full.
        QVERIFY2(Txt(100).startsWith(start), qPrintable(Txt(100)));
        QCOMPARE(StringTable::Entry(LangBase + 100), Txt(100));
        QCOMPARE(StringTable::Text(100, StringTable::Language(language)), Txt(100));
    }

    // A text beside the numbered band follows the language in use as a
    // numbered text does, and is missing outside the four languages.
    void textsBesideTheBandFollowLangBase()
    {
        // A key above BandSize does not fit within one language's stretch of numbers, so it cannot
        // be found simply by adding it to LangBase as text 100 is.
        const int key = StringTable::BandSize + 1;
        QSet<QString> seen;
        for (int language = 0; language < StringTable::LanguageCount; ++language) {
            LangBase = StringTable::BaseOf(language);
            QVERIFY(StringTable::Has(key, StringTable::Language(language)));
            QCOMPARE(Txt(key), StringTable::Text(key, StringTable::Language(language)));
            // The set grows only when a text differs from those before it. A lookup stuck on one
            // language would leave fewer entries than there are languages, and the size check
            // below would fail.
            seen.insert(Txt(key));
        }
        QCOMPARE(seen.size(), StringTable::LanguageCount);
        // One past the last valid language index: the base is well formed but belongs to no
        // language, so the key itself is shown in brackets.
        LangBase = StringTable::BaseOf(StringTable::LanguageCount);
        QCOMPARE(Txt(key), QStringLiteral("[%1]").arg(key));
        // Zero is below the first language's base of 1, so it selects no language either.
        LangBase = 0;
        QCOMPARE(Txt(key), QStringLiteral("[%1]").arg(key));
    }

    void englishIsTheDefault()
    {
        // 1001 is 1 * 1000 + 1, the base of language 1, English.
        QCOMPARE(LangBase, 1001);
        QCOMPARE(Txt(100), QStringLiteral("Unable to connect to phone. If you use a data cable, try to unplug and replug it."));
    }

    void missingKeysShowTheirNumber_data()
    {
        QTest::addColumn<int>("langBase");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        // This row relies on the table having no text 298. If that key is ever given a text,
        // choose another unused one here.
        QTest::newRow("absent key") << 1001 << 298 << QStringLiteral("[298]");
        QTest::newRow("negative key") << 1001 << -5 << QStringLiteral("[-5]");
        // 4001 is 4 * 1000 + 1, the base after German's 3001, so even key 100, present in all four
        // languages, is not found.
        QTest::newRow("language band past German") << 4001 << 100 << QStringLiteral("[100]");
        // Base and key are both zero here, and the result is still the bracketed key rather than
        // an empty string.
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
        // The ampersand marks the accelerator letter and is part of the stored text, so the
        // comparison includes it.
        QTest::newRow("trailing blank") << 357 << QStringLiteral("Voice ");
        QTest::newRow("leading blank") << 238 << QStringLiteral(" messages");
        QTest::newRow("both blanks") << 375 << QStringLiteral(" hours ");
        QTest::newRow("about") << 772 << QStringLiteral("&About ");
        QTest::newRow("status") << 78 << QStringLiteral("Not connected");
        QTest::newRow("wait") << 363 << QStringLiteral("Communication with phone...");
        QTest::newRow("call progress") << 802 << QStringLiteral("NO DIALTONE");
        // Text() returns "$P" untouched; filling it in is left to whoever shows the question.
        QTest::newRow("question with line breaks")
            << 833 << QStringLiteral("International prefix ($P) will be added to valid numbers,\nand the 0 will be removed from mobile numbers.\nProceed?");
    }
    void englishTexts()
    {
        QFETCH(int, key);
        QFETCH(QString, english);
        // The language is passed explicitly, so the result does not depend on LangBase.
        QCOMPARE(StringTable::Text(key, StringTable::English), english);
    }

    // What code composes from the texts must work in every language: the
    // same blanks at either end, the same number of accelerators, "$P" kept,
    // and text 821 losing exactly its three-character number suffix.
    void languagesKeepTheShape()
    {
        // Faults are gathered as "key/language reason" and reported together at the end, so one
        // run lists them all instead of stopping at the first. "821/3 blanks" would mean text 821
        // in German.
        QStringList wrong;
        for (int key : StringTable::Keys()) {
            const QString en = StringTable::Text(key, StringTable::English);
            for (int lang = 0; lang < StringTable::LanguageCount; ++lang) {
                const QString t = StringTable::Text(key, StringTable::Language(lang));
                // Compares whether a blank is there, not how many: a text with two leading blanks
                // matches an English one with a single blank.
                if (t.startsWith(u' ') != en.startsWith(u' ') || t.endsWith(u' ') != en.endsWith(u' '))
                    wrong << QStringLiteral("%1/%2 blanks").arg(key).arg(lang);
                // Counts every ampersand, so a doubled one, which Qt shows as a literal "&",
                // counts as two and must be doubled in each translation too.
                if (t.count(u'&') != en.count(u'&'))
                    wrong << QStringLiteral("%1/%2 accelerator").arg(key).arg(lang);
                // The check runs one way: a translation must keep the "$P" of the English text,
                // but one that has it where English does not is not reported.
                if (en.contains(QStringLiteral("$P")) && !t.contains(QStringLiteral("$P")))
                    wrong << QStringLiteral("%1/%2 $P").arg(key).arg(lang);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
        // Dropping three characters must leave the bare English name. A suffix of another length
        // would leave a stray blank or cut into the last word.
        QCOMPARE(StringTable::Text(821, StringTable::English).chopped(3), QStringLiteral("Custom ringtone"));
        for (int lang = 0; lang < StringTable::LanguageCount; ++lang) {
            // Translations have no fixed expected wording here, so the shortened text is only
            // required to end without a blank and to keep more than five characters.
            const QString shortened = StringTable::Text(821, StringTable::Language(lang)).chopped(3);
            QVERIFY2(!shortened.endsWith(u' ') && shortened.size() > 5, qPrintable(shortened));
        }
    }

    // A count of one reads in the singular, in every language, and any
    // other count in the plural: "%1 of the %2 ... were not ...".
    void countsInTheirNumber_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("many");
        QTest::addColumn<int>("one");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        using L = StringTable::Language;
        // Keeps the cells in the order of the columns above. The language goes in as an int
        // because the column was declared int and Qt Test asserts on a cell of another type.
        const auto row = [](const char *name, L language, int many, int one, int count, int total, const QString &text) {
            QTest::newRow(name) << int(language) << many << one << count << total << text;
        };
        // This row and the next pass the same two keys and differ only in the count, so the change
        // from singular to plural can come from nothing else.
        row("IT messages, one", L::Italian, 1026, 1712, 1, 5, QStringLiteral("1 messaggio su 5 non è stato spostato."));
        row("IT messages, two", L::Italian, 1026, 1712, 2, 5, QStringLiteral("2 dei 5 messaggi non sono stati spostati."));
        row("EN messages, one", L::English, 1026, 1712, 1, 5, QStringLiteral("1 message of 5 was not moved."));
        row("EN messages, two", L::English, 1026, 1712, 2, 5, QStringLiteral("2 of the 5 messages were not moved."));
        row("FR messages, one", L::French, 1026, 1712, 1, 5, QStringLiteral("1 message sur 5 n'a pas été déplacé."));
        row("DE messages, one", L::German, 1026, 1712, 1, 5, QStringLiteral("1 Nachricht von 5 wurde nicht verschoben."));
        // Here the total is one as well, and the sentence still reads "1 of 1" in the singular
        // form.
        row("IT entries, one of one", L::Italian, 902, 1713, 1, 1, QStringLiteral("1 voce su 1 non è stata spostata."));
        row("EN entries, one of one", L::English, 902, 1713, 1, 1, QStringLiteral("1 entry of 1 was not moved."));
        row("FR entries, one of one", L::French, 902, 1713, 1, 1, QStringLiteral("1 entrée sur 1 n'a pas été déplacée."));
        // Count and total are equal but above one, so the plural is expected: the form follows the
        // count, not whether everything failed.
        row("FR entries, three of three", L::French, 902, 1713, 3, 3, QStringLiteral("3 des 3 entrées n'ont pas été déplacées."));
        row("DE entries, one of one", L::German, 902, 1713, 1, 1, QStringLiteral("1 Eintrag von 1 wurde nicht verschoben."));
        row("EN entries copied, one", L::English, 901, 1714, 1, 2, QStringLiteral("1 entry of 2 was not copied."));
        row("EN messages deleted, one", L::English, 900, 1715, 1, 3, QStringLiteral("1 message of 3 was not deleted: the phone keeps it."));
        row("DE entries deleted, one", L::German, 773, 1716, 1, 3, QStringLiteral("1 Eintrag von 3 wurde nicht gelöscht: Das Telefon behält ihn."));
        row("IT contacts deleted, one", L::Italian, 966, 1717, 1, 2, QStringLiteral("1 contatto su 2 non è stato cancellato: il telefono lo conserva."));
    }
    void countsInTheirNumber()
    {
        QFETCH(int, language);
        QFETCH(int, many);
        QFETCH(int, one);
        QFETCH(int, count);
        QFETCH(int, total);
        QFETCH(QString, text);
        // CountOfTotal takes no language, so LangBase has to be set before the call.
        LangBase = StringTable::BaseOf(language);
        QCOMPARE(StringTable::CountOfTotal(many, one, count, total), text);
    }

    // Slots named inside a sentence: the rest counted without a period, so
    // the sentence goes on.
    void itemsNamedInASentence_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("Italian") << 0 << QStringLiteral("Il telefono ha rifiutato di leggere le posizioni 21, 22, 23 e altre 2 "
                                                        "della rubrica indirizzi: non si sa che cosa contengano.");
        QTest::newRow("English") << 1 << QStringLiteral("The phone refused to read slots 21, 22, 23 and 2 more of the address "
                                                        "book: what they hold is not known.");
        QTest::newRow("French") << 2 << QStringLiteral("Le téléphone a refusé de lire les emplacements 21, 22, 23 et 2 autres "
                                                       "du carnet d'adresses : on ne sait pas ce qu'ils contiennent.");
        QTest::newRow("German") << 3 << QStringLiteral("Das Telefon hat das Lesen der Plätze 21, 22, 23 und 2 weiterer des "
                                                       "Adressbuchs abgelehnt: Was sie enthalten, ist nicht bekannt.");
    }
    void itemsNamedInASentence()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        LangBase = StringTable::BaseOf(language);
        // Five slots with a limit of three: 21, 22 and 23 are named and 5 - 3 = 2 are counted as
        // the rest.
        const QStringList slots5{"21", "22", "23", "24", "25"};
        QCOMPARE(Txt(1424).arg(StringTable::ListedInline(slots5, 3)), text);
        // With a limit equal to the number of items nothing is left to count, so the list ends at
        // 25 without any "more" wording. The expected string is therefore the same in all four
        // languages.
        QCOMPARE(StringTable::ListedInline(slots5, 5), QStringLiteral("21, 22, 23, 24, 25"));
    }

    // The words of a Cancel that came too late: a deletion says the phone
    // deleted it (German with its object), a move that it was moved.
    void tooLateCancelSaysWhatWasDone_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("deleted, DE") << 1380 << 3 << QStringLiteral("Ihr Abbruch kam zu spät: Das Telefon hatte es bereits gelöscht.");
        // The Italian text has a typographic apostrophe in its first word; frenchApostrophesOneWay
        // looks at the French texts alone, so it does not object.
        QTest::newRow("moved, IT") << 1711 << 0 << QStringLiteral("L’annullamento è arrivato troppo tardi: il messaggio era già stato spostato.");
        QTest::newRow("moved, EN") << 1711 << 1 << QStringLiteral("Your Cancel came too late: the message was moved already.");
        QTest::newRow("moved, FR") << 1711 << 2 << QStringLiteral("Votre annulation est arrivée trop tard : le message avait déjà été déplacé.");
        QTest::newRow("moved, DE") << 1711 << 3 << QStringLiteral("Ihr Abbruch kam zu spät: Die Nachricht war bereits verschoben.");
    }
    void tooLateCancelSaysWhatWasDone()
    {
        QFETCH(int, key);
        QFETCH(int, language);
        QFETCH(QString, text);
        QCOMPARE(StringTable::Text(key, StringTable::Language(language)), text);
    }

    // The French texts write their apostrophes one way, the straight one,
    // as most of them always did: one message never sets "l'agenda" beside
    // "l’entrée".
    void frenchApostrophesOneWay()
    {
        QStringList typographic;
        // Counts texts holding at least one straight apostrophe, not the apostrophes themselves.
        int straight = 0;
        for (int key : StringTable::Keys()) {
            const QString fr = StringTable::Text(key, StringTable::French);
            // U+2019 is the right single quotation mark and U+02BC the modifier letter apostrophe;
            // both look like an apostrophe on screen but differ from the straight one in the data.
            if (fr.contains(u'\u2019') || fr.contains(u'\u02bc'))
                typographic << QString::number(key);
            straight += fr.contains(u'\'') ? 1 : 0;
        }
        QVERIFY2(typographic.isEmpty(), qPrintable(typographic.join(u' ')));
        // Guards against an empty pass: with no keys, or with French texts that came out blank,
        // the list above would be empty too.
        QVERIFY(straight > 200);
    }

    // A row of the table file is one line, so a line break inside a text has to be written there
    // as an escape. Text 833 must come back with two real breaks and no backslash left over.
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
        // The leading word boundary keeps out longer names that merely end in Txt or LangBase, and
        // the captured digits are the key: "LangBase + 100" gives 100. Only literal numbers match,
        // so keys held in variables or passed to other functions, such as CountOfTotal, are not
        // collected. Matches inside comments and strings count too.
        static const QRegularExpression use(QStringLiteral(R"((?:\bTxt\s*\(\s*|\bLangBase\s*\+\s*)(\d+)\b)"));
        // A set, because many keys are used in more than one place and need checking once.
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
        // Has() is asked along with isEmpty() because a missing key yields its number in brackets,
        // which is not empty and would pass the second test alone.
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
        // Starts below zero so that key 0 is accepted as the first key.
        int previous = -1;
        // Counted before any line is skipped, so the number in a failure message is the line's
        // place in the file, comments and heading included.
        int lineNo = 0;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            ++lineNo;
            const QString line = QString::fromUtf8(raw);
            // The empty piece that split() yields after a final newline is skipped here as well.
            if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(QStringLiteral("key\t")))
                continue;
            // split() keeps empty cells, so a row with a blank text still has five cells and is
            // caught by the loop below, not by the count.
            const QStringList cells = line.split(u'\t');
            QVERIFY2(cells.size() == 5, qPrintable(QStringLiteral("line %1: %2 cells").arg(lineNo).arg(cells.size())));
            bool ok = false;
            const int key = cells.first().toInt(&ok);
            QVERIFY2(ok && key >= 0 && key <= StringTable::LastKey, qPrintable(QStringLiteral("line %1: bad key").arg(lineNo)));
            // Strictly greater, so a repeated key fails just as one out of order does.
            QVERIFY2(key > previous, qPrintable(QStringLiteral("line %1: key %2 out of order or repeated").arg(lineNo).arg(key)));
            previous = key;
            for (int c = 1; c < 5; ++c)
                QVERIFY2(!cells.at(c).isEmpty(), qPrintable(QStringLiteral("line %1: empty text").arg(lineNo)));
        }
    }
};

// Runs on a QCoreApplication, so the tests need no display. The moc include after it is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_StringTable)
#include "tst_string_table.moc"
