#pragma once
// What the two contact editors have in common: the frames "Contact",
// "Address", "Numbers" and "Additional information" with their text boxes
// and labels, OK and Cancel, the Tags, and the closing protocol.
//
// frmRI (slot models) has the thirteen boxes and a VIP box; frmRIz (IrMC
// models) adds a second fax number and a second e-mail address, a caller
// group and a birthday. Their openers fill the boxes (fillTexts), set the
// caption and the Tag (the contact's index, or 10000 plus the position of
// a new contact), call SaveData and wait in showAndWait until the editor
// has closed.
//
// A box's typing limit bounds what the user types; a longer value filled
// in by code is shown and stored whole.

#include "addressbook/address_book.h"

#include "shell/ui/editor_dialog.h"

#include <array>

class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class ContactEditorBase : public EditorDialog
{
    Q_OBJECT

public:
    // The window's Tag: the target of OK.
    QString Tag;

    QGroupBox *FrameCont = nullptr;
    QGroupBox *FrameInd = nullptr;
    QGroupBox *FrameNum = nullptr;
    QGroupBox *FrameInfo = nullptr;
    QLineEdit *txtCognome = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtVia = nullptr;
    QLineEdit *txtCitta = nullptr;
    QLineEdit *txtCAP = nullptr;
    QLineEdit *txtStato = nullptr;
    QLineEdit *txtNumCasa = nullptr;
    QLineEdit *txtNumLavoro = nullptr;
    QLineEdit *txtNumCell = nullptr;
    QLineEdit *txtNumFax = nullptr;
    QLineEdit *txtNumFax2 = nullptr; // extended editor only
    QLineEdit *txtDitta = nullptr;
    QLineEdit *txtEmail = nullptr;
    QLineEdit *txtEmail2 = nullptr;  // extended editor only
    QLineEdit *txtURL = nullptr;
    // Labels 0 to 12 of the text fields, 13 the VIP box or the group, 14
    // and 15 the second fax and e-mail, 16 the birthday.
    std::array<QLabel *, 17> labRID{};
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;
    // Under the number boxes: how each number typed goes to the phone, when
    // more than blanks and separators change, or why it cannot go.
    QLabel *labNumbers = nullptr;

    // The text boxes, in the order OK writes them.
    QList<QLineEdit *> textBoxes() const;
    // A box's text as its Tag holds it (the value when SaveData ran).
    static QString tagOf(const QLineEdit *box);
    // Puts a value into a box whole, whatever its typing limit.
    static void setBoxText(QLineEdit *box, const QString &text);

    // The text boxes from the contact / into it / back from their Tags.
    // The numbers are stored as they go to the phone (CardNumbers).
    void fillTexts(const AddressBookEntry &e);
    void storeTexts(AddressBookEntry &e) const;
    void restoreTexts(AddressBookEntry &e) const;
    // Before OK writes anything: false, after telling which number and why,
    // when a number cannot go onto the phone (the focus goes to its box).
    bool numbersDialable();

    void pAnnulla_Click();

protected:
    ContactEditorBase(bool extended, const QString &objectName);
    // Copies every text box's text into its Tag.
    void saveTextTags();
    // The captions the two editors share.
    void initLangCommon();
    // Centres the editor over the main window, clears DialogClosed and
    // runs it until it closes.
    void showAndWait();
    // A label and its box in a frame's grid.
    static void addField(QGridLayout *grid, int row, int column, QLabel *label, QLineEdit *box);
    QLineEdit *newBox(QWidget *frame, const char *name, int limit);
    QLabel *newLabel(int index);

private:
    // The number boxes, each with the caption of its field.
    QList<std::pair<QLineEdit *, QString>> numberBoxes() const;
    void showNumberNotes();
};
