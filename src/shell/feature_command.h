#pragma once
// The feature commands that the main window's list, menus, context menus,
// toolbar and detail labels start. Each belongs to the subsystem that owns
// its data; the window only decides which one runs, with which arguments,
// and runs it (frmMain::runCommand). Pages are PageCalls (page_dispatch.h).

#include <QString>

enum class Command {
    // Phonebooks
    AddRubrica,            // new entry for the selected phonebook
    EditRubrica,           // edit the current row's entry
    DelRubrica,            // delete the selected entries
    ShowDettagliRI,        // fill the contact detail pane for the current contact
    SpostaRub,             // copy or move between SIM and phone memory
    SpostaRubInRubInd,     // copy or move into the address book
    SpostaRubInd,          // number: target memory 0 SIM, 2 phone
    TogliZeriRub,          // flag: only remove the trunk zero (no prefix)
    GeneraMenuCambioGruppo,// rebuild the change-group submenu from the group names
    SelectNum,             // number picker: number = contact index, text = "CALL" or "SMS"
    ReadCallList,          // number: 0 received, 1 missed, 2 dialled
    // SMS on the phone
    DelSMS,
    InviaSMS,              // flag = from row, flag2 = archive mode, number = label index, text = number
    InviaSMSdaTel,
    RispondiSMS,
    SalvaSMS,              // number: target 0, 1 or 2
    ShowSMSTxt,            // number: the message's number (first column), flag False
    StampaSMS,
    ReadSmscAddress,
    ReadSmsMemory,
    SetNewSmsIndication,   // flag: on; reports success
    // SMS composer and distribution lists
    ShowListD,             // distribution-list editor, modal without owner
    // SMS archive
    EditSMS,
    SetCmdSMS,             // match the SMS menus and buttons to folder and selection
    SpostaSMS,             // number: 0 disk archive, 1 phone-side archive
    ImportaSMSFileApp,     // text: the other program's name
    SalvaSMSFileTxt,       // number: count of selected rows
    SalvaSMSFileCsv,
    // Address book
    AddRubricaIndirizzi,
    EditRubricaIndirizzi,  // number = contact index, flag True
    DelRubricaIndirizzi,
    CambiaGruppoRubInd,    // number: group 0 to 8
    ShowGruppi,            // caller-group editor, modal without owner
    // Organiser
    AddProm,
    EditProm,
    DelProm,
    AttivaProm,
    InviaProm,
    StampaProm,
    ApriProm,
    SalvaProm,
    // Calls and phone settings
    AddListToRub,          // number: memory (0 SIM)
    CambiaBlocco,
    EditTrasf,             // flag: toggle
    DelTrasf,
    Chiama,                // dial the current row's number
    ChiamaNumero,          // text: the number to dial
    DelChiamate,
    ShowSelRete,           // number: 1 pressed, 0 released
    SalvaMidi,
    ShowCredito,
    // Files, import/export and printing
    InviaRubrica,
    StampaRubrica,
    ApriRubrica,
    SalvaRubrica,
    ShowIE,                // import/export window, modal
    // Outlook synchronisation
    SyncRub,               // number: 0 SIM, 2 phone
    SyncRubInd,
    SyncCal,
    // Search
    ShowSearch,            // number: the store boxes to tick, bit i for box i
};

// One command with its arguments.
struct CommandCall {
    Command command = Command::AddRubrica;
    int number = 0;
    QString text;
    bool flag = false;
    bool flag2 = false;

    friend bool operator==(const CommandCall &, const CommandCall &) = default;
};

namespace Shell {

inline CommandCall command(Command c, int number = 0, const QString &text = QString(), bool flag = false,
                           bool flag2 = false)
{
    return CommandCall{c, number, text, flag, flag2};
}

// A readable form for logs and test output: "InviaSMS(True, False, -1, "")".
QString describe(const CommandCall &call);

} // namespace Shell
