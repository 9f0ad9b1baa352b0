#pragma once
// The editors that open over the main window (the phonebook entry editor,
// the contact editors): modal to the main window, deleted when closed.
// However an editor closes (OK, Cancel, the close box), DialogClosed is
// set, WaitOwner goes back to 0 and the main window is enabled and given
// the focus. Escape closes an editor as its Cancel button does (both
// reject it).

#include <QDialog>

class QLineEdit;

class EditorDialog : public QDialog
{
    Q_OBJECT

public:
    // Over `parent`, or over the main window when there is none.
    explicit EditorDialog(QWidget *parent = nullptr);

    // A text box that takes at most `limit` typed characters (or places as
    // `lengthOf` counts them); a longer text set by the program (a stored
    // text, a picked number) is kept whole, and the user may still shorten it.
    using LengthOf = int (*)(const QString &text);
    static void limitTyping(QLineEdit *box, int limit, LengthOf lengthOf = nullptr);

protected:
    void done(int result) override;

private:
    bool closed_ = false;
};
