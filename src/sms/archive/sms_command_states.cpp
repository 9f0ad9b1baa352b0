/*
 * Works out, from a selection alone, which message commands apply and what tooltip a number gets,
 * reading the archive tables and the phonebook and keeping no state.
 */
#include "sms/archive/sms_command_states.h"

#include "core/string_table.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phone_numbers.h"
#include "sms/sms_detail_view.h"
#include "sms/sms_table.h"

namespace SmsCommandStates {

namespace {

// The row's number as the other SMS commands read it: its digits only.
int positionOf(const QString &rowNumber)
{
    bool ok = false;
    // Blanks around the number are dropped, but any other stray character makes the result 0: " 12
    // " gives 12, "12a" gives 0.
    const int n = rowNumber.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

std::optional<EditReply> ForSelection(const QString &tag, const QString &rowNumber)
{
    const int origin = SmsDetail::OriginOfTag(tag);
    if (origin == OriginSmsTable)
        return std::nullopt;
    const SmsRecord *record = Modulo1::SmsRecordAt(origin, positionOf(rowNumber));
    if (!record)
        return EditReply{};
    const bool received = record->Stato == 1;
    return EditReply{origin == OriginDiskArchive && !received, received};
}

QString NumberTooltip(const QString &selection)
{
    if (selection.isEmpty())
        return QString();
    const QString number = selection.trimmed();
    if (!Modulo1::IsValidPhoneNumber(number))
        return QString();
    QString name = Modulo1::FindNameByNumber(number, 0);
    // The lookup hands back the number itself when it finds no contact, so equality means not
    // found.
    if (name == number)
        name = Txt(283);
    return name + QStringLiteral(" [") + number + u']';
}

} // namespace SmsCommandStates
