#pragma once
// The extended contact editor of the IrMC models (S55 to SL65): the
// fifteen text fields of a contact (a second fax number and a second
// e-mail address more than frmRI), its caller group and its birthday. OK
// stores them into AddressBook and writes the contact into the phone's
// IrMC store while connected (addressbook/contact_editing.h).
//
// Entry points for the address-book commands: EditContact for AddressBook
// (index), NewContact for a new contact at a position, starting in a
// caller group; both return once the editor has closed.

#include "addressbook/ui/contact_editor_base.h"

#include <QPoint>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QToolButton;

class frmRIz : public ContactEditorBase
{
    Q_OBJECT

public:
    frmRIz();

    static void EditContact(int index);
    static void NewContact(int position, int group);

    // The number picker, shown modally over the editor at `topLeft` (global
    // pixels) with the box's number preselected; it returns the number
    // chosen, or nothing when closed without a choice. Installed by the
    // window that offers the phonebook's numbers; while none is installed
    // the picture buttons are disabled.
    using NumberPicker = std::function<std::optional<QString>(QWidget *over, const QString &current, const QPoint &topLeft)>;
    static NumberPicker &numberPicker();

    void Form_Load();
    void InitLang();
    void SaveData();
    // The number chosen in the picker: replaces the whole text of the box
    // whose picture button was pressed last.
    void Sel(const QString &number);
    void chkCompl_Click();
    void cmbGruppo_Click();
    void pickNum_Click(int index);
    void pOK_Click();

    QGroupBox *FrameAltro = nullptr;
    QComboBox *cmbGruppo = nullptr;
    QLabel *imgGruppo = nullptr;
    QCheckBox *chkCompl = nullptr;
    QDateEdit *DCompl = nullptr;
    std::array<QToolButton *, 5> pickNum{};

private:
    QLineEdit *pickTarget_ = nullptr;
};
