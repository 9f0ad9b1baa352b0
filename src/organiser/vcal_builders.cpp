/*
 * Builds calendar and note objects as one string, a line at a time, so the order of the add calls
 * is the order of the lines sent. The three reminder builders share one head and tail and write
 * the record's local times as they stand. BuildOrganiserObject works apart from them: it picks the
 * object's shape from Tipo, converts times to UTC and leaves out a date that writable refuses.
 */
#include "organiser/vcal_builders.h"

#include "codecs/content_lines.h"
#include "codecs/conversions.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "organiser/repeat_rules.h"
#include "platform/vb.h"

#include <QDate>
#include <QTime>

namespace VCalendar {

namespace {

// One line of an object: no value in it, the luid the phone gave included,
// can break it (ContentLines::line).
void add(QString &object, const QString &line)
{
    object += ContentLines::line(line);
}

// The object writer writes a date-time when it is set and its Stamp names
// a real moment; anything else (a never-assigned or cleared record, or
// characters that no date was ever made of) is left out, never sent.
bool writable(const OrgDateTime &d)
{
    if (!OrgDates::isSetForObject(d))
        return false;
    // Parsing both ends of the Stamp catches digits that form no real moment: a date part of
    // 20040230 is refused because February has no 30th day.
    const QDate date = QDate::fromString(vb::Left(d.Stamp, 8), u"yyyyMMdd");
    const QTime time = QTime::fromString(vb::Right(d.Stamp, 6), u"HHmmss");
    return date.isValid() && time.isValid();
}

// The object builder calls this only after writable has accepted the record, so the conversion is
// given real dates and times.
QString utcOf(const OrgDateTime &d)
{
    return ModuloConv::DataISO8601(compactOf(d), true);
}

// Only the reminder builders come through here; BuildOrganiserObject writes its rule without the
// slot form.
void addRule(QString &object, const QString &rule)
{
    add(object, QStringLiteral("RRULE:") + RepeatRules::asSentToSlot(rule));
}

void addHead(QString &object)
{
    add(object, QStringLiteral("BEGIN:VCALENDAR"));
    add(object, QStringLiteral("VERSION:1.0"));
    add(object, QStringLiteral("BEGIN:VEVENT"));
}

void addTail(QString &object)
{
    add(object, QStringLiteral("END:VEVENT"));
    add(object, QStringLiteral("END:VCALENDAR"));
}

// A reminder's alarm is on when its Stamp is not blank; a Stamp never
// assigned (NUL characters) holds no time to send either.
bool alarmOn(const OrgDateTime &alarm)
{
    // The order of the tests matters: a Stamp that is not blank has at least one character, so
    // at(0) is in range. NUL characters are not blanks and survive the trim, which is why they
    // need the second test.
    return !vb::Trim(alarm.Stamp).isEmpty() && alarm.Stamp.at(0) != QChar(0);
}

// A reminder's text in the phone's code page when it holds it (Latin text
// keeps its bytes), else in quoted-printable UTF-8, as the contact cards.
QString descriptionOf(const QString &text)
{
    return ContentLines::codePageProperty(QStringLiteral("DESCRIPTION"), text);
}

// A rule whose first character is no NUL, blank or control character.
bool hasRule(const QString &rule)
{
    // The limit of 34 also shuts out the exclamation mark (33), besides the blank (32) and the
    // control characters below it.
    return !rule.isEmpty() && rule.at(0).unicode() >= 34;
}

} // namespace

// Whatever stands between the first eight and the last six characters is dropped. Nothing is
// checked here: an empty Stamp gives a bare "T", so a caller that must not send such a line tests
// the record first.
QString compactOf(const OrgDateTime &d)
{
    return vb::Left(d.Stamp, 8) + u'T' + vb::Right(d.Stamp, 6);
}

QString textProperty(const QString &name, const QString &value)
{
    // A final "=" could be taken for a soft line break by a reader, so "2+2=" is sent encoded
    // although all its characters are printable.
    bool plain = !value.endsWith(u'=');
    for (QChar c : value) {
        // Line breaks, tabs and accented letters all fall outside this range and force the encoded
        // form. An empty value stays plain and gives just the name and the colon.
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
            plain = false;
            break;
        }
    }
    if (plain)
        return name + u':' + value;
    return ContentLines::utf8Property(name, value);
}

} // namespace VCalendar

namespace Modulo1 {

// The strings are joined as given: "20040315" and "143000" become 20040315T143000. The alarm has
// no time of its own here and repeats the start. endTime is ignored when endDate is empty.
QString BuildReminderVCal(const QString &startDate, const QString &startTime, const QString &endDate,
                          const QString &endTime, const QString &text, const QString &category,
                          const QString &rule, bool alarm)
{
    using VCalendar::add;
    QString o;
    VCalendar::addHead(o);
    add(o, QStringLiteral("CATEGORIES:") + category);
    const QString start = startDate + u'T' + startTime;
    if (alarm) {
        add(o, QStringLiteral("DALARM:") + start);
        if (Modulo1::SendsAudioAlarm())
            add(o, QStringLiteral("AALARM:") + start);
    }
    add(o, QStringLiteral("DTSTART:") + start);
    if (!endDate.isEmpty())
        add(o, QStringLiteral("DTEND:") + endDate + u'T' + endTime);
    if (!rule.isEmpty())
        VCalendar::addRule(o, rule);
    add(o, VCalendar::descriptionOf(text));
    VCalendar::addTail(o);
    return o;
}

QString BuildReminderVCalFile(const LegacyReminder &r)
{
    using VCalendar::add;
    using VCalendar::compactOf;
    QString o;
    VCalendar::addHead(o);
    add(o, QStringLiteral("CATEGORIES:") + vb::Trim(r.Categoria));
    // Here the alarm carries the record's own time, which may differ from the start, unlike in
    // BuildReminderVCal.
    if (VCalendar::alarmOn(r.Allarme))
        add(o, QStringLiteral("DALARM:") + compactOf(r.Allarme));
    add(o, QStringLiteral("DTSTART:") + compactOf(r.Inizio));
    if (VCalendar::hasRule(r.Ricorrenza))
        VCalendar::addRule(o, r.Ricorrenza);
    add(o, VCalendar::descriptionOf(vb::Trim(r.Testo)));
    VCalendar::addTail(o);
    return o;
}

QString BuildOrganiserVCal(const OrganiserItem &item)
{
    using VCalendar::add;
    using VCalendar::compactOf;
    QString o;
    VCalendar::addHead(o);
    add(o, QStringLiteral("CATEGORIES:") + vb::Trim(item.Categoria));
    if (VCalendar::alarmOn(item.Allarme)) {
        add(o, QStringLiteral("DALARM:") + compactOf(item.Allarme));
        if (Modulo1::SendsAudioAlarm())
            add(o, QStringLiteral("AALARM:") + compactOf(item.Allarme));
    }
    // Start and end are written without a test, so the item must hold both. VCalendar::parse helps
    // with this for events: one read without an end gets its start as Fine.
    add(o, QStringLiteral("DTSTART:") + compactOf(item.Inizio));
    add(o, QStringLiteral("DTEND:") + compactOf(item.Fine));
    if (VCalendar::hasRule(item.Ricorrenza))
        VCalendar::addRule(o, item.Ricorrenza);
    add(o, VCalendar::descriptionOf(vb::Trim(item.Testo)));
    VCalendar::addTail(o);
    return o;
}

QString BuildOrganiserObject(const OrganiserItem &item)
{
    using VCalendar::add;
    using VCalendar::utcOf;
    using VCalendar::writable;
    // The long text wins and the summary is only the fallback; the result becomes SUMMARY in a
    // calendar object and BODY in a note.
    const QString summary = item.Testo.isEmpty() ? item.Sommario : item.Testo;
    QString o;
    if (item.Tipo != OrgKind::Note) {
        add(o, QStringLiteral("BEGIN:VCALENDAR"));
        add(o, QStringLiteral("VERSION:1.0"));
        // Tipo is written as it stands here and again in the END line, so the two match. A type
        // that is neither task nor event gets only the common lines.
        add(o, QStringLiteral("BEGIN:") + item.Tipo);
        add(o, QStringLiteral("X-IRMC-LUID:") + item.Luid);
        add(o, QStringLiteral("CATEGORIES:") + vb::Trim(item.Categoria));
        add(o, VCalendar::textProperty(QStringLiteral("SUMMARY"), summary));
        if (item.Tipo == OrgKind::Todo) {
            add(o, QStringLiteral("PRIORITY:") + QString::number(item.Priorita));
            add(o, QStringLiteral("STATUS:") + item.Stato);
            // The status decides which date a task may carry: DUE only with ACCEPTED, COMPLETED
            // only with COMPLETED, and neither with another status. The comparison is exact,
            // letter case included.
            if (item.Stato == u"ACCEPTED" && writable(item.Scadenza))
                add(o, QStringLiteral("DUE:") + utcOf(item.Scadenza));
            if (item.Stato == u"COMPLETED" && writable(item.Completato))
                add(o, QStringLiteral("COMPLETED:") + utcOf(item.Completato));
            if (writable(item.Inizio))
                add(o, QStringLiteral("DTSTART:") + utcOf(item.Inizio));
            if (writable(item.Allarme))
                add(o, QStringLiteral("DALARM:") + utcOf(item.Allarme));
        } else if (item.Tipo == OrgKind::Event) {
            if (!item.Luogo.isEmpty())
                add(o, VCalendar::textProperty(QStringLiteral("LOCATION"), item.Luogo));
            if (writable(item.Inizio))
                add(o, QStringLiteral("DTSTART:") + utcOf(item.Inizio));
            if (writable(item.Fine))
                add(o, QStringLiteral("DTEND:") + utcOf(item.Fine));
            if (writable(item.Allarme))
                add(o, QStringLiteral("DALARM:") + utcOf(item.Allarme));
            // The rule is sent as held, since the slot form belongs to the reminder builders.
            if (!item.Ricorrenza.isEmpty())
                add(o, QStringLiteral("RRULE:") + item.Ricorrenza);
        }
        add(o, QStringLiteral("END:") + item.Tipo);
        add(o, QStringLiteral("END:VCALENDAR"));
    } else {
        add(o, QStringLiteral("BEGIN:VNOTE"));
        add(o, QStringLiteral("VERSION:1.1"));
        add(o, QStringLiteral("X-IRMC-LUID:") + item.Luid);
        if (writable(item.Creato))
            add(o, QStringLiteral("DCREATED:") + utcOf(item.Creato));
        if (writable(item.Modificato))
            add(o, QStringLiteral("LAST-MODIFIED:") + utcOf(item.Modificato));
        // The body is encoded even when it is plain ASCII, unlike SUMMARY, which textProperty
        // leaves readable where it can.
        add(o, ContentLines::utf8Property(QStringLiteral("BODY"), summary));
        add(o, QStringLiteral("CLASS:") + item.Classe);
        add(o, QStringLiteral("END:VNOTE"));
    }
    Debug::LogDebug(o);
    return o;
}

} // namespace Modulo1
