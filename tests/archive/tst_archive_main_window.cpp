// The archive in the main window: the automatic load at start (the old
// archive converted first), the archive folders in the tree after a load on
// disk and on the phone, the progress shown meanwhile and the window given
// back, and a look at the tree.

#include "archive_fixtures.h"

#include "core/app_settings.h"
#include "core/config_ini.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/app_paths.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_loading.h"
#include "sms/stored_record.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

const QString kNumber = QStringLiteral("+393471234567");


// Gives an empty string both for a key that has no node and for a node at the top level, so a
// comparison with a non-empty key checks at once that the node exists and where it hangs.
QString parentKey(frmMain *w, const QString &key)
{
    QTreeWidgetItem *node = w->nodeOf(key);
    return node && node->parent() ? frmMain::keyOf(node->parent()) : QString();
}

} // namespace

// Each test writes its files and sets the options and PhoneModel before Form_Load(), since the
// result of the automatic load is checked as soon as that call returns.
class tst_archive_main_window : public QObject
{
    Q_OBJECT

private:
    // Set by each test from Forms::instance; cleanup() deletes the form through its slot and
    // clears this pointer, so no test sees the window of the one before.
    frmMain *w = nullptr;

private slots:
    void init()
    {
        // The archive folder is assigned after LoadSettings(), so that the settings just read
        // cannot replace it.
        resetArchiveState();
        Modulo1::LoadSettings();
        AppSettings.SMSArcDir = AppPaths::programFile(QStringLiteral("sms"));
        Connected = false;
    }

    void cleanup()
    {
        // Deleting a null pointer does nothing, so this also holds when a check fails before the
        // window is made.
        delete Forms::slot<frmMain>().data();
        w = nullptr;
    }

    void loadedAtStart()
    {
        writeArchiveFile(QStringLiteral("\\in\\a (1).smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("a"), kNumber)));
        writeArchiveFile(QStringLiteral("\\Work\\2004\\b (1).smo"), singleFile(QStringLiteral("07"), submitPdu(QStringLiteral("b"), kNumber)));
        QFile old(AppPaths::programFile(QStringLiteral("archivio.sms")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        const QString pdu = deliverPdu(QStringLiteral("old"), kNumber);
        // The octet count is half the length of the PDU, which is hex text with two digits to an
        // octet. It is written as a single byte, so the message has to stay short.
        old.write(QByteArrayLiteral("<SMS>") + char(pdu.size() / 2) + char(0) + char(1) + pdu.toLatin1());
        // Closing writes out the buffered bytes before the window reads the file.
        old.close();
        AppSettings.AutoLoadArc = 1;
        PhoneModel = 5;
        w = Forms::instance<frmMain>();
        w->Form_Load();
        QVERIFY(DiskArchiveLoaded);
        // Two files in the tree plus one converted message make three entries.
        QCOMPARE(DiskArchive.UBound(), 3);   // the old archive's message converted first
        QVERIFY(!QFile::exists(AppPaths::programFile(QStringLiteral("archivio.sms"))));
        // A first-level folder hangs under the archive's root node, a deeper one under the folder
        // its own key extends.
        QCOMPARE(parentKey(w, QStringLiteral("\\in")), QStringLiteral("SMS_ARC"));
        QCOMPARE(parentKey(w, QStringLiteral("\\Work\\2004")), QStringLiteral("\\Work"));
        QVERIFY(w->isEnabled());
        QVERIFY(!w->PBarMain->isVisible());
        QCOMPARE(w->sbarPanel(5)->text(), QString());
    }

    void notLoadedWithoutTheOption()
    {
        writeArchiveFile(QStringLiteral("\\in\\a (1).smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("a"), kNumber)));
        AppSettings.AutoLoadArc = 0;
        PhoneModel = 5;
        w = Forms::instance<frmMain>();
        w->Form_Load();
        QVERIFY(!DiskArchiveLoaded);
        QCOMPARE(DiskArchive.UBound(), 0);
        QVERIFY(w->nodeOf(QStringLiteral("\\in")));   // the folders show all the same
    }

    void phoneFoldersAfterTheirLoad()
    {
        PhoneFiles phone;
        phone.addFolder(QStringLiteral("Data/SMS Archive/Inbox"));
        phone.addFolder(QStringLiteral("Data/SMS Archive/Sent"));
        phone.addFolder(QStringLiteral("Data/SMS Archive/Inbox/Family"));
        phone.archiveFolder = QStringLiteral("Data/SMS Archive");
        phone.addFile(QStringLiteral("Data/SMS Archive/Inbox/a (00001).smi"),
                      singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("a"), kNumber)));
        PhoneModel = 22;
        w = Forms::instance<frmMain>();
        w->Form_Load();
        QVERIFY(w->nodeOf(QStringLiteral("SMS_MMC")));
        // Form_Load() ran with Connected false: the phone archive's root is there, its folders
        // come only with LoadFlexArchive().
        QVERIFY(!w->nodeOf(QStringLiteral("Data/SMS Archive/Inbox")));
        Connected = true;
        QVERIFY(Modulo1::LoadFlexArchive());
        QCOMPARE(FlexArchive.UBound(), 1);
        // Phone folders are keyed by their full path with forward slashes, disk folders by a path
        // below the archive root with backslashes.
        QCOMPARE(parentKey(w, QStringLiteral("Data/SMS Archive/Inbox")), QStringLiteral("SMS_MMC"));
        QCOMPARE(parentKey(w, QStringLiteral("Data/SMS Archive/Inbox/Family")), QStringLiteral("Data/SMS Archive/Inbox"));
        // The label is the last level of the path alone, while the tag names the root node the
        // folder belongs to.
        QCOMPARE(w->nodeOf(QStringLiteral("Data/SMS Archive/Sent"))->text(0), QStringLiteral("Sent"));
        QCOMPARE(frmMain::tagOf(w->nodeOf(QStringLiteral("Data/SMS Archive/Sent"))), QStringLiteral("SMS_MMC"));

        // A look at the tree with both archives' folders, in French.
        for (const char *folder : {"/in", "/out", "/Work/2004"})
            QDir().mkpath(AppSettings.SMSArcDir + QLatin1String(folder));
        LangBase = StringTable::BaseOf(StringTable::French);
        w->InitLang();
        w->resize(940, 620);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->D25Tree->expandAll();
        w->Espandi(QStringLiteral("\\Work\\2004"));
        // Runs the event loop briefly so that pending layout and paint work is done before the
        // grab.
        QTest::qWait(50);
        // The picture goes to the folder named in the environment, or to the program folder when
        // the variable is unset or empty.
        QString folder = qEnvironmentVariable("MARENTIX_SHOT_DIR");
        if (folder.isEmpty())
            folder = AppPaths::programFolder();
        const QString file = QDir(folder).filePath(QStringLiteral("archive_tree_s65_fr.png"));
        QVERIFY(w->grab().save(file));
        qInfo("archive tree: %s", qPrintable(file));
        Connected = false;
    }
};

// Widgets need a QApplication, which the guiless main of the other archive tests does not create.
QTEST_MAIN(tst_archive_main_window)
#include "tst_archive_main_window.moc"
