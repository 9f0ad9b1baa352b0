#include "addressbook/slot_transfer.h"

#include "addressbook/address_book.h"
#include "addressbook/address_book_file.h"
#include "addressbook/caller_groups.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "obex/irmc_stores.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "sms/new_sms_indication.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Rounds of pending events after AT^SPBS=ME, for the phone to settle.
constexpr int SettleRounds = 10001;

QString slotCommand(qint16 position, const QString &rest = QString())
{
    return QStringLiteral("AT^SBNW=\"vcf\",") + QString::number(position) + rest;
}

// Empties a contact slot ("AT^SBNW" with no part); true on a bare OK.
bool emptySlot(qint16 position)
{
    return StatusReplies::IsBareOk(
        Modulo1::SendAT(slotCommand(position, QStringLiteral(",0")), SlotTransfer::DeleteTimeout, true));
}

void saveWorkingCopy()
{
    Modulo1::SaveAddressBookRi(AppPaths::programFile(WorkingCopyFile));
}

// Sends one part: announced, its digits straight onto the link, Ctrl-Z.
// True when the phone prompted for it and answered its end with OK.
bool sendPart(qint16 position, int part, int parts, const QString &text)
{
    const QString announce = slotCommand(position, QStringLiteral(",%1,%2").arg(part).arg(parts));
    if (Modulo1::SendAT(announce, SlotTransfer::AnnounceTimeout, true) != AtResults::Prompt)
        return false;
    RxBuffer.clear();
    Link::Write(Modulo1::TextToHex(text).toLatin1());
    const QString reply = Modulo1::SendAT(AtLines::CtrlZ, SlotTransfer::PartEndTimeout, false);
    Debug::LogDebug(QStringLiteral("===>") + reply);
    return StatusReplies::IsBareOk(reply);
}

enum class Pass { Complete, ParseFailed, LinkLost };

void startTable()
{
    PollAllowed = false;
    AddressBookFromFile = false;
    AddressBookLoaded = false;
    AddressBookTable::resetToFreeElement();
}

// One pass over the slots 0 to 500. In the first pass a card that does not
// parse ends the pass; in the second (`dropFailures`) it is dropped with a
// beep and every card is logged.
Pass readSlots(bool dropFailures)
{
    for (int position = 0; position <= LastSlot; ++position) {
        Modulo1::SetWaitMessage(Txt(418) + QStringLiteral(" [") + QString::number(position * 100 / LastSlot)
                                + QStringLiteral("%]"));
        const QString hex = Modulo1::ReadVCardObject(qint16(position));
        if (!hex.isEmpty()) {
            const int index = position == 0 ? 0 : AddressBookTable::append();
            if (dropFailures)
                Debug::LogDebug(Modulo1::HexToText(hex));
            if (!Modulo1::ParseVCard(hex, qint16(index), qint16(position), false)) {
                // A card that did not parse leaves nothing behind: element 0
                // goes back to free rather than keep half a contact.
                if (position == 0)
                    AddressBookTable::resetToFreeElement();
                else
                    AddressBookTable::removeLast();
                if (!dropFailures)
                    return Connected ? Pass::ParseFailed : Pass::LinkLost;
                Sound::current().beep();
            }
        }
        if (!Connected)
            return Pass::LinkLost;
    }
    return Pass::Complete;
}

void readSlotBook()
{
    Modulo1::ShowWait(Txt(418), false);
    LinkIdle = false;
    startTable();
    Pass pass = readSlots(false);
    if (pass == Pass::ParseFailed) {
        startTable();
        pass = readSlots(true);
    }
    if (pass == Pass::Complete)
        AddressBookLoaded = true;
    Modulo1::HideWait();
    PollAllowed = true;
}

void readIrMCBook()
{
    const bool indications = AppSettings.AutoNotSMS != 0;
    if (indications && !ObexMode)
        Modulo1::SetNewSmsIndication(false);
    ModuloMMC::LeggiRubricaIrMC();
    if (indications)
        Modulo1::SetNewSmsIndication(true);
    if (!Modulo1::AllGroupsKnown() && AddressBookHooks::ShowGroupNames)
        AddressBookHooks::ShowGroupNames();
}

} // namespace

namespace SlotTransfer {

QList<int> partSizes(int length)
{
    int s = 126;
    while (length > 126 && length % s < 8 && s > 8)
        --s;
    if (length <= s)
        return {length};
    QList<int> sizes(length / s, s);
    if (length % s)
        sizes.append(length % s);
    return sizes;
}

QString hexOfReply(const QString &reply, int slot)
{
    if (reply.startsWith(u"ERROR") || reply.mid(2, 2) == u"OK")
        return {};
    static const QRegularExpression header(
        QStringLiteral(R"(^\^SBNR:\s*"vcf"\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*$)"));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString hex;
    int expected = 1;  // the next part wanted
    bool inPart = false;
    for (const QString &raw : reply.split(lineBreak)) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'^')) {
            const QRegularExpressionMatch m = header.match(line);
            inPart = m.hasMatch() && m.captured(1).toInt() == slot && m.captured(2).toInt() == expected
                && expected <= m.captured(3).toInt();
            if (inPart)
                ++expected;
            else if (expected > 1)
                break; // a gap or a stranger: the card goes no further
            continue;
        }
        if (inPart)
            hex += line;
    }
    return hex;
}

} // namespace SlotTransfer

namespace Modulo1 {

QString ReadVCardObject(qint16 position)
{
    const QString reply = SendAT(QStringLiteral("AT^SBNR=\"vcf\",") + QString::number(position),
                                 SlotTransfer::ReadTimeout, true);
    return SlotTransfer::hexOfReply(reply, position);
}

void ReadAddressBook()
{
    if (!HasAddressBook())
        return;
    if (UsesIrMC())
        readIrMCBook();
    else
        readSlotBook();
}

bool SendContact(qint16 index, bool showWait, bool send, bool clearFirst)
{
    if (UsesIrMC())
        return ModuloMMC::ScriviContattoIrMC(index, showWait, send, clearFirst);
    if (index < 0 || index >= AddressBook.size())
        return false;
    if (showWait) {
        ShowWait(DefaultWaitMessage, false);
        if (send)
            SendAT(QStringLiteral("AT^SPBS=ME"), SlotTransfer::SelectTimeout, true);
        for (int round = 0; round < SettleRounds; ++round)
            QCoreApplication::processEvents();
    }
    LinkIdle = false;
    const QString card = BuildVCard(index);
    AddressBook[index].VCardHex = TextToHex(card);
    bool result = true;
    if (send) {
        const qint16 position = AddressBook.at(index).Pos;
        result = position >= 0 && position <= LastSlot;
        if (result && clearFirst)
            DeleteVCardSlot(position);
        const QList<int> sizes = SlotTransfer::partSizes(int(card.size()));
        qsizetype at = 0;
        for (int k = 0; result && k < sizes.size(); ++k) {
            result = sendPart(position, k + 1, int(sizes.size()), card.mid(at, sizes.at(k)));
            at += sizes.at(k);
        }
        if (result)
            AddressBook[index].Pos = position;
    }
    LinkIdle = true;
    if (showWait)
        HideWait();
    if (send)
        saveWorkingCopy();
    return result;
}

bool DeleteVCardSlot(qint16 position)
{
    if (UsesIrMC())
        return false;
    SendAT(slotCommand(position, QStringLiteral(",0")), SlotTransfer::ClearTimeout, true);
    const bool ok = sendPart(position, 1, 1, SlotTransfer::EmptyCard);
    LinkIdle = true;
    return ok;
}

bool DeleteContact(qint16 index, bool showWait, bool send)
{
    if (index < 0 || index >= AddressBook.size() || AddressBook.at(index).Pos < 0)
        return false;
    bool result = true;
    if (send) {
        result = UsesIrMC() ? ModuloMMC::CancellaContattoIrMC(index, showWait, send, false)
                            : emptySlot(AddressBook.at(index).Pos);
    }
    if (result)
        AddressBook[index].Pos = -1;
    if (send)
        saveWorkingCopy();
    return result;
}

bool DeleteAddressBookEntry(qint16 position, bool showWait, bool send)
{
    const qint16 index = FindAddressBookById(position);
    if (index >= 0)
        return DeleteContact(index, showWait, send);
    // No contact of the table holds the position: a slot model still has
    // its slot emptied.
    if (!send)
        return true;
    const bool result = !UsesIrMC() && emptySlot(position);
    saveWorkingCopy();
    return result;
}

} // namespace Modulo1

namespace AddressBookHooks {
void resetForTests()
{
    ShowGroupNames = nullptr;
}
} // namespace AddressBookHooks
