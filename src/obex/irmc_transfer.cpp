/*
 * Fetches whole objects by name, and writes or deletes single entries, by handing the work to the
 * shared transfer core. Gets and writes carry a Place that ties them to the IRMC-SYNC session and,
 * where given, a luid folder. PutFileX55 turns its special argument values into PutEntry's flags,
 * and PutEntry judges the phone's answer, passing a returned luid through isPlainLuid before it
 * reaches the caller.
 */
#include "obex/irmc_transfer.h"

#include "core/debug_log.h"
#include "obex/file_transfer.h"
#include "obex/obex_exchange.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_transfer.h"

#include <algorithm>

namespace IrMCTransfer {

namespace {

ObexTransfer::Place inStore(std::optional<LuidStore> store)
{
    ObexTransfer::Place place;
    place.irmc = true;
    place.luid = store;
    return place;
}

} // namespace

bool GetStoreObject(const QString &name, QByteArray &bytes, const QString &waitText, std::optional<LuidStore> store)
{
    return FileTransfer::GetObject(name, bytes, waitText, inStore(store));
}

PutResult PutEntry(const QString &name, const QByteArray &data, const QString &changeCounter, bool remove,
                   bool readLuid, LuidStore store)
{
    PutResult result;
    if (remove) {
        const QByteArray response = ObexTransfer::SendNameOnly(
            name, changeCounter, QStringLiteral("OBEX - PutFileX(\"") + name + QStringLiteral("\")"), PutTimeoutMs);
        result.ok = ObexTransfer::CodeOf(response) == ObexCodes::Success;
        // AnswerLost describes the latest exchange only, so it must be read before anything else
        // is sent.
        result.lost = ObexExchange::AnswerLost();
        return result;
    }
    // An empty write sends nothing and returns with ok false; it is not taken for a delete.
    if (data.isEmpty())
        return result;
    ObexTransfer::Put put;
    put.name = name;
    put.data = data;
    put.parameter = changeCounter;
    put.partSize = PartBytes;
    put.label = QStringLiteral("OBEX - PutFileX55(\"") + name + QStringLiteral("\")");
    put.lastLabel = put.label + QStringLiteral(" **LAST**");
    put.place = inStore(store);
    const ObexTransfer::PutReply written = ObexTransfer::Send(put);
    result.ok = written.ok;
    // If the put broke off before its final packet, the change was never requested, so lost stays
    // None.
    if (written.finalSent)
        result.lost = ObexExchange::AnswerLost();
    QByteArray value;
    const bool luidReturned = ModuloMMC::FindHeader(ObexCodes::AppParameters, written.last, value)
        && value.size() >= 2 && quint8(value.at(0)) == 0x01;
    // Kept apart from result.luidReturned: with readLuid false a valid luid still proves that a
    // new entry was stored, though the caller does not get it.
    bool luidTaken = luidReturned;
    if (luidReturned) {
        // The length byte is capped at the bytes present: 01 08 followed by four bytes gives a
        // luid of 4 characters, not 8.
        const int size = std::min<int>(quint8(value.at(1)), int(value.size()) - 2);
        const QString luid = QString::fromLatin1(value.mid(2, size));
        if (!isPlainLuid(luid)) {
            // Never written into a name or an object: taken for no luid.
            luidTaken = false;
            result.luidRefused = true;
            Debug::LogDebug(QStringLiteral("IrMC: luid refused, not a plain identifier: ")
                            + QString::fromLatin1(value.mid(2, size).toHex(' ')));
        } else if (readLuid) {
            result.luid = luid;
            result.luidReturned = true;
        }
    }
    // A new entry ("<nothing>.vcf") is in the store only with the luid the
    // store gave it.
    if (result.ok && name.startsWith(u'.') && !luidTaken)
        result.ok = false;
    return result;
}

bool isPlainLuid(const QString &luid)
{
    if (luid.isEmpty() || luid.size() > MaxLuidLength)
        return false;
    return std::all_of(luid.cbegin(), luid.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-' || c == u'_';
    });
}

} // namespace IrMCTransfer

namespace ModuloMMC {

bool PutFileX55(const QString &name, const QByteArray &data, const QString &changeCounter, QString &luid)
{
    // The size test comes first, so at(0) is never reached on empty data.
    const bool remove = data.size() == 1 && data.at(0) == 0;
    const bool readLuid = luid != u"_";
    const IrMCTransfer::PutResult r = IrMCTransfer::PutEntry(name, data, changeCounter, remove, readLuid);
    // This does not depend on r.ok: a put that failed can still change the caller's luid.
    if (r.luidReturned)
        luid = r.luid;
    return r.ok;
}

} // namespace ModuloMMC
