#include "sms/archive/archive_loading.h"

#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/disk_archive_folders.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/archive/phone_archive_folders.h"
#include "sms/pdu_decoder.h"
#include "sms/stored_record.h"

#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/time_stamps.h"
#include "link/wait_window.h"
#include "platform/main_window_display.h"
#include "platform/user_prompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>

#include <functional>

namespace Modulo1 {

namespace {

// How deep the phone's folders are walked: a phone that lists a folder
// inside itself cannot make the walk endless.
constexpr int MaxPhoneDepth = 16;
// How many damaged files the message box names.
constexpr int NamedProblems = 10;
// "These files and folders of the SMS archive were not read: their names
// hold a "\" ..."
constexpr int RefusedNamesKey = 898;

QStringList problems;
// The damaged files, each once, in the order met.
QStringList damagedFiles;
// Files and folders passed over for their names.
QStringList refusedNames;

void noteProblem(const QString &file, const QString &what)
{
    problems << file + QStringLiteral(": ") + what;
    if (damagedFiles.isEmpty() || damagedFiles.last() != file)
        damagedFiles << file;
    Debug::LogDebug(QStringLiteral("SMS archive file damaged: ") + file + QStringLiteral(": ") + what);
}

void noteRefusedName(const QString &file)
{
    refusedNames << file;
    Debug::LogDebug(QStringLiteral("SMS archive: not read, its name cannot be kept in the archive: ") + file);
}

// Appends the messages of one archive file to `list`; `sentStamp` gives the
// stamp of its sent messages, asked only when there is one.
void appendFileRecords(SmsArchiveList &list, const QByteArray &content, const QString &file,
                       const std::function<QString()> &sentStamp)
{
    QStringList found;
    QList<SmsArchiveEntry> entries = ArchiveFileEntries(content, file, QString(), &found);
    for (const QString &what : found)
        noteProblem(file, what);
    QString stamp;
    for (SmsArchiveEntry &entry : entries) {
        if (entry.Sms.Stato == 3) {
            if (stamp.isEmpty())
                stamp = sentStamp();
            entry.Sms.setData(stamp);
        }
        const int index = list.append(entry);
        list.element(index)->Indice = index;
    }
}

// Lets the window process pending events while a folder is read: after a
// file, when the last time lies some time back (once per file would cost a
// system call for each of thousands of files).
void letEventsRun()
{
    static QElapsedTimer last;
    if (!last.isValid() || last.elapsed() >= 20) {
        QCoreApplication::processEvents();
        last.start();
    }
}

void showProblems()
{
    const QStringList &files = damagedFiles;
    if (files.isEmpty() && refusedNames.isEmpty())
        return;
    const auto named = [](const QStringList &list) {
        QString text;
        for (const QString &file : list.mid(0, NamedProblems))
            text += u'\n' + file;
        if (list.size() > NamedProblems)
            text += QStringLiteral("\n...");
        return text;
    };
    QString text;
    if (!files.isEmpty())
        text = Txt(981) + named(files);
    if (!refusedNames.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + Txt(RefusedNamesKey) + named(refusedNames);
    Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Warning, AppName());
}

// The key of a host folder below the archive root: "\" for the root itself,
// else "\" and the levels below it with "\" between them.
QString relativeKey(const QString &folder)
{
    const QString root = QDir::cleanPath(AppSettings.SMSArcDir);
    QString relative = QDir::cleanPath(folder).mid(root.size());
    relative.replace(u'/', u'\\');
    return relative.isEmpty() ? QStringLiteral("\\") : relative;
}

// Reads the `count` files of one folder, `readFile` each by its number,
// with `status` in panel 5 and the progress bar counting them.
void readFolderFiles(int count, const QString &status, const std::function<void(int)> &readFile)
{
    if (count <= 0)
        return;
    MainWindowDisplay::Display &window = MainWindowDisplay::current();
    window.setStatusText(5, status);
    window.showProgress(0.001, count + 1);
    for (int i = 0; i < count; ++i) {
        window.setProgress(i + 1);
        letEventsRun();
        readFile(i);
    }
}

void loadPhoneFolder(const QString &folder, int depthLeft)
{
    FolderListing files;
    const int count = ListFlexSubfolders(folder, QStringLiteral("F"), files);
    readFolderFiles(count, Txt(495) + QStringLiteral(" [") + folder + u']', [&](int i) {
        const QString path = folder + u'/' + files.at(FolderListing::Name, i);
        const std::optional<QByteArray> content = PhoneArchiveHooks::DownloadFile(path);
        if (!content) {
            noteProblem(path, QStringLiteral("cannot be read from the phone"));
            return;
        }
        const QString modified = files.at(FolderListing::Modified, i);
        appendFileRecords(FlexArchive, *content, path, [&modified] { return PhoneListingStamp(modified); });
    });
    if (depthLeft <= 1)
        return;
    FolderListing folders;
    ListFlexSubfolders(folder, QStringLiteral("D"), folders);
    for (const QString &name : folders.rows[FolderListing::Name])
        loadPhoneFolder(folder + u'/' + name, depthLeft - 1);
}

} // namespace

QList<SmsArchiveEntry> ArchiveFileEntries(const QByteArray &content, const QString &file, const QString &sentStamp,
                                          QStringList *problemsFound)
{
    QList<SmsArchiveEntry> entries;
    const SmsArchiveFile::Reading reading = SmsArchiveFile::Read(content);
    QStringList found = reading.problems;
    for (qsizetype part = 0; part < reading.records.size(); ++part) {
        const QByteArray &record = reading.records.at(part);
        if (const QString problem = SmsArchiveFile::RecordProblem(record); !problem.isEmpty()) {
            found << QStringLiteral("part %1 is no message (%2)").arg(part + 1).arg(problem);
            continue;
        }
        // The PDU runs to the last octet that is no filler; a PDU whose own
        // last octets are FF is found by its lengths when that one does not
        // read.
        qsizetype last = record.size() - 1;
        while (last >= 1 && quint8(record.at(last)) == 0xFF)
            --last;
        const QString pdu = QString::fromLatin1(record.mid(1, last).toHex().toUpper());
        if (pdu.size() <= ShortestPdu) {
            found << QStringLiteral("part %1 holds no message").arg(part + 1);
            continue;
        }
        SmsArchiveEntry entry;
        const quint8 stato = quint8(record.at(0)) == 0x01 ? 1 : 3;
        entry.Sms.Stato = stato;
        bool whole = DecodeSmsPdu(entry.Sms, pdu);
        if (!whole) {
            const QString byLengths = StoredSmsRecord::PduOf(QString::fromLatin1(record.toHex().toUpper()));
            if (byLengths != pdu) {
                entry.Sms = SmsRecord();
                entry.Sms.Stato = stato;
                whole = DecodeSmsPdu(entry.Sms, byLengths);
            }
        }
        if (!whole) {
            found << QStringLiteral("part %1 is not a whole message").arg(part + 1);
            continue;
        }
        entry.File = file;
        if (stato == 3)
            entry.Sms.setData(sentStamp);
        entries << entry;
    }
    if (problemsFound)
        *problemsFound = found;
    return entries;
}

void LoadArchiveFolder(const QString &folder)
{
    QCoreApplication::processEvents();
    QStringList names;
    QStringList folders;
    ListArchiveFolder(folder, names, folders);
    const QString relative = relativeKey(folder);
    readFolderFiles(int(names.size()), Txt(437) + QStringLiteral(" [") + relative + u']', [&](int i) {
        const QString file = relative + u'\\' + names.at(i);
        // A name the archive cannot key (one holding "\\") would load a
        // message that can never be deleted or moved: it is listed instead.
        if (!IsArchiveLevelName(names.at(i))) {
            noteRefusedName(file);
            return;
        }
        const QString host = folder + u'/' + names.at(i);
        const FileContent content = ReadFileWhole(host, SmsArchiveFile::MaxFileOctets);
        if (!content.ok()) {
            noteProblem(file, content.problem == ReadProblem::TooLarge
                                  ? QStringLiteral("longer than any archive file")
                                  : QStringLiteral("cannot be read"));
            return;
        }
        appendFileRecords(DiskArchive, content.bytes, file, [&host] {
            return LocalStampOf(FileModifiedUtc(host));
        });
    });
    for (const QString &name : folders) {
        if (IsArchiveLevelName(name))
            LoadArchiveFolder(folder + u'/' + name);
        else
            noteRefusedName(relative + u'\\' + name);
    }
}

void LoadDiskArchive()
{
    MainWindowDisplay::beginLongOperation(Txt(437), 100);
    CreateArchiveFolders();
    DiskArchiveLoaded = false;
    DiskArchive.clear();
    problems.clear();
    damagedFiles.clear();
    refusedNames.clear();
    ForgetNumberedNames();
    const QString root = ArchiveHostPath(QString());
    if (!root.isEmpty())
        LoadArchiveFolder(root);
    DiskArchiveLoaded = true;
    RebuildSmsLists();
    MainWindowDisplay::endLongOperation();
    MainWindowDisplay::current().rebuildTree();
    showProblems();
}

bool IsSmsArchived(const QString &pdu)
{
    if (!DiskArchiveLoaded)
        LoadDiskArchive();
    if (pdu.isEmpty())
        return false;
    for (int i = DiskArchive.UBound(); i >= 1; --i)
        if (DiskArchive.element(i)->Sms.PDU == pdu)
            return true;
    return false;
}

void LoadFlexFolder(const QString &folder)
{
    if (!PhoneArchiveHooks::DownloadFile) {
        Debug::LogDebug(QStringLiteral("SMS archive on the phone: no OBEX transfer, folder not read: ") + folder);
        return;
    }
    loadPhoneFolder(folder, MaxPhoneDepth);
}

bool LoadFlexArchive()
{
    FlexArchive.clear();
    if (!PhoneArchiveHooks::OpenSession || !PhoneArchiveHooks::FindSmsArchiveFolder
        || !PhoneArchiveHooks::SmsArchiveFolder || !PhoneArchiveHooks::ListFolder || !PhoneArchiveHooks::DownloadFile) {
        Debug::LogDebug(QStringLiteral("SMS archive on the phone: no OBEX transfer, archive not read"));
        FlexArchiveLoaded = false;
        return false;
    }
    ShowWait(Txt(369), false);
    PhoneArchiveHooks::OpenSession();
    MainWindowDisplay::beginLongOperation(Txt(495), 100);
    FlexArchiveLoaded = false;
    problems.clear();
    damagedFiles.clear();
    refusedNames.clear();
    // Only a folder found now is the archive: a folder name kept from an
    // earlier phone must not be read or written.
    if (PhoneArchiveHooks::FindSmsArchiveFolder()) {
        const QString folder = PhoneArchiveHooks::SmsArchiveFolder();
        if (!folder.trimmed().isEmpty()) {
            LoadFlexFolder(folder);
            FlexArchiveLoaded = true;
            RebuildSmsLists();
        }
    }
    MainWindowDisplay::endLongOperation();
    MainWindowDisplay::current().rebuildTree();
    if (PhoneArchiveHooks::LeaveObexMode)
        PhoneArchiveHooks::LeaveObexMode();
    HideWait();
    showProblems();
    return FlexArchiveLoaded;
}

QStringList LastArchiveProblems()
{
    return problems;
}

QStringList LastRefusedArchiveNames()
{
    return refusedNames;
}

} // namespace Modulo1
