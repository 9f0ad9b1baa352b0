/*
 * Builds the contact editor with a VIP box and carries one contact from AddressBook through its
 * widgets and back. EditContact fills the widgets, puts the index in Tag, lets SaveData keep the
 * opening values as widget properties, then waits. pOK_Click gives ContactEditing::commit that Tag
 * and two callbacks, one copying the widgets into an entry, the other putting the kept values
 * back.
 */
#include "addressbook/ui/frm_ri.h"

#include "addressbook/contact_editing.h"
#include "core/desktop_services.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/sound.h"
#include "shell/ui/forms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRI::frmRI() : ContactEditorBase(false, QStringLiteral("frmRI"))
{
    // Numbers: home and office on the left, mobile and fax on the right.
    auto *num = new QGridLayout(FrameNum);
    addField(num, 0, 0, labRID[2], txtNumCasa);
    addField(num, 0, 2, labRID[4], txtNumCell);
    addField(num, 1, 0, labRID[3], txtNumLavoro);
    addField(num, 1, 2, labRID[5], txtNumFax);
    num->addWidget(labNumbers, 2, 0, 1, 4);

    labRID[13] = newLabel(13);
    chkVIP = new QCheckBox(this);
    chkVIP->setObjectName(QStringLiteral("chkVIP"));
    labRID[13]->setBuddy(chkVIP);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(labRID[13]);
    bottom->addWidget(chkVIP);
    bottom->addStretch();
    bottom->addWidget(pOK);
    bottom->addWidget(pAnnulla);

    auto *window = new QVBoxLayout(this);
    window->addWidget(FrameCont);
    window->addWidget(FrameInd);
    window->addWidget(FrameNum);
    window->addWidget(FrameInfo);
    window->addLayout(bottom);
    window->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtURL, chkVIP);
    setTabOrder(chkVIP, pOK);
    setTabOrder(pOK, pAnnulla);
    connect(pOK, &QPushButton::clicked, this, &frmRI::pOK_Click);
    // Comes last because InitLang writes to labRID[13], which has to exist by then.
    Form_Load();
}

void frmRI::Form_Load()
{
    WaitOwner = 0;
    InitLang();
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);
}

void frmRI::InitLang()
{
    initLangCommon();
    labRID[13]->setText(Txt(145) + u':');
}

void frmRI::SaveData()
{
    saveTextTags();
    chkVIP->setProperty("Tag", chkVIP->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmRI::pOK_Click()
{
    // Stops before commit, so a refused number leaves the entry untouched and the editor open.
    if (!numbersDialable())
        return;
    ContactEditing::EditorFields fields;
    fields.store = [this](AddressBookEntry &e) {
        storeTexts(e);
        e.VIP = chkVIP->isChecked();
    };
    fields.restore = [this](AddressBookEntry &e) {
        restoreTexts(e);
        e.VIP = chkVIP->property("Tag").toString().toInt() == 1;
    };
    // Only Written closes the editor; after another outcome it stays open with the typed text.
    if (ContactEditing::commit(Tag.toInt(), fields) == ContactEditing::Outcome::Written) {
        Modulo1::PlaySoundFile(Sound::OkWav);
        accept();
    }
}

void frmRI::EditContact(int index)
{
    if (index < 0 || index >= AddressBook.size())
        return;
    frmRI *editor = Forms::instance<frmRI>();
    const AddressBookEntry &e = AddressBook.at(index);
    editor->fillTexts(e);
    editor->chkVIP->setChecked(e.VIP);
    editor->setWindowTitle(Txt(114));
    editor->Tag = QString::number(index);
    // Has to follow the filling, since it records what the widgets hold now as the values to
    // restore.
    editor->SaveData();
    editor->showAndWait();
}

void frmRI::NewContact(int position)
{
    frmRI *editor = Forms::instance<frmRI>();
    editor->setWindowTitle(Txt(102));
    // One number carries both facts: NewContactTag marks a new contact and the amount above it is
    // the position.
    editor->Tag = QString::number(ContactEditing::NewContactTag + position);
    editor->showAndWait();
}
