// Loading the SMS disk archive: an archive of N messages (four in five of
// one part, one in five long, of two to four parts) in "\in", "\out" and
// two user folders is loaded with Modulo1::LoadDiskArchive, which reads
// every file, decodes every part and groups the long messages. The time is
// compared with merely reading the same files' bytes (the same folder walk,
// every file opened and read whole). The two are run in turn, and the
// medians of the rounds are reported with their ratio.
//
//   bench_sms_archive_load [messages] [rounds]

#include "core/app_settings.h"
#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

QString gsmText(QRandomGenerator &random, int length)
{
    static const QString characters = QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;:!?");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += characters[random.bounded(int(characters.size()))];
    return text;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The archive: returns the number of message parts written.
int makeArchive(const QString &root, int messages)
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
        const QString out = Modulo1::EncodeSmsPdu(gsmText(random, length), QStringLiteral("+39347%1").arg(k % 977),
                                                  field, false, QStringLiteral("00"), received);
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

qint64 readBytesOnly(const QString &root)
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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 7;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    AppSettings.SMSArcDir = dir.path() + QStringLiteral("/sms");
    const int parts = makeArchive(AppSettings.SMSArcDir, messages);

    // One round of each first, so both find the files in the cache.
    readBytesOnly(AppSettings.SMSArcDir);
    Modulo1::LoadDiskArchive();
    QList<double> readTimes, loadTimes;
    qint64 bytes = 0;
    QElapsedTimer clock;
    for (int r = 0; r < rounds; ++r) {
        clock.start();
        bytes = readBytesOnly(AppSettings.SMSArcDir);
        readTimes << clock.nsecsElapsed() / 1e6;
        clock.start();
        Modulo1::LoadDiskArchive();
        loadTimes << clock.nsecsElapsed() / 1e6;
    }
    std::printf("archive: %d messages, %d parts, %lld bytes, %d rounds\n", messages, parts, bytes, rounds);
    std::printf("entries loaded: %d\n", DiskArchive.UBound());
    std::printf("reading the bytes only: %.1f ms (median)\n", median(readTimes));
    std::printf("loading and grouping:   %.1f ms (median)\n", median(loadTimes));
    std::printf("ratio: %.2f\n", median(loadTimes) / median(readTimes));
    return DiskArchive.UBound() == parts ? 0 : 3;
}
