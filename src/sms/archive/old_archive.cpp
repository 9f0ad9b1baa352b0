/*
 * Turns the records of the old archive file into archive files, one per message. LoadOldArchive
 * fills OldArchive, oldContent and unreadableRecords, and ConvertOldArchive works from these
 * three, so the reading has to come first. The records are grouped into messages and saved, then
 * the old bytes are copied and compared before the old file is removed. A failure on the way
 * removes the archive files written so far and leaves OldArchive filled until the next load clears
 * it.
 */
#include "sms/archive/old_archive.h"

#include "sms/archive/archive_tables.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/disk_archive_folders.h"
#include "sms/pdu_decoder.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/app_paths.h"
#include "platform/main_window_display.h"
#include "platform/user_prompts.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace Modulo1 {

namespace {

const QString kOldName = QStringLiteral("archivio.sms");
const QByteArray kMarker = QByteArrayLiteral("<SMS>");

// What the last reading of the old file left for the conversion.
QByteArray oldContent;
int unreadableRecords = 0;

void tell(const QString &text, Prompts::Icon icon)
{
    Prompts::MsgBox(text, Prompts::Buttons::Ok, icon, AppName());
}

// Reads the records of the old file into OldArchive; records cut short or
// holding no message are counted in unreadableRecords.
void readRecords(const QByteArray &content)
{
    MainWindowDisplay::Display &window = MainWindowDisplay::current();
    const qsizetype length = content.size();
    qsizetype p = 0;
    while (p < length) {
        p = content.indexOf(kMarker, p);
        QCoreApplication::processEvents();
        if (p < 0)
            break;
        // Marker, length, type and status take 8 octets. With fewer left there is no room for
        // another marker either, so the search can stop.
        if (p + 8 > length) {
            ++unreadableRecords;
            break;
        }
        const int octets = quint8(content.at(p + 5));
        const quint8 status = quint8(content.at(p + 7));
        // A length octet of 20 asks for 40 hex characters from p + 8. Near the end of the file
        // mid() returns fewer, and the size test below then counts the record as unreadable.
        const QByteArray pdu = content.mid(p + 8, 2 * octets);
        SmsRecord record;
        record.Stato = status == 0 ? 1 : status;
        if (pdu.size() < 2 * octets || !DecodeSmsPdu(record, QString::fromLatin1(pdu))) {
            ++unreadableRecords;
            Debug::LogDebug(QStringLiteral("old SMS archive: record at octet %1 cannot be read").arg(p));
        } else {
            OldArchive << record;
        }
        // Steps over the marker and the length octet only, not the whole record. A record cut
        // short, whose stated length reaches past the next marker, therefore does not hide the
        // record behind it.
        p += 6;
        window.setProgress(double(p) * 1000 / double(length));
    }
}

// The records of OldArchive grouped into messages: a record that is no part
// of a long message alone, the parts of one long message (same number,
// reference and part count, each part number once) together, in part order.
QList<QList<int>> messagesOfOldArchive()
{
    QList<QList<int>> messages;
    for (int i = 0; i < OldArchive.size(); ++i) {
        const SmsRecord &r = OldArchive.at(i);
        QList<int> *joined = nullptr;
        if (r.Parte != 0 && r.Parti != 0) {
            for (QList<int> &message : messages) {
                const SmsRecord &first = OldArchive.at(message.first());
                if (first.Parte == 0 || first.Parti != r.Parti || first.RifConc != r.RifConc
                    || first.Numero != r.Numero)
                    continue;
                // Two copies in the order 1, 1, 2, 2 give the messages {0, 2} and {1, 3}: the
                // second part 1 finds its number taken and starts a message, and the second part 2
                // passes over the first message for the same reason.
                const bool partTaken = std::any_of(message.cbegin(), message.cend(),
                                                   [&](int k) { return OldArchive.at(k).Parte == r.Parte; });
                if (!partTaken) {
                    joined = &message;
                    break;
                }
            }
        }
        if (joined)
            *joined << i;
        else
            messages << QList<int>{i};
    }
    // Parts may lie in the file in any order. After sorting, first() is the lowest part present,
    // which ConvertOldArchive uses as the entry's own record.
    for (QList<int> &message : messages)
        std::sort(message.begin(), message.end(),
                  [](int a, int b) { return OldArchive.at(a).Parte < OldArchive.at(b).Parte; });
    return messages;
}

void removeFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

} // namespace

bool LoadOldArchive()
{
    DiskArchiveLoaded = false;
    const QString path = AppPaths::programFile(kOldName);
    if (!QFile::exists(path))
        return false;
    // A failed conversion leaves its records here; without clearing, the next attempt would write
    // them twice.
    OldArchive.clear();
    oldContent.clear();
    unreadableRecords = 0;
    // Far beyond any old archive (a few hundred messages of a phone).
    constexpr qint64 LargestOldArchive = 64 * 1024 * 1024;
    const FileContent read = ReadFileWhole(path, LargestOldArchive);
    if (!read.ok()) {
        Debug::LogDebug(QStringLiteral("old SMS archive cannot be read: ") + path);
        tell(Txt(984), Prompts::Icon::Critical);
        return false;
    }
    const QByteArray &content = read.bytes;
    if (content.isEmpty()) {
        ConvertOldArchive();    // nothing to convert: the empty file stays
        return false;
    }
    MainWindowDisplay::beginLongOperation(Txt(437), 1000);
    oldContent = content;
    readRecords(content);
    MainWindowDisplay::current().setProgress(0.0001);
    const bool converted = ConvertOldArchive();
    MainWindowDisplay::endLongOperation();
    return converted;
}

bool ConvertOldArchive()
{
    CreateArchiveFolders();
    // Unreadable records alone are enough to go on: no archive file is written then, but the copy
    // is made, the old file removed and the user told the count.
    if (OldArchive.isEmpty() && unreadableRecords == 0)
        return false;
    MainWindowDisplay::Display &window = MainWindowDisplay::current();
    window.setStatusText(5, Txt(639));
    window.showProgress(0.001, OldArchive.size() + 1);

    // Every message written, or none.
    QStringList written;
    bool failed = false;
    int done = 0;
    for (const QList<int> &message : messagesOfOldArchive()) {
        SmsArchiveEntry entry;
        entry.Sms = OldArchive.at(message.first());
        QList<const SmsRecord *> parts;
        for (int k : message)
            parts << &OldArchive.at(k);
        // The count comes from the record, not from the parts found: parts 1 and 3 of 3 give two
        // records and a partCount of 3. A message that is no part gets 0.
        const int partCount = entry.Sms.Parte == 0 ? 0 : entry.Sms.Parti;
        const QString host = SaveSmsPartsFile(entry, parts, partCount);
        if (host.isEmpty()) {
            failed = true;
            break;
        }
        written << host;
        done += int(message.size());
        window.setProgress(done + 1);
        if (written.size() % 10 == 0)
            QCoreApplication::processEvents();
    }

    // The old bytes kept unchanged beside it before the old file goes.
    const QString oldPath = AppPaths::programFile(kOldName);
    const QString bakPath = AppPaths::programFile(kOldName + QStringLiteral(".bak"));
    if (!failed) {
        // The old file may go only after its copy has been read back and found equal.
        failed = !WriteFileWhole(bakPath, oldContent)
                 || ReadFileWhole(bakPath, oldContent.size()).bytes != oldContent;
    }
    // While the old file stays, the new archive files must not, or the next attempt would convert
    // the same messages again. Setting failed has them removed below.
    if (!failed && !QFile::remove(oldPath)) {
        QFile::remove(bakPath);
        failed = true;
    }
    window.setStatusText(5, QString());
    window.hideProgress();
    if (failed) {
        removeFiles(written);
        Debug::LogDebug(QStringLiteral("old SMS archive not converted: a file could not be written"));
        tell(Txt(983), Prompts::Icon::Critical);
        return false;
    }
    OldArchive.clear();
    QString text = Txt(638);
    if (unreadableRecords > 0)
        text += u'\n' + Txt(982).arg(unreadableRecords);
    tell(text, Prompts::Icon::Information);
    return true;
}

} // namespace Modulo1
