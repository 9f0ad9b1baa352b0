#include "obex/file_transfer.h"

#include "core/debug_log.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "link/wait_window.h"
#include "obex/folder_navigation.h"
#include "obex/obex_exchange.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "obex/obex_transfer.h"

#include <QElapsedTimer>

namespace FileTransfer {

namespace {

constexpr int BeforeGetMs = 50;
constexpr int BeforeListMs = 40;
constexpr int AfterInfoMs = 100;
constexpr int FinalCountUpStepMs = 10;
// Objects larger than this show the share, size and speed while they come.
constexpr qint64 SpeedLineAbove = 20000;

bool isSuccess(const QByteArray &reply)
{
    return ObexTransfer::CodeOf(reply) == ObexCodes::Success;
}

QString quoted(const QString &label, const QString &path)
{
    return label + u'"' + path + QStringLiteral("\")");
}

// How a get or a listing shows its progress.
struct Progress
{
    QString waitText;      // the caller's message, or empty
    QString fileName;      // shown when there is no message; empty: nothing shown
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
        if (!speedLine || total < 0 || fileName.isEmpty())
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
        if (speedLine && total > SpeedLineAbove && !fileName.isEmpty()) {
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

// The whole object of `get`, its progress shown.
bool fetchObject(ObexTransfer::Get get, Progress &progress, QByteArray &bytes)
{
    progress.started.start();
    get.progress = [&progress](int packets, qint64 received, qint64 total) { progress.show(packets, received, total); };
    qint64 total = -1;
    QByteArray data;
    if (!ObexTransfer::Fetch(get, data, total))
        return false;
    progress.finish(data.size(), total);
    bytes = data;
    return true;
}

// `path` with its last component replaced by `prefix` and that component.
QString withPrefix(const QString &path, const QString &prefix)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.left(slash + 1) + prefix + path.mid(slash + 1);
}

// A move or rename from `source` to `destination` as the phone names them
// where it stands; its response.
QByteArray move(const QString &source, const QString &destination, const QString &label)
{
    QByteArray packet, reply;
    if (!ModuloMMC::BuildMove(source, destination, packet))
        return {};
    ModuloMMC::SendAndWait(packet, reply, MoveTimeoutMs, label);
    return reply;
}

// The phone answered the request (whatever it said).
bool answered(const QByteArray &reply)
{
    return !reply.isEmpty() && !ObexExchange::Stopped();
}

// Every request a put of `put` may send beside the data (the moves between
// the file's name, its new data's and its old file's, the deletes of both,
// and the first part) is no longer than the phone takes. Checked before
// anything is sent: a name too long for the phone leaves the phone as it
// was, and is noted as too long.
bool putFits(const ObexTransfer::Put &put, const QString &name, const QString &aside)
{
    const auto fits = [&put](bool built, const QByteArray &packet) {
        if (!built) {
            ObexExchange::NoteTooLarge(put.label);
            return false;
        }
        return ObexExchange::Fits(packet, put.label);
    };
    const std::pair<QString, QString> moves[] = {{aside, name}, {name, aside}, {put.name, name}};
    QByteArray packet;
    for (const auto &[from, to] : moves) {
        if (!fits(ModuloMMC::BuildMove(from, to, packet), packet))
            return false;
    }
    for (const QString &deleted : {aside, put.name}) {
        if (!fits(ModuloMMC::BuildPut(ObexCodes::PutNameOnly, {}, packet, deleted), packet))
            return false;
    }
    if (!ObexTransfer::PartSizesOf(put).fit) {
        ObexExchange::NoteTooLarge(put.label);
        return false;
    }
    return true;
}

} // namespace

int PartSize()
{
    return Modulo1::TakesLongObexParts() ? 700 : 384;
}

PreparedPath PreparePath(const QString &path)
{
    PreparedPath prepared;
    QString p = path;
    const bool absolute = p.startsWith(u'/');
    if (Modulo1::PathsTakeDrive() && absolute)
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

ObexTransfer::Place PlaceOf(const PreparedPath &prepared, const ObexTransfer::Place &session)
{
    ObexTransfer::Place place = session;
    place.walk = prepared.viaFolder;
    place.folder = prepared.folder;
    place.fromRoot = prepared.fromRoot;
    return place;
}

int RoughProgress(int count)
{
    return std::min(98, count * 100 / 180);
}

bool GetObject(const QString &path, QByteArray &bytes, const QString &waitText, const ObexTransfer::Place &session)
{
    bytes.clear();
    const PreparedPath prepared = PreparePath(path);
    const ObexTransfer::Place place = PlaceOf(prepared, session);
    if (!ObexTransfer::Reach(place))
        return false;
    Modulo1::Delay(BeforeGetMs);
    Progress progress;
    progress.waitText = waitText;
    // A file of a luid folder (the change counter, the change log) is the
    // program's own business: the wait window keeps naming the entry being
    // written.
    if (!session.luid)
        progress.fileName = prepared.name;
    ObexTransfer::Get get;
    get.request = [name = prepared.name](QByteArray &request) { return ModuloMMC::GetRequest(name, request); };
    get.label = quoted(QStringLiteral("OBEX - GetFileX55("), path);
    get.nextLabel = quoted(QStringLiteral("OBEX - GetFileNext("), path);
    get.timeoutMs = GetTimeoutMs;
    get.nextTimeoutMs = GetNextTimeoutMs;
    get.place = place;
    return fetchObject(get, progress, bytes);
}

} // namespace FileTransfer

namespace ModuloMMC {

bool GetFileX55(const QString &path, QByteArray &bytes, const QString &waitText)
{
    return FileTransfer::GetObject(path, bytes, waitText, {});
}

bool ListDir(QByteArray &bytes, const QString &waitText)
{
    bytes.clear();
    Modulo1::Delay(FileTransfer::BeforeListMs);
    FileTransfer::Progress progress;
    progress.waitText = waitText;
    progress.speedLine = false;
    ObexTransfer::Get get;
    get.request = [](QByteArray &request) { return ListDirRequest(request); };
    get.label = QStringLiteral("OBEX - ListDir");
    get.nextLabel = QStringLiteral("OBEX - ListDirNext()");
    get.timeoutMs = FileTransfer::ListTimeoutMs;
    get.nextTimeoutMs = FileTransfer::GetNextTimeoutMs;
    get.beforeEachSendMs = FileTransfer::BeforeListMs;
    // The folder listed is the one the phone stands in; a recovery cannot
    // come back to it.
    get.place.walk = false;
    return FileTransfer::fetchObject(get, progress, bytes);
}

bool PutFileX(const QString &path, const QByteArray &data)
{
    const QString remembered = WaitWindow::IsShown() ? WaitWindow::Message() : QString();
    const FileTransfer::PreparedPath target = FileTransfer::PreparePath(path);
    // The new data and the old file stand beside the file, named as it is.
    const QString freshName = FileTransfer::withPrefix(target.name, FileTransfer::TempPrefix);
    const QString asideName = FileTransfer::withPrefix(target.name, FileTransfer::BackupPrefix);
    const ObexTransfer::Place place = FileTransfer::PlaceOf(target);
    const QString label = FileTransfer::quoted(QStringLiteral("OBEX - PutFileX("), path);
    ObexTransfer::Put put;
    put.name = freshName;
    put.data = data;
    put.partSize = FileTransfer::PartSize();
    put.label = label;
    put.place = place;
    if (target.name.isEmpty() || !FileTransfer::putFits(put, target.name, asideName) || !ObexTransfer::Reach(place))
        return false;

    // What an interrupted put may have left: the old file aside gets its name
    // back (unless a file has that name again: then the copy aside is
    // stale), and stale new data would take the data at their end.
    const QString moveLabel = QStringLiteral("move/rename: ") + path;
    const QByteArray restored = FileTransfer::move(asideName, target.name, moveLabel);
    if (!FileTransfer::answered(restored))
        return false;
    if (!FileTransfer::isSuccess(restored)
        && !FileTransfer::answered(ObexTransfer::SendNameOnly(asideName, QString(), label, FileTransfer::PutTimeoutMs)))
        return false;
    if (!FileTransfer::answered(ObexTransfer::SendNameOnly(freshName, QString(), label, FileTransfer::PutTimeoutMs)))
        return false;

    if (!remembered.isEmpty()) {
        put.progress = [&remembered](qsizetype part, qsizetype parts) {
            if (part < parts)
                Modulo1::SetWaitMessage(remembered + QStringLiteral(" [%1%]").arg(part * 100 / parts));
        };
    }
    const ObexTransfer::PutReply written = ObexTransfer::Send(put);
    if (!remembered.isEmpty() && written.ok)
        Modulo1::SetWaitMessage(remembered + QStringLiteral(" [100%]"));
    const auto dropFresh = [&] {
        if (!ObexExchange::Stopped())
            ObexTransfer::SendNameOnly(freshName, QString(), label, FileTransfer::PutTimeoutMs);
        return false;
    };
    if (!written.ok)
        return FileTransfer::answered(written.last) ? dropFresh() : false;

    // The new file is whole on the phone: the old one goes aside, the new
    // one takes its name, the old one goes.
    const QByteArray asideReply = FileTransfer::move(target.name, asideName, moveLabel);
    const quint8 asideCode = ObexTransfer::CodeOf(asideReply);
    const bool hadOld = asideCode == ObexCodes::Success;
    const bool noOld = asideCode == 0xC3 || asideCode == 0xC4; // Forbidden, Not Found: nothing of that name
    if (!hadOld && !noOld)
        return FileTransfer::answered(asideReply) ? dropFresh() : false;
    const QByteArray named = FileTransfer::move(freshName, target.name, moveLabel);
    if (!FileTransfer::isSuccess(named)) {
        if (hadOld && !ObexExchange::Stopped())
            FileTransfer::move(asideName, target.name, moveLabel);
        return FileTransfer::answered(named) ? dropFresh() : false;
    }
    if (hadOld && !FileTransfer::isSuccess(ObexTransfer::SendNameOnly(asideName, QString(), label, FileTransfer::PutTimeoutMs)))
        Debug::LogDebug(QStringLiteral("OBEX put: the old file stays on the phone as ") + asideName);
    return true;
}

bool PutDeleteX(const QString &path)
{
    const FileTransfer::PreparedPath prepared = FileTransfer::PreparePath(path);
    if (prepared.name.isEmpty() || !ObexTransfer::Reach(FileTransfer::PlaceOf(prepared)))
        return false;
    return FileTransfer::isSuccess(ObexTransfer::SendNameOnly(
        prepared.name, QString(), FileTransfer::quoted(QStringLiteral("OBEX - PutFileX("), path), FileTransfer::PutTimeoutMs));
}

bool MoveRename(const QString &source, const QString &destination)
{
    if (!ObexConnessoFB)
        return false;
    // The paths follow the same rules as a get's: no leading "/" below the
    // A65, and from the root.
    const auto relative = [](const QString &p) {
        QString sent = p;
        if (Modulo1::PathsTakeDrive() && sent.startsWith(u'/'))
            sent.remove(0, 1);
        return sent;
    };
    ObexTransfer::Place root;
    root.fromRoot = FileTransfer::PreparePath(source).fromRoot || FileTransfer::PreparePath(destination).fromRoot;
    const QString label = QStringLiteral("move/rename: ") + source + QStringLiteral("  ==> ") + destination;
    QByteArray packet;
    if (!BuildMove(relative(source), relative(destination), packet)) {
        ObexExchange::NoteTooLarge(label); // a path longer than its tag can say
        return false;
    }
    if (!ObexExchange::Fits(packet, label) || !ObexTransfer::Reach(root))
        return false;
    return FileTransfer::isSuccess(FileTransfer::move(relative(source), relative(destination), label));
}

bool InfoFS(const QString &selector, qint64 &value)
{
    value = -1;
    if (!Modulo1::HasFileSystemInfo())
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
    if (!ObexExchange::Stopped())
        Modulo1::Delay(FileTransfer::AfterInfoMs);
    return value >= 0;
}

} // namespace ModuloMMC
