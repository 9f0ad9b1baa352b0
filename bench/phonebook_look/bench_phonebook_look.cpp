// What looking at a phonebook place before writing or deleting it costs,
// against a phone with a real phone's reply delay (40 ms before every
// reply unless --delay-ms says otherwise): the simulated S45 as a process
// of its own on a pseudo-terminal at 115200 baud (at real-time priority
// where the system allows it), its SIM holding 25 entries. Each round on a
// phone started fresh, the SIM page shown (which reads the four memories),
// then:
//   - New entry: the user's Add on the SIM page, the name and number typed
//     in the entry editor, and OK: from the click on OK until the editor
//     has closed (the selection, the look at the place proposed, then the
//     write). Once right after the page's read (another memory selected on
//     the phone), once more right after (the SIM selected): the program
//     selects the memory before the look either way, since the handset may
//     have restarted unseen in between (phonebook/phone_selection.h);
//   - the write alone, the same new entry written with no look
//     (Modulo1::WritePhonebookEntry: the selection, then the write), in the
//     same two states;
//   - a batch of 50 new entries, each place looked at right before its
//     write (Modulo1::NextFreePhonebookSlotOnPhone, then the write), in one
//     run of commands as the transfers go (the memory selected for the
//     first look only); beside writing them blind plus one read each: the
//     program's own 50 writes with no look and its 50 reads of one place
//     (Modulo1::ReadBackPhonebookLocation), and the least time for the same
//     lines, a bare client on a phone of its own sending the selection, then
//     one AT+CPBR and one AT+CPBW per entry, each line the moment the last
//     answer has ended;
//   - deleting 10 rows of the SIM page (selected, Delete, Yes), with the
//     deletions and the reads counted.
// Every figure is the median of the rounds; the commands are those the
// phone logged.
//
//   bench_phonebook_look [--runs N] [--delay-ms N] [--phonesim PATH]

#include "support/bench_phone.h"
#include "support/bench_reads.h"
#include "support/bench_window.h"

#include "link/at_link.h"
#include "link/link_state.h"
#include "phonebook/phone_selection.h"
#include "phonebook/free_locations.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int SimEntries = 25;
constexpr int BatchEntries = 50;
constexpr int DeletedRows = 10;

struct Timed {
    double ms = 0;
    QList<QByteArray> commands;
};

// Times `act`, with the command lines the phone logged for it.
Timed timed(BenchPhone::PhoneProcess &phone, const std::function<void()> &act)
{
    phone.takeLog();
    QElapsedTimer clock;
    clock.start();
    act();
    Timed t{clock.nsecsElapsed() / 1e6, {}};
    t.commands = phone.takeLog();
    return t;
}

int countStarting(const QList<QByteArray> &lines, const char *head)
{
    return int(std::count_if(lines.cbegin(), lines.cend(), [head](const QByteArray &l) { return l.startsWith(head); }));
}

QString commandsText(const QList<QByteArray> &lines)
{
    QStringList out;
    for (const QByteArray &l : lines)
        out << QString::fromLatin1(l);
    return out.join(QStringLiteral(", "));
}

// The user's Add on the page shown: the editor opens on the place proposed,
// the name and number are typed, and OK is clicked; the time from the
// click on OK until it has done.
Timed newEntry(frmMain *w, BenchPhone::PhoneProcess &phone, const QString &name, const QString &number)
{
    Timed result;
    auto *poll = new QTimer(w);
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        auto *editor = qobject_cast<frmInputVoceRub *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        poll->stop();
        poll->deleteLater();
        QTest::keyClicks(editor->txtNome, name);
        QTest::keyClicks(editor->txtNumero, number);
        result = timed(phone, [editor] { QTest::mouseClick(editor->pOK, Qt::LeftButton); });
    });
    poll->start(5);
    w->menuItem(QStringLiteral("mnuRubNuovo"))->trigger();
    return result;
}

struct Round {
    Timed newOther, newSelected, writeOther, writeSelected, batch, blindWrites, blindReads, deletes;
    double bareBatchMs = 0;
    QString failure;
};

Round round(frmMain *w, const QString &phonesim, const BenchPhone::ModelFile &model, int delayMs)
{
    Round r;
    const QStringList delay{QStringLiteral("--delay-ms"), QString::number(delayMs)};
    BenchPhone::PhoneProcess phone;
    const QString device = phone.start(phonesim, model.path, BenchPhone::Baud, delay);
    if (device.isEmpty() || !BenchReads::openLink(device)) {
        r.failure = QStringLiteral("the simulated phone did not start");
        return r;
    }
    for (int m = 0; m < PbMemoryCount; ++m)
        PbLoaded[m] = false;
    BenchReads::clickNode(w, QStringLiteral("SMS_ARC"));
    BenchReads::clickNode(w, QStringLiteral("RUB_SIM"));
    if (!PbLoaded[MemorySim] || Phonebooks[MemorySim][SimEntries].Pos.isEmpty()) {
        r.failure = QStringLiteral("the SIM was not read");
        return r;
    }

    // The page's read leaves another memory selected on the phone.
    r.newOther = newEntry(w, phone, QStringLiteral("New One"), QStringLiteral("+393471110001"));
    r.newSelected = newEntry(w, phone, QStringLiteral("New Two"), QStringLiteral("+393471110002"));

    int location = SimEntries + 3;
    Modulo1::SelectPhonebookStorage(QStringLiteral("ME"));
    r.writeOther = timed(phone, [&] {
        Modulo1::WritePhonebookEntry(MemorySim, QString::number(location++), QStringLiteral("Alone One"),
                                     QStringLiteral("+393471110003"), false, true);
    });
    r.writeSelected = timed(phone, [&] {
        Modulo1::WritePhonebookEntry(MemorySim, QString::number(location++), QStringLiteral("Alone Two"),
                                     QStringLiteral("+393471110004"), false, true);
    });

    r.batch = timed(phone, [] {
        const PhoneSelection::Run run;
        int after = 0;
        for (int i = 1; i <= BatchEntries; ++i) {
            const std::optional<int> free = Modulo1::NextFreePhonebookSlotOnPhone(MemorySim, after, true);
            if (!free || *free == 0)
                return;
            Modulo1::WritePhonebookEntry(MemorySim, QString::number(*free), QStringLiteral("Batch %1").arg(i),
                                         QStringLiteral("+39347220%1").arg(i, 4, 10, QLatin1Char('0')), false, true);
            after = *free;
        }
    });
    if (r.batch.commands.size() < 2 * BatchEntries) {
        r.failure = QStringLiteral("the batch stopped short: %1").arg(commandsText(r.batch.commands));
        return r;
    }

    // The same number written blind, then read one place at a time.
    r.blindWrites = timed(phone, [] {
        for (int i = 1; i <= BatchEntries; ++i)
            Modulo1::WritePhonebookEntry(MemorySim, QString::number(100 + i), QStringLiteral("Blind %1").arg(i),
                                         QStringLiteral("+39347330%1").arg(i, 4, 10, QLatin1Char('0')), false, true);
    });
    r.blindReads = timed(phone, [] {
        for (int i = 1; i <= BatchEntries; ++i)
            Modulo1::ReadBackPhonebookLocation(MemorySim, 100 + i);
    });

    // Deleting rows of the page: the first rows of the list, selected.
    BenchReads::clickNode(w, QStringLiteral("SMS_ARC"));
    BenchReads::clickNode(w, QStringLiteral("RUB_SIM"));
    w->List1->clearSelection();
    for (int i = 0; i < DeletedRows && i < w->List1->topLevelItemCount(); ++i)
        w->List1->topLevelItem(i)->setSelected(true);
    w->List1->setCurrentItem(w->List1->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    Prompts::ScriptedPrompts prompts;
    prompts.answers = {Prompts::Yes};
    r.deletes = timed(phone, [w] { w->menuItem(QStringLiteral("mnuRubCanc"))->trigger(); });
    Link::PortaChiudi();

    // The least time for the batch: written blind, with one read each.
    BenchPhone::PhoneProcess bare;
    const QString bareDevice = bare.start(phonesim, model.path, BenchPhone::Baud, delay);
    QList<QByteArray> lines{"AT+CPBS=SM"};
    for (int i = 1; i <= BatchEntries; ++i) {
        const QByteArray at = QByteArray::number(SimEntries + 4 + i);
        lines << "AT+CPBR=" + at;
        lines << "AT+CPBW=" + at + ",\"+39347220" + QByteArray::number(i).rightJustified(4, '0') + "\",145,\"Batch "
                + QByteArray::number(i) + '"';
    }
    r.bareBatchMs = bareDevice.isEmpty() ? -1 : BenchPhone::bareClientSeconds(bareDevice, lines) * 1000.0;
    return r;
}

double medianOf(const QList<Round> &rounds, const std::function<double(const Round &)> &figure)
{
    QList<double> values;
    for (const Round &r : rounds)
        values << figure(r);
    return BenchReads::median(values);
}

void printFigure(const char *what, const QList<Round> &rounds, Timed Round::*field)
{
    const Timed &last = rounds.last().*field;
    std::printf("%-44s %8.1f ms  %3d commands: %s\n", what, medianOf(rounds, [field](const Round &r) { return (r.*field).ms; }),
                int(last.commands.size()), qPrintable(commandsText(last.commands.mid(0, 8))
                                                          + (last.commands.size() > 8 ? QStringLiteral(", ...") : QString())));
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    BenchWindow::useFolders(dir);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Rounds."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption delayOption(QStringLiteral("delay-ms"), QStringLiteral("The phone's delay before every reply."),
                                         QStringLiteral("ms"), QStringLiteral("40"));
    const QCommandLineOption phonesimOption(QStringLiteral("phonesim"), QStringLiteral("The simulated phone program."),
                                            QStringLiteral("path"), QStringLiteral(PHONESIM_PROGRAM));
    parser.addOptions({runsOption, delayOption, phonesimOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int delayMs = std::max(0, parser.value(delayOption).toInt());

    const BenchPhone::ModelFile model = BenchPhone::writeS45Model(QStringLiteral(PHONESIM_MODELS), dir.path(),
                                                                  "pb.sm.sample = " + QByteArray::number(SimEntries) + "\n");
    if (model.path.isEmpty())
        return 1;
    IrDAMode = 0;
    frmMain *w = BenchReads::mainWindow(5);
    w->show();

    QList<Round> rounds;
    for (int i = 0; i < runs; ++i) {
        const Round r = round(w, parser.value(phonesimOption), model, delayMs);
        if (!r.failure.isEmpty()) {
            std::fprintf(stderr, "round %d: %s\n", i + 1, qPrintable(r.failure));
            return 2;
        }
        rounds << r;
    }

    std::printf("phonebook looks, S45 at 115200 baud, the phone's reply delay %d ms, median of %d rounds\n", delayMs, runs);
    std::printf("%s\n", qPrintable(BenchPhone::phonePriority().note));
    printFigure("New entry, another memory selected:", rounds, &Round::newOther);
    printFigure("New entry, the SIM selected:", rounds, &Round::newSelected);
    printFigure("write alone, another memory selected:", rounds, &Round::writeOther);
    printFigure("write alone, the SIM selected:", rounds, &Round::writeSelected);
    const double newOther = medianOf(rounds, [](const Round &r) { return r.newOther.ms; });
    const double newSelected = medianOf(rounds, [](const Round &r) { return r.newSelected.ms; });
    const double writeOther = medianOf(rounds, [](const Round &r) { return r.writeOther.ms; });
    const double writeSelected = medianOf(rounds, [](const Round &r) { return r.writeSelected.ms; });
    std::printf("New entry / write alone: %.2fx (another memory selected), %.2fx (the SIM selected), %.2fx (New entry with "
                "the SIM selected / write alone with another)\n",
                newOther / writeOther, newSelected / writeSelected, newSelected / writeOther);
    printFigure("batch of 50, a look before each write:", rounds, &Round::batch);
    const double batch = medianOf(rounds, [](const Round &r) { return r.batch.ms; });
    const double bare = medianOf(rounds, [](const Round &r) { return r.bareBatchMs; });
    printFigure("the program's 50 blind writes:", rounds, &Round::blindWrites);
    printFigure("the program's 50 reads of one place:", rounds, &Round::blindReads);
    const double blind = medianOf(rounds, [](const Round &r) { return r.blindWrites.ms + r.blindReads.ms; });
    std::printf("%-44s %8.1f ms  %3d commands\n", "bare client, 50 blind writes + 50 reads:", bare, 1 + 2 * BatchEntries);
    std::printf("batch / (the program's blind writes + reads): %.2fx; batch / bare client: %.2fx\n", batch / blind,
                batch / bare);
    printFigure("delete of 10 rows through the page:", rounds, &Round::deletes);
    const Timed &deletes = rounds.last().deletes;
    std::printf("delete of 10 rows: %d deletions, %d reads (AT+CPBR), %d selections\n", countStarting(deletes.commands, "AT+CPBW"),
                countStarting(deletes.commands, "AT+CPBR"), countStarting(deletes.commands, "AT+CPBS"));
    delete w;
    return 0;
}
