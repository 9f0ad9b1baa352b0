#include "sms/archive/sms_text_import.h"

#include "core/debug_log.h"
#include "files/file_io.h"
#include "files/import_export/import_files.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive_additions.h"
#include "sms/composer/composer_text_rules.h"
#include "sms/pdu_encoder.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The stamp of a message whose date is missing or reads as no date: the
// message is archived all the same, and the same message imported again
// gives the same PDU, so it is recognised as archived.
const QString NoDateStamp = QStringLiteral("00000000000000");

// The message being read; emptied after each INHALT: line.
struct Pending
{
    QString number;
    QString stamp;
    quint8 tipo = 0;
    quint8 stato = 0;
};

// Encodes and archives one message; true when its file was written.
bool archive(const Pending &message, const QString &text)
{
    QString stamp = message.stamp.isEmpty() ? NoDateStamp : message.stamp;
    // The text as the encoder takes it: "€", "\" and "~" as their escape pairs.
    QString records = Modulo1::EncodeSmsPdu(SmsComposer::TestoSMS(text), message.number, stamp, false,
                                            QStringLiteral("00"), true);
    if (records.isEmpty()) {
        Debug::LogDebug(QStringLiteral("SMS import: a message to or from \"%1\" cannot be encoded").arg(message.number));
        return false;
    }
    if (Modulo1::IsSmsArchived(records))
        return false;
    QString folderKey;
    return Modulo1::AddSmsToDiskArchive(records, message.tipo, message.stato, folderKey, QString(), QString());
}

} // namespace

namespace Modulo1 {

QString ImportStampOf(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QLocale locale = QLocale::system();
    for (const QLocale::FormatType form : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime when = locale.toDateTime(trimmed, form);
        if (when.isValid())
            return when.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("00");
    }
    return StampOfDate(trimmed);
}

bool ImportSmsTextExport(const QString &path, quint16 &found, quint16 &imported)
{
    found = 0;
    imported = 0;
    FileIo::ClearRefusal();
    if (!DiskArchiveLoaded)
        LoadDiskArchive();
    // Read whole within the bounds of every import (the file's size and a
    // line's length), so a file made to hurt is refused before it costs
    // more memory than any export could.
    const ImportFiles::TextFile file = ImportFiles::read(path);
    if (!file.ok) {
        FileIo::Refuse(file.problem);
        return false;
    }
    Pending message;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QString &line = file.lines.at(i);
        const qsizetype blank = line.indexOf(u' ');
        if (blank <= 0)
            continue;
        const QStringView keyword = QStringView(line).left(blank);
        const QString value = line.mid(blank + 1);
        if (keyword == u"SENDER:") {
            message.number = value;
        } else if (keyword == u"DATUM:") {
            message.stamp = ImportStampOf(value);
        } else if (keyword == u"ORDNER:") {
            const bool received = value.trimmed() == u"Eingang";
            message.tipo = received ? 0 : 1;
            message.stato = received ? 1 : 3;
        } else if (keyword == u"INHALT:") {
            // The next line is the text, never a keyword line.
            const QString text = ++i < file.lines.size() ? file.lines.at(i) : QString();
            ++found;
            if (archive(message, text))
                ++imported;
            message = Pending();
        }
    }
    return true;
}

} // namespace Modulo1
