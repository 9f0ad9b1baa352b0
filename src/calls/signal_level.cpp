#include "calls/signal_level.h"

#include "platform/vb.h"

#include <QRegularExpression>

namespace {

// A number at the start of the text, after blanks: what Val reads there.
bool leadsWithNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d|\\.\\d)"));
    return number.match(text).hasMatch();
}

} // namespace

namespace Modulo1 {

quint8 SignalLevelOf(const QString &signal)
{
    if (signal == u"0")
        return 0;
    if (signal.startsWith(u'>'))
        return 5;
    if (signal.startsWith(u'<') || !leadsWithNumber(signal))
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
