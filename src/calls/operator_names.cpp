#include "calls/operator_names.h"

#include "platform/vb.h"

#include <QRegularExpression>

namespace Modulo1 {

QString OperatorNameOf(const QString &code)
{
    for (const OperatorEntry &entry : std::as_const(OperatorNames))
        if (entry.Codice == code)
            return entry.Nome;
    return code;
}

quint8 SignalLevelOf(const QString &signal)
{
    if (signal == u"0")
        return 0;
    if (signal.startsWith(u'>'))
        return 5;
    if (signal.startsWith(u'<'))
        return 0;
    // Val of a text without a leading number is 0, which would read as a
    // good signal: such a text is no reading at all.
    static const QRegularExpression leadingNumber(QStringLiteral("^[ \\t]*[+-]?[ \\t]*[0-9]"));
    if (!leadingNumber.match(signal).hasMatch())
        return 0;
    const double v = vb::Val(signal);
    if (v > -80)
        return 4;
    if (v > -94)
        return 3;
    if (v > -104)
        return 2;
    if (v > -111)
        return 1;
    return 0;
}

} // namespace Modulo1

namespace OperatorTable {

void resetForTests()
{
    OperatorNames.clear();
    OperatorNamesLoaded = false;
}

} // namespace OperatorTable
