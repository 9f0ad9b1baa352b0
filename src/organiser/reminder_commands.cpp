/*
 * Links the reminder windows with the organiser table and the phone. One group of functions turns
 * stored texts into editor values and back without touching the table; the other changes or sends
 * elements of OrganiserItems through Modulo1, naming them by index. Most outcomes go back as
 * results, but toggleAlarm shows a refusal itself.
 */
#include "organiser/reminder_commands.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/lost_answers.h"
#include "link/wait_window.h"
#include "organiser/reminder_slots.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"

#include <QScopeGuard>

namespace ReminderCommands {

namespace {

// The place in this array is the editor's option number. The bounds 3 and 4 in the two functions
// below follow its length and must change with it.
const char *const CategoryCodes[] = {"MISCELLANEOUS", "ANNIVERSARY", "PHONE CALL", "MEETING"};

} // namespace

QString categoryCode(int option)
{
    // An option out of range is pulled to the nearest end: -1 gives "MISCELLANEOUS", 7 gives
    // "MEETING".
    return QString::fromLatin1(CategoryCodes[qBound(0, option, 3)]);
}

int categoryOption(const QString &categoria)
{
    const QString category = vb::Trim(categoria).toUpper();
    for (int option = 0; option < 4; ++option)
        if (category == QLatin1String(CategoryCodes[option]))
            return option;
    return 0;
}

std::optional<QDate> dateOf(const QString &data)
{
    const QDate date = QDate::fromString(vb::Trim(data), u"dd/MM/yyyy");
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QTime> timeOf(const QString &ora)
{
    const QString text = vb::Trim(ora);
    QTime time = QTime::fromString(text, u"HH.mm:ss");
    if (!time.isValid())
        time = QTime::fromString(text, u"HH.mm");
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

EditorValues editorValuesOf(const OrganiserItem &item)
{
    EditorValues v;
    v.startDate = dateOf(item.Inizio.Data);
    // Five characters keep "14.30" of "14.30:05", so the start has no seconds, while the end time
    // below keeps them.
    v.startTime = timeOf(vb::Left(item.Inizio.Ora, 5));
    // The end holds a date unless its Data was never filled.
    const bool hasEnd = OrgDates::isSetForObject(item.Fine);
    v.endDate = dateOf(hasEnd ? item.Fine.Data : item.Inizio.Data);
    v.endTime = timeOf(hasEnd ? item.Fine.Ora : item.Inizio.Ora);
    v.text = vb::RTrim(item.Testo);
    v.category = categoryOption(item.Categoria);
    v.repeat = RepeatRules::kindOf(item.Ricorrenza.toUpper());
    v.alarm = item.Allarme.isSet();
    return v;
}

bool tableFull()
{
    // Element 0 does not count: with 50 slots the table is full at 51 elements.
    return OrganiserItems.size() - 1 >= Modulo1::MaxReminders();
}

bool deleteItem(int index, int slot, const QString &kind, bool send)
{
    if (index < 0 || index >= OrganiserItems.size())
        return false;
    const OrganiserItem &item = OrganiserItems.at(index);
    if (item.Pos != slot || (!kind.isEmpty() && item.Tipo != kind))
        return false;
    // A failed try leaves Pos as it was, so the same index still names the element for the second
    // one.
    if (Modulo1::DeleteOrganiserItem(index, false, send))
        return true;
    // Once more, unless whether the first went is unknown (told) or the
    // user cancelled meanwhile.
    return !LostAnswers::AnyUnknown() && !(send && WaitWindow::CancelPressed())
        && Modulo1::DeleteOrganiserItem(index, false, send);
}

int writeBack()
{
    Modulo1::ShowWait(Txt(322), false);
    const auto done = qScopeGuard([] { Modulo1::HideWait(); });
    const int slotCount = Modulo1::MaxReminders();
    for (int i = 0; i < OrganiserItems.size(); ++i) {
        const OrganiserItem &item = OrganiserItems.at(i);
        // The placeholder (Pos 0), a deleted element (-1) and anything past
        // the last slot are no slots of the phone.
        if (item.Pos < 1 || item.Pos > slotCount)
            continue;
        // Asked only for elements that have a slot, so the index returned is that of the first one
        // not yet written.
        if (WaitWindow::CancelPressed())
            return i;
        if (item.Testo.isEmpty()) {
            Modulo1::SendAT(QStringLiteral("AT^SBNW=\"vcs\",%1,0").arg(item.Pos), Modulo1::CommandTimeout, true);
            continue;
        }
        if (!Modulo1::SendOrganiserItem(i))
            return i;
    }
    return -1;
}

void toggleAlarm(int index)
{
    if (index < 0 || index >= OrganiserItems.size())
        return;
    OrganiserItem &item = OrganiserItems[index];
    // The whole element is kept, not just the alarm, because SendOrganiserItem replaces ObjHex
    // even when the write fails.
    const OrganiserItem before = item;
    if (item.Allarme.isSet())
        item.Allarme.Stamp = QString(OrgDateTime::StampWidth, u' ');
    else
        item.Allarme = item.Inizio;
    if (Modulo1::SendOrganiserItem(index))
        return;
    // SendOrganiserItem clears the reason before it writes, so one found here belongs to this
    // write. Without a reason the new alarm state stays in the table.
    const QString why = ReminderSlots::LastRefusal();
    if (why.isEmpty())
        return;
    OrganiserItems[index] = before;
    Prompts::MsgBox(ReminderSlots::notWritten(before.Testo, why), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                    Modulo1::AppName());
}

} // namespace ReminderCommands
