// Reading an address book of 500 contacts from the simulated phone at
// 115200 baud: through the slots of the S45 (501 AT^SBNR), three ways in
// one run (bench/support/bench_reads.h): a bare client sending the
// program's commands, the program without its window, and the program's
// main window (offscreen) when the user clicks the address book; and
// through the IrMC store of the S55 (OBEX), by the program without its
// window, as the ratio of the time taken to the time its bytes need on the
// wire.
//
//   bench_addressbook_read [--runs N] [--contacts N] [--phonesim PATH]
//
// The simulated phone runs as its own process on a pseudo-terminal (at
// real-time priority where the system allows it) and paces its output to
// the baud rate (10 bits a byte). The program reads through its own serial
// link, AT engine and OBEX client, exactly as it reads a phone. Wire bytes:
// for the slots, every command and reply, replayed against a second
// simulated phone of the model; for IrMC, every request and response of
// the store's transfer, replayed against a second OBEX server. The IrMC
// read also switches the phone to OBEX and back with the fixed waits of
// that switch (about 3.7 s); the transfer of the store is reported on its
// own as well. Each figure is the median.

#include "support/bench_reads.h"
#include "support/bench_window.h"

#include "addressbook/address_book.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/vcard_codec.h"
#include "core/model_tables.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "obex/irmc_stores.h"
#include "obex/irmc_transfer.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "phonesim/obex_server.h"
#include "phonesim/phone.h"
#include "platform/serial_port.h"
#include "support/bench_phone.h"

#include <QCommandLineParser>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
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

BenchPhone::ModelFile writeModel(const QString &name, const QString &dir, const QByteArray &extra)
{
    return BenchPhone::writeModel(QStringLiteral(PHONESIM_MODELS), name, dir, extra);
}

bool openLink(PhoneProcess &phone, const QString &program, const QString &modelFile, int baud)
{
    const QString device = phone.start(program, modelFile, baud);
    return !device.isEmpty() && BenchReads::openLink(device);
}

// The bytes of the store's transfer: both connects, the GET and its
// continuations, request and response, from a fresh server of the model.
qint64 irmcWireBytes(const QByteArray &modelText)
{
    auto profile = PhoneSim::ModelProfile::parse(modelText, QStringLiteral("bench"));
    PhoneSim::ObexServer server(*profile);
    qint64 bytes = 0;
    QByteArray request;
    const auto exchange = [&](const QByteArray &r) {
        const QByteArray response = server.answer(r);
        bytes += r.size() + response.size();
        return response;
    };
    ModuloMMC::ConnectRequest(ObexCodes::ConnectFolderBrowsing, request);
    exchange(request);
    ModuloMMC::ConnectRequest(ObexCodes::ConnectIrMC, request);
    exchange(request);
    ModuloMMC::GetRequest(QStringLiteral("telecom/pb.vcf"), request);
    QByteArray response = exchange(request);
    ModuloMMC::GetNextRequest(request);
    while (!response.isEmpty() && quint8(response.at(0)) == ObexCodes::Continue)
        response = exchange(request);
    return bytes;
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
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each."), QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption contactsOption(QStringLiteral("contacts"), QStringLiteral("Contacts on the phone."), QStringLiteral("n"),
                                            QStringLiteral("500"));
    const QCommandLineOption phonesimOption(QStringLiteral("phonesim"), QStringLiteral("The simulated phone program."),
                                            QStringLiteral("path"), QStringLiteral(PHONESIM_PROGRAM));
    const QCommandLineOption noIrmcOption(QStringLiteral("no-irmc"), QStringLiteral("Leave the IrMC read (S55) out."));
    parser.addOptions({runsOption, contactsOption, phonesimOption, noIrmcOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int contacts = std::clamp(parser.value(contactsOption).toInt(), 1, 500);
    const QString program = parser.value(phonesimOption);

    // --- slots (S45) ---
    const BenchPhone::ModelFile s45 = writeModel(QStringLiteral("s45"), dir.path(), "vcf.sample = " + QByteArray::number(contacts) + "\n");
    const BenchPhone::ModelFile s55 = writeModel(QStringLiteral("s55"), dir.path(), "pb.sample = " + QByteArray::number(contacts) + "\n");
    if (s45.path.isEmpty() || s55.path.isEmpty()) {
        std::fprintf(stderr, "cannot write the model files\n");
        return 1;
    }
    IrDAMode = 0;
    frmMain *w = BenchReads::mainWindow(5);
    const BenchReads::Read slotRead{"address book", "addressbook_slots", QStringLiteral("RUB_MMC"),
                                 [] {
                                     AddressBookTable::resetToFreeElement();
                                     AddressBookLoaded = false;
                                 },
                                 [] { Modulo1::ReadAddressBook(); },
                                 [] { return int(AddressBook.size()); },
                          nullptr, {}};
    std::printf("address book, %d contacts, %d baud\n", contacts, Baud);
    std::printf("slots (S45):\n");
    BenchReads::printHeader(runs);
    BenchReads::print(slotRead, BenchReads::measure(w, slotRead, program, s45, runs));
    delete w;
    if (parser.isSet(noIrmcOption))
        return 0;

    // --- IrMC (S55) ---
    PhoneModel = 11;
    QList<double> irmcSeconds, transferSeconds, transferRatios;
    const qint64 irmcBytes = irmcWireBytes(s55.text);
    int irmcRead = 0;
    {
        PhoneProcess phone;
        if (!openLink(phone, program, s55.path, Baud)) {
            std::fprintf(stderr, "the simulated S55 did not start\n");
            return 1;
        }
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            irmcRead = ModuloMMC::LeggiRubricaIrMC();
            irmcSeconds << clock.nsecsElapsed() / 1e9;

            // The transfer alone, in a session opened beforehand.
            ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing);
            ModuloMMC::ObexConnect(ObexCodes::ConnectIrMC);
            clock.restart();
            QByteArray store;
            IrMCTransfer::GetStoreObject(QStringLiteral("telecom/pb.vcf"), store, QString());
            const double transfer = clock.nsecsElapsed() / 1e9;
            ModuloMMC::ObexDisconnect(false);
            ModuloMMC::EsciModoObex();
            transferSeconds << transfer;
            // The connects are in the wire bytes too: weigh them by their share.
            transferRatios << transfer / wireSeconds(irmcBytes);
        }
        Link::PortaChiudi();
    }

    std::printf("IrMC (S55), the program without its window, median of %d runs:\n", runs);
    std::printf("  %d contacts read, whole read with the switch to OBEX and back: %.3f s\n", irmcRead,
                median(irmcSeconds));
    std::printf("  store transfer: %lld bytes on the wire incl. both connects (%.3f s): %.3f s for the store alone, ratio %.3f\n",
                static_cast<long long>(irmcBytes), wireSeconds(irmcBytes), median(transferSeconds), median(transferRatios));
    return 0;
}
