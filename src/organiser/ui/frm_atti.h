#pragma once
// The task editor: a task of the x55 and x65 phones with its description,
// priority, done mark, category, due point and alarm. OK writes the task
// into the organiser table and, while the phone is connected, into the
// phone's calendar store; a write that fails is told and the table is put
// back as it was, the editor staying open.

#include "organiser/task_editor_rules.h"
#include "organiser/ui/category_item_editor.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

class frmAtti : public CategoryItemEditor
{
    Q_OBJECT

public:
    explicit frmAtti(QWidget *parent = nullptr);

    void Form_Load();
    void InitLang();
    void chkDataOra_Click();
    void pkData_Change();
    void pkOra_Change();
    void udPri_Change(int step);
    void pOK_Click();
    void pAnnulla_Click();
    bool TuttoValido();

    // Fills the controls for a stored task (the edit command's steps 3 to 7).
    void fill(const TaskEditor::Filling &f);
    // The values of the controls.
    TaskEditor::Values values() const;

    QGroupBox *FrameGenerale = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtPri = nullptr;
    QWidget *udPri = nullptr;
    QCheckBox *chkEse = nullptr;
    QGroupBox *FrameDataOra = nullptr;
    QCheckBox *chkDataOra = nullptr;
    QDateEdit *pkData = nullptr;
    QTimeEdit *pkOra = nullptr;
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;
};
