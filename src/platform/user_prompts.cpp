/*
 * Sends each prompt of the module code to the installed implementation, or to a silent one while
 * none is installed. The base class answers the richer prompts by calling the plainer ones, so an
 * implementation may override only the plain set. ScriptedPrompts records each prompt before it
 * takes a reply from its queues, and qtFilter prepares filter texts for the choosers.
 */
#include "platform/user_prompts.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Prompts {

namespace {

// The details box and chooseFile are inherited, and their defaults lead back to these methods:
// first button, or an empty path with filter index 0.
class SilentPrompts : public UserPrompts
{
public:
    Answer messageBox(const QString &, Buttons buttons, Icon, const QString &) override { return firstButton(buttons); }
    QString browseForFolder(const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString inputBox(const QString &, const QString &, const QString &, bool *ok) override
    {
        if (ok)
            *ok = false;
        return {};
    }
};

SilentPrompts silent;
UserPrompts *installed = nullptr;

} // namespace

// Only title, start and filter reach the plain choosers; an implementation that is to honour
// defaultSuffix or folderToo must override this.
FileChoice UserPrompts::chooseFile(const FileRequest &request)
{
    FileChoice choice;
    choice.path = request.save ? saveFileName(request.title, request.start, request.filter)
                               : openFileName(request.title, request.start, request.filter);
    choice.filterIndex = choice.path.isEmpty() ? 0 : 1;
    return choice;
}

Answer UserPrompts::detailedMessageBox(const QString &text, const QString &, Buttons buttons, Icon icon,
                                       const QString &title)
{
    return messageBox(text, buttons, icon, title);
}

// Besides answering for the silent and scripted prompts, this picks the default button of the real
// message box, so a changed case shows in all of them.
Answer firstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Ok;
    case Buttons::AbortRetryIgnore:
        return Abort;
    case Buttons::YesNoCancel:
    case Buttons::YesNo:
        return Yes;
    case Buttons::RetryCancel:
        return Retry;
    }
    return Ok;
}

UserPrompts &current()
{
    return installed ? *installed : silent;
}

void install(UserPrompts *prompts)
{
    installed = prompts;
}

Answer MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    return current().messageBox(text, buttons, icon, title);
}

Answer MsgBoxWithDetails(const QString &text, const QString &details, Buttons buttons, Icon icon, const QString &title)
{
    if (details.isEmpty())
        return MsgBox(text, buttons, icon, title);
    return current().detailedMessageBox(text, details, buttons, icon, title);
}

QString SaveFileName(const QString &title, const QString &start, const QString &filter, const QString &defaultSuffix)
{
    // The braces fill FileRequest in the order of its fields: true is save, and folderToo keeps
    // its false. Reordering the struct would change this call.
    return current().chooseFile({true, title, start, filter, defaultSuffix}).path;
}

Answer ScriptedPrompts::messageBox(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    shown.append({QStringLiteral("message"), text, title, buttons, icon});
    // A queued answer is not checked against the buttons: a queued No is returned even for an Ok
    // box.
    return answers.isEmpty() ? firstButton(buttons) : answers.takeFirst();
}

Answer ScriptedPrompts::detailedMessageBox(const QString &text, const QString &details, Buttons buttons, Icon icon,
                                           const QString &title)
{
    // messageBox() has just appended this box's record, so last() is the one to complete.
    const Answer answer = messageBox(text, buttons, icon, title);
    shown.last().details = details;
    return answer;
}

QString ScriptedPrompts::browseForFolder(const QString &title, const QString &)
{
    shown.append({QStringLiteral("folder"), QString(), title});
    return paths.isEmpty() ? QString() : paths.takeFirst();
}

QString ScriptedPrompts::openFileName(const QString &title, const QString &, const QString &)
{
    shown.append({QStringLiteral("open"), QString(), title});
    return paths.isEmpty() ? QString() : paths.takeFirst();
}

QString ScriptedPrompts::saveFileName(const QString &title, const QString &, const QString &)
{
    shown.append({QStringLiteral("save"), QString(), title});
    return paths.isEmpty() ? QString() : paths.takeFirst();
}

QString ScriptedPrompts::inputBox(const QString &prompt, const QString &title, const QString &, bool *ok)
{
    shown.append({QStringLiteral("input"), prompt, title});
    // An empty text in the queue still counts as an answer, with ok true; only an empty queue
    // means cancelled.
    const bool answered = !inputs.isEmpty();
    if (ok)
        *ok = answered;
    return answered ? inputs.takeFirst() : QString();
}

FileChoice ScriptedPrompts::chooseFile(const FileRequest &request)
{
    shown.append({request.save ? QStringLiteral("save") : QStringLiteral("open"), request.start, request.title});
    FileChoice choice;
    if (!paths.isEmpty())
        choice.path = paths.takeFirst();
    // With the suffix "rub", a queued "book" becomes "book.rub", while "book.old" stays as it is.
    if (request.save && !choice.path.isEmpty() && !request.defaultSuffix.isEmpty()
        && QFileInfo(choice.path).suffix().isEmpty())
        choice.path += u'.' + request.defaultSuffix;
    // An index is taken even when the chooser ends up cancelled, so each call uses one up as long
    // as the queue lasts.
    const int index = filterIndexes.isEmpty() ? 1 : filterIndexes.takeFirst();
    choice.filterIndex = choice.path.isEmpty() ? 0 : index;
    return choice;
}

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const Shown &s : shown) {
        if (s.kind == QLatin1String("message"))
            out << s.text;
    }
    return out;
}

QString qtFilter(const QString &pipeFilter)
{
    // Matches one bracketed group at the end of a description, with the spaces around it; brackets
    // earlier in the text stay.
    static const QRegularExpression ownPatterns(QStringLiteral(R"(\s*\([^()]*\)\s*$)"));
    const QStringList fields = pipeFilter.split(u'|');
    QStringList filters;
    // Fields go in pairs, so a last description without a pattern is left out: "A|*.a|B" gives
    // only the filter for A.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        QStringList patterns = fields.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            // As a wildcard "*.*" asks for a dot in the name, "*" does not. Doing this before
            // removeDuplicates() lets "*.*;*" shrink to a single "*".
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        }
        patterns.removeDuplicates();
        QString description = fields.at(i);
        description.remove(ownPatterns);
        // "Pictures (*.bmp)|*.bmp; *.jpg;*.bmp" is cut to "Pictures", then becomes "Pictures
        // (*.bmp *.jpg)".
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace Prompts
