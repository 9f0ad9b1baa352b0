/*
 * Checks the arguments first, then builds the AT command and hands it to the engine; one function
 * drops the phone's reply, the other reduces it to a bool.
 */
#include "calls/network_selection.h"

#include "calls/operator_tables.h"
#include "link/at_engine.h"

#include <QRegularExpression>

namespace NetworkSelection {

namespace {
} // namespace

bool IsOperatorCode(const QString &code)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{5}$"));
    return digits.match(code).hasMatch();
}

void SelectOperator(const QString &code)
{
    if (IsOperatorCode(code))
        Modulo1::SendAT(QStringLiteral("AT+COPS=1,2,") + code, Modulo1::CommandTimeout, true);
}

bool WritePreferredOperator(int position, const QString &code)
{
    if (position < 1 || position > PreferredOperatorCount)
        return false;
    QString command = QStringLiteral("AT^SPLW=%1").arg(position);
    // Null, the default argument, empties the position: 3 gives AT^SPLW=3. An empty but non-null
    // text goes to the code check and is refused.
    if (!code.isNull()) {
        if (!IsOperatorCode(code))
            return false;
        command += u',' + code;
    }
    return Modulo1::SendATReply(command, Modulo1::CommandTimeout, true).outcome == AtOutcome::Ok;
}

} // namespace NetworkSelection
