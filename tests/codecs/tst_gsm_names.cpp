// Names in the GSM character set: the standard GSM 03.38 alphabet and its
// extension table, both ways, so that a name read from the phone and
// written back gives the phone the codes it had.
#include "codecs/gsm_names.h"

#include <QTest>

namespace {

// Makes a name as the phone sends it, with one character per code. Letters can be given as
// character literals because the basic Latin letters have the same numbers in GSM and ASCII.
QString codes(std::initializer_list<int> list)
{
    QString s;
    for (int c : list)
        s.append(QChar(char16_t(c)));
    return s;
}

} // namespace

class tst_gsm_names : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("name");
        // Codes 11 and 12 are separate letters here. The alphabet in Modulo1 shows Ø for both, so
        // the two tables can't stand in for each other.
        QTest::newRow("ø is 12, Ø is 11, å is 15") << codes({'S', 12, 'r', 'e', 'n', ' ', 11, 'd', 'e', 'g', 15, 'r', 'd'})
                                                  << QString::fromUtf8("Søren Ødegård");
        QTest::newRow("Greek capitals") << codes({16, 18, 19, 20, 21, 22, 23, 24, 25, 26})
                                        << QString::fromUtf8("ΔΦΓΛΩΠΨΣΘΞ");
        QTest::newRow("96 is ¿, 64 is ¡") << codes({96, 64}) << QString::fromUtf8("¿¡");
        QTest::newRow("@ £ $ ¥ è é") << codes({0, 1, 2, 3, 4, 5}) << QString::fromUtf8("@£$¥èé");
        QTest::newRow("every extension character")
            << codes({27, 0x65, 27, 0x3C, 27, 0x3E, 27, 0x28, 27, 0x29, 27, 0x2F, 27, 0x14, 27, 0x3D, 27, 0x40})
            << QString::fromUtf8("€[]{}\\^~|");
        // The escape is dropped and the next code is read from the main alphabet, so no letter of
        // the name is lost.
        QTest::newRow("escape before an unknown code: the code's own character") << codes({27, 'A', 'b'}) << QStringLiteral("Ab");
        QTest::newRow("escape at the end reads as nothing") << codes({'A', 27}) << QStringLiteral("A");
        // Values above 127 can't be GSM codes, so they pass through unchanged. é stays é here,
        // although its own code is 5.
        QTest::newRow("a character above 127 stays") << QString::fromUtf8("Zé") << QString::fromUtf8("Zé");
        QTest::newRow("code 128 stays") << codes({'A', 128}) << codes({'A', 0x80});
        QTest::newRow("a character beyond Latin-1 stays") << codes({'A', 0x0416}) << QString::fromUtf8("AЖ");
        QTest::newRow("escape before a character above 127: the character") << codes({27, 0xE9, 27, 128})
                                                                            << codes({0xE9, 0x80});
        QTest::newRow("empty") << QString() << QString();
    }
    void decode()
    {
        QFETCH(QString, sent);
        QFETCH(QString, name);
        QCOMPARE(GsmNames::decode(sent), name);
    }

    // The expected list has one code for a character of the main alphabet, two for an extension
    // character (the escape first) and none for a character that can't be written.
    void codesOf_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("letter") << "a" << QList<int>{97};
        QTest::newRow("ø") << QString::fromUtf8("ø") << QList<int>{12};
        QTest::newRow("Ø") << QString::fromUtf8("Ø") << QList<int>{11};
        QTest::newRow("Δ") << QString::fromUtf8("Δ") << QList<int>{16};
        QTest::newRow("Ξ") << QString::fromUtf8("Ξ") << QList<int>{26};
        QTest::newRow("¿") << QString::fromUtf8("¿") << QList<int>{96};
        QTest::newRow("€") << QString::fromUtf8("€") << QList<int>{27, 0x65};
        QTest::newRow("backslash") << "\\" << QList<int>{27, 0x2F};
        QTest::newRow("|") << "|" << QList<int>{27, 0x40};
        // Code 27 introduces a pair and stands for no character, so U+001B must not be written as
        // a code by itself.
        QTest::newRow("the escape itself has none") << QString(QChar(27)) << QList<int>{};
        QTest::newRow("¨ has none") << QString::fromUtf8("¨") << QList<int>{};
        QTest::newRow("Greek small letter has none") << QString::fromUtf8("α") << QList<int>{};
        QTest::newRow("Cyrillic has none") << QString::fromUtf8("И") << QList<int>{};
    }
    void codesOf()
    {
        QFETCH(QString, character);
        QFETCH(QList<int>, expected);
        const GsmNames::Codes c = GsmNames::codesOf(character.at(0));
        QList<int> got;
        // Only the first count entries are compared. When the count is 0, the list stays empty and
        // matches the rows without codes.
        for (int i = 0; i < c.count; ++i)
            got << c.code[size_t(i)];
        QCOMPARE(got, expected);
    }

    // Every code and every extension character comes back as it went.
    void everyCodeRoundTrips()
    {
        for (int code = 0; code < 128; ++code) {
            // A lone escape decodes to an empty string, so at(0) below would have no character to
            // read.
            if (code == GsmNames::Escape)
                continue;
            const QChar c = GsmNames::decode(codes({code})).at(0);
            const GsmNames::Codes back = GsmNames::codesOf(c);
            // A count of 1 and the same code for every character also prove that no two codes
            // share a character. If they did, one of them would come back as the other and a name
            // would change on being written back.
            QCOMPARE(back.count, 1);
            QCOMPARE(back.code[0], code);
        }
        // Walking the table itself means that a new extension entry is tested in both directions
        // without a new row.
        for (const GsmNames::Extension &e : GsmNames::kExtensions) {
            const GsmNames::Codes back = GsmNames::codesOf(QChar(e.shown));
            QCOMPARE(back.count, 2);
            QCOMPARE(back.code[0], GsmNames::Escape);
            QCOMPARE(back.code[1], e.code);
            QCOMPARE(GsmNames::decode(codes({27, e.code})), QString(QChar(e.shown)));
        }
    }

    void holds()
    {
        // The name mixes main alphabet, extension and Greek capitals, and all of them have codes.
        // An empty name is accepted as well, having no character that fails.
        QVERIFY(GsmNames::holds(QString::fromUtf8("Søren €[x] ΔΦ")));
        QVERIFY(GsmNames::holds(QString()));
        // One character without a code is enough to refuse the name: ë here, and the small Greek
        // letters in the next line.
        QVERIFY(!GsmNames::holds(QString::fromUtf8("Zoë")));
        QVERIFY(!GsmNames::holds(QString::fromUtf8("Νίκος")));
    }
};

QTEST_GUILESS_MAIN(tst_gsm_names)
#include "tst_gsm_names.moc"
