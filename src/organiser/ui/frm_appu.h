#pragma once
// The appointment editor: an appointment of the x55 and x65 phones with
// its description, location, category, start, end, alarm and, in its
// repeat panel, how it repeats (single, daily, weekly on chosen days,
// monthly, yearly) and how the repeat ends (never, after a number of
// occurrences, on a date). OK checks the dates and the end of the repeat,
// writes the appointment into the organiser table and, while the phone is
// connected, into the phone's calendar store; a write that fails is told
// and the table is put back, the editor staying open.

#include "organiser/appointment_editor_rules.h"
#include "organiser/ui/category_item_editor.h"

#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QToolButton;

class frmAppu : public CategoryItemEditor
{
    Q_OBJECT

public:
    explicit frmAppu(QWidget *parent = nullptr);

    void Form_Load();
    void InitLang();
    void pkData_Change();
    void pkOra_Change();
    void pkData2_Change();
    void optRic_Click(int index);
    void optRip_Click(int index);
    void pPop_Click();
    void pOK_Click();
    void pAnnulla_Click();
    bool TuttoValido();
    // Loads the repeat panel from a stored rule.
    void SetRic(const QString &rule);

    // Fills the controls for a stored appointment (the edit command's steps
    // 3 to 7; the repeat panel follows with SetRic).
    void fill(const AppointmentEditor::Filling &f);
    AppointmentEditor::Values values() const;
    int selectedRepeat() const;
    int selectedEnd() const;

    QGroupBox *FrameGenerale = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtLuogo = nullptr;
    QGroupBox *FrameDataOra = nullptr;
    QLabel *Label1 = nullptr;
    QDateEdit *pkData = nullptr;
    QTimeEdit *pkOra = nullptr;
    QLabel *Label3 = nullptr;
    QDateEdit *pkData2 = nullptr;
    QTimeEdit *pkOra2 = nullptr;
    // The repeat panel.
    QGroupBox *FrameRic = nullptr;
    std::array<QRadioButton *, 5> optRic{};
    QToolButton *pPop = nullptr;
    QWidget *boxRic = nullptr;
    std::array<QRadioButton *, 3> optRip{};
    QLineEdit *txtRipN = nullptr;
    QDateEdit *pkDataRipFine = nullptr;
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;

private:
    // The window's parts, built in this order: the description and
    // location, the start and end, the repeat panel (its kinds, and beside
    // them how the repeat ends), then the whole window laid out.
    void buildGeneral();
    void buildStartAndEnd();
    void buildRepeatPanel();
    void buildRepeatEnds();
    void layOutWindow();
};
