#include "calls/call_diverts.h"

#include "calls/service_classes.h"

#include "core/loaded_flags.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_fields.h"
#include "link/at_results.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "platform/user_prompts.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

constexpr int TimeoutSeconds = 6;
constexpr int GettingDiverts = 456;
constexpr int SettingDiverts = 462;
constexpr int NoReplyReason = 2;
constexpr int CannotSetDivert = 463;
constexpr int ErrorTitle = 26;
constexpr int ReadAgain = 964;

// How the write in progress stopped early: a command's answer was lost
// (its outcome unknown, told already), or the user's Cancel came between
// two commands. Either way it sends nothing more.
enum class Stop { None, AnswerLost, CancelledBetween };
Stop stop = Stop::None;

QString prefix(int reason) { return QStringLiteral("AT+CCFC=") + QString::number(reason) + u','; }

// "OK" at characters 3-4 or 5-6: a bare final result, with or without one
// empty line before it.
bool divertAccepted(const QString &reply)
{
    return reply.mid(2, 2) == QLatin1String("OK") || reply.mid(4, 2) == QLatin1String("OK");
}

// One command of a write. A command whose answer was lost (the user
// cancelled its wait, the phone fell silent, the link went) may have been
// taken or not: the user is told that whether the change was made is not
// known, and the diverts are read again before they are shown.
bool sendDivert(const QString &command)
{
    if (stop == Stop::None && WaitWindow::CancelPressed())
        stop = Stop::CancelledBetween;
    if (stop != Stop::None)
        return false;
    const bool accepted = divertAccepted(Modulo1::SendAT(command, TimeoutSeconds, true));
    const OperationStop::Why lost = LostAnswers::OfLastCommand();
    if (lost == OperationStop::Why::None)
        return accepted;
    stop = Stop::AnswerLost;
    LostAnswers::Settle(false, lost, {}, [] { DivertsLoaded = false; });
    return false;
}

QString registerCommand(int reason, int slot, const QString &number)
{
    return prefix(reason) + QStringLiteral("3,") + number + u',' + QString::number(Modulo1::NumberTypeOf(number)) + u','
           + QString::number(Modulo1::DivertClassBits(slot));
}

QString withTime(const QString &command, int time) { return command + QStringLiteral(",,,") + QString::number(time); }

// Registers every other slot again after the phone's command acted on all
// of them: those active (after a disable) or with a number (after an
// erase). True when the phone took each one.
bool registerOthers(int reason, bool activeOnly)
{
    const DivertRecord &record = CallDiverts[reason];
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        const bool wanted = activeOnly ? record.Stato[i] == 1 : !record.Numero[i].isEmpty();
        if (!wanted)
            continue;
        QString command = registerCommand(reason, i, record.Numero[i]);
        if (reason == NoReplyReason)
            command = withTime(command, record.Attesa[i]);
        if (!sendDivert(command))
            all = false;
    }
    return all;
}

bool disable(int reason, int slot)
{
    if (!sendDivert(prefix(reason) + QStringLiteral("0")))
        return false; // the phone kept every class as it was
    CallDiverts[reason].Stato[slot] = 0;
    return registerOthers(reason, true);
}

bool erase(int reason, int slot)
{
    if (!sendDivert(prefix(reason) + QStringLiteral("4")))
        return false;
    CallDiverts[reason].Stato[slot] = 0;
    CallDiverts[reason].Numero[slot].clear();
    // The erase took every class: those with a number are registered again.
    return registerOthers(reason, false);
}

bool registerNumber(int reason, int slot, const QString &number, int time)
{
    if (!Modulo1::IsDivertNumber(number))
        return false;
    QString command = registerCommand(reason, slot, number);
    if (time > 0)
        command = withTime(command, time);
    if (!sendDivert(command))
        return false;
    DivertRecord &record = CallDiverts[reason];
    record.Stato[slot] = 1;
    record.Numero[slot] = number;
    if (reason == NoReplyReason)
        record.Attesa[slot] = quint8(time);
    return true;
}

} // namespace

namespace Modulo1 {

quint8 NumberTypeOf(const QString &number)
{
    if (number.isEmpty())
        return 0;
    return number.startsWith(u'+') ? 145 : 129;
}

quint8 DivertClassBits(int slot)
{
    static const quint8 bits[3] = {1, 4, 2};
    return slot >= 0 && slot < 3 ? bits[slot] : 0;
}

bool IsDivertNumber(const QString &number)
{
    static const QRegularExpression dialable(QStringLiteral("^\\+?[0-9*#]{1,40}$"));
    return dialable.match(number).hasMatch();
}

void ParseCallDivertReply(int reason, const QString &reply)
{
    if (reason < 0 || reason > 3)
        return;
    DivertRecord &record = CallDiverts[reason];
    // A class the reply does not name has no divert.
    std::array<bool, 3> named{};
    for (int slot = 0; slot < 3; ++slot) {
        record.Stato[slot] = 0;
        record.Numero[slot].clear();
    }
    // +CCFC: <status>,<class>[,<number>,<type>[,<subaddr>,<satype>[,<time>]]]
    for (const QList<AtFields::Field> &f : AtFields::linesOf(reply, u"+CCFC:")) {
        const std::optional<int> status = f.at(0).number();
        if (!status)
            continue;
        const QString number = f.size() > 2 && f.at(2).kind == AtFields::Field::Quoted ? f.at(2).text : QString();
        const int seconds = f.size() > 6 ? f.at(6).number().value_or(-1) : -1; // -1: none given
        const std::array<bool, 3> inMask = ServiceClasses::indicesOf(ServiceClasses::classesOf(f, 1));
        for (int slot = 0; slot < 3; ++slot) {
            // A class already named active keeps that state (the data
            // services may come on several lines).
            if (!inMask[size_t(slot)] || (named[size_t(slot)] && record.Stato[slot] == 1 && *status != 1))
                continue;
            named[size_t(slot)] = true;
            record.Stato[slot] = quint8(std::clamp(*status, 0, 255));
            record.Numero[slot] = number;
            if (reason == NoReplyReason && !number.isEmpty() && seconds >= 0 && seconds <= 255)
                record.Attesa[slot] = quint8(seconds);
        }
    }
}

void ReadCallDiverts()
{
    ShowWait(Txt(GettingDiverts), false);
    bool failed = false;
    for (int reason = 0; reason < 4; ++reason) {
        const QString reply = SendAT(prefix(reason) + QStringLiteral("2"), TimeoutSeconds, true);
        // Cancel, silence or a lost link end the read there.
        if (OperationStop::StoppedAndTold()) {
            DivertsLoaded = false;
            return;
        }
        // A phone always answers a query: silence is a failure as an error is.
        if (reply == AtResults::Errore || reply.trimmed().isEmpty()) {
            failed = true;
            continue;
        }
        ParseCallDivertReply(reason, reply);
    }
    DivertsLoaded = !failed;
    HideWait();
}

bool SetCallDivert(int reason, int mode, int slot, const QString &number, int time)
{
    ShowWait(Txt(SettingDiverts), false);
    LostAnswers::Begin();
    stop = Stop::None;
    bool done = false;
    if (reason >= 0 && reason <= 3 && slot >= 0 && slot <= 2) {
        switch (mode) {
        case DivertRegister: done = registerNumber(reason, slot, number, std::clamp(time, 0, 255)); break;
        case DivertDisable: done = disable(reason, slot); break;
        case DivertErase: done = erase(reason, slot); break;
        default: break;
        }
        // What the phone holds may now differ from the table: read it again.
        const bool sent = mode == DivertDisable || mode == DivertErase || (mode == DivertRegister && IsDivertNumber(number));
        if (!done && sent)
            DivertsLoaded = false;
    }
    HideWait();
    return done;
}

void TellDivertNotSet()
{
    switch (stop) {
    case Stop::AnswerLost:
        return; // told as the answer was lost
    case Stop::CancelledBetween:
        Prompts::MsgBox(OperationStop::Reason(OperationStop::Why::Cancelled) + u' ' + Txt(ReadAgain), Prompts::Buttons::Ok,
                        Prompts::Icon::Warning, AppName());
        return;
    case Stop::None:
        break;
    }
    Prompts::MsgBox(Txt(CannotSetDivert), Prompts::Buttons::Ok, Prompts::Icon::Critical, Txt(ErrorTitle));
}

} // namespace Modulo1

namespace CallDivertServices {

void install()
{
    LoadedFlagHooks::setClearer(LoadedFlag::DivertsLoaded, [] { DivertsLoaded = false; });
}

void resetForTests()
{
    CallDiverts = {};
    DivertsLoaded = false;
}

} // namespace CallDivertServices
