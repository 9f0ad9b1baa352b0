/*
 * Reduces a written number to a comparison key and answers questions of equality, mobile type and
 * membership from it. lineOf splits the cleaned number into its leading digits, which the library
 * turns into E.164, and the rest, which is appended as it stands in upper case. LineKey, SameLine,
 * IsMobileLine and LinesInMemory clean and read at once, while NewLines::take keeps cleaned
 * numbers and puts off reading them until two share an ending.
 */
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
    // The "=" keeps unread numbers apart from E.164 keys, which begin with "+"; IsMobileLine
    // relies on this to turn them away.
    const QString unread = u'=' + held;
    // The number dialled first: digits, after a "+" ("00" read as one).
    const QString number = held.startsWith(QLatin1String("00")) ? u'+' + held.mid(2) : held;
    qsizetype end = number.startsWith(u'+') ? 1 : 0;
    while (end < number.size() && number.at(end) >= u'0' && number.at(end) <= u'9')
        ++end;
    // A cleaned "0039061234P12" splits here into "+39061234" and "P12"; "*31#" leaves no digits
    // and is returned unread below.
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
    // "ZZ" is the library's unknown region: the number must then bring its own country code, which
    // the "+" ensures.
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
    // Upper case as in lineOf, or endings "p5" and "P5" would count as different and a repeated
    // line would be taken.
    const QString end = cleaned.number.right(2).toUpper();
    if (!ends_.contains(end)) {
        ends_.insert(end);
        unread_[end].append(cleaned);
        return true;
    }
    // A number taken before ends alike: the lines of those taken so (each
    // read once), then this one's.
    if (const auto alike = unread_.find(end); alike != unread_.end()) {
        for (const NumberForPhone &taken : std::as_const(*alike))
            if (const QString line = lineOf(taken); !line.isEmpty())
                lines_.insert(line);
        // The ending stays in ends_, so later numbers with it skip this block and are checked
        // against lines_ alone.
        unread_.erase(alike);
    }
    const QString line = lineOf(cleaned);
    if (line.isEmpty())
        return true;
    if (lines_.contains(line))
        return false;
    lines_.insert(line);
    return true;
}

bool IsMobileLine(const QString &written)
{
    using i18n::phonenumbers::PhoneNumberUtil;
    const QString key = LineKey(written);
    if (!key.startsWith(u'+'))
        return false;
    // Starts after the "+" and stops at a pause, so that only the dialled number is parsed.
    qsizetype end = 1;
    while (end < key.size() && key.at(end) >= u'0' && key.at(end) <= u'9')
        ++end;
    PhoneNumberUtil *const util = PhoneNumberUtil::GetInstance();
    i18n::phonenumbers::PhoneNumber line;
    if (util->Parse(key.left(end).toStdString(), "ZZ", &line) != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    return util->GetNumberType(line) == PhoneNumberUtil::MOBILE;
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
    // Refused numbers all give the empty key, which would otherwise match any other refused text.
    lines.remove(QString());
    return lines;
}

} // namespace Modulo1
