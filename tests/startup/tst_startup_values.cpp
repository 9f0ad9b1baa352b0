// The plain values of the start-up windows: the version line, the mail
// subject and link, the port list and the link choices of the settings dialog.
#include "core/string_table.h"
#include "startup/port_choice.h"
#include "startup/program_version.h"

#include <QTest>
#include <QUrlQuery>

using namespace Startup;

// Checks the text and choices that the start-up code hands out, comparing them with literal
// values. Most checks come in pairs: a slot ending in _data fills a table, and Qt Test runs the
// slot of the same name once per row, fetching columns by name, so the names must match on both
// sides. The language is the one piece of shared state: two tests switch LangBase to German, and
// the others expect the default texts. No test depends on another having run first.
class TestStartupValues : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row. The tests
    // that change the language do not put it back themselves.
    void init() { StringTable::resetForTests(); }

    void versionLine_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("line");
        // The revision is padded with zeros to at least three digits, so 7 gives r007, while 1234
        // keeps all four. Major and minor are never padded.
        QTest::newRow("r007") << 2 << 5 << 7 << "Version 2.5  (r007)";
        QTest::newRow("r000") << 1 << 0 << 0 << "Version 1.0  (r000)";
        QTest::newRow("r123") << 3 << 12 << 123 << "Version 3.12  (r123)";
        QTest::newRow("r1234") << 10 << 2 << 1234 << "Version 10.2  (r1234)";
    }
    void versionLine()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, line);
        QCOMPARE(VersionLine({major, minor, revision}), line);
    }

    void versionLineFollowsTheLanguage()
    {
        LangBase = StringTable::BaseOf(StringTable::German);
        // The fixed tail is checked first, so a wrong number shows up apart from a wrong
        // translation. The next check joins text 2 directly to the number, so any space between
        // them must come from the string itself.
        QVERIFY(VersionLine({2, 5, 7}).endsWith(QStringLiteral("2.5  (r007)")));
        QCOMPARE(VersionLine({2, 5, 7}), StringTable::Text(2, StringTable::German) + "2.5  (r007)");
    }

    void parseVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::newRow("three") << "1.6.0" << 1 << 6 << 0;
        QTest::newRow("two") << "2.5" << 2 << 5 << 0;
        // Each part is read on its own: the unreadable x and y become 0, yet the 7 between them is
        // kept. A missing part also counts as 0, as in the row for 2.5.
        QTest::newRow("garbage") << "x.7.y" << 0 << 7 << 0;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
    }
    void parseVersion()
    {
        QFETCH(QString, text);
        const ProgramVersion v = ParseVersion(text);
        QTEST(v.major, "major");
        QTEST(v.minor, "minor");
        QTEST(v.revision, "revision");
    }

    void currentVersionIsTheBuiltOne()
    {
        const ProgramVersion v = CurrentVersion();
        // The macro has to be a string literal of three plain numbers. A two-part 2.5 could not
        // equal the three-part text built here.
        QCOMPARE(QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision),
                 QStringLiteral(MARENTIX_VERSION));
    }

    void mailSubjectAndLink_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("link");
        QTest::newRow("s45 r007") << "Marenta S45" << 7 << "[Marenta S45 2.5 (r007)]"
                                  << "mailto:info@marentix.example?subject=%5BMarenta%20S45%202.5%20%28r007%29%5D";
        QTest::newRow("r000") << "Marenta D25" << 0 << "[Marenta D25 2.5 (r000)]"
                              << "mailto:info@marentix.example?subject=%5BMarenta%20D25%202.5%20%28r000%29%5D";
        // A title can never add fields or a second address to the link.
        QTest::newRow("hostile title") << "X&cc=a@b.c?body=hi" << 7 << "[X&cc=a@b.c?body=hi 2.5 (r007)]"
                                       << "mailto:info@marentix.example?subject="
                                          "%5BX%26cc%3Da%40b.c%3Fbody%3Dhi%202.5%20%28r007%29%5D";
    }
    void mailSubjectAndLink()
    {
        QFETCH(QString, title);
        QFETCH(int, revision);
        QFETCH(QString, subject);
        QFETCH(QString, link);
        QCOMPARE(MailSubject(title, {2, 5, revision}), subject);
        // Brackets, spaces and parentheses are expected percent-encoded, and so are the separators
        // a title may contain: & becomes %26, = becomes %3D and ? becomes %3F.
        QCOMPARE(MailLink(QStringLiteral("info@marentix.example"), title, {2, 5, revision}), link);
        // Whatever the title holds, the link decodes back to exactly one subject.
        const QUrl url(link);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("info@marentix.example"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 1);
        // FullyDecoded turns the percent sequences back into characters, so the value can be
        // compared with the plain subject.
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    }

    void portList_data()
    {
        QTest::addColumn<QList<qint16>>("present");
        QTest::addColumn<bool>("irda");
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        const QList<qint16> some{1, 3, 12};
        // The selected column is a zero-based position in items, not a port number: port 3 is the
        // second entry, so 1.
        QTest::newRow("present port") << some << true << 3 << QStringList{"COM1", "COM3", "COM12", "IrDA"} << 1;
        QTest::newRow("two digits") << some << true << 12 << QStringList{"COM1", "COM3", "COM12", "IrDA"} << 2;
        QTest::newRow("irda") << some << true << 0 << QStringList{"COM1", "COM3", "COM12", "IrDA"} << 3;
        // Port 0 stands for IrDA. When IrDA is not offered, nothing is selected and no "not
        // available" entry is added, unlike a missing COM port, which is appended after IrDA and
        // selected.
        QTest::newRow("irda not offered") << some << false << 0 << QStringList{"COM1", "COM3", "COM12"} << -1;
        QTest::newRow("fill only") << some << true << -1 << QStringList{"COM1", "COM3", "COM12", "IrDA"} << -1;
        QTest::newRow("saved port gone")
            << some << true << 7
            << QStringList{"COM1", "COM3", "COM12", "IrDA", "COM7  -- NOT AVAILABLE -- "} << 4;
        QTest::newRow("no ports") << QList<qint16>{} << true << 2
                                  << QStringList{"IrDA", "COM2  -- NOT AVAILABLE -- "} << 1;
        // A probe that found nothing leaves zeros: they are no ports and
        // must never read as the IrDA choice.
        QTest::newRow("probe of zeros") << QList<qint16>(25, 0) << true << 0 << QStringList{"IrDA"} << 0;
        // Both -3 and 25 are dropped, leaving COM1 at position 0.
        QTest::newRow("out of range") << QList<qint16>{-3, 1, 25} << false << 1 << QStringList{"COM1"} << 0;
    }
    void portList()
    {
        QFETCH(QList<qint16>, present);
        QFETCH(bool, irda);
        QFETCH(int, port);
        const PortList list = BuildPortList(present, irda, port);
        QTEST(list.items, "items");
        QTEST(list.selected, "selected");
    }

    void notAvailableItemFollowsTheLanguage()
    {
        LangBase = StringTable::BaseOf(StringTable::German);
        const PortList list = BuildPortList({1}, true, 7);
        QCOMPARE(list.items.last(), "COM7  " + StringTable::Text(494, StringTable::German));
        // The number must be readable whatever language the note after it is in.
        QCOMPARE(PortOfItem(list.items.last()), 7);
    }

    void chosenPort_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("port"); // -1: no choice
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("com") << QStringList{"COM1", "COM3", "IrDA"} << 1 << 3 << 1;
        QTest::newRow("irda") << QStringList{"COM1", "COM3", "IrDA"} << 2 << 0 << 2;
        QTest::newRow("not available") << QStringList{"COM1", "COM7  -- NOT AVAILABLE -- "} << 1 << 7 << 1;
        // With no selection, the first COM entry is taken and written back: -1 becomes 0 and the
        // port is 4. A lone IrDA entry is not taken this way, as the next row shows.
        QTest::newRow("nothing selected takes the first") << QStringList{"COM4", "COM9", "IrDA"} << -1 << 4 << 0;
        QTest::newRow("only irda and nothing selected") << QStringList{"IrDA"} << -1 << -1 << -1;
        QTest::newRow("empty list") << QStringList{} << -1 << -1 << -1;
    }
    void chosenPort()
    {
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(int, port);
        // Not const, because ChosenPort may change the selection.
        PortList list{items, selected};
        const std::optional<int> chosen = ChosenPort(list);
        // An empty result becomes -1, which cannot be mistaken for IrDA, whose port is 0.
        QCOMPARE(chosen.value_or(-1), port);
        QTEST(list.selected, "selectedAfter");
    }

    void speeds()
    {
        // The parentheses around the list keep the macro from splitting it at its commas.
        QCOMPARE(SpeedItems(), (QStringList{"19200", "38400", "57600", "115200"}));
        QCOMPARE(SerialSettingsOfSpeed(2), QStringLiteral("57600,N,8,1"));
        QCOMPARE(SerialSettingsOfSpeed(3), QStringLiteral("115200,N,8,1"));
        // Position 9 is past the four speeds and falls back to the first, 19200.
        QCOMPARE(SerialSettingsOfSpeed(9), QStringLiteral("19200,N,8,1"));
    }

    void cable_data()
    {
        QTest::addColumn<int>("rts");
        QTest::addColumn<int>("dtr");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("rtsAfter");
        QTest::addColumn<int>("dtrAfter");
        QTest::newRow("dtr only") << 0 << 1 << 0 << "RTS:0  DTR:1" << 0 << 1;
        QTest::newRow("rts only") << 1 << 0 << 1 << "RTS:1  DTR:0" << 1 << 0;
        QTest::newRow("both") << 1 << 1 << 2 << "RTS:1  DTR:1" << 1 << 1;
        // No wiring has both lines off: the list shows the first one, and
        // confirming it turns DTR on.
        QTest::newRow("none") << 0 << 0 << 0 << "RTS:0  DTR:1" << 0 << 1;
    }
    void cable()
    {
        QFETCH(int, rts);
        QFETCH(int, dtr);
        QFETCH(int, index);
        QCOMPARE(CableIndexOf(rts, dtr), index);
        QTEST(CableItems().at(index), "item");
        // Goes back from position to lines. RTS 1 and DTR 0 give position 1 and return unchanged;
        // only the row with both off comes back different.
        const CableLines lines = CableLinesOf(index);
        QTEST(lines.rts, "rtsAfter");
        QTEST(lines.dtr, "dtrAfter");
    }
};

// These tests need no windows, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestStartupValues)
#include "tst_startup_values.moc"
