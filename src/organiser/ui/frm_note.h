#pragma once
// The note editor: a note of the x55 and x65 phones, its text (150 or 160
// characters as the note is stored, a line break counting two, with a
// counter), whether it is confidential, and its
// creation and last-change times. OK writes the note into the organiser
// table and, while the phone is connected, into the phone's note store; a
// write that fails is told and the table is put back, the editor staying
// open. The phone's menu language is not switched for a note.

#include "organiser/ui/organiser_editor.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmNote : public OrganiserEditor
{
    Q_OBJECT

public:
    explicit frmNote(QWidget *parent = nullptr);

    void Form_Load();
    void InitLang();
    void txtTesto_Change();
    void pOK_Click();
    void pAnnulla_Click();
    void Sel(const QString &number) override;
    // Fills the text box with a note's text as the program holds it (line
    // feeds): kept whole even when it is longer than the limit, which only
    // stops typing; the user may still shorten it.
    void setNoteText(const QString &boxText);

    // The characters the text takes on this model.
    int limit() const { return limit_; }

    QGroupBox *FrameGenerale = nullptr;
    QLabel *Label4 = nullptr;
    QPlainTextEdit *txtTesto = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *labChUsati = nullptr;
    QLabel *Label3 = nullptr;
    QCheckBox *chkRis = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *labDataC = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *labDataM = nullptr;
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;

private:
    int limit_ = 150;
    QString shown_;          // the text before the last change
    bool keepWhole_ = false; // the program is filling the box
};
