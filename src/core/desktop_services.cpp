#include "core/desktop_services.h"

#include "core/app_settings.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

namespace DesktopServices {

namespace {

class NoLauncher : public Launcher
{
public:
    bool openUrl(const QUrl &) override { return false; }
};

NoLauncher none;
Launcher *installed = nullptr;
double delayScale = 1.0;

QUrl httpLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return {};
    return url;
}

QUrl mailLink(const QString &address)
{
    // The first address only, without parameters ("?attach=" and the like).
    static const QRegularExpression separators(QStringLiteral("[,;?\\s]"));
    const QString first = address.section(separators, 0, 0, QString::SectionSkipEmpty);
    static const QRegularExpression plain(QStringLiteral("^[^@<>\"()\\[\\]\\\\/:]+@[A-Za-z0-9.-]+\\.[A-Za-z0-9-]+$"));
    if (!plain.match(first).hasMatch())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(first);
    return url;
}

} // namespace

Launcher &current() { return installed ? *installed : none; }

void install(Launcher *launcher) { installed = launcher; }

QUrl SafeLinkOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == u"-")
        return {};
    if (t.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return mailLink(t.mid(7));
    if (t.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || t.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return httpLink(t);
    // No scheme: a bare host name ("www.example.org/page") is a web address.
    static const QRegularExpression bareHost(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+(:[0-9]+)?([/?#].*)?$"));
    if (bareHost.match(t).hasMatch())
        return httpLink(QStringLiteral("http://") + t);
    return {};
}

void setDelayScaleForTests(double scale) { delayScale = scale; }

} // namespace DesktopServices

namespace Modulo1 {

void PlaySoundFile(const QString &name)
{
    if (AppSettings.Sound == 0)
        return;
    const QString path = AppPaths::programFile(name);
    if (QFileInfo(path).isFile())
        Sound::current().play(path);
    else
        Sound::current().beep();
}

void Delay(int ms)
{
    if (ms <= 0)
        return;
    const qint64 wanted = qint64(ms * DesktopServices::delayScale);
    QElapsedTimer elapsed;
    elapsed.start();
    if (!QCoreApplication::instance()) {
        QThread::msleep(quint64(wanted));
        return;
    }
    // The events already due run at least once, however late this call got
    // the processor: on a busy machine its time may be up already.
    QCoreApplication::processEvents();
    // A timer and a loop of this call's own: a Delay started inside this
    // one runs to its own end and cannot end this one early.
    // The time left is read once per round: read twice, it could run out
    // between the test and the timer's start, and a timer started with a
    // negative interval never fires (the loop would never end).
    for (qint64 left = wanted - elapsed.elapsed(); left > 0; left = wanted - elapsed.elapsed()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(left));
        loop.exec();
    }
}

QString BrowseForFolder(const QString &title, const QString &startFolder)
{
    return Prompts::current().browseForFolder(title, startFolder);
}

bool ShellOpen(const QString &target)
{
    const QUrl url = DesktopServices::SafeLinkOf(target);
    return url.isValid() && DesktopServices::current().openUrl(url);
}

bool OpenLocalFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    return DesktopServices::current().openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString WindowsVersionName() { return QStringLiteral("Windows 2000"); }

} // namespace Modulo1
