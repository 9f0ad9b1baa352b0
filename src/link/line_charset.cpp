#include "link/line_charset.h"

#include "core/debug_log.h"

namespace LineCharset {

namespace {

// What the line is in, as its last answered switch left it; none when no
// answer told it (a switch refused or unanswered).
std::optional<Set> known = Set::Gsm;
// The set the commands sent now are written for.
Set wanted = Set::Gsm;

constexpr QStringView SwitchPrefix = u"AT+CSCS";

bool isAtCommand(QStringView command)
{
    return command.startsWith(u"AT", Qt::CaseInsensitive);
}

bool isCharsetCommand(QStringView command)
{
    return command.startsWith(SwitchPrefix, Qt::CaseInsensitive);
}

// The set an AT+CSCS="<set>" names; none for a question, or a set this
// program never chooses.
std::optional<Set> setNamed(QStringView command)
{
    QStringView rest = command.mid(SwitchPrefix.size()).trimmed();
    if (!rest.startsWith(u'='))
        return std::nullopt;
    rest = rest.mid(1).trimmed();
    if (rest.startsWith(u'"') && rest.endsWith(u'"') && rest.size() >= 2)
        rest = rest.mid(1, rest.size() - 2);
    if (rest.compare(u"GSM", Qt::CaseInsensitive) == 0)
        return Set::Gsm;
    if (rest.compare(u"UCS2", Qt::CaseInsensitive) == 0)
        return Set::Ucs2;
    return std::nullopt;
}

// AT+CSCS=<set>; not the question of the sets, AT+CSCS=?.
bool isSwitch(QStringView command)
{
    if (!isCharsetCommand(command))
        return false;
    const QStringView rest = command.mid(SwitchPrefix.size()).trimmed();
    return rest.startsWith(u'=') && !rest.mid(1).trimmed().startsWith(u'?');
}

} // namespace

WrittenIn::WrittenIn(Set set) : outer_(wanted)
{
    wanted = set;
}

WrittenIn::~WrittenIn()
{
    wanted = outer_;
}

QString switchCommand(Set set)
{
    return set == Set::Ucs2 ? QStringLiteral("AT+CSCS=\"UCS2\"") : QStringLiteral("AT+CSCS=\"GSM\"");
}

std::optional<QString> switchBefore(QStringView command)
{
    if (known == wanted || !isAtCommand(command) || isCharsetCommand(command) || AtResults::isData(command))
        return std::nullopt;
    return switchCommand(wanted);
}

void answered(QStringView command, const AtReply &reply)
{
    if (!isSwitch(command) || reply.notSent || reply.outcome == AtOutcome::NotOpen)
        return;
    const std::optional<Set> before = known;
    known = reply.outcome == AtOutcome::Ok ? setNamed(command) : std::nullopt;
    if (known != before && !known)
        Debug::LogDebug(QStringLiteral("the character set is not known: switched again before the next command"));
}

bool gsmOwed()
{
    return known != Set::Gsm;
}

void resetForTests()
{
    known = Set::Gsm;
    wanted = Set::Gsm;
}

} // namespace LineCharset
