/*
 * Builds and runs the controls that editors of categorised items share: the text box with its
 * number button, the category options and the alarm frame. The constructor creates none of them;
 * the build functions do, and they must run before the caption, selection and click functions,
 * which use the pointers unchecked. The chosen category steers the text box, as the number picker
 * opens from it only for the call option.
 */
#include "organiser/ui/category_item_editor.h"

#include "core/string_table.h"
#include "organiser/item_categories.h"
#include "shell/ui/drawn_icons.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

// The count given here sets how many options are made and which set ofOption looks in. It must
// exceed CallOption, because the double-click handler reads that button directly.
CategoryItemEditor::CategoryItemEditor(int categories, QWidget *parent)
    : OrganiserEditor(parent), categories_(categories)
{
}

void CategoryItemEditor::buildTextBox(QWidget *parent)
{
    txtTesto = new QLineEdit(parent);
    txtTesto->setObjectName(QStringLiteral("txtTesto"));
    limitTyping(txtTesto, 50);
    watchTextBox(txtTesto, [this] { txtTesto_DblClick(); });
    pickNum = new QToolButton(parent);
    pickNum->setObjectName(QStringLiteral("pickNum"));
    pickNum->setIcon(DrawnIcons::treeImage(13));
    pickNum->hide();
    connect(pickNum, &QToolButton::clicked, this, &CategoryItemEditor::pickNum_Click);
}

void CategoryItemEditor::buildCategories()
{
    FrameTipo = new QGroupBox(this);
    auto *types = new QVBoxLayout(FrameTipo);
    for (int i = 0; i < categories_; ++i) {
        auto *option = new QRadioButton(FrameTipo);
        option->setObjectName(QStringLiteral("optCat(%1)").arg(i));
        option->setIcon(DrawnIcons::listImage(ItemCategories::ofOption(i, categories_).picture));
        types->addWidget(option);
        // The position in optCat is the option number, which chooseCategory and selectedCategory
        // rely on.
        optCat << option;
    }
    types->addStretch(1);
    // The first option is ticked before the handler is connected, so this does not run
    // optCat_Click.
    optCat.first()->setChecked(true);
    onChosen(optCat, [this](int i) { optCat_Click(i); });
}

void CategoryItemEditor::setCategoryCaptions()
{
    FrameTipo->setTitle(Txt(562));
    for (int i = 0; i < optCat.size(); ++i)
        optCat.at(i)->setText(Txt(ItemCategories::ofOption(i, categories_).textKey));
}

// The three names become object names. The frame belongs to the editor and the controls to the
// frame, so Qt deletes them all with the editor; the returned struct owns nothing.
CategoryItemEditor::CheckedDateTime CategoryItemEditor::checkedDateTimeFrame(const char *check, const char *date,
                                                                           const char *time)
{
    CheckedDateTime parts;
    parts.frame = new QGroupBox(this);
    parts.check = new QCheckBox(parts.frame);
    parts.check->setObjectName(QString::fromLatin1(check));
    parts.date = datePicker(parts.frame, date, WeekdayDateFormat);
    parts.time = timePicker(parts.frame, time);
    auto *grid = new QGridLayout(parts.frame);
    grid->addWidget(parts.check, 0, 0, 1, 2);
    grid->addWidget(parts.date, 1, 0);
    grid->addWidget(parts.time, 1, 1);
    grid->setColumnStretch(0, 1);
    return parts;
}

void CategoryItemEditor::buildAlarm()
{
    const CheckedDateTime alarm = checkedDateTimeFrame("chkActive", "pkDataA", "pkOraA");
    FrameProm = alarm.frame;
    chkActive = alarm.check;
    pkDataA = alarm.date;
    pkOraA = alarm.time;
    // toggled also comes when code changes the tick, so filling the editor updates the pickers as
    // a click does.
    connect(chkActive, &QCheckBox::toggled, this, &CategoryItemEditor::chkActive_Click);
}

void CategoryItemEditor::setAlarmCaptions()
{
    FrameProm->setTitle(Txt(848));
    chkActive->setText(Txt(593));
}

void CategoryItemEditor::chkActive_Click()
{
    pkDataA->setEnabled(chkActive->isChecked());
    pkOraA->setEnabled(chkActive->isChecked());
}

void CategoryItemEditor::chooseCategory(int option)
{
    // An option out of range is brought to the nearest end: with four options, 7 selects 3 and -1
    // selects 0.
    optCat.at(qBound(0, option, int(optCat.size()) - 1))->setChecked(true);
}

int CategoryItemEditor::selectedCategory() const
{
    for (int i = 0; i < optCat.size(); ++i)
        if (optCat.at(i)->isChecked())
            return i;
    return 0;
}

void CategoryItemEditor::optCat_Click(int index)
{
    pickNum->setVisible(index == ItemCategories::CallOption);
    // Without an Open function the button still appears for a call, but greyed.
    pickNum->setEnabled(bool(OrganiserNumberPicker::Open));
}

void CategoryItemEditor::pickNum_Click()
{
    // The picker gets a place just below the text box; the double-click passes none. The pointer
    // is to a local and holds only during the call.
    const QPoint at = belowBox(txtTesto);
    openNumberPicker(txtTesto, &at);
}

void CategoryItemEditor::txtTesto_DblClick()
{
    if (optCat.at(ItemCategories::CallOption)->isChecked())
        openNumberPicker(txtTesto, nullptr);
}

void CategoryItemEditor::Sel(const QString &number)
{
    // The number replaces the whole text, whatever was typed before.
    txtTesto->setText(number);
}
