// The reminder slots checked by an AT client no one here wrote: Debian's
// gammu reads back, from the simulated S45's reminder slots, the reminders
// the program wrote to it, texts in Greek, Cyrillic and Latin with "€"
// (those Windows-1252 lacks in quoted-printable UTF-8, the form gammu
// itself reads and writes for these phones). Skipped when gammu is not
// installed.

#include "link_fixture.h"
#include "phonesim/client_programs.h"
#include "test_support.h"

#include "core/model_tables.h"
#include "link/at_link.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_slots.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PhoneSimClients::ClientRun;
using PhoneSimClients::SimulatedPhone;
using PhoneSimClients::runClient;

constexpr int S45 = 5;

// The descriptions gammu lists, in its order.
QStringList gammuDescriptions(const QString &output)
{
    QStringList found;
    static const QRegularExpression description(QStringLiteral("^Description\\s*: \"(.*)\"$"));
    for (const QString &line : output.split(u'\n'))
        if (const QRegularExpressionMatch m = description.match(line); m.hasMatch())
            found << m.captured(1);
    return found;
}

} // namespace

class tst_reminder_clients : public QObject
{
    Q_OBJECT

private slots:
    void gammuReadsWhatTheProgramWrote();
};

void tst_reminder_clients::gammuReadsWhatTheProgramWrote()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    // The S45 with a few reminder slots.
    const QString device = PhoneSimClients::startModelWith(phone, dir, QStringLiteral("s45"), "vcs.slots = 5\n");
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    TestSupport::resetProgramState();
    QVERIFY(LinkFixture::openToDevice(device));
    OrganiserTable::resetForTests();
    PhoneModel = S45;
    const QStringList texts = {u"\u039d\u03af\u03ba\u03bf\u03c2 \u03b3\u03b9\u03bf\u03c1\u03c4\u03ae"_qs,
                               u"\u0418\u0432\u0430\u043d 5\u20ac"_qs, u"Caff\u00e8 5\u20ac ^"_qs};
    for (int i = 0; i < texts.size(); ++i) {
        QVERIFY(Modulo1::SendReminder(qint16(i + 1), QDate(2005, 6, 15 + i), QTime(9, 30), QDate(2005, 6, 15 + i),
                                      QTime(9, 30), texts.at(i), QStringLiteral("MEETING"), QString(), true, true));
        // Read back from the phone into the table: the text as typed.
        QCOMPARE(OrganiserItems.last().Testo, texts.at(i));
    }
    Link::PortaChiudi();

    const QString config = PhoneSimClients::gammuConfig(dir, device);
    QVERIFY(!config.isEmpty());
    // Its exit status is not looked at: gammu ends its reading of reminder
    // slots with the error of the first slot past them.
    const ClientRun run = runClient(QStringLiteral("gammu"), {QStringLiteral("-c"), config, QStringLiteral("getallcalendar")});
    QCOMPARE(gammuDescriptions(run.output), texts);
}

QTEST_GUILESS_MAIN(tst_reminder_clients)
#include "tst_reminder_clients.moc"
