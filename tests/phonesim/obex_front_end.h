#pragma once
// The phone's OBEX side, as far as the program's exchange and framing need
// a peer on the wire: it answers CONNECT and DISCONNECT, echoes every other
// request, plays scripted responses in chunks with gaps, and on the older
// models speaks the maker's serial framing (frames, data blocks with
// CRC-16/X.25, acknowledgements, AT text in frames).
//
// It is written from the OBEX and framing rules themselves and shares no
// code with the program, so a fault in the program's packets or CRC cannot
// hide behind the same fault in its peer.
//
// While active, every byte the client sends to the phone is read here, and
// the phone's command line answers nothing (the phone is silent there);
// everything the front end says goes out through the phone's own output,
// so its pacing (baud rate), reply delay and chunking faults apply. The
// front end reads what the phone received each time the thread's event
// loop has handled its events.

#include "phonesim/phone.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>

namespace PhoneSim {

class ObexFrontEnd : public QObject
{
    Q_OBJECT
public:
    explicit ObexFrontEnd(Phone &phone, QObject *parent = nullptr);

    // The phone speaks OBEX (on) or AT commands again (off).
    void setActive(bool on);
    bool active() const { return isActive; }
    // The maker's serial framing; the default comes from the model file
    // ("obexframing = 1" in [identity]).
    void setFramed(bool on) { framing = on; }
    bool framed() const { return framing; }

    // The answer to a request (the packet, unframed); an empty answer says
    // nothing. Installing one replaces the default answers: Success with a
    // Connection Id and Who for CONNECT, Success for DISCONNECT, Success
    // with the request itself as End-of-Body for any other request.
    using Responder = std::function<QByteArray(const QByteArray &request)>;
    void setResponder(Responder responder) { answerOf = std::move(responder); }
    // The next `times` requests are answered with these bytes as they stand
    // (never framed), each part `delayMs` after the previous one, the first
    // after the phone's reply delay. times < 0: every request.
    void script(const QList<Phone::Timed> &parts, int times = 1);

    // --- what arrived ----------------------------------------------------
    const QList<QByteArray> &requests() const { return packets; }
    // Acknowledgement blocks (01 FE) the client sent.
    int acknowledgements() const { return acks; }
    // Frames or blocks that did not check (bad check byte, complement,
    // CRC or length); the rest of that input was dropped.
    int rejected() const { return bad; }
    // AT command lines received in frames, without CR.
    const QList<QByteArray> &framedLines() const { return atLines; }
    void clearReceived();

    // --- the rules, for the peer's own tests -----------------------------
    // CRC-16/X.25 computed bit by bit.
    static quint16 crc16(const QByteArray &bytes);
    static QByteArray frames(quint8 type, const QByteArray &payload);
    static QByteArray dataBlock(quint8 command, quint8 sequence, const QByteArray &packet);
    // The default answer to `request`.
    static QByteArray defaultAnswer(const QByteArray &request);

signals:
    void requestReceived(const QByteArray &packet);

private:
    void take();
    void takePlain();
    void takeFramed();
    void takeBlocks();
    void takeRequest(const QByteArray &packet, int sequence);
    void say(const QByteArray &bytes, int delayMs);

    Phone &phone;
    bool isActive = false;
    bool framing = false;
    bool watching = false;
    qsizetype consumed = 0;
    QByteArray input;  // bytes not read yet
    QByteArray blocks; // payload of data frames not read as blocks yet
    QByteArray atText; // framed AT text up to its CR
    Responder answerOf;
    QList<Phone::Timed> scripted;
    int scriptTimes = 0;

    QList<QByteArray> packets;
    QList<QByteArray> atLines;
    int acks = 0;
    int bad = 0;
};

} // namespace PhoneSim
