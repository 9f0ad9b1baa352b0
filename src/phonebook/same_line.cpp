#include "phonebook/same_line.h"

#include "phonebook/home_country.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_store.h"

#include <phonenumbers/phonenumberutil.h>

#include <string>

namespace Modulo1 {

namespace {

// The line of a number as the cleaning gave it (see LineKey).
QString lineOf(const NumberForPhone &cleaned)
{
    using i18n::phonenumbers::PhoneNumberUtil;
    if (cleaned.number.isEmpty() || cleaned.refused())
        return {};
    // The phone keeps a pause or wait in either case.
    const QString held = cleaned.number.toUpper();
    const QString unread = u'=' + held;
    // The number dialled first: digits, after a "+" ("00" read as one).
    const QString number = held.startsWith(QLatin1String("00")) ? u'+' + held.mid(2) : held;
    qsizetype end = number.startsWith(u'+') ? 1 : 0;
    while (end < number.size() && number.at(end) >= u'0' && number.at(end) <= u'9')
        ++end;
    const QString dialled = number.left(end);
    const QString after = number.mid(end);
    if (!after.isEmpty() && after.front() != PhonePause && after.front() != PhoneWait)
        return unread; // a code
    const bool international = dialled.startsWith(u'+');
    // The cleaning's own reading, when it read the number: no second one.
    if (international && cleaned.libraryForm)
        return dialled + after;
    const QString region = HomeRegion();
    if (dialled.size() < 2 || (!international && region.isEmpty()))
        return unread;
    PhoneNumberUtil *const util = PhoneNumberUtil::GetInstance();
    i18n::phonenumbers::PhoneNumber line;
    if (util->Parse(dialled.toStdString(), international ? "ZZ" : region.toStdString(), &line) != PhoneNumberUtil::NO_PARSING_ERROR)
        return unread;
    std::string e164;
    util->Format(line, PhoneNumberUtil::E164, &e164);
    return QString::fromStdString(e164) + after;
}

} // namespace

QString LineKey(const QString &written)
{
    return lineOf(CleanNumberForPhone(written));
}

bool NewLines::take(const QString &written)
{
    const NumberForPhone cleaned = CleanNumberForPhone(written);
    if (cleaned.number.isEmpty() || cleaned.refused())
        return true;
    QList<Taken> &alike = byEnd_[cleaned.number.right(2).toUpper()];
    QString line;
    if (!alike.isEmpty()) {
        line = lineOf(cleaned);
        for (Taken &taken : alike) {
            if (!taken.read) {
                taken.line = lineOf(taken.cleaned);
                taken.read = true;
            }
            if (!line.isEmpty() && taken.line == line)
                return false;
        }
    }
    alike.append({cleaned, line, !alike.isEmpty()});
    return true;
}

bool SameLine(const QString &a, const QString &b)
{
    const QString key = LineKey(a);
    return !key.isEmpty() && key == LineKey(b);
}

QSet<QString> LinesInMemory(int memory)
{
    QSet<QString> lines;
    if (memory < 0 || memory >= PbMemoryCount)
        return lines;
    ForEachUsedLocation(memory, [&](int location) { lines.insert(LineKey(Phonebooks[memory][location].Numero)); });
    lines.remove(QString());
    return lines;
}

} // namespace Modulo1
