#include "sms/composer/ui/message_text_box.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A text in the box's own form: one "\n" per line break.
QString boxForm(const QString &text)
{
    QString t = text;
    t.replace(CrLf, QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QChar::LineSeparator, u'\n');
    t.replace(QChar::ParagraphSeparator, u'\n');
    return t;
}

// A text in the rules' form: CR LF per line break.
QString crLfForm(const QString &text)
{
    return boxForm(text).replace(u'\n', CrLf);
}

} // namespace

MessageTextBox::MessageTextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

QString MessageTextBox::text() const
{
    // The raw text keeps what the plain text would turn into blanks (a
    // no-break space), so the alphabet check sees what will be sent.
    return crLfForm(document()->toRawText());
}

void MessageTextBox::setText(const QString &text)
{
    setPlainText(boxForm(text));
}

int MessageTextBox::lengthOf(QStringView text) const
{
    return lengthRule_ ? lengthRule_(text) : int(text.size());
}

int MessageTextBox::textLength() const
{
    if (lengthRule_)
        return lengthRule_(text());
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

namespace {

// A position of the document as a position of the CR LF text: each line
// break before it counts once more.
int crLfPosition(const QTextDocument *doc, int position)
{
    return position + doc->findBlock(position).blockNumber();
}

// The inverse; a position between a CR and its LF is the end of its line.
int documentPosition(const QTextDocument *doc, int crLfPos)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const int start = b.position() + b.blockNumber();
        const int end = start + b.length() - 1;  // the line's end, before its CR
        if (crLfPos <= end + 1 || !b.next().isValid())
            return b.position() + qBound(0, crLfPos - start, b.length() - 1);
    }
    return 0;
}

} // namespace

int MessageTextBox::selStart() const
{
    return crLfPosition(document(), textCursor().selectionStart());
}

int MessageTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return crLfPosition(document(), c.selectionEnd()) - crLfPosition(document(), c.selectionStart());
}

void MessageTextBox::select(int start, int length)
{
    QTextCursor c = textCursor();
    c.setPosition(documentPosition(document(), start));
    c.setPosition(documentPosition(document(), start + qMax(0, length)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void MessageTextBox::setSelText(const QString &text)
{
    textCursor().insertText(boxForm(text));
}

QString MessageTextBox::fitting(const QString &typed) const
{
    const QString insert = crLfForm(typed);
    if (maxLength_ <= 0)
        return insert;
    const QString selected = crLfForm(textCursor().selectedText());
    const int room = maxLength_ - (textLength() - lengthOf(selected));
    if (room >= lengthOf(insert))
        return insert;
    // The longest start of the insertion that fits.
    qsizetype keep = 0;
    int used = 0;
    while (keep < insert.size()) {
        const int next = lengthOf(QStringView(insert).mid(keep, 1));
        if (used + next > room)
            break;
        used += next;
        ++keep;
    }
    QString part = insert.left(keep);
    if (part.endsWith(u'\r'))
        part.chop(1);  // a line break is never split
    return part;
}

void MessageTextBox::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers command = Qt::ControlModifier | Qt::MetaModifier;
    QString typed;
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak && !(event->modifiers() & command)) {
        typed = CrLf;
    } else if (!(event->modifiers() & command) && !event->text().isEmpty()) {
        typed = event->text();
        for (QChar c : typed)
            if (!c.isPrint())
                typed.clear();
    }
    if (typed.isEmpty()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (fitting(typed).size() < typed.size()) {
        event->accept();
        QApplication::beep();
        emit refused();
        return;
    }
    if (lineBreak) {
        // One plain line break, whatever the modifiers would make of it.
        event->accept();
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MessageTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QString text = source->text();
    const QString part = fitting(text);
    if (part.isEmpty() && !text.isEmpty()) {
        QApplication::beep();
        emit refused();
        return;
    }
    insertPlainText(boxForm(part));
}

void MessageTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty() || maxLength_ <= 0) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString part = boxForm(fitting(commit));
    if (part == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    if (part.isEmpty()) {
        QApplication::beep();
        emit refused();
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(part, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}
