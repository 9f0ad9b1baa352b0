#include "platform/system_clock.h"

#include <QProcess>

namespace SystemClock {

namespace {

class NoSetter : public Setter
{
public:
    void setLocalTime(const QDateTime &) override {}
};

NoSetter none;
Setter *installed = nullptr;

} // namespace

void TimedatectlSetter::setLocalTime(const QDateTime &localTime)
{
    if (!localTime.isValid())
        return;
    QProcess::startDetached(QStringLiteral("timedatectl"),
                            {QStringLiteral("set-time"), localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

Setter &current() { return installed ? *installed : none; }

void install(Setter *setter) { installed = setter; }

} // namespace SystemClock
