#pragma once
// The contact editor of the slot models (SL45, S45, ME45): the thirteen
// text fields of a contact and its VIP mark. OK stores them into
// AddressBook and writes the contact into its slot while connected
// (addressbook/contact_editing.h).
//
// Entry points for the address-book commands: EditContact for AddressBook
// (index), NewContact for a new contact at a position; both return once
// the editor has closed (OK, Cancel or the close box).

#include "addressbook/ui/contact_editor_base.h"

class QCheckBox;

class frmRI : public ContactEditorBase
{
    Q_OBJECT

public:
    frmRI();

    // The openers: fill the editor (edit only), caption, Tag, SaveData,
    // then wait until it closes.
    static void EditContact(int index);
    static void NewContact(int position);

    void Form_Load();
    void InitLang();
    void SaveData();
    void pOK_Click();

    QCheckBox *chkVIP = nullptr;
};
