// The numbered names of the archive (a contact's "Office (n).smi", the free
// name a moved file takes) follow one rule: the first number from 1 whose
// name is free. The memory of how far each series is taken must give
// exactly the rule's names whatever other programs do to the folders
// meanwhile, and must make a long run of saves, moves and copies cost the
// same number of looks at the disk per message, however long the run.

#include "archive_fixtures.h"
#include "file_probes.h"

#include "core/app_settings.h"
#include "link/link_state.h"
#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/sms_drop.h"
#include "sms/archive_additions.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

const QString Number = QStringLiteral("+393471234567");

bool exists(const QString &key)
{
    return QFileInfo::exists(Modulo1::ArchiveHostPath(key));
}

// The rule itself, without any memory: the first n from 1 whose name is free.
QString ruleName(const QString &stem, const QString &extension)
{
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n) + u')' + extension;
        if (!exists(name))
            return name;
    }
}

// A received message of the contact, added to the disk archive in `folder`
// ("" the default "\in"); its file's key.
QString archiveOne(const QString &folder)
{
    QString records = StoredSmsRecord::Wrap(StoredSmsRecord::StatusReceived, deliverPdu(QStringLiteral("hello"), Number));
    QString key = folder;
    if (!Modulo1::AddSmsToDiskArchive(records, 0, 1, key, QString(), QString()))
        return QString();
    return DiskArchive.element(DiskArchive.UBound())->File;
}

} // namespace

class tst_archive_name_series : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetArchiveState();
        addContact(1, QStringLiteral("Office"), Number);
        DiskArchiveLoaded = true;
        QDir().mkpath(Modulo1::ArchiveHostPath(QStringLiteral("\\in")));
        QDir().mkpath(Modulo1::ArchiveHostPath(QStringLiteral("\\Work")));
    }

    // A long random run: the program asks for names (and mostly writes
    // them) while files of the series are deleted, made, renamed and moved
    // between folders behind its back, and whole folders vanish and come
    // back. Every name asked for is the rule's name at that moment.
    void namesAreTheRulesWhateverHappensBehind()
    {
        QRandomGenerator random(63004);
        const QStringList folders{QStringLiteral("\\in"), QStringLiteral("\\Work")};
        const QStringList contacts{QStringLiteral("Office"), QStringLiteral("Bianchi")};
        const QStringList extensions{QStringLiteral(".smi"), QStringLiteral(".smo")};
        const auto pick = [&](const QStringList &from) { return from.at(random.bounded(int(from.size()))); };
        const auto someName = [&](const QString &folder) {
            return folder + u'\\' + pick(contacts) + QStringLiteral(" (%1)").arg(1 + random.bounded(12)) + pick(extensions);
        };
        for (int step = 0; step < 3000; ++step) {
            const QString folder = pick(folders);
            const int what = random.bounded(100);
            if (what < 35) {
                const QString contact = pick(contacts);
                const QString extension = pick(extensions);
                const QString expected = ruleName(folder + u'\\' + contact + QStringLiteral(" ("), extension);
                const QString name = Modulo1::FirstFreeNumberedName(folder + u'\\' + contact, extension);
                QVERIFY2(name == expected, qPrintable(QStringLiteral("step %1: %2, the rule says %3").arg(step).arg(name, expected)));
                if (random.bounded(4) != 0)
                    writeArchiveFile(name, "x");
            } else if (what < 50) {
                const QString path = someName(folder);
                const QString expected = exists(path) ? ruleName(path.left(path.lastIndexOf(u'(') + 1), path.right(4)) : path;
                const QString name = Modulo1::UniqueFileName(path);
                QVERIFY2(name == expected, qPrintable(QStringLiteral("step %1: %2, the rule says %3").arg(step).arg(name, expected)));
                if (random.bounded(4) != 0)
                    writeArchiveFile(name, "x");
            } else if (what < 70) {
                QFile::remove(Modulo1::ArchiveHostPath(someName(folder)));
            } else if (what < 80) {
                writeArchiveFile(someName(folder), "made by another program");
            } else if (what < 88) {
                QFile::rename(Modulo1::ArchiveHostPath(someName(folder)), Modulo1::ArchiveHostPath(someName(folder)));
            } else if (what < 97) {
                QFile::rename(Modulo1::ArchiveHostPath(someName(folder)), Modulo1::ArchiveHostPath(someName(pick(folders))));
            } else {
                const QString host = Modulo1::ArchiveHostPath(folder);
                if (random.bounded(2) == 0) {
                    QDir(host).removeRecursively();
                } else {
                    QDir().rename(host, host + QStringLiteral(".old"));
                    QDir(host + QStringLiteral(".old")).removeRecursively();
                }
                QDir().mkpath(host);
            }
        }
    }

    // N archived messages of one contact dragged into a folder that holds
    // the same names, then as many more saved and copied into it: each
    // moved file takes the next free number after the folder's own, and the
    // looks at the disk per message stay the same from 300 to 3 000.
    void movesAndCopiesCostTheSamePerMessage()
    {
        // Every file written is synced to the disk; a folder in memory, where
        // one is, keeps 12 000 of them from taking a minute.
        QTemporaryDir memory(QStringLiteral("/dev/shm/marentix-names-XXXXXX"));
        QList<double> perMessage;
        for (const int n : {300, 3000}) {
            init();
            if (memory.isValid()) {
                AppSettings.SMSArcDir = memory.filePath(QString::number(n));
                QDir().mkpath(Modulo1::ArchiveHostPath(QStringLiteral("\\in")));
                QDir().mkpath(Modulo1::ArchiveHostPath(QStringLiteral("\\Work")));
            }
            for (int k = 1; k <= n; ++k) {
                QCOMPARE(archiveOne(QString()), QStringLiteral("\\in\\Office (%1).smi").arg(k));
                writeArchiveFile(QStringLiteral("\\Work\\Office (%1).smi").arg(k), "the folder's own");
            }
            // A phone message of the same contact, copied in between the moves.
            SmsTable[1] = entryOf(deliverPdu(QStringLiteral("from the phone"), Number), 1).Sms;
            SmsTableLoaded = true;
            QList<int> rows;
            for (int k = 1; k <= n; ++k)
                rows << k;
            const qint64 before = FileProbes::count();
            int copies = 0;
            const auto copyOne = [&] {
                QString key = QStringLiteral("\\Work");
                copies += Modulo1::CopySmsPhoneToDisk(1, key) ? 1 : 0;
            };
            QCOMPARE(SmsDrop::Drop(QStringLiteral("\\in"), rows, QStringLiteral("\\Work"), QStringLiteral("SMS_ARC"), copyOne),
                     SmsDrop::Result::Done);
            const qint64 probes = FileProbes::count() - before;
            QCOMPARE(copies, n);
            // The k-th moved message came after k - 1 moves and k - 1 copies.
            for (const int k : {1, 2, n / 2, n}) {
                QCOMPARE(DiskArchive.element(k)->File, QStringLiteral("\\Work\\Office (%1).smi").arg(n + 2 * k - 1));
                QCOMPARE(DiskArchive.element(n + k)->File, QStringLiteral("\\Work\\Office (%1).smi").arg(n + 2 * k));
            }
            QVERIFY(!exists(QStringLiteral("\\in\\Office (1).smi")));
            QVERIFY(exists(QStringLiteral("\\Work\\Office (%1).smi").arg(3 * n)));
            QVERIFY(!exists(QStringLiteral("\\Work\\Office (%1).smi").arg(3 * n + 1)));
            perMessage << double(probes) / (2 * n);
            qInfo("%d messages moved and %d copied: %lld looks at the disk, %.2f a message", n, n,
                  static_cast<long long>(probes), perMessage.last());
        }
        // Flat: the same per message within a small margin for the one look
        // through the folder's names that starts a series.
        QVERIFY2(perMessage.at(1) <= perMessage.at(0) * 1.1,
                 qPrintable(QStringLiteral("%1 looks a message at 300, %2 at 3000").arg(perMessage.at(0)).arg(perMessage.at(1))));
    }
};

QTEST_GUILESS_MAIN(tst_archive_name_series)
#include "tst_archive_name_series.moc"
