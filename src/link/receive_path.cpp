/*
 * Takes the chunks that the serial port and the socket deliver, files them for whoever waits for a
 * reply, and wakes the engine. ObexRawMode decides chunk by chunk: raw bytes go to the OBEX
 * buffer, while other data is decoded as Windows-1252 and passes the line splitter, which parts
 * reply text from unsolicited lines. Both links share one splitter, the same receive buffers and
 * the same two timers, so their data must not interleave.
 */
#include "link/receive_path.h"

#include "codecs/hex_codec.h"
#include "core/debug_log.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "platform/cp1252.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"

#include <QTimer>

#include <cstring>

namespace ReceivePath {

namespace {

constexpr quint8 SerialFrameStart = 0x16;

// The timer comes back set but not started, and it repeats until stopped. It has no parent; the
// accessors below hold it in a static for the whole run.
QTimer *makeTimer(int intervalMs, void (*tick)())
{
    auto *timer = new QTimer;
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, tick);
    return timer;
}

void takeBinary(const QByteArray &chunk)
{
    // New bytes put the idle count back to 0. The test below sees the buffer as it was before this
    // chunk, so an empty buffer starts the timer even if the chunk itself begins with the frame
    // byte.
    TimerRawTag = 0;
    if (ObexRxBuffer.isEmpty() || quint8(ObexRxBuffer.at(0)) != SerialFrameStart) {
        if (!TimerRaw().isActive())
            TimerRaw().start();
    }
    if (ObexRxCount < 0)
        ObexRxCount = 0;
    // ObexRxCount, not the old buffer size, says where the new bytes go: with a count of 5 and a
    // chunk of 3 the buffer becomes 8 long and bytes 5 to 7 are filled. Anything that lay beyond
    // the count is overwritten or cut off.
    ObexRxBuffer.resize(ObexRxCount + chunk.size());
    std::memcpy(ObexRxBuffer.data() + ObexRxCount, chunk.constData(), size_t(chunk.size()));
    ObexRxCount += int(chunk.size());
    AtEngine::wake();
}

// While dialling on the serial link: the call progress the phone reported.
void takeCallProgress()
{
    // The search covers the whole reply so far, so a report that came in pieces is found once
    // complete. The tests run in order and a later match overwrites an earlier one.
    if (RxBuffer.contains(QStringLiteral("\r\nBUSY\r\n")))
        LastResult = Txt(800);
    if (RxBuffer.contains(QStringLiteral("\r\nNO DIALTONE\r\n")))
        LastResult = Txt(802);
    if (RxBuffer.contains(QStringLiteral("\r\nERROR\r\n")))
        LastResult = Txt(803);
}

void takeText(const QString &text, Indications::Link link)
{
    // The unsolicited lines of a chunk reach the log with one write.
    const Debug::Burst logBurst;
    if (!Connected) {
        Connected = true;
        Watchdog::Disarm();
    }
    Watchdog::Reload();
    AtEngine::chunkArrived();
    // Taken before the append: the offset in RxBuffer at which this chunk's reply text begins.
    const qsizetype base = RxBuffer.size();
    const AtLineSplitter::Output out = Splitter().feed(text);
    RxBuffer += out.reply;
    AtEngine::takeReplyLines(out.lines, base);
    AtEngine::textArrived();
    for (const QString &line : out.unsolicited)
        Indications::Take(line, link);
    if (link == Indications::Link::Serial && Dialling)
        takeCallProgress();
    AtEngine::wake();
}

} // namespace

AtLineSplitter &Splitter()
{
    static AtLineSplitter splitter;
    return splitter;
}

QTimer &TimerRaw()
{
    static QTimer *timer = makeTimer(10, &TimerRaw_Timer);
    return *timer;
}

QTimer &TOutRaw()
{
    static QTimer *timer = makeTimer(5000, &TOutRaw_Timer);
    return *timer;
}

void TimerRaw_Timer()
{
    ++TimerRawTag;
    AtEngine::wake();
}

void TOutRaw_Timer()
{
    // A QTimer repeats, so without this stop the tick would come again every 5 seconds.
    TOutRaw().stop();
    Debug::LogDebug(QStringLiteral("......... timeout RAW"));
    AtEngine::wake();
}

void MSComm1_OnComm()
{
    SerialPort &port = Link::MSComm1();
    if (port.CommEvent() == SerialPort::comEvLinkLost) {
        LinkClosed();
        return;
    }
    if (port.CommEvent() != SerialPort::comEvReceive)
        return; // line errors are dropped without a trace
    const QByteArray chunk = port.Input();
    if (chunk.isEmpty())
        return;
    WaitWindow::FlashLED();
    ++TimeoutCount;
    if (ObexRawMode) {
        takeBinary(chunk);
        return;
    }
    takeText(Cp1252::toUnicode(chunk), Indications::Link::Serial);
}

void Sock_DataArrival(qint64)
{
    WaitWindow::ToggleSocketLED();
    const QByteArray chunk = Link::Sock().GetData();
    if (chunk.isEmpty())
        return;
    if (ObexRawMode) {
        Debug::LogDebug(Modulo1::TextToHexSpaced(Cp1252::toUnicode(chunk)));
        takeBinary(chunk);
        return;
    }
    takeText(Cp1252::toUnicode(chunk), Indications::Link::Socket);
}

void Sock_Connect()
{
}

void LinkClosed()
{
    // A link that the other side or the system closed no longer reaches
    // the phone: nothing may go on as if it did, not even for the second
    // the status timer takes to notice.
    if (!Link::PortaAperta() && Connected) {
        Connected = false;
        Debug::LogDebug(QStringLiteral("link closed"));
        if (LinkHooks::ShowLinkState)
            LinkHooks::ShowLinkState();
    }
    // Outside the condition, so a waiting command is woken even when Connected was already false.
    AtEngine::wake();
}

void resetForTests()
{
    Splitter().reset();
    TimerRaw().stop();
    TOutRaw().stop();
    TimerRawTag = 0;
}

} // namespace ReceivePath
