#include "organiser/reminder_slots.h"

#include "addressbook/card_refusals.h"
#include "codecs/content_lines.h"
#include "codecs/hex_codec.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_file.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_builders.h"
#include "organiser/vcal_parser.h"
#include "platform/app_paths.h"
#include "platform/cp1252.h"
#include "platform/vb.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

bool replyWasOk()
{
    return Modulo1::LastAtReply().outcome == AtOutcome::Ok;
}

void markOrganiserStale()
{
    OrganiserLoaded = false;
}

// The object a slot holds, read again after a change whose answer was lost
// (empty for an empty slot); nullopt when the phone did not answer.
std::optional<QString> readBackSlot(int slot)
{
    const QString object = Modulo1::ReadCalendarObject(slot);
    if (!replyWasOk())
        return std::nullopt;
    return object;
}

// Empties a reminder slot ("AT^SBNW" with no part); true when the phone
// answered OK, or, the answer lost, when the slot reads back empty.
bool emptySlot(int slot)
{
    Modulo1::SendAT(QStringLiteral("AT^SBNW=\"vcs\",%1,0").arg(slot), Modulo1::CommandTimeout, true);
    return LostAnswers::Settle(replyWasOk(), LostAnswers::OfLastCommand(),
                               [slot]() -> std::optional<bool> {
                                   const std::optional<QString> held = readBackSlot(slot);
                                   return held ? std::optional<bool>(held->isEmpty()) : std::nullopt;
                               },
                               markOrganiserStale)
        == LostAnswers::Outcome::Done;
}

// The header of one part: ^SBNR: "vcs",<slot>,<part>,<parts>.
bool isHeaderOf(const QString &line, int slot)
{
    static const QRegularExpression header(QStringLiteral(R"(^\^SBNR:\s*"?vcs"?\s*,\s*(\d+)\s*,\s*\d+\s*,\s*\d+\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = header.match(line);
    return m.hasMatch() && m.captured(1).toInt() == slot;
}

// Lost: the answer to the last part's data was lost, so whether the phone
// took the object is unknown; before that part a phone keeps what it had.
enum class Written { Taken, NoPrompt, Refused, Lost };

// Why the last write was not taken (ReminderSlots::LastRefusal).
QString lastReminderRefusal;

// After a write the phone did not take: the reason, when it answered and
// the object carried characters in UTF-8.
void noteRefusal(const QString &object)
{
    if (OperationStop::Stopped())
        return;
    const QString characters = CardRefusals::listedInUtf8(object);
    if (!characters.isEmpty())
        lastReminderRefusal = Txt(ReminderSlots::Utf8ReasonText).arg(characters);
}

// The part exchange: each part announced, then its hexadecimal digits
// ended by Ctrl-Z, through the engine like any command (echo and late
// answers handled as for every other). A part the phone refuses ends the
// write: the object is not on the phone whole.
Written writeObject(int slot, const QString &object)
{
    const QStringList parts = ReminderSlots::partsOf(object);
    const int count = int(parts.size());
    for (int p = 1; p <= count; ++p) {
        const QString command = QStringLiteral("AT^SBNW=\"vcs\",%1,%2,%3").arg(slot).arg(p).arg(count);
        if (Modulo1::SendAT(command, Modulo1::CommandTimeout, true) != AtResults::Prompt) {
            noteRefusal(object);
            return Written::NoPrompt;
        }
        Modulo1::SendAT(Modulo1::TextToHex(parts.at(p - 1)) + AtLines::CtrlZ, Modulo1::CommandTimeout, false);
        if (!replyWasOk()) {
            if (p == count && LostAnswers::OfLastCommand() != OperationStop::Why::None)
                return Written::Lost;
            noteRefusal(object);
            return Written::Refused;
        }
    }
    return Written::Taken;
}

// Writes an object into a slot: true when the phone took it. When the
// last part's answer is lost the slot is read back (`held`, when given,
// tells what it held): it holds the object as written, or not.
bool writeSettled(int slot, const QString &object, std::optional<QString> *held = nullptr)
{
    const Written written = writeObject(slot, object);
    const OperationStop::Why lost = written == Written::Lost ? LostAnswers::OfLastCommand() : OperationStop::Why::None;
    return LostAnswers::Settle(written == Written::Taken, lost,
                               [slot, &object, held]() -> std::optional<bool> {
                                   const std::optional<QString> there = readBackSlot(slot);
                                   if (held)
                                       *held = there;
                                   return there ? std::optional<bool>(ReminderSlots::holdsObject(*there, object))
                                                : std::nullopt;
                               },
                               markOrganiserStale)
        == LostAnswers::Outcome::Done;
}

// The element of a slot (the last one when several share it), appended
// when there is none; `appended` tells which.
int elementForSlot(int slot, bool &appended)
{
    int index = OrganiserTable::lastIndexOfPos(slot);
    appended = index < 0;
    if (appended)
        index = OrganiserTable::append();
    return index;
}

// The table shows at `slot` the object `held` (nothing, for an empty
// slot): true when it parsed.
bool takeSlot(int slot, const QString &held)
{
    if (held.isEmpty()) {
        const int index = OrganiserTable::lastIndexOfPos(slot);
        if (index >= 0)
            OrganiserItems[index].Pos = -1;
        return false;
    }
    bool appended = false;
    const int index = elementForSlot(slot, appended);
    const bool parsed = Modulo1::ParseVCalendar(held, index, qint16(slot));
    if (!parsed && appended)
        OrganiserTable::removeLast();
    return parsed;
}

void writeReadLog(const QString &log)
{
    Modulo1::WriteFileWhole(AppPaths::programFile(QStringLiteral("prom.txt")), Cp1252::fromUnicode(log),
                            Modulo1::FileAccess::OwnerOnly);
}

} // namespace

namespace ReminderSlots {

QStringList partsOf(const QString &object)
{
    QStringList parts;
    for (qsizetype at = 0; at < object.size(); at += PartLength)
        parts.append(object.mid(at, PartLength));
    if (parts.isEmpty())
        parts.append(QString());
    return parts;
}

QString objectOfReply(const QString &reply, int slot)
{
    if (reply.startsWith(u"ERROR") || vb::Mid(reply, 3, 2) == u"OK")
        return QString();
    QString hex;
    bool inPart = false;
    for (const QString &raw : reply.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'^')) {
            inPart = isHeaderOf(line, slot);
            continue;
        }
        if (inPart)
            hex += line;
    }
    return Modulo1::HexToText(hex);
}

QString logEntry(int slot, const QString &object)
{
    return QStringLiteral("--- %1 ---\r\n").arg(slot) + object + QStringLiteral("\r\n\r\n");
}

bool holdsObject(const QString &held, const QString &object)
{
    return !held.isEmpty() && ContentLines::sameContent(held, object);
}

QString LastRefusal()
{
    return lastReminderRefusal;
}

QString notWritten(const QString &text, const QString &why)
{
    return Txt(NotWrittenText).arg(vb::Trim(text), why);
}

} // namespace ReminderSlots

namespace Modulo1 {

QString ReadCalendarObject(int slot)
{
    const QString reply = SendAT(QStringLiteral("AT^SBNR=vcs,%1").arg(slot), Modulo1::CommandTimeout, true);
    return ReminderSlots::objectOfReply(reply, slot);
}

void ReadReminders()
{
    // Started inside another command's wait (a handler), every command would
    // be refused and the table left empty yet marked as read.
    if (AtEngine::Busy())
        return;
    ShowWait(Txt(378), true);
    auto done = qScopeGuard([] { HideWait(); });

    ClearReminders();
    OrganiserLoaded = false;
    QString log;
    int firstRead = 0;
    const int slotCount = MaxReminders();
    bool complete = true;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const QString object = ReadCalendarObject(slot);
        // A slot the phone did not answer is no empty slot: the read stops.
        if (OperationStop::Stopped()) {
            complete = false;
            break;
        }
        log += ReminderSlots::logEntry(slot, object);
        if (object.isEmpty())
            continue;
        const int index = OrganiserTable::append();
        if (ParseVCalendar(object, index, qint16(slot))) {
            if (firstRead == 0)
                firstRead = slot;
        } else {
            OrganiserTable::removeLast();
        }
    }
    writeReadLog(log);
    if (!complete) {
        const OperationStop::Why why = OperationStop::OfLastCommand();
        done.dismiss();
        HideWait();
        OperationStop::TellIncompleteRead(ReminderSlots::IncompleteReadText, why);
        return;
    }
    if (firstRead != 0)
        ReadCalendarObject(firstRead);
    OrganiserLoaded = true;
}

bool SendReminder(qint16 slot, const QDate &startDate, const QTime &startTime, const QDate &endDate,
                  const QTime &endTime, const QString &text, const QString &category, const QString &rule,
                  bool alarm, bool send)
{
    LostAnswers::Begin();
    lastReminderRefusal.clear();
    const QString start = startDate.toString(u"yyyyMMdd");
    const QString startAt = startTime.toString(u"HHmmss");
    QString end = endDate.toString(u"yyyyMMdd");
    QString endAt = endTime.toString(u"HHmmss");
    if (end == start && endAt == startAt) {
        end.clear();
        endAt.clear();
    }
    const QString object = BuildReminderVCal(start, startAt, end, endAt, text, category, rule, alarm);

    if (!send)
        return takeSlot(slot, object);

    ShowWait(Txt(383), false);
    const auto done = qScopeGuard([] { HideWait(); });
    std::optional<QString> held;
    if (!writeSettled(slot, object, &held)) {
        // Not made, the slot read back: the table takes what it holds.
        if (held)
            takeSlot(slot, *held);
        return false;
    }
    // The table takes the phone's own view of the reminder; should the read
    // back bring nothing, the object the phone has just taken stands in.
    QString stored = ReadCalendarObject(slot);
    if (stored.isEmpty())
        stored = object;
    return takeSlot(slot, stored);
}

bool SendOrganiserItem(int index)
{
    LostAnswers::Begin();
    lastReminderRefusal.clear();
    if (index < 0 || index >= OrganiserItems.size())
        return false;
    OrganiserItem &item = OrganiserItems[index];
    // Slot 0 and the deletion mark are no slots: nothing to write.
    if (item.Pos < 1 || item.Pos > MaxReminders())
        return false;
    const QString object = BuildOrganiserVCal(item);
    const int slot = item.Pos;
    const bool written = writeSettled(slot, object);
    OrganiserItems[index].ObjHex = TextToHex(object);
    return written;
}

bool DeleteOrganiserItem(int index, bool showWait, bool send)
{
    LostAnswers::Begin();
    if (index < 0 || index >= OrganiserItems.size() || OrganiserItems.at(index).Pos < 0)
        return false;
    bool result = true;
    if (send) {
        result = HasOrganiser() ? OrganiserIrMC::DeleteEntry(index, showWait) : emptySlot(OrganiserItems.at(index).Pos);
    }
    if (result)
        OrganiserItems[index].Pos = -1;
    if (send)
        SaveOrganiserFile(OrganiserFile::AfterDeletePath(), OrgKind::All);
    return result;
}

bool DeleteCalendarEntry(qint16 slot, bool showWait, bool send)
{
    LostAnswers::Begin();
    const int index = FindOrganiserById(slot);
    if (index >= 0)
        return DeleteOrganiserItem(index, showWait, send);
    // No item of the table holds the slot: a reminder model still has the
    // slot emptied.
    if (!send)
        return true;
    const bool result = !HasOrganiser() && emptySlot(slot);
    SaveOrganiserFile(OrganiserFile::AfterDeletePath(), OrgKind::All);
    return result;
}

} // namespace Modulo1
