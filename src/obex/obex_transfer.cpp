/*
 * Moves whole objects over OBEX: Fetch joins the responses of a get into one byte array, Send cuts
 * an object into put packets, and SendNameOnly sends a put without a body. When the first packet
 * is answered with Database Locked, Fetch and Send call Recover, which rebuilds the sessions and
 * lets Reach go back to the folder, and then repeat the packet. Once a first answer is accepted, a
 * bad answer ends the transfer. Session flags, current folder and ObexMoreData are shared globals,
 * so one transfer has to end before the next begins.
 */
#include "obex/obex_transfer.h"

#include "core/debug_log.h"
#include "core/desktop_services.h"
#include "obex/folder_navigation.h"
#include "obex/obex_exchange.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"

#include <algorithm>

namespace ObexTransfer {

namespace {

constexpr int AfterStrayPrefixMs = 500;
constexpr int PutTimeoutMs = 200;
// A further part's opcode, length and Body header.
constexpr qsizetype FurtherPartHeaders = 6;

bool isSuccess(const QByteArray &response)
{
    return CodeOf(response) == ObexCodes::Success;
}

bool accepted(const QByteArray &response)
{
    const quint8 code = CodeOf(response);
    return code == ObexCodes::Continue || code == ObexCodes::Success;
}

// The data of one response (its Body and End-of-Body headers) appended to
// `data`, and the object's size from a Length header. False when its
// headers do not read or it is shorter than its own length field.
bool dataOf(const QByteArray &response, QByteArray &data, qint64 &total)
{
    QList<ObexHeaders::Header> headers;
    if (!ObexHeaders::Walk(response, headers))
        return false;
    // The size test comes first so that bytes 1 and 2 exist. Length bytes 02 10 announce 528
    // bytes, and a shorter response is refused before the loop adds anything to `data`.
    if (response.size() < 3 || response.size() < ((quint8(response.at(1)) << 8) | quint8(response.at(2))))
        return false;
    for (const ObexHeaders::Header &h : std::as_const(headers)) {
        // The top byte is widened before its shift, so a size of 2 GiB or more stays positive.
        // Value 00 01 02 03 gives 66051.
        if (h.id == ObexCodes::Length && h.value.size() == 4)
            total = (qint64(quint8(h.value.at(0))) << 24) | (quint8(h.value.at(1)) << 16)
                | (quint8(h.value.at(2)) << 8) | quint8(h.value.at(3));
        else if (h.id == ObexCodes::Body || h.id == ObexCodes::EndOfBody)
            data += h.value;
    }
    return true;
}

enum class First { Accept, Retry, Fail };

// What the first response of a get says, with the session recovered and a
// send used up where it asks for that. A response that begins with the text
// "1" or "6" (stray text from the phone's command side) is read from its
// first Success code on, after a pause.
First judgeFirst(QByteArray &response, int &sendsLeft, const Place &place)
{
    switch (CodeOf(response)) {
    case ObexCodes::Success:
    case ObexCodes::Continue:
        return First::Accept;
    case ObexCodes::DatabaseLocked:
        if (!Recover(place))
            return First::Fail;
        // The session is recovered before the count is lowered, so it is rebuilt even when no send
        // is left and the get fails.
        return --sendsLeft > 0 ? First::Retry : First::Fail;
    case ObexCodes::InternalServerError:
        return --sendsLeft > 0 ? First::Retry : First::Fail;
    case 0x31:
    case 0x36: {
        // For example 31 0D A0 00 03 becomes A0 00 03, which puts the length field back at bytes 1
        // and 2, where dataOf reads it.
        const qsizetype at = response.indexOf(char(ObexCodes::Success));
        if (at < 0)
            return First::Fail;
        response.remove(0, at);
        Modulo1::Delay(AfterStrayPrefixMs);
        return First::Accept;
    }
    default:
        return First::Fail;
    }
}

// One exchange of a put; false when it was stopped (Cancel, lost link).
bool exchange(const QByteArray &packet, QByteArray &response, const QString &label, int timeoutMs = PutTimeoutMs)
{
    ModuloMMC::SendAndWait(packet, response, timeoutMs, label);
    return !ObexExchange::Stopped();
}

} // namespace

// With a limit of 255, 40 bytes of first headers, a wanted size of 1000 and 600 bytes of data, the
// first part takes 215 bytes and the further ones up to 249.
PartSizes PartSizesOf(const Put &put)
{
    PartSizes sizes;
    const qsizetype limit = ObexState::PacketLimit();
    // At least 1, because a further size of 0 would keep the loop in Send from advancing.
    const qsizetype wanted = std::max<qsizetype>(1, put.partSize);
    // The first packet's headers (Name, Length, parameters, Body) without data.
    QByteArray headers;
    if (!ModuloMMC::BuildPut(ObexCodes::PutPart, {}, headers, put.name, put.parameter))
        return sizes;
    const qsizetype firstRoom = limit - headers.size();
    // The first packet carries data, unless there is none.
    if (firstRoom < std::min<qsizetype>(1, put.data.size()))
        return sizes;
    // An empty object also gets 1 here; Send then takes an empty first part and skips its loop.
    sizes.first = std::max<qsizetype>(1, std::min({wanted, firstRoom, qsizetype(put.data.size())}));
    sizes.further = std::min(wanted, limit - FurtherPartHeaders);
    sizes.fit = true;
    return sizes;
}

// The 0 for an empty response matches none of the response codes, so silence counts as a failure
// in the callers.
quint8 CodeOf(const QByteArray &response)
{
    return response.isEmpty() ? 0 : quint8(response.at(0));
}

// A luid folder takes precedence over the other settings, and its flag spares the navigation when
// the phone is already there. Without one, a walk is tried next, and the root is requested only if
// the phone is not known to be at it.
bool Reach(const Place &place)
{
    if (place.luid) {
        if (InLuidFolder[size_t(*place.luid)])
            return true;
        switch (*place.luid) {
        case LuidStore::Phonebook:
            return ModuloMMC::EntraLuidRubrica();
        case LuidStore::Calendar:
            return ModuloMMC::EntraLuidCalendario();
        case LuidStore::Notes:
            return ModuloMMC::EntraLuidNote();
        }
        return false;
    }
    if (place.walk)
        return ModuloMMC::ChDirPath(place.folder);
    return !place.fromRoot || ObexAtRoot || ModuloMMC::ChDir(QStringLiteral("/"));
}

// RipristinaObex reports no result, so the flag of the session this place needs is what tells
// success. Its connects clear the luid flags and start at the root, hence the call of Reach.
bool Recover(const Place &place)
{
    ModuloMMC::RipristinaObex(place.irmc);
    if (ObexExchange::Cancelled())
        return false;
    if (place.irmc ? !ObexConnessoIrMC : !ObexConnessoFB) {
        Debug::LogDebug(QStringLiteral("OBEX recovery: the session could not be opened again"));
        return false;
    }
    if (!Reach(place)) {
        Debug::LogDebug(QStringLiteral("OBEX recovery: the folder could not be reached again"));
        return false;
    }
    return true;
}

bool Fetch(const Get &get, QByteArray &bytes, qint64 &total)
{
    bytes.clear();
    // -1 means the phone has given no size: MaxObjectBytes is then the ceiling, and the final
    // comparison of sizes is left out.
    total = -1;
    ObexMoreData = false;
    int sendsLeft = MaxSends;
    QByteArray response;
    for (;;) {
        Modulo1::Delay(get.beforeEachSendMs);
        QByteArray request;
        if (!get.request(request))
            return false;
        ModuloMMC::SendAndWait(request, response, get.timeoutMs, get.label);
        if (ObexExchange::Stopped())
            return false;
        const First verdict = judgeFirst(response, sendsLeft, get.place);
        if (verdict == First::Fail)
            return false;
        if (verdict == First::Accept)
            break;
    }
    if (!dataOf(response, bytes, total))
        return false;
    ObexMoreData = CodeOf(response) == ObexCodes::Continue;
    // Failures inside the loop leave through here, so that ObexMoreData does not stay set for an
    // abandoned get.
    const auto stop = [] {
        ObexMoreData = false;
        return false;
    };
    int packets = 1;
    int emptyInARow = 0;
    // Having exactly `total` bytes does not stop the loop while the answer is Continue, since the
    // closing Success may carry an empty End-of-Body.
    while (ObexMoreData) {
        // A phone that never ends its object is stopped.
        if (total >= 0 ? bytes.size() > total : bytes.size() > MaxObjectBytes) {
            Debug::LogDebug(QStringLiteral("OBEX get stopped: more bytes than %1").arg(total >= 0 ? total : MaxObjectBytes));
            return stop();
        }
        QByteArray request;
        if (!ModuloMMC::GetNextRequest(request))
            return stop();
        if (get.progress)
            get.progress(++packets, bytes.size(), total);
        ModuloMMC::SendAndWait(request, response, get.nextTimeoutMs, get.nextLabel);
        if (ObexExchange::Stopped() || !accepted(response))
            return stop(); // refused, cut or silent in the middle
        const qsizetype before = bytes.size();
        if (!dataOf(response, bytes, total))
            return stop();
        ObexMoreData = CodeOf(response) == ObexCodes::Continue;
        // Any new data sets the count back to 0, so only an unbroken run of empty Continue answers
        // stops the get.
        emptyInARow = ObexMoreData && bytes.size() == before ? emptyInARow + 1 : 0;
        if (emptyInARow > MaxEmptyContinues) {
            Debug::LogDebug(QStringLiteral("OBEX get stopped: %1 answers Continue without data").arg(emptyInARow));
            return stop();
        }
    }
    // An object announced as 500 bytes that ends with Success after 480 is a failure; `bytes`
    // still holds the 480.
    return isSuccess(response) && (total < 0 || bytes.size() == total);
}

PutReply Send(const Put &put)
{
    PutReply reply;
    const PartSizes sizes = PartSizesOf(put);
    if (!sizes.fit) {
        ObexExchange::NoteTooLarge(put.label);
        return reply;
    }
    QByteArray packet;
    if (!ModuloMMC::BuildPut(ObexCodes::PutPart, put.data.left(sizes.first), packet, put.name, put.parameter))
        return reply;
    for (int sends = 1;; ++sends) {
        if (!exchange(packet, reply.last, put.label))
            return reply;
        if (accepted(reply.last))
            break;
        // Unlike in Fetch, Internal Server Error is not repeated here; only Database Locked is.
        if (CodeOf(reply.last) != ObexCodes::DatabaseLocked || !Recover(put.place) || sends >= MaxSends)
            return reply;
    }
    // Whole parts: the first, then those of the further size.
    const qsizetype parts = put.data.size() <= sizes.first ? 1 : 1 + (put.data.size() - sizes.first) / sizes.further;
    qsizetype part = 1;
    // With 600 bytes, a first part of 215 and further parts of 249, `at` takes the values 215 and
    // 464, and progress reports 1 of 2, then 2 of 2.
    for (qsizetype at = sizes.first; at < put.data.size(); at += sizes.further, ++part) {
        if (put.progress)
            put.progress(part, parts);
        if (!ModuloMMC::BuildPut(ObexCodes::PutPart, put.data.mid(at, sizes.further), packet, QString()))
            return reply;
        if (!exchange(packet, reply.last, put.label) || !accepted(reply.last))
            return reply;
    }
    // The data packets are all PutPart, so even an object that fitted into the first one needs
    // this closing packet.
    if (!ModuloMMC::BuildPut(ObexCodes::PutEndOfBody, {}, packet, QString()))
        return reply;
    // Set before the exchange, so the caller can tell a closing packet that went unanswered from
    // an object that was never completed.
    reply.finalSent = true;
    if (!exchange(packet, reply.last, put.lastLabel.isEmpty() ? put.label : put.lastLabel))
        return reply;
    reply.ok = isSuccess(reply.last);
    return reply;
}

// Makes a single attempt without recovery and leaves the response for the caller to judge; it is
// empty when the packet cannot be built.
QByteArray SendNameOnly(const QString &name, const QString &parameter, const QString &label, int timeoutMs)
{
    QByteArray packet, response;
    if (!ModuloMMC::BuildPut(ObexCodes::PutNameOnly, {}, packet, name, parameter))
        return {};
    ModuloMMC::SendAndWait(packet, response, timeoutMs, label);
    return response;
}

} // namespace ObexTransfer
