#pragma once
// Temporary desktop folders for the synchronisation tests: a contacts and
// a calendar folder of their own, set in the settings, with helpers to put
// files into them and to list what is there.

#include "outlook/calendar_file_reader.h"
#include "outlook/contact_cards.h"
#include "outlook/outlook_store.h"
#include "outlook/phone_repeats.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <optional>

struct DesktopFolders
{
    QTemporaryDir root;
    QString contacts = root.path() + QStringLiteral("/contacts");
    QString calendar = root.path() + QStringLiteral("/calendar");

    explicit DesktopFolders(bool make = true)
    {
        if (make) {
            QDir().mkpath(contacts);
            QDir().mkpath(calendar);
        }
        OutlookFolders::setFolder(OutlookFolderKind::Contacts, contacts);
        OutlookFolders::setFolder(OutlookFolderKind::Calendar, calendar);
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every file of a folder with a digest of its bytes.
    static QMap<QString, QByteArray> snapshot(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            files.insert(info.fileName(), QCryptographicHash::hash(read(info.absoluteFilePath()), QCryptographicHash::Sha256));
        return files;
    }
    // The files a folder gained since `before`.
    static QStringList added(const QString &folder, const QMap<QString, QByteArray> &before)
    {
        QStringList names;
        for (const QString &name : snapshot(folder).keys())
            if (!before.contains(name))
                names.append(folder + u'/' + name);
        return names;
    }
};

// The contact of the first card of a vCard text; none when it holds none.
inline std::optional<OutlookContact> firstContact(const QString &text)
{
    const QList<ContactCards::ReadContact> all = ContactCards::contactsOf(text);
    if (all.isEmpty())
        return std::nullopt;
    return all.first().contact;
}

// The note of an appointment a phone of 50 slots gets nothing of; empty
// where it gets something.
inline QString leftOutText(const ReadAppointment &read)
{
    std::optional<RepeatNote> note;
    if (!PhoneRepeats::fit(read, 50, &note).isEmpty() || !note || note->how != RepeatNote::LeftOut)
        return QString();
    return PhoneRepeats::textOf(*note);
}

// The starts of the occurrences a series was read with.
inline QList<QDateTime> startsOf(const ReadAppointment &read)
{
    QList<QDateTime> starts;
    for (const Occurrence &o : read.occurrences)
        starts.append(o.start);
    return starts;
}
