#pragma once
// The phone's OBEX side on the wire: how the line switches between AT
// commands and OBEX, the maker's serial framing of the older models, and
// the OBEX server that answers (obex_server.h) on the phone's file system.
//
// Switching, as a phone of the model does it:
//   - "AT^SQWE=3" (on the models whose file says "obex = 1"): after its OK
//     the line carries plain OBEX;
//   - "AT^SBFB=1" (the models with the maker's framing, "obexframing = 1",
//     and those whose file says "bfb = 1"): after its OK the line carries
//     frames: OBEX packets in data blocks with CRC-16/X.25, one whole
//     packet in each block, AT text in frames ("AT^SBFB=0" in a frame ends
//     the framing), the link greeting 02 01 03 14 answered 02 02 00 14 AA;
//   - "+++" alone after a second of silence (the guard time) ends OBEX
//     mode: the phone answers OK and takes AT commands again; the models
//     whose file gives "obexleavems" stay deaf that long before the OK; a
//     cut line ends it too;
//   - a phone of the x65 family may sit in its binary USB protocol
//     (setUsbBinaryMode, or "usbbinary = 1" in its file): it answers no AT
//     text, answers the probe frame 17 01 00 02 04 10 80 11 with eight
//     bytes ending in 43 11, and takes AT commands again after the probe
//     frame that carries "AT^SQWE=0" (answering that command's OK).
//
// While OBEX mode is on the phone's command line is deaf; every byte the
// client sends is read here (the phone's record of received bytes, each
// time the thread's event loop has handled its events), and everything the
// front end says goes out through the phone's own output, so its pacing,
// reply delay, chunking, line noise and silence apply, and a final
// response (anything but Continue) comes the phone's final-result gap
// later, as the closing CR LF of an AT reply does. When the line goes back
// to AT commands the phone's command line is handed a CR (while still
// deaf), so that nothing of the binary traffic stays in front of the next
// command; it shows in the phone's record of received bytes.
//
// It is written from the OBEX and framing rules themselves and shares no
// code with the program, so a fault in the program's packets or CRC cannot
// hide behind the same fault in its peer.

#include "phonesim/obex_server.h"
#include "phonesim/phone.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace PhoneSim {

class ObexFrontEnd : public QObject
{
    Q_OBJECT
public:
    explicit ObexFrontEnd(Phone &phone, QObject *parent = nullptr);
    ~ObexFrontEnd() override;

    // The front end of `phone`: the last one made for it, or a new one (a
    // child of the phone) when there is none.
    static ObexFrontEnd &of(Phone &phone);

    ObexServer &server() { return *obexServer; }
    PhoneFileSystem &files() { return obexServer->files(); }

    // --- the line ---------------------------------------------------------
    // The phone speaks OBEX (on) or AT commands again (off), at once: the
    // sessions of the server are kept (tests of the wire alone).
    void setActive(bool on);
    bool active() const { return isActive; }
    // As after "AT^SQWE=3" (plain) or "AT^SBFB=1" (framed): OBEX mode with
    // no session open.
    void switchOn(bool framedMode);
    // The maker's serial framing; the default comes from the model file
    // ("obexframing = 1" in [identity]).
    void setFramed(bool on) { framing = on; }
    bool framed() const { return framing; }
    // The guard time of "+++" and the time the phone stays deaf after it
    // (the default from "obexleavems"); tests shorten both.
    void setEscapeTimes(int guardMs, int leaveMs);
    int escapeGuardMs() const { return guardMs; }
    int escapeLeaveMs() const { return leaveMs; }
    int escapes() const { return escapeCount; }
    // The binary USB protocol of the x65 family.
    void setUsbBinaryMode(bool on);
    bool usbBinaryMode() const { return usb; }

    // --- answers ------------------------------------------------------------
    // The answer to a request (the packet, unframed); an empty answer says
    // nothing. Installing one replaces the server's answers.
    using Responder = std::function<QByteArray(const QByteArray &request)>;
    void setResponder(Responder responder) { answerOf = std::move(responder); }
    // The next `times` requests are answered with these bytes as they stand
    // (never framed), each part `delayMs` after the previous one, the first
    // after the phone's reply delay. times < 0: every request.
    void script(const QList<Phone::Timed> &parts, int times = 1);

    // Faults on the OBEX side, for the next `times` requests that `match`
    // (every request when it is empty); times < 0: all of them.
    enum class FaultKind {
        Refuse,  // answered with the response code `bytes[0]` alone; the server does not see it
        Silence, // not answered; the server does not see it
        Cut,     // the line is cut when it arrives
        Prefix,  // answered as usual, with `bytes` in front (stray text)
    };
    struct Fault
    {
        FaultKind kind = FaultKind::Refuse;
        std::function<bool(const QByteArray &request)> match;
        int times = 1;
        QByteArray bytes;
    };
    void addFault(const Fault &fault) { faults.append(fault); }
    void clearFaults() { faults.clear(); }
    // Matches requests by their first byte.
    static std::function<bool(const QByteArray &)> opcode(quint8 code);

    // --- what arrived ----------------------------------------------------
    const QList<QByteArray> &requests() const { return packets; }
    // Acknowledgement blocks (01 FE) the client sent.
    int acknowledgements() const { return acks; }
    // Frames or blocks that did not check (bad check byte, complement,
    // CRC or length); the rest of that input was dropped.
    int rejected() const { return bad; }
    // Blocks that checked but were no whole request: one block carries one
    // OBEX packet.
    int droppedBlocks() const { return dropped; }
    // AT command lines received in frames, without CR.
    const QList<QByteArray> &framedLines() const { return atLines; }
    void clearReceived();

    // --- the rules, for the peer's own tests -----------------------------
    // CRC-16/X.25 computed bit by bit.
    static quint16 crc16(const QByteArray &bytes);
    static QByteArray frames(quint8 type, const QByteArray &payload);
    static QByteArray dataBlock(quint8 command, quint8 sequence, const QByteArray &packet);
    // An answer for tests of the wire alone: Success with a Connection Id and
    // Who for CONNECT, Success for DISCONNECT, Success with the request
    // itself as End-of-Body for any other request.
    static QByteArray echoAnswer(const QByteArray &request);
    // The USB protocol's frames.
    static QByteArray usbProbeFrame();
    static QByteArray usbProbeAnswer();
    static QByteArray usbLeaveFrame();

signals:
    void requestReceived(const QByteArray &packet);
    // OBEX mode began (true) or ended (false).
    void modeChanged(bool obex);

private:
    void watch();
    void take();
    void takePlain();
    void takeFramed();
    void takeBlocks();
    void takeUsb(const QByteArray &fresh);
    void takeRequest(const QByteArray &packet, int sequence);
    void escape();
    void backToCommands(int afterMs);
    // Sends `bytes` after `delayMs`; frames (`inFrames`) in one burst, as
    // the data cable hands a framed response over (Phone::sendRaw).
    void say(const QByteArray &bytes, int delayMs, bool inFrames = false);
    void sayAnswer(const QByteArray &answer, int sequence);

    Phone &phone;
    std::unique_ptr<ObexServer> obexServer;
    bool isActive = false;
    bool framing = false;
    bool usb = false;
    bool watching = false;
    qsizetype consumed = 0;
    QElapsedTimer quiet;  // since the last bytes from the client
    int guardMs = 1000;
    int leaveMs = 0;
    int escapeCount = 0;
    QByteArray input;     // bytes not read yet
    QByteArray blocks;    // payload of data frames not read as blocks yet
    QByteArray atText;    // framed AT text up to its CR
    QByteArray usbInput;
    Responder answerOf;
    QList<Phone::Timed> scripted;
    int scriptTimes = 0;
    QList<Fault> faults;

    QList<QByteArray> packets;
    QList<QByteArray> atLines;
    int acks = 0;
    int bad = 0;
    int dropped = 0;
};

} // namespace PhoneSim
