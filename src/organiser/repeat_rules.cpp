/*
 * Composes repeat rule texts from an editor's choices and reads stored rules back into such
 * choices, keeping no state between calls. Reading goes by the first two characters, so "MD" and
 * "MD1 15 #0" are both monthly and one reader serves the short and the long forms. For a stored
 * rule, panelChoiceOf gives the kind and the end; the weekdays come separately from daysOf. The
 * two validators are not called by the composers, so a caller checks the count and the until date
 * before appointmentRule puts them into the text.
 */
#include "organiser/repeat_rules.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/vb.h"

#include <QStringList>

namespace RepeatRules {

namespace {

// Each code brings its own leading blank, so the result is appended straight to "W1": Monday and
// Thursday give " MO TH", no day gives an empty text.
QString dayCodes(const WeekdaySet &days)
{
    QString codes;
    for (int day = 0; day < 7; ++day) {
        if (days[size_t(day)])
            codes += u' ' + QString::fromUtf16(DayCodes[size_t(day)]);
    }
    return codes;
}

bool startsWithDigit(const QString &text)
{
    return !text.isEmpty() && text.at(0) >= u'0' && text.at(0) <= u'9';
}

} // namespace

// QDate counts Monday as 1 and returns 0 for an invalid date, which becomes -1 here; such a result
// must not index a WeekdaySet.
int weekdayIndex(const QDate &date)
{
    return date.dayOfWeek() - 1;
}

int labelKey(const QString &rule)
{
    const QString head = vb::Left(rule, 2);
    if (head == u"D1")
        return 379;
    if (head == u"D7" || head == u"W1")
        return 380;
    if (head == u"MD")
        return 426;
    if (head == u"Y1" || head == u"YD")
        return 381;
    return 382;
}

QString label(const QString &rule)
{
    return Txt(labelKey(rule));
}

QString shownLabel(const QString &rule, const QString &stored)
{
    const QString trimmed = vb::Trim(stored);
    // The stored label may have been made in another language, so it is compared with the rule's
    // label in each one. An empty label matches none and stays empty.
    for (int language = 0; language < StringTable::LanguageCount; ++language) {
        if (!trimmed.isEmpty() && trimmed == StringTable::Text(labelKey(rule), StringTable::Language(language)))
            return label(rule);
    }
    return trimmed;
}

Kind kindOf(const QString &rule)
{
    const QString head = vb::Left(rule, 2);
    if (head == u"D1")
        return Daily;
    if (head == u"D7" || head == u"W1")
        return Weekly;
    if (head == u"Y1" || head == u"YD")
        return Yearly;
    if (head == u"MD")
        return Monthly;
    return Single;
}

QString asSentToSlot(const QString &rule)
{
    // Only a rule that is nothing but "YD" or "W1" is replaced; "W1 MO TH" passes with its days.
    const QString trimmed = vb::Trim(rule);
    if (trimmed == u"YD")
        return QStringLiteral("Y1");
    if (trimmed == u"W1")
        return QStringLiteral("D7");
    return trimmed;
}

std::optional<WeekdaySet> daysOf(const QString &rule)
{
    // Mid counts from 1, so this drops the two kind characters: "W1 MO TH #0" leaves " MO TH #0"
    // and sets indices 0 and 3. "W1 #0" gives a set with no day, not nullopt.
    const QString rest = vb::Mid(rule, 3);
    if (rest.isEmpty())
        return std::nullopt;
    WeekdaySet days{};
    for (int day = 0; day < 7; ++day)
        days[size_t(day)] = rest.contains(QString::fromUtf16(DayCodes[size_t(day)]));
    return days;
}

QString reminderRule(Kind kind, const WeekdaySet &days, int model, const QDate &start)
{
    const bool endPart = Modulo1::RepeatRuleEndsWithCount(model);
    switch (kind) {
    case Single:
        return QString();
    case Daily:
        return QStringLiteral("D1");
    case Weekly:
        if (!Modulo1::HasWeekdayRepeat(model))
            return QStringLiteral("D7");
        return QStringLiteral("W1") + dayCodes(days) + (endPart ? QStringLiteral(" #0") : QString());
    case Yearly:
        return QStringLiteral("Y1");
    case Monthly:
        if (endPart)
            return QStringLiteral("MD1 %1 #0").arg(start.day());
        return QStringLiteral("MD");
    }
    return QString();
}

QString appointmentRule(Kind kind, const WeekdaySet &days, const QDate &start, End end, const QString &count,
                        const QDate &until)
{
    QString rule;
    switch (kind) {
    case Single: return QString();
    case Daily: rule = QStringLiteral("D1"); break;
    case Weekly: rule = QStringLiteral("W1") + dayCodes(days); break;
    case Monthly: rule = QStringLiteral("MD1 %1").arg(start.day()); break;
    case Yearly: rule = QStringLiteral("YD1"); break;
    }
    // The kind part is complete here: monthly from the 15th until 31 December 2004 becomes "MD1 15
    // 20041231T000000Z".
    switch (end) {
    case Occurrences: return rule + QStringLiteral(" #") + count;
    case Until: return rule + u' ' + until.toString(u"yyyyMMdd") + QStringLiteral("T000000Z");
    case Forever: break;
    }
    return rule + QStringLiteral(" #0");
}

PanelChoice panelChoiceOf(const QString &rule)
{
    PanelChoice choice;
    if (vb::Trim(rule).isEmpty())
        return choice;
    choice.shown = true;
    const QStringList fields = rule.split(u' ');
    choice.kind = kindOf(fields.first());
    // A lone "D1" has no end word, so the kind is set and the end stays nullopt.
    if (choice.kind == Single || fields.size() < 2)
        return choice;
    const QString last = fields.last();
    if (last.startsWith(u'#')) {
        if (last == u"#0") {
            choice.end = Forever;
        } else {
            choice.end = Occurrences;
            choice.count = last.mid(1);
        }
    } else if (last.size() >= 15 && startsWithDigit(last)) {
        // Fifteen characters are eight date digits, "T" and six time digits. Only the length and
        // the first digit are tested, so the date itself may still prove invalid; until then stays
        // unset.
        choice.end = Until;
        const QDate date = QDate::fromString(last.left(8), u"yyyyMMdd");
        if (date.isValid())
            choice.until = date;
    } else {
        // The last word is no end part, such as "MO" in "W1 MO" or "15" in "MD1 15": the rule
        // counts as endless.
        choice.end = Forever;
    }
    return choice;
}

bool validOccurrences(const QString &count)
{
    const QString trimmed = vb::Trim(count);
    bool ok = false;
    const int n = trimmed.toInt(&ok);
    return ok && n >= 1 && n <= 99;
}

bool validUntil(const QDate &until, const QDate &endDate)
{
    return until >= endDate;
}

} // namespace RepeatRules
