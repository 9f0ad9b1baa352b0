/*
 * Builds CSV text in stages: Field quotes a single value, TitleLine and Line join such values into
 * rows, and FileBytes encodes the finished rows. TitleLine and Line list their six columns
 * separately but in the same order, so a column added or moved in one must change in the other.
 * The party that Line reports belongs at the same position in the list given to FileBytes as its
 * row.
 */
#include "sms/archive/sms_csv_export.h"

#include "core/string_table.h"
#include "core/time_stamps.h"
#include "phonebook/name_lookups.h"
#include "files/code_page_losses.h"
#include "sms/sms_table.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int PositionKey = 99;      // "Pos."
constexpr int StatusKey = 92;        // "Status"
constexpr int DateTimeKey = 507;     // "Date and Time"
constexpr int NameKey = 6;           // "Name"
constexpr int NumberKey = 7;         // "Number"
constexpr int TextKey = 302;         // "Text"
constexpr int IncomingKey = 675;     // "Incoming"
constexpr int OutgoingKey = 676;     // "Outgoing"
constexpr int NotInPhonebookKey = 283;

} // namespace

namespace SmsCsv {

QString Field(const QString &text, bool quoted)
{
    static const QString special = QStringLiteral(",\"\r\n");
    if (!quoted && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return special.contains(c); }))
        return text;
    // Inner quotes are doubled before the outer pair goes on, so that the outer ones stay single:
    // a"b becomes "a""b".
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString TitleLine()
{
    QStringList titles;
    for (const int key : {PositionKey, StatusKey, DateTimeKey, NameKey, NumberKey, TextKey})
        titles << Field(Txt(key));
    return titles.join(u',');
}

std::optional<QString> Line(const QString &rowNumber, int origin, int index, QString *party)
{
    const SmsRecord *record = Modulo1::SmsRecordAt(origin, index);
    if (!record)
        return std::nullopt;
    const SmsRecord sms = *record;
    QString name = Modulo1::FindNameByNumber(sms.Numero, 0);
    // Taken before the placeholder below replaces the name, so for an unknown contact the caller
    // receives the number.
    if (party)
        *party = name;
    if (name == sms.Numero)
        name = u'<' + Txt(NotInPhonebookKey) + u'>';
    QString text = Modulo1::SmsDisplayText(index, origin);
    text.replace(u'\n', u' ');
    const QStringList fields = {
        Field(rowNumber),
        Field(Txt(sms.Tipo == 1 ? OutgoingKey : IncomingKey)),
        Field(Modulo1::FormatStamp(sms.Data)),
        Field(name),
        Field(u'\'' + sms.Numero),
        Field(text, true),
    };
    return fields.join(u',');
}

QByteArray FileBytes(const QStringList &lines, const QStringList &parties)
{
    QByteArray bytes;
    // A party list shorter than the lines, such as the default empty one, gives an empty party for
    // the rest.
    for (qsizetype i = 0; i < lines.size(); ++i)
        bytes += CodePageLosses::EncodeLine(lines.at(i), parties.value(i));
    return bytes;
}

} // namespace SmsCsv
