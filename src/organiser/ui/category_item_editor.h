#pragma once
// What the appointment and task editors share beyond every organiser
// editor: the description box with the number picker's button beside it,
// and the category options (ItemCategories), each with its picture. The
// button shows while "Call" is the category; it opens the number picker,
// as does a double click in the box while "Call" is chosen, and the number
// chosen becomes the description. Both also share the alarm frame: its
// date and time can be set while the alarm is on.

#include "organiser/ui/organiser_editor.h"

#include <QList>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTimeEdit;
class QToolButton;

class CategoryItemEditor : public OrganiserEditor
{
    Q_OBJECT

public:
    // An editor that offers the first `categories` categories.
    explicit CategoryItemEditor(int categories, QWidget *parent = nullptr);

    void optCat_Click(int index);
    void pickNum_Click();
    void txtTesto_DblClick();
    void Sel(const QString &number) override;
    int selectedCategory() const;
    void chkActive_Click();

    QLineEdit *txtTesto = nullptr;
    QToolButton *pickNum = nullptr;
    QGroupBox *FrameTipo = nullptr;
    QList<QRadioButton *> optCat;
    QGroupBox *FrameProm = nullptr;
    QCheckBox *chkActive = nullptr;
    QDateEdit *pkDataA = nullptr;
    QTimeEdit *pkOraA = nullptr;

protected:
    // The description box (at most 50 characters typed) and the picker's
    // button, hidden, in `parent`.
    void buildTextBox(QWidget *parent);
    // The category frame, its options stacked, the first one chosen.
    void buildCategories();
    // The frame's title and the options' captions.
    void setCategoryCaptions();
    // The alarm frame: its check box above its date and time.
    void buildAlarm();
    // A frame of this editor with a check box above a date and a time
    // picker, named as given.
    struct CheckedDateTime {
        QGroupBox *frame;
        QCheckBox *check;
        QDateEdit *date;
        QTimeEdit *time;
    };
    CheckedDateTime checkedDateTimeFrame(const char *check, const char *date, const char *time);
    // The alarm frame's title and its check box's caption.
    void setAlarmCaptions();
    // Chooses the option of a stored item (the nearest one for an option
    // the editor does not offer).
    void chooseCategory(int option);

private:
    int categories_;
};
