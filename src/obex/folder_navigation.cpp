/*
 * Moves the phone's current folder by SETPATH requests and keeps the shared session flags in line
 * with the answers. Each request goes through step, which updates ObexAtRoot after a Success. Path
 * walks first return to the root, so they do not depend on where the phone stood. The luid entries
 * try the whole path in one request, then fall back on ChDirPath.
 */
#include "obex/folder_navigation.h"

#include "core/desktop_services.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"

#include <QStringList>

namespace FolderNavigation {

namespace {

// One SETPATH step; true when answered Success.
bool step(const QString &name, bool create, int timeoutMs, const QString &label)
{
    QByteArray request;
    if (!ModuloMMC::ChDirRequest(name, create, request))
        return false;
    QByteArray reply;
    ModuloMMC::SendAndWait(request, reply, timeoutMs, label);
    // Only the reply's first byte decides. An empty reply counts as failure, and ObexAtRoot then
    // keeps its value.
    const bool ok = !reply.isEmpty() && quint8(reply.at(0)) == ObexCodes::Success;
    if (ok) // an empty name (the create step) takes the phone to its root as well
        ObexAtRoot = name.isEmpty() || name == u"/" || name == u"\\";
    return ok;
}

bool toRoot()
{
    return step(QStringLiteral("/"), false, StepTimeoutMs, QStringLiteral("chdir /"));
}

bool enterLuidFolder(LuidStore store)
{
    if (!ObexConnessoFB && !ObexConnessoIrMC)
        return false;
    // Cleared before the attempt, because a fallback walk that stops halfway leaves the phone in
    // some other folder.
    bool &flag = InLuidFolder[size_t(store)];
    flag = false;
    const QString folder = LuidFolder(store);
    // With only the IrMC session open, ChDirPath returns false without sending, so the single
    // request decides.
    if (step(folder, false, LuidStepTimeoutMs, QStringLiteral("chdir ") + folder) || ModuloMMC::ChDirPath(folder)) {
        flag = true;
        return true;
    }
    return false;
}

} // namespace

QString LuidFolder(LuidStore store)
{
    switch (store) {
    case LuidStore::Phonebook:
        return QStringLiteral("telecom/pb/luid");
    case LuidStore::Calendar:
        return QStringLiteral("telecom/cal/luid");
    case LuidStore::Notes:
        break;
    }
    return QStringLiteral("telecom/nt/luid");
}

} // namespace FolderNavigation

namespace ModuloMMC {

bool ChDir(const QString &name)
{
    if (!ObexConnessoFB)
        return false;
    return FolderNavigation::step(name, false, FolderNavigation::StepTimeoutMs, QStringLiteral("chdir ") + name);
}

bool ChDirPath(const QString &path)
{
    if (!ObexConnessoFB)
        return false;
    QString rest = path;
    if (rest.size() >= 2 && rest.startsWith(u'/'))
        rest.remove(0, 1);
    if (!FolderNavigation::toRoot())
        return false;
    for (const QString &piece : rest.split(u'/')) {
        // An empty name would take the phone back to its root, and "/a//b" would end in b under
        // the root. For "/" alone both pieces are empty, so the walk ends at the root.
        if (piece.isEmpty())
            continue;
        if (!FolderNavigation::step(piece, false, FolderNavigation::StepTimeoutMs, QStringLiteral("chdir ") + piece))
            return false;
    }
    Modulo1::Delay(FolderNavigation::AfterPathMs);
    return true;
}

bool ChDirMake(const QString &path)
{
    if (!ObexConnessoFB)
        return false;
    if (!FolderNavigation::toRoot())
        return false;
    // Unlike in ChDirPath, no piece is skipped: "a//b" makes a, returns to the root, then makes b
    // there.
    for (const QString &piece : path.split(u'/')) {
        if (!FolderNavigation::step(piece, true, FolderNavigation::StepTimeoutMs, QStringLiteral("chdir-make ") + piece))
            return false;
    }
    return true;
}

// Sends its request even when the store's flag is already set; a caller that wants to spare the
// step checks InLuidFolder first.
bool EntraLuidRubrica()
{
    return FolderNavigation::enterLuidFolder(LuidStore::Phonebook);
}

bool EntraLuidCalendario()
{
    return FolderNavigation::enterLuidFolder(LuidStore::Calendar);
}

bool EntraLuidNote()
{
    return FolderNavigation::enterLuidFolder(LuidStore::Notes);
}

} // namespace ModuloMMC
