#pragma once
// Which files left a set of watched folders since the last look (deleted,
// or moved or renamed away), by this program or any other, read from the
// kernel's notification queue (inotify) without waiting. What arrived in a
// folder is not told: a file that appears can always be found by looking.
//
// A folder that is itself deleted or moved stops being watched and is
// reported as gone; when the kernel's queue overflowed every folder is
// reported as gone. Where a folder cannot be watched (no inotify, a file
// system that does not report, the system's limit on watches), watch()
// says so and nothing is ever reported for it.

#include <QHash>
#include <QList>
#include <QString>

class FolderDepartures
{
public:
    FolderDepartures();
    ~FolderDepartures();
    FolderDepartures(const FolderDepartures &) = delete;
    FolderDepartures &operator=(const FolderDepartures &) = delete;

    // Starts watching `folder` (a host path; watching it twice is watching
    // it once). False when it cannot be watched.
    bool watch(const QString &folder);
    // Stops watching every folder and drops what was not taken yet.
    void clear();

    struct Departure
    {
        QString folder;  // as given to watch()
        QString name;    // the file's name in it; empty: the folder itself is gone, or unknown
    };
    // What left since the last call, in the order it happened. A departure
    // with an empty name voids everything known of its folder, and the
    // folder is no longer watched.
    QList<Departure> take();

private:
    int fd_ = -1;
    QHash<int, QString> folders_;  // by watch descriptor
};
