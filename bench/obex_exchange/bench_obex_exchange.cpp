// bench_obex_exchange: what the OBEX wire core costs.
//
// 1. CRC-16/X.25 over 1 MiB, framing of 250-byte packets (data block and
//    frames) and parsing of a framed reply, in MB/s.
// 2. A 64 KB object sent by the simulated phone at 115200 baud (paced by
//    the phone, 10 bits a byte) over a pseudo-terminal, as GET
//    continuations answered by 1024-byte packets: the time through
//    ModuloMMC::SendAndWait with the length rule (folder-browsing session
//    open) and with the idle rule (250 ms time-out), against a bare client
//    that writes each request and reads until the packet is complete, and
//    against the bytes' wire time.
//
// Each figure is the median of interleaved repeated runs. The phone runs
// in the same process; the debug log goes to a temporary program folder.

#include "core/model_tables.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "obex/crc16.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"
#include "obex/obex_state.h"
#include "obex/serial_framing.h"
#include "phonesim/obex_front_end.h"
#include "phonesim/phone.h"
#include "phonesim/pty_endpoint.h"
#include "platform/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The phone's pacing, the bare client's port and wireMs all take this rate. throughExchange spells
// the same rate in its settings string, so a change here has to be made there too.
constexpr int Baud = 115200;
constexpr int ObjectSize = 64 * 1024;
constexpr int PacketSize = 1024;
// Six bytes of each packet are headers: response code and two-byte packet length, then body header
// id and its two-byte length. That leaves 1018 body bytes, so 65536 bytes take 64 full packets and
// a last one with 384.
constexpr int BodyPerPacket = PacketSize - 6;
// A GET with the final bit set and a length of 3, the packet's own size, so it carries no headers.
const QByteArray GetNext = QByteArray::fromHex("830003");

// Sorts its own copy, so the caller's run order survives. An even count gives the upper of the two
// middle values, and an empty list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

double mbPerSecond(qsizetype bytes, qint64 ns)
{
    return ns > 0 ? double(bytes) / (1024.0 * 1024.0) / (double(ns) / 1e9) : 0;
}

void throughput()
{
    const QByteArray data = randomBytes(1024 * 1024);
    // Done before any clock starts, so preparing the table stays out of the CRC figure.
    ModuloCRC::InitCrcTable();
    // This is a program-wide setting that main replaces with 14 for the transfers, so throughput
    // has to run before that assignment.
    PhoneModel = 4;
    QList<double> crc, frame, parse;
    QList<QByteArray> packets;
    // Only full packets are kept: 1048576 bytes give 4194 of them, and the last 76 bytes are left
    // out.
    for (int at = 0; at + 250 <= data.size(); at += 250)
        packets.append(data.mid(at, 250));
    QByteArray reply;
    // Builds 327 back-to-back framed packets. The sequence number runs from 1 to 254 and then
    // continues from 0, because of the remainder by 255.
    for (int at = 0, seq = 1; at + 200 <= 64 * 1024; at += 200, ++seq) {
        QByteArray packet = QByteArray::fromHex("900000 480000") + data.mid(at, 200);
        // The lengths are big-endian and count their own headers: 206 for the whole packet (00 CE)
        // and 203 for the body header with its 200 bytes.
        packet[1] = char(packet.size() >> 8);
        packet[2] = char(packet.size() & 0xFF);
        packet[4] = char(203 >> 8);
        packet[5] = char(203 & 0xFF);
        reply += PhoneSim::ObexFrontEnd::frames(0x16, PhoneSim::ObexFrontEnd::dataBlock(3, quint8(seq % 255), packet));
    }
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer clock;
        clock.start();
        // Collects the CRC results and is tested after the run, so the compiler cannot drop the
        // calls as unused.
        quint16 sink = 0;
        for (int i = 0; i < 20; ++i)
            sink ^= ModuloCRC::CrcBuffer(data, 0, data.size() - 1);
        crc.append(mbPerSecond(20 * data.size(), clock.nsecsElapsed()));

        clock.restart();
        qsizetype framedBytes = 0;
        for (const QByteArray &packet : std::as_const(packets)) {
            // Both buffers start empty for each packet, so growing them is part of the measured
            // time.
            QByteArray block, frames;
            ModuloMMC::FrameData(3, packet, block);
            ModuloMMC::FrameSplit(0x16, block, frames);
            framedBytes += packet.size();
        }
        frame.append(mbPerSecond(framedBytes, clock.nsecsElapsed()));

        clock.restart();
        QByteArray payload;
        for (int i = 0; i < 10; ++i)
            ModuloMMC::ParseFramedReply(reply, payload);
        parse.append(mbPerSecond(10 * reply.size(), clock.nsecsElapsed()));
        if (sink == 0xFFFF)
            std::printf(" ");
    }
    std::printf("CRC-16/X.25:               %8.1f MB/s\n", median(crc));
    std::printf("FrameData + FrameSplit:    %8.1f MB/s of packet bytes (250-byte packets)\n", median(frame));
    std::printf("ParseFramedReply:          %8.1f MB/s of framed bytes (%lld bytes, 200-byte bodies)\n", median(parse),
                qlonglong(reply.size()));
}

// The phone answers each GET continuation with the next 1024-byte packet.
struct Transfer {
    QByteArray object = randomBytes(ObjectSize);
    int sent = 0;
    qint64 bytesFromPhone = 0;
    // The request's content is ignored: each call hands out the next slice and moves sent forward,
    // so a repeated request would skip data rather than resend it.
    QByteArray answer(const QByteArray &)
    {
        const int n = std::min(BodyPerPacket, int(object.size()) - sent);
        // The slice that reaches the object's end goes out as success (A0) with an end-of-body
        // header (49); earlier ones are continue (90) with a body header (48). Both clients stop
        // on the first code other than 90.
        const bool last = sent + n >= object.size();
        QByteArray packet(1, char(last ? 0xA0 : 0x90));
        // A full packet has lengths 1024 (04 00) and 1021 (03 FD); the last, with 384 body bytes,
        // has 390 (01 86) and 387 (01 83).
        packet.append(char((n + 6) >> 8));
        packet.append(char((n + 6) & 0xFF));
        packet.append(char(last ? 0x49 : 0x48));
        packet.append(char((n + 3) >> 8));
        packet.append(char((n + 3) & 0xFF));
        packet.append(object.mid(sent, n));
        sent += n;
        bytesFromPhone += packet.size();
        return packet;
    }
};

struct Run {
    double ms = 0;
    int packets = 0;
    qint64 bytesIn = 0;
    qint64 bytesOut = 0;
    bool complete = false;
};

Run throughExchange(PhoneSim::ObexFrontEnd &obex, const QString &device, bool lengthRule)
{
    Transfer transfer;
    // The responder refers to this function's local transfer, so the phone must get no further
    // request after the return until the next run has set its own responder.
    obex.setResponder([&transfer](const QByteArray &request) { return transfer.answer(request); });
    Link::MSComm1().setDevicePath(device);
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
    Link::PortaApri();
    // Chooses how SendAndWait recognises the end of a reply. The value outlasts this call, so each
    // run sets it anew.
    ObexConnessoFB = lengthRule;
    Run run;
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QByteArray reply;
        ModuloMMC::SendAndWait(GetNext, reply, 250, QStringLiteral("get"));
        // Counted before the size check, so packets is at least 1 even when the first exchange
        // fails, and main can divide by it.
        ++run.packets;
        run.bytesOut += GetNext.size();
        run.bytesIn += reply.size();
        if (reply.size() < 6)
            break;
        received += reply.mid(6);
        if (quint8(reply.at(0)) != 0x90)
            break;
    }
    run.ms = clock.nsecsElapsed() / 1e6;
    run.complete = received == transfer.object;
    // The next run opens the same device, so the port is given up here, after the clock has been
    // read.
    Link::MSComm1().setPortOpen(false);
    return run;
}

Run throughBareClient(PhoneSim::ObexFrontEnd &obex, const QString &device)
{
    Transfer transfer;
    obex.setResponder([&transfer](const QByteArray &request) { return transfer.answer(request); });
    QSerialPort port(device);
    port.setBaudRate(Baud);
    Run run;
    // The untouched Run has complete false, so a port that fails to open shows up as a data
    // mismatch in main.
    if (!port.open(QIODevice::ReadWrite))
        return run;
    QByteArray got;
    QByteArray received;
    QEventLoop loop;
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&port, &QSerialPort::readyRead, &loop, [&] {
        got += port.readAll();
        // The length can be read only once three bytes are in; 04 00 then means waiting for 1024
        // bytes. The casts keep bytes above 7F from turning negative.
        if (got.size() >= 3 && (quint8(got.at(1)) << 8 | quint8(got.at(2))) == got.size())
            loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        got.clear();
        port.write(GetNext);
        // Restarted for every request, so the five seconds limit one exchange and not the whole
        // transfer. It also ends the loop when a reply stays incomplete.
        stuck.start(5000);
        loop.exec();
        if (got.size() < 6)
            break; // no answer
        ++run.packets;
        run.bytesOut += GetNext.size();
        run.bytesIn += got.size();
        received += got.mid(6);
        if (quint8(got.at(0)) != 0x90)
            break;
    }
    run.ms = clock.nsecsElapsed() / 1e6;
    run.complete = received == transfer.object;
    port.close();
    return run;
}

double wireMs(qint64 bytes)
{
    // Ten bits a byte: a 1024-byte packet takes 1024 * 10 * 1000 / 115200, about 88.9 ms.
    return double(bytes) * 10.0 * 1000.0 / Baud;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir home;
    qputenv("MARENTIX_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);

    throughput();

    PhoneModel = 14; // C60: plain OBEX
    PhoneSim::Phone phone;
    phone.setEcho(false);
    phone.setBaudRate(Baud);
    PhoneSim::PtyEndpoint pty(phone);
    if (!pty.isOpen()) {
        std::printf("no pseudo-terminal: %s\n", qPrintable(pty.errorString()));
        return 1;
    }
    PhoneSim::ObexFrontEnd obex(phone);
    // The bare client reads the packet length straight from the second and third bytes, which
    // works only when packets come without serial framing.
    obex.setFramed(false);
    obex.setActive(true);

    QList<double> bare, exchange;
    Run last;
    bool complete = true;
    // The two clients alternate, so a slow spell of the machine falls on both rather than on one
    // figure.
    for (int round = 0; round < 5; ++round) {
        const Run b = throughBareClient(obex, pty.slavePath());
        const Run e = throughExchange(obex, pty.slavePath(), true);
        complete = complete && b.complete && e.complete;
        bare.append(b.ms);
        exchange.append(e.ms);
        last = e;
    }
    // The idle rule is timed once, so its figure is a single run and not a median.
    const Run idle = throughExchange(obex, pty.slavePath(), false);
    complete = complete && idle.complete;

    const double phoneWire = wireMs(last.bytesIn);
    const double bothWire = wireMs(last.bytesIn + last.bytesOut);
    std::printf("\n64 KB in %d packets of up to %d bytes at %d baud over a pseudo-terminal%s\n", last.packets, PacketSize,
                Baud, complete ? "" : " (DATA MISMATCH)");
    std::printf("wire time, phone's bytes:   %8.0f ms (%lld bytes); with the requests %8.0f ms\n", phoneWire,
                qlonglong(last.bytesIn), bothWire);
    std::printf("bare client:                %8.0f ms (median of 5)\n", median(bare));
    std::printf("SendAndWait, length rule:   %8.0f ms (median of 5)\n", median(exchange));
    std::printf("  added beyond the bare client: %6.0f ms, %.2f ms per exchange\n", median(exchange) - median(bare),
                (median(exchange) - median(bare)) / last.packets);
    std::printf("  added beyond the wire time:   %6.0f ms, %.2f ms per exchange\n", median(exchange) - phoneWire,
                (median(exchange) - phoneWire) / last.packets);
    std::printf("SendAndWait, idle rule (250 ms time-out): %8.0f ms, %.0f ms per exchange beyond the wire time\n",
                idle.ms, (idle.ms - phoneWire) / idle.packets);
    // The exit code is 2 when any run's received bytes differ from the object sent, and 1 is kept
    // for a missing pseudo-terminal.
    return complete ? 0 : 2;
}
