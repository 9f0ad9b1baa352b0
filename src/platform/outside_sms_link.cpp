/*
 * Carries texts and commands to another local program as lines over a socket. open() has to
 * succeed first: it reuses a live link, else connects, else starts the program and tries once
 * more. poke() and execute() both go through sendLine(), which checks the link each time, so
 * requests after a hang-up are dropped.
 */
#include "platform/outside_sms_link.h"

#include "platform/app_paths.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

namespace {

constexpr int ConnectWaitMs = 1000;
constexpr int WriteWaitMs = 1000;

} // namespace

OutsideSmsLink::OutsideSmsLink() = default;
OutsideSmsLink::~OutsideSmsLink() = default;

QString OutsideSmsLink::ServerPath()
{
    const QString folder = AppPaths::scratchFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + Topic();
}

QString OutsideSmsLink::ProgramPath()
{
    return AppPaths::programFile(QStringLiteral("quorvi"));
}

bool OutsideSmsLink::isOpen() const
{
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool OutsideSmsLink::connectOnce()
{
    const QString path = ServerPath();
    if (path.isEmpty())
        return false;
    socket_ = std::make_unique<QLocalSocket>();
    socket_->connectToServer(path);
    if (socket_->waitForConnected(ConnectWaitMs))
        return true;
    // A null socket_ reads as closed in isOpen(), so the next open() starts afresh.
    socket_.reset();
    return false;
}

bool OutsideSmsLink::open()
{
    if (isOpen())
        return true;
    if (connectOnce())
        return true;
    const QString program = ProgramPath();
    if (QFileInfo(program).isExecutable())
        QProcess::startDetached(program, {});
    return connectOnce();
}

QString OutsideSmsLink::Escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash itself is doubled, or a text holding a backslash and the letter n would
        // come back as a line feed.
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString OutsideSmsLink::Unescaped(const QString &text)
{
    QString out;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        // A backslash at the very end has nothing to pair with and is kept as it stands.
        if (c != u'\\' || k + 1 == text.size()) {
            out += c;
            continue;
        }
        // The index moves past the pair, so two backslashes and an n give one backslash and the
        // letter n, not a line feed.
        const QChar next = text.at(++k);
        out += next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : next;
    }
    return out;
}

void OutsideSmsLink::sendLine(const QString &line)
{
    if (!isOpen())
        return;
    socket_->write((line + u'\n').toUtf8());
    socket_->waitForBytesWritten(WriteWaitMs);
}

void OutsideSmsLink::poke(const QString &item, const QString &text)
{
    sendLine(QStringLiteral("POKE ") + item + u' ' + Escaped(text));
}

void OutsideSmsLink::execute(const QString &command)
{
    sendLine(QStringLiteral("EXECUTE ") + command);
}
