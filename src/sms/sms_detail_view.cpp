/*
 * Turns one stored SMS into a list of styled text runs for the detail pane. Build looks the record
 * up by index and store, then appends runs in reading order: number and location, date and time if
 * received, the other party, the SMSC, the length and the text. The helpers above it only produce
 * strings, label keys or runs, while the records, archives and grouped long messages come from
 * shared tables that are read here and not changed. Those tables must therefore be loaded and
 * grouped beforehand.
 */
#include "sms/sms_detail_view.h"

#include "core/file_services.h"
#include "core/string_table.h"
#include "core/time_stamps.h"
#include "phonebook/name_lookups.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/pdu_decoder.h"
#include "sms/sms_alphabet.h"
#include "sms/sms_table.h"

#include <QDir>

namespace SmsDetail {

namespace {

const QString Arial = QStringLiteral("Arial");
const QString Courier = QStringLiteral("Courier New");
const QString CrLf = QStringLiteral("\r\n");

Run label(const QString &text)
{
    return Run{text, Black, Arial, 10, true};
}

Run value(const QString &text, quint8 colour = Black)
{
    return Run{text, colour, Arial, 10, false};
}

// Where the message lies: the archive file (on disk as this system writes
// its paths), or the memory and location.
QString locationNote(int index, int origin)
{
    switch (origin) {
    case OriginDiskArchive:
        if (const SmsArchiveEntry *e = DiskArchive.element(index)) {
            // An empty host path falls back to the path as the entry stores it, so the note still
            // names a file.
            const QString path = Modulo1::ArchiveHostPath(e->File);
            return QStringLiteral("\t(") + QDir::toNativeSeparators(path.isEmpty() ? e->File : path) + u')';
        }
        return QString();
    case OriginFlexArchive:
        if (const SmsArchiveEntry *e = FlexArchive.element(index))
            return QStringLiteral("\t(") + e->File + u')';
        return QString();
    default:
        // The SIM's slots come first in the index range and the phone's follow, so the capacity is
        // subtracted: with 20 SIM slots, index 25 shows as location 5.
        if (index <= SimSmsCapacity)
            return QStringLiteral("\t(") + Txt(36) + u')';
        return QStringLiteral("\t(%1, ").arg(index - SimSmsCapacity) + Txt(38) + u')';
    }
}

// The label before the other party, by status; none for an unknown status.
int partyLabel(quint8 stato)
{
    // Zero doubles as "no label", which Build tests before it looks the text up.
    switch (stato) {
    case 0:
    case 1: return 242;
    case 3: return 243;
    case 2: return 244;
    default: return 0;
    }
}

QString party(const QString &number)
{
    // A result equal to the number counts as no name found, and the number then stands alone
    // without brackets.
    const QString name = Modulo1::FindNameByNumber(number, 0);
    return name != number ? name + QStringLiteral(" [") + number + u']' : number;
}

} // namespace

// The match is exact: a tag that merely starts with "SMS_ARC" or "SMS_MMC" counts as the SMS
// table. SmsDeletion::FolderOf passes keys through here as well as tags.
int OriginOfTag(const QString &tag)
{
    if (tag == u"SMS_ARC")
        return OriginDiskArchive;
    if (tag == u"SMS_MMC")
        return OriginFlexArchive;
    return OriginSmsTable;
}

View Build(int index, int origin)
{
    View view;
    // Index 0 stands for no message; like a missing or unused record, it gives a view without
    // runs.
    const SmsRecord *r = index != 0 ? Modulo1::SmsRecordAt(origin, index) : nullptr;
    if (!r || !r->inUse())
        return view;
    QList<Run> &runs = view.runs;

    runs << label(Txt(239)) << value(QString::number(index))
         << Run{locationNote(index, origin) + CrLf, LightGrey, Arial, 8, false};

    const bool received = r->Stato == 0 || r->Stato == 1;
    if (received) {
        // The cuts rely on FormatStamp putting the date in the first eight characters and the time
        // in the last five.
        const QString stamp = Modulo1::FormatStamp(r->Data);
        runs << label(Txt(240)) << value(stamp.left(8)) << label(Txt(241)) << value(stamp.right(5) + CrLf);
    }
    if (const int key = partyLabel(r->Stato))
        runs << label(Txt(key));
    view.replyEnabled = origin == OriginSmsTable && received;
    runs << value(party(r->Numero) + CrLf, LightBlue);
    runs << label(QStringLiteral("SMSC: ")) << value(u'[' + r->SMSC + u']' + CrLf);
    runs << label(Txt(245));

    // A part of a long message shows the whole message; a part that no long
    // message holds shows itself, as a message on its own.
    const int object = r->Parte != 0 ? Modulo1::FindSmsObject(r->RifConc, index, origin) : -1;
    QString length;
    QString text;
    if (object >= 0) {
        const EMS &e = *EmsObjects[size_t(object)];
        // With 3 parts counted and 1 missing, the bracket holds the 3, then ", 1" and its text; a
        // complete message shows the count alone.
        const QString missing = e.Completo() ? QString()
                                             : QStringLiteral(", %1").arg(e.SegmentiMancanti()) + Txt(425);
        length = e.Lung() + Txt(246) + QStringLiteral(" (%1 ").arg(e.Segmenti()) + Txt(41) + missing + u')';
        text = e.Testo();
    } else {
        // The user-data length counts octets in UCS-2 (two a character):
        // the user is told characters.
        const bool ucs2 = Modulo1::TextCodingOf(r->DCS) == Modulo1::TextCoding::Ucs2;
        // An emoji beyond U+FFFF takes four octets in UCS-2 data but is shown as 1.
        length = QString::number(ucs2 ? Modulo1::CharacterCount(r->Testo) : r->Lunghezza) + Txt(246);
        text = r->Testo.left(Modulo1::PreviewLength(r->Testo, r->Lunghezza));
    }
    runs << value(length + CrLf + CrLf) << Run{text, Blue, Courier, 10, false};
    return view;
}

} // namespace SmsDetail
