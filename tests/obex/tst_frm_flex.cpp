// The FlexMemory window with the explorer control from the library of this
// build, on the simulated phone's file system: loading the root, each file
// and folder action answered as the window answers it, the free-space
// panel and its texts, the control's size rule, the first window after a
// connect opened from the main window, and pictures of the window
// (MARENTIX_SCREENSHOTS names a folder to write them to).

#include "main_window_events.h"
#include "obex_fixture.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_watchdog.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "link/ui/frm_wait.h"
#include "obex/flex_texts.h"
#include "obex/obex_exchange.h"
#include "obex/obex_state.h"
#include "obex/ui/frm_flex.h"
#include "platform/com_ports.h"
#include "platform/control_library.h"
#include "platform/settings_store.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/main_window_rules.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "test_support.h"

#include <QAbstractItemModel>
#include <QToolBar>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QTest>

using LinkFixture::Kind;
using ObexFixture::ModelPhoneOnLink;

namespace {

// A window on a connected phone of `profile`, loaded.
struct Flex
{
    Flex(int model, const QString &profile) : link((ObexFixture::reset(model), Kind::Serial), profile)
    {
        ControlLibrary::setDefaultServerPathForTests(TestSupport::buildFile(QStringLiteral("src/libbrunvex.so")));
        TempFolder = temp.path() + u'/';
        opened = link.open();
        ObexFixture::scaleWaits(0.05, link.obex);
        Connected = true;
        window = new frmFlex;
        window->resize(720, 460);
        window->Form_Load();
    }
    ~Flex() { delete window; }

    // The folders under the tree's root node, and the names of the list's rows.
    QStringList rootFolders() const
    {
        QStringList out;
        const QTreeWidget *tree = window->BV->widget()->findChild<QTreeWidget *>();
        const QTreeWidgetItem *root = tree && tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
        for (int i = 0; root && i < root->childCount(); ++i)
            out << root->child(i)->text(0);
        return out;
    }
    QStringList rows() const
    {
        QStringList out;
        const auto *view = window->BV->widget()->findChild<QAbstractItemView *>(QStringLiteral("ListFileReport"));
        for (int r = 0; view && r < view->model()->rowCount(); ++r)
            out << view->model()->index(r, 0).data().toString();
        return out;
    }

    // The window shown on the phone's "/Pictures", as a user opens it: true
    // once it shows the folder.
    bool showPictures()
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        QString pictures = QStringLiteral("/Pictures");
        window->BV->ChangeDir(pictures);
        return list() != nullptr;
    }
    QAbstractItemView *list() const
    {
        return window->BV->widget()->findChild<QAbstractItemView *>(QStringLiteral("ListFileReport"));
    }
    // A click on the list's row of `name`; false when there is none.
    bool clickRow(const QString &name)
    {
        const int row = int(rows().indexOf(name));
        if (row < 0)
            return false;
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(list()->model()->index(row, 0)).center());
        return true;
    }
    // A click on the control's toolbar button `key`; false when it is not
    // there or not enabled.
    bool clickButton(const char *key)
    {
        const auto *toolbar = window->BV->widget()->findChild<QToolBar *>(QStringLiteral("TB"));
        const auto *action = toolbar ? toolbar->findChild<QAction *>(QLatin1String(key)) : nullptr;
        QWidget *button = action ? toolbar->widgetForAction(const_cast<QAction *>(action)) : nullptr;
        if (!button || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    QString fileAction(const QString &action, const QString &folder, const QString &name, QString cacheFile = QString(),
                       bool cacheOk = false)
    {
        QString a = action, id = QStringLiteral("F1"), f = folder, n = name;
        window->BV_FileAction(a, id, f, n, cacheFile, cacheOk);
        return a;
    }
    void folderAction(const QString &action, const QString &path)
    {
        QString a = action, id = QStringLiteral("D1"), p = path;
        window->BV_FolderAction(a, id, p);
    }

    QTemporaryDir temp;
    ModelPhoneOnLink link;
    bool opened = false;
    Prompts::ScriptedPrompts prompts;
    frmFlex *window = nullptr;
};

QString writeLocal(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}

// What the desktop is asked to open through the control, and whether the
// file was there when it was asked.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    DesktopRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~DesktopRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
    QList<QByteArray> contents;
public slots:
    void open(const QUrl &url)
    {
        opened << url.toLocalFile();
        QFile file(url.toLocalFile());
        contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>"));
    }
};

} // namespace

class tst_frm_flex : public QObject
{
    Q_OBJECT

private slots:
    void init() { LangBase = 1001; }
    void spaceTexts_data();
    void spaceTexts();
    void chooserFilters();
    void loadShowsRootAndSpace();
    void openCachedFileWithoutTransfer();
    void readIntoCache();
    void readToKeepsChosenFileOnFailure();
    void readToKeepsChosenFileWhenTheCopyFails();
    void controlThatCannotLoadIsExplained();
    void failedReadsAreTold();
    void openWithANameLongerThanALocalOne_data();
    void openWithANameLongerThanALocalOne();
    void writeUploadsOrRefuses();
    void deleteFile();
    void rename();
    void dropOfThreeWithOneFailing();
    void namesTooLongForThePhoneAreTold();
    void folderActions();
    void controlSizeRule();
    void firstWindowAfterConnectingIsUsable();
    void screenshots();
};

void tst_frm_flex::spaceTexts_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<QString>("panel");
    QTest::newRow("2 MB total, 300 KB free") << qint64(2097152) << qint64(307200) << "Space available: 0.3 MB / 2.0 MB";
    QTest::newRow("600 KB total") << qint64(614400) << qint64(204800) << "Space available: 200 KB / 600 KB";
    QTest::newRow("500 bytes free") << qint64(614400) << qint64(500) << "Space available: <1 KB / 600 KB";
    QTest::newRow("3 GiB") << qint64(3221225472) << qint64(1610612736) << "Space available: 1536.0 MB / 3072.0 MB";
}

void tst_frm_flex::spaceTexts()
{
    QFETCH(qint64, total);
    QFETCH(qint64, free);
    QFETCH(QString, panel);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(FlexTexts::SpacePanel(total, free), panel);
    QCOMPARE(FlexTexts::UploadSizeText(1023), QStringLiteral("(1023 Byte)"));
    QCOMPARE(FlexTexts::UploadSizeText(1536), QStringLiteral("(2 KByte)"));
}

void tst_frm_flex::chooserFilters()
{
    QCOMPARE(FlexTexts::ChooserFilter(Txt(906)), QStringLiteral("All files (*)"));
    QCOMPARE(FlexTexts::SaveFilter(Txt(906), QStringLiteral("Logo.bmp")), QStringLiteral("All files (*.bmp)"));
    QCOMPARE(FlexTexts::SaveFilter(Txt(906), QStringLiteral("README")), QStringLiteral("All files (*)"));
    QCOMPARE(FlexTexts::LocalNameOf(QStringLiteral("../a\\b\x01")), QStringLiteral(".._a_b_"));
}

void tst_frm_flex::loadShowsRootAndSpace()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    QVERIFY2(flex.window->BV, qPrintable(flex.window->controlError));
    QVERIFY(flex.window->isEnabled());
    QCOMPARE(WaitOwner, 11);
    const QStringList rows = flex.rootFolders();
    for (const char *name : {"Pictures", "Data", "Sounds", "sms"})
        QVERIFY2(rows.contains(QLatin1String(name)), qPrintable(rows.join(u',')));
    QVERIFY(!rows.contains(QStringLiteral("telecom")));
    QVERIFY(flex.rows().isEmpty()); // no files in the root
    QVERIFY(flex.window->SBPanel1->text().startsWith(QStringLiteral("Space available: ")));
    QCOMPARE(flex.window->windowTitle(), AppNames.value(11) + QStringLiteral(" - Flexmemory"));
    // The title says whose files the window shows and where: never the
    // folder's path alone ("/" at the root).
    flex.window->Timer1_Timer();
    QCOMPARE(flex.window->windowTitle(), AppNames.value(11) + QStringLiteral(" - Flexmemory: /"));
    flex.window->close();
    QCOMPARE(WaitOwner, 0);
    flex.window = nullptr; // deleted on close
}

void tst_frm_flex::openCachedFileWithoutTransfer()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    const QString cache = writeLocal(flex.temp, QStringLiteral("cached.bmp"), "BM");
    flex.link.obex.clearReceived();
    const int before = flex.link.phone.receivedBytes().size();
    flex.fileAction(QStringLiteral("FILE_OPEN"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"), cache, true);
    QCOMPARE(flex.window->lastAnswer.action, QStringLiteral("FILE_OPEN"));
    QCOMPARE(flex.window->lastAnswer.managed, false);
    QCOMPARE(flex.window->lastAnswer.result, QVariant(true));
    // Only the free-space refresh went to the phone.
    for (const QByteArray &request : flex.link.obex.requests())
        QVERIFY(quint8(request.at(0)) != 0x83 || request.contains(char(0x32)));
    Q_UNUSED(before);
}

void tst_frm_flex::readIntoCache()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    const QString cache = flex.temp.filePath(QStringLiteral("logo-cache.bmp"));
    flex.fileAction(QStringLiteral("FILE_READ"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"), cache, false);
    QCOMPARE(flex.window->lastAnswer.result, QVariant(true));
    QCOMPARE(flex.window->lastAnswer.managed, true);
    QFile file(cache);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), flex.link.obex.files().fileData(QStringLiteral("Pictures/Logo.bmp")));
    QVERIFY(ObexFixture::logText().contains(
        QStringLiteral("*** BV_FileAction(\"FILE_READ\", F1, /Pictures/, Logo.bmp, %1, False)").arg(cache)));
}

void tst_frm_flex::readToKeepsChosenFileOnFailure()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    const QString chosen = writeLocal(flex.temp, QStringLiteral("mine.bmp"), "the user's own file");
    const QString cache = flex.temp.filePath(QStringLiteral("c.bmp"));
    flex.prompts.paths << chosen;
    flex.fileAction(QStringLiteral("FILE_READTO"), QStringLiteral("/Pictures/"), QStringLiteral("Gone.bmp"), cache, false);
    QCOMPARE(flex.window->lastAnswer.result, QVariant(false));
    QVERIFY(flex.prompts.messages().contains(QStringLiteral("Error")));
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the user's own file"));
    // And one that exists lands in the chosen file.
    flex.prompts.paths << chosen;
    flex.fileAction(QStringLiteral("FILE_READTO"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"), cache, false);
    QCOMPARE(flex.window->lastAnswer.result, QVariant(true));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), flex.link.obex.files().fileData(QStringLiteral("Pictures/Logo.bmp")));
}

void tst_frm_flex::readToKeepsChosenFileWhenTheCopyFails()
{
    // The file came whole, but its copy into the chosen file fails (here the
    // cache the control names cannot be read): the user's file stays as it
    // was, and the failure is told.
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    const QString chosen = writeLocal(flex.temp, QStringLiteral("mine.bmp"), "the user's own file");
    const QString unreadable = flex.temp.filePath(QStringLiteral("cache-folder"));
    QVERIFY(QDir().mkpath(unreadable + QStringLiteral("/x")));
    flex.prompts.paths << chosen;
    flex.fileAction(QStringLiteral("FILE_READTO"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"), unreadable, true);
    QCOMPARE(flex.window->lastAnswer.result, QVariant(false));
    QVERIFY(flex.prompts.messages().contains(QStringLiteral("Error")));
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the user's own file"));
}

void tst_frm_flex::controlThatCannotLoadIsExplained()
{
    ObexFixture::reset(11);
    Prompts::ScriptedPrompts prompts;
    // No control registered, and none where the program looks for it.
    const QString registered = ControlLibrary::Registered(QString::fromLatin1(Brunvex::ProgID)).server;
    if (!registered.isEmpty())
        QVERIFY(ControlLibrary::UnregisterServer(registered));
    ControlLibrary::setDefaultServerPathForTests(QStringLiteral("/nonexistent/libbrunvex.so"));
    auto *window = new frmFlex;
    QVERIFY(!window->BV);
    QVERIFY(!window->controlError.isEmpty());
    window->Form_Load();
    QCOMPARE(prompts.messages(), QStringList{QStringLiteral("The file explorer could not be loaded:\n") + window->controlError});
    QCOMPARE(prompts.shown.first().icon, Prompts::Icon::Critical);
    delete window;
}

void tst_frm_flex::failedReadsAreTold()
{
    // The phone falls silent: a refresh of the folder and the opening of a
    // file, each asked with the control's own buttons, end with a message.
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    ObexExchange::setWaitScaleForTests(0.05);
    QVERIFY(flex.showPictures());
    flex.link.phone.setSilent(true);
    flex.prompts.shown.clear();
    QVERIFY(flex.clickButton("pRefresh"));
    QCOMPARE(flex.prompts.messages(), QStringList{QStringLiteral("The folder's contents could not be read from the phone.")});
    flex.prompts.shown.clear();
    QVERIFY(flex.clickRow(QStringLiteral("Logo.bmp")));
    QVERIFY(flex.clickButton("pOpenFile"));
    QCOMPARE(flex.prompts.messages(), QStringList{QStringLiteral("The file could not be read from the phone.")});
    QCOMPARE(flex.window->lastAnswer.result, QVariant(false));
    ObexExchange::setWaitScaleForTests(1);
}

void tst_frm_flex::openWithANameLongerThanALocalOne_data()
{
    QTest::addColumn<bool>("copyWritable");
    QTest::newRow("the copy's name cut to what a local name holds, its extension kept") << true;
    QTest::newRow("a copy that cannot be written: told, nothing opened") << false;
}

void tst_frm_flex::openWithANameLongerThanALocalOne()
{
    // A phone file whose name of 104 characters takes 304 octets of UTF-8,
    // opened with the control's own button: the local copy it opens is
    // named within the 255 octets a local name holds.
    QFETCH(bool, copyWritable);
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    DesktopRecorder desktop;
    const QString longName = QString(100, QChar(0x20AC)) + QStringLiteral(".jpg");
    const QString copyName = QString(83, QChar(0x20AC)) + QStringLiteral(".jpg"); // 253 octets
    const QByteArray data("a picture from the phone");
    PhoneSim::PhoneFileSystem &fs = flex.link.obex.files();
    QVERIFY(fs.addFile(fs.find({QStringLiteral("Pictures")}), longName, data));
    const QString copy = TempFolder + copyName;
    if (!copyWritable)
        QVERIFY(QDir().mkpath(copy + QStringLiteral("/in the way")));

    QVERIFY(flex.showPictures());
    QVERIFY(flex.clickRow(longName));
    flex.prompts.shown.clear();
    QVERIFY(flex.clickButton("pOpenFile"));

    QCOMPARE(flex.window->lastAnswer.result, QVariant(true)); // the file came whole
    if (copyWritable) {
        QVERIFY(flex.prompts.shown.isEmpty());
        QCOMPARE(desktop.opened, QStringList{copy});
        QCOMPARE(desktop.contents, QList<QByteArray>{data});
    } else {
        QCOMPARE(flex.prompts.messages(),
                 QStringList{QStringLiteral("The file %1 was not opened: its copy could not be written in the folder %2.")
                                 .arg(longName, TempFolder)});
        QCOMPARE(flex.prompts.shown.first().icon, Prompts::Icon::Critical);
        QVERIFY(desktop.opened.isEmpty());
    }
}

void tst_frm_flex::writeUploadsOrRefuses()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    const QByteArray data(3000, 'u');
    const QString local = writeLocal(flex.temp, QStringLiteral("upload.bin"), data);
    // Cancelled at the question: nothing sent, no answer.
    flex.prompts.paths << local;
    flex.prompts.answers << Prompts::Cancel;
    const int answersBefore = flex.window->answers;
    flex.fileAction(QStringLiteral("FILE_WRITE"), QStringLiteral("/Pictures"), QString());
    QCOMPARE(flex.window->answers, answersBefore);
    QVERIFY(flex.link.obex.files().fileData(QStringLiteral("Pictures/upload.bin")).isEmpty());
    QVERIFY(flex.prompts.shown.last().text.contains(QStringLiteral("(3 KByte)")));
    QVERIFY(flex.prompts.shown.last().text.contains(local));
    // Confirmed: uploaded.
    flex.prompts.paths << local;
    flex.prompts.answers << Prompts::Ok;
    flex.fileAction(QStringLiteral("FILE_WRITE"), QStringLiteral("/Pictures"), QString());
    QCOMPARE(flex.window->lastAnswer.result, QVariant(true));
    QCOMPARE(flex.link.obex.files().fileData(QStringLiteral("Pictures/upload.bin")), data);
    // Too large for the free space: refused before any transfer.
    flex.link.obex.files().setCapacity(flex.link.obex.files().used() + 100);
    flex.prompts.paths << local;
    const int answersNow = flex.window->answers;
    flex.link.obex.clearReceived();
    flex.fileAction(QStringLiteral("FILE_WRITE"), QStringLiteral("/Data"), QString());
    QCOMPARE(flex.window->answers, answersNow);
    QCOMPARE(flex.prompts.shown.last().icon, Prompts::Icon::Warning);
    QVERIFY(flex.prompts.shown.last().text.startsWith(QStringLiteral("Not enough free space for file:\n") + local));
    QVERIFY(flex.link.obex.files().fileData(QStringLiteral("Data/upload.bin")).isEmpty());
}

void tst_frm_flex::deleteFile()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    flex.prompts.answers << Prompts::Cancel;
    flex.fileAction(QStringLiteral("FILE_DEL"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"));
    QVERIFY(!flex.link.obex.files().fileData(QStringLiteral("Pictures/Logo.bmp")).isEmpty());
    QCOMPARE(flex.prompts.shown.last().text, QStringLiteral("Delete file:\n/Pictures/Logo.bmp\n\nfrom FlexMemory?"));
    flex.prompts.answers << Prompts::Ok;
    flex.fileAction(QStringLiteral("FILE_DEL"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"));
    QCOMPARE(flex.window->lastAnswer.result, QVariant(true));
    QVERIFY(flex.link.obex.files().fileData(QStringLiteral("Pictures/Logo.bmp")).isEmpty());
    flex.prompts.answers << Prompts::Ok;
    flex.fileAction(QStringLiteral("FILE_DEL"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"));
    QCOMPARE(flex.window->lastAnswer.result, QVariant(false));
    QCOMPARE(flex.prompts.shown.last().text, QStringLiteral("Error"));
}

void tst_frm_flex::rename()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    const int before = flex.window->answers;
    // The same name or nothing: no call-back.
    flex.prompts.inputs << QStringLiteral("Logo.bmp") << QString();
    flex.fileAction(QStringLiteral("FILE_RENAME"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"));
    flex.fileAction(QStringLiteral("FILE_RENAME"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"));
    QCOMPARE(flex.window->answers, before);
    flex.prompts.inputs << QStringLiteral("Renamed.bmp");
    flex.fileAction(QStringLiteral("FILE_RENAME"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"));
    QCOMPARE(flex.window->lastAnswer.result, QVariant(QStringLiteral("Renamed.bmp")));
    QVERIFY(!flex.link.obex.files().fileData(QStringLiteral("Pictures/Renamed.bmp")).isEmpty());
    // Refused (the name exists): the entry keeps its name.
    flex.prompts.inputs << QStringLiteral("Sunset.bmp");
    flex.fileAction(QStringLiteral("FILE_RENAME"), QStringLiteral("/Pictures/"), QStringLiteral("Renamed.bmp"));
    QCOMPARE(flex.window->lastAnswer.result, QVariant(QString()));
    QCOMPARE(flex.prompts.shown.last().text, QStringLiteral("Error"));
}

void tst_frm_flex::dropOfThreeWithOneFailing()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    QStringList files{writeLocal(flex.temp, QStringLiteral("one.txt"), "1"), flex.temp.filePath(QStringLiteral("missing.txt")),
                      writeLocal(flex.temp, QStringLiteral("three.txt"), "333")};
    QString key = QStringLiteral("ROOT**Data"), path = QStringLiteral("/Data");
    flex.window->BV_FilePut(key, path, files);
    QCOMPARE(flex.window->lastAnswer.action, QStringLiteral("FILE_PUT"));
    QCOMPARE(flex.window->lastAnswer.id, key);
    QCOMPARE(flex.window->lastAnswer.result, QVariant(QStringLiteral("2/3")));
    QCOMPARE(flex.link.obex.files().fileData(QStringLiteral("Data/three.txt")), QByteArray("333"));
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("*** BV_FilePut(\"/Data\", [3 file])")));
}

void tst_frm_flex::namesTooLongForThePhoneAreTold()
{
    // The C60 takes packets of 474 bytes: a name of 240 characters fits no
    // request of its (in UTF-16 it is 482 bytes with its terminator).
    Flex flex(14, QStringLiteral("c60"));
    QVERIFY(flex.opened);
    const QString longName = QStringLiteral("n").repeated(236) + QStringLiteral(".txt");
    const QString tooLong = QStringLiteral("The name %1 is too long for the phone: nothing was sent.");

    // A drop of three: one is sent, one has a name too long, one cannot be read.
    QStringList files{writeLocal(flex.temp, QStringLiteral("one.txt"), "1"), writeLocal(flex.temp, longName, "22"),
                      flex.temp.filePath(QStringLiteral("missing.txt"))};
    QString key = QStringLiteral("ROOT**Misc"), path = QStringLiteral("/Misc");
    flex.window->BV_FilePut(key, path, files);
    QCOMPARE(flex.window->lastAnswer.result, QVariant(QStringLiteral("1/3")));
    QCOMPARE(flex.link.obex.files().fileData(QStringLiteral("Misc/one.txt")), QByteArray("1"));
    QCOMPARE(flex.prompts.messages().last(), tooLong.arg(longName) + QStringLiteral("\nError"));
    QVERIFY(flex.link.obex.files().entries(QStringLiteral("Misc")).filter(QStringLiteral("nnnn")).isEmpty());

    // The missing file alone: the general failure, not the name of the one before.
    files = QStringList{flex.temp.filePath(QStringLiteral("missing.txt"))};
    flex.window->BV_FilePut(key, path, files);
    QCOMPARE(flex.prompts.messages().last(), QStringLiteral("Error"));

    // A new folder and a rename with such a name.
    flex.prompts.inputs << longName;
    flex.folderAction(QStringLiteral("DIR_NEW"), QStringLiteral("/Misc"));
    QCOMPARE(flex.prompts.messages().last(), tooLong.arg(longName));
    flex.prompts.inputs << longName;
    flex.fileAction(QStringLiteral("FILE_RENAME"), QStringLiteral("/Misc/"), QStringLiteral("one.txt"));
    QCOMPARE(flex.window->lastAnswer.result, QVariant(QString()));
    QCOMPARE(flex.prompts.messages().last(), tooLong.arg(longName));
    QCOMPARE(flex.link.obex.files().fileData(QStringLiteral("Misc/one.txt")), QByteArray("1"));
    QVERIFY(flex.window->isEnabled());
}

void tst_frm_flex::folderActions()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    flex.prompts.inputs << QStringLiteral("Nuova");
    flex.folderAction(QStringLiteral("DIR_NEW"), QStringLiteral("/Data"));
    QCOMPARE(flex.window->lastAnswer.result, QVariant(QStringLiteral("/Data/Nuova")));
    QVERIFY(flex.link.obex.files().find({"Data", "Nuova"}));
    QCOMPARE(flex.prompts.shown.last().text, QStringLiteral("New folder in: /Data"));
    flex.prompts.answers << Prompts::Ok;
    flex.folderAction(QStringLiteral("DIR_DEL"), QStringLiteral("/Data/Nuova"));
    QCOMPARE(flex.window->lastAnswer.result, QVariant(true));
    QVERIFY(!flex.link.obex.files().find({"Data", "Nuova"}));
    flex.folderAction(QStringLiteral("DIR_DEL_DENY"), QStringLiteral("/Pictures"));
    QCOMPARE(flex.prompts.shown.last().icon, Prompts::Icon::Information);
    QVERIFY(flex.prompts.shown.last().text.startsWith(QStringLiteral("Unable to delete folder:\n/Pictures\n\n")));
    QVERIFY(flex.window->isEnabled());
    // Opening a folder the control goes to by itself gives the window back.
    QString path = QStringLiteral("/Sounds");
    flex.window->BV->ChangeDir(path);
    QVERIFY(flex.window->isEnabled());
    QCOMPARE(flex.rows(), QStringList{"Ring1.mid"});
}

void tst_frm_flex::controlSizeRule()
{
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    QWidget *control = flex.window->BV->widget();
    flex.window->resize(700, 400);
    const int bar = flex.window->SB->height();
    QCOMPARE(control->geometry(), QRect(7, 7, 700 - 14, 400 - bar - 14));
    QCOMPARE(flex.window->SB->geometry().bottom(), 399);
    // 7000 x 4000 twips exactly: the control keeps its size.
    flex.window->resize(7000 / 15, 4000 / 15);
    QCOMPARE(control->geometry(), QRect(7, 7, 700 - 14, 400 - bar - 14));
    flex.window->resize(7000 / 15 + 1, 4000 / 15 + 1);
    QCOMPARE(control->geometry(), QRect(7, 7, 7000 / 15 + 1 - 14, 4000 / 15 + 1 - bar - 14));
}

void tst_frm_flex::firstWindowAfterConnectingIsUsable()
{
    // The first window after connecting enters OBEX mode, which takes long
    // enough for the wait window to offer Cancel; when it closes, the window
    // takes the focus back, and its listing then moves the focus into the
    // folder tree. None of that may leave a part of the window disabled.
    TestSupport::freshMainWindowState();
    ObexFixture::reset(22);
    ControlLibrary::setDefaultServerPathForTests(TestSupport::buildFile(QStringLiteral("src/libbrunvex.so")));
    Shell::InstallServices();
    InstallWaitWindow();
    ConnectHandshake::setStepIntervalMsForTests(30);
    Watchdog::setTickMsForTests(50);
    QTemporaryDir temp;
    TempFolder = temp.path() + u'/';
    Prompts::ScriptedPrompts prompts;
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
    frmMain *w = TestSupport::showMainWindow(22);
    constexpr int ComNumber = 3;
    ComPorts::setDevicePath(ComNumber, link.pty->slavePath());
    Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("Porta"), QString::number(ComNumber));
    w->Inizializza();
    w->Connetti();
    QVERIFY(QTest::qWaitFor([w] { return !w->TimerEcho->isActive() && !w->TimerGetT->isActive() && !HandshakeBusy; }, 20000));
    QVERIFY(Connected);

    TestSupport::clickNode(w, QStringLiteral("FLEX"));
    frmFlex *flex = Forms::slot<frmFlex>().data();
    QVERIFY(flex);
    auto *tree = flex->BV->widget()->findChild<QTreeWidget *>();
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->childCount(), 1); // the listing is shown: the S65's root holds "Data"
    // Usable at once: the window and every part of it that is not disabled
    // on purpose (the control's buttons for a file when none is chosen).
    QVERIFY(flex->isEnabled());
    QStringList disabled;
    for (QWidget *part : flex->findChildren<QWidget *>())
        if (part->isVisibleTo(flex) && part->isEnabled() != part->isEnabledTo(flex))
            disabled << part->objectName() + u' ' + QString::fromLatin1(part->metaObject()->className());
    QVERIFY2(disabled.isEmpty(), qPrintable(disabled.join(QStringLiteral(", "))));
    // A click on a folder opens it.
    QTreeWidgetItem *data = root->child(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(data).center());
    QTRY_VERIFY(data->childCount() >= 1);
    QVERIFY(flex->isEnabled() && tree->isEnabled());
    flex->close();
    delete w;
}

void tst_frm_flex::screenshots()
{
    const QString folder = qEnvironmentVariable("MARENTIX_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("MARENTIX_SCREENSHOTS is not set");
    const struct { int model; const char *profile; const char *path; } phones[] = {
        {11, "s55", "/Pictures"}, {22, "s65", "/Data/Pictures"}};
    for (const auto &phone : phones) {
        for (const int lang : {1001, 1}) {
            LangBase = lang;
            Flex flex(phone.model, QString::fromLatin1(phone.profile));
            QVERIFY(flex.opened);
            QVERIFY2(flex.window->BV, qPrintable(flex.window->controlError));
            flex.window->show();
            QString path = QString::fromLatin1(phone.path);
            flex.window->BV->ChangeDir(path);
            QTest::qWait(100);
            const QString file = QStringLiteral("%1/flex-%2-%3.png").arg(folder, QString::fromLatin1(phone.profile),
                                                                         lang == 1 ? QStringLiteral("it") : QStringLiteral("en"));
            QVERIFY(flex.window->grab().save(file));
        }
    }
    // A download from a phone that has fallen silent: after a moment the
    // wait window offers Cancel.
    LangBase = 1001;
    InstallWaitWindow();
    Flex flex(11, QStringLiteral("s55"));
    QVERIFY(flex.opened);
    flex.window->show();
    flex.link.phone.setSilent(true);
    QPixmap shot;
    QTimer::singleShot(ObexExchange::OfferCancelAfterMs + 400, [&] {
        if (frmWait *wait = CurrentWaitWindow()) {
            shot = wait->grab();
            TestSupport::giveCancel(wait);
        }
    });
    flex.fileAction(QStringLiteral("FILE_OPEN"), QStringLiteral("/Pictures/"), QStringLiteral("Logo.bmp"),
                    flex.temp.filePath(QStringLiteral("logo-cache.bmp")), false);
    QVERIFY(!shot.isNull());
    QVERIFY(shot.save(folder + QStringLiteral("/flex-wait-cancel-en.png")));
    WaitDisplay::install(nullptr);
}

QTEST_MAIN(tst_frm_flex)
#include "tst_frm_flex.moc"
#include "user_clicks.h"
