// The one reader of vCard and vCalendar content lines: line ends of every
// kind, folded lines (a blank or a tab, kept or dropped by the card's
// VERSION), quoted-printable values with soft line breaks decoded by their
// CHARSET, parameters in their 2.1 and 3.0 forms, TEXT escapes, and the
// writer's folding at 75 octets.

#include "codecs/content_lines.h"

#include <QTest>

class tst_content_lines : public QObject
{
    Q_OBJECT

private slots:
    void unfold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("every line end, 3.0 folding")
            << "VERSION:3.0\r\nA:1\r\n B\r\n\tC\nD;X=\"a:b\";HOME:v\rE:e"
            << QStringList{"VERSION:3.0", "A:1BC", "D;X=\"a:b\";HOME:v", "E:e"};
        QTest::newRow("2.1 folding keeps the blank and the tab")
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nORG:Very Long\r\n Company\r\n\tS.p.A.\r\nEND:VCARD\r\n"
            << QStringList{"BEGIN:VCARD", "VERSION:2.1", "ORG:Very Long Company\tS.p.A.", "END:VCARD"};
        QTest::newRow("each card its own version")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\n B\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:C\r\n D\r\nEND:VCARD\r\n"
            << QStringList{"BEGIN:VCARD", "VERSION:3.0", "FN:AB", "END:VCARD", "BEGIN:VCARD", "FN:C D", "END:VCARD"};
        QTest::newRow("soft line breaks")
            << "VERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Lo=C3=AFc Jean-=\r\n Baptiste;Fran=C3=A7ois\r\nTEL:1"
            << QStringList{"VERSION:2.1", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Lo=C3=AFc Jean- Baptiste;Fran=C3=A7ois",
                           "TEL:1"};
        QTest::newRow("a plain value ending in =") << "NOTE:2+2=\r\nTEL:4" << QStringList{"NOTE:2+2=", "TEL:4"};
        QTest::newRow("empty lines dropped") << "\r\n\r\nA:1\r\n\r\n" << QStringList{"A:1"};
    }
    void unfold()
    {
        QFETCH(QString, text);
        QTEST(ContentLines::unfold(text), "lines");
    }

    void physicalLineLimit()
    {
        const QString text = QStringLiteral("A:1\r\n 2\r\nB:3\r\nC:4\r\n");
        QCOMPARE(ContentLines::unfold(text, 2), QStringList{"A:1 2"});
        QCOMPARE(ContentLines::unfold(text, 3), (QStringList{"A:1 2", "B:3"}));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("value");
        QTest::newRow("2.1 parameters") << "TEL;HOME;VOICE:+39" << "TEL" << QStringList{"HOME", "VOICE"} << "+39";
        QTest::newRow("3.0 parameters") << "tel;type=cell,voice:+39" << "TEL" << QStringList{"CELL", "VOICE"} << "+39";
        QTest::newRow("group and quotes") << "item1.EMAIL;X=\"a:b\";type=INTERNET:x@y" << "EMAIL" << QStringList{"INTERNET"}
                                          << "x@y";
        QTest::newRow("quoted-printable UTF-8")
            << "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Hans" << "N" << QStringList{} << "Müller;Hans";
        QTest::newRow("quoted-printable without charset") << "FN;ENCODING=QUOTED-PRINTABLE:Caf=C3=A8" << "FN"
                                                          << QStringList{} << "Cafè";
        QTest::newRow("bare quoted-printable, 8-bit")
            << "FN;QUOTED-PRINTABLE:Caf=E8 =3D" << "FN" << QStringList{} << "Cafè =";
        QTest::newRow("quoted-printable of another charset")
            << "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:=C3=A8" << "FN" << QStringList{} << "Ã¨";
        QTest::newRow("escapes stay") << "NOTE:a\\,b\\;c\\nd" << "NOTE" << QStringList{} << "a\\,b\\;c\\nd";
    }
    void parse()
    {
        QFETCH(QString, line);
        const auto parsed = ContentLines::parse(line);
        QVERIFY(parsed);
        QTEST(parsed->name, "name");
        QStringList got = parsed->types();
        got.removeAll(QStringLiteral("QUOTED-PRINTABLE"));
        QTEST(got, "types");
        QTEST(parsed->value, "value");
    }

    void notALine()
    {
        QVERIFY(!ContentLines::parse(QStringLiteral("no colon here")));
        QVERIFY(!ContentLines::parse(QStringLiteral(":value")));
    }

    void escapes()
    {
        const QString text = QStringLiteral("a,b;c\\d\r\ne");
        QCOMPARE(ContentLines::escapeText(text), QStringLiteral("a\\,b\\;c\\\\d\\ne"));
        QCOMPARE(ContentLines::unescapeText(ContentLines::escapeText(text)), QStringLiteral("a,b;c\\d\ne"));
        QCOMPARE(ContentLines::splitValue(QStringLiteral("a\\;b;c;"), u';'), (QStringList{"a;b", "c", ""}));
        QCOMPARE(ContentLines::splitValue(QStringLiteral("D'Amico\\, Jr.;Anna"), u';'),
                 (QStringList{"D'Amico, Jr.", "Anna"}));
    }

    // Folding at 75 octets, never inside a character; a 3.0 card unfolds to
    // the line it was.
    void foldRoundTrip()
    {
        const QString long_ = QStringLiteral("SUMMARY:") + QString(100, QChar(0x00e8));
        const QString folded = ContentLines::fold(long_);
        for (const QString &l : folded.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            QVERIFY(l.toUtf8().size() <= 75);
        QCOMPARE(ContentLines::unfold(QStringLiteral("VERSION:3.0\r\n") + folded),
                 (QStringList{QStringLiteral("VERSION:3.0"), long_}));
    }
};

QTEST_GUILESS_MAIN(tst_content_lines)
#include "tst_content_lines.moc"
