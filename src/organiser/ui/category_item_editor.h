#pragma once
// What the appointment and task editors share beyond every organiser
// editor: the description box with the number picker's button beside it,
// and the category options (ItemCategories), each with its picture. The
// button shows while "Call" is the category; it opens the number picker,
// as does a double click in the box while "Call" is chosen, and the number
// chosen becomes the description.

#include "organiser/ui/organiser_editor.h"

#include <QList>

class QGroupBox;
class QLineEdit;
class QRadioButton;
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

    QLineEdit *txtTesto = nullptr;
    QToolButton *pickNum = nullptr;
    QGroupBox *FrameTipo = nullptr;
    QList<QRadioButton *> optCat;

protected:
    // The description box (at most 50 characters typed) and the picker's
    // button, hidden, in `parent`.
    void buildTextBox(QWidget *parent);
    // The category frame, its options stacked, the first one chosen.
    void buildCategories();
    // The frame's title and the options' captions.
    void setCategoryCaptions();
    // Chooses the option of a stored item (the nearest one for an option
    // the editor does not offer).
    void chooseCategory(int option);

private:
    int categories_;
};
