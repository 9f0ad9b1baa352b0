#pragma once
// What the organiser's editors share (the reminder, appointment, task and
// note editors): their Tag, shown over the main window until they close,
// the closing protocol (DialogClosed set, the wait window's owner back to
// the main window, the main window enabled and focused), an OK that cannot
// run twice at once, captions that end in a colon, and the way to the
// number picker.
//
// The opener makes the editor (Forms::instance), sets its Tag, fills its
// controls, sets the caption and calls ShowModal, which returns when the
// editor has closed; it then shows its page again.

#include "shell/ui/forms.h"

#include "shell/ui/editor_dialog.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRadioButton>
#include <QString>

#include <array>
#include <functional>

class QBoxLayout;
class QDateEdit;
class QPushButton;
class QLineEdit;
class QTimeEdit;
struct OrganiserItem;

class OrganiserEditor : public EditorDialog
{
    Q_OBJECT

public:
    explicit OrganiserEditor(QWidget *parent = nullptr);

    // The editor's Tag: the reminder's slot, or an element's index, or
    // 10000 plus the position of a new item (OrganiserCommands::targetOf).
    QString Tag;
    int tagNumber() const;

    // Shows the editor over the main window and returns when it has closed.
    void ShowModal();

    // The editor open now; null when none is.
    static OrganiserEditor *openEditor();

    // A caption and its colon: " :" in French, ":" in the other languages.
    static QString withColon(const QString &caption);

    // The number picker's choice: the editor's text becomes the number.
    virtual void Sel(const QString &number) = 0;

    // WeekdayFlags, the days of a weekly repeat: one day set (-1 stands for
    // Sunday), all cleared.
    static void SelGiorno(int day);
    static void ClearGiorni();


    // Date and time pickers as the editors show them.
    // The date format of the appointment and task editors' pickers.
    static inline const QString WeekdayDateFormat = QStringLiteral("dddd dd/MM/yyyy");
    static QDateEdit *datePicker(QWidget *parent, const char *name, const QString &format);
    static QTimeEdit *timePicker(QWidget *parent, const char *name);

protected:
    // The OK button (the default, with `okCaption`) and Cancel, in a row or
    // stacked, after a stretch.
    QBoxLayout *okAndCancel(QPushButton *&ok, QPushButton *&cancel, const QString &okCaption,
                            Qt::Orientation orientation);
    // Runs `handler` with the index of the group's option that becomes the
    // chosen one, whether the user or the program chooses it.
    template <class Group>
    void onChosen(const Group &group, const std::function<void(int)> &handler)
    {
        int i = 0;
        for (QRadioButton *option : group) {
            connect(option, &QRadioButton::toggled, this, [handler, i](bool on) {
                if (on)
                    handler(i);
            });
            ++i;
        }
    }
    // The editor's text box: its whole text is selected when it gets the
    // focus, and a double click runs `onDoubleClick` (when given).
    void watchTextBox(QWidget *box, const std::function<void()> &onDoubleClick = {});
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Opens the number picker for `box` (placed at `at` when given); its
    // choice comes back through Sel. Nothing when no picker is installed.
    void openNumberPicker(QLineEdit *box, const QPoint *at);
    // The place under a text box where the picker opens from its button:
    // the box's left edge, 300 twips (20 pixels) below its bottom.
    QPoint belowBox(QLineEdit *box) const;

    // OK of the appointment, task and note editors: a new item (Tag above
    // 10000) is appended at its position, an existing one is kept as it
    // was; `fill` writes the fields, `write` sends the element (its index).
    // A write that fails shows text 26 and puts the table back (the new
    // element removed, the old one restored, ObjHex and luid included);
    // the editor stays open. One that succeeds plays the success sound
    // and closes the editor. A new item's position beyond the last does
    // nothing at all. True when the item was written.
    bool storeItem(const std::function<void(OrganiserItem &)> &fill, const std::function<bool(int index)> &write);

    // While OK writes to the phone, a second OK does nothing.
    bool okRunning_ = false;

private:
    QWidget *textBox_ = nullptr;
    std::function<void()> textDoubleClicked_;
};

// The editor of class Editor for a new opening: a closed one that waits to
// be deleted goes first, so every opening starts from the editor's defaults.
template <class Editor>
Editor *freshEditor()
{
    QPointer<Editor> &slot = Forms::slot<Editor>();
    if (slot && !slot->isVisible())
        delete slot.data();
    return Forms::instance<Editor>();
}

namespace OrganiserNumberPicker {

// The phonebook's number picker, shown modally for `editor` with its
// current text preselected (placed at `at` when given, else centred over
// the editor); the chosen number goes to `sel`, the editor's Sel. The
// phonebook side installs it; until it does, the editors offer no picker.
using Opener = std::function<void(QWidget *editor, const QString &current, const QPoint *at,
                                  const std::function<void(const QString &)> &sel)>;
inline Opener Open;

} // namespace OrganiserNumberPicker
