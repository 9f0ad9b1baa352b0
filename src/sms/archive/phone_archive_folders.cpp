#include "sms/archive/phone_archive_folders.h"

#include "core/debug_log.h"
#include "core/time_stamps.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace Modulo1 {

bool IsPlainPhoneName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

int ListFlexSubfolders(const QString &folder, const QString &kind, QList<PhoneFolderRow> &listing)
{
    listing.clear();
    if (!PhoneArchiveHooks::OpenSession || !PhoneArchiveHooks::ListFolder) {
        Debug::LogDebug(QStringLiteral("SMS archive on the phone: no OBEX transfer, folder not listed: ") + folder);
        return 0;
    }
    if (!PhoneArchiveHooks::OpenSession())
        return 0;
    const std::optional<QList<PhoneFolderRow>> rows = PhoneArchiveHooks::ListFolder(folder);
    if (!rows)
        return 0;
    for (const PhoneFolderRow &row : *rows) {
        if (row.kind != kind)
            continue;
        if (!IsPlainPhoneName(row.name)) {
            Debug::LogDebug(QStringLiteral("SMS archive on the phone: a name that is no plain name left out in ")
                            + folder);
            continue;
        }
        listing << row;
    }
    return int(listing.size());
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
                t.setTimeZone(QTimeZone::utc());
                t = t.toLocalTime();
            }
            return StampOf(t);
        }
    }
    QString stamp = modified.mid(2) + QStringLiteral("00");
    stamp.remove(u'T');
    return stamp.left(14);
}

} // namespace Modulo1

void PhoneArchiveHooks::resetForTests()
{
    OpenSession = nullptr;
    FindSmsArchiveFolder = nullptr;
    SmsArchiveFolder = nullptr;
    ListFolder = nullptr;
    DownloadFile = nullptr;
    UploadFile = nullptr;
    DeleteFile = nullptr;
    LeaveObexMode = nullptr;
}
