#include "obex/irmc_transfer.h"

#include "core/desktop_services.h"
#include "link/wait_window.h"
#include "obex/obex_exchange.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"

namespace IrMCTransfer {

namespace {

constexpr int BeforeGetMs = 50;
constexpr int AfterStrayTextMs = 500;

quint8 codeOf(const QByteArray &response)
{
    return response.isEmpty() ? 0 : quint8(response.at(0));
}

// The object bytes a response carries, and the Length it announces.
bool bodyOf(const QByteArray &response, QByteArray &data, qint64 &length)
{
    QList<ObexHeaders::Header> headers;
    if (!ObexHeaders::Walk(response, headers))
        return false;
    for (const ObexHeaders::Header &h : std::as_const(headers)) {
        if (h.id == ObexCodes::Body || h.id == ObexCodes::EndOfBody)
            data += h.value;
        else if (h.id == ObexCodes::Length && h.value.size() == 4)
            length = (qint64(quint8(h.value.at(0))) << 24) | (quint8(h.value.at(1)) << 16)
                | (quint8(h.value.at(2)) << 8) | quint8(h.value.at(3));
    }
    return true;
}

// Stray "1" or "6" text before a response: read from the first A0 on.
bool dropStrayText(QByteArray &response)
{
    const quint8 code = codeOf(response);
    if (code != '1' && code != '6')
        return true;
    const qsizetype at = response.indexOf(char(ObexCodes::Success));
    if (at < 0)
        return false;
    response.remove(0, at);
    Modulo1::Delay(AfterStrayTextMs);
    return true;
}

void showProgress(const QString &waitText, int packets)
{
    if (waitText.isEmpty())
        return;
    const int percent = std::min(98, packets * 100 / 180);
    Modulo1::SetWaitMessage(waitText + QStringLiteral(" [") + QString::number(percent) + QStringLiteral("%]"));
}

// The first response of a get: Success or Continue, after the recovery of
// a locked database or a plain retry.
bool firstResponse(const QString &name, QByteArray &response)
{
    QByteArray request;
    if (!ModuloMMC::GetRequest(name, request))
        return false;
    for (int sends = 1; sends <= MaxSends; ++sends) {
        ModuloMMC::SendAndWait(request, response, GetTimeoutMs,
                               QStringLiteral("OBEX - GetFileX55(\"") + name + QStringLiteral("\")"));
        if (ObexExchange::Last().end == ObexExchange::End::Closed)
            return false;
        if (!dropStrayText(response))
            return false;
        const quint8 code = codeOf(response);
        if (code == ObexCodes::Success || code == ObexCodes::Continue)
            return true;
        if (code == ObexCodes::DatabaseLocked)
            ModuloMMC::RipristinaObex(false);
        else if (code != ObexCodes::InternalServerError)
            return false;
    }
    return false;
}

} // namespace

bool GetStoreObject(const QString &name, QByteArray &bytes, const QString &waitText)
{
    bytes.clear();
    Modulo1::Delay(BeforeGetMs);
    QByteArray response;
    if (!firstResponse(name, response))
        return false;
    qint64 length = -1;
    QByteArray data;
    if (!bodyOf(response, data, length))
        return false;
    ObexMoreData = codeOf(response) == ObexCodes::Continue;
    int packets = 1;
    while (ObexMoreData) {
        showProgress(waitText, ++packets);
        QByteArray request;
        if (!ModuloMMC::GetNextRequest(request))
            return false;
        ModuloMMC::SendAndWait(request, response, GetNextTimeoutMs,
                               QStringLiteral("OBEX - GetFileNext(\"") + name + QStringLiteral("\")"));
        const quint8 code = codeOf(response);
        if (code != ObexCodes::Continue && code != ObexCodes::Success) {
            ObexMoreData = false;
            return false;
        }
        ObexMoreData = code == ObexCodes::Continue;
        if (!bodyOf(response, data, length))
            return false;
    }
    if (length >= 0 && length != data.size())
        return false;
    showProgress(waitText, 180);
    bytes = data;
    return true;
}

PutResult PutEntry(const QString &name, const QByteArray &data, const QString &changeCounter, bool remove,
                   bool readLuid)
{
    PutResult result;
    const QString label = QStringLiteral("OBEX - PutFileX55(\"") + name + QStringLiteral("\")");
    QByteArray packet;
    QByteArray response;
    if (remove) {
        if (!ModuloMMC::BuildPut(ObexCodes::PutNameOnly, {}, packet, name, changeCounter))
            return result;
        ModuloMMC::SendAndWait(packet, response, PutTimeoutMs,
                               QStringLiteral("OBEX - PutFileX(\"") + name + QStringLiteral("\")"));
        result.ok = codeOf(response) == ObexCodes::Success;
        return result;
    }
    if (data.isEmpty())
        return result;
    const qsizetype partSize = std::min<qsizetype>(PartBytes, data.size());
    const auto accepted = [](quint8 code) { return code == ObexCodes::Continue || code == ObexCodes::Success; };

    if (!ModuloMMC::BuildPut(ObexCodes::PutPart, data.left(partSize), packet, name, changeCounter))
        return result;
    for (int sends = 1;; ++sends) {
        ModuloMMC::SendAndWait(packet, response, PutTimeoutMs, label);
        const quint8 code = codeOf(response);
        if (accepted(code))
            break;
        if (code != ObexCodes::DatabaseLocked || sends >= MaxSends)
            return result;
        ModuloMMC::RipristinaObex(false);
    }
    for (qsizetype at = partSize; at < data.size(); at += partSize) {
        if (!ModuloMMC::BuildPut(ObexCodes::PutPart, data.mid(at, partSize), packet, QString()))
            return result;
        ModuloMMC::SendAndWait(packet, response, PutTimeoutMs, label);
        if (!accepted(codeOf(response)))
            return result;
    }
    if (!ModuloMMC::BuildPut(ObexCodes::PutEndOfBody, {}, packet, QString()))
        return result;
    ModuloMMC::SendAndWait(packet, response, PutTimeoutMs, label + QStringLiteral(" **LAST**"));
    result.ok = codeOf(response) == ObexCodes::Success;
    QByteArray value;
    if (readLuid && ModuloMMC::FindHeader(ObexCodes::AppParameters, response, value) && value.size() >= 2
        && quint8(value.at(0)) == 0x01) {
        const int size = std::min<int>(quint8(value.at(1)), int(value.size()) - 2);
        result.luid = QString::fromLatin1(value.mid(2, size));
        result.luidReturned = true;
    }
    return result;
}

} // namespace IrMCTransfer

namespace ModuloMMC {

bool PutFileX55(const QString &name, const QByteArray &data, const QString &changeCounter, QString &luid)
{
    const bool remove = data.size() == 1 && data.at(0) == 0;
    const bool readLuid = luid != u"_";
    const IrMCTransfer::PutResult r = IrMCTransfer::PutEntry(name, data, changeCounter, remove, readLuid);
    if (r.luidReturned)
        luid = r.luid;
    return r.ok;
}

} // namespace ModuloMMC
