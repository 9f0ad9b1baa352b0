// What the user does in the toolbar and the list, files dropped on the
// list, the host's call-backs, and the toolbar's own tooltip.
//
// The control performs no file or folder operation itself: each action
// becomes an event with an action string and an identifier, the host does
// the work (asking the user what it needs) and reports through
// ActionCallBack, upon which the control updates its entries and views.

#include "brunvexor.h"

#include "bv_util.h"
#include "cache_names.h"
#include "explorer_layout.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

// Turns toolbar clicks, list clicks and drops into events for the host, and applies the answers
// that come back through ActionCallBack. Event parameters are local copies passed by reference;
// after the synchronous event, changed ones are copied into the entry or the current path. A
// handler may call back or even delete the control meanwhile, so values are compared with a
// snapshot, and code that goes on using members first checks a QPointer. The tooltip runs apart
// from this: pointer moves feed a state machine and start a timer, whose ticks show and hide the
// box.
void Brunvexor::raiseFileAction(const QString &action, const QString &id, int index)
{
    if (!table_.isIndex(index))
        return;
    // A copy, not a reference: the handler may change the entry or the table, and writeBack needs
    // the values as they were before the event.
    const ExplorerEntry before = table_.at(index);
    QString a = action;
    QString i = id;
    QString folderName = before.ParentPath;
    QString fileName = before.Name;
    QString cacheFile = before.CacheFile;
    bool cacheOk = before.Loaded;
    const QPointer<Brunvexor> self(this);
    // Changes the handler makes to the action or the identifier are dropped; the other four
    // parameters go to writeBack.
    emit FileAction(a, i, folderName, fileName, cacheFile, cacheOk);
    if (self)
        writeBack(index, before, folderName, fileName, cacheFile, &cacheOk);
}

// The index is tested again because the table may have changed during the event. Example: the name
// was "a.txt", a call-back renames the entry to "b.txt" and the handler leaves its parameter at
// "a.txt"; the parameter equals the snapshot, so "b.txt" stays.
void Brunvexor::writeBack(int index, const ExplorerEntry &before, const QString &folderName, const QString &fileName,
                          const QString &cacheFile, const bool *cacheOk)
{
    // The event's parameters stand for the entry's fields: what the handler
    // assigned to them goes back into the entry (fields it left alone keep
    // what a call-back inside the handler may have set).
    if (!table_.isIndex(index))
        return;
    ExplorerEntry &e = table_.at(index);
    if (folderName != before.ParentPath)
        e.ParentPath = folderName;
    if (fileName != before.Name)
        e.Name = fileName;
    if (cacheFile != before.CacheFile)
        e.CacheFile = cacheFile;
    // Null when called for FileClick, an event without this parameter.
    if (cacheOk && *cacheOk != before.Loaded)
        e.Loaded = *cacheOk;
}

// Only a changed path is kept. When the handler leaves it alone, currentPath_ is not written, so a
// change of folder made during the event survives.
void Brunvexor::raiseFolderAction(const QString &action, const QString &key)
{
    QString a = action;
    QString id = key;
    const QString before = currentPath_;
    QString path = before;
    const QPointer<Brunvexor> self(this);
    emit FolderAction(a, id, path);
    if (self && path != before)
        currentPath_ = path;
}

// Returns false when the handler destroyed the control; the caller must then return without
// touching a member.
bool Brunvexor::raiseFolderReload()
{
    const QPointer<Brunvexor> self(this);
    emit FolderReload();
    return !self.isNull();
}

void Brunvexor::TB_ButtonClick(const QString &key)
{
    if (key == u"pRefresh") {
        raiseFolderReload();
    } else if (key == u"pNewFolder") {
        const QString node = selectedTreeKey();
        if (!node.isEmpty())
            raiseFolderAction(QString::fromLatin1(Brunvex::DIR_NEW), node);
    } else if (key == u"pDelFolder") {
        // A folder that still has children is announced with DIR_DEL_DENY instead of DIR_DEL, so
        // the host hears of the click in both cases.
        const QString node = selectedTreeKey();
        if (!node.isEmpty())
            raiseFolderAction(QString::fromLatin1(table_.CountChildren(node) == 0 ? Brunvex::DIR_DEL : Brunvex::DIR_DEL_DENY), node);
    } else if (key == u"pReadFolder") {
        // The host reloads the folder before the event returns; only then
        // are the files still to read looked for.
        if (!raiseFolderReload())
            return;
        // Looked up after the reload, since an index taken earlier might no longer belong to the
        // same folder.
        const int folderIndex = table_.FindFolderIndex(selectedTreeKey());
        if (folderIndex < 0)
            return;
        const QPointer<Brunvexor> self(this);
        // Fixed before the loop, so entries that handlers append are not read in this run. The
        // loop also tests the current size in case the table shrinks, and tests self before it
        // touches the table.
        const int end = table_.size();
        for (int i = 0; i < end && self && i < table_.size(); ++i) {
            const ExplorerEntry &e = table_.at(i);
            // Takes only files directly in this folder that are present and not yet loaded; files
            // of subfolders stay unread.
            if (e.Kind == u'F' && e.ParentIndex == folderIndex && e.Present && !e.Loaded
                && CacheNames::IsSafeName(e.Name))
                raiseFileAction(QString::fromLatin1(Brunvex::FILE_READ), EntryKeys::FileRowKey(i), i);
        }
    } else if (key == u"pOpenFile" || key == u"pRenameFile" || key == u"pDelFile" || key == u"pReadFile") {
        const int row = ListFile->selectedRow();
        if (row < 0)
            return;
        // Copied, because the handler may rebuild the rows while the key is still in use as the
        // event's identifier.
        const QString rowKey = ListFile->model()->rows().at(row).key;
        const int index = EntryKeys::IndexOfRowKey(rowKey);
        if (!table_.isIndex(index))
            return;
        // Opening needs a name that passes IsSafeName. Renaming accepts any row, folders included,
        // while deleting and copying to the computer need a key that starts with F.
        if (key == u"pOpenFile") {
            if (CacheNames::IsSafeName(table_.at(index).Name))
                raiseFileAction(QString::fromLatin1(Brunvex::FILE_OPEN), rowKey, index);
        } else if (key == u"pRenameFile") {
            raiseFileAction(QString::fromLatin1(Brunvex::FILE_RENAME), rowKey, index);
        } else if (rowKey.startsWith(u'F')) {
            raiseFileAction(QString::fromLatin1(key == u"pDelFile" ? Brunvex::FILE_DEL : Brunvex::FILE_READTO), rowKey, index);
        }
    } else if (key == u"pWriteFile") {
        // There is no entry for a file yet to be written, so the event is raised directly, with
        // the folder's tree key as identifier and empty file fields. Of what the handler assigns,
        // only the folder name is kept, as the current path.
        const QString node = selectedTreeKey();
        if (node.isEmpty())
            return;
        QString a = QString::fromLatin1(Brunvex::FILE_WRITE);
        QString id = node;
        const QString before = currentPath_;
        QString folderName = before;
        QString fileName;
        QString cacheFile;
        bool cacheOk = false;
        const QPointer<Brunvexor> self(this);
        emit FileAction(a, id, folderName, fileName, cacheFile, cacheOk);
        if (self && folderName != before)
            currentPath_ = folderName;
    }
}

// Folder rows raise FileClick as well. The handler's changes go back into the entry, except for
// the loaded state, which this event does not carry.
void Brunvexor::ListFile_ItemClick(int row)
{
    if (row < 0 || row >= ListFile->model()->rows().size())
        return;
    const int index = EntryKeys::IndexOfRowKey(ListFile->model()->rows().at(row).key);
    if (!table_.isIndex(index))
        return;
    const ExplorerEntry before = table_.at(index);
    QString folderName = before.ParentPath;
    QString fileName = before.Name;
    QString cacheFile = before.CacheFile;
    const QPointer<Brunvexor> self(this);
    emit FileClick(folderName, fileName, cacheFile);
    if (self)
        writeBack(index, before, folderName, fileName, cacheFile, nullptr);
}

// File rows ask the host to open the file and folder rows open in the control. Nothing happens
// unless a row is selected as well as hit.
void Brunvexor::ListFile_DblClick(int row)
{
    if (ListFile->selectedRow() < 0 || row < 0 || row >= ListFile->model()->rows().size())
        return;
    const QString rowKey = ListFile->model()->rows().at(row).key;
    const int index = EntryKeys::IndexOfRowKey(rowKey);
    if (!table_.isIndex(index))
        return;
    if (rowKey.startsWith(u'F')) {
        if (CacheNames::IsSafeName(table_.at(index).Name))
            raiseFileAction(QString::fromLatin1(Brunvex::FILE_OPEN), rowKey, index);
        return;
    }
    openFolderEntry(index);
}

// A drop needs a selected folder and at least one file, otherwise no event is raised. Of the three
// parameters only a changed path is kept.
void Brunvexor::ListFile_OLEDragDrop(const QStringList &files)
{
    QString key = selectedTreeKey();
    if (key.isEmpty() || files.isEmpty())
        return;
    const QString before = currentPath_;
    QString flexPath = before;
    QStringList dropped = files;
    const QPointer<Brunvexor> self(this);
    emit FilePut(key, flexPath, dropped);
    if (self && flexPath != before)
        currentPath_ = flexPath;
}

// Tells whether the value can be read as a Boolean and leaves out untouched when it cannot.
// Numbers count as true unless zero, so both 1 and 0.5 give true; an invalid variant ends in the
// default case.
bool Brunvexor::readBool(const QVariant &value, bool &out)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        out = value.toBool();
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        out = value.toDouble() != 0;
        return true;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare(u"True", Qt::CaseInsensitive) == 0 || text == u"#TRUE#") {
            out = true;
            return true;
        }
        if (text.compare(u"False", Qt::CaseInsensitive) == 0 || text == u"#FALSE#") {
            out = false;
            return true;
        }
        bool number = false;
        // The text "0" reads as false and "1" as true, both with success; an empty text or a word
        // such as "abc" is no number and fails.
        const double d = text.toDouble(&number);
        if (number)
            out = d != 0;
        return number;
    }
    default:
        return false;
    }
}

// Takes the host's answer to an action. File actions on a row identify it by row key; write, put
// and folder deletion use a tree key. For most actions managed must be true, meaning the host did
// the work; for FILE_OPEN false asks the control to open the file itself. An answer that does not
// fit its action is ignored without a change.
void Brunvexor::ActionCallBack(QString &Action, QString &ID, bool &managed, QVariant &result)
{
    const int index = EntryKeys::IndexOfRowKey(ID);
    const bool entry = table_.isIndex(index);
    bool flag = false;
    const bool isBool = readBool(result, flag);
    // A Boolean result reads as "True" or "False", never as an empty text.
    const QString text = result.typeId() == QMetaType::Bool ? (flag ? QStringLiteral("True") : QStringLiteral("False"))
                                                            : result.toString();
    const QPointer<Brunvexor> self(this);

    if (Action == QLatin1String(Brunvex::FILE_OPEN)) {
        if (!entry || !isBool)
            return;
        ExplorerEntry &e = table_.at(index);
        // The host opened the file itself, so only the loaded state is recorded.
        if (managed) {
            e.Loaded = flag;
            return;
        }
        // A failed download does not clear the mark, so content loaded earlier still counts as
        // loaded.
        if (flag)
            e.Loaded = true;
        // A failed download does not open the empty placeholder or an old
        // copy as if it were the file: only content that is there opens.
        if ((flag || CacheNames::HoldsContent(e.CacheFile)) && !OpenWithShell(index))
            result = false; // the host tells why nothing opened
    } else if (Action == QLatin1String(Brunvex::FILE_READ) || Action == QLatin1String(Brunvex::FILE_READTO)) {
        if (managed && entry && isBool)
            table_.at(index).Loaded = flag;
    } else if (Action == QLatin1String(Brunvex::FILE_WRITE) || Action == QLatin1String(Brunvex::FILE_PUT)) {
        if (!managed)
            return;
        // An empty answer to FILE_WRITE causes no reload; FILE_PUT has no such test.
        if (Action == QLatin1String(Brunvex::FILE_WRITE) && text.trimmed().isEmpty())
            return;
        if (table_.FindFolderIndex(ID.trimmed()) >= 0)
            raiseFolderReload();
    } else if (Action == QLatin1String(Brunvex::FILE_RENAME)) {
        const QString newName = text.trimmed();
        // A Boolean is refused because its text, "True" or "False", would become the file's name.
        if (!managed || !entry || newName.isEmpty() || result.typeId() == QMetaType::Bool)
            return;
        table_.at(index).Name = newName;
        if (cache_)
            table_.at(index).CacheFile = GetCacheFileName(index);
        const int parent = table_.at(index).ParentIndex;
        if (table_.isIndex(parent))
            ShowFolder(table_.at(parent).TreeKey);
    } else if (Action == QLatin1String(Brunvex::FILE_DEL)) {
        // Index 0 is refused too, as it is the root's place in the table.
        if (!managed || !isBool || !flag || !entry || index <= 0)
            return;
        // The entry is marked and not removed, so the indexes held in row keys and in ParentIndex
        // remain valid.
        table_.at(index).Present = false;
        const int parent = table_.at(index).ParentIndex;
        if (table_.isIndex(parent))
            ShowFolder(table_.at(parent).TreeKey);
        // Tested again after ShowFolder and before any member is used; the reference below is also
        // taken afresh.
        if (!self || !table_.isIndex(index))
            return;
        ExplorerEntry &e = table_.at(index);
        e.Loaded = false;
        // Deletes the copy only if it lies directly in the cache folder, because a handler can
        // point CacheFile anywhere. The added x stands for a file name: with "/c/" as the cache
        // path, "/c/x" yields "/c" to compare with.
        if (cache_ && BV_Util::FileExists(e.CacheFile) && cacheUsable()
            && QFileInfo(e.CacheFile).absolutePath() == QFileInfo(cachePath_ + u'x').absolutePath())
            KillFile(e.CacheFile);
    } else if (Action == QLatin1String(Brunvex::DIR_NEW)) {
        if (!managed || text.isEmpty() || result.typeId() == QMetaType::Bool)
            return;
        // The reload comes first, so that the host can list the new folder before ChangeDir looks
        // for it.
        if (!raiseFolderReload())
            return;
        QString path = text;
        ChangeDir(path);
    } else if (Action == QLatin1String(Brunvex::DIR_DEL)) {
        if (!managed || !isBool || !flag)
            return;
        const int folderIndex = table_.FindFolderIndex(ID);
        if (folderIndex <= 0)
            return; // an unknown folder, or the root, which is never deleted
        table_.at(folderIndex).Present = false;
        // Descendants are marked as well, or they would still count as present under a deleted
        // folder.
        table_.MarkSubtreeAbsent(folderIndex);
        // A copy, as ChangeDir takes its argument by reference and must not be handed a field of
        // the table.
        QString parentPath = table_.at(folderIndex).ParentPath;
        // Moves to the parent before the node goes, so the deleted folder is no longer the one
        // shown when its node is removed.
        ChangeDir(parentPath);
        if (self)
            removeNode(ID);
    }
}

// Passes one span for each position, separator included, so the number that comes back fits
// buttons_ and buttonTips_ after subtracting one. Zero means there is no tip to prepare.
void Brunvexor::TB_MouseMove(QPoint posInToolbar)
{
    const double d = dpi();
    QList<TooltipMachine::Button> spans;
    for (int i = 0; i < buttons_.size(); ++i) {
        const QWidget *button = TB->widgetForAction(buttons_.at(i));
        TooltipMachine::Button b;
        if (button) {
            b.left = ExplorerLayout::ToTwips(button->x(), d);
            b.width = ExplorerLayout::ToTwips(button->width(), d);
        }
        b.tip = buttonTips_.value(i);
        spans.append(b);
    }
    // At 96 dpi, 10 pixels become 150 twips, the unit of the spans; the value is not rounded.
    const double x = posInToolbar.x() * 1440.0 / d;
    const int number = tooltip_.pointerMoved(x, spans);
    if (number == 0)
        return;
    const QWidget *button = TB->widgetForAction(buttons_.at(number - 1));
    TIPLabel->setText(buttonTips_.at(number - 1));
    TIPLabel->adjustSize();
    const int margin = ExplorerLayout::ToPixels(100, d);
    TIPLabel->move(ExplorerLayout::ToPixels(30, d), ExplorerLayout::ToPixels(25, d));
    // The extra 60 and 50 twips are twice the label's offsets of 30 and 25, which leaves an even
    // border around the text.
    const QSize size(TIPLabel->width() + ExplorerLayout::ToPixels(60, d),
                     TIPLabel->height() + ExplorerLayout::ToPixels(50, d));
    // A tip that would run past the control's right edge moves left, so
    // that it is not cut.
    const int left = qMax(0, qMin(PicTB->x() + button->x() + margin, width() - size.width()));
    // In a control 400 pixels wide, a box of 120 starts at 280 at most; a box wider than the
    // control starts at 0, so the beginning of its text shows.
    TIPBox->setGeometry(QRect(QPoint(left, PicTB->y() + button->height() + margin), size));
    // The box is only prepared here; a later tick shows it. Starting a running timer begins its
    // interval anew.
    TIPTimer->start();
}

// Lets the state machine advance by one tick and follows its verdict. The timer is checked after
// the tick, because that tick may be what ends the need for it.
void Brunvexor::TIPTimer_Timer()
{
    switch (tooltip_.tick()) {
    case TooltipMachine::Tick::ShowBox:
        TIPBox->show();
        // Brings the box above its siblings, which could otherwise cover it.
        TIPBox->raise();
        break;
    case TooltipMachine::Tick::HideBox:
        TIPBox->hide();
        break;
    case TooltipMachine::Tick::Nothing:
        break;
    }
    if (!tooltip_.timerEnabled())
        TIPTimer->stop();
}
