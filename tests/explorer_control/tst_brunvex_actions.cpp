// What the user does with the control and what the host answers: the
// toolbar's actions with their action strings and identifiers, double
// clicks and clicks in the list, files dropped on it, every call-back and
// its effect on entries, cache files and views, opening a file with the
// desktop (through a copy in the temporary folder), the cache files made at
// listing time, the toolbar's own tooltip, and names from the phone that
// must never become local paths. The host answers from a local folder.

#include "brunvex_test.h"

#include <QAbstractItemModel>
#include <QCryptographicHash>
#include <QAction>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QTest>

namespace {

// Stands in for the desktop's handler of local files.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
    QStringList contents;
public slots:
    void open(const QUrl &url)
    {
        opened << url.toLocalFile();
        QFile file(url.toLocalFile());
        contents << (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<none>"));
    }
};

// A host whose FileAction handler assigns to the parameters it is given.
class AssigningHost : public QObject
{
    Q_OBJECT
public:
    QStringList seen;
public slots:
    // The values are noted before they are overwritten, so `seen` holds what the control passed
    // in. A second event then shows whether the assignments of the first one were taken over.
    void BV_FileAction(QString &Action, QString &, QString &, QString &FileName, QString &, bool &CacheOk)
    {
        seen << Action + u' ' + FileName + (CacheOk ? QStringLiteral(" true") : QStringLiteral(" false"));
        CacheOk = true;
        FileName = QStringLiteral("renamed.jpg");
    }
};

QStringList namesOf(const QStringList &rowLines)
{
    QStringList names;
    for (const QString &line : rowLines)
        names << line.section(u'|', 1, 1);
    return names;
}

// Gives the first row with that text, or an empty key when there is none; a selectRow with that
// empty key then fails the QVERIFY around it.
QString keyOf(const FolderHost &host, const QString &name)
{
    for (const QString &line : host.rowLines()) {
        if (line.section(u'|', 1, 1) == name)
            return line.section(u'|', 0, 0);
    }
    return QString();
}

// A missing folder and an empty one both give an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Replaces the content but makes no folders. Unlike makeFile it leaves the file with the current
// time, so a phone file written this way is listed with another date and no longer matches
// ModuloMD5Name. A failed QVERIFY leaves just this helper; the calling test runs on, already
// marked as failed.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The tests share two temporary folders, one as the phone and one for everything local, and init()
// rebuilds both before a test, so tests may change files freely. A typical test makes a host,
// opens a folder, triggers a button and compares the event log. Since the host answers inside the
// event, most effects can be checked directly after trigger(); waits are needed just where windows
// or timers are involved.
class tst_brunvex_actions : public QObject
{
    Q_OBJECT

    QTemporaryDir phone_;
    QTemporaryDir local_;
    DesktopRecorder desktop_;

    QString cache() const { return local_.filePath(QStringLiteral("cache")); }
    QString temp() const { return local_.filePath(QStringLiteral("temp")); }

    // Without a control the host comes back early with BV null, so that a test can report its
    // error text. Otherwise the control is fully set up but has no folder open yet, and nothing
    // has been asked of the host.
    std::unique_ptr<FolderHost> host(Brunvex::VisMode mode = Brunvex::modeTreeList, bool withCache = true)
    {
        auto h = std::make_unique<FolderHost>(phone_.path());
        if (!h->BV)
            return h;
        QString tips = QStringLiteral("Refresh|Reload changed files|New folder|Delete folder||Open file with "
                                      "registered application|Rename file|Delete file|Copy file from Flexmemory "
                                      "to computer|Copy file from computer to Flexmemory");
        QString cols = QStringLiteral("File|Size|Date");
        h->BV->InitLang(tips, cols);
        h->BV->setMode(mode);
        h->BV->setTempPath(temp());
        h->BV->setCachePath(cache());
        h->BV->setCache(withCache);
        h->resize(800, 500);
        h->BV->widget()->resize(800, 500);
        return h;
    }

    // Clears the log afterwards, so a test sees the events of its own steps and not the loading on
    // the way to `path`.
    void open(FolderHost &h, const QString &path)
    {
        QString p = path;
        h.BV->ChangeDir(p);
        h.log.clear();
    }

    // Goes straight to the control, past the host's `answer` and `forced`. This plays an answer
    // without any event or file operation before it, so the phone folder stays as it was.
    void callBack(FolderHost &h, const QString &action, const QString &id, bool managed, const QVariant &result)
    {
        QString a = action, i = id;
        bool m = managed;
        QVariant r = result;
        h.BV->ActionCallBack(a, i, m, r);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(phone_.isValid() && local_.isValid());
        BrunvexTest::useBuiltLibrary();
        // Local files the control opens through QDesktopServices end up in desktop_, and no real
        // program starts.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop_, "open");
    }

    // Deletes and remakes the folders at the same paths, so the QTemporaryDir members stay usable.
    // The temp folder is made here, while the cache folder is left for the control to create.
    void init()
    {
        QDir(phone_.path()).removeRecursively();
        QDir().mkpath(phone_.path());
        BrunvexTest::makePhone(phone_.path());
        QDir(local_.path()).removeRecursively();
        QDir().mkpath(temp());
        desktop_.opened.clear();
        desktop_.contents.clear();
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // A cache name is a digest of folder, name and date plus the file's extension. Opening /a
    // loads the root first, so three root files and two of /a make five names; folders get none.
    void listingMakesThePlaceholdersOfTheCache()
    {
        auto h = host();
        QVERIFY2(h->BV, qPrintable(h->error));
        const QString x = cache() + u'/' + ModuloMD5Name("/a/", "x.jpg") + QStringLiteral(".jpg");
        QDir().mkpath(cache());
        // Four bytes are enough to count as downloaded. Listing the folder must keep this file,
        // while README gets an empty one, and the flags in the two events below show the
        // difference.
        write(x, "JPEG"); // already downloaded earlier
        open(*h, "/a");
        // The root's files on the way, and those of /a.
        QStringList expected{ModuloMD5Name("/", "top.mid") + ".mid", ModuloMD5Name("/", "A.JPG") + ".JPG",
                             ModuloMD5Name("/", "x.jpeg") + ".jpeg", ModuloMD5Name("/a/", "README"),
                             QFileInfo(x).fileName()};
        expected.sort();
        QCOMPARE(filesIn(cache()), expected);
        QCOMPARE(QFileInfo(cache() + u'/' + ModuloMD5Name("/a/", "README")).size(), 0);
        QVERIFY(h->selectRow(keyOf(*h, "x.jpg")));
        QCOMPARE(h->BV->CurrentFileCache(), x);
        // With answers off, the trigger just logs the event and no download changes the cache
        // files. The last two fields of the line are the cache file's name and the CacheOk flag.
        h->answer = false;
        h->button("pOpenFile")->trigger();
        QCOMPARE(h->log.last().section(u' ', -2), QFileInfo(x).fileName() + QStringLiteral(" true"));
        QVERIFY(h->selectRow(keyOf(*h, "README")));
        h->button("pOpenFile")->trigger();
        QVERIFY(h->log.last().endsWith(u" false"));
    }

    void aCacheFolderThatCannotBeMadeSwitchesTheCacheOff()
    {
        auto h = host();
        // A plain file where a folder would be needed makes it impossible to create plain/cache.
        // The control then has to switch its cache off and report no cache file, instead of
        // handing out a path that cannot be written.
        write(local_.filePath("plain"), "x");
        h->BV->setCachePath(local_.filePath("plain/cache"));
        open(*h, "/a");
        QVERIFY(!h->BV->Cache());
        QVERIFY(h->selectRow(keyOf(*h, "x.jpg")));
        QCOMPARE(h->BV->CurrentFileCache(), QString());
    }

    void anEmptyCachePathIsNeverUsed()
    {
        auto h = host();
        h->BV->setCachePath(QString()); // becomes "/"
        open(*h, "/a");
        QVERIFY(!h->BV->Cache());
        QVERIFY(h->selectRow(keyOf(*h, "x.jpg")));
        QCOMPARE(h->BV->CurrentFileCache(), QString());
        QVERIFY(!QFile::exists(QStringLiteral("/") + ModuloMD5Name("/a/", "x.jpg") + QStringLiteral(".jpg")));
    }

    void resetWithTheCacheEmptiesOnlyARealCacheFolder()
    {
        auto h = host();
        open(*h, "/a");
        // Three files of the root, loaded on the way, and two of /a.
        QCOMPARE(filesIn(cache()).size(), 5);
        bool withCache = true;
        h->BV->Reset(withCache);
        QCOMPARE(filesIn(cache()), QStringList{});

        // The home folder set as the cache is never emptied.
        QTemporaryDir home;
        write(home.filePath("precious.txt"), "keep");
        const QByteArray oldHome = qgetenv("HOME");
        // QDir::homePath() follows HOME on Unix, so a temporary folder can take the part of the
        // home folder and no real files are at stake.
        qputenv("HOME", home.path().toLocal8Bit());
        h->BV->setCachePath(home.path());
        h->BV->Reset(withCache);
        // Restored before the comparison, because a failing QCOMPARE leaves the test at once and
        // the later tests would run with the wrong HOME.
        qputenv("HOME", oldHome);
        QCOMPARE(filesIn(home.path()), QStringList{"precious.txt"});
    }

    // The control decides this from what it has loaded: /a has entries, so it sends DIR_DEL_DENY
    // in place of DIR_DEL. The host has no answer for that action, which leaves exactly one line
    // in the log.
    void deletingAFolderThatStillHoldsFilesIsDenied()
    {
        auto h = host();
        open(*h, "/a");
        h->button("pDelFolder")->trigger();
        QCOMPARE(h->log, (QStringList{"FolderAction DIR_DEL_DENY ROOT**a /a"}));
    }

    // The host removes the folder inside the event and answers true. The control then drops the
    // node and moves to the parent, since the current folder no longer exists.
    void deletingAnEmptyFolder()
    {
        auto h = host();
        open(*h, "/Data");
        h->button("pDelFolder")->trigger();
        QCOMPARE(h->log.first(), QStringLiteral("FolderAction DIR_DEL ROOT**Data /Data"));
        QVERIFY(!QFileInfo::exists(h->localPathOf("/Data")));
        QVERIFY(!h->nodeByKey("ROOT**Data"));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/"));
        QVERIFY(h->nodeByKey("ROOT*")->isSelected());
    }

    void theDirDelCallBackTakesTheWholeFolder()
    {
        auto h = host(Brunvex::modeListOnly);
        // The current folder lies two levels below the one deleted next, so the control has to
        // leave it and go up to the root, not just drop a node.
        open(*h, "/a/b/c");
        callBack(*h, "DIR_DEL", "ROOT**a", true, true);
        QVERIFY(!h->nodeByKey("ROOT**a"));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/"));
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"Data", "A.JPG", "top.mid", "x.jpeg"}));
        // Nothing of /a is known any more: opening it asks the host.
        h->log.clear();
        QString path = QStringLiteral("/a/b");
        h->BV->ChangeDir(path);
        // The call-back came without a real deletion, so /a is still on the phone and both levels
        // can be loaded again. Two FolderLoad lines show that the entries of /a and /a/b were
        // forgotten with the node.
        QCOMPARE(h->log, (QStringList{"FolderLoad /a", "FolderLoad /a/b"}));
        // The root is never deleted, and a false result changes nothing.
        callBack(*h, "DIR_DEL", "ROOT**Data", true, false);
        callBack(*h, "DIR_DEL", "ROOT*", true, true);
        QVERIFY(h->nodeByKey("ROOT*"));
        QVERIFY(h->nodeByKey("ROOT**Data"));
        QString root = QStringLiteral("/");
        h->BV->ChangeDir(root);
        // The phone still has /a, and its missing row shows that the root's own entries were kept
        // and not listed again.
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"Data", "A.JPG", "top.mid", "x.jpeg"}));
    }

    // The host answers DIR_NEW with the path "/Data/Pictures". The control reloads /Data, which
    // brings in the new entry, and then opens it; its key is the parent's key plus "*Pictures".
    void makingANewFolderOpensIt()
    {
        auto h = host();
        open(*h, "/Data");
        h->newFolderName = QStringLiteral("Pictures");
        h->button("pNewFolder")->trigger();
        QCOMPARE(h->log.first(), QStringLiteral("FolderAction DIR_NEW ROOT**Data /Data"));
        QVERIFY(h->log.contains(QStringLiteral("FolderReload /Data")));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/Data/Pictures"));
        QVERIFY(h->nodeByKey("ROOT**Data*Pictures")->isSelected());
    }

    void readingAFolderAsksForEveryFileNotYetCached()
    {
        auto h = host();
        BrunvexTest::makeFile(h->localPathOf("/a/z.txt"), 3);
        // README needs some content here. Downloaded with 0 bytes it would still look like a
        // placeholder and be asked for again in the second round below.
        write(h->localPathOf("/a/README"), "read me");
        BrunvexTest::makeFile(h->localPathOf("/Data/other.txt"), 3);
        open(*h, "/a");
        // Written after the folder was opened, so the cache state is judged when the button is
        // pressed and not when the folder was listed.
        write(cache() + u'/' + ModuloMD5Name("/a/", "x.jpg") + QStringLiteral(".jpg"), "JPEG");
        // Reloaded first (the host answers inside the event), then the
        // cached file is skipped and the others come in the order of their
        // entries; files of other folders are not asked for.
        h->button("pReadFolder")->trigger();
        QCOMPARE(h->log.at(0), QStringLiteral("FolderReload /a"));
        QStringList names;
        QList<int> indices;
        // The first line is the reload. The others split at spaces into FileAction, action,
        // identifier, folder and name, so field 2 is an identifier such as "F7", whose number is
        // the entry's index.
        for (const QString &line : h->log.mid(1)) {
            const QStringList f = line.split(u' ');
            QCOMPARE(f.at(1), QStringLiteral("FILE_READ"));
            QVERIFY(f.at(2).startsWith(u'F'));
            indices << f.at(2).mid(1).toInt();
            names << f.at(4);
        }
        QCOMPARE(names, (QStringList{"README", "z.txt"}));
        QVERIFY(indices.at(0) < indices.at(1));
        // Now everything is cached: nothing more to read.
        h->log.clear();
        h->button("pReadFolder")->trigger();
        QCOMPARE(h->log, (QStringList{"FolderReload /a"}));
    }

    // In list mode folders have rows among the files. Deleting and reading ignore such a row
    // without an event, while opening sends FILE_OPEN with the row's key.
    void fileButtonsOnFolderRows()
    {
        auto h = host(Brunvex::modeListOnly);
        open(*h, "/a");
        QVERIFY(h->selectRow(keyOf(*h, "b")));
        h->answer = false;
        h->button("pDelFile")->trigger();
        h->button("pReadFile")->trigger();
        QCOMPARE(h->log, QStringList{});
        h->button("pOpenFile")->trigger();
        QCOMPARE(h->log.size(), 1);
        QCOMPARE(h->log.first().section(u' ', 0, 2), QStringLiteral("FileAction FILE_OPEN ") + keyOf(*h, "b"));
    }

    void openingAFileGoesThroughTheTemporaryFolder()
    {
        auto h = host();
        // The text written here is what the desktop handler must find, which proves that the
        // download was complete before the file was opened. The copy in the temporary folder
        // carries the phone's file name, not the digest name of the cache.
        write(h->localPathOf("/a/x.jpg"), "JPEG DATA");
        open(*h, "/a");
        QVERIFY(h->selectRow(keyOf(*h, "x.jpg")));
        h->button("pOpenFile")->trigger();
        QCOMPARE(h->log.first().section(u' ', 0, 1), QStringLiteral("FileAction FILE_OPEN"));
        QCOMPARE(desktop_.opened, (QStringList{temp() + QStringLiteral("/x.jpg")}));
        QCOMPARE(desktop_.contents, (QStringList{"JPEG DATA"}));
        // Now cached: no download, opened again.
        write(h->localPathOf("/a/x.jpg"), "CHANGED");
        h->button("pOpenFile")->trigger();
        QCOMPARE(desktop_.contents.last(), QStringLiteral("JPEG DATA"));

        // Without a temporary folder the cache file itself is opened.
        h->BV->setTempPath(QString());
        h->button("pOpenFile")->trigger();
        QCOMPARE(desktop_.opened.last(), h->BV->CurrentFileCache());
    }

    void aFailedDownloadOpensNothing()
    {
        auto h = host();
        open(*h, "/a");
        const QString id = keyOf(*h, "x.jpg");
        // Not managed and false: the cache file is still the empty placeholder, so there is
        // nothing to open.
        callBack(*h, "FILE_OPEN", id, false, false);
        QCOMPARE(desktop_.opened, QStringList{});
        QVERIFY(h->selectRow(id));
        write(h->BV->CurrentFileCache(), "OLD");
        // Content that is there (the same file and date) still opens.
        callBack(*h, "FILE_OPEN", id, false, false);
        QCOMPARE(desktop_.contents, (QStringList{"OLD"}));
        // Managed: only the mark changes.
        callBack(*h, "FILE_OPEN", id, true, false);
        QCOMPARE(desktop_.opened.size(), 1);
        // With answers off, the CacheOk flag at the end of the logged event shows the entry's mark
        // and no call-back disturbs it. The managed false before it cleared the mark although the
        // cache file has content.
        h->answer = false;
        h->button("pOpenFile")->trigger();
        QVERIFY(h->log.last().endsWith(u" false"));
        callBack(*h, "FILE_OPEN", id, true, true);
        h->button("pOpenFile")->trigger();
        QVERIFY(h->log.last().endsWith(u" true"));
        // A result that is no Boolean changes nothing; an unknown index opens nothing.
        callBack(*h, "FILE_OPEN", id, true, QStringLiteral("maybe"));
        h->button("pOpenFile")->trigger();
        QVERIFY(h->log.last().endsWith(u" true"));
        callBack(*h, "FILE_OPEN", "F999", false, true);
        QCOMPARE(desktop_.opened.size(), 1);
    }

    void readingAFileToTheComputer()
    {
        auto h = host();
        write(h->localPathOf("/top.mid"), "MIDI");
        open(*h, "/");
        h->readToTarget = local_.filePath("copy.mid");
        QFile::remove(h->readToTarget);
        QVERIFY(h->selectRow(keyOf(*h, "top.mid")));
        h->button("pReadFile")->trigger();
        QCOMPARE(h->log.first().section(u' ', 0, 1), QStringLiteral("FileAction FILE_READTO"));
        QFile copy(h->readToTarget);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("MIDI"));
        // The first copy went through the cache and filled it, so the next event carries true.
        h->answer = false;
        h->button("pReadFile")->trigger();
        QVERIFY(h->log.last().endsWith(u" true"));
    }

    void writingAFileReloadsTheFolder()
    {
        auto h = host();
        open(*h, "/");
        h->writeSource = local_.filePath("song.mid");
        write(h->writeSource, "NEW");
        h->button("pWriteFile")->trigger();
        // File name and cache file are empty for an upload, which leaves three spaces between the
        // folder and the flag. The identifier is the key of the folder's node, not of a row.
        QCOMPARE(h->log.first(), QStringLiteral("FileAction FILE_WRITE ROOT* /   false"));
        QVERIFY(h->log.contains(QStringLiteral("FolderReload /")));
        QVERIFY(namesOf(h->rowLines()).contains(QStringLiteral("song.mid")));

        h->log.clear();
        callBack(*h, "FILE_WRITE", "ROOT*", true, true);
        QCOMPARE(h->log.first(), QStringLiteral("FolderReload /"));
        h->log.clear();
        // None of these three may reload: blank text is not a success, the second key has no node,
        // and the last call is not managed.
        callBack(*h, "FILE_WRITE", "ROOT*", true, QString(" "));
        callBack(*h, "FILE_WRITE", "ROOT**unknown", true, true);
        callBack(*h, "FILE_WRITE", "ROOT*", false, true);
        QCOMPARE(h->log, QStringList{});
    }

    void deletingAFile()
    {
        auto h = host();
        open(*h, "/a");
        const QString id = keyOf(*h, "x.jpg");
        QVERIFY(h->selectRow(id));
        const QString cacheFile = h->BV->CurrentFileCache();
        QVERIFY(QFile::exists(cacheFile));
        // The answers are given by hand from here on, to show that the event alone removes
        // nothing. False keeps the row; true takes away the row and its cache file.
        h->answer = false;
        h->button("pDelFile")->trigger();
        QCOMPARE(h->log.first().section(u' ', 0, 3), QStringLiteral("FileAction FILE_DEL ") + id + QStringLiteral(" /a/"));
        callBack(*h, "FILE_DEL", id, true, false);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "x.jpg"}));
        callBack(*h, "FILE_DEL", id, true, true);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README"}));
        QVERIFY(!QFile::exists(cacheFile));
    }

    // The entry keeps its identifier through a rename, so the same key still finds the row. The
    // cache name is a digest that includes the file name, so it changes, and a file for the new
    // name is there at once.
    void renamingAFileGivesItANewCacheName()
    {
        auto h = host();
        open(*h, "/a");
        const QString id = keyOf(*h, "x.jpg");
        QVERIFY(h->selectRow(id));
        const QString oldCache = h->BV->CurrentFileCache();
        h->renameTo = QStringLiteral("y.png");
        h->button("pRenameFile")->trigger();
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "y.png"}));
        QVERIFY(QFile::exists(h->localPathOf("/a/y.png")));
        QVERIFY(h->selectRow(id));
        // The extension is the one from the listing; the old cache file stays.
        QCOMPARE(h->BV->CurrentFileCache(), cache() + u'/' + ModuloMD5Name("/a/", "y.png") + QStringLiteral(".jpg"));
        QVERIFY(QFile::exists(h->BV->CurrentFileCache()));
        QVERIFY(QFile::exists(oldCache));
        // A new name has to be text that is not blank; spaces and a Boolean leave the entry as it
        // is.
        callBack(*h, "FILE_RENAME", id, true, QStringLiteral("  "));
        callBack(*h, "FILE_RENAME", id, true, true);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "y.png"}));
    }

    void parametersAssignedByTheHostReachTheEntry()
    {
        auto h = host();
        open(*h, "/a");
        AssigningHost assigning;
        // One binding, as this object has a slot for a single event. FolderHost stays bound as
        // well, and its answers are switched off so that no rename follows.
        QCOMPARE(ControlLibrary::BindEvents(h->BV->object(), &assigning, QStringLiteral("BV")), 1);
        h->answer = false;
        QVERIFY(h->selectRow(keyOf(*h, "x.jpg")));
        h->button("pRenameFile")->trigger();
        h->button("pRenameFile")->trigger();
        // The second event starts from the name and flag assigned during the first one, so the
        // control has kept them in the entry.
        QCOMPARE(assigning.seen, (QStringList{"FILE_RENAME x.jpg false", "FILE_RENAME renamed.jpg true"}));
    }

    void clickingARowTellsTheHost()
    {
        auto h = host();
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        open(*h, "/a");
        QAbstractItemView *view = h->reportView();
        // Row 1 is x.jpg, as README comes first. The window has to be on screen before its
        // rectangle can be used for real clicks.
        const QRect rect = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(h->log.first(), QStringLiteral("FileClick /a/ x.jpg ") + ModuloMD5Name("/a/", "x.jpg") + ".jpg");
        // The button is enabled after the click has been handled, so the check lets the event loop
        // run.
        QTRY_VERIFY(h->button("pOpenFile")->isEnabled());
        h->log.clear();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        // The flag is false because the cache file was still empty when the event was sent. The
        // host fills it inside the event, and the file is then opened once.
        QCOMPARE(h->log.last(), QStringLiteral("FileAction FILE_OPEN ") + keyOf(*h, "x.jpg") + " /a/ x.jpg "
                                    + ModuloMD5Name("/a/", "x.jpg") + ".jpg false");
        QCOMPARE(desktop_.opened.size(), 1);
    }

    void droppedFilesGoToTheHost()
    {
        auto h = host();
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        open(*h, "/Data");
        write(local_.filePath("one.txt"), "1");
        write(local_.filePath("two.txt"), "2");
        QWidget *viewport = h->reportView()->viewport();

        QMimeData text;
        text.setText(QStringLiteral("just text"));
        // Text without URLs has to be refused on entering, and a drop that arrives all the same
        // must not reach the host.
        QDragEnterEvent enterText(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enterText);
        QVERIFY(!enterText.isAccepted());
        QDropEvent dropText(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &dropText);
        QCOMPARE(h->log, QStringList{});

        QMimeData files;
        // Two local files and one web address: the event below reports 2, so the address was left
        // out.
        files.setUrls({QUrl::fromLocalFile(local_.filePath("one.txt")), QUrl::fromLocalFile(local_.filePath("two.txt")),
                       QUrl(QStringLiteral("https://example.org/x"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        // The source also offers a move. Settling on copy matters, because a source may delete its
        // files after a move.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &drop);
        QCOMPARE(h->log.first(), QStringLiteral("FilePut ROOT**Data /Data 2"));
        QVERIFY(h->log.contains(QStringLiteral("FolderReload /Data")));
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"one.txt", "two.txt"}));
    }

    void theToolbarShowsItsOwnTips()
    {
        auto h = host();
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        // Numbered tips show which field a button uses: pReadFolder takes the second and
        // pWriteFile the tenth, counting the empty fifth one.
        QString tips = QStringLiteral("T1|T2|T3|T4||T6|T7|T8|T9|T10|T11");
        QString cols = QStringLiteral("File|Size|Date");
        h->BV->InitLang(tips, cols);
        open(*h, "/");
        QToolBar *tb = h->toolbar();
        auto *box = h->BV->widget()->findChild<QWidget *>(QStringLiteral("TIPBox"));
        auto *label = h->BV->widget()->findChild<QLabel *>(QStringLiteral("TIPLabel"));
        QVERIFY(tb && box && label);
        QVERIFY(!box->isVisible());
        for (const auto &[key, tip] : {std::pair{"pReadFolder", "T2"}, std::pair{"pWriteFile", "T10"}}) {
            QWidget *button = tb->widgetForAction(h->button(key));
            const QPoint middle(button->width() / 2, button->height() / 2);
            QMouseEvent move(QEvent::MouseMove, middle, button->mapToGlobal(middle), Qt::NoButton, Qt::NoButton, {});
            QCoreApplication::sendEvent(button, &move);
            // The text is set as soon as the mouse moves, while the box follows within two
            // seconds. It then has to hide by itself within three more, though the mouse does not
            // move again.
            QCOMPARE(label->text(), QString::fromLatin1(tip));
            QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), 2000);
            QVERIFY(box->geometry().top() > tb->geometry().top());
            QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), 3000);
        }
    }

    void namesFromThePhoneThatAreNoPath()
    {
        auto h = host();
        QString root = QStringLiteral("/");
        h->answer = false;
        // Nine entries, of which "ok.txt" and the folder "good" have usable names. The others hold
        // slashes, a line break, ".." or nothing at all. The listing goes directly to the control,
        // with the host's answers off.
        QVariant v = BrunvexTest::listingOf({"F|ok.txt|1|20050315T1510", "F|../../evil.txt|1|20050315T1510",
                                             "F|bad\nname.txt|1|20050315T1510", "F|..|1|", "F||1|",
                                             "F|x./../../../y|1|", "D|x/y||", "D|..||", "D|good||"});
        QVERIFY(h->BV->LoadFolder(root, v));
        // Only the file with a proper name has a cache file.
        QCOMPARE(filesIn(cache()), (QStringList{ModuloMD5Name("/", "ok.txt") + QStringLiteral(".txt")}));
        // A cache or temporary file built from one of these names could land beside the two
        // folders or above them, so nothing else may appear here.
        QCOMPARE(QDir(local_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"cache", "temp"}));
        // They are shown, control characters visibly.
        const QStringList names = namesOf(h->rowLines());
        QVERIFY(names.contains(QStringLiteral("../../evil.txt")));
        QVERIFY(names.contains(QStringLiteral("bad\uFFFDname.txt")));
        // The six files; in tree mode folders have no rows in the list.
        QCOMPARE(names.size(), 6);
        // No folder node for a name that is no folder name.
        QCOMPARE(h->nodeKeys(), (QStringList{"ROOT*", "ROOT**good"}));

        // They are never opened: no event, and a call-back opens nothing.
        const QString evil = keyOf(*h, "../../evil.txt");
        QVERIFY(h->selectRow(evil));
        QCOMPARE(h->BV->CurrentFileCache(), QString());
        h->button("pOpenFile")->trigger();
        QCOMPARE(h->log, QStringList{});
        callBack(*h, "FILE_OPEN", evil, false, true);
        QCOMPARE(desktop_.opened, QStringList{});
        QCOMPARE(filesIn(temp()), QStringList{});
        // Reading the folder asks only for the proper one.
        h->button("pReadFolder")->trigger();
        QStringList reads;
        for (const QString &line : h->log) {
            // Field 4 of a FileAction line is the file name. The reload that comes first in the
            // log is skipped, and as it gets no answer the rows stay as loaded.
            if (line.startsWith(u"FileAction"))
                reads << line.section(u' ', 4, 4);
        }
        QCOMPARE(reads, (QStringList{"ok.txt"}));
        // But they can still be deleted or renamed on the phone.
        h->log.clear();
        // Acts on the row selected above. Here the name goes to the host and is not used for a
        // local file, so it is passed on.
        h->button("pDelFile")->trigger();
        QCOMPARE(h->log.size(), 1);

        // A folder listed as "x/y" is not the folder /x/y.
        h->log.clear();
        QString path = QStringLiteral("/x/y");
        h->BV->ChangeDir(path);
        // The path is taken apart at the slash, so /x is asked for first and the entry "x/y" does
        // not match it. Without answers neither folder becomes known, and the control ends at the
        // root.
        QCOMPARE(h->log, (QStringList{"FolderLoad /x", "FolderLoad /x/y"}));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/"));
    }

    void hostileFolderRowsAreNotOpened()
    {
        auto h = host(Brunvex::modeListOnly);
        QString root = QStringLiteral("/");
        h->answer = false;
        QVariant v = BrunvexTest::listingOf({"D|..||", "D|a/b||"});
        QVERIFY(h->BV->LoadFolder(root, v));
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        QAbstractItemView *view = h->listView();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            // Rows are found by key because selection goes through the report view's model, while
            // the double click lands in the list view that this mode shows.
            h->selectRow(view->model()->index(row, 0).data(Qt::UserRole + 1).toString());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
        }
        QCOMPARE(h->log, QStringList{});
        // Still empty: LoadFolder filled the root without opening a folder, and no double click
        // has opened one since.
        QCOMPARE(h->BV->CurrentPath(), QString());
    }

private:
    // The digest part of a cache name of the standard phone's files
    // (their date is 20050315T1510).
    static QString ModuloMD5Name(const QString &parent, const QString &name)
    {
        // For x.jpg in /a the text is "/a/x.jpg20050315T1510", so `parent` has to end with a
        // slash. The date stops at the minute, although the host's listing gives seconds as well
        // ("20050315T151000").
        const QString text = parent + name + QStringLiteral("20050315T1510");
        return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
    }
};

// Creates the QApplication that widgets need. The .moc file is included after it because classes
// with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(tst_brunvex_actions)
#include "tst_brunvex_actions.moc"
