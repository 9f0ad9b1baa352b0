/*
 * Lets the user edit one reminder and passes the result to Modulo1::SendReminder on OK. Handlers
 * keep the controls in step: the start pulls the end along, the category decides whether the
 * number picker is offered, and the repeat decides whether the day button shows. The days of a
 * weekly repeat are not kept in the dialog but in the global WeekdayFlags, which the repeat and
 * start date handlers rewrite and pOK_Click reads. Unlike an editor that goes through storeItem,
 * this one closes even when the write failed.
 */
#include "organiser/ui/frm_prom.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "organiser/item_categories.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_commands.h"
#include "organiser/reminder_editor_rules.h"
#include "organiser/reminder_slots.h"
#include "organiser/repeat_rules.h"
#include "organiser/ui/frm_days.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/ui/drawn_icons.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Index into optCat of the category whose text can come from the number picker.
constexpr int CallCategory = 2;

const QString ReminderDateFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

frmProm::frmProm(QWidget *parent) : OrganiserEditor(parent)
{
    setObjectName(QStringLiteral("frmProm"));
    setWindowIcon(DrawnIcons::treeImage(7));

    Frame1 = new QGroupBox(this);
    txtTesto = new QLineEdit(Frame1);
    txtTesto->setObjectName(QStringLiteral("txtTesto"));
    // The base class swallows the double click once this has run, whatever the category, so the
    // box does not also select a word.
    watchTextBox(txtTesto, [this] { txtTesto_DblClick(); });
    auto *textRow = new QHBoxLayout(Frame1);
    textRow->addWidget(txtTesto);

    Frame2 = new QGroupBox(this);
    auto *categories = new QVBoxLayout(Frame2);
    // Picture numbers by option index, so their order has to follow optCat.
    const int categoryPictures[] = {31, 33, 32, 30};
    for (int i = 0; i < 4; ++i) {
        optCat[size_t(i)] = new QRadioButton(Frame2);
        optCat[size_t(i)]->setObjectName(QStringLiteral("optCat(%1)").arg(i));
        optCat[size_t(i)]->setIcon(DrawnIcons::listImage(categoryPictures[i]));
        categories->addWidget(optCat[size_t(i)]);
    }
    categories->addStretch(1);

    Frame3 = new QGroupBox(this);
    auto *repeats = new QGridLayout(Frame3);
    for (int i = 0; i < 5; ++i) {
        optRic[size_t(i)] = new QRadioButton(Frame3);
        optRic[size_t(i)]->setObjectName(QStringLiteral("optRic(%1)").arg(i));
    }
    pPop = new QToolButton(Frame3);
    pPop->setText(QStringLiteral("..."));
    pPop->setObjectName(QStringLiteral("pPop"));
    pPop->hide();
    // Single, daily, weekly (with its day button), monthly, yearly.
    const int order[] = {0, 1, 2, 4, 3};
    // Row 3 shows optRic[4] and row 4 shows optRic[3], so a row on screen is not the index that
    // the handlers and selectedRepeat work with. The day button below shares row 2 with optRic[2].
    for (int row = 0; row < 5; ++row)
        repeats->addWidget(optRic[size_t(order[row])], row, 0);
    repeats->addWidget(pPop, 2, 1);
    repeats->setColumnStretch(0, 1);
    repeats->setRowStretch(5, 1);

    Frame5 = new QGroupBox(this);
    Label1 = new QLabel(Frame5);
    Label4 = new QLabel(Frame5);
    pkData = datePicker(Frame5, "pkData", ReminderDateFormat);
    pkOra = timePicker(Frame5, "pkOra");
    auto *start = new QGridLayout(Frame5);
    start->addWidget(Label1, 0, 0);
    start->addWidget(pkData, 0, 1);
    start->addWidget(Label4, 1, 0);
    start->addWidget(pkOra, 1, 1);
    start->setColumnStretch(1, 1);

    Frame6 = new QGroupBox(this);
    Label3 = new QLabel(Frame6);
    Label2 = new QLabel(Frame6);
    pkData2 = datePicker(Frame6, "pkData2", ReminderDateFormat);
    pkOra2 = timePicker(Frame6, "pkOra2");
    auto *end = new QGridLayout(Frame6);
    end->addWidget(Label3, 0, 0);
    end->addWidget(pkData2, 0, 1);
    end->addWidget(Label2, 1, 0);
    end->addWidget(pkOra2, 1, 1);
    end->setColumnStretch(1, 1);

    Frame4 = new QGroupBox(this);
    chkAttivo = new QCheckBox(Frame4);
    chkAttivo->setObjectName(QStringLiteral("chkAttivo"));
    chkAttivo->setChecked(true);
    auto *alarm = new QHBoxLayout(Frame4);
    alarm->addWidget(chkAttivo);

    QBoxLayout *buttons = okAndCancel(pOK, pAnnulla, QStringLiteral("OK"), Qt::Horizontal);

    auto *window = new QGridLayout(this);
    window->addWidget(Frame1, 0, 0, 1, 2);
    window->addWidget(Frame2, 1, 0);
    window->addWidget(Frame3, 1, 1);
    window->addWidget(Frame5, 2, 0);
    window->addWidget(Frame6, 2, 1);
    window->addWidget(Frame4, 3, 0);
    window->addLayout(buttons, 3, 1, Qt::AlignBottom);
    window->setColumnStretch(0, 1);
    window->setColumnStretch(1, 1);
    window->setSizeConstraint(QLayout::SetFixedSize);

    // Chosen before onChosen connects the groups, so these defaults run no handler.
    optCat[0]->setChecked(true);
    optRic[0]->setChecked(true);
    // Stays off unless Form_Load finds a model with weekday repeats.
    optRic[4]->setEnabled(false);

    onChosen(optCat, [this](int i) { optCat_Click(i); });
    onChosen(optRic, [this](int i) { optRic_Click(i); });
    // These signals also fire when code sets the pickers. Whoever fills the editor has to set the
    // start first, or an end and weekly days filled in earlier may be overwritten.
    connect(pkData, &QDateEdit::dateChanged, this, &frmProm::pkData_Change);
    connect(pkOra, &QTimeEdit::timeChanged, this, &frmProm::pkOra_Change);
    connect(pPop, &QToolButton::clicked, this, &frmProm::pPop_Click);
    connect(pOK, &QPushButton::clicked, this, &frmProm::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmProm::pAnnulla_Click);

    Form_Load();
}

void frmProm::Form_Load()
{
    InitLang();
    const bool endTimes = Modulo1::RemindersHaveEndTime();
    limitTyping(txtTesto, ReminderEditor::textLimit(PhoneModel));
    // Without end times the end controls are greyed but still hold values that pOK_Click sends;
    // the start handlers keep them equal to the start.
    for (QWidget *w : {static_cast<QWidget *>(Frame6), static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(pkData2), static_cast<QWidget *>(pkOra2)})
        w->setEnabled(endTimes);
    // When the constructor gets here optRic[0] is the chosen one, so the day button stays hidden
    // until weekly is picked.
    if (Modulo1::HasWeekdayRepeat()) {
        pPop->setVisible(optRic[2]->isChecked());
        optRic[4]->setEnabled(true);
    }
    adjustSize();
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
}

void frmProm::InitLang()
{
    Frame5->setTitle(Txt(498));
    Frame6->setTitle(Txt(499));
    Label1->setText(Txt(510));
    Label3->setText(Txt(510));
    Label4->setText(Txt(511));
    Label2->setText(Txt(511));
    Frame1->setTitle(Txt(561));
    Frame2->setTitle(Txt(562));
    for (int i = 0; i < 4; ++i)
        optCat[size_t(i)]->setText(Txt(563 + i));
    Frame3->setTitle(Txt(567));
    // Text numbers by optRic index, not by row on screen.
    const int repeatTexts[] = {382, 379, 380, 381, 426};
    for (int i = 0; i < 5; ++i)
        optRic[size_t(i)]->setText(Txt(repeatTexts[i]));
    chkAttivo->setText(Txt(593));
    Frame4->setTitle(QString());
    pAnnulla->setText(Txt(523));
    pPop->setToolTip(Txt(497));
}

int frmProm::selectedCategory() const
{
    // The buttons share one parent, which makes them exclusive, so the first checked one is the
    // only one. 0 is the answer if none is checked.
    for (int i = 0; i < 4; ++i)
        if (optCat[size_t(i)]->isChecked())
            return i;
    return 0;
}

int frmProm::selectedRepeat() const
{
    // The index is cast straight to RepeatRules::Kind in pOK_Click, so the order of optRic must
    // stay that of the enum.
    for (int i = 0; i < 5; ++i)
        if (optRic[size_t(i)]->isChecked())
            return i;
    return 0;
}

// --- Category and text ---------------------------------------------------------

void frmProm::optCat_Click(int index)
{
    if (index != CallCategory) {
        txtTesto->setToolTip(QString());
        return;
    }
    txtTesto->setToolTip(QStringLiteral("Double-click --> ") + Txt(35));
    // Chosen by the user in the open editor: the picker comes at once.
    if (isVisible())
        txtTesto_DblClick();
}

void frmProm::txtTesto_DblClick()
{
    // The box reports double clicks in every category, so the category is tested here and not by
    // the callers.
    if (optCat[CallCategory]->isChecked())
        openNumberPicker(txtTesto, nullptr);
}

void frmProm::Sel(const QString &number)
{
    txtTesto->setText(number);
}


// --- Repeat and days ---------------------------------------------------------------



void frmProm::optRic_Click(int)
{
    // Goes by the button's state, not the argument. Leaving weekly hides the day button but does
    // not touch WeekdayFlags.
    if (!Modulo1::HasWeekdayRepeat() || !optRic[RepeatRules::Weekly]->isChecked()) {
        pPop->hide();
        return;
    }
    // Cleared first so that no days of an earlier reminder remain. If the slot is empty or its
    // repeat is not weekly, the flags stay clear.
    ClearGiorni();
    pPop->show();
    // The days of the reminder stored in this slot, when it repeats weekly.
    const qint16 index = Modulo1::FindOrganiserById(qint16(tagNumber()));
    // A negative index means that no reminder is stored under this Tag, and daysOf gives no value
    // for a repeat without weekly days.
    if (index >= 0)
        if (const std::optional<WeekdaySet> days = RepeatRules::daysOf(OrganiserItems.at(index).Ricorrenza))
            WeekdayFlags = *days;
}

void frmProm::pPop_Click()
{
    frmDays::Open(this);
}

// --- Start and end ---------------------------------------------------------------

void frmProm::pkData_Change()
{
    // With end times, an end on the 12th moves to the 15th when the start is set to the 15th, but
    // stays when the start is set to the 11th. Without them the end date always follows.
    if (!Modulo1::RemindersHaveEndTime() || pkData->date() > pkData2->date())
        pkData2->setDate(pkData->date());
    // A new start date throws away the days picked so far and leaves only its own weekday set,
    // whichever repeat is chosen.
    ClearGiorni();
    SelGiorno(RepeatRules::weekdayIndex(pkData->date()));
}

void frmProm::pkOra_Change()
{
    // Compares times of day only, whatever the dates: a start of 14.30 pulls an end of 14.00 to
    // 14.30, while a start of 13.00 leaves it alone.
    if (!Modulo1::RemindersHaveEndTime() || pkOra->time() > pkOra2->time())
        pkOra2->setTime(pkOra->time());
}

// --- OK and Cancel -----------------------------------------------------------------

bool frmProm::TuttoValido()
{
    return ReminderEditor::textFits(txtTesto->text(), PhoneModel);
}

void frmProm::pOK_Click()
{
    if (okRunning_)
        return;
    if (!TuttoValido()) {
        Prompts::MsgBox(ReminderEditor::invalidInputText(), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                        Modulo1::AppName());
        return;
    }
    // Raised only after the text has passed the check, so a refused OK leaves the flag down and
    // the user can correct the text and press OK again.
    okRunning_ = true;
    const auto done = qScopeGuard([this] { okRunning_ = false; });
    // The times go without seconds; the pickers are not touched, so their
    // change handlers cannot move the end.
    const QString category = ReminderCommands::categoryCode(selectedCategory());
    // The kind goes along with the flags because WeekdayFlags may hold days even when the repeat
    // is not weekly.
    const QString rule = RepeatRules::reminderRule(RepeatRules::Kind(selectedRepeat()), WeekdayFlags, PhoneModel,
                                                   pkData->date());
    using ItemCategories::withoutSeconds;
    // The pickers start from the current time and show only HH.mm, so they can hold seconds nobody
    // sees: 14.30.45 is sent as 14.30.00.
    const bool written =
        Modulo1::SendReminder(qint16(tagNumber()), pkData->date(), withoutSeconds(pkOra->time()), pkData2->date(),
                              withoutSeconds(pkOra2->time()), txtTesto->text(), category, rule, chkAttivo->isChecked(),
                              Connected);
    // A reminder the phone refused for characters it does not take: which
    // one and why (the phone keeps the reminder it had).
    const QString why = ReminderSlots::LastRefusal();
    // With no refusal text, the message is text 13 with the reason of the last command; otherwise
    // it names what the phone refused in the text.
    if (written)
        Modulo1::PlaySoundFile(Sound::OkWav);
    else
        Prompts::MsgBox(why.isEmpty() ? OperationStop::WithReason(Txt(13), OperationStop::OfLastCommand())
                                      : ReminderSlots::notWritten(txtTesto->text(), why),
                        Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    // Reached after a failed write too, so what was typed is gone once the message is closed. The
    // days window goes first because it was opened for this editor.
    frmDays::CloseIfOpen();
    accept();
}

void frmProm::pAnnulla_Click()
{
    reject();
}
