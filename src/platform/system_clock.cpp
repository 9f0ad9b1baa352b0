/*
 * Runs timedatectl as a child process and turns the way it ended into an Outcome. A local event
 * loop does the waiting, so the program's other events, and calls they make, run before
 * setLocalTime() returns.
 */
#include "platform/system_clock.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace SystemClock {

namespace {

// Before the program installs its setter nothing can set the clock.
class NoSetter : public Setter
{
public:
    Outcome setLocalTime(const QDateTime &) override { return {Outcome::NotStarted, {}, 0}; }
};

NoSetter none;
Setter *installed = nullptr;

} // namespace

Outcome TimedatectlSetter::setLocalTime(const QDateTime &localTime)
{
    // An invalid time would format to an empty argument.
    if (!localTime.isValid())
        return {Outcome::Refused, {}, 0};
    QProcess process;
    process.setProgram(QStringLiteral("timedatectl"));
    process.setArguments({QStringLiteral("set-time"), localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    process.setStandardInputFile(QProcess::nullDevice());
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
    // A program that fails to start never emits finished, so this ends the wait instead.
    QObject::connect(&process, &QProcess::errorOccurred, &wait, [&wait](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            wait.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    process.start();
    limit.start(waitMs);
    // The failure may already be reported inside start(). A quit() sent before exec() is lost, and
    // the loop would then run until the time limit.
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        wait.exec();

    if (process.error() == QProcess::FailedToStart)
        return {Outcome::NotStarted, process.errorString(), 0};
    // Still running here means the timer ended the wait.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return {Outcome::NoAnswer, {}, 0};
    }
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {Outcome::Refused, said, process.exitCode()};
    return {Outcome::Set, {}, 0};
}

Setter &current() { return installed ? *installed : none; }

void install(Setter *setter) { installed = setter; }

} // namespace SystemClock
