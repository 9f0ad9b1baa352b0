#include "obex/file_transfer.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "link/wait_window.h"
#include "obex/folder_navigation.h"
#include "obex/obex_exchange.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"

#include <QElapsedTimer>

#include <functional>

namespace FileTransfer {

namespace {

constexpr int BeforeGetMs = 50;
constexpr int BeforeListMs = 40;
constexpr int AfterStrayPrefixMs = 500;
constexpr int AfterInfoMs = 100;
constexpr int FinalCountUpStepMs = 10;
// Objects larger than this show the share, size and speed while they come.
constexpr qint64 SpeedLineAbove = 20000;

quint8 codeOf(const QByteArray &reply)
{
    return reply.isEmpty() ? 0 : quint8(reply.at(0));
}

bool isSuccess(const QByteArray &reply)
{
    return codeOf(reply) == ObexCodes::Success;
}

// The first response as the caller may read it: a response that begins with
// the text "1" or "6" (stray text from the phone's command side) is taken
// from its first Success code on, after a pause.
enum class First { Accept, Retry, Fail };

// What the response to the first request of a get says, with the session
// recovered and a send used up where it asks for that.
First judgeFirst(QByteArray &reply, int &sendsLeft)
{
    switch (codeOf(reply)) {
    case ObexCodes::Success:
    case ObexCodes::Continue:
        return First::Accept;
    case ObexCodes::DatabaseLocked:
        ModuloMMC::RipristinaObex(false);
        return --sendsLeft > 0 ? First::Retry : First::Fail;
    case ObexCodes::InternalServerError:
        return --sendsLeft > 0 ? First::Retry : First::Fail;
    case 0x31:
    case 0x36: {
        const qsizetype at = reply.indexOf(char(ObexCodes::Success));
        if (at < 0)
            return First::Fail;
        reply.remove(0, at);
        Modulo1::Delay(AfterStrayPrefixMs);
        return First::Accept;
    }
    default:
        return First::Fail;
    }
}

// The data of one response: its Body or End-of-Body headers, and the
// object's size from a Length header. False when its headers do not read.
bool dataOf(const QByteArray &reply, QByteArray &data, qint64 &total)
{
    QList<ObexHeaders::Header> headers;
    if (!ObexHeaders::Walk(reply, headers))
        return false;
    // A response shorter than its length field is cut: not read as complete.
    if (reply.size() < 3 || reply.size() < ((quint8(reply.at(1)) << 8) | quint8(reply.at(2))))
        return false;
    for (const ObexHeaders::Header &h : headers) {
        if (h.id == ObexCodes::Length && h.value.size() == 4)
            total = (qint64(quint8(h.value.at(0))) << 24) | (quint8(h.value.at(1)) << 16)
                | (quint8(h.value.at(2)) << 8) | quint8(h.value.at(3));
        else if (h.id == ObexCodes::Body || h.id == ObexCodes::EndOfBody)
            data += h.value;
    }
    return true;
}

QString quoted(const QString &label, const QString &path)
{
    return label + u'"' + path + QStringLiteral("\")");
}

// How a get or a listing shows its progress.
struct Progress
{
    QString waitText;     // the caller's message, or empty
    QString fileName;     // shown when there is no message
    bool speedLine = true; // files show the speed line, listings do not
    QElapsedTimer started;
    int lastPercent = 0;
    QString lastSpeed;

    void show(int count, qint64 received, qint64 total)
    {
        if (!waitText.isEmpty()) {
            lastPercent = RoughProgress(count);
            Modulo1::SetWaitMessage(waitText + QStringLiteral(" [%1%]").arg(lastPercent));
            return;
        }
        if (!speedLine || total < 0)
            return;
        QString message = fileName + QStringLiteral("  >>");
        if (total > SpeedLineAbove) {
            const qint64 r = std::max<qint64>(0, received - 1); // the index of the last byte received
            lastSpeed = speed(r);
            message += u'\n' + QStringLiteral(" [%1%] %2kB @ %3kB/s").arg(r * 100 / total).arg(r / 1024).arg(lastSpeed);
        }
        Modulo1::SetWaitMessage(message);
    }

    void finish(qint64 received, qint64 total)
    {
        if (!waitText.isEmpty()) {
            if (!speedLine)
                return;
            for (int p = lastPercent; p <= 98; ++p) {
                Modulo1::SetWaitMessage(waitText + QStringLiteral(" [%1%]").arg(p));
                Modulo1::Delay(FinalCountUpStepMs);
            }
            return;
        }
        if (speedLine && total > SpeedLineAbove) {
            if (lastSpeed.isEmpty())
                lastSpeed = speed(received);
            Modulo1::SetWaitMessage(fileName + QStringLiteral("  >>\n [100%] %1kB @ %2kB/s").arg(received / 1024).arg(lastSpeed));
        }
    }

    QString speed(qint64 bytes) const
    {
        const double seconds = started.elapsed() / 1000.0 + 0.01;
        return QString::number(double(bytes) / seconds / 1024.0, 'f', 1);
    }
};

// How one object comes in: its first request, the labels and time-outs.
struct Fetch
{
    std::function<bool(QByteArray &)> firstRequest;
    QString firstLabel;
    QString nextLabel;
    int firstTimeoutMs = GetTimeoutMs;
    int beforeEachSendMs = 0;
};

// The whole object: the first request (sent again on E1 and D0), then the
// continuations while the phone answers Continue. True only when the last
// response was Success and the bytes match a Length the phone gave.
bool fetchObject(const Fetch &fetch, Progress &progress, QByteArray &bytes)
{
    bytes.clear();
    ObexMoreData = false;
    progress.started.start();
    int sendsLeft = MaxSends;
    QByteArray reply;
    for (;;) {
        Modulo1::Delay(fetch.beforeEachSendMs);
        QByteArray request;
        if (!fetch.firstRequest(request))
            return false;
        ModuloMMC::SendAndWait(request, reply, fetch.firstTimeoutMs, fetch.firstLabel);
        const First verdict = judgeFirst(reply, sendsLeft);
        if (verdict == First::Fail)
            return false;
        if (verdict == First::Accept)
            break;
    }
    ObexMoreData = codeOf(reply) == ObexCodes::Continue;
    qint64 total = -1;
    if (!dataOf(reply, bytes, total))
        return false;
    int count = 1;
    while (ObexMoreData) {
        if (total >= 0 && bytes.size() > total)
            return false; // more than the phone said: something is wrong
        progress.show(++count, bytes.size(), total);
        QByteArray request;
        if (!ModuloMMC::GetNextRequest(request))
            return false;
        ModuloMMC::SendAndWait(request, reply, GetNextTimeoutMs, fetch.nextLabel);
        const quint8 code = codeOf(reply);
        ObexMoreData = code == ObexCodes::Continue;
        if (code != ObexCodes::Continue && code != ObexCodes::Success)
            return false; // refused, cut or silent in the middle
        if (!dataOf(reply, bytes, total))
            return false;
    }
    if (!isSuccess(reply))
        return false;
    if (total >= 0 && bytes.size() != total)
        return false;
    progress.finish(bytes.size(), total);
    return true;
}

// Changes into the folder of a long path; true when there is none to
// change into, or the walk succeeded.
bool reachFolder(const PreparedPath &prepared)
{
    if (prepared.viaFolder)
        return ModuloMMC::ChDirPath(prepared.folder);
    return !prepared.fromRoot || ObexAtRoot || ModuloMMC::ChDir(QStringLiteral("/"));
}

bool exchangePut(const QByteArray &packet, QByteArray &reply, const QString &label)
{
    ModuloMMC::SendAndWait(packet, reply, PutTimeoutMs, label);
    return true;
}

} // namespace

int PartSize()
{
    return PhoneModel < 19 ? 384 : 700;
}

PreparedPath PreparePath(const QString &path)
{
    PreparedPath prepared;
    QString p = path;
    const bool absolute = p.startsWith(u'/');
    if (PhoneModel < 18 && absolute)
        p.remove(0, 1);
    prepared.fromRoot = !p.startsWith(u'/') && (absolute || p.contains(u'/'));
    if (p.contains(u'/') && p.size() > LongPathLength) {
        // A folder's own path ("a/b/") names its last component.
        QString trimmed = p;
        while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
            trimmed.chop(1);
        const qsizetype slash = trimmed.lastIndexOf(u'/');
        prepared.viaFolder = slash >= 0;
        prepared.folder = slash >= 0 ? trimmed.left(slash) : QString();
        prepared.name = trimmed.mid(slash + 1);
        if (prepared.folder.isEmpty() && prepared.viaFolder)
            prepared.folder = QStringLiteral("/");
    } else {
        prepared.name = p;
    }
    return prepared;
}

int RoughProgress(int count)
{
    return std::min(98, count * 100 / 180);
}

} // namespace FileTransfer

namespace ModuloMMC {

bool GetFileX55(const QString &path, QByteArray &bytes, const QString &waitText)
{
    bytes.clear();
    const FileTransfer::PreparedPath prepared = FileTransfer::PreparePath(path);
    if (!FileTransfer::reachFolder(prepared))
        return false;
    Modulo1::Delay(FileTransfer::BeforeGetMs);
    FileTransfer::Progress progress;
    progress.waitText = waitText;
    progress.fileName = prepared.name;
    FileTransfer::Fetch fetch;
    int sends = 0;
    fetch.firstRequest = [&](QByteArray &request) {
        // After a recovery the session starts again at the root.
        if (sends++ > 0 && !FileTransfer::reachFolder(prepared))
            return false;
        return GetRequest(prepared.name, request);
    };
    fetch.firstLabel = FileTransfer::quoted(QStringLiteral("OBEX - GetFileX55("), path);
    fetch.nextLabel = FileTransfer::quoted(QStringLiteral("OBEX - GetFileNext("), path);
    fetch.firstTimeoutMs = FileTransfer::GetTimeoutMs;
    QByteArray data;
    if (!FileTransfer::fetchObject(fetch, progress, data))
        return false;
    bytes = data;
    return true;
}

bool ListDir(QByteArray &bytes, const QString &waitText)
{
    bytes.clear();
    Modulo1::Delay(FileTransfer::BeforeListMs);
    FileTransfer::Progress progress;
    progress.waitText = waitText;
    progress.speedLine = false;
    FileTransfer::Fetch fetch;
    fetch.firstRequest = [](QByteArray &request) { return ListDirRequest(request); };
    fetch.firstLabel = QStringLiteral("OBEX - ListDir");
    fetch.nextLabel = QStringLiteral("OBEX - ListDirNext()");
    fetch.firstTimeoutMs = FileTransfer::ListTimeoutMs;
    fetch.beforeEachSendMs = FileTransfer::BeforeListMs;
    QByteArray data;
    if (!FileTransfer::fetchObject(fetch, progress, data))
        return false;
    bytes = data;
    return true;
}

bool PutFileX(const QString &path, const QByteArray &data)
{
    const QString remembered = WaitWindow::IsShown() ? WaitWindow::Message() : QString();
    const int partSize = std::max<int>(1, std::min<qsizetype>(FileTransfer::PartSize(), data.size()));
    const FileTransfer::PreparedPath prepared = FileTransfer::PreparePath(path);
    if (!FileTransfer::reachFolder(prepared))
        return false;
    const QString label = FileTransfer::quoted(QStringLiteral("OBEX - PutFileX("), path);

    // The name-only put removes an old file of that name first.
    QByteArray packet, reply;
    if (!BuildPut(ObexCodes::PutNameOnly, {}, packet, prepared.name))
        return false;
    FileTransfer::exchangePut(packet, reply, label);

    QByteArray first;
    if (!BuildPut(ObexCodes::PutPart, data.left(partSize), first, prepared.name))
        return false;
    for (int sendsLeft = FileTransfer::MaxSends;;) {
        FileTransfer::exchangePut(first, reply, label);
        const quint8 code = FileTransfer::codeOf(reply);
        if (code == ObexCodes::Continue || code == ObexCodes::Success)
            break;
        if (code != ObexCodes::DatabaseLocked)
            return false;
        RipristinaObex(false);
        if (--sendsLeft <= 0 || !FileTransfer::reachFolder(prepared))
            return false;
    }

    const qsizetype n = data.size() / partSize;
    for (qsizetype at = partSize; at < data.size(); at += partSize) {
        if (!remembered.isEmpty() && at / partSize < n)
            Modulo1::SetWaitMessage(remembered + QStringLiteral(" [%1%]").arg(at / partSize * 100 / n));
        if (!BuildPut(ObexCodes::PutPart, data.mid(at, partSize), packet, QString()))
            return false;
        FileTransfer::exchangePut(packet, reply, label);
        const quint8 code = FileTransfer::codeOf(reply);
        if (code != ObexCodes::Continue && code != ObexCodes::Success)
            return false;
    }
    if (!remembered.isEmpty())
        Modulo1::SetWaitMessage(remembered + QStringLiteral(" [100%]"));
    if (!BuildPut(ObexCodes::PutEndOfBody, {}, packet, QString()))
        return false;
    FileTransfer::exchangePut(packet, reply, label);
    return FileTransfer::isSuccess(reply);
}

bool PutDeleteX(const QString &path)
{
    const FileTransfer::PreparedPath prepared = FileTransfer::PreparePath(path);
    if (prepared.name.isEmpty() || !FileTransfer::reachFolder(prepared))
        return false;
    QByteArray packet, reply;
    if (!BuildPut(ObexCodes::PutNameOnly, {}, packet, prepared.name))
        return false;
    FileTransfer::exchangePut(packet, reply, FileTransfer::quoted(QStringLiteral("OBEX - PutFileX("), path));
    return FileTransfer::isSuccess(reply);
}

bool MoveRename(const QString &source, const QString &destination)
{
    if (!ObexConnessoFB)
        return false;
    // The paths follow the same rules as a get's: no leading "/" below the
    // A65, and from the root.
    const auto relative = [](const QString &p) {
        QString sent = p;
        if (PhoneModel < 18 && sent.startsWith(u'/'))
            sent.remove(0, 1);
        return sent;
    };
    const FileTransfer::PreparedPath from = FileTransfer::PreparePath(source);
    const FileTransfer::PreparedPath to = FileTransfer::PreparePath(destination);
    FileTransfer::PreparedPath root;
    root.fromRoot = from.fromRoot || to.fromRoot;
    QByteArray packet, reply;
    if (!BuildMove(relative(source), relative(destination), packet) || !FileTransfer::reachFolder(root))
        return false;
    SendAndWait(packet, reply, FileTransfer::MoveTimeoutMs, QStringLiteral("move/rename: ") + source + QStringLiteral("  ==> ") + destination);
    return FileTransfer::isSuccess(reply);
}

bool InfoFS(const QString &selector, qint64 &value)
{
    value = -1;
    if (PhoneModel < 11)
        return false;
    QByteArray request, reply;
    if (!InfoRequest(selector, request))
        return false;
    SendAndWait(request, reply, FileTransfer::InfoTimeoutMs, QStringLiteral("OBEX - InfoFS"));
    QByteArray parameters;
    if (FileTransfer::isSuccess(reply) && FindHeader(ObexCodes::AppParameters, reply, parameters) && parameters.size() >= 6
        && quint8(parameters.at(1)) == 4) {
        value = (qint64(quint8(parameters.at(2))) << 24) | (quint8(parameters.at(3)) << 16)
            | (quint8(parameters.at(4)) << 8) | quint8(parameters.at(5));
    }
    Modulo1::Delay(FileTransfer::AfterInfoMs);
    return value >= 0;
}

} // namespace ModuloMMC
