#include "sms/date_forms.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The characters of a form that stand for a number, as Qt's date formats
// write them: days, months, years, hours, minutes, seconds, milliseconds.
bool isNumberLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y' || c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'z';
}

bool isDateLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

// What lies between the numbers of a text: its characters that are no digit.
QString betweenNumbers(const QString &text)
{
    QString between;
    for (const QChar c : text) {
        if (!c.isDigit())
            between += c;
    }
    return between;
}

// Where the character after the first `count` characters of a text that are
// no digit lies; -1 when it has no more.
qsizetype nonDigitAfter(const QString &text, qsizetype count)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isDigit())
            continue;
        if (count-- == 0)
            return i;
    }
    return -1;
}

} // namespace

DateForms::DateForms(const QLocale &locale, const QStringList &formats) : locale(locale)
{
    for (const QString &format : formats) {
        Form form;
        form.format = format;
        form.numeric = true;
        for (qsizetype i = 0; i < format.size(); ++i) {
            const QChar c = format.at(i);
            // Names of days and months ("ddd", "MMM"), AM/PM, time zones and
            // quoted text are no numbers: such a form is always tried, except
            // that names and AM/PM need letters.
            const bool name = (c == u'd' || c == u'M') && format.mid(i, 3) == QString(3, c);
            if (name || c == u'a' || c == u'A')
                form.needsLetters = true;
            if (name || c == u'a' || c == u'A' || c == u't' || c == u'\'' || c.isDigit())
                form.numeric = false;
            if (form.numeric && !isNumberLetter(c))
                form.between += c;
        }
        if (!form.numeric)
            form.between.clear();
        // A numeric form whose numbers of the date all come before those of
        // the time, with something between the two.
        qsizetype dateEnd = -1;
        qsizetype timeStart = -1;
        for (qsizetype i = 0; i < format.size(); ++i) {
            if (isDateLetter(format.at(i)))
                dateEnd = i + 1;
            else if (isNumberLetter(format.at(i)) && timeStart < 0)
                timeStart = i;
        }
        if (form.numeric && dateEnd > 0 && (timeStart < 0 || timeStart > dateEnd)) {
            form.parts = true;
            form.dateFormat = format.left(dateEnd);
            if (timeStart > 0) {
                form.joint = format.mid(dateEnd, timeStart - dateEnd);
                form.timeFormat = format.mid(timeStart);
            }
            form.jointAfter = std::count_if(form.dateFormat.cbegin(), form.dateFormat.cend(),
                                            [](QChar c) { return !isNumberLetter(c); });
        }
        forms.append(form);
    }
}

QString DateForms::stampOf(const QString &text, const QTimeZone &zone) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QString between = betweenNumbers(trimmed);
    const bool letters = std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isLetter(); });
    const auto stamp = [](const QDateTime &when) {
        return when.isValid() ? when.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("00") : QString();
    };
    for (const Form &form : forms) {
        if ((form.numeric && form.between != between) || (form.needsLetters && !letters))
            continue;
        // The text's own joint, where the form has its one: the date and
        // the time each read alone, in the zone.
        const qsizetype joint = form.joint.isEmpty() ? trimmed.size() : nonDigitAfter(trimmed, form.jointAfter);
        if (form.parts && joint >= 0 && QStringView(trimmed).mid(joint, form.joint.size()) == form.joint) {
            const QDate date = locale.toDate(trimmed.left(joint), form.dateFormat);
            const QTime time = form.timeFormat.isEmpty()
                                   ? QTime(0, 0)
                                   : locale.toTime(trimmed.mid(joint + form.joint.size()), form.timeFormat);
            // A date alone is its day's start (after midnight where the
            // clocks go forward at midnight).
            const QDateTime when = !date.isValid() || !time.isValid() ? QDateTime()
                                   : form.timeFormat.isEmpty()       ? (zone.isValid() ? date.startOfDay(zone) : date.startOfDay())
                                   : zone.isValid()                  ? QDateTime(date, time, zone)
                                                                     : QDateTime(date, time, Qt::LocalTime);
            if (when.isValid())
                return stamp(when);
        }
        // Elsewhere, and where the parts read as none (no date, or a time
        // the zone skips: an hour a year), the whole form reads the text in
        // the system's local time.
        const QString found = stamp(locale.toDateTime(trimmed, form.format));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}
