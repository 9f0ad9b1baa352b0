/*
 * Reports files that leave watched folders, using one inotify queue. watch() records the path
 * under its watch descriptor, and take() empties the queue and uses that record to turn events
 * into departures. An empty file name means the folder itself is gone or its state is no longer
 * known; such a folder is dropped and must be watched again.
 */
#include "platform/folder_departures.h"

#include <QFile>

#include <cerrno>
#include <climits>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Files that leave, and the folder itself going away.
constexpr quint32 WatchedEvents = IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR;

} // namespace

// take() reads until the queue is empty, so the descriptor must not block. If inotify cannot
// start, watch() returns false and take() gives an empty list.
FolderDepartures::FolderDepartures() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderDepartures::~FolderDepartures()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderDepartures::watch(const QString &folder)
{
    if (fd_ < 0 || folder.isEmpty())
        return false;
    const int wd = inotify_add_watch(fd_, QFile::encodeName(folder).constData(), WatchedEvents);
    if (wd < 0)
        return false;
    // The same folder by another path gets the same descriptor: the path
    // given last names it.
    folders_.insert(wd, folder);
    return true;
}

void FolderDepartures::clear()
{
    for (auto it = folders_.cbegin(); it != folders_.cend(); ++it)
        inotify_rm_watch(fd_, it.key());
    folders_.clear();
    // Discards what is still queued. The record is already empty, so these events match no folder.
    take();
}

QList<FolderDepartures::Departure> FolderDepartures::take()
{
    QList<Departure> departures;
    if (fd_ < 0)
        return departures;
    // Holds at least 64 events even with the longest names, aligned for the cast to inotify_event
    // below.
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0) {
            if (length < 0 && errno == EINTR)
                continue;
            break;   // EAGAIN: nothing more now
        }
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Moves on before the event is handled, so each `continue` below goes to the next one.
            // `len` counts the name with its padding.
            at += ssize_t(sizeof(inotify_event) + event->len);
            // An overflow event belongs to no watch, so it must be tested before the lookup by
            // descriptor.
            if (event->mask & IN_Q_OVERFLOW) {
                // Departures were lost: nothing known of any folder holds.
                for (auto it = folders_.cbegin(); it != folders_.cend(); ++it) {
                    departures.append({it.value(), QString()});
                    inotify_rm_watch(fd_, it.key());
                }
                folders_.clear();
                continue;
            }
            const auto folder = folders_.constFind(event->wd);
            if (folder == folders_.cend())
                continue;   // a folder already reported as gone
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                departures.append({*folder, QString()});
                // IN_IGNORED says the kernel has already removed the watch. After a move the watch
                // would otherwise follow the folder to its new place.
                if (!(event->mask & IN_IGNORED))
                    inotify_rm_watch(fd_, event->wd);
                folders_.erase(folder);
                continue;
            }
            // Subfolders that leave are not reported.
            if (event->len > 0 && !(event->mask & IN_ISDIR))
                departures.append({*folder, QFile::decodeName(event->name)});
        }
    }
    return departures;
}
