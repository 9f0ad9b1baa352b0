// The operator replies read without a phone: the operator table's lines in
// both forms, the preferred list's range and lines, the network search, the
// line splitting, the name look-up, and the signal levels of the signal
// texts.
#include "calls/operator_replies.h"
#include "calls/operator_tables.h"
#include "calls/signal_level.h"

#include <QTest>

using namespace OperatorReplies;

// Feeds fixed reply texts to the parsers of OperatorReplies and compares the codes, names,
// positions and statuses they return. Most tests come in pairs: a function ending in _data fills a
// table of rows, and Qt Test runs the function of the same name once for each row. Where a parser
// returns an optional, the test first checks whether it holds a value and stops if none is
// expected. The name look-up and the entry test work on the shared operator tables, which init
// resets before each run; the signal level is worked out from its text alone.
class tst_operator_replies : public QObject
{
    Q_OBJECT

private slots:
    void init() { OperatorTables::resetForTests(); }

    void splitLines_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("lines");
        // An empty reply has no lines at all, where a plain QString::split would give one empty
        // line.
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("one") << "+COPN: 1" << QStringList{"+COPN: 1"};
        QTest::newRow("two") << "a\r\nb" << QStringList{"a", "b"};
        // A line break ends a line and does not begin another, so the last one adds nothing; the
        // row below shows that an empty line in the middle still counts.
        QTest::newRow("final break adds none") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("empty line kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    }
    void splitLines()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitLines(reply), lines);
    }

    // The code may stand in quotes or bare and comes back the same; the name is what stands
    // between its own quotes. Rows that expect no entry leave the code and name columns empty, as
    // they are not compared.
    void copnLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("quoted") << "+COPN: \"26201\",\"T-Mobile D\"" << true << "26201" << "T-Mobile D";
        QTest::newRow("bare") << "+COPN: 26201,\"T-Mobile D\"" << true << "26201" << "T-Mobile D";
        QTest::newRow("empty name") << "+COPN: \"22201\",\"\"" << true << "22201" << "";
        QTest::newRow("too short for a name") << "+COPN: \"22201\"" << true << "22201" << "";
        // Four characters are filled up to the five of an entry's code, so the blank at the end of
        // the expected text matters.
        QTest::newRow("short code padded") << "+COPN: 2620" << true << "2620 " << "";
        // The comma inside the quotes belongs to the name, so the line cannot simply be cut at its
        // commas.
        QTest::newRow("name with a comma") << "+COPN: \"20404\",\"NL, VODAFONE\"" << true << "20404" << "NL, VODAFONE";
        QTest::newRow("not a COPN line") << "RING" << false << "" << "";
        QTest::newRow("error text") << "ERRORE" << false << "" << "";
    }
    void copnLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, read);
        QFETCH(QString, code);
        QFETCH(QString, name);
        const std::optional<OperatorEntry> entry = ParseCopnLine(line);
        QCOMPARE(entry.has_value(), read);
        // Reading through an empty optional is undefined, so a row that expects no entry ends
        // here.
        if (!read)
            return;
        QCOMPARE(entry->Codice, code);
        QCOMPARE(entry->Nome, name);
    }

    // The result is the upper end of the range, so "(1-20)" gives 20. An error or an empty reply
    // gives 0, which stands for no positions.
    void lastPreferredPosition_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("last");
        QTest::newRow("twenty") << "^SPLR: (1-20)" << 20;
        QTest::newRow("eight") << "^SPLR: (1-8)" << 8;
        QTest::newRow("forty") << "^SPLR: (1-40)" << 40;
        QTest::newRow("error") << "ERRORE" << 0;
        QTest::newRow("silence") << "" << 0;
        // Without a dash the number at the end of the reply is taken as it is.
        QTest::newRow("no range, a number at the end") << "^SPLR: 20" << 20;
    }
    void lastPreferredPosition()
    {
        QFETCH(QString, reply);
        QFETCH(int, last);
        QCOMPARE(LastPreferredPosition(reply), last);
    }

    void splrLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("code");
        QTest::newRow("bare") << "^SPLR: 1,26201" << true << 1 << "26201";
        QTest::newRow("quoted") << "^SPLR: 2,\"26202\"" << true << 2 << "26202";
        QTest::newRow("two digits") << "^SPLR: 12,\"22210\"" << true << 12 << "22210";
        // A position without a code is still an entry: it is reported with five zeros, so the
        // caller learns which place it is.
        QTest::newRow("empty quoted") << "^SPLR: 3,\"\"" << true << 3 << "00000";
        // A code that is too short becomes five zeros here, while ParseCopnLine pads the same 2620
        // with a blank.
        QTest::newRow("four characters") << "^SPLR: 4,\"2620\"" << true << 4 << "00000";
        // Without a comma there is no code field, and the line gives no entry, not even its
        // position.
        QTest::newRow("no comma") << "^SPLR: 5" << false << 0 << "";
    }
    void splrLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, read);
        QFETCH(int, position);
        QFETCH(QString, code);
        const auto parsed = ParseSplrLine(line);
        QCOMPARE(parsed.has_value(), read);
        if (!read)
            return;
        QCOMPARE(parsed->position, position);
        QCOMPARE(parsed->code, code);
    }

    // Each network in brackets holds its status, long name, short name and code, in that order.
    // The three expected lists run side by side, one item per network. The bracketed lists after
    // the double comma, such as (0-4),(0,2), are the supported modes and formats and must not be
    // counted as networks.
    void copsTest_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("codes");
        // The older phones of the family: the short name left empty.
        QTest::newRow("three networks")
            << "+COPS: (2,\"T-Mobile D\",,\"26201\"),(1,\"Vodafone D2\",,\"26202\"),(3,\"E-Plus\",,\"26203\"),,(0-4),(0,2)"
            << QList<int>{2, 1, 3} << QStringList{"T-Mobile D", "Vodafone D2", "E-Plus"}
            << QStringList{"26201", "26202", "26203"};
        QTest::newRow("bare codes") << "+COPS: (2,\"I TIM\",,22201),(0,\"I WIND\",,22288),,(0-4),(0,2)"
                                    << QList<int>{2, 0} << QStringList{"I TIM", "I WIND"} << QStringList{"22201", "22288"};
        // The newer ones name the short name too.
        QTest::newRow("short names present")
            << "+COPS: (2,\"I TIM\",\"TIM\",\"22201\"),(1,\"vodafone IT\",\"voda IT\",\"22210\"),(3,\"iliad\",\"iliad\",\"22250\"),,(0,1,3,4),(0,1,2)"
            << QList<int>{2, 1, 3} << QStringList{"I TIM", "vodafone IT", "iliad"} << QStringList{"22201", "22210", "22250"};
        QTest::newRow("short names, bare codes")
            << "+COPS: (2,\"I TIM\",\"TIM\",22201),(1,\"WIND\",\"WIND\",22288),,(0-4),(0,1,2)"
            << QList<int>{2, 1} << QStringList{"I TIM", "WIND"} << QStringList{"22201", "22288"};
        // GSM 07.07 of 1999 on: the access technology after the code.
        QTest::newRow("access technology after the code")
            << "+COPS: (2,\"vodafone IT\",\"voda IT\",\"22210\",0),(1,\"I TIM\",\"TIM\",\"22201\",2),,(0,1,2,3,4),(0,1,2)"
            << QList<int>{2, 1} << QStringList{"vodafone IT", "I TIM"} << QStringList{"22210", "22201"};
        QTest::newRow("no lists after the networks")
            << "+COPS: (2,\"T-Mobile D\",,\"26201\"),(1,\"Vodafone.de\",,\"26202\")"
            << QList<int>{2, 1} << QStringList{"T-Mobile D", "Vodafone.de"} << QStringList{"26201", "26202"};
        QTest::newRow("names that are the codes")
            << "+COPS: (2,\"22201\",\"22201\",\"22201\"),(1,\"22210\",\"22210\",\"22210\"),,(0-4),(0-2)"
            << QList<int>{2, 1} << QStringList{"22201", "22210"} << QStringList{"22201", "22210"};
        // A field left out and a field of two quotes both give an empty name, and the code is
        // still found in its place.
        QTest::newRow("no names at all") << "+COPS: (1,,,\"22288\"),(2,\"\",\"\",\"22201\"),,(0-4),(0-2)"
                                         << QList<int>{1, 2} << QStringList{"", ""} << QStringList{"22288", "22201"};
        // The short name stands in when the long one is empty; in the rows that have both, the
        // long one wins.
        QTest::newRow("only the short name") << "+COPS: (1,\"\",\"voda IT\",\"22210\")" << QList<int>{1}
                                             << QStringList{"voda IT"} << QStringList{"22210"};
        QTest::newRow("blanks between the fields")
            << "+COPS: (2, \"Sunrise\", \"Sunrise\", \"22802\", 0), (1, \"Swisscom\", \"Swisscom\", \"22801\", 0),,(0-4),(0-2)"
            << QList<int>{2, 1} << QStringList{"Sunrise", "Swisscom"} << QStringList{"22802", "22801"};
        // Commas and brackets inside quotes are text: this is one network with its whole name, not
        // several fields or a bracket closed early.
        QTest::newRow("comma and brackets in a name") << "+COPS: (2,\"NL, Vodafone (NL)\",,\"20404\"),,(0-4),(0,2)"
                                                      << QList<int>{2} << QStringList{"NL, Vodafone (NL)"} << QStringList{"20404"};
        QTest::newRow("nothing found") << "+COPS: ,,(0-4),(0,2)" << QList<int>() << QStringList() << QStringList();
        QTest::newRow("nothing found, no lists") << "+COPS: " << QList<int>() << QStringList() << QStringList();
        QTest::newRow("error") << "ERRORE" << QList<int>() << QStringList() << QStringList();
        // The first network is complete, yet the result is empty: a reply that breaks off inside a
        // network is dropped as a whole.
        QTest::newRow("cut short") << "+COPS: (2,\"I TIM\",,\"22201\"),(1,\"I VOD" << QList<int>() << QStringList()
                                   << QStringList();
    }
    void copsTest()
    {
        QFETCH(QString, reply);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, names);
        QFETCH(QStringList, codes);
        const QList<FoundNetwork> found = ParseCopsTest(reply);
        // Compared first, because the loop runs to found.size() and would otherwise index past the
        // end of the expected lists.
        QCOMPARE(found.size(), statuses.size());
        for (int i = 0; i < found.size(); ++i) {
            QCOMPARE(int(found.at(i).status), statuses.at(i));
            QCOMPARE(found.at(i).network.Nome, names.at(i));
            QCOMPARE(found.at(i).network.Codice, codes.at(i));
        }
    }

    void operatorNameOf()
    {
        QCOMPARE(Modulo1::OperatorNameOf("22201"), QStringLiteral("22201")); // empty table
        // The second code is stored as "2620 ", and the third entry repeats the first one's code
        // to show that the first match wins.
        OperatorNames = {OperatorEntry::of(u"22201", "I TIM"), OperatorEntry::of(u"2620", "Short"),
                         OperatorEntry::of(u"22201", "Second")};
        QCOMPARE(Modulo1::OperatorNameOf("22201"), QStringLiteral("I TIM"));
        // A code that is not in the table comes back as its own name, so the caller has something
        // to show.
        QCOMPARE(Modulo1::OperatorNameOf("26202"), QStringLiteral("26202"));
        QCOMPARE(Modulo1::OperatorNameOf(""), QString());
        // All five characters count: a four-character code never matches.
        QCOMPARE(Modulo1::OperatorNameOf("2620"), QStringLiteral("2620"));
        QCOMPARE(Modulo1::OperatorNameOf("2620 "), QStringLiteral("Short"));
    }

    // OperatorEntry::of makes the code five wide both ways: 123 gets two blanks, and 1234567 is
    // cut to 12345. After the reset the first preferred place holds EmptyOperatorCode.
    void entryCodeIsFiveWide()
    {
        QCOMPARE(OperatorEntry::of(u"123").Codice, QStringLiteral("123  "));
        QCOMPARE(OperatorEntry::of(u"1234567").Codice, QStringLiteral("12345"));
        QCOMPARE(PreferredOperators.at(0).Codice, EmptyOperatorCode);
    }

    // The rows pin three limits on both sides: level 4 ends at -79, level 3 at -93 and level 1 at
    // -110. The steps from 5 to 4 and from 2 to 1 lie somewhere between the values given. The
    // signs "<" and ">" before a value do not disturb the reading.
    void signalLevel_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("level");
        QTest::newRow("top") << "> -51 dBm" << 5;
        QTest::newRow("-79") << "-79 dBm" << 4;
        QTest::newRow("-80") << "-80 dBm" << 3;
        QTest::newRow("-93") << "-93 dBm" << 3;
        QTest::newRow("-94") << "-94 dBm" << 2;
        QTest::newRow("-104") << "-104 dBm" << 1;
        QTest::newRow("-110") << "-110 dBm" << 1;
        QTest::newRow("-111") << "-111 dBm" << 0;
        QTest::newRow("bottom") << "< -113 dBm" << 0;
        // Taken as a plain number 0 would lie above -51 and be the strongest signal, but this text
        // means level 0, like the ones without a number.
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("unknown") << "Unknown" << 0;
        QTest::newRow("unknown, Italian") << "Sconosciuto" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void signalLevel()
    {
        QFETCH(QString, signal);
        QFETCH(int, level);
        QCOMPARE(int(Modulo1::SignalLevelOf(signal)), level);
    }
};

// The tests need no window, so the main function made here creates a QCoreApplication. The include
// below brings in the meta-object code of the class, which is declared in this .cpp and not in a
// header.
QTEST_GUILESS_MAIN(tst_operator_replies)
#include "tst_operator_replies.moc"
