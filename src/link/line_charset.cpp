#include "link/line_charset.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/wait_window.h"
#include "platform/user_prompts.h"

namespace LineCharset {

namespace {

// "The phone does not take the GSM character set: it stays in "%1", and
// the program's commands go out in it. ..." and the same for a phone that
// does not say which set it is in.
constexpr int KeptSetText = 1840;
constexpr int KeptUnnamedSetText = 1841;

const QString GsmName = QStringLiteral("GSM");
const QString Ucs2Name = QStringLiteral("UCS2");

struct Line {
    // The set the phone is in, as it last told (upper case); none when no
    // answer told it (a switch unanswered, a connect that has not asked).
    std::optional<QString> in = GsmName;
    // The set the commands written for GSM go out in: "GSM", or the set a
    // phone that refuses it keeps for the connection; empty for a phone
    // that refuses it and names none (its commands go out as they are).
    QString home = GsmName;
    // At connect, until the first switch to "GSM" is answered.
    bool learning = false;
    // A set the phone refused to switch to, and the operation it did it in
    // (WaitWindow::Shows): not tried again in that operation.
    QString refused;
    int refusedIn = -1;
};

Line line;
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

QString unquoted(QStringView text)
{
    text = text.trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    return text.trimmed().toString().toUpper();
}

// The set an AT+CSCS=<set> names (upper case); none for the question, the
// question of the sets, or anything else.
std::optional<QString> setNamed(QStringView command)
{
    if (!isCharsetCommand(command))
        return std::nullopt;
    QStringView rest = command.mid(SwitchPrefix.size()).trimmed();
    if (!rest.startsWith(u'='))
        return std::nullopt;
    rest = rest.mid(1).trimmed();
    if (rest.isEmpty() || rest.startsWith(u'?'))
        return std::nullopt;
    const QString name = unquoted(rest);
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

bool isQuestion(QStringView command)
{
    return command.trimmed().compare(Question, Qt::CaseInsensitive) == 0;
}

// The set the answer to AT+CSCS? names: its line +CSCS: "<set>".
std::optional<QString> setAnswered(const AtReply &reply)
{
    if (reply.outcome != AtOutcome::Ok)
        return std::nullopt;
    for (const QString &l : reply.lines) {
        const QStringView text = QStringView(l).trimmed();
        if (!text.startsWith(u"+CSCS:", Qt::CaseInsensitive))
            continue;
        const QString name = unquoted(text.mid(6));
        if (!name.isEmpty())
            return name;
    }
    return std::nullopt;
}

QString nameOf(Set set)
{
    return set == Set::Ucs2 ? Ucs2Name : GsmName;
}

// The set the commands written for `set` go out in; empty: as the phone is.
QString targetFor(Set set)
{
    return set == Set::Ucs2 ? Ucs2Name : line.home;
}

QString switchTo(const QString &name)
{
    return QStringLiteral("AT+CSCS=\"") + name + u'"';
}

// The phone refused to switch to `name` in the operation now running.
bool refusedNow(const QString &name)
{
    return !line.refused.isEmpty() && line.refused == name && line.refusedIn == WaitWindow::Shows();
}

std::optional<QString> firstFor(Set set)
{
    const QString target = targetFor(set);
    if (target.isEmpty() || line.in == target)
        return std::nullopt;
    return switchTo(target);
}

// The phone refused "GSM" at connect: it keeps the set it is in for the
// connection, and the user reads once that text may come out changed.
void keepPhonesSet()
{
    line.learning = false;
    line.home = line.in.value_or(QString());
    Debug::LogDebug(QStringLiteral("the phone refuses the GSM character set: its commands go out in \"%1\"").arg(line.home));
    const QString text = line.home.isEmpty() ? Txt(KeptUnnamedSetText) : Txt(KeptSetText).arg(line.home);
    Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
}

void switchAnswered(const QString &name, const AtReply &reply, const SendLine &send)
{
    if (reply.outcome == AtOutcome::Ok) {
        line.in = name;
        if (name == GsmName)
            line.learning = false;
        return;
    }
    line.in = std::nullopt;
    if (!AtResults::isRefusal(reply.outcome)) {
        // Unanswered, cancelled, stepped aside: the phone may be in either set.
        Debug::LogDebug(QStringLiteral("the character set is not known: switched again before the next command"));
        return;
    }
    // A refusal is an answer: the phone is asked which set it is in (not
    // once the user cancelled the operation: nothing more goes out then).
    if (WaitWindow::CancelPressed())
        return;
    Debug::LogDebug(QStringLiteral("the switch to \"%1\" refused: the phone is asked its set").arg(name));
    const AtReply told = send(Question.toString());
    answered(Question, told, send);
    if (line.learning && name == GsmName) {
        // Asked and answered (or refused: it names none), the phone keeps
        // its set, unless that is GSM after all; unanswered, it is asked
        // again with the next command.
        if (line.in == GsmName)
            line.learning = false;
        else if (told.outcome == AtOutcome::Ok || AtResults::isRefusal(told.outcome))
            keepPhonesSet();
        return;
    }
    line.refused = name;
    line.refusedIn = WaitWindow::Shows();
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
    return switchTo(nameOf(set));
}

std::optional<QString> switchBefore(QStringView command)
{
    if (!isAtCommand(command) || isCharsetCommand(command) || AtResults::isData(command))
        return std::nullopt;
    return firstFor(wanted);
}

std::optional<AtReply> prepare(QStringView command, const SendLine &send)
{
    const std::optional<QString> first = switchBefore(command);
    if (!first)
        return std::nullopt;
    const QString target = targetFor(wanted);
    AtReply notSent{AtResults::Errore, AtOutcome::Refused, -1, {}};
    notSent.notSent = true;
    if (refusedNow(target)) {
        Debug::LogDebug(QStringLiteral("not sent, the phone refused the command's character set: ") + command.toString());
        return notSent;
    }
    const AtReply switched = send(*first);
    answered(*first, switched, send);
    // Switched, or in the set the command goes out in after all: the phone
    // said so when asked, or keeps its own set since the connect.
    const QString now = targetFor(wanted);
    if (switched.outcome == AtOutcome::Ok || now.isEmpty() || line.in == now)
        return std::nullopt;
    Debug::LogDebug(QStringLiteral("not sent, the character set is not the command's: ") + command.toString());
    if (!AtResults::isRefusal(switched.outcome)) {
        // Told as the switch ended, unanswered or cancelled.
        AtReply unanswered = switched;
        unanswered.notSent = true;
        return unanswered;
    }
    return notSent;
}

void answered(QStringView command, const AtReply &reply, const SendLine &send)
{
    if (reply.notSent || reply.outcome == AtOutcome::NotOpen)
        return;
    if (const std::optional<QString> name = setNamed(command)) {
        switchAnswered(*name, reply, send);
        return;
    }
    if (isQuestion(command)) {
        line.in = setAnswered(reply);
        if (reply.outcome == AtOutcome::Ok && !line.in)
            Debug::LogDebug(QStringLiteral("the phone's character set answered in no form known"));
    }
}

void LearnAtConnect()
{
    line = Line{};
    line.in = std::nullopt;
    line.learning = true;
}

bool gsmOwed()
{
    const std::optional<QString> first = firstFor(Set::Gsm);
    return first && !refusedNow(targetFor(Set::Gsm));
}

std::optional<QString> wayBack()
{
    return gsmOwed() ? firstFor(Set::Gsm) : std::nullopt;
}

void resetForTests()
{
    line = Line{};
    wanted = Set::Gsm;
}

} // namespace LineCharset
