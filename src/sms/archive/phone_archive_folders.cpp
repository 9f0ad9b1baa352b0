/*
 * Lists folders of the phone's archive through the installed hooks and turns the phone's
 * modification times into archive stamps. ListFlexSubfolders opens the session, fetches the whole
 * listing and copies the fitting rows into the caller's listing; PhoneListingStamp works on its
 * text alone.
 */
#include "sms/archive/phone_archive_folders.h"

#include "core/debug_log.h"
#include "core/time_stamps.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace Modulo1 {

int ListFlexSubfolders(const QString &folder, const QString &kind, FolderListing &listing)
{
    // Cleared before the first test, so each early return leaves an empty listing to match its 0.
    listing.clear();
    if (!PhoneArchiveHooks::OpenSession || !PhoneArchiveHooks::ListFolder) {
        Debug::LogDebug(QStringLiteral("SMS archive on the phone: no OBEX transfer, folder not listed: ") + folder);
        return 0;
    }
    if (!PhoneArchiveHooks::OpenSession())
        return 0;
    const std::optional<FolderListing> rows = PhoneArchiveHooks::ListFolder(folder);
    if (!rows)
        return 0;
    for (int i = 0; i < rows->count(); ++i) {
        if (rows->at(FolderListing::Kind, i) != kind)
            continue;
        const QString name = rows->at(FolderListing::Name, i);
        const QString unsafe = FolderListingReader::UnsafeNameReason(name);
        if (!unsafe.isEmpty()) {
            Debug::LogDebug(QStringLiteral("SMS archive on the phone: entry left out of %1 (%2)").arg(folder, unsafe));
            continue;
        }
        listing.append(kind, name, rows->at(FolderListing::Size, i), rows->at(FolderListing::Modified, i),
                       rows->at(FolderListing::Permissions, i));
    }
    return listing.count();
}

QString PhoneListingStamp(const QString &modified)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{8}T\\d{6})(Z?)$"));
    const QString trimmed = modified.trimmed();
    const QRegularExpressionMatch m = iso.match(trimmed);
    if (m.hasMatch()) {
        QDateTime t = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd'T'HHmmss"));
        if (t.isValid()) {
            if (!m.captured(2).isEmpty()) {
                // setTimeZone keeps the clock reading and only declares it UTC; toLocalTime then
                // shifts it. 10:15 universal time becomes 12:15 in a zone two hours ahead.
                t.setTimeZone(QTimeZone::utc());
                t = t.toLocalTime();
            }
            return StampOf(t);
        }
    }
    // Digits that form no real date end here too: "20041315T101500" becomes "041315T10150000",
    // then "04131510150000".
    QString stamp = modified.mid(2) + QStringLiteral("00");
    stamp.remove(u'T');
    return stamp.left(14);
}

} // namespace Modulo1

void PhoneArchiveHooks::resetForTests()
{
    // An empty std::function tests false, so ListFlexSubfolders then returns 0 before it calls a
    // hook.
    OpenSession = nullptr;
    FindSmsArchiveFolder = nullptr;
    SmsArchiveFolder = nullptr;
    ListFolder = nullptr;
    DownloadFile = nullptr;
    UploadFile = nullptr;
    DeleteFile = nullptr;
    LeaveObexMode = nullptr;
}
