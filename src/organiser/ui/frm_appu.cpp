/*
 * Builds the appointment window, keeps its pickers consistent while they are edited, and stores
 * the result. A stored appointment is loaded by fill and then SetRic, which reads the dates and
 * the alarm box that fill has set. On OK, values() takes a snapshot of the controls,
 * AppointmentEditor::check judges it, and storeItem receives one function that applies a snapshot
 * to the item and one that writes the item to the phone. The chosen weekdays live in the shared
 * WeekdayFlags, not in a control: this editor and the day picker frmDays both read and write them.
 */
#include "organiser/ui/frm_appu.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/item_categories.h"
#include "organiser/organiser_item_commands.h"
#include "organiser/organiser_items.h"
#include "organiser/repeat_rules.h"
#include "organiser/ui/frm_days.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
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
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The count box looks like the window's face while it cannot be used.
void setCountBoxUsable(QLineEdit *box, bool usable)
{
    box->setEnabled(usable);
    QPalette pal = box->palette();
    // The colours come from the style's standard palette and not from the box's own, because the
    // box's own Base is overwritten here; after a spell as unusable it could not supply the normal
    // colour again.
    pal.setColor(QPalette::Base, usable ? box->style()->standardPalette().color(QPalette::Base)
                                        : box->style()->standardPalette().color(QPalette::Button));
    box->setPalette(pal);
}

} // namespace

frmAppu::frmAppu(QWidget *parent) : CategoryItemEditor(ItemCategories::AppointmentOptions, parent)
{
    setObjectName(QStringLiteral("frmAppu"));
    setWindowIcon(DrawnIcons::treeImage(104));

    // The builders create the widgets that layOutWindow places, so the layout comes last; it also
    // yields pOK and pAnnulla, which the connections and InitLang need.
    buildGeneral();
    buildStartAndEnd();
    buildAlarm();
    buildCategories();
    buildRepeatPanel();
    layOutWindow();

    // The defaults are set before the options are connected, so no handler runs for them; the
    // count box and the repeat's last date are therefore disabled by hand.
    optRic[0]->setChecked(true);
    optRip[0]->setChecked(true);
    setCountBoxUsable(txtRipN, false);
    pkDataRipFine->setEnabled(false);

    onChosen(optRic, [this](int i) { optRic_Click(i); });
    onChosen(optRip, [this](int i) { optRip_Click(i); });
    connect(pkData, &QDateEdit::dateChanged, this, &frmAppu::pkData_Change);
    connect(pkOra, &QTimeEdit::timeChanged, this, &frmAppu::pkOra_Change);
    connect(pkData2, &QDateEdit::dateChanged, this, &frmAppu::pkData2_Change);
    connect(pPop, &QToolButton::clicked, this, &frmAppu::pPop_Click);
    connect(pOK, &QPushButton::clicked, this, &frmAppu::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmAppu::pAnnulla_Click);

    Form_Load();
}

void frmAppu::buildGeneral()
{
    FrameGenerale = new QGroupBox(this);
    Label4 = new QLabel(FrameGenerale);
    buildTextBox(FrameGenerale);
    Label5 = new QLabel(FrameGenerale);
    txtLuogo = new QLineEdit(FrameGenerale);
    txtLuogo->setObjectName(QStringLiteral("txtLuogo"));
    limitTyping(txtLuogo, 20);
    auto *general = new QGridLayout(FrameGenerale);
    general->addWidget(Label4, 0, 0);
    general->addWidget(txtTesto, 0, 1);
    general->addWidget(pickNum, 0, 2);
    general->addWidget(Label5, 1, 0);
    general->addWidget(txtLuogo, 1, 1);
    general->setColumnStretch(1, 1);
}

void frmAppu::buildStartAndEnd()
{
    FrameDataOra = new QGroupBox(this);
    Label1 = new QLabel(FrameDataOra);
    pkData = datePicker(FrameDataOra, "pkData", WeekdayDateFormat);
    pkOra = timePicker(FrameDataOra, "pkOra");
    Label3 = new QLabel(FrameDataOra);
    pkData2 = datePicker(FrameDataOra, "pkData2", WeekdayDateFormat);
    pkOra2 = timePicker(FrameDataOra, "pkOra2");
    auto *when = new QGridLayout(FrameDataOra);
    when->addWidget(Label1, 0, 0);
    when->addWidget(pkData, 0, 1);
    when->addWidget(pkOra, 0, 2);
    when->addWidget(Label3, 1, 0);
    when->addWidget(pkData2, 1, 1);
    when->addWidget(pkOra2, 1, 2);
    when->setColumnStretch(1, 1);
}

void frmAppu::buildRepeatPanel()
{
    FrameRic = new QGroupBox(this);
    for (int i = 0; i < 5; ++i) {
        optRic[size_t(i)] = new QRadioButton(FrameRic);
        optRic[size_t(i)]->setObjectName(QStringLiteral("optRic(%1)").arg(i));
    }
    pPop = new QToolButton(FrameRic);
    pPop->setObjectName(QStringLiteral("pPop"));
    pPop->setText(QStringLiteral("..."));
    pPop->hide();
    buildRepeatEnds();
    auto *repeat = new QGridLayout(FrameRic);
    // The screen order differs from the index order: row 3 holds option 4 and row 4 holds option
    // 3. The indexes themselves must stay, since values() casts them to RepeatRules::Kind.
    const int order[] = {0, 1, 2, 4, 3};
    for (int row = 0; row < 5; ++row)
        repeat->addWidget(optRic[size_t(order[row])], row, 1);
    repeat->addWidget(pPop, 2, 0);
    repeat->addWidget(boxRic, 0, 2, 5, 1, Qt::AlignTop);
    // A hidden widget takes no room in a layout, so the column reserves the button's width itself;
    // otherwise the options would shift sideways whenever pPop appears or goes.
    repeat->setColumnMinimumWidth(0, pPop->sizeHint().width());
    repeat->setColumnStretch(2, 1);
}

void frmAppu::buildRepeatEnds()
{
    // Radio buttons exclude each other within one parent. A parent of their own lets one of optRip
    // stay checked beside one of optRic, and lets the whole group be shown or hidden at once.
    boxRic = new QWidget(FrameRic);
    boxRic->setObjectName(QStringLiteral("boxRic"));
    for (int i = 0; i < 3; ++i) {
        optRip[size_t(i)] = new QRadioButton(boxRic);
        optRip[size_t(i)]->setObjectName(QStringLiteral("optRip(%1)").arg(i));
    }
    txtRipN = new QLineEdit(QStringLiteral("1"), boxRic);
    txtRipN->setObjectName(QStringLiteral("txtRipN"));
    txtRipN->setAlignment(Qt::AlignCenter);
    txtRipN->setFixedWidth(txtRipN->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    pkDataRipFine = datePicker(boxRic, "pkDataRipFine", QStringLiteral("ddd dd/MM/yyyy"));
    // Room for the widest day name beside the date and the popup's arrow.
    pkDataRipFine->setMinimumWidth(pkDataRipFine->sizeHint().width()
                                   + pkDataRipFine->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    auto *ends = new QGridLayout(boxRic);
    ends->setContentsMargins(0, 0, 0, 0);
    ends->addWidget(optRip[0], 0, 0);
    ends->addWidget(optRip[1], 1, 0);
    ends->addWidget(txtRipN, 1, 1, Qt::AlignLeft);
    ends->addWidget(optRip[2], 2, 0);
    ends->addWidget(pkDataRipFine, 2, 1);
    ends->setRowStretch(3, 1);
    boxRic->hide();
}

void frmAppu::layOutWindow()
{
    QBoxLayout *buttons = okAndCancel(pOK, pAnnulla, QStringLiteral("&OK"), Qt::Vertical);
    auto *window = new QGridLayout(this);
    window->addWidget(FrameGenerale, 0, 0, 1, 2);
    window->addWidget(FrameDataOra, 1, 0);
    window->addWidget(FrameProm, 2, 0);
    window->addWidget(FrameTipo, 1, 1, 2, 1);
    window->addWidget(FrameRic, 3, 0);
    window->addLayout(buttons, 3, 1);
    window->setColumnStretch(0, 1);
    window->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAppu::Form_Load()
{
    // The captions decide the widths, so they are set before adjustSize, and the window is centred
    // only once its size is known.
    InitLang();
    chkActive_Click();
    adjustSize();
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
}

void frmAppu::InitLang()
{
    FrameGenerale->setTitle(Txt(534));
    Label4->setText(Txt(846));
    Label5->setText(Txt(847));
    FrameDataOra->setTitle(Txt(507));
    Label1->setText(withColon(Txt(498)));
    Label3->setText(withColon(Txt(499)));
    setAlarmCaptions();
    setCategoryCaptions();
    FrameRic->setTitle(Txt(567));
    const int repeatTexts[] = {382, 379, 380, 381, 426};
    for (int i = 0; i < 5; ++i)
        optRic[size_t(i)]->setText(Txt(repeatTexts[i]));
    pPop->setToolTip(Txt(497));
    for (int i = 0; i < 3; ++i)
        optRip[size_t(i)]->setText(Txt(853 + i));
    pAnnulla->setText(Txt(523));
}

// With nothing checked, the first option counts as chosen.
int frmAppu::selectedRepeat() const
{
    for (int i = 0; i < 5; ++i)
        if (optRic[size_t(i)]->isChecked())
            return i;
    return 0;
}

int frmAppu::selectedEnd() const
{
    for (int i = 0; i < 3; ++i)
        if (optRip[size_t(i)]->isChecked())
            return i;
    return 0;
}

// --- Dates, times and alarm ------------------------------------------------------

void frmAppu::pkData_Change()
{
    // The end date is pushed forward, never pulled back, while the alarm date follows every
    // change. With the end on 11 May, a start moved to 12 May takes the end to 12 May and, through
    // pkData2_Change, an earlier repeat end too; a start moved back to 8 May leaves the end alone
    // and sets the alarm to 8 May.
    if (pkData->date() > pkData2->date())
        pkData2->setDate(pkData->date());
    pkDataA->setDate(pkData->date());
    ClearGiorni();
    SelGiorno(RepeatRules::weekdayIndex(pkData->date()));
}

void frmAppu::pkOra_Change()
{
    // Clock times alone are compared, whatever the two dates are: a start of 14:30 against an end
    // of 14:00 moves the end to 14:30.
    if (pkOra->time() > pkOra2->time())
        pkOra2->setTime(pkOra->time());
    pkOraA->setTime(pkOra->time());
}

void frmAppu::pkData2_Change()
{
    if (pkData2->date() > pkDataRipFine->date())
        pkDataRipFine->setDate(pkData2->date());
}

// --- The repeat panel ----------------------------------------------------------------

void frmAppu::optRic_Click(int index)
{
    boxRic->setVisible(index >= 1);
    if (!optRic[RepeatRules::Weekly]->isChecked()) {
        pPop->hide();
        return;
    }
    ClearGiorni();
    pPop->show();
    // Editing a stored appointment: the days its rule names.
    const OrganiserCommands::EditTarget target = OrganiserCommands::targetOf(tagNumber());
    // The index is tested against the table before at() is reached. A rule for which daysOf
    // returns nothing leaves the flags as ClearGiorni left them.
    if (!target.isNew && target.index >= 0 && target.index < OrganiserItems.size())
        if (const std::optional<WeekdaySet> days = RepeatRules::daysOf(OrganiserItems.at(target.index).Ricorrenza))
            WeekdayFlags = *days;
}

void frmAppu::optRip_Click(int index)
{
    setCountBoxUsable(txtRipN, index == RepeatRules::Occurrences);
    pkDataRipFine->setEnabled(index == RepeatRules::Until);
}

void frmAppu::pPop_Click()
{
    // The picker is not modal and its result does not come back here: its OK copies the ticks into
    // WeekdayFlags, which values() reads when this editor's OK runs. Ticks not confirmed there do
    // not count.
    frmDays::Open(this);
}

void frmAppu::SetRic(const QString &rule)
{
    // The end date is the starting value for the repeat's last date; a rule that ends on a date
    // replaces it below.
    pkDataRipFine->setDate(pkData2->date());
    const RepeatRules::PanelChoice choice = RepeatRules::panelChoiceOf(rule);
    if (choice.shown) {
        optRic[size_t(choice.kind)]->setChecked(true);
        if (choice.end) {
            optRip[size_t(*choice.end)]->setChecked(true);
            if (*choice.end == RepeatRules::Occurrences)
                txtRipN->setText(choice.count);
            else if (*choice.end == RepeatRules::Until && choice.until)
                pkDataRipFine->setDate(*choice.until);
        }
        // Shown directly because setChecked on an option that is already checked emits no signal,
        // so optRic_Click may not have run.
        boxRic->show();
    } else {
        boxRic->hide();
    }
    if (!chkActive->isChecked()) {
        pkDataA->setDate(pkData->date());
        pkOraA->setTime(pkOra->time());
    }
}

// --- Filling, check, OK and Cancel ----------------------------------------------------

void frmAppu::fill(const AppointmentEditor::Filling &f)
{
    // The order matters: setting the start fires its change handlers, which move the alarm and may
    // move the end, so the stored end and alarm come after it. With a start of 10 May and an alarm
    // on 9 May, pkData_Change may first set the alarm to 10 May, then the stored date puts it on 9
    // May. An absent value leaves its picker as it stands at that moment.
    if (f.startDate)
        pkData->setDate(*f.startDate);
    if (f.startTime)
        pkOra->setTime(*f.startTime);
    if (f.endDate)
        pkData2->setDate(*f.endDate);
    if (f.endTime)
        pkOra2->setTime(*f.endTime);
    if (f.alarmDate)
        pkDataA->setDate(*f.alarmDate);
    if (f.alarmTime)
        pkOraA->setTime(*f.alarmTime);
    txtTesto->setText(f.text);
    txtLuogo->setText(f.location);
    chooseCategory(f.category);
    chkActive->setChecked(f.alarm);
}

AppointmentEditor::Values frmAppu::values() const
{
    // Everything is read whether or not it applies: the alarm pickers with the alarm off, the
    // weekdays for a repeat that is not weekly. The count stays text, so the check has to cope
    // with what was typed.
    AppointmentEditor::Values v;
    v.text = txtTesto->text();
    v.location = txtLuogo->text();
    v.category = selectedCategory();
    v.startDate = pkData->date();
    v.startTime = pkOra->time();
    v.endDate = pkData2->date();
    v.endTime = pkOra2->time();
    v.alarm = chkActive->isChecked();
    v.alarmDate = pkDataA->date();
    v.alarmTime = pkOraA->time();
    v.repeat = RepeatRules::Kind(selectedRepeat());
    v.days = WeekdayFlags;
    v.end = RepeatRules::End(selectedEnd());
    v.count = txtRipN->text();
    v.until = pkDataRipFine->date();
    return v;
}

bool frmAppu::TuttoValido()
{
    const std::optional<AppointmentEditor::Failure> failure = AppointmentEditor::check(values());
    if (!failure)
        return true;
    Prompts::MsgBox(Txt(failure->textKey), Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
    switch (failure->focus) {
    case AppointmentEditor::Focus::EndDate: pkData2->setFocus(); break;
    case AppointmentEditor::Focus::AlarmDate: pkDataA->setFocus(); break;
    case AppointmentEditor::Focus::Count: txtRipN->setFocus(); break;
    case AppointmentEditor::Focus::Until: pkDataRipFine->setFocus(); break;
    }
    return false;
}

void frmAppu::pOK_Click()
{
    // okRunning_ turns away a second OK while the first is still storing, and the guard below
    // clears it on every way out.
    if (okRunning_ || !TuttoValido())
        return;
    okRunning_ = true;
    const auto done = qScopeGuard([this] { okRunning_ = false; });
    // The stored times have no seconds (AppointmentEditor::apply); the
    // pickers are not touched, so their change handlers cannot move the
    // end or the alarm.
    const AppointmentEditor::Values v = values();
    const bool written = storeItem([&v](OrganiserItem &item) { AppointmentEditor::apply(v, item); },
                                   [](int index) {
                                       return OrganiserCommands::withMenuLanguageOne([index] {
                                           return OrganiserIrMC::WriteEntry(index, Connected, Connected, true);
                                       });
                                   });
    // After a failed write the editor stays open for another try, and the day picker is left alone
    // with it.
    if (written)
        frmDays::CloseIfOpen();
}

void frmAppu::pAnnulla_Click()
{
    reject();
}
