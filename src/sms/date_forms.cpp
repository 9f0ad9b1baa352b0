#include "sms/date_forms.h"

#include <QDateTime>

namespace {

// The characters of a form that stand for a number, as Qt's date formats
// write them: days, months, years, hours, minutes, seconds, milliseconds.
bool isNumberLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y' || c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'z';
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

} // namespace

DateForms::DateForms(const QLocale &locale, const QStringList &formats) : locale(locale)
{
    for (const QString &format : formats) {
        Form form{format, true, QString()};
        for (qsizetype i = 0; i < format.size(); ++i) {
            const QChar c = format.at(i);
            // Names of days and months ("ddd", "MMM"), AM/PM, time zones and
            // quoted text are no numbers: such a form is always tried.
            const bool name = (c == u'd' || c == u'M') && format.mid(i, 3) == QString(3, c);
            if (name || c == u'a' || c == u'A' || c == u't' || c == u'\'' || c.isDigit()) {
                form.numeric = false;
                break;
            }
            if (!isNumberLetter(c))
                form.between += c;
        }
        forms.append(form);
    }
}

QString DateForms::stampOf(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QString between = betweenNumbers(trimmed);
    for (const Form &form : forms) {
        if (form.numeric && form.between != between)
            continue;
        const QDateTime when = locale.toDateTime(trimmed, form.format);
        if (when.isValid())
            return when.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("00");
    }
    return QString();
}
