#pragma once
// The phonebook entry editor: the name, number and location of one entry
// of one memory (SyncPhonebookIndex), with its VIP mark (models without
// phonebook groups) or its caller group (models with them). OK checks the
// input and writes the entry (phonebook/entry_editor_rules.h): in place,
// to another location, over an occupant or after moving the occupant away.
//
// Its opener (the add and edit commands, and the call list's "add to
// phonebook") follows one protocol: SyncPhonebookIndex set; the editor
// made (Forms::instance); SelectedEntryIndex and txtMem set to the
// starting location, txtNome and txtNumero for an edit; the VIP box or the
// group option ticked; the caption set; then ShowModal, which returns when
// the editor has closed. While it is open the wait window disables it
// (WaitOwner 2).
//
// A write the phone refuses (or a link lost on the way) is told to the
// user; the editor then stays open with what was typed, unless the entry
// itself was already written.

#include "phonebook/entry_editor_rules.h"
#include "shell/ui/editor_dialog.h"

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class frmInputVoceRub : public EditorDialog
{
    Q_OBJECT

public:
    explicit frmInputVoceRub(QWidget *parent = nullptr);

    // Shows the editor modally over the main window until it closes.
    void ShowModal();

    // Handlers.
    void Form_Load();
    void InitLang();
    void chkRossa_Click();
    void txtNome_Change();
    // The note under the number: how it goes to the phone, when more than
    // blanks and separators change, or why it cannot go.
    void txtNumero_Change();
    void pOK_Click();
    void pAnnulla_Click();

    // Controls.
    QGroupBox *frameContatto = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtNumero = nullptr;
    QLineEdit *txtMem = nullptr;
    QLabel *labNumero = nullptr;
    QWidget *picVip = nullptr;
    QCheckBox *chkRossa = nullptr;
    QLabel *labVIP = nullptr;
    QGroupBox *frameGruppo = nullptr;
    std::array<QRadioButton *, 9> optGruppo{};
    std::array<QLabel *, 9> IcoGrp{};
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;

    // The options shown by the group layout of the model (5 or 9; 0 on
    // models without phonebook groups).
    int visibleGroupOptions() const;

private:
    void applyGroupLayout();
    // The first ticked group option, 0 when none.
    int chosenGroup() const;
    // The name ends in the VIP mark exactly when the VIP box is ticked.
    void matchVipMarkToBox();

    // The steps of OK. The name (with the suffix of `group`) and the number
    // fit the memory; else the user is told and the box takes the focus.
    bool nameAndNumberFit(int group, const QString &title);
    // The entry as the boxes give it; the location box is trimmed.
    EntryEditor::EntryWrite entryToWrite(int group, bool send);
    // Writes the entry at the typed location; nullopt when OK stops
    // without writing (a location outside the memory, Cancel, no room for
    // the occupant, no room for a new entry). A location the table shows
    // free is read from the phone first: a new entry whose proposed place
    // the handset took goes to the next place free on the phone (the
    // location box shows it); a location the user typed that the handset
    // took is asked about as any taken one.
    std::optional<EntryEditor::WriteOutcome> writeWhereTyped(EntryEditor::EntryWrite w, const QString &title);
    // The typed location holds `occupant`: the user chooses to overwrite
    // it, to move it to the first free location, or to think again.
    std::optional<EntryEditor::WriteOutcome> writeOverOccupant(const EntryEditor::EntryWrite &w,
                                                               const PhonebookEntry &occupant, const QString &title);
    // The end of OK once a write was tried.
    void closeAfterWrite(EntryEditor::WriteOutcome outcome, const QString &title);
};
