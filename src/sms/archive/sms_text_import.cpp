#include "sms/archive/sms_text_import.h"

#include "core/debug_log.h"
#include "core/string_table.h"
#include "files/file_io.h"
#include "files/import_export/import_files.h"
#include "link/wait_window.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive_additions.h"
#include "sms/composer/composer_text_rules.h"
#include "sms/date_forms.h"
#include "sms/pdu_encoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTimeZone>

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

// The disk archive's messages by their PDU, as Modulo1::IsSmsArchived
// compares them, kept up to date by the import: one lookup a message, not
// a walk through the archive.
class ArchivedPdus
{
public:
    ArchivedPdus() { takeFrom(1); }

    // Encodes and archives one message; true when its file was written.
    bool archive(const Pending &message, const QString &text)
    {
        QString stamp = message.stamp.isEmpty() ? NoDateStamp : message.stamp;
        // The text as the encoder takes it: "€", "\" and "~" as their escape pairs.
        QString records = Modulo1::EncodeSmsPdu(SmsComposer::TestoSMS(text), message.number, stamp, false,
                                                QStringLiteral("00"), true);
        if (records.isEmpty()) {
            Debug::LogDebug(
                QStringLiteral("SMS import: a message to or from \"%1\" cannot be encoded").arg(message.number));
            return false;
        }
        if (pdus.contains(records))
            return false;
        const int before = DiskArchive.UBound();
        QString folderKey;
        const bool added =
            Modulo1::AddSmsToDiskArchive(records, message.tipo, message.stato, folderKey, QString(), QString());
        takeFrom(before + 1);
        return added;
    }

private:
    void takeFrom(int first)
    {
        for (int i = first; i <= DiskArchive.UBound(); ++i) {
            const QString &pdu = DiskArchive.element(i)->Sms.PDU;
            if (!pdu.isEmpty())
                pdus.insert(pdu);
        }
    }

    QSet<QString> pdus;
};

// The date forms a DATUM: value is read in, and the time zone of its
// time, looked up once for a whole import: the system locale's short and
// long forms, then the common ones, in the system's zone.
class ImportDates
{
public:
    ImportDates() : localeForms(systemForms()), zone(QTimeZone::systemTimeZone()) {}

    QString stampOf(const QString &value) const
    {
        const QString stamp = localeForms.stampOf(value, zone);
        return stamp.isEmpty() ? Modulo1::StampOfDate(value, zone) : stamp;
    }

private:
    static DateForms systemForms()
    {
        const QLocale locale = QLocale::system();
        return DateForms(locale, {locale.dateTimeFormat(QLocale::ShortFormat), locale.dateTimeFormat(QLocale::LongFormat)});
    }

    DateForms localeForms;
    QTimeZone zone;
};

// The wait window of an import that takes long: shown once the import has
// run for ProgressAfterMs, with the messages found so far and Cancel; the
// window's events are let through a few times a second.
class ImportProgress
{
public:
    ImportProgress() { clock.start(); }
    ~ImportProgress()
    {
        if (shown)
            Modulo1::HideWait();
    }
    ImportProgress(const ImportProgress &) = delete;
    ImportProgress &operator=(const ImportProgress &) = delete;

    // Between two lines; true once the user pressed Cancel.
    bool cancelled(qint64 found)
    {
        const qint64 now = clock.elapsed();
        if (now < nextLook)
            return false;
        nextLook = now + LookEveryMs;
        const QString text = Txt(ProgressText).replace(QStringLiteral("%1"), QString::number(found));
        if (!shown) {
            Modulo1::ShowWait(text, true);
            shown = true;
        } else {
            Modulo1::SetWaitMessage(text);
        }
        QCoreApplication::processEvents();
        return WaitWindow::CancelPressed();
    }

private:
    // "Importing SMS from the file: %1 found so far..."
    static constexpr int ProgressText = 926;
    static constexpr int LookEveryMs = 50;
    QElapsedTimer clock;
    qint64 nextLook = Modulo1::ProgressAfterMs;
    bool shown = false;
};

} // namespace

namespace Modulo1 {

QString ImportStampOf(const QString &value)
{
    return ImportDates().stampOf(value);
}

SmsTextImport ImportSmsTextExport(const QString &path)
{
    SmsTextImport result;
    FileIo::ClearRefusal();
    if (!DiskArchiveLoaded)
        LoadDiskArchive();
    // Read whole within the bounds of every import (the file's size and a
    // line's length), so a file made to hurt is refused before it costs
    // more memory than any export could.
    const ImportFiles::TextFile file = ImportFiles::read(path);
    if (!file.ok) {
        FileIo::Refuse(file.problem);
        return result;
    }
    result.read = true;
    const ImportDates dates;
    ArchivedPdus archived;
    ImportProgress progress;
    Pending message;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        if (progress.cancelled(result.found)) {
            result.cancelled = true;
            break;
        }
        const QString &line = file.lines.at(i);
        const qsizetype blank = line.indexOf(u' ');
        if (blank <= 0)
            continue;
        const QStringView keyword = QStringView(line).left(blank);
        const QString value = line.mid(blank + 1);
        if (keyword == u"SENDER:") {
            message.number = value;
        } else if (keyword == u"DATUM:") {
            message.stamp = dates.stampOf(value);
        } else if (keyword == u"ORDNER:") {
            const bool received = value.trimmed() == u"Eingang";
            message.tipo = received ? 0 : 1;
            message.stato = received ? 1 : 3;
        } else if (keyword == u"INHALT:") {
            // The next line is the text, never a keyword line.
            const QString text = ++i < file.lines.size() ? file.lines.at(i) : QString();
            ++result.found;
            if (archived.archive(message, text))
                ++result.imported;
            message = Pending();
        }
    }
    return result;
}

} // namespace Modulo1
