// The simulated phone's OBEX side checked by a client no one here wrote:
// Debian's obexftp, which speaks to phones of this family over a serial
// cable. It switches a Siemens phone to the maker's framed protocol
// (AT^SBFB=1) and speaks OBEX in frames. The phone is the standalone one
// the interoperability checks use (phonesim --pty --baud 115200, a program
// of its own): on every model whose phone takes the framed protocol,
// obexftp lists the root, puts a file into the picture folder, lists it,
// gets a picture, deletes the file it put and lists again, and every
// result is compared with the model's file system. Skipped when obexftp is
// not installed.
//
// obexftp's own limits, as the wire shows them (strace of obexftp against
// this phone):
//   - it writes a packet longer than one frame as a block that holds all of
//     it, then writes the packet's tail again and again, one byte shorter
//     each time, in blocks of their own ("1a 10 00 04 ...", "10 00 04 ...",
//     ...): the phone takes the first block and drops the others, as a
//     block carries exactly one packet;
//   - it reads each response with one read of at most 500 bytes and gives
//     up when that read does not hold the whole framed response: it needs a
//     phone whose cable hands over a response in one burst (as the
//     simulated phone does for framed responses), and responses that fit
//     500 bytes (the framed protocol's packets are at most 255);
//   - it speaks only the framed protocol to a Siemens phone: the C60, MC60,
//     C62 and CF62, which switch to OBEX with AT^SQWE=3 only, are out of
//     its reach (it asks AT^SBFB=? and AT^SBFB=1, gets ERROR, and stops).

#include "obex_fixture.h"

#include "link/at_link.h"
#include "link/link_state.h"
#include "obex/file_operations.h"
#include "obex/folder_listing.h"
#include "obex/obex_session.h"
#include "phonesim/client_programs.h"
#include "phonesim/model_profile.h"
#include "phonesim/phone_file_system.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1; // -1: did not end
    QByteArray out;
};

// One obexftp run on `device` with `args`, the event loop running meanwhile
// so that a phone in this process answers.
Run obexftp(const QString &device, const QStringList &args, const QString &folder)
{
    QProcess client;
    client.setWorkingDirectory(folder);
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.start(QStringLiteral("obexftp"), QStringList{QStringLiteral("-t"), device} + args);
    Run run;
    if (!client.waitForStarted(5000))
        return run;
    if (!QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 60000)) {
        client.kill();
        client.waitForFinished(2000);
        return run;
    }
    run.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    run.out = client.readAllStandardOutput();
    const QByteArray said = client.readAllStandardError();
    if (said.contains("failed"))
        qWarning().noquote() << "obexftp" << args << "said:" << said;
    return run;
}

QStringList namesOf(const QByteArray &document)
{
    FolderListing listing;
    ModuloMMC::ParseFolderListing(document, listing);
    QStringList names;
    for (int i = 0; i < listing.count(); ++i)
        names << listing.at(FolderListing::Name, i) + (listing.at(FolderListing::Kind, i) == u"D" ? QStringLiteral("/") : QString());
    return names;
}

// The listings obexftp printed, one document each.
QList<QByteArray> documentsOf(const QByteArray &out)
{
    QList<QByteArray> documents;
    for (qsizetype at = out.indexOf("<?xml"); at >= 0;) {
        const qsizetype next = out.indexOf("<?xml", at + 1);
        documents << out.mid(at, next < 0 ? -1 : next - at);
        at = next;
    }
    return documents;
}

} // namespace

class tst_obexftp_client : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standalonePhone_data();
    void standalonePhone();
    void programUploadReadBack();
};

void tst_obexftp_client::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("obexftp")).isEmpty())
        QSKIP("obexftp is not installed");
}

void tst_obexftp_client::standalonePhone_data()
{
    QTest::addColumn<QString>("model");
    for (const char *model : {"s55", "sl55", "m55", "a65", "c65", "cx65", "m65", "s65", "sl65"})
        QTest::newRow(model) << QString::fromLatin1(model);
}

void tst_obexftp_client::standalonePhone()
{
    QFETCH(QString, model);
    // The model's own file system, as the phone starts with it.
    const PhoneSim::ModelProfile profile = PhoneSim::ModelProfile::builtIn(model);
    PhoneSim::PhoneFileSystem files;
    QVERIFY(files.loadBuiltIn(QString::fromUtf8(profile.value("filesystem")), QDateTime::currentDateTime()));
    const QString pictures = files.find({QStringLiteral("Data"), QStringLiteral("Pictures")}) ? QStringLiteral("Data/Pictures")
                                                                                             : QStringLiteral("Pictures");
    QStringList root = files.entries(QString());
    root.removeAll(QStringLiteral("telecom/"));
    QStringList picturesBefore = files.entries(pictures);
    const QString picture = picturesBefore.filter(QStringLiteral(".bmp")).value(0);
    QVERIFY(!picture.isEmpty());

    PhoneSimClients::SimulatedPhone phone;
    const QString device = phone.start({QStringLiteral("--model"), model, QStringLiteral("--pty"), QStringLiteral("--baud"),
                                        QStringLiteral("115200"), QStringLiteral("--delay-ms"), QStringLiteral("40")});
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QByteArray melody;
    for (int i = 0; i < 2500; ++i)
        melody.append(char(i * 7));
    QFile local(work.filePath(QStringLiteral("Tune.mid")));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write(melody);
    local.close();

    // In one session: the root's listing, a put, the folder's listing, a get,
    // a delete, the folder's listing again.
    const Run run = obexftp(device,
                            {QStringLiteral("-l"), QStringLiteral("-c"), pictures, QStringLiteral("-p"), QStringLiteral("Tune.mid"),
                             QStringLiteral("-l"), QStringLiteral("-g"), picture, QStringLiteral("-k"), QStringLiteral("Tune.mid"),
                             QStringLiteral("-l")},
                            work.path());
    QVERIFY(run.exitCode >= 0); // obexftp ends with 255 after a listing it printed whole
    const QList<QByteArray> documents = documentsOf(run.out);
    QCOMPARE(documents.size(), 3);
    QCOMPARE(namesOf(documents.at(0)), root);
    QStringList withTune = picturesBefore;
    withTune << QStringLiteral("Tune.mid");
    QCOMPARE(namesOf(documents.at(1)), withTune);
    QVERIFY(documents.at(1).contains("name=\"Tune.mid\" size=\"2500\""));
    QFile fetched(work.filePath(picture));
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    QCOMPARE(fetched.readAll(), files.fileData(pictures + u'/' + picture));
    QCOMPARE(namesOf(documents.at(2)), picturesBefore);
}

// What the program uploads, obexftp reads back byte for byte.
void tst_obexftp_client::programUploadReadBack()
{
    ObexFixture::reset(11);
    ObexFixture::ModelPhoneOnLink link(LinkFixture::Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::installServices();
    ObexFixture::scaleWaits(0.05, link.obex);
    QByteArray data;
    for (int i = 0; i < 3000; ++i)
        data.append(char((i * 13) ^ (i >> 8)));
    QVERIFY(ModuloMMC::UploadFile(QStringLiteral("/Pictures/From program.bin"), data));
    ModuloMMC::EsciModoObex();
    Link::PortaChiudi();
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const Run get = obexftp(link.pty->slavePath(),
                            {QStringLiteral("-c"), QStringLiteral("Pictures"), QStringLiteral("-g"), QStringLiteral("From program.bin")},
                            work.path());
    QVERIFY(get.exitCode >= 0);
    QFile fetched(work.filePath(QStringLiteral("From program.bin")));
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    QCOMPARE(fetched.readAll(), data);
}

QTEST_GUILESS_MAIN(tst_obexftp_client)
#include "tst_obexftp_client.moc"
