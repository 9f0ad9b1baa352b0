// The organiser's printouts: the runs of the reminder list (title, header,
// marks with and without "Wingdings 2", columns filled with blanks) and of
// appointments, tasks and notes (type names, location and repeat lines,
// the end equal to the start, completion, confidential notes); the runs in
// the rich-text box with their colours and fonts; and the print commands
// of the main window printed to PDF and read back with pdftotext (skipped
// when poppler-utils is not installed).

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "organiser/organiser_items.h"
#include "organiser/organiser_printout.h"
#include "printing/ui/print_runs.h"
#include "organiser_items_fixture.h"
#include "pdf_printout.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "test_support.h"

#include <QDir>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

using namespace OrganiserFixture;
using TestSupport::PdfChooser;
using TestSupport::pdfText;
using OrganiserPrintout::ReminderLine;

namespace {

// Model numbers for load(), which stores them in PhoneModel; the titles expected in the PDF tests
// depend on them ("Marenta C55", "Marenta S65").
constexpr quint8 C55 = 10;
constexpr quint8 S65 = 22;

// Joins only the texts and drops colour, font and bold, so a comparison made with it checks the
// characters on the page and does not depend on where one run ends and the next begins.
QString allText(const QList<PrintRun> &runs)
{
    QString out;
    for (const PrintRun &r : runs)
        out += r.text;
    return out;
}

} // namespace

class tst_organiser_printout : public QObject
{
    Q_OBJECT

private:
    // Set by load() and null in the tests that only build runs or fill a text box of their own.
    frmMain *w = nullptr;

    // The model and the language are program-wide state, so both are set before the tables are
    // initialised and the window is loaded. cleanup() deletes the window, so each test that needs
    // one calls this itself.
    frmMain *load(quint8 model)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(StringTable::English);
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        return w;
    }

private slots:
    // Qt Test runs this before each test function and each data row. The items, the current view
    // and the link flags are global, so without the reset a test would see what the previous one
    // left behind.
    void init()
    {
        TestSupport::resetProgramState();
        OrganiserTable::resetForTests();
        Shell::InstallServices();
        resetCurrentViewForTests();
        Connected = false;
        LinkIdle = true;
    }

    // Runs after a failed test too, so the window goes away even when a QCOMPARE returned early.
    // It is deleted through its slot rather than through w; deleting a null pointer does nothing.
    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
    }

    // Two runs open the list, title and header, and each reminder adds three: number, mark, and
    // the rest of the line. Reminder i, counted from 0, therefore starts at run 2 + 3 * i, which
    // puts the two marks at 3 and 6.
    void reminderListRuns()
    {
        OrganiserItem off = reminder(12, u"Call Bob"_qs, u"02/01/2005 09.05"_qs, u"PHONE CALL"_qs, false);
        fill({reminder(5, u"Dentist"_qs, u"31/12/2004 14.30"_qs), off});
        // The last field ties a line to its item by position in the filled table, counted from 1:
        // "Dentist" is 1 and "Call Bob" is 2, whatever their reminder numbers 5 and 12.
        const QList<ReminderLine> lines = {{u"05"_qs, u"Dentist"_qs, u"31/12/2004 14.30"_qs, u"Single"_qs, 1},
                                           {u"12"_qs, u"Call Bob"_qs, u"02/01/2005 09.05"_qs, u"Single"_qs, 2}};
        const QList<PrintRun> runs = OrganiserPrintout::reminderList(lines, u"Marenta C55"_qs, false);
        QCOMPARE(runs.size(), 2 + 2 * 3);
        QCOMPARE(runs.at(0), (PrintRun{u"Marenta C55   -   Alarms \r\n"_qs, 9, u"Arial"_qs, 10, true}));
        QCOMPARE(runs.at(1).text, u"\r\n    N°      Text                                  Date    Time     Type\r\n"_qs);
        QCOMPARE(runs.at(1).colour, 2);
        QVERIFY(runs.at(1).bold);
        QCOMPARE(runs.at(2), (PrintRun{u"    05 "_qs, 0, u"Courier New"_qs, 8, false}));
        // Without "Wingdings 2": "v" for an alarm, a blank for none.
        QCOMPARE(runs.at(3), (PrintRun{u"v"_qs, 10, u"Courier New"_qs, 8, true}));
        // After four blanks the text column takes 35 characters: "Dentist" has 7, so 28 blanks
        // follow before the date.
        QCOMPARE(runs.at(4).text, u"    Dentist"_qs + QString(28, u' ') + u"31/12/2004 14.30   Single\r\n"_qs);
        // The missing alarm still gets a run of one character, which keeps the columns after it
        // aligned in the fixed-pitch font; its colour number is 12 instead of 10.
        QCOMPARE(runs.at(6), (PrintRun{u" "_qs, 12, u"Courier New"_qs, 8, true}));

        // Same lines, other font: with "Wingdings 2" both states have a letter that the font draws
        // as a symbol, so the reminder without an alarm no longer shows a blank.
        const QList<PrintRun> marked = OrganiserPrintout::reminderList(lines, u"Marenta C55"_qs, true);
        QCOMPARE(marked.at(3), (PrintRun{u"P"_qs, 10, u"Wingdings 2"_qs, 8, true}));
        QCOMPARE(marked.at(6), (PrintRun{u"O"_qs, 12, u"Wingdings 2"_qs, 8, true}));
    }

    // The lines passed in carry no date and no type, so the mark can only come from the items they
    // point to. A stamp made up of blanks counts as off; an unassigned one, which holds NUL
    // characters, counts as on.
    void reminderMarkCountsOnlyBlanksAsOff()
    {
        OrganiserItem blanks = reminder(1, u"a"_qs, u"01/01/2005 10.00"_qs);
        blanks.Allarme.Stamp = QString(14, u' ');
        OrganiserItem never = reminder(2, u"b"_qs, u"01/01/2005 10.00"_qs);
        never.Allarme = OrgDates::unassigned(); // NUL characters: on
        fill({blanks, never});
        const QList<PrintRun> runs =
            OrganiserPrintout::reminderList({{u"01"_qs, u"a"_qs, u""_qs, u""_qs, 1}, {u"02"_qs, u"b"_qs, u""_qs, u""_qs, 2}}, u"X"_qs, false);
        QCOMPARE(runs.at(3).text, u" "_qs);
        QCOMPARE(runs.at(6).text, u"v"_qs);
    }

    // Three appointments cover the variants: one with a location and a repeat rule ending on a
    // date, one whose end equals its start, and one with a repeat count and a type that prints as
    // an empty column. The task added to the table must not appear among them.
    void appointmentRuns()
    {
        OrganiserItem located = appointment(1, u"Dentist"_qs, u"15/03/2004 14.30"_qs, u"15/03/2004 15.00"_qs, u"Meeting"_qs);
        located.Luogo = QStringLiteral("Via Roma 1");
        located.Ricorrenza = QStringLiteral("MD1 15 20041231T000000Z");
        located.DescRicorrenza = QStringLiteral("Monthly");
        OrganiserItem same = appointment(2, u"Party"_qs, u"20/06/2005 20.00"_qs, u"20/06/2005 20.00"_qs, u"Birthday"_qs);
        OrganiserItem counted = appointment(3, u"Gym"_qs, u"01/06/2005 18.00"_qs, u"01/06/2005 19.00"_qs, u"HOLIDAY"_qs);
        counted.Ricorrenza = QStringLiteral("W1 MO TH #5");
        counted.DescRicorrenza = QStringLiteral("Weekly");
        fill({located, same, counted, task(4, u"not printed"_qs)});

        const QString text = allText(OrganiserPrintout::organiserItems(OrgKind::Event, u"Marenta S65"_qs, u"Appointments"_qs));
        // The first column is 15 characters wide: "Meeting" plus 8 blanks. Where the end equals
        // the start, 19 blanks replace " - " and the 16 characters of the date, so the line keeps
        // its length. Times given with a dot come out with a colon.
        const QString expected = u"Marenta S65  -  Appointments\r\n\r\n"_qs
            + u"Meeting        Dentist\r\n"_qs
            + u"Location       Via Roma 1\r\n"_qs
            + u"Monthly        15/03/2004 14:30 - 15/03/2004 15:00   \r\n"_qs
            + u"Anniversary    Until: 31/12/2004\r\n"_qs
            + u"\r\n"_qs
            + u"Birthday       Party\r\n"_qs
            + u"Single         20/06/2005 20:00"_qs + QString(19, u' ') + u"   \r\n"_qs
            + u"\r\n"_qs
            + u"               Gym\r\n"_qs
            + u"Weekly         01/06/2005 18:00 - 01/06/2005 19:00   \r\n"_qs
            + u"Anniversary    Occurrences: 5\r\n"_qs
            + u"\r\n"_qs;
        QCOMPARE(text, expected);
    }

    // The last word of the rule decides the text: "#0" is forever, "#5" a count, a stamp an end
    // date, and a day code such as "MO" again forever. A rule of a single word, or one starting
    // with an unknown kind, gives an empty text.
    void repeatTexts_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::newRow("#0") << "D1 #0" << "Forever";
        QTest::newRow("#5") << "W1 MO #5" << "Occurrences: 5";
        QTest::newRow("until, local") << "D1 20041231T235900" << "Until: 31/12/2004";
        // The trailing Z must not shift the day: midnight on 31/12 stays 31/12.
        QTest::newRow("until, as the editor writes it") << "YD1 20041231T000000Z" << "Until: 31/12/2004";
        QTest::newRow("a day code last") << "W1 MO" << "Forever";
        QTest::newRow("one word") << "D1" << "";
        QTest::newRow("unknown kind") << "XX #0" << "";
    }
    void repeatTexts()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QCOMPARE(OrganiserPrintout::repeatText(rule), text);
    }

    // Only the completed task gets the "Done:" part, and the task without a type is printed as
    // "Memo". Tasks and notes share one table, so each printout also shows that the other kind is
    // left out.
    void taskAndNoteRuns()
    {
        OrganiserItem done = task(1, u"Report"_qs, QString(), u"Call"_qs);
        done.Stato = QStringLiteral("COMPLETED");
        done.Completato = at(u"05/01/2004 17.45"_qs);
        fill({done, task(2, u"Open"_qs), note(3, u"Secret"_qs, u"01/06/2005 10.00"_qs, true), note(4, u"Plain"_qs, u"02/06/2005 11.00"_qs)});

        QCOMPARE(allText(OrganiserPrintout::organiserItems(OrgKind::Todo, u"X"_qs, u"Tasks"_qs)),
                 u"X  -  Tasks\r\n\r\n"_qs
                     + u"Call           Report\r\n"_qs + u"Priority: 3    01/01/2004 08:00   Done: 05/01/2004 17:45\r\n\r\n"_qs
                     + u"Memo           Open\r\n"_qs + u"Priority: 3    01/01/2004 08:00\r\n\r\n"_qs);

        // The table counts from 1, so index 3 is the third item filled in, the note "Secret". The
        // expected text keeps the "Created:" label, followed by 19 blanks.
        OrganiserItems[3].Creato = OrgDates::unassigned(); // never set: printed as stored
        const QList<PrintRun> notes = OrganiserPrintout::organiserItems(OrgKind::Note, u"X"_qs, u"Notes"_qs);
        // The confidential notice is a run of its own ahead of the note's text, because it alone
        // is bold and coloured; the plain note has no such run.
        QCOMPARE(notes.at(1), (PrintRun{u"(Confidential) "_qs, 12, u"Courier New"_qs, 8, true}));
        QCOMPARE(allText(notes),
                 u"X  -  Notes\r\n\r\n"_qs
                     + u"(Confidential) Secret\r\n"_qs + u"Created:            "_qs + QString(19, u' ') + u"\r\n"_qs
                     + u"Last modified:      01/06/2005 10:00\r\n\r\n"_qs
                     + u"Plain\r\n"_qs + u"Created:            02/06/2005 11:00\r\n"_qs
                     + u"Last modified:      02/06/2005 11:00\r\n\r\n"_qs);
    }

    // Each "\r\n" must become a single paragraph break, not two, and filling must leave nothing
    // selected in the box.
    void runsInTheBox()
    {
        QTextEdit box;
        PrintRuns::fill(&box, {PrintRun{u"Title\r\n"_qs, 9, u"Arial"_qs, 10, true}, PrintRun{u"row\r\n"_qs, 12, u"Courier New"_qs, 8, false}});
        QCOMPARE(box.toPlainText(), QStringLiteral("Title\nrow\n"));
        QVERIFY(!box.textCursor().hasSelection());
        // Blocks count from 0, so block 1 is the "row" line. Its format must be that of the second
        // run, with nothing carried over from the blue, bold title.
        const QTextBlock second = box.document()->findBlockByNumber(1);
        const QTextCharFormat f = second.begin().fragment().charFormat();
        QCOMPARE(f.foreground().color(), QColor(255, 0, 0));
        QCOMPARE(f.font().pointSize(), 8);
        // "Courier New" may be absent and replaced by another font, so either the requested font
        // or the one actually resolved may be the fixed-pitch one.
        QVERIFY(f.font().fixedPitch() || QFontInfo(f.font()).fixedPitch());
        QCOMPARE(PrintRuns::colourOf(9), QColor(0, 0, 255));
        QCOMPARE(PrintRuns::colourOf(2), QColor(0, 128, 0));
    }

    // Goes the whole way: items in the table, the reminder list shown in the window, the print
    // command, then the text read back from the PDF. Blanks are matched with \s+ because pdftotext
    // rebuilds them from positions on the page.
    void reminderListPrintedToPdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        load(C55);
        fill({reminder(5, u"Dentist"_qs, u"31/12/2004 14.30"_qs), reminder(12, u"Call Bob"_qs, u"02/01/2005 09.05"_qs, u"PHONE CALL"_qs, false)});
        w->ShowCalendario();
        const QString pdf = QDir(TestSupport::freshProgramFolder()).filePath(QStringLiteral("alarms.pdf"));
        // Has to exist before the print command, since it supplies the file name when the command
        // asks for one.
        PdfChooser chooser(pdf);
        w->StampaProm();
        QCOMPARE(chooser.asked, 1);
        const QString text = pdfText(pdf);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\s*Marenta C55\\s+-\\s+Alarms")).match(text).hasMatch(), qPrintable(text));
        // No page numbers of its own.
        QVERIFY2(!QRegularExpression(QStringLiteral("^\\s*1\\s*$"), QRegularExpression::MultilineOption).match(text).hasMatch(), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Text")));
        // Each reminder on its line, its columns in order.
        const QRegularExpression dentist(QStringLiteral("05\\s+v\\s+Dentist\\s+31/12/2004 14\\.30\\s+Single"));
        QVERIFY2(dentist.match(text).hasMatch(), qPrintable(text));
        // The alarm of this reminder is off, so only blanks may stand between its number and its
        // text.
        QVERIFY2(QRegularExpression(QStringLiteral("12\\s+Call Bob\\s+02/01/2005 09\\.05")).match(text).hasMatch(), qPrintable(text));
    }

    // The appointments' node is opened and the list shown before printing, as the printout follows
    // the current view. The note in the same table must stay off the page.
    void organiserItemsPrintedToPdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        load(S65);
        OrganiserItem a = appointment(1, u"Dentist"_qs, u"15/03/2004 14.30"_qs, u"15/03/2004 15.00"_qs);
        a.Luogo = QStringLiteral("Via Roma 1");
        fill({a, note(2, u"Not on this page"_qs, u"01/06/2005 10.00"_qs)});
        w->Espandi(QStringLiteral("ORG_APP"));
        w->ShowOrg(OrgKind::Event);
        const QString pdf = QDir(TestSupport::freshProgramFolder()).filePath(QStringLiteral("appointments.pdf"));
        PdfChooser chooser(pdf);
        w->StampaProm(); // hands over to the organiser's printout
        const QString text = pdfText(pdf);
        QVERIFY2(QRegularExpression(QStringLiteral("Marenta S65\\s+-\\s+Appointments")).match(text).hasMatch(), qPrintable(text));
        QVERIFY2(QRegularExpression(QStringLiteral("Meeting\\s+Dentist")).match(text).hasMatch(), qPrintable(text));
        QVERIFY2(QRegularExpression(QStringLiteral("Location\\s+Via Roma 1")).match(text).hasMatch(), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("15/03/2004 14:30 - 15/03/2004 15:00")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Not on this page")));
    }

    // One chooser serves both halves and its count adds up: 0 after the summary node, 1 after the
    // cancelled dialog.
    void printCancelledOrNoPage()
    {
        load(S65);
        fill({task(1, u"t"_qs)});
        const QString pdf = QDir(TestSupport::freshProgramFolder()).filePath(QStringLiteral("none.pdf"));
        PdfChooser chooser(pdf);
        // The summary node: no kind, nothing at all.
        w->Espandi(QStringLiteral("ORG"));
        w->StampaOrgX55();
        QCOMPARE(chooser.asked, 0);
        // Cancelled in the dialog: nothing printed; the printout stays in the box.
        w->Espandi(QStringLiteral("ORG_ATT"));
        chooser.cancel = true;
        w->StampaOrgX55();
        QCOMPARE(chooser.asked, 1);
        QVERIFY(!QFile::exists(pdf));
        // "Memo" is the type name printed for a task without one, so finding it shows that the box
        // was filled although no file was written.
        QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("Memo")));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here at the end.
QTEST_MAIN(tst_organiser_printout)
#include "tst_organiser_printout.moc"
