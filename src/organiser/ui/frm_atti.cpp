/*
 * Builds the task window and stores a task from it. The due check box rules the alarm frame, and
 * each change of the due date or time is copied to the alarm, so code that sets both must set the
 * due point first. On OK, TuttoValido checks the alarm, then values() takes the snapshot that
 * storeItem applies to the item, with a second function that writes the item to the phone.
 */
#include "organiser/ui/frm_atti.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/item_categories.h"
#include "organiser/organiser_item_commands.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "shell/ui/drawn_icons.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

frmAtti::frmAtti(QWidget *parent) : CategoryItemEditor(ItemCategories::TaskOptions, parent)
{
    setObjectName(QStringLiteral("frmAtti"));
    setWindowIcon(DrawnIcons::treeImage(105));

    FrameGenerale = new QGroupBox(this);
    Label4 = new QLabel(FrameGenerale);
    buildTextBox(FrameGenerale);
    Label2 = new QLabel(FrameGenerale);
    txtPri = new QLineEdit(QStringLiteral("3"), FrameGenerale);
    txtPri->setObjectName(QStringLiteral("txtPri"));
    txtPri->setMaxLength(1);
    txtPri->setAlignment(Qt::AlignCenter);
    txtPri->setFixedWidth(txtPri->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 12);
    udPri = new QWidget(FrameGenerale);
    udPri->setObjectName(QStringLiteral("udPri"));
    auto *upDown = new QVBoxLayout(udPri);
    upDown->setContentsMargins(0, 0, 0, 0);
    upDown->setSpacing(0);
    // The step is copied into s because a structured binding cannot be captured by name in C++17.
    // Holding an arrow down repeats clicked, and so udPri_Change runs again for each repeat.
    for (const auto &[arrow, step] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto *b = new QToolButton(udPri);
        b->setArrowType(arrow);
        b->setFixedSize(16, 11);
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, s = step] { udPri_Change(s); });
        upDown->addWidget(b);
    }
    chkEse = new QCheckBox(FrameGenerale);
    chkEse->setObjectName(QStringLiteral("chkEse"));
    auto *general = new QGridLayout(FrameGenerale);
    general->addWidget(Label4, 0, 0);
    general->addWidget(txtTesto, 0, 1, 1, 4);
    general->addWidget(pickNum, 0, 5);
    general->addWidget(Label2, 1, 0);
    general->addWidget(txtPri, 1, 1);
    general->addWidget(udPri, 1, 2);
    general->addWidget(chkEse, 1, 4, 1, 2, Qt::AlignRight);
    general->setColumnStretch(3, 1);

    buildCategories();

    const CheckedDateTime due = checkedDateTimeFrame("chkDataOra", "pkData", "pkOra");
    FrameDataOra = due.frame;
    chkDataOra = due.check;
    pkData = due.date;
    pkOra = due.time;

    buildAlarm();

    QBoxLayout *buttons = okAndCancel(pOK, pAnnulla, QStringLiteral("&OK"), Qt::Horizontal);

    auto *window = new QGridLayout(this);
    window->addWidget(FrameGenerale, 0, 0, 1, 2);
    window->addWidget(FrameDataOra, 1, 0);
    window->addWidget(FrameProm, 2, 0);
    window->addWidget(FrameTipo, 1, 1);
    window->addLayout(buttons, 2, 1, Qt::AlignBottom);
    window->setColumnStretch(0, 1);
    window->setSizeConstraint(QLayout::SetFixedSize);

    connect(chkDataOra, &QCheckBox::toggled, this, &frmAtti::chkDataOra_Click);
    connect(pkData, &QDateEdit::dateChanged, this, &frmAtti::pkData_Change);
    connect(pkOra, &QTimeEdit::timeChanged, this, &frmAtti::pkOra_Change);
    connect(pOK, &QPushButton::clicked, this, &frmAtti::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmAtti::pAnnulla_Click);

    Form_Load();
}

void frmAtti::Form_Load()
{
    InitLang();
    // No signal has reported the boxes' starting state, so both handlers are called once by hand
    // to bring the pickers in line with it.
    chkDataOra_Click();
    chkActive_Click();
    adjustSize();
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
}

void frmAtti::InitLang()
{
    FrameGenerale->setTitle(Txt(534));
    Label4->setText(Txt(846));
    Label2->setText(Txt(864));
    chkEse->setText(Txt(865));
    setCategoryCaptions();
    FrameDataOra->setTitle(Txt(507));
    chkDataOra->setText(Txt(593));
    setAlarmCaptions();
    pAnnulla->setText(Txt(523));
}

// --- Enabled states -----------------------------------------------------------

void frmAtti::chkDataOra_Click()
{
    // The alarm depends on the due point, so without one the whole alarm frame is disabled. The
    // alarm's tick itself is kept: when the due point is switched on again, chkActive_Click sets
    // the alarm pickers according to it.
    const bool due = chkDataOra->isChecked();
    pkData->setEnabled(due);
    pkOra->setEnabled(due);
    chkActive->setEnabled(due);
    FrameProm->setEnabled(due);
    if (due) {
        chkActive_Click();
    } else {
        pkDataA->setEnabled(false);
        pkOraA->setEnabled(false);
    }
}

void frmAtti::pkData_Change()
{
    // The alarm date follows every change of the due date, even if it was set by hand: a due date
    // moved from 10 to 12 May takes an alarm on 9 May to 12 May.
    pkDataA->setDate(pkData->date());
}

void frmAtti::pkOra_Change()
{
    pkOraA->setTime(pkOra->time());
}

// --- Priority ----------------------------------------------------

void frmAtti::udPri_Change(int step)
{
    // Text that is not a number counts as 3, so the up arrow then gives 4. The bounds are applied
    // after the step: 5 and up makes 6, held at 5; 1 and down makes 0, held at 1; a typed 9 and
    // down makes 8, brought to 5.
    const int current = vb::IsNumeric(txtPri->text()) ? int(vb::ValInt(txtPri->text())) : 3;
    txtPri->setText(QString::number(qBound(1, current + step, 5)));
}


// --- Filling, check, OK and Cancel -------------------------------------------------------

void frmAtti::fill(const TaskEditor::Filling &f)
{
    // The due point goes in first because its change handlers overwrite the alarm; a stored alarm
    // set afterwards stays.
    if (f.dueDate)
        pkData->setDate(*f.dueDate);
    if (f.dueTime)
        pkOra->setTime(*f.dueTime);
    chkDataOra->setChecked(f.due);
    if (!f.alarmFromDue) {
        if (f.alarmDate)
            pkDataA->setDate(*f.alarmDate);
        if (f.alarmTime)
            pkOraA->setTime(*f.alarmTime);
    } else {
        // Copied explicitly, since setDate and setTime with the value already shown emit no change
        // signal, and the alarm could then keep an older value.
        pkDataA->setDate(pkData->date());
        pkOraA->setTime(pkOra->time());
    }
    chkActive->setChecked(f.alarm);
    txtTesto->setText(f.text);
    chooseCategory(f.category);
    txtPri->setText(f.priority);
    chkEse->setChecked(f.done);
}

TaskEditor::Values frmAtti::values() const
{
    // The alarm and its date are reported even while the due point is off, and the priority goes
    // out as the text in the box.
    TaskEditor::Values v;
    v.text = txtTesto->text();
    v.priority = txtPri->text();
    v.done = chkEse->isChecked();
    v.category = selectedCategory();
    v.due = chkDataOra->isChecked();
    v.dueDate = pkData->date();
    v.dueTime = pkOra->time();
    v.alarm = chkActive->isChecked();
    v.alarmDate = pkDataA->date();
    v.alarmTime = pkOraA->time();
    return v;
}

bool frmAtti::TuttoValido()
{
    if (TaskEditor::alarmValid(values()))
        return true;
    Prompts::MsgBox(Txt(857), Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
    pkDataA->setFocus();
    return false;
}

void frmAtti::pOK_Click()
{
    if (okRunning_ || !TuttoValido())
        return;
    okRunning_ = true;
    const auto done = qScopeGuard([this] { okRunning_ = false; });
    // The stored times have no seconds (TaskEditor::apply); the pickers are
    // not touched, so their change handlers cannot move the alarm.
    const TaskEditor::Values v = values();
    // The current time is taken when the change is applied, not when the editor was opened. The
    // result of storeItem is not needed, as this editor has no day picker to close.
    storeItem([&v](OrganiserItem &item) { TaskEditor::apply(v, item, QDateTime::currentDateTime()); },
              [](int index) {
                  return OrganiserCommands::withMenuLanguageOne(
                      [index] { return OrganiserIrMC::WriteEntry(index, Connected, Connected, true); });
              });
}

void frmAtti::pAnnulla_Click()
{
    reject();
}
