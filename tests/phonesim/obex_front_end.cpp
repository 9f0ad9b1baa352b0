/*
 * Plays the phone's end of the line while it carries OBEX or the binary USB protocol: client bytes
 * are taken from the phone's receive record, cut into packets and answered through the phone's own
 * output. take() runs as the event dispatcher wakes or is about to block, and passes fresh bytes
 * to the USB, framed or plain reader. The plain and framed readers meet in takeRequest(), which
 * tries the script, then the faults, then the installed responder or the ObexServer. The flags
 * isActive and usb together decide whether the command line is deaf, so they must change before
 * deafness is worked out again.
 */
#include "phonesim/obex_front_end.h"

#include "phonesim/sim_arguments.h"

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QTimer>

namespace PhoneSim {

namespace {

constexpr quint8 DataFrame = 0x16;
constexpr quint8 AtFrame = 0x06;
constexpr quint8 AtReplyFrame = 0x02;
constexpr int MaxFramePayload = 32;
constexpr quint8 AckCommand = 1;
constexpr quint8 ConnectCommand = 2;
constexpr quint8 DataCommand = 3;
constexpr char LinkHello = 0x14;
constexpr char LinkHelloAnswer = char(0xAA);

constexpr quint8 Connect = 0x80;
constexpr quint8 Disconnect = 0x81;
constexpr quint8 Success = 0xA0;
constexpr quint8 BadRequest = 0xC0;
constexpr quint8 TargetHeader = 0x46;
constexpr quint8 WhoHeader = 0x4A;
constexpr quint8 ConnectionIdHeader = 0xCB;
constexpr quint8 EndOfBodyHeader = 0x49;
constexpr quint16 EchoMaxPacket = 0x0400;

const QByteArray OkText = "\r\nOK\r\n";

// A function-local static is built on first use, so a front end made during start-up finds it
// ready. The pointers are not owned here; the destructor takes its own entry out.
QHash<const Phone *, ObexFrontEnd *> &registry()
{
    static QHash<const Phone *, ObexFrontEnd *> frontEnds;
    return frontEnds;
}

// PUT, GET and SETPATH count with and without the final bit 0x80. takeBlocks() uses this to tell
// the start of a packet from a piece out of its middle.
bool isRequestCode(quint8 code)
{
    switch (code) {
    case 0x80: case 0x81: case 0x02: case 0x82: case 0x03: case 0x83: case 0x05: case 0x85: case 0xFF:
        return true;
    default:
        return false;
    }
}

// A response: code, length, then `rest`.
QByteArray response(quint8 code, const QByteArray &rest)
{
    QByteArray packet;
    packet.append(char(code));
    // The length counts the code and the length field too, so an empty `rest` gives a packet of 3
    // bytes.
    appendBigEndian16(packet, int(rest.size()) + 3);
    packet.append(rest);
    return packet;
}

// The Target header of a CONNECT request (after its four fields), empty
// when it has none.
QByteArray targetOf(const QByteArray &request)
{
    // One byte of opcode, two of length and the four CONNECT fields come before the first header.
    qsizetype at = 7;
    while (at + 3 <= request.size()) {
        const quint8 id = quint8(request.at(at));
        // The top two bits of the id give the form: 10 is one value byte (2 in all), 11 is four (5
        // in all), and the rest carry a 16-bit length that includes id and length. A length of 0
        // would hold the walk on the same header for ever, hence the lower bound.
        qsizetype size = (id & 0xC0) == 0x80 ? 2 : (id & 0xC0) == 0xC0 ? 5 : bigEndian16At(request, at + 1);
        if (size < 2 || at + size > request.size())
            break;
        if (id == TargetHeader)
            return request.mid(at + 3, size - 3);
        at += size;
    }
    return {};
}

} // namespace

ObexFrontEnd::ObexFrontEnd(Phone &p, QObject *parent)
    : QObject(parent), phone(p), obexServer(std::make_unique<ObexServer>(p.profile()))
{
    framing = phone.profile().value("obexframing") == "1";
    leaveMs = phone.profile().value("obexleavems").toInt();
    // Inserting replaces an earlier entry, so of() finds the newest front end of a phone.
    registry().insert(&phone, this);
    if (phone.profile().value("usbbinary") == "1")
        setUsbBinaryMode(true);
    // A cut line ends OBEX mode: the phone comes back on its command line.
    connect(&phone, &Phone::lineCut, this, [this] {
        if (!isActive)
            return;
        isActive = false;
        obexServer->endSessions();
        input.clear();
        blocks.clear();
        atText.clear();
        // The binary USB mode outlives a cut line, so the phone stays deaf when that mode is on.
        phone.setDeaf(usb);
        emit modeChanged(false);
    });
}

ObexFrontEnd::~ObexFrontEnd()
{
    auto &all = registry();
    // A later front end may have taken over the entry; removing it then would make of() build
    // another one.
    if (all.value(&phone) == this)
        all.remove(&phone);
}

ObexFrontEnd &ObexFrontEnd::of(Phone &phone)
{
    if (ObexFrontEnd *existing = registry().value(&phone))
        return *existing;
    return *new ObexFrontEnd(phone, &phone);
}

// The comparison is exact: opcode(0x02) does not match a PUT whose final bit makes it 0x82. An
// empty request matches nothing.
std::function<bool(const QByteArray &)> ObexFrontEnd::opcode(quint8 code)
{
    return [code](const QByteArray &request) { return !request.isEmpty() && quint8(request.at(0)) == code; };
}

void ObexFrontEnd::watch()
{
    if (watching)
        return;
    // Without a dispatcher in the thread `watching` stays false, so the next switch of mode tries
    // again. The connections are not undone when a mode ends; take() then returns at once.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread())) {
        // Having both signals does no harm: a second call finds `consumed` equal to the size of
        // the record and does nothing.
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ObexFrontEnd::take);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &ObexFrontEnd::take);
        watching = true;
    }
}

// The bare switch: it emits no modeChanged and leaves `framing` as it is. switchOn() adds those
// steps around it.
void ObexFrontEnd::setActive(bool on)
{
    isActive = on;
    phone.setDeaf(on || usb);
    // Reading starts at the end of the record, so the AT text that led to the switch is not taken
    // for OBEX. The guard time of "+++" also counts from here.
    consumed = phone.receivedBytes().size();
    input.clear();
    blocks.clear();
    atText.clear();
    quiet.start();
    if (on)
        watch();
}

// Limits and framing are set before the line goes active, and the signal comes last, so its
// listeners see the finished state.
void ObexFrontEnd::switchOn(bool framedMode)
{
    obexServer->endSessions();
    obexServer->setFramedLimits(framedMode);
    framing = framedMode;
    setActive(true);
    emit modeChanged(true);
}

void ObexFrontEnd::setEscapeTimes(int guard, int leave)
{
    guardMs = guard;
    leaveMs = leave;
}

// Turning the mode off here sends no OK, unlike the leave frame in takeUsb(). If OBEX mode is on
// as well, take() gives the bytes to the USB reader first.
void ObexFrontEnd::setUsbBinaryMode(bool on)
{
    usb = on;
    usbInput.clear();
    phone.setDeaf(on || isActive);
    consumed = phone.receivedBytes().size();
    if (on)
        watch();
}

// Replaces an earlier script. A count of 0 turns scripting off, and takeRequest() counts a
// positive one down by one for each request.
void ObexFrontEnd::script(const QList<Phone::Timed> &parts, int times)
{
    scripted = parts;
    scriptTimes = times;
}

// Only the record the tests read is emptied. The input buffers, the mode and the count of escapes
// stay, so a half-received packet can still be completed.
void ObexFrontEnd::clearReceived()
{
    packets.clear();
    atLines.clear();
    acks = 0;
    bad = 0;
    dropped = 0;
}

// Works least significant bit first, hence the reversed polynomial 0x8408; the register starts at
// 0xFFFF and is complemented at the end. The text "123456789" gives 0x906E, and empty input gives
// 0.
quint16 ObexFrontEnd::crc16(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0x8408) : quint16(crc >> 1);
    }
    return quint16(~crc);
}

// Cuts the payload into frames of at most 32 bytes, so 70 bytes go out as 32, 32 and 6. The third
// byte is type XOR length: a full data frame starts 16 20 36. An empty payload gives no frame at
// all.
QByteArray ObexFrontEnd::frames(quint8 type, const QByteArray &payload)
{
    QByteArray out;
    for (qsizetype at = 0; at < payload.size(); at += MaxFramePayload) {
        const QByteArray piece = payload.mid(at, MaxFramePayload);
        out.append(char(type));
        out.append(char(piece.size()));
        out.append(char(type ^ quint8(piece.size())));
        out.append(piece);
    }
    return out;
}

// Lays out command, its complement, sequence, 16-bit length, packet and CRC; a 3-byte packet makes
// a block of 10 bytes. An acknowledgement is the first two bytes alone. The CRC starts at the
// sequence number, since the complement already guards the command.
QByteArray ObexFrontEnd::dataBlock(quint8 command, quint8 sequence, const QByteArray &packet)
{
    QByteArray block;
    block.append(char(command));
    block.append(char(~command));
    if (command == AckCommand)
        return block;
    QByteArray checked;
    checked.append(char(sequence));
    appendBigEndian16(checked, int(packet.size()));
    checked.append(packet);
    const quint16 crc = crc16(checked);
    block.append(checked);
    // The CRC goes low byte first, as takeBlocks() reads it back.
    block.append(char(crc & 0xFF));
    block.append(char(crc >> 8));
    return block;
}

QByteArray ObexFrontEnd::echoAnswer(const QByteArray &request)
{
    // The request must hold at least its opcode.
    const quint8 op = quint8(request.at(0));
    if (op == Connect) {
        QByteArray rest;
        rest.append(char(0x10)); // OBEX 1.0
        rest.append(char(0x00));
        appendBigEndian16(rest, EchoMaxPacket);
        const QByteArray target = targetOf(request);
        if (!target.isEmpty()) {
            rest.append(char(ConnectionIdHeader));
            rest.append(QByteArray::fromHex("00000001"));
            rest.append(char(WhoHeader));
            appendBigEndian16(rest, int(target.size()) + 3);
            rest.append(target);
        }
        return response(Success, rest);
    }
    if (op == Disconnect)
        return response(Success, {});
    QByteArray echo;
    echo.append(char(EndOfBodyHeader));
    appendBigEndian16(echo, int(request.size()) + 3);
    echo.append(request);
    return response(Success, echo);
}

QByteArray ObexFrontEnd::usbProbeFrame()
{
    return QByteArray::fromHex("1701000204108011");
}

QByteArray ObexFrontEnd::usbProbeAnswer()
{
    return QByteArray::fromHex("1701000204104311");
}

QByteArray ObexFrontEnd::usbLeaveFrame()
{
    return QByteArray::fromHex("1701000A203C41545E535157453D300D95EC");
}

void ObexFrontEnd::take()
{
    if (!isActive && !usb)
        return;
    const QByteArray &all = phone.receivedBytes();
    // Without this reset the front end would ignore new bytes until the record had grown past its
    // old size.
    if (all.size() < consumed)
        consumed = 0; // the phone's record was cleared
    if (all.size() == consumed)
        return;
    const QByteArray fresh = all.mid(consumed);
    consumed = all.size();
    // The silence is the time before this batch, so it has to be read before the timer restarts. A
    // timer that was not started yet counts as a full guard time.
    const qint64 silence = quiet.isValid() ? quiet.elapsed() : guardMs;
    quiet.start();
    if (usb) {
        takeUsb(fresh);
        return;
    }
    // The three characters must be the whole batch and nothing may be half read. "+++" inside a
    // packet, or split over two calls, is therefore kept as ordinary input.
    if (fresh == "+++" && input.isEmpty() && blocks.isEmpty() && atText.isEmpty()
        && silence >= guardMs) {
        escape();
        return;
    }
    input += fresh;
    if (framing)
        takeFramed();
    else
        takePlain();
}

void ObexFrontEnd::backToCommands(int afterMs)
{
    // What the phone's command line gathered of the binary traffic goes
    // with this CR, unanswered.
    phone.setDeaf(true);
    phone.feed("\r");
    // The CR just fed is the simulator's own, so the reader steps over it.
    consumed = phone.receivedBytes().size();
    // The modes are checked when the timer fires: if OBEX or USB mode was switched on in the
    // meantime, the phone has to stay deaf.
    const auto wake = [this] {
        if (!isActive && !usb)
            phone.setDeaf(false);
    };
    if (afterMs <= 0)
        wake();
    else
        QTimer::singleShot(afterMs, Qt::PreciseTimer, this, wake);
}

void ObexFrontEnd::escape()
{
    // The flag must fall before backToCommands(): with no leave time the wake-up runs at once, and
    // would find the mode still on and leave the phone deaf.
    isActive = false;
    ++escapeCount;
    obexServer->endSessions();
    input.clear();
    blocks.clear();
    atText.clear();
    backToCommands(leaveMs);
    // The OK waits for the longer of the two times, so it does not come before the phone listens
    // again: a leave time of 300 and a reply delay of 20 give 300 ms.
    say(OkText, std::max(leaveMs, phone.replyDelay()));
    emit modeChanged(false);
}

// Looks for the two known frames anywhere in the gathered bytes and skips whatever lies around
// them.
void ObexFrontEnd::takeUsb(const QByteArray &fresh)
{
    usbInput += fresh;
    const QByteArray probe = usbProbeFrame();
    const QByteArray leave = usbLeaveFrame();
    for (;;) {
        const qsizetype atProbe = usbInput.indexOf(probe);
        const qsizetype atLeave = usbInput.indexOf(leave);
        // The frame that came first is handled first, so probes ahead of a leave frame are still
        // answered. After the leave frame the rest of the buffer is thrown away.
        if (atLeave >= 0 && (atProbe < 0 || atLeave < atProbe)) {
            usb = false;
            usbInput.clear();
            backToCommands(0);
            say(OkText, phone.replyDelay());
            return;
        }
        if (atProbe < 0)
            break;
        usbInput.remove(0, atProbe + probe.size());
        say(usbProbeAnswer(), phone.replyDelay());
    }
    // Only the tail that may start a frame is kept.
    if (usbInput.size() > leave.size())
        usbInput = usbInput.right(leave.size());
}

void ObexFrontEnd::takePlain()
{
    while (input.size() >= 3) {
        const int length = bigEndian16At(input, 1);
        // A length below 3 cannot cover the packet's own head, and nothing marks where the next
        // packet starts, so all gathered input goes.
        if (length < 3) {
            ++bad;
            input.clear();
            say(response(BadRequest, {}), phone.replyDelay());
            return;
        }
        if (input.size() < length)
            return;
        const QByteArray packet = input.left(length);
        // The packet leaves the buffer before it is handled, because a slot on requestReceived may
        // switch the mode and clear the input.
        input.remove(0, length);
        // A sequence of -1 marks a request that came without framing; sayAnswer() then leaves the
        // framing out.
        takeRequest(packet, -1);
    }
}

void ObexFrontEnd::takeFramed()
{
    while (input.size() >= 3) {
        const quint8 type = quint8(input.at(0));
        const int n = quint8(input.at(1));
        // The third byte must be type XOR length, and the length 1 to 32. After a mismatch the
        // next frame's start is unknown, so the whole input is dropped.
        if (n < 1 || n > MaxFramePayload || quint8(input.at(2)) != quint8(type ^ n)) {
            ++bad;
            input.clear();
            return;
        }
        if (input.size() < 3 + n)
            return;
        const QByteArray payload = input.mid(3, n);
        input.remove(0, 3 + n);
        if (type == DataFrame) {
            // A block may span several frames, so payloads are joined first and read as blocks
            // afterwards.
            blocks += payload;
            takeBlocks();
        } else if (type == AtFrame) {
            // AT text is joined the same way: a line may come in several frames, and one frame may
            // end more than one line.
            atText += payload;
            qsizetype cr;
            while ((cr = atText.indexOf('\r')) >= 0) {
                const QByteArray line = atText.left(cr);
                atText.remove(0, cr + 1);
                atLines.append(line);
                if (line.trimmed().toUpper() == "AT^SBFB=0") {
                    // The framing ends after this OK.
                    say(frames(AtReplyFrame, OkText), phone.replyDelay(), true);
                    // The mode ends here, and whatever followed the command in this input is
                    // discarded rather than read as frames.
                    isActive = false;
                    obexServer->endSessions();
                    input.clear();
                    blocks.clear();
                    backToCommands(0);
                    emit modeChanged(false);
                    return;
                }
                say(frames(AtReplyFrame, phone.answer(line)), phone.replyDelay(), true);
            }
        } else if (type == AtReplyFrame && payload == QByteArray(1, LinkHello)) {
            say(frames(AtReplyFrame, QByteArray(1, LinkHello) + LinkHelloAnswer), phone.replyDelay(), true);
        } else {
            // The check byte was right, so the frame's end is known: only this frame is lost and
            // reading goes on.
            ++bad;
        }
    }
}

void ObexFrontEnd::takeBlocks()
{
    while (blocks.size() >= 2) {
        const quint8 command = quint8(blocks.at(0));
        // Without a known command the block's length cannot be worked out, so everything gathered
        // is dropped.
        if (quint8(blocks.at(1)) != quint8(~command)
            || (command != AckCommand && command != ConnectCommand && command != DataCommand)) {
            ++bad;
            blocks.clear();
            return;
        }
        if (command == AckCommand) {
            ++acks;
            blocks.remove(0, 2);
            continue;
        }
        // Command, complement, sequence and the two length bytes must be there before the length
        // can be read.
        if (blocks.size() < 5)
            return;
        const int length = bigEndian16At(blocks, 3);
        if (blocks.size() < 5 + length + 2)
            return;
        // The same span dataBlock() runs its CRC over: sequence, length and packet.
        const QByteArray checked = blocks.mid(2, 3 + length);
        const quint16 carried = quint16(quint8(blocks.at(5 + length)) | quint8(blocks.at(6 + length)) << 8);
        const int sequence = quint8(blocks.at(2));
        const QByteArray packet = blocks.mid(5, length);
        // The block is taken out before its CRC is judged, so a bad one costs only itself and the
        // next is still read.
        blocks.remove(0, 5 + length + 2);
        if (crc16(checked) != carried) {
            ++bad;
            continue;
        }
        // One block carries one OBEX packet (the phones' framing knows no
        // other): a block that is not one whole request (the tail of a
        // packet sent again, a packet cut over two blocks) is dropped
        // unanswered.
        if (packet.size() < 3 || !isRequestCode(quint8(packet.at(0))) || bigEndian16At(packet, 1) != packet.size()) {
            ++dropped;
            continue;
        }
        takeRequest(packet, sequence);
    }
}

void ObexFrontEnd::takeRequest(const QByteArray &packet, int sequence)
{
    // Recorded ahead of script and faults, so requests() also shows what was refused or left
    // unanswered.
    packets.append(packet);
    emit requestReceived(packet);
    // While a script runs the faults are not looked at, so their counts do not go down.
    if (scriptTimes != 0) {
        if (scriptTimes > 0)
            --scriptTimes;
        int delay = phone.replyDelay();
        for (const Phone::Timed &part : std::as_const(scripted)) {
            // The delays add up: with a reply delay of 20, parts of 0 and 50 go out at 20 and 70
            // ms.
            delay += part.delayMs;
            say(part.bytes, delay);
        }
        return;
    }
    QByteArray prefix;
    for (qsizetype i = 0; i < faults.size(); ++i) {
        Fault &fault = faults[i];
        // The first fault that still has uses left and matches is the one applied; later ones wait
        // for another request.
        if (fault.times == 0 || (fault.match && !fault.match(packet)))
            continue;
        if (fault.times > 0)
            --fault.times;
        // A copy, because removing the used-up entry below ends the life of the reference.
        const Fault applied = fault;
        if (fault.times == 0)
            faults.removeAt(i);
        switch (applied.kind) {
        case FaultKind::Refuse:
            sayAnswer(response(applied.bytes.isEmpty() ? BadRequest : quint8(applied.bytes.at(0)), {}), sequence);
            return;
        case FaultKind::Silence:
            return;
        case FaultKind::Cut:
            phone.cutLine();
            return;
        case FaultKind::Prefix:
            prefix = applied.bytes;
            // This leaves only the switch; the break after it leaves the loop, and the usual
            // answer is then built with the prefix in front.
            break;
        }
        break;
    }
    const QByteArray answer = answerOf ? answerOf(packet) : obexServer->answer(packet);
    if (answer.isEmpty())
        return;
    if (!prefix.isEmpty()) {
        say(prefix + answer, phone.replyDelay()); // stray text: never framed
        return;
    }
    sayAnswer(answer, sequence);
}

void ObexFrontEnd::sayAnswer(const QByteArray &answer, int sequence)
{
    // A final response (anything but Continue) is held back by the phone's
    // final-result gap, as the closing CR LF of an AT reply is.
    const bool final = !answer.isEmpty() && quint8(answer.at(0)) != 0x90;
    // A negative split counts as none. With a reply delay of 20 and a split of 30, Continue goes
    // out at 20 ms and a final response at 50.
    const int delay = phone.replyDelay() + (final ? std::max(0, phone.finalSplit()) : 0);
    if (sequence < 0) {
        say(answer, delay);
        return;
    }
    // The phone acknowledges the block, then sends its response in a block
    // of the same sequence number.
    say(frames(DataFrame, dataBlock(AckCommand, 0, {}))
            + frames(DataFrame, dataBlock(DataCommand, quint8(sequence), answer)),
        delay, true);
}

void ObexFrontEnd::say(const QByteArray &bytes, int delayMs, bool inFrames)
{
    // The phone's silence holds back everything it would say, and its line
    // noise comes before everything it says.
    const auto send = [this, bytes, inFrames] {
        // Asked when the bytes are due, not when they were queued, so a silence that starts during
        // the delay still swallows the answer.
        if (!phone.isSilent())
            phone.sendRaw(phone.garbageBeforeReplies() + bytes, 0, inFrames);
    };
    if (delayMs <= 0) {
        send();
        return;
    }
    // Naming `this` as the timer's context drops the pending answer if the front end is destroyed
    // first.
    QTimer::singleShot(delayMs, Qt::PreciseTimer, this, send);
}

} // namespace PhoneSim
