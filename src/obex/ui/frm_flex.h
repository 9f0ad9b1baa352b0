#pragma once
// The FlexMemory window frmFlex: the phone's file system in the explorer
// control (instance BV, made through the control library by its ProgID),
// with the free space in the status bar. The control draws the folders and
// files and keeps the content cache; every folder and file action it
// raises is answered here with the file operations (obex/file_operations.h)
// and reported back through its ActionCallBack.
//
// The main window opens it over itself (frmMain::ShowBrunvexor) when the
// phone is connected; closing it gives the main window back. While the
// wait window is shown it disables this window (WaitOwner 11).

#include "brunvex_api.h"

#include <QTimer>
#include <QVariant>
#include <QWidget>

class QLabel;
class QStatusBar;

class frmFlex : public QWidget
{
    Q_OBJECT

public:
    explicit frmFlex(QWidget *parent = nullptr);
    ~frmFlex() override;

    // Form events.
    void Form_Load();
    void InitLang();
    void UpdateInfoFS();
    // The file chooser: open (true) or save; empty when cancelled.
    QString SelectDiskFile(bool open, const QString &suggestedName);
    void Timer1_Timer();

    Brunvex::IBrunvexor *BV = nullptr;
    QString controlError; // why the control could not be made
    QStatusBar *SB = nullptr;
    QLabel *SBPanel1 = nullptr;
    QTimer Timer1;

    // The last answer given to the control through ActionCallBack.
    struct Answer
    {
        QString action;
        QString id;
        bool managed = false;
        QVariant result;
    };
    Answer lastAnswer;
    int answers = 0;

    // The window's sizes in twips at or below which the control keeps its size.
    static constexpr int MinWidthTwips = 7000;
    static constexpr int MinHeightTwips = 4000;

public slots:
    // The control's events, bound by name.
    void BV_FolderClickLoad();
    void BV_FolderLoad();
    void BV_FolderReload();
    void BV_FolderAction(QString &Action, QString &ID, QString &Path);
    void BV_FileAction(QString &Action, QString &ID, QString &FolderName, QString &FileName, QString &CacheFile,
                       bool &CacheOk);
    void BV_FilePut(QString &TreeNodeKey, QString &FlexPath, QStringList &Files);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the window, as it closes every other window of the
    // program, unless a control inside used it (an edit of a name).
    void keyPressEvent(QKeyEvent *event) override;

private:
    void listCurrent(bool reload, bool enableAfter);
    // Answers the control; what the control gave back as the result.
    QVariant callBack(const QString &action, const QString &id, bool managed, const QVariant &result);
    // Downloads the file into its cache file unless it is cached already.
    bool fillCache(const QString &remotePath, const QString &cacheFile, bool cached);
    void fileWrite(const QString &id, const QString &folder);
    // The general failure; or, when a request of the operation was too long
    // for the phone and `name` is the name the user gave, that the name is.
    void showError(const QString &name = QString());
    static QString tooLongText(const QString &names);
    // A failure: `text`, after the note that the user cancelled when that was why.
    void showFailure(const QString &text);
    void updateUnlessCancelled();
    void busy(bool on);
    void giveBackMainWindow();
    bool busyShown_ = false;
    bool loading_ = false;
};
