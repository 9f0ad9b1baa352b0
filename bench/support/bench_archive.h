#pragma once
// What the benchmarks of the SMS disk archive share: an archive of N
// messages written as files (four in five of one part, one in five long, of
// two to four parts; received and sent ones in "\in" and "\out", every
// seventh in the user folders "Work" and "Work\2004"), from 977 parties
// "+39347<k mod 977>", and the baseline every archive figure is set
// against: the same folder walk reading every file's bytes whole. Header
// only.

#include "core/app_settings.h"
#include "phonebook/phonebook_store.h"
#include "sms/archive/archive_file_format.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace BenchArchive {

// The parties' numbers: message k goes to or comes from party k mod 977.
constexpr int Parties = 977;
inline QString partyNumber(int party) { return QStringLiteral("+39347%1").arg(party); }

inline QString gsmText(QRandomGenerator &random, int length)
{
    static const QString characters = QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;:!?");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += characters[random.bounded(int(characters.size()))];
    return text;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Writes the archive below `root` (the SMS centre must be set); returns the
// number of message parts written.
inline int makeArchive(const QString &root, int messages)
{
    const QStringList folders{QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("Work"),
                              QStringLiteral("Work/2004")};
    for (const QString &folder : folders)
        QDir().mkpath(root + u'/' + folder);
    QRandomGenerator random(20050315);
    int parts = 0;
    for (int k = 0; k < messages; ++k) {
        const bool received = random.bounded(2) == 0;
        const bool longOne = random.bounded(5) == 0;
        const int length = longOne ? 161 + int(random.bounded(440)) : 1 + int(random.bounded(160));
        QString field = received ? QStringLiteral("05031512340000") : QStringLiteral("A7");
        const quint16 reference = quint16(k);
        Modulo1::SetConcatReferenceSource([reference] { return reference; });
        const QString out = Modulo1::EncodeSmsPdu(gsmText(random, length), partyNumber(k % Parties), field, false,
                                                  QStringLiteral("00"), received);
        const QString status = received ? StoredSmsRecord::StatusReceived : StoredSmsRecord::StatusOther;
        QString hex;
        if (StoredSmsRecord::HoldsImages(out)) {
            const QStringList images = StoredSmsRecord::Split(out);
            const QString count = QStringLiteral("%1").arg(images.size(), 2, 16, QLatin1Char('0')).toUpper();
            hex = QStringLiteral("0B0B020C00") + count + count + QStringLiteral("0000") + QStringLiteral("50301521430000")
                  + QStringLiteral("00");
            for (const QString &image : images)
                hex += status + image.mid(2);
            parts += int(images.size());
        } else {
            hex = SmsArchiveFile::SingleImage(received ? 1 : 3, out);
            parts += 1;
        }
        const QString folder = folders.at(k % 7 == 0 ? 2 + k % 2 : (received ? 0 : 1));
        writeFile(QStringLiteral("%1/%2/m%3 (1).%4").arg(root, folder).arg(k).arg(received ? "smi" : "smo"),
                  SmsArchiveFile::Octets(hex));
    }
    Modulo1::SetConcatReferenceSource({});
    return parts;
}

// One contact, "Office" (+393471234567), in the SIM phonebook, the SMS
// centre set and the archive's root at `root`; the PDU of a message
// received from that contact.
inline QString officeMessage(const QString &root)
{
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    AppSettings.SMSArcDir = root;
    const QString number = QStringLiteral("+393471234567");
    PbCapacity[0] = 250;
    Phonebooks[0][1] = {QStringLiteral("1"), QStringLiteral("Office"), number, false, 0};
    QString stamp = QStringLiteral("05031512340000");
    return Modulo1::EncodeSmsPdu(QStringLiteral("See you at eight"), number, stamp, false, QStringLiteral("00"), true);
}

// The baseline: every archive file below `root` read whole; the bytes read.
inline qint64 readBytesOnly(const QString &root)
{
    qint64 total = 0;
    QDirIterator it(root, {QStringLiteral("*.sm?")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().size();
    }
    return total;
}

} // namespace BenchArchive
