/*
 * Starts the test program again under an X server by replacing the process, or notes why that
 * cannot be done. State passes to the second run through the environment: one variable marks that
 * run, so that it returns at once, and another keeps the reason virtualScreenProblem() gives
 * later.
 */
#include "virtual_screen.h"

#include "test_support.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace TestSupport {

namespace {

constexpr const char *OnScreen = "MARENTIX_VIRTUAL_SCREEN";
constexpr const char *Problem = "MARENTIX_VIRTUAL_SCREEN_PROBLEM";

void giveUp(const QString &why)
{
    qputenv(Problem, why.toUtf8());
}

} // namespace

void runOnVirtualScreen(int argc, char *argv[])
{
    if (qgetenv(OnScreen) == "1" && !qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString twm = QStandardPaths::findExecutable(QStringLiteral("twm"));
    if (xvfbRun.isEmpty() || twm.isEmpty()) {
        giveUp(QStringLiteral("no X server can be started here: %1 is missing (Debian package %2)")
                   .arg(xvfbRun.isEmpty() ? QStringLiteral("xvfb-run") : QStringLiteral("twm"),
                        xvfbRun.isEmpty() ? QStringLiteral("xvfb") : QStringLiteral("twm")));
        return;
    }
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // Becomes $0 of the sh command below, which leaves "$@" with just the program and its
    // arguments.
    const QString config = sourceFile(QStringLiteral("tests/support/twmrc"));
    if (self.isEmpty() || !QFileInfo::exists(config)) {
        giveUp(QStringLiteral("the test program or the window manager's settings cannot be found"));
        return;
    }
    // xvfb-run -a (a free display) ... sh -c 'twm & exec the test': the
    // program of several tests is told which one to run by its name.
    QByteArrayList args{xvfbRun.toLocal8Bit(), "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp", "sh", "-c",
                        "twm -f \"$0\" >/dev/null 2>&1 & exec \"$@\"", config.toLocal8Bit(), self.toLocal8Bit()};
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    // The new run starts under the real file's name, so a link's name would be lost. Started as
    // the link "tst_x" to "tests", it runs as "tests tst_x ...", and runTestProgram() finds the
    // test in the first argument.
    if (name != QFileInfo(self).fileName())
        args << name.toLocal8Bit();
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    // These pointers lead into the arrays of args, which must stay unchanged until execv has read
    // them; the null pointer marks the end.
    std::vector<char *> exec;
    for (QByteArray &a : args)
        exec.push_back(a.data());
    exec.push_back(nullptr);
    // Set before execv, which hands the current environment on to the new run.
    qputenv(OnScreen, "1");
    qputenv("QT_QPA_PLATFORM", "xcb");
    ::execv(exec.front(), exec.data());
    // Still here: xvfb-run could not be started.
    qunsetenv(OnScreen);
    // Takes back the xcb choice, as this process now goes on without the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    giveUp(QStringLiteral("no X server can be started here: xvfb-run cannot be run"));
}

QString virtualScreenProblem()
{
    if (qgetenv(OnScreen) == "1" && !qEnvironmentVariableIsEmpty("DISPLAY"))
        return QString();
    const QString why = qEnvironmentVariable(Problem);
    return why.isEmpty() ? QStringLiteral("the program was not started on a virtual screen") : why;
}

} // namespace TestSupport
