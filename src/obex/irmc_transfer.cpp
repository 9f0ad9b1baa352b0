#include "obex/irmc_transfer.h"

#include "obex/file_transfer.h"
#include "obex/obex_exchange.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_transfer.h"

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
        return result;
    }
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
    QByteArray value;
    const bool luidReturned = ModuloMMC::FindHeader(ObexCodes::AppParameters, written.last, value)
        && value.size() >= 2 && quint8(value.at(0)) == 0x01;
    if (readLuid && luidReturned) {
        const int size = std::min<int>(quint8(value.at(1)), int(value.size()) - 2);
        result.luid = QString::fromLatin1(value.mid(2, size));
        result.luidReturned = true;
    }
    // A new entry ("<nothing>.vcf") is in the store only with the luid the
    // store gave it.
    if (result.ok && name.startsWith(u'.') && !luidReturned)
        result.ok = false;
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
