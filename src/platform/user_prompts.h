#pragma once
// Message boxes, questions and file and folder choosers, as module code asks
// for them. Module code never includes Qt Widgets: it calls these functions;
// the program installs the window-based implementation at start, tests
// install a ScriptedPrompts and read what was shown.

#include <QString>
#include <QStringList>

namespace Prompts {

// The answers, with the numbers the original message boxes returned.
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Warning, Information };

// A file chooser whose filter choice matters: the filter the user leaves
// selected decides what is done with the file.
struct FileRequest {
    bool save = false;
    QString title;
    QString start;         // the proposed file or folder
    QString filter;        // Qt's form, see qtFilter
    QString defaultSuffix; // added to a name typed without one ("rub")
    // A folder may be chosen as well as a file (the vCard exchange form
    // takes either): one selected and confirmed is the choice, where a
    // file chooser would only open it.
    bool folderToo = false;
};
struct FileChoice {
    QString path;        // empty when cancelled
    int filterIndex = 0; // 1-based: the filter left selected; 0 when cancelled
};

class UserPrompts
{
public:
    virtual ~UserPrompts() = default;
    // A modal message box; returns the button pressed.
    virtual Answer messageBox(const QString &text, Buttons buttons, Icon icon, const QString &title) = 0;
    // The same with a details part the user opens on request, for what is
    // too long for the box itself (every value of a long list). By default
    // the box alone.
    virtual Answer detailedMessageBox(const QString &text, const QString &details, Buttons buttons, Icon icon,
                                      const QString &title);
    // A folder chooser; an empty text when cancelled.
    virtual QString browseForFolder(const QString &title, const QString &startFolder) = 0;
    // File choosers; `filter` in Qt's form ("Phonebook (*.rub);;All files (*)"); empty when cancelled.
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &fileName, const QString &filter) = 0;
    // A one-line text entry; `ok` false when cancelled.
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText, bool *ok) = 0;
    // A file chooser that also reports the filter left selected. By default
    // the plain choosers above ask, and the first filter counts as chosen.
    virtual FileChoice chooseFile(const FileRequest &request);
};

// The implementation in use. Until one is installed, a silent one answers
// every box with its first button and every chooser with "cancelled".
UserPrompts &current();
// Installs `prompts` (not owned); nullptr returns to the silent one.
void install(UserPrompts *prompts);

// Shorthands for module code.
Answer MsgBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None, const QString &title = QString());
// A box with a details part (UserPrompts::detailedMessageBox); without
// details, the plain box.
Answer MsgBoxWithDetails(const QString &text, const QString &details, Buttons buttons = Buttons::Ok,
                         Icon icon = Icon::None, const QString &title = QString());
// A save chooser that gives a name typed without an extension the
// extension `defaultSuffix` ("bmp"); empty when cancelled.
QString SaveFileName(const QString &title, const QString &start, const QString &filter, const QString &defaultSuffix);

// For tests: answers from a queue, records every prompt shown.
class ScriptedPrompts : public UserPrompts
{
public:
    struct Shown {
        QString kind; // "message", "folder", "open", "save", "input"
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QString details = {}; // a message box's details part
    };

    ScriptedPrompts() { install(this); }
    ~ScriptedPrompts() override { install(nullptr); }

    // Queued answers are taken in order; when the queue is empty a message
    // box answers with its first button and a chooser is cancelled.
    QList<Answer> answers;
    QStringList paths;  // for folder, open and save choosers
    QStringList inputs; // for input boxes
    QList<int> filterIndexes; // for chooseFile, with `paths`; 1 when none is queued
    QList<Shown> shown;

    Answer messageBox(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    Answer detailedMessageBox(const QString &text, const QString &details, Buttons buttons, Icon icon,
                              const QString &title) override;
    QString browseForFolder(const QString &title, const QString &startFolder) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &fileName, const QString &filter) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText, bool *ok) override;
    // Shown as "open" or "save", with the proposed start in `text`. As the
    // window's chooser does, a name saved without an extension gets the
    // request's default one.
    FileChoice chooseFile(const FileRequest &request) override;

    // The texts of the message boxes shown so far.
    QStringList messages() const;
};

// The first button of a set, the answer of a box nobody answers.
Answer firstButton(Buttons buttons);

// A file filter of the original form, descriptions and patterns in turn
// between "|" ("Alarms files (*.cal)|*.cal|All files (*.*)|*.*"), in Qt's
// form ("Alarms files (*.cal);;All files (*)"): each description keeps its
// text, with "*.*" read as "*" and a pattern named twice kept once.
QString qtFilter(const QString &pipeFilter);

} // namespace Prompts
