/*
 * Describes the whole menu bar and the context menus as one flat list, and gives each item a
 * unique object name. The tree is not nested in the data: a row names its parent, and an empty
 * parent marks a top-level menu. menuTable hands out the list, and menuObjectName joins a row's
 * name and index into one string. The same pair of name and index is the key by which
 * menuBindingOf finds an item's steps, so a name changed here must be changed in that table too.
 */
#include "shell/menu_table.h"

namespace Shell {

namespace {

// Short names keep each table row on one line. The values are joined with |, so each must be a bit
// of its own. Separator rows have "-" as their text and 0 as their number; "popSdummy" shows "---"
// but is an ordinary disabled item, not a separator.
constexpr unsigned Sep = MenuItemDef::Separator;
// Marks rows that start out of sight. A separator can carry it too, as "mnuTS3" does below the
// hidden "mnuTCredito", so that no stray line shows while the item beside it is hidden.
constexpr unsigned Hid = MenuItemDef::Hidden;
// Marks rows that start greyed. "mnuTDisc" has it and "mnuTConn" does not, so at first connecting
// is offered and disconnecting is not. On "mnuTAltro" it is joined with Sub, which puts the items
// below that menu out of reach as well.
constexpr unsigned Dis = MenuItemDef::Disabled;
// Used by a single row, "mnuSMSNotifica", the one item here that is an on/off setting.
constexpr unsigned Chk = MenuItemDef::Checkable;
// Marks the root of a context menu. Such roots have no parent, just like the menus of the bar, so
// this bit is what tells the two apart. Their text merely repeats their name.
constexpr unsigned Pop = MenuItemDef::Popup;
// Set on each row that another row names as its parent, context-menu roots included. Give it to an
// item before hanging children under it.
constexpr unsigned Sub = MenuItemDef::Submenu;

} // namespace

// Returns the one shared list, built on the first call and constant from then on. Rows hold plain
// pointers to string literals, which live as long as the program, so a row may be copied or
// pointed to freely. Changes of state while the program runs, such as enabling "mnuTDisc", can't
// be written back here: the flags describe the starting state only.
const QList<MenuItemDef> &menuTable()
{
    // A row reads: name, index, parent, number, text, flags, shortcut. A parent stands above its
    // children, so one pass from the top can build the tree, and children of the same parent
    // appear in display order. Parents are given by name alone, which works because no parent is
    // an element of a control array. The number is not a key: 712 stands on both "mnuRubVSIM" and
    // "mnuRubSSIM", and many rows have 0. An & in a text comes before the letter that serves as
    // its keyboard mnemonic. Array elements share a name and differ by index, as "popRMove" 0 to 3
    // do.
    static const QList<MenuItemDef> table = {
        // Phone
        {"mnuTel", -1, "", 700, "&Telefono", Sub, ""},
        {"mnuTConn", -1, "mnuTel", 701, "&Connetti", 0, "F5"},
        {"mnuTDisc", -1, "mnuTel", 702, "&Disconnetti", Dis, "Ctrl+F5"},
        {"mnuTS0", -1, "mnuTel", 0, "-", Sep, ""},
        {"mnuTSearch", -1, "mnuTel", 660, "Cerca", 0, "F3"},
        {"mnuTS1", -1, "mnuTel", 0, "-", Sep, ""},
        {"mnuTAlim", -1, "mnuTel", 703, "&Alimentazione", Dis, ""},
        {"mnuTRete", -1, "mnuTel", 704, "&Rete", Dis, ""},
        {"mnuTAltro", -1, "mnuTel", 0, "A&ltro", Dis | Sub, ""},
        {"mnuTATrasf", -1, "mnuTAltro", 0, "&Trasferimenti", Sub, ""},
        {"mnuTATRic", -1, "mnuTATrasf", 0, "&Ricevi trasferimenti", 0, ""},
        {"mnuTATS1", -1, "mnuTATrasf", 0, "-", Sep, ""},
        {"mnuTATShow", -1, "mnuTATrasf", 0, "&Visualizza", Sub, ""},
        {"mnuTAV1", -1, "mnuTATShow", 0, "&Tutte le chiamate", 0, ""},
        {"mnuTAV2", -1, "mnuTATShow", 0, "Se &occupato", 0, ""},
        {"mnuTAV3", -1, "mnuTATShow", 0, "&Chiamate senza risposta", 0, ""},
        {"mnuTAV4", -1, "mnuTATShow", 0, "Se &assente", 0, ""},
        {"mnuTABlocchi", -1, "mnuTAltro", 0, "&Blocchi", 0, ""},
        {"mnuTAOra", -1, "mnuTAltro", 0, "&Orologio", 0, ""},
        {"mnuTS2", -1, "mnuTel", 0, "-", Sep, ""},
        {"mnuTCredito", -1, "mnuTel", 0, "Credito", Hid, ""},
        {"mnuTS3", -1, "mnuTel", 0, "-", Sep | Hid, ""},
        {"mnuTSpegni", -1, "mnuTel", 705, "&Spegni", Dis, "Ctrl+F12"},
        {"mnuTS", -1, "mnuTel", 0, "-", Sep, ""},
        {"mnuTEsci", -1, "mnuTel", 706, "&Esci", 0, "Ctrl+F4"},
        // Phonebook
        {"mnuRub", -1, "", 707, "&Rubrica", Sub, ""},
        {"mnuRubRic", -1, "mnuRub", 708, "&Ricevi rubrica", 0, ""},
        {"mnuRubInvia", -1, "mnuRub", 709, "&Invia rubrica", 0, ""},
        {"mnuRubS1", -1, "mnuRub", 0, "-", Sep, ""},
        {"mnuRubVis", -1, "mnuRub", 710, "&Visualizza", Sub, ""},
        {"mnuRubVTutta", -1, "mnuRubVis", 711, "&Completa", 0, ""},
        {"mnuRubVS1", -1, "mnuRubVis", 0, "-", Sep, ""},
        {"mnuRubVRI", -1, "mnuRubVis", 131, "Rubrica indirizzi", Hid, ""},
        {"mnuRubVSIM", -1, "mnuRubVis", 712, "&SIM", 0, ""},
        {"mnuRubVSIMSP", -1, "mnuRubVis", 713, "SIM (specia&le)", 0, ""},
        {"mnuRubVTel", -1, "mnuRubVis", 714, "&Telefono", 0, ""},
        {"mnuRubVRossa", -1, "mnuRubVis", 715, "Rubrica &VIP", 0, ""},
        {"mnuRubVNP", -1, "mnuRubVis", 716, "&Numeri propri", 0, ""},
        {"mnuRubS2", -1, "mnuRub", 0, "-", Sep, ""},
        {"mnuRubNuovo", -1, "mnuRub", 717, "&Aggiungi", 0, ""},
        {"mnuRubEdit", -1, "mnuRub", 718, "&Modifica", 0, ""},
        {"mnuRubCanc", -1, "mnuRub", 719, "&Elimina", 0, ""},
        {"mnuRubS3", -1, "mnuRub", 0, "-", Sep, ""},
        {"mnuRubStampa", -1, "mnuRub", 720, "S&tampa...", 0, ""},
        {"mnuRubS4", -1, "mnuRub", 0, "-", Sep, ""},
        {"mnuRubApriF", -1, "mnuRub", 721, "&Apri rubrica da file", 0, ""},
        {"mnuRubSalvaF", -1, "mnuRub", 722, "Sal&va rubrica su file", 0, ""},
        {"mnuRubIE", -1, "mnuRub", 127, "Importa/Esporta...", 0, ""},
        {"mnuRubSync", -1, "mnuRub", 150, "Sincronizza con &Outlook 2000", Sub, ""},
        {"mnuRubSRI", -1, "mnuRubSync", 131, "Rubrica indirizzi", Hid, ""},
        {"mnuRubSSIM", -1, "mnuRubSync", 712, "&SIM", 0, ""},
        {"mnuRubSTel", -1, "mnuRubSync", 714, "&Telefono", 0, ""},
        {"mnuRubS5", -1, "mnuRub", 0, "-", Sep, ""},
        {"mnuRubGrp", -1, "mnuRub", 680, "Gestione gruppi", 0, ""},
        {"mnuRubS6", -1, "mnuRub", 0, "-", Sep, ""},
        {"mnuRubNorm", 0, "mnuRub", 798, "&Normalizza numeri", 0, ""},
        {"mnuRubNorm", 1, "mnuRub", 0, "&Togli lo ZERO dai prefissi dei cellulari", 0, ""},
        // SMS
        {"mnuSMS", -1, "", 723, "&SMS", Sub, ""},
        {"mnuSMSRic", -1, "mnuSMS", 724, "&Ricevi messaggi", 0, ""},
        {"mnuSMSS1", -1, "mnuSMS", 0, "-", Sep, ""},
        {"mnuSMSVis", -1, "mnuSMS", 725, "&Visualizza", Sub, ""},
        {"mnuSMSVInfo", -1, "mnuSMSVis", 726, "In&formazioni", 0, ""},
        {"mnuSMSS2", -1, "mnuSMSVis", 0, "-", Sep, ""},
        {"mnuSMSVM", 0, "mnuSMSVis", 727, "Messaggi &ricevuti", 0, ""},
        {"mnuSMSVM", 1, "mnuSMSVis", 728, "Messaggi &inviati", 0, ""},
        {"mnuSMSVM", 2, "mnuSMSVis", 729, "Messaggi &non inviati", 0, ""},
        {"mnuSMSVM", 3, "mnuSMSVis", 212, "Archivio", 0, ""},
        {"mnuSMSS3", -1, "mnuSMS", 0, "-", Sep, ""},
        {"mnuSMSNew", -1, "mnuSMS", 731, "&Nuovo", 0, ""},
        {"mnuSMSEdit", -1, "mnuSMS", 734, "&Modifica", 0, ""},
        {"mnuSMSDel", -1, "mnuSMS", 735, "&Elimina", 0, ""},
        {"mnuSMSRis", -1, "mnuSMS", 736, "Ris&pondi", 0, ""},
        {"mnuSMSInv", -1, "mnuSMS", 737, "In&via", 0, ""},
        {"mnuSMSSalvaA", -1, "mnuSMS", 785, "Salva in archivio su &disco", 0, ""},
        {"mnuSMSSpostaA", -1, "mnuSMS", 838, "Sposta in archivio su disc&o", 0, ""},
        {"mnuSMSSalvaS", -1, "mnuSMS", 733, "Salva su &SIM", 0, ""},
        {"mnuSMSSalvaATel", -1, "mnuSMS", 732, "Salva in &archivio", Hid, ""},
        {"mnuSMSSpostaATel", -1, "mnuSMS", 797, "Sposta in arc&hivio", Hid, ""},
        {"mnuSMSS4", -1, "mnuSMS", 0, "-", Sep, ""},
        {"mnuSMSSta", -1, "mnuSMS", 738, "S&tampa...", 0, ""},
        {"mnuSMSS5", -1, "mnuSMS", 0, "-", Sep, ""},
        {"mnuSMSImp", -1, "mnuSMS", 164, "Importa...", Sub, ""},
        {"mnuSMSITelq", -1, "mnuSMSImp", 0, "Marenta GSM (txt)", 0, ""},
        {"mnuSMSS6", -1, "mnuSMS", 0, "-", Sep, ""},
        {"mnuSMSLD", -1, "mnuSMS", 799, "Gestione liste", 0, ""},
        {"mnuSMSS7", -1, "mnuSMS", 0, "-", Sep, ""},
        {"mnuSMSNotifica", -1, "mnuSMS", 739, "Mostra nuovi SMS in &arrivo", Chk, ""},
        // Calendar
        {"mnuCal", -1, "", 740, "&Calendario", Sub, ""},
        {"mnuCRic", -1, "mnuCal", 741, "&Ricevi promemoria", 0, ""},
        {"mnuCInvia", -1, "mnuCal", 742, "&Invia promemoria", 0, ""},
        {"mnuCS1", -1, "mnuCal", 0, "-", Sep, ""},
        {"mnuCVisProm", -1, "mnuCal", 743, "&Visualizza promemoria", 0, ""},
        {"mnuCS2", -1, "mnuCal", 0, "-", Sep, ""},
        {"mnuCNuovo", -1, "mnuCal", 744, "&Nuovo promemoria", 0, ""},
        {"mnuCAtt", -1, "mnuCal", 795, "&Attiva promemoria", 0, ""},
        {"mnuCEdit", -1, "mnuCal", 745, "&Modifica promemoria", 0, ""},
        {"mnuCDel", -1, "mnuCal", 746, "&Elimina promemoria", 0, ""},
        {"mnuCS3", -1, "mnuCal", 0, "-", Sep, ""},
        {"mnuCStampa", -1, "mnuCal", 747, "S&tampa...", 0, ""},
        {"mnuCS4", -1, "mnuCal", 0, "-", Sep, ""},
        {"mnuCApri", -1, "mnuCal", 748, "&Apri promemoria da file", 0, ""},
        {"mnuCSalva", -1, "mnuCal", 749, "Sal&va promemoria su file", 0, ""},
        {"mnuCS5", -1, "mnuCal", 0, "-", Sep, ""},
        {"mnuCSync", -1, "mnuCal", 150, "Sincronizza con &Outlook 2000", 0, ""},
        // Records (call lists)
        {"mnuList", -1, "", 750, "&Liste", Sub, ""},
        {"mnuLRic", -1, "mnuList", 751, "&Ricevi liste", 0, ""},
        {"mnuLS1", -1, "mnuList", 0, "-", Sep, ""},
        {"mnuLVis", -1, "mnuList", 752, "&Visualizza", Sub, ""},
        {"mnuLVL", 0, "mnuLVis", 753, "Chiamate &ricevute", 0, ""},
        {"mnuLVL", 1, "mnuLVis", 754, "Chiamate &perse", 0, ""},
        {"mnuLVL", 2, "mnuLVis", 755, "Chiamate &effettuate", 0, ""},
        {"mnuLS3", -1, "mnuList", 0, "-", Sep, ""},
        {"mnuLSta", -1, "mnuList", 756, "S&tampa", 0, ""},
        // Options and help
        {"mnuOpzioni", -1, "", 769, "&Opzioni", Sub, ""},
        {"mnuOConf", -1, "mnuOpzioni", 770, "&Configurazione", 0, ""},
        {"mnuOLingua", -1, "mnuOpzioni", 775, "&Lingua", 0, ""},
        {"mnuHelp", -1, "", 771, "&?", Sub, ""},
        {"mnuHInfo", -1, "mnuHelp", 0, "&Informazioni su Marenta D25", 0, ""},
        // Context menus
        {"popRub", -1, "", 0, "popRub", Pop | Sub, ""},
        {"popRNew", -1, "popRub", 776, "&Nuovo", Hid, ""},
        {"popREdit", -1, "popRub", 777, "&Modifica", 0, ""},
        {"popRDel", -1, "popRub", 778, "&Elimina", 0, ""},
        {"popRPrint", -1, "popRub", 779, "S&tampa", 0, ""},
        {"popRS1", -1, "popRub", 0, "-", Sep, ""},
        {"popRMove", 0, "popRub", 0, "Copia/sposta", 0, ""},
        {"popRMove", 1, "popRub", 0, "Copia/sposta in Rubrica indirizzi", 0, ""},
        {"popRMove", 2, "popRub", 0, "Copia/sposta in SIM", Hid, ""},
        {"popRMove", 3, "popRub", 0, "Copia/sposta in Telefono", Hid, ""},
        {"popRS2", -1, "popRub", 0, "-", Sep, ""},
        {"popRCambiaGrp", -1, "popRub", 0, "Cambia gruppo", Hid | Sub, ""},
        {"popRGrp", 0, "popRCambiaGrp", 0, "", 0, ""},
        {"popRS3", -1, "popRub", 0, "-", Sep | Hid, ""},
        {"popRSMS", -1, "popRub", 780, "&Invia SMS", 0, ""},
        {"popRCall", -1, "popRub", 792, "Chiama", 0, ""},
        {"popSMS", -1, "", 0, "popSMS", Pop | Sub, ""},
        {"popSSend", -1, "popSMS", 781, "&Invia", 0, ""},
        {"popSReply", -1, "popSMS", 782, "&Rispondi", 0, ""},
        {"popSEdit", -1, "popSMS", 783, "&Modifica", 0, ""},
        {"popSDel", -1, "popSMS", 784, "&Elimina", 0, ""},
        {"popSSA", -1, "popSMS", 785, "Salva in archivio su &disco", 0, ""},
        {"popSSpA", -1, "popSMS", 838, "Sposta in archivio su disc&o", 0, ""},
        {"popSSS", -1, "popSMS", 786, "Salva su &SIM", 0, ""},
        {"popSSAT", -1, "popSMS", 732, "Salva in &archivio", Hid, ""},
        {"popSSpAT", -1, "popSMS", 797, "Sposta in arc&hivio", 0, ""},
        {"popSS1", -1, "popSMS", 0, "-", Sep, ""},
        {"popSSFile", 0, "popSMS", 816, "Salva in file di testo", 0, ""},
        {"popSSFile", 1, "popSMS", 817, "Salva in file CSV", 0, ""},
        {"popSS2", -1, "popSMS", 0, "-", Sep, ""},
        {"popSPrinta", -1, "popSMS", 787, "S&tampa", 0, ""},
        {"popSdummy", -1, "popSMS", 0, "---", Dis, ""},
        {"popProm", -1, "", 0, "popProm", Pop | Sub, ""},
        {"popPAtt", -1, "popProm", 793, "&Attiva", 0, ""},
        {"popPEdit", -1, "popProm", 788, "&Modifica", 0, ""},
        {"popPDel", -1, "popProm", 789, "&Elimina", 0, ""},
        {"popPPrint", -1, "popProm", 790, "S&tampa", 0, ""},
        {"popListe", -1, "", 0, "popListe", Pop | Sub, ""},
        {"popLAdd", -1, "popListe", 635, "Aggiungi in rubrica", 0, ""},
        {"popLChiama", -1, "popListe", 792, "Chiama", 0, ""},
        {"popLSMS", -1, "popListe", 608, "Invia SMS", 0, ""},
        {"popLS1", -1, "popListe", 0, "-", Sep, ""},
        {"popLDel", -1, "popListe", 636, "Cancella lista", 0, ""},
        {"popRIN", -1, "", 0, "popRIN", Pop | Sub, ""},
        {"popRINSMS", -1, "popRIN", 780, "&Invia SMS", 0, ""},
        {"popRINCall", -1, "popRIN", 792, "Chiama", 0, ""},
        {"popSMA", -1, "", 0, "popSMA", Pop | Sub, ""},
        {"popSMANewFolder", -1, "popSMA", 835, "Nuova sottocartella", 0, ""},
        {"popSMARename", -1, "popSMA", 836, "Rinomina", 0, ""},
        {"popSMADelete", -1, "popSMA", 837, "Elimina", 0, ""},
    };
    // The reference stays valid after the return because the list is static, not local to the
    // call.
    return table;
}

// Makes the name under which an item can be told from all others. The elements of a control array
// share their base name, so the index has to be part of the result; a single item, with index -1,
// keeps its plain name. Code that looks an item up should build the name through this function, so
// that both sides agree on the form.
QString menuObjectName(const char *name, int index)
{
    // Names are plain ASCII, so reading them as Latin-1 loses nothing.
    const QString base = QString::fromLatin1(name);
    // Index 0 is a real element and gets its suffix: "popRGrp" with 0 gives "popRGrp(0)", and
    // "mnuSMSVM" with 2 gives "mnuSMSVM(2)", while "mnuTel" with -1 stays "mnuTel". The index is
    // filled in after the name, so a name must not itself contain a marker such as %1.
    return index < 0 ? base : QStringLiteral("%1(%2)").arg(base).arg(index);
}

// Goes through the overload above, so a table row and a separate name and index can't yield
// different spellings for the same item.
QString menuObjectName(const MenuItemDef &item)
{
    return menuObjectName(item.name, item.index);
}

} // namespace Shell
