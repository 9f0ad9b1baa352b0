/*
 * Gives the organiser editors their common base: modal showing, the OK and Cancel buttons, text
 * box events, pickers and the storing of an item. ShowModal records the editor in one shared
 * pointer, which openEditor reads. storeItem changes OrganiserItems before it calls `write`, and
 * takes the change back when the write is known to have failed. WeekdayFlags is global, not a
 * member, so the day helpers are static and act on the same days for all editors.
 */
#include "organiser/ui/organiser_editor.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "organiser/organiser_item_commands.h"
#include "organiser/organiser_items.h"
#include "organiser/repeat_rules.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/main_layout.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTimeEdit>

namespace {

// A QPointer turns null when its editor is deleted, so openEditor does not meet a dangling
// pointer.
QPointer<OrganiserEditor> &current()
{
    static QPointer<OrganiserEditor> editor;
    return editor;
}

} // namespace

OrganiserEditor::OrganiserEditor(QWidget *parent) : EditorDialog(parent)
{
    WaitOwner = 0;
}

int OrganiserEditor::tagNumber() const
{
    // An empty Tag, or one that is not a number, gives 0.
    return Tag.trimmed().toInt();
}

void OrganiserEditor::ShowModal()
{
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
    // Set before exec, which does not return until the editor closes, so that code running
    // meanwhile can find it.
    current() = this;
    DialogClosed = false;
    exec();
}

OrganiserEditor *OrganiserEditor::openEditor()
{
    OrganiserEditor *editor = current().data();
    // Closing does not clear the pointer, so a closed editor that still exists is told apart by
    // its visibility.
    return editor && editor->isVisible() ? editor : nullptr;
}

QString OrganiserEditor::withColon(const QString &caption)
{
    return caption + (LangBase == StringTable::BaseOf(StringTable::French) ? QStringLiteral(" :") : QStringLiteral(":"));
}

void OrganiserEditor::SelGiorno(int day)
{
    // Days 0 to 6 are used as they are and -1 becomes 6; other values are clamped, so 9 gives 6
    // and -4 gives 0. Days already set stay set.
    WeekdayFlags[std::size_t(day == -1 ? 6 : qBound(0, day, 6))] = true;
}

void OrganiserEditor::ClearGiorni()
{
    WeekdayFlags.fill(false);
}

QBoxLayout *OrganiserEditor::okAndCancel(QPushButton *&ok, QPushButton *&cancel, const QString &okCaption,
                                         Qt::Orientation orientation)
{
    ok = new QPushButton(okCaption, this);
    ok->setObjectName(QStringLiteral("pOK"));
    ok->setDefault(true);
    cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("pAnnulla"));
    // Keeps Cancel from becoming the default button when it has the focus, so Enter still means
    // OK.
    cancel->setAutoDefault(false);
    auto *buttons = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

void OrganiserEditor::watchTextBox(QWidget *box, const std::function<void()> &onDoubleClick)
{
    // Only one box is remembered; a second call would take the place of the first.
    textBox_ = box;
    textDoubleClicked_ = onDoubleClick;
    box->installEventFilter(this);
}

bool OrganiserEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == textBox_) {
        if (event->type() == QEvent::MouseButtonDblClick && textDoubleClicked_) {
            textDoubleClicked_();
            // The double click ends here, while a FocusIn goes on to the box, which needs it to
            // show its cursor.
            return true;
        }
        if (event->type() == QEvent::FocusIn)
            Modulo1::SelectAllText(textBox_);
    }
    return QDialog::eventFilter(watched, event);
}

QDateEdit *OrganiserEditor::datePicker(QWidget *parent, const char *name, const QString &format)
{
    auto *picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(format);
    picker->setCalendarPopup(true);
    return picker;
}

QTimeEdit *OrganiserEditor::timePicker(QWidget *parent, const char *name)
{
    auto *picker = new QTimeEdit(QTime::currentTime(), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("HH.mm"));
    return picker;
}

void OrganiserEditor::openNumberPicker(QLineEdit *box, const QPoint *at)
{
    // Calling an empty std::function would throw.
    if (!OrganiserNumberPicker::Open)
        return;
    OrganiserNumberPicker::Open(this, box->text(), at, [this](const QString &number) { Sel(number); });
}

QPoint OrganiserEditor::belowBox(QLineEdit *box) const
{
    return box->mapToGlobal(QPoint(0, box->height() + 300 / Shell::TwipsPerPixel));
}

bool OrganiserEditor::storeItem(const std::function<void(OrganiserItem &)> &fill,
                                const std::function<bool(int index)> &write)
{
    const OrganiserCommands::EditTarget target = OrganiserCommands::targetOf(tagNumber());
    if (target.refused())
        return false;
    // The index comes from the Tag, so it is checked against the table before anything reads or
    // changes an element.
    if (!target.isNew && (target.index < 0 || target.index >= OrganiserItems.size()))
        return false;
    const int index = target.isNew ? OrganiserCommands::appendNew(target.position) : target.index;
    // A copy, not a reference, because `fill` overwrites the element on the next line.
    const OrganiserItem before = OrganiserItems.at(index);
    fill(OrganiserItems[index]);
    // `write` receives only the index and finds the values in the table, so `fill` has to run
    // first.
    if (write(index)) {
        Modulo1::PlaySoundFile(Sound::OkWav);
        accept();
        return true;
    }
    // Whether the phone took it is unknown (told): the item stays as
    // written, and the organiser is read again before it is used.
    if (LostAnswers::AnyUnknown())
        return false;
    Prompts::MsgBox(Txt(26), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    // Removing the last element fits because the new one was appended. For an existing item the
    // size is tested again, since `write` and the message box have run since the first test.
    if (target.isNew)
        OrganiserTable::removeLast();
    else if (index < OrganiserItems.size())
        OrganiserItems[index] = before;
    return false;
}
