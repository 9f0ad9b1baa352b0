#pragma once
// The composer's message box (txtMess): a multi-line text box with a
// limit that holds back only what the user types, pastes or drops (as the
// original's MaxLength did), never what code puts in it. Positions count a
// line break as two characters, CR and LF, the form in which the
// composer's text rules see the text; the limit is in the units of the
// box's length rule: characters so counted, or what the rule makes of a
// text (the composer's septets).

#include <QPlainTextEdit>

class MessageTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MessageTextBox(QWidget *parent = nullptr);

    // The limit in the units of the length rule; 0 none. Setting it never
    // cuts the text.
    void setMaxLength(int limit) { maxLength_ = limit; }
    int maxLength() const { return maxLength_; }
    // How long a text (with CR LF line breaks) is; the sum over its
    // characters. None: every character counts one.
    using LengthRule = int (*)(QStringView text);
    void setLengthRule(LengthRule rule) { lengthRule_ = rule; }

    // The text with CR LF line breaks, and setting it so (a CR LF, a lone CR
    // or a lone LF each make one line break). Setting it is not limited.
    QString text() const;
    void setText(const QString &text);
    // The text's length by the length rule (each line break two characters
    // without one).
    int textLength() const;

    // The selection, in characters of text(): its start (the cursor when
    // nothing is selected) and its length; selecting by the same measure.
    int selStart() const;
    int selLength() const;
    void select(int start, int length);
    // Replaces the selection (or inserts at the cursor) by code: not limited.
    void setSelText(const QString &text);

    // What the user would insert: `typed` in place of the selection; returns
    // the part of it that fits the limit (all of it without one).
    QString fitting(const QString &typed) const;

signals:
    // A user insertion that did not fit at all (the original beeped).
    void refused();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int lengthOf(QStringView text) const;
    int maxLength_ = 0;
    LengthRule lengthRule_ = nullptr;
};
