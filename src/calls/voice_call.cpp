/*
 * Checks numbers, builds the dial command, judges its reply and polls the phone for the call's
 * end. DialCommand inserts the number unchecked, so IsDialable has to accept it first. A reply
 * that IsFollowed accepts leads to polling with PollFindsNoCall, which shares the Dialling and
 * AbortRequested flags with the engine.
 */
#include "calls/voice_call.h"

#include "core/app_settings.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "phonebook/name_lookups.h"
#include "platform/vb.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace VoiceCall {

namespace {
int monitorIntervalMs = 2000;
} // namespace

int MonitorIntervalMs()
{
    return monitorIntervalMs;
}

void setMonitorIntervalForTests(int ms)
{
    monitorIntervalMs = ms;
}

bool IsDialable(const QString &number)
{
    static const QRegularExpression dialable(QStringLiteral("^\\+?[0-9*#pPwW]{1,40}$"));
    return dialable.match(number).hasMatch();
}

QString DialCommand(const QString &number)
{
    return QStringLiteral("ATD ") + number + u';';
}

bool IsFollowed(const QString &dialReply)
{
    // CR LF "OK" CR LF and "--OK" CR LF are both exactly 6 characters; an empty reply passes too.
    return dialReply.size() <= 6;
}

QString ResultMessage(const QString &number, const QString &result)
{
    return Modulo1::FindNameByNumber(number, 0) + QStringLiteral(" [") + number + QStringLiteral("]\r\n\r\n") + result;
}

bool PollFindsNoCall()
{
    QString reply;
    if (IrDAMode && Dialling) {
        if (AbortRequested)
            return false;
        Dialling = false;
        // Puts the dial mode back once SendAT has returned; this branch is entered only with
        // Dialling set, so true is its former value.
        const auto back = qScopeGuard([] { Dialling = true; });
        reply = Modulo1::SendAT(QStringLiteral("AT+clcc"), 4, true);
    } else {
        reply = Modulo1::SendAT(QStringLiteral("AT+clcc"), 4, true);
    }
    // The bare OK (CR LF "OK" CR LF), or the dial mode's "--OK" CR LF: "OK"
    // stands at characters 3 and 4; a listed call starts "+CLCC:".
    return vb::Mid(reply, 3, 2) == u"OK";
}

QString QueryCredit()
{
    return Modulo1::SendAT(QStringLiteral("ATD*123#;"), 6, true);
}

} // namespace VoiceCall
