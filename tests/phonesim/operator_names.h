#pragma once
// The operator-name table the simulated phones store (what "AT+COPN"
// lists): a few hundred networks of Europe and the rest of the world by
// their numeric code, with the short names phones of the time showed.

#include <QByteArray>
#include <QList>

namespace PhoneSim {

struct OperatorName {
    QByteArray code; // five digits: country and network code
    QByteArray name;
};

const QList<OperatorName> &operatorNames();
// The name of a code; empty when the table has none.
QByteArray operatorNameOf(const QByteArray &code);

} // namespace PhoneSim
