// Reading the reminder slots from the simulated phone at 115200 baud, as
// the ratio of the time taken to the time its bytes need on the wire; and
// taking apart and reading a whole IrMC organiser of 500 items (the part of
// an IrMC read that is the organiser's own), against the wire time of the
// store's bytes.
//
//   bench_organiser_read [--runs N] [--slots N] [--items N] [--phonesim PATH]
//
// The simulated phone runs as its own process on a pseudo-terminal and
// paces its output to the baud rate (10 bits a byte). The program reads
// through its own serial link and AT engine, exactly as it reads a phone.
// The wire time counts every byte both ways: the commands the phone logged,
// replayed against a second simulated phone of the same model, which gives
// the replies byte for byte. Each figure is the median of the runs.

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
#include <QCoreApplication>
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
using BenchPhone::wireBytes;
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
    QCoreApplication app(argc, argv);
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

    QTemporaryDir dir;
    qputenv("MARENTIX_HOME", dir.filePath(QStringLiteral("program")).toLocal8Bit());
    const BenchPhone::ModelFile model =
        BenchPhone::writeS45Model(QStringLiteral(PHONESIM_MODELS), dir.path(), "vcs.sample = " + QByteArray::number(filled) + "\n");
    if (model.path.isEmpty()) {
        std::fprintf(stderr, "cannot write the model file\n");
        return 1;
    }
    const QByteArray &modelText = model.text;
    const QString &modelFile = model.path;

    PhoneModel = 5;
    IrDAMode = 0;
    Connected = true;
    LinkIdle = true;
    QList<double> slotRatios, slotSeconds, unpacedSeconds;
    qint64 slotBytes = 0;
    int read = 0;
    // Paced as the line would carry it, then at once (what the program and
    // the pseudo-terminal take of their own).
    for (const int baud : {Baud, 0}) {
        PhoneProcess phone;
        const QString device = phone.start(parser.value(phonesimOption), modelFile, baud);
        if (device.isEmpty()) {
            std::fprintf(stderr, "the simulated phone did not start\n");
            return 1;
        }
        Link::MSComm1().setDevicePath(device);
        Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
        Link::PortaApri();
        if (!Link::PortaAperta()) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(device));
            return 1;
        }
        Connected = true;
        phone.takeLog();
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            Modulo1::ReadReminders();
            const double seconds = clock.nsecsElapsed() / 1e9;
            QThread::msleep(200);
            const QList<QByteArray> log = phone.takeLog();
            if (baud == 0) {
                unpacedSeconds << seconds;
                continue;
            }
            slotBytes = wireBytes(modelText, log);
            slotSeconds << seconds;
            slotRatios << seconds / wireSeconds(slotBytes);
            read = int(OrganiserItems.size()) - 1;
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
        parsed = OrganiserIrMC::AppendStoreItems(store, OrganiserIrMC::Store::Calendar, 0).parsed;
        storeSeconds << clock.nsecsElapsed() / 1e9;
    }
    const double storeWire = wireSeconds(store.size());

    QTextStream cout(stdout);
    cout << "Reminder slots: " << filled << " of 50 filled (" << read << " read), simulated S45 at " << Baud << " baud, median of "
         << runs << "\n";
    cout << QStringLiteral("  time %1 s, wire %2 s (%3 bytes), time/wire %4\n")
                .arg(median(slotSeconds), 0, 'f', 3)
                .arg(wireSeconds(slotBytes), 0, 'f', 3)
                .arg(slotBytes)
                .arg(median(slotRatios), 0, 'f', 3);
    cout << QStringLiteral("  the same read from a phone that answers at once: %1 s; wire time and that, over the wire time: %2\n")
                .arg(median(unpacedSeconds), 0, 'f', 3)
                .arg((wireSeconds(slotBytes) + median(unpacedSeconds)) / wireSeconds(slotBytes), 0, 'f', 3);
    cout << "IrMC organiser: " << items << " items (" << parsed << " read), " << store.size() << " bytes, median of " << runs << "\n";
    cout << QStringLiteral("  taking apart and reading %1 s, against the store's wire time %2 s: %3 of it\n")
                .arg(median(storeSeconds), 0, 'f', 4)
                .arg(storeWire, 0, 'f', 3)
                .arg(median(storeSeconds) / storeWire, 0, 'f', 4);
    cout << "  (the OBEX transfer itself belongs to the OBEX side)\n";
    return 0;
}
