// Every kind of object the program writes, read by an independent reader:
// Debian's python3-vobject (through vobject_reader.py), which must find the
// same fields: texts with accents and line breaks in quoted-printable
// UTF-8, times in UTC, local reminder times, rules, luids. Skipped when
// python3-vobject is not installed.

#include "core/model_tables.h"
#include "organiser/legacy_reminders.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_builders.h"
#include "debian_python.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// Takes local wall-clock time. at(2004, 3, 15, 14, 30) is expected back as 20040315T133000Z and
// at(2004, 7, 15, 10, 0) as 20040715T080000Z, so the expected values hold only where local time is
// UTC+1 in winter and UTC+2 in summer.
OrgDateTime at(int y, int mo, int d, int h, int mi)
{
    return OrgDates::fromDateTime(QDate(y, mo, d), QTime(h, mi));
}

// One object to check: the text a builder returned, and what the reader must report for it. The
// name only serves to label failure messages.
struct Case {
    QString name;
    QString object;
    QString kind;
    // Property name to decoded value, so accents and line breaks stand here as plain text. Only
    // the properties listed are compared; an extra one in the object does not fail the test.
    QMap<QString, QString> expected;
};

} // namespace

class TestVCalVobject : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. The model has to be set again each time
    // because the test below changes the global to 5 halfway through.
    void init()
    {
        TestSupport::resetProgramState();
        PhoneModel = 22;
    }

    // Collects the cases first, writes each to its own file, runs the reader once over all the
    // files, then compares its JSON answer case by case. Builders run while the cases are
    // collected, so PhoneModel must have the right value at each append.
    void independentReaderFindsTheSameFields()
    {
        QList<Case> cases;

        OrganiserItem task;
        task.Tipo = OrgKind::Todo;
        task.Luid = QStringLiteral("12");
        task.Categoria = QStringLiteral("Phone call");
        task.Testo = u"Ring Zoë\r\nabout the €"_qs;
        task.Priorita = 3;
        task.Stato = QStringLiteral("ACCEPTED");
        task.Scadenza = at(2004, 3, 15, 14, 30);
        task.Allarme = at(2004, 3, 15, 14, 0);
        cases.append({QStringLiteral("task"), Modulo1::BuildOrganiserObject(task), QStringLiteral("VTODO"),
                      {{"X-IRMC-LUID", "12"}, {"CATEGORIES", "Phone call"}, {"SUMMARY", task.Testo}, {"PRIORITY", "3"},
                       {"STATUS", "ACCEPTED"}, {"DUE", "20040315T133000Z"}, {"DALARM", "20040315T130000Z"}}});

        OrganiserItem appointment;
        appointment.Tipo = OrgKind::Event;
        appointment.Luid = QStringLiteral("40");
        appointment.Categoria = QStringLiteral("Meeting");
        appointment.Testo = QStringLiteral("Quarterly review");
        appointment.Luogo = u"Forlì sala 2"_qs; // no comma: the reader splits it as an iCalendar list
        appointment.Inizio = at(2004, 7, 15, 10, 0);
        appointment.Fine = at(2004, 7, 15, 11, 30);
        appointment.Allarme = at(2004, 7, 15, 9, 45);
        // Weekly on Monday and Thursday, five times. The rule is expected to come through
        // unchanged, and the start date, 15 July 2004, is itself a Thursday.
        appointment.Ricorrenza = QStringLiteral("W1 MO TH #5");
        cases.append({QStringLiteral("appointment"), Modulo1::BuildOrganiserObject(appointment), QStringLiteral("VEVENT"),
                      {{"X-IRMC-LUID", "40"}, {"SUMMARY", "Quarterly review"}, {"LOCATION", appointment.Luogo},
                       {"DTSTART", "20040715T080000Z"}, {"DTEND", "20040715T093000Z"}, {"DALARM", "20040715T074500Z"},
                       {"RRULE", "W1 MO TH #5"}}});

        OrganiserItem note;
        note.Tipo = OrgKind::Note;
        note.Luid = QStringLiteral("7");
        note.Testo = u"Shopping:\r\n- caffè\r\n- 2 × pane"_qs;
        note.Classe = QStringLiteral("CONFIDENTIAL");
        note.Creato = at(2004, 12, 1, 8, 0);
        note.Modificato = at(2005, 6, 1, 8, 0);
        cases.append({QStringLiteral("note"), Modulo1::BuildOrganiserObject(note), QStringLiteral("VNOTE"),
                      {{"X-IRMC-LUID", "7"}, {"BODY", note.Testo}, {"CLASS", "CONFIDENTIAL"}, {"DCREATED", "20041201T070000Z"},
                       {"LAST-MODIFIED", "20050601T060000Z"}}});

        // From here on the objects are reminders, whose expected times are local and carry no Z:
        // 143000 stays T143000 instead of moving to T133000Z.
        PhoneModel = 5;
        // The yearly code YD must come out as the vCalendar rule Y1.
        cases.append({QStringLiteral("reminder from the editor"),
                      Modulo1::BuildReminderVCal(u"20040315"_qs, u"143000"_qs, u"20040315"_qs, u"160000"_qs, u"Call Bob"_qs,
                                                 u"PHONE CALL"_qs, u"YD"_qs, true),
                      QStringLiteral("VEVENT"),
                      {{"CATEGORIES", "PHONE CALL"}, {"DALARM", "20040315T143000"}, {"AALARM", "20040315T143000"},
                       {"DTSTART", "20040315T143000"}, {"DTEND", "20040315T160000"}, {"RRULE", "Y1"}, {"DESCRIPTION", "Call Bob"}}});

        // None of these letters, nor the euro sign, exists in Latin-1, so one left unencoded by
        // the builder would be caught by the ASCII check below.
        const QString greek = u"\u039d\u03af\u03ba\u03bf\u03c2 \u0418\u0432\u0430\u043d 5\u20ac"_qs;
        cases.append({QStringLiteral("reminder in Greek and Cyrillic"),
                      Modulo1::BuildReminderVCal(u"20040315"_qs, u"143000"_qs, QString(), QString(), greek, u"MEETING"_qs,
                                                 QString(), false),
                      QStringLiteral("VEVENT"), {{"DTSTART", "20040315T143000"}, {"DESCRIPTION", greek}}});

        OrganiserItem reminder;
        reminder.Pos = 4;
        reminder.Categoria = QStringLiteral("Meeting");
        reminder.Inizio = at(2005, 1, 10, 9, 0);
        reminder.Fine = at(2005, 1, 10, 10, 0);
        // All three parts of the alarm are blank, and no alarm property is listed among the
        // expected ones.
        reminder.Allarme.set(u"", u"", u"");
        // Here the weekly rule is expected as D7, every seven days, unlike the appointment above,
        // whose W1 rule is kept.
        reminder.Ricorrenza = QStringLiteral("W1");
        reminder.Testo = QStringLiteral("Standup");
        cases.append({QStringLiteral("reminder from the table"), Modulo1::BuildOrganiserVCal(reminder), QStringLiteral("VEVENT"),
                      {{"CATEGORIES", "Meeting"}, {"DTSTART", "20050110T090000"}, {"DTEND", "20050110T100000"}, {"RRULE", "D7"},
                       {"DESCRIPTION", "Standup"}}});

        LegacyReminder old;
        // Category and text are padded with spaces to fixed widths, 15 and 16 characters; the
        // expected values have no padding.
        old.Categoria = QStringLiteral("ANNIVERSARY").leftJustified(15);
        old.Ricorrenza = QStringLiteral("Y1");
        // The same moment in three forms: day/month/year, time, and compact digits. The last shows
        // that 04/07 means 4 July.
        old.Allarme.set(u"04/07/2005", u"08.00:00", u"20050704080000");
        old.Inizio.set(u"04/07/2005", u"08.00:00", u"20050704080000");
        old.Testo = QStringLiteral("Anna").leftJustified(16);
        cases.append({QStringLiteral("old reminder"), Modulo1::BuildReminderVCalFile(old), QStringLiteral("VEVENT"),
                      {{"CATEGORIES", "ANNIVERSARY"}, {"DALARM", "20050704T080000"}, {"DTSTART", "20050704T080000"},
                       {"RRULE", "Y1"}, {"DESCRIPTION", "Anna"}}});

        // Deletes its files when it goes out of scope, so it must outlive the reader process.
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < cases.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("object%1.vcs").arg(i));
            // Declared inside the loop so that its destructor flushes and closes the file before
            // the reader starts.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(cases[i].object.toLatin1()); // every object is ASCII
            // Checks the QString, not the bytes written: toLatin1 replaces characters it cannot
            // represent, which would hide the problem in the file.
            QVERIFY(!cases[i].object.contains(QRegularExpression(QStringLiteral("[^\\x00-\\x7f]"))));
            files << path;
        }
        const QString script = TestSupport::sourceFile(QStringLiteral("tests/organiser/vobject_reader.py"));
        QVERIFY2(QFile::exists(script), qPrintable(script));
        // Comes after the files are written, so the ASCII check still runs where the module is
        // missing.
        PYTHON_WITH_OR_SKIP(python, "vobject");
        QProcess reader;
        reader.start(python, QStringList{script} + files);
        // Also false when the process could not be started; the limit is 60 seconds.
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        const QJsonArray read = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
        // Unparsable output gives an empty array and fails here. Results are matched by index, so
        // the script must answer with one entry per file, in argument order.
        QCOMPARE(read.size(), cases.size());
        for (int i = 0; i < cases.size(); ++i) {
            const QJsonObject found = read.at(i).toObject();
            QCOMPARE(found.value(u"kind").toString(), cases[i].kind);
            const QJsonObject props = found.value(u"props").toObject();
            for (auto it = cases[i].expected.cbegin(); it != cases[i].expected.cend(); ++it) {
                const QString what = cases[i].name + u' ' + it.key();
                // Tested separately because a missing key would otherwise read as an empty string.
                QVERIFY2(props.contains(it.key()), qPrintable(what + QStringLiteral(" missing")));
                QVERIFY2(props.value(it.key()).toString() == it.value(),
                         qPrintable(what + QStringLiteral(": ") + props.value(it.key()).toString() + QStringLiteral(" != ") + it.value()));
            }
        }
    }
};

// Needs no display, since it creates a QCoreApplication. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestVCalVobject)
#include "tst_vcal_vobject.moc"
