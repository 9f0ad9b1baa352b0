/*
 * Writes one SMS to a text file: a heading that depends on the message's state, a blank line, then
 * the text. ExportSmsText fetches the record, settles the file's path and hands the composed text
 * to the encoder and the writer. The path goes back to the caller through fileName.
 */
#include "files/sms_text_export.h"

#include "core/file_services.h"
#include "core/string_table.h"
#include "core/time_stamps.h"
#include "files/file_io.h"
#include "platform/own_text.h"
#include "phonebook/name_lookups.h"
#include "platform/vb.h"
#include "sms/archive/archive_paths.h"
#include "sms/sms_table.h"

#include <QFileInfo>

namespace {

constexpr int ReceivedOnKey = 240; // "Received on "
constexpr int AtKey = 241;         // " at "
constexpr int FromKey = 242;       // "from: "
constexpr int SentToKey = 243;     // "Sent to: "
constexpr int ToSendKey = 244;     // "To send to: "


// The order matters: all line ends are first reduced to LF, then widened. Without the first step
// an existing CR LF would come out as two line ends. "a\r\nb\rc" gives "a\r\nb\r\nc".
QString withCrLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

QString textOf(const SmsRecord &sms, const QString &party, const QString &message)
{
    QString header;
    switch (sms.Stato) {
    case 0:
    case 1: {
        // A stamp that is not 14 characters long leaves date and time blank, while their labels
        // are still written.
        const QString stamp = vb::Trim(sms.Data).size() == 14 ? Modulo1::FormatStamp(sms.Data) : QString();
        header = Txt(ReceivedOnKey) + vb::Left(stamp, 8) + Txt(AtKey) + vb::Right(stamp, 5) + QStringLiteral("\r\n")
                 + Txt(FromKey) + party + QStringLiteral("\r\n");
        break;
    }
    case 3:
        header = Txt(SentToKey) + party + QStringLiteral("\r\n");
        break;
    // Any state other than 0, 1 and 3 gets the "to send" heading.
    default:
        header = Txt(ToSendKey) + party + QStringLiteral("\r\n");
        break;
    }
    return header + QStringLiteral("\r\n") + withCrLf(message) + QStringLiteral("\r\n");
}

} // namespace

namespace Modulo1 {

bool ExportSmsText(int index, int source, QString &fileName, QString &folder)
{
    if (source < 0 || source > 2)
        return false;
    const SmsRecord *record = SmsRecordAt(source, index);
    if (!record)
        return false;
    const SmsRecord sms = *record;
    const QString name = FindNameByNumber(sms.Numero);
    // The lookup returning the number itself means no name was found; otherwise the party reads
    // like "Anna [333]".
    const QString party = name != sms.Numero ? name + QStringLiteral(" [") + sms.Numero + u']' : sms.Numero;

    if (!folder.isEmpty()) {
        // "out//" becomes "out", but a lone "/" is kept so that the root stays a valid folder.
        while (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
            folder.chop(1);
        if (!fileName.isEmpty()) {
            while (fileName.startsWith(u'\\') || fileName.startsWith(u'/'))
                fileName.remove(0, 1);
            if (!fileName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
                fileName += QStringLiteral(".txt");
            fileName = folder + u'/' + fileName;
        } else {
            // Every character a file name may not hold on either system
            // becomes "#".
            QString safeName = name;
            SafeFileName(safeName, true);
            // Takes the first free number: with "Anna (1).txt" present, the file becomes "Anna
            // (2).txt", so no existing export is replaced.
            const QString base = folder + u'/' + safeName + QStringLiteral(" (");
            int n = 1;
            while (QFileInfo::exists(base + QString::number(n) + QStringLiteral(").txt")))
                ++n;
            fileName = base + QString::number(n) + QStringLiteral(").txt");
        }
    }
    // With an empty folder, fileName is used unchanged as the whole path, so it must not be empty
    // too.
    if (fileName.isEmpty())
        return false;
    return Modulo1::WriteFileWhole(fileName, OwnText::encode(textOf(sms, party, SmsDisplayText(index, source))));
}

} // namespace Modulo1
