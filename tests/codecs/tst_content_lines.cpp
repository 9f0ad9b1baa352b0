// The one reader of vCard and vCalendar content lines: line ends of every
// kind, folded lines (a blank or a tab, kept or dropped by the card's
// VERSION), quoted-printable values with soft line breaks (an encoded "="
// at the end is none), values decoded by their CHARSET (ISO-8859-2,
// KOI8-R, windows-1251 ...) and base64, and what cannot be decoded named;
// parameters in their 2.1 and 3.0 forms, the cards of a text, TEXT
// escapes, and the writer's folding at 75 octets.

#include "codecs/content_lines.h"
#include "platform/cp1252.h"
#include "linear_time.h"

#include <QTest>

#include <algorithm>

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
        QTest::newRow("an encoded = at the end") << "NOTE;ENCODING=QUOTED-PRINTABLE:2+2=3D\r\nTEL:4"
                                                 << QStringList{"NOTE;ENCODING=QUOTED-PRINTABLE:2+2=3D", "TEL:4"};
        QTest::newRow("empty lines dropped") << "\r\n\r\nA:1\r\n\r\n" << QStringList{"A:1"};
    }
    void unfold()
    {
        QFETCH(QString, text);
        QTEST(ContentLines::unfold(text), "lines");
    }

    // A file is read a piece at a time: each physical line fed in pieces of
    // one, two, three or seven characters, cut anywhere, unfolds as the
    // whole text does (the texts of unfold_data).
    void unfoldingInPieces_data() { unfold_data(); }
    void unfoldingInPieces()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QString normal = text;
        normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        for (const int size : {1, 2, 3, 7}) {
            ContentLines::Unfolder unfolder;
            QStringList read;
            for (const QString &physical : normal.split(u'\n')) {
                if (physical.isEmpty())
                    unfolder.feed(physical, true);
                for (qsizetype at = 0; at < physical.size(); at += size)
                    unfolder.feed(QStringView(physical).mid(at, size), at + size >= physical.size());
                read += unfolder.take();
            }
            unfolder.finish();
            read += unfolder.take();
            QCOMPARE(read, lines);
        }
    }

    // The pictures of a card (Apple's folded base64, Android's 2.1 base64
    // that a blank line ends, a vCard 4.0 data: URI, a 2.1 value on one long
    // line, a logo) are passed over as they come: the line stays with no
    // value, what follows is read as ever, and each value is counted once.
    void picturesPassedOver_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QString base64 = QStringLiteral("/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAAEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEB");
        QTest::newRow("Apple 3.0, folded")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + base64 + "\r\n " + base64 + "\r\n "
                   + base64 + "\r\nTEL;type=CELL:+39333\r\nEND:VCARD\r\n"
            << QStringList{"BEGIN:VCARD", "VERSION:3.0", "PHOTO;ENCODING=b;TYPE=JPEG:", "TEL;type=CELL:+39333", "END:VCARD"};
        QTest::newRow("Android 2.1, a blank line ends it")
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nPHOTO;ENCODING=BASE64;JPEG:" + base64 + "\r\n " + base64 + "\r\n "
                   + base64 + "\r\n\r\nNOTE:x\r\nEND:VCARD\r\n"
            << QStringList{"BEGIN:VCARD", "VERSION:2.1", "PHOTO;ENCODING=BASE64;JPEG:", "NOTE:x", "END:VCARD"};
        QTest::newRow("4.0 data: URI")
            << "BEGIN:VCARD\nVERSION:4.0\nitem1.PHOTO:data:image/jpeg;base64," + base64 + "\n " + base64
                   + "\nFN:A\nEND:VCARD\n"
            << QStringList{"BEGIN:VCARD", "VERSION:4.0", "item1.PHOTO:", "FN:A", "END:VCARD"};
        QTest::newRow("one long 2.1 line, a logo")
            << "BEGIN:VCARD\rLOGO;TYPE=GIF;ENCODING=BASE64:" + base64.repeated(50) + "\rN:A\rEND:VCARD"
            << QStringList{"BEGIN:VCARD", "LOGO;TYPE=GIF;ENCODING=BASE64:", "N:A", "END:VCARD"};
    }
    void picturesPassedOver()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        ContentLines::Unfolder unfolder({QStringLiteral("PHOTO"), QStringLiteral("LOGO")});
        QString normal = text;
        normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        qsizetype held = 0;
        for (const QString &physical : normal.split(u'\n')) {
            // In pieces of 16 characters, as a file comes.
            if (physical.isEmpty())
                unfolder.feed(physical, true);
            for (qsizetype at = 0; at < physical.size(); at += 16) {
                unfolder.feed(QStringView(physical).mid(at, 16), at + 16 >= physical.size());
                held = std::max(held, unfolder.pending());
            }
        }
        unfolder.finish();
        QCOMPARE(unfolder.take(), lines);
        QCOMPARE(unfolder.passedOver(QStringLiteral("PHOTO")) + unfolder.passedOver(QStringLiteral("LOGO")), 1);
        QVERIFY2(held < 64, qPrintable(QString::number(held)));
    }

    // What a reader of another program's file holds (Holding): a value no
    // field takes up to its first characters, the rest passed over as it
    // comes, a quoted-printable one over its soft line breaks too (a line
    // after one is still the value's, whatever it looks like); a value held
    // whole, up to its bound, else marked too long, its value passed over;
    // a head that never ends, cut to its name.
    void valuesHeldAsFarAsTheyAreTaken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<bool>>("overLong");
        const QString longNote = QString(30, u'n');
        QTest::newRow("a note, its beginning")
            << "BEGIN:VCARD\nNOTE:" + longNote + "\nTEL:1\nEND:VCARD"
            << QStringList{"BEGIN:VCARD", "NOTE:nnnnnnnnnn", "TEL:1", "END:VCARD"} << QList<bool>{false, false, false, false};
        QTest::newRow("a quoted-printable note over soft breaks")
            << "NOTE;ENCODING=QUOTED-PRINTABLE:" + longNote + "=\nTEL:2=\nTEL:3=0D=0A=\n" + longNote + "\nTEL:1"
            << QStringList{"NOTE;ENCODING=QUOTED-PRINTABLE:nnnnnnnnnn", "TEL:1"} << QList<bool>{false, false};
        QTest::newRow("a number of its bound, and one longer")
            << "TEL:" + QString(36, u'1') + "\nTEL:" + QString(37, u'1') + "\nTEL:1"
            << QStringList{"TEL:" + QString(36, u'1'), "TEL:", "TEL:1"} << QList<bool>{false, true, false};
        QTest::newRow("a number folded past its bound")
            << "TEL:" + QString(30, u'1') + "\n " + QString(30, u'1') + "\nTEL:1"
            << QStringList{"TEL:", "TEL:1"} << QList<bool>{true, false};
        QTest::newRow("a head that never ends")
            << "TEL;TYPE=" + QString(50, u'x') + "\nX-A;B=" + QString(50, u'x') + "\nTEL:1"
            << QStringList{"TEL:", "X-A:", "TEL:1"} << QList<bool>{true, false, false};
    }
    void valuesHeldAsFarAsTheyAreTaken()
    {
        QFETCH(QString, text);
        ContentLines::Unfolder unfolder(ContentLines::Holding{{}, {QStringLiteral("TEL"), QStringLiteral("BEGIN"), QStringLiteral("END")}, 40, 10});
        for (const QString &physical : text.split(u'\n')) {
            // In pieces of 7 characters, as a file comes.
            for (qsizetype at = 0; at < physical.size(); at += 7)
                unfolder.feed(QStringView(physical).mid(at, 7), at + 7 >= physical.size());
        }
        unfolder.finish();
        QList<bool> overLong;
        QTEST(unfolder.take(&overLong), "lines");
        QTEST(overLong, "overLong");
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
        // "=" and one digit at the very end are no octet: they stay text.
        QTest::newRow("quoted-printable ending in =4, UTF-8")
            << "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:2+2=4" << "NOTE" << QStringList{} << "2+2=4";
        QTest::newRow("quoted-printable ending in =4, 8-bit")
            << "NOTE;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:2+2=4" << "NOTE" << QStringList{} << "2+2=4";
        QTest::newRow("quoted-printable ending in =4, bare") << "NOTE;QUOTED-PRINTABLE:2+2=4" << "NOTE" << QStringList{}
                                                             << "2+2=4";
        // Declared character sets and base64.
        QTest::newRow("quoted-printable ISO-8859-2") << "N;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:=A3=F3d=BC;Jan"
                                                     << "N" << QStringList{} << "\u0141\u00f3d\u017a;Jan";
        QTest::newRow("quoted-printable KOI8-R") << "FN;CHARSET=KOI8-R;ENCODING=QUOTED-PRINTABLE:=EB=CF=CC=D1"
                                                 << "FN" << QStringList{} << "\u041a\u043e\u043b\u044f";
        QTest::newRow("8-bit windows-1251, as the file was read") << "FN;CHARSET=windows-1251:" + Cp1252::toUnicode("\xC8\xE2\xE0\xED")
                                                                  << "FN" << QStringList{} << "\u0418\u0432\u0430\u043d";
        QTest::newRow("8-bit ISO-8859-2, bare 2.1 parameters") << "ADR;HOME;CHARSET=ISO-8859-2:;;" + Cp1252::toUnicode("\xA3\xF3" "d\xBC")
                                                               << "ADR" << QStringList{"HOME"} << ";;\u0141\u00f3d\u017a";
        QTest::newRow("Latin-1 read as Windows-1252") << "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:5=80"
                                                      << "FN" << QStringList{} << "5\u20ac";
        QTest::newRow("base64 UTF-8") << "N;CHARSET=UTF-8;ENCODING=BASE64:" + QString::fromLatin1(QStringLiteral("M\u00fcller;Hans").toUtf8().toBase64())
                                      << "N" << QStringList{} << "M\u00fcller;Hans";
        QTest::newRow("base64 without charset, 8-bit") << "N;ENCODING=BASE64:" + QString::fromLatin1(QByteArray("Caf\xe8").toBase64())
                                                       << "N" << QStringList{} << "Caf\u00e8";
        QTest::newRow("bare 2.1 base64, folded") << "NOTE;BASE64:Q2lh\r\n byB0dXR0aQ==" << "NOTE" << QStringList{} << "Ciao tutti";
        QTest::newRow("3.0 b") << "NOTE;ENCODING=b;CHARSET=KOI8-R:" + QString::fromLatin1(QByteArray("\xEB\xCF\xCC\xD1").toBase64())
                               << "NOTE" << QStringList{} << "\u041a\u043e\u043b\u044f";
        QTest::newRow("a photo stays base64") << "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQ" << "PHOTO" << QStringList{"JPEG"}
                                              << "/9j/4AAQ";
    }
    void parse()
    {
        QFETCH(QString, line);
        const auto parsed = ContentLines::parse(line);
        QVERIFY(parsed);
        QTEST(parsed->name, "name");
        QStringList got = parsed->types();
        got.removeAll(QStringLiteral("QUOTED-PRINTABLE"));
        got.removeAll(QStringLiteral("BASE64"));
        QTEST(got, "types");
        QTEST(parsed->value, "value");
    }

    // A value whose character set is unknown, or whose octets its set
    // cannot read, or whose base64 is broken, is kept as it stands and the
    // line names what could not be read.
    void undecodedValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("undecoded");
        QTest::newRow("unknown set") << "FN;CHARSET=X-NOSUCH;ENCODING=QUOTED-PRINTABLE:Caf=E8" << "Caf\u00e8" << "X-NOSUCH";
        QTest::newRow("unknown set, 8-bit") << "FN;CHARSET=X-NOSUCH:Caf\u00e8" << "Caf\u00e8" << "X-NOSUCH";
        QTest::newRow("bad UTF-8 in base64") << "FN;CHARSET=UTF-8;ENCODING=BASE64:" + QString::fromLatin1(QByteArray("a\xff").toBase64())
                                             << "a\ufffd" << "UTF-8";
        QTest::newRow("broken base64") << "FN;ENCODING=BASE64:Q2l*" << "Q2l*" << "BASE64";
        QTest::newRow("a long name is no set") << "FN;CHARSET=" + QString(60, u'A') + ":x" << "x" << QString(60, u'A');
        QTest::newRow("decoded") << "FN;CHARSET=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:=A3" << "\u0141" << "";
    }
    void undecodedValues()
    {
        QFETCH(QString, line);
        const auto parsed = ContentLines::parse(line);
        QVERIFY(parsed);
        QTEST(parsed->value, "value");
        QTEST(parsed->undecoded, "undecoded");
    }

    // The cards of a text: each from its BEGIN to the END that closes it.
    void objectsOfCards()
    {
        const QString text = QStringLiteral(
            "X-BEFORE:1\r\nBEGIN:VCARD\r\nN:A\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Agent\r\nEND:VCARD\r\nEND:VCARD\r\n"
            "X-BETWEEN:1\r\nbegin:vcard\r\nVERSION:3.0\r\nN:B\r\nEnd:VCard\r\nBEGIN:VCARD\r\nN:C\r\n");
        const QList<ContentLines::Line> lines = ContentLines::parseAll(text);
        const QList<ContentLines::Object> cards = ContentLines::objectsOf(lines, QStringLiteral("VCARD"));
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards[0].lines.size(), 7);
        QVERIFY(cards[0].ended);
        QCOMPARE(cards[1].lines.size(), 4);
        QCOMPARE(cards[1].lines[2].value, QStringLiteral("B"));
        QVERIFY(cards[1].ended);
        QCOMPARE(cards[2].lines.size(), 2);
        QVERIFY(!cards[2].ended);
        // Read as a file is, line by line, the same cards, with the same
        // escapes.
        ContentLines::ObjectReader reader(QStringLiteral("VCARD"));
        QList<ContentLines::Object> read;
        for (const QString &line : ContentLines::unfold(text)) {
            reader.add(*ContentLines::parse(line));
            read += reader.take();
        }
        reader.finish();
        read += reader.take();
        QCOMPARE(read.size(), cards.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            QCOMPARE(read[i].ended, cards[i].ended);
            QCOMPARE(read[i].lines.size(), cards[i].lines.size());
            for (qsizetype l = 0; l < read[i].lines.size(); ++l) {
                QCOMPARE(read[i].lines[l].value, cards[i].lines[l].value);
                QVERIFY(read[i].lines[l].escapes == cards[i].lines[l].escapes);
            }
        }
        QVERIFY(read[1].lines[2].escapes == ContentLines::Escapes::Full);
        // Lines without any BEGIN: one object of them all.
        const QList<ContentLines::Object> bare =
            ContentLines::objectsOf(ContentLines::parseAll(QStringLiteral("N:A\r\nEND:VCARD\r\n")), QStringLiteral("VCARD"));
        QCOMPARE(bare.size(), 1);
        QVERIFY(bare[0].ended);
        QVERIFY(ContentLines::objectsOf({}, QStringLiteral("VCARD")).isEmpty());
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

    // Each card's values are unescaped by its own version: a 2.1 card (and
    // one without VERSION, as the phones write them) escapes only ";" in a
    // part of a structured value, so its other backslashes are text; 3.0,
    // 4.0 and iCalendar escape "\\", ",", ";" and line breaks everywhere.
    void escapesByVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");      // textOf
        QTest::addColumn<QStringList>("parts");  // partsOf
        const auto card = [](const char *version, const char *line) {
            QString c = QStringLiteral("BEGIN:VCARD\r\n");
            if (*version)
                c += QStringLiteral("VERSION:") + QLatin1String(version) + QStringLiteral("\r\n");
            return c + QString::fromUtf8(line) + QStringLiteral("\r\nEND:VCARD\r\n");
        };
        QTest::newRow("2.1 backslash is text") << card("2.1", "FN:c:\\dir") << "FN" << "c:\\dir" << QStringList{"c:\\dir"};
        QTest::newRow("2.1 escaped separator") << card("2.1", "N:Ros\\;si;An\\na\\,b") << "N" << "Ros\\;si;An\\na\\,b"
                                               << QStringList{"Ros;si", "An\\na\\,b"};
        QTest::newRow("no VERSION is 2.1") << card("", "ORG:A/S \\ B\\; Sales") << "ORG" << "A/S \\ B\\; Sales"
                                           << QStringList{"A/S \\ B; Sales"};
        QTest::newRow("1.0 is 2.1") << card("1.0", "N:c:\\new;x") << "N" << "c:\\new;x" << QStringList{"c:\\new", "x"};
        QTest::newRow("3.0 escapes") << card("3.0", "FN:c:\\\\dir\\, Jr\\nII") << "FN" << "c:\\dir, Jr\nII"
                                     << QStringList{"c:\\dir, Jr\nII"};
        QTest::newRow("3.0 line break in capitals") << card("3.0", "NOTE:one\\Ntwo\\nthree") << "NOTE" << "one\ntwo\nthree"
                                                    << QStringList{"one\ntwo\nthree"};
        QTest::newRow("4.0 escapes") << card("4.0", "ORG:\u03a9\u03bc\u03ad\u03b3\u03b1;A/S \\\\ B") << "ORG"
                                     << "\u03a9\u03bc\u03ad\u03b3\u03b1;A/S \\ B"
                                     << QStringList{"\u03a9\u03bc\u03ad\u03b3\u03b1", "A/S \\ B"};
        QTest::newRow("VERSION after the line") << "BEGIN:VCARD\r\nFN:a\\,b\r\nVERSION:3.0\r\nEND:VCARD\r\n" << "FN"
                                                << "a,b" << QStringList{"a,b"};
        QTest::newRow("iCalendar event inside its calendar")
            << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:a\\;b\\\\c\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
            << "SUMMARY" << "a;b\\c" << QStringList{"a;b\\c"};
    }
    void escapesByVersion()
    {
        QFETCH(QString, text);
        QFETCH(QString, property);
        const QList<ContentLines::Line> lines = ContentLines::parseAll(text);
        const auto it = std::find_if(lines.cbegin(), lines.cend(), [&](const ContentLines::Line &l) { return l.name == property; });
        QVERIFY(it != lines.cend());
        QTEST(ContentLines::textOf(*it), "value");
        QTEST(ContentLines::partsOf(*it), "parts");
    }

    // Each card of a text by its own VERSION.
    void escapesOfEachCard()
    {
        const QList<ContentLines::Line> lines = ContentLines::parseAll(QStringLiteral(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:a\\\\b\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:a\\\\b\r\nEND:VCARD\r\n"));
        QStringList names;
        for (const ContentLines::Line &l : lines)
            if (l.name == u"FN")
                names << ContentLines::textOf(l);
        QCOMPARE(names, (QStringList{QStringLiteral("a\\b"), QStringLiteral("a\\\\b")}));
    }

    // A card's lines take its escapes once, however many VERSION lines it
    // holds and however many cards never end, and a line folded without end
    // is looked at once for its encoding: eight times the lines cost
    // about eight times as much (each VERSION line stamped every line before
    // it again, and 80 000 of them in a 1 MB card took two minutes). The
    // last VERSION line of a card still decides for all its lines.
    void linearInTheirLines_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("linesRepeated");
        QTest::addColumn<int>("linesBesides");
        QTest::addColumn<int>("few");  // repeated, so that it takes tens of milliseconds
        QTest::newRow("many VERSION lines") << "BEGIN:VCARD\r\nFN:a\\,b\r\n" << "VERSION:2.1\r\n"
                                            << "VERSION:3.0\r\nEND:VCARD\r\n" << 1 << 4 << 4000;
        QTest::newRow("cards without END") << "" << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:a\\,b\r\n" << "" << 3 << 0 << 4000;
        // Folded on and on, and no ":" to end its name: no value.
        QTest::newRow("a folded line without a value") << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:a\\,b\r\nX-NOTE"
                                                       << "\r\n =" << "\r\nEND:VCARD\r\n" << 0 << 4 << 20000;
    }
    void linearInTheirLines()
    {
        QFETCH(QString, head);
        QFETCH(QString, repeated);
        QFETCH(QString, tail);
        QFETCH(int, linesRepeated);
        QFETCH(int, linesBesides);
        QFETCH(int, few);
        const int many = 8 * few;
        const QString texts[2] = {head + repeated.repeated(few) + tail, head + repeated.repeated(many) + tail};
        // Eight times the lines cost 7 to 18 times as much with every core
        // busy (the larger text fits no cache), a reader that goes over a
        // card's lines again for each of its lines 55 to 65 times as much.
        QList<ContentLines::Line> lines[2];
        const LinearTime::Costs costs = LinearTime::measure(8, [&] { lines[0] = ContentLines::parseAll(texts[0]); },
                                                            [&] { lines[1] = ContentLines::parseAll(texts[1]); }, 4);
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(lines[k].size(), qsizetype(k ? many : few) * linesRepeated + linesBesides);
            QVERIFY(std::all_of(lines[k].cbegin(), lines[k].cend(),
                                [](const ContentLines::Line &l) { return l.escapes == ContentLines::Escapes::Full; }));
            const auto named = std::find_if(lines[k].cbegin(), lines[k].cend(),
                                            [](const ContentLines::Line &l) { return l.name == u"FN" || l.name == u"N"; });
            QVERIFY(named != lines[k].cend());
            QCOMPARE(ContentLines::textOf(*named), QStringLiteral("a,b"));
        }
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo("%s", qPrintable(costs.figures()));
    }

    // A 2.1 part written and read back: only ";" is escaped.
    void partsRoundTrip()
    {
        using ContentLines::Escapes;
        for (const QString &part : {QStringLiteral("c:\\dir"), QStringLiteral("Ros;si"), QStringLiteral("a\\,b\\nc;")}) {
            const QString written = ContentLines::escapePart(part, Escapes::Separator);
            QCOMPARE(ContentLines::splitValue(written + QStringLiteral(";x"), u';', Escapes::Separator),
                     (QStringList{part, QStringLiteral("x")}));
        }
        QCOMPARE(ContentLines::escapePart(QStringLiteral("c:\\dir;x"), Escapes::Separator), QStringLiteral("c:\\dir\\;x"));
    }

    void joinedParts()
    {
        const QList<ContentLines::Line> lines = ContentLines::parseAll(QStringLiteral(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Acme;Sales;;\r\nEND:VCARD\r\n"));
        QCOMPARE(ContentLines::joinedParts(lines.at(2)), QStringLiteral("Acme;Sales"));
    }

    // No value from outside breaks its line, in any writer of lines.
    void valuesStayOnTheirLine()
    {
        const QString hostile = QStringLiteral("X-IRMC-LUID:7\r\nDALARM:20991231T235900Z\rA:1\nB:2");
        for (const QString &written : {ContentLines::line(hostile), ContentLines::fold(hostile)}) {
            QCOMPARE(ContentLines::unfold(written).size(), 1);
            QVERIFY(written.endsWith(QStringLiteral("\r\n")));
            QCOMPARE(written.count(u'\r') - written.count(QStringLiteral("\r\n ")), 1);
        }
        QCOMPARE(ContentLines::line(hostile), QStringLiteral("X-IRMC-LUID:7 DALARM:20991231T235900Z A:1 B:2\r\n"));
    }

    // The quoted-printable UTF-8 form of a property, as the phones and
    // gammu write it, reads back to the value.
    void utf8Property()
    {
        const QString value = QString::fromUtf8("\u03a0\u03c0\u03ac\u03c2;\u0416\u00f8\u20ac^ \\ =");
        const QString line = ContentLines::utf8Property(QStringLiteral("N"), value);
        QVERIFY(line.startsWith(QStringLiteral("N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A0")));
        for (QChar c : line)
            QVERIFY(c.unicode() > 0x20 && c.unicode() < 0x7F);
        const std::optional<ContentLines::Line> back = ContentLines::parse(line);
        QVERIFY(back);
        QCOMPARE(back->value, value);
    }

    // Folding at 75 octets, never inside a character, the blank that begins
    // a continued line counted; a 3.0 card unfolds to the line it was.
    void foldRoundTrip_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("longest"); // octets of the longest physical line
        QTest::newRow("two-octet letters") << QStringLiteral("SUMMARY:") + QString(100, QChar(0x00e8)) << 75;
        QTest::newRow("plain ASCII") << QStringLiteral("SUMMARY:") + QString(200, u'a') << 75;
        // 8 + 22 x 3 on the first line, 1 + 24 x 3 on the next.
        QTest::newRow("three-octet characters") << QStringLiteral("SUMMARY:") + QString(60, QChar(0x20ac)) << 74;
        // 8 + 16 x 4, then 1 + 18 x 4.
        QTest::newRow("four-octet characters")
            << QStringLiteral("SUMMARY:") + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40) << 73;
        QTest::newRow("exactly 75 octets") << QStringLiteral("SUMMARY:") + QString(67, u'a') << 75;
        QTest::newRow("76 octets") << QStringLiteral("SUMMARY:") + QString(68, u'a') << 75;
    }
    void foldRoundTrip()
    {
        QFETCH(QString, line);
        QFETCH(int, longest);
        const QString folded = ContentLines::fold(line);
        int most = 0;
        for (const QString &l : folded.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            most = std::max(most, int(l.toUtf8().size()));
        QCOMPARE(most, longest);
        QCOMPARE(ContentLines::unfold(QStringLiteral("VERSION:3.0\r\n") + folded),
                 (QStringList{QStringLiteral("VERSION:3.0"), line}));
    }

    // A card or object read back from a phone against the one written.
    void sameContent_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("same");
        // Written: "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nTEL;CELL:+39347\r\nEND:VCARD\r\n".
        QTest::newRow("the same") << "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nTEL;CELL:+39347\r\nEND:VCARD\r\n" << true;
        QTest::newRow("a blank more in the name (a 2.1 fold keeps it)")
            << "begin:VCARD\nversion:1.0\nN:Rossi;\r\n Mario\ntel;cell:+39347\nend:VCARD" << false;
        QTest::newRow("line ends and the case of names and parameters")
            << "begin:VCARD\nversion:1.0\nN:Rossi;Mario\ntel;cell:+39347\nend:VCARD" << true;
        QTest::newRow("a value in quoted-printable")
            << "BEGIN:VCARD\r\nVERSION:1.0\r\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Rossi;=4Dario\r\nTEL;CELL:+39347\r\nEND:VCARD\r\n"
            << true;
        QTest::newRow("another name") << "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Bianchi;Sara\r\nTEL;CELL:+39347\r\nEND:VCARD\r\n" << false;
        QTest::newRow("another kind of number") << "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nTEL;HOME:+39347\r\nEND:VCARD\r\n" << false;
        QTest::newRow("a line missing") << "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nEND:VCARD\r\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void sameContent()
    {
        QFETCH(QString, read);
        const QString written = QStringLiteral("BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nTEL;CELL:+39347\r\nEND:VCARD\r\n");
        QTEST(ContentLines::sameContent(read, written), "same");
        QTEST(ContentLines::sameContent(written, read), "same");
    }
};

QTEST_GUILESS_MAIN(tst_content_lines)
#include "tst_content_lines.moc"
