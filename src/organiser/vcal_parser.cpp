/*
 * Reads a calendar or note object in one pass over its lines. parse fills a local item, and
 * ParseVCalendar moves it into the table only on success, so a failure halfway leaves no mixed
 * element. Each property line first loses its quoted-printable parameter and has its value
 * decoded, then its name selects the field. An unfinished text value is carried from line to line
 * in two loop variables. The line breaks, the rule's label and a missing end are settled after the
 * loop, when the fields are complete.
 */
#include "organiser/vcal_parser.h"

#include "codecs/conversions.h"
#include "codecs/hex_codec.h"
#include "core/debug_log.h"
#include "organiser/repeat_rules.h"
#include "platform/vb.h"

#include <QDate>
#include <QTime>

namespace VCalendar {

namespace {

const QString Utf8Qp = QStringLiteral(";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE");
const QString PlainQp = QStringLiteral(";ENCODING=QUOTED-PRINTABLE");

// Accepts ASCII digits only, not those of other scripts. An empty view passes, so the caller has
// to check the length itself.
bool allDigits(QStringView s)
{
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A compact date-time "yyyymmddThhmmss" (optionally "Z"), or a date alone,
// as an OrgDateTime in local time; nullopt when it names no real moment.
std::optional<OrgDateTime> dateTimeOf(const QString &value)
{
    QString v = vb::Trim(value);
    if (v.size() == 8)
        v += u"T000000";
    const bool utc = v.endsWith(u'Z');
    const QStringView core = utc ? QStringView(v).chopped(1) : QStringView(v);
    // Fifteen is eight digits, the "T" and six digits. The size is tested first so that at(8) is
    // in range.
    if (core.size() != 15 || core.at(8) != u'T' || !allDigits(core.left(8)) || !allDigits(core.mid(9)))
        return std::nullopt;
    const QDate date = QDate::fromString(core.left(8).toString(), u"yyyyMMdd");
    const QTime time = QTime::fromString(core.mid(9).toString(), u"HHmmss");
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Passes v and not core, so that a final "Z" still reaches the conversion and the time is
    // taken as UTC.
    return Modulo1::IsoToDateRec(v);
}

std::optional<qint16> priorityOf(const QString &value)
{
    if (!vb::IsNumeric(value))
        return std::nullopt;
    const double n = vb::Val(value);
    // The first range test keeps a huge number away from the rounding to an integer. The second is
    // still needed because halves round to the even neighbour: 32767.5 passes here, becomes 32768
    // and is refused, while -32768.5 becomes -32768 and is kept.
    if (n < -32768.5 || n > 32767.5)
        return std::nullopt;
    const long long rounded = vb::RoundHalfEven(n);
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return qint16(rounded);
}

// Removes a recognised parameter string from the property name (the text
// before the first colon), decoding the value when it was there.
bool takeQpParameter(QString &line, const QString &parameter)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return false;
    // Searches only before the colon, so the same characters inside a value are left alone.
    const qsizetype at = QStringView(line).left(colon).indexOf(parameter);
    if (at < 0)
        return false;
    // The decoder counts from one, so the first character after a colon at index c is number c +
    // 2. Decoding comes before the removal because taking the parameter out would shift the colon
    // and make that position wrong; the parameter's own place lies before the value and does not
    // move.
    line = ModuloConv::DecodificaQP(line, colon + 2);
    line.remove(at, parameter.size());
    return true;
}

QString normalisedBreaks(QString text)
{
    // Every kind of break is first reduced to a single CR, then widened to CR LF. Without the
    // first step an existing CR LF would come out as two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    text.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
    return text;
}

QString capitalised(const QString &value)
{
    return value.left(1).toUpper() + value.mid(1).toLower();
}

enum class TextField { None, Summary, Description };

} // namespace

Parsed parse(const QString &text, qint16 slot)
{
    if (text.size() > MaxObjectLength)
        return {std::nullopt, QStringLiteral("object of %1 characters").arg(text.size())};
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.size() > MaxLines)
        return {std::nullopt, QStringLiteral("object of %1 lines").arg(lines.size())};

    OrganiserItem r;
    r.Pos = slot;
    r.ObjHex = Modulo1::TextToHex(text);
    // A blank Stamp is what the reminder builders read as an alarm that is off, so an object
    // without DALARM stays without one.
    r.Allarme.Stamp = QString(OrgDateTime::StampWidth, u' ');

    // A soft line break continues SUMMARY in Sommario, DESCRIPTION and BODY
    // in Testo (which Sommario then follows). The value's encoded lines are
    // joined before they are decoded: a break may fall between the octets
    // of one UTF-8 character ("pr=C3=" + "=A9sentation").
    TextField continued = TextField::None;
    QString written;  // the continued value as written, its soft breaks removed

    for (const QString &raw : lines) {
        if (raw.size() > MaxLineLength)
            return {std::nullopt, QStringLiteral("line of %1 characters").arg(raw.size())};

        // Continuation lines are handled before any name is looked at, so text such as "DTSTART:"
        // inside a long description is not taken for a property.
        if (continued != TextField::None) {
            QString &field = continued == TextField::Summary ? r.Sommario : r.Testo;
            // Removes the "=" of the last soft break; written ends in one on each entry, because
            // continued stays set only after a line that ended so.
            written.chop(1);
            written += raw;
            field = ModuloConv::DecodificaQP(written, 1);
            if (continued == TextField::Description)
                r.Sommario = r.Testo;
            if (!raw.endsWith(u'='))
                continued = TextField::None;
            continue;
        }

        QString line = raw;
        // The longer parameter must be tried first: it contains the shorter one, whose removal
        // would leave ";CHARSET=UTF-8" in the name and match no property. The second call stands
        // left of the || so that it runs in either case.
        bool encoded = takeQpParameter(line, Utf8Qp);
        encoded = takeQpParameter(line, PlainQp) || encoded;
        const qsizetype colon = line.indexOf(u':');
        // Also passes over the empty piece that the split leaves after the final CR LF.
        if (colon < 0)
            continue;
        // This is a view into line, which must not change while name is in use. The colon is kept,
        // so a name with a leftover parameter matches nothing below.
        const QStringView name = QStringView(line).left(colon + 1);
        const QString value = line.mid(colon + 1);
        // Only a quoted-printable value has soft line breaks: a plain value
        // ending in "=" ("2+2=") is the whole text. The break is the "=" that
        // ends the line as written: an encoded "=" at the end ("=3D") is text.
        const bool goesOn = encoded && raw.endsWith(u'=');

        if (name == u"BEGIN:") {
            // A later BEGIN overwrites an earlier one, so VEVENT inside VCALENDAR is the type that
            // remains.
            r.Tipo = value;
        } else if (name == u"X-IRMC-LUID:") {
            QString luid = vb::Trim(value);
            // Drops one final character that is no digit: "123;" gives "123", while "12AB" gives
            // "12A".
            if (!luid.isEmpty() && !(luid.back() >= u'0' && luid.back() <= u'9'))
                luid.chop(1);
            r.Luid = luid;
        } else if (name == u"CATEGORIES:") {
            r.Categoria = capitalised(value);
        } else if (name == u"DALARM:" || name == u"DTSTART:" || name == u"DTEND:" || name == u"COMPLETED:"
                   || name == u"DUE:" || name == u"DCREATED:" || name == u"LAST-MODIFIED:") {
            // A blank date leaves the field as it was; only a date with unreadable content fails
            // the object.
            if (vb::Trim(value).isEmpty())
                continue;
            const auto when = dateTimeOf(value);
            if (!when)
                return {std::nullopt, QStringLiteral("no date and time: ") + line.left(80)};
            // The last branch takes whatever the condition above lets through, so a new date
            // property has to be added in both places.
            OrgDateTime &field = name == u"DALARM:"       ? r.Allarme
                                 : name == u"DTSTART:"    ? r.Inizio
                                 : name == u"DTEND:"      ? r.Fine
                                 : name == u"COMPLETED:"  ? r.Completato
                                 : name == u"DUE:"        ? r.Scadenza
                                 : name == u"DCREATED:"   ? r.Creato
                                                          : r.Modificato;
            field = *when;
        } else if (name == u"RRULE:") {
            r.Ricorrenza = value;
        } else if (name == u"SUMMARY:") {
            r.Sommario = value;
            if (goesOn) {
                continued = TextField::Summary;
                // Taken from raw because value is already decoded, and the pieces must be joined
                // in their encoded form.
                written = raw.mid(raw.indexOf(u':') + 1);
            }
        } else if (name == u"DESCRIPTION:" || name == u"BODY:") {
            r.Testo = value;
            if (goesOn) {
                continued = TextField::Description;
                written = raw.mid(raw.indexOf(u':') + 1);
            }
        } else if (name == u"LOCATION:") {
            r.Luogo = value;
        } else if (name == u"STATUS:") {
            r.Stato = value;
        } else if (name == u"PRIORITY:") {
            const auto priority = priorityOf(value);
            if (!priority)
                return {std::nullopt, QStringLiteral("no priority: ") + line.left(80)};
            r.Priorita = *priority;
        } else if (name == u"CLASS:") {
            r.Classe = value;
        }
    }

    r.Testo = normalisedBreaks(r.Testo);
    if (r.Tipo == OrgKind::Event) {
        r.DescRicorrenza = RepeatRules::label(r.Ricorrenza);
        // A Stamp that does not begin with a digit counts as no end, be it empty, blank or NUL,
        // and the event then ends when it starts.
        const QChar first = r.Fine.Stamp.isEmpty() ? QChar() : r.Fine.Stamp.at(0);
        if (!(first >= u'0' && first <= u'9'))
            r.Fine = r.Inizio;
    }
    return {std::move(r), QString()};
}

} // namespace VCalendar

namespace Modulo1 {

bool ParseVCalendar(const QString &text, int index, qint16 slot)
{
    if (index < 0 || index >= OrganiserItems.size())
        return false;
    VCalendar::Parsed parsed = VCalendar::parse(text, slot);
    if (!parsed.item) {
        Debug::LogDebug(QStringLiteral("Organiser object not read (%1)").arg(parsed.error));
        return false;
    }
    OrganiserItems[index] = std::move(*parsed.item);
    return true;
}

} // namespace Modulo1
