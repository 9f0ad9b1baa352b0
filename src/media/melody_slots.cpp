#include "media/melody_slots.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/operation_stops.h"
#include "link/phone_identity.h"
#include "link/wait_window.h"
#include "media/binary_files.h"
#include "media/binary_slots.h"
#include "media/ring_tones.h"
#include "platform/app_paths.h"

#include <QScopeGuard>

namespace {

const QString MidType = QStringLiteral("mid");
constexpr int RangeTimeout = 6;
constexpr int ReadTimeout = 30;
constexpr int DeleteTimeout = 6;

void setSlotFlag(int index, bool occupied)
{
    if (index >= 0 && index < MelodySlotTable.size())
        MelodySlotTable[index] = occupied;
}

} // namespace

namespace MelodySlots {

QByteArray EmptySlotMidi()
{
    return QByteArray::fromHex("4D546864000000060000000100604D54726B0000001600FF58040402180800FF510307D00000C00100FF2F00");
}

int slotOfIndex(int index)
{
    return MelodieCustom - index;
}

int indexOfSlot(int slot)
{
    return MelodieCustom - slot;
}

int toneOfSlot(int slot)
{
    return slot + MelodieTotali - MelodieCustom;
}

QString localFile(int slot)
{
    return AppPaths::programFile(QStringLiteral("CustomMidi%1.mid").arg(slot));
}

bool isMidi(const QByteArray &bytes)
{
    return bytes.startsWith("MThd");
}

bool SaveLocalCopy(int slot, const QString &target)
{
    QByteArray bytes;
    return Modulo1::ReadBinaryFile(localFile(slot), bytes, BinarySlots::MaxObjectBytes) && Modulo1::WriteBinaryFile(target, bytes);
}

bool DeleteSlot(int index)
{
    Modulo1::SendAT(QStringLiteral("AT^SBNW=mid,%1,0").arg(index), DeleteTimeout, true);
    if (Modulo1::LastAtReply().outcome != AtOutcome::Ok)
        return false;
    setSlotFlag(index, false);
    return true;
}

} // namespace MelodySlots

namespace Modulo1 {

qint16 ReadMelodiesFromPhone()
{
    // Started inside another command's wait every read would be refused.
    if (AtEngine::Busy())
        return 0;
    ShowWait(Txt(368), false);
    const auto done = qScopeGuard([] { HideWait(); });
    // A question left unanswered (Cancel, silence, a lost link) ends the
    // read: what it did not read stays as it was, and the user is told.

    qint16 count = 0;
    const QString range = SendAT(QStringLiteral("AT^SRTC=?"), RangeTimeout, true);
    if (OperationStop::StoppedAndTold())
        return count;
    ParseRingToneRange(range);
    const QString setting = SendAT(QStringLiteral("AT^SRTC?"), RangeTimeout, true);
    if (OperationStop::StoppedAndTold())
        return count;
    ParseRingToneSetting(setting);

    if (MelodySlotTable.size() < MelodieCustom)
        MelodySlotTable.resize(MelodieCustom, false);
    for (int index = 0; index < MelodieCustom; ++index) {
        const QString reply = SendAT(QStringLiteral("AT^SBNR=mid,%1").arg(index), ReadTimeout, true);
        if (OperationStop::StoppedAndTold())
            return count;
        BinarySlots::ReadResult read = BinarySlots::objectOfReply(reply, MidType, index);
        // A reply that did not end in OK was cut short, however whole it looks.
        if (read.kind == BinarySlots::ReadResult::Object && LastAtReply().outcome != AtOutcome::Ok)
            read.kind = BinarySlots::ReadResult::Broken;
        if (read.kind != BinarySlots::ReadResult::Object || read.bytes == MelodySlots::EmptySlotMidi()) {
            MelodySlotTable[index] = false;
            continue;
        }
        MelodySlotTable[index] = true;
        if (WriteBinaryFile(MelodySlots::localFile(MelodySlots::slotOfIndex(index)), read.bytes))
            ++count;
    }
    return count;
}

bool SendMelodyToPhone(const QString &path, BinarySlots::UploadProgress &progress, int index)
{
    if (progress.showText)
        progress.showText(QStringLiteral("0%"));
    if (index < 0 || index > 255)
        return false;
    QByteArray bytes;
    // Only a MIDI file goes into a melody slot: the slot is cleared before
    // the first block, so anything else would cost the melody it held.
    if (!ReadBinaryFile(path, bytes, BinarySlots::MaxObjectBytes) || !MelodySlots::isMidi(bytes))
        return false;
    const bool sent = BinarySlots::writeBlocks(MidType, index, BinarySlots::hexBlocksOf(bytes),
                                               BinarySlots::UploadTimeouts{10, 6, 6}, progress);
    if (sent)
        HideWait();
    return sent;
}

void ResetMelodySlots()
{
    MelodySlotTable = QList<bool>(qMax<qsizetype>(1, MelodieCustom), false);
}

} // namespace Modulo1
