// Reading the reminder slots from the simulated phone at 115200 baud,
// three ways in one run (bench/support/bench_reads.h): a bare client
// sending the program's commands, the program without its window, and the
// program's main window (offscreen) when the user clicks the calendar; the
// same read from a phone that answers at once; and taking apart and reading
// a whole IrMC organiser of 500 items (the part of an IrMC read that is
// the organiser's own), against the wire time of the store's bytes.
//
//   bench_organiser_read [--runs N] [--slots N] [--items N] [--phonesim PATH]
//
// The simulated phone runs as its own process on a pseudo-terminal (at
// real-time priority where the system allows it) and paces its output to
// the baud rate (10 bits a byte). The program reads through its own serial
// link and AT engine, exactly as it reads a phone. The wire time counts
// every byte both ways: the commands the phone logged, replayed against a
// second simulated phone of the same model, which gives the replies byte
// for byte. Each figure is the median of the runs.

#include "support/bench_reads.h"
#include "support/bench_window.h"

#include "core/model_tables.h"
#include "support/bench_phone.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_slots.h"
#include "phonesim/phone.h"
#include "platform/serial_port.h"

#include <QCommandLineParser>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

using BenchPhone::Baud;
using BenchPhone::PhoneProcess;
using BenchPhone::wireSeconds;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// A calendar store of `n` items as an x65 phone gives it: appointments,
// tasks, with luids and UTC times.
QString calendarStore(int n)
{
    QString store = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:1.0\r\n");
    for (int i = 1; i <= n; ++i) {
        const QString day = QString::number(1 + i % 28).rightJustified(2, u'0');
        if (i % 3 == 0) {
            store += QStringLiteral("BEGIN:VTODO\r\nX-IRMC-LUID:%1\r\nCATEGORIES:MISCELLANEOUS\r\nSUMMARY:Task number %1\r\n"
                                    "PRIORITY:3\r\nSTATUS:ACCEPTED\r\nDUE:200506%2T100000Z\r\nDALARM:200506%2T093000Z\r\nEND:VTODO\r\n")
                         .arg(i)
                         .arg(day);
        } else {
            store += QStringLiteral("BEGIN:VEVENT\r\nX-IRMC-LUID:%1\r\nCATEGORIES:MEETING\r\nSUMMARY;CHARSET=UTF-8;"
                                    "ENCODING=QUOTED-PRINTABLE:Riunione n=C2=B0 %1\r\nLOCATION:Sala %1\r\nDTSTART:200506%2T080000Z\r\n"
                                    "DTEND:200506%2T090000Z\r\nDALARM:200506%2T074500Z\r\nRRULE:W1 MO TH #0\r\nEND:VEVENT\r\n")
                         .arg(i)
                         .arg(day);
        }
    }
    return store + QStringLiteral("END:VCALENDAR\r\n");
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
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption slotsOption(QStringLiteral("slots"), QStringLiteral("Reminder slots filled."), QStringLiteral("n"),
                                         QStringLiteral("50"));
    const QCommandLineOption itemsOption(QStringLiteral("items"), QStringLiteral("IrMC organiser items."), QStringLiteral("n"),
                                         QStringLiteral("500"));
    const QCommandLineOption phonesimOption(QStringLiteral("phonesim"), QStringLiteral("The simulated phone program."),
                                            QStringLiteral("path"), QStringLiteral(PHONESIM_PROGRAM));
    parser.addOptions({runsOption, slotsOption, itemsOption, phonesimOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int filled = std::clamp(parser.value(slotsOption).toInt(), 0, 50);
    const int items = std::max(1, parser.value(itemsOption).toInt());

    const BenchPhone::ModelFile model =
        BenchPhone::writeS45Model(QStringLiteral(PHONESIM_MODELS), dir.path(), "vcs.sample = " + QByteArray::number(filled) + "\n");
    if (model.path.isEmpty()) {
        std::fprintf(stderr, "cannot write the model file\n");
        return 1;
    }
    const BenchPhone::ModelFile &modelFile = model;

    IrDAMode = 0;
    frmMain *w = BenchReads::mainWindow(5);
    const BenchReads::Read reminders{"reminder slots", "reminders", QStringLiteral("CAL"),
                                     [] {
                                         Modulo1::ClearReminders();
                                         OrganiserLoaded = false;
                                     },
                                     [] { Modulo1::ReadReminders(); },
                                     [] { return int(OrganiserItems.size()) - 1; },
                          nullptr, {}};
    const BenchReads::Figures paced = BenchReads::measure(w, reminders, parser.value(phonesimOption), modelFile, runs);
    delete w;

    // The same read at once (what the program and the pseudo-terminal take
    // of their own), without the window.
    QList<double> unpacedSeconds;
    {
        PhoneProcess phone;
        const QString device = phone.start(parser.value(phonesimOption), modelFile.path, 0);
        if (device.isEmpty() || !BenchReads::openLink(device)) {
            std::fprintf(stderr, "the simulated phone did not start\n");
            return 1;
        }
        for (int i = 0; i < runs; ++i) {
            Modulo1::ClearReminders();
            QElapsedTimer clock;
            clock.start();
            Modulo1::ReadReminders();
            unpacedSeconds << clock.nsecsElapsed() / 1e9;
        }
        Link::PortaChiudi();
    }

    const QString store = calendarStore(items);
    QList<double> storeSeconds;
    int parsed = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        Modulo1::ClearReminders();
        parsed = OrganiserIrMC::AppendStoreItems(store, OrganiserIrMC::Store::Calendar).parsed;
        storeSeconds << clock.nsecsElapsed() / 1e9;
    }
    const double storeWire = wireSeconds(store.size());

    std::printf("Reminder slots: %d of 50 filled, simulated S45 at %d baud\n", filled, Baud);
    BenchReads::printHeader(runs);
    BenchReads::print(reminders, paced);
    const double wire = wireSeconds(paced.bytes);
    std::printf("  the same read from a phone that answers at once: %.3f s; wire time and that, over the wire time: %.3f\n",
                median(unpacedSeconds), (wire + median(unpacedSeconds)) / wire);
    QTextStream cout(stdout);
    cout << "IrMC organiser: " << items << " items (" << parsed << " read), " << store.size() << " bytes, median of " << runs << "\n";
    cout << QStringLiteral("  taking apart and reading %1 s, against the store's wire time %2 s: %3 of it\n")
                .arg(median(storeSeconds), 0, 'f', 4)
                .arg(storeWire, 0, 'f', 3)
                .arg(median(storeSeconds) / storeWire, 0, 'f', 4);
    cout << "  (the OBEX transfer itself belongs to the OBEX side)\n";
    return 0;
}
