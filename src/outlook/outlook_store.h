#pragma once
// The desktop address book and calendar that the synchronisation windows
// read and add to: two vdir folders, one item per file, as khard, khal and
// vdirsyncer keep them ("<uid>.vcf" contacts, "<uid>.ics" appointments).
//
// The folders are settings of the user (family application, section
// "Outlook", keys "ContactsFolder" and "CalendarFolder"); by default
// "Marentix/contacts" and "Marentix/calendar" in the user's data folder.
//
// Items: every regular file of the folder ending in ".vcf" or ".ics" (case
// not regarded) whose name does not start with a dot, in the byte order of
// the names. Nothing else of the folder (vdirsyncer's "displayname" and
// "color", temporary files, subfolders) is an item.
//
// The store never changes nor deletes a file: adding an item writes one new
// file under a fresh name, atomically (a temporary file renamed into place),
// and a file that is not an item of the kind, cannot be read or is too long
// is passed over and reported by the reader (OutlookFolder::skipped).

#include <QString>
#include <QStringList>

#include <optional>

enum class OutlookFolderKind { Calendar = 9, Contacts = 10 };

namespace OutlookFolders {

inline const QString Section = QStringLiteral("Outlook");
inline const QString ContactsKey = QStringLiteral("ContactsFolder");
inline const QString CalendarKey = QStringLiteral("CalendarFolder");

// The folder of a kind as set, or its default.
QString folderOf(OutlookFolderKind kind);
QString defaultFolderOf(OutlookFolderKind kind);
void setFolder(OutlookFolderKind kind, const QString &path);

} // namespace OutlookFolders

class OutlookFolder
{
public:
    // The biggest file read as an item by readItem (the calendar's); a
    // longer one is passed over. A contacts file is read card by card as
    // every vCard file (files/import_export/card_files.h), with its bounds.
    static constexpr qint64 MaxItemBytes = 1 << 20;

    // The folder of `kind` for reading: nullopt when it does not exist or
    // cannot be listed.
    static std::optional<OutlookFolder> open(OutlookFolderKind kind);
    // For adding: the folder is made when missing; nullopt when it cannot
    // be made or is not a folder.
    static std::optional<OutlookFolder> openForAdding(OutlookFolderKind kind);
    // A folder given by its path (the tests, and the two above).
    static std::optional<OutlookFolder> openPath(OutlookFolderKind kind, const QString &path, bool make);

    OutlookFolderKind kind() const { return kind_; }
    QString path() const { return path_; }
    // The item files as listed when the folder was opened.
    int Count() const { return int(files_.size()); }
    // The path of item i, 1 to Count.
    QString itemPath(int i) const;
    // The text of item i (UTF-8); nullopt (and why in `error`) when it cannot be read.
    std::optional<QString> readItem(int i, QString *error) const;
    // Writes a new item whose UID is `uid` ("<uid>.vcf" or ".ics"); false
    // (and why) when it could not be written whole. Never replaces a file.
    bool addItem(const QString &uid, const QString &text, QString *error);

    // The extension of the folder's items: ".vcf" or ".ics".
    QString extension() const;

private:
    OutlookFolderKind kind_ = OutlookFolderKind::Contacts;
    QString path_;
    QStringList files_;
};

// A file passed over while reading a folder, and why; or, `partly` set, a
// file that was read but of which something was not taken, and what.
struct SkippedItem
{
    QString file;
    QString reason;
    bool partly = false;
};
