/*
 * Turns a command call into one line of text that looks like a function call. The command is
 * switched on twice: first for its name, then for which of the call's fields are shown and in what
 * order. Fields that a command's case does not list are left out, so two calls that compare
 * unequal can give the same text. Nothing is run or changed here, and no state is kept.
 */
#include "shell/feature_command.h"

namespace Shell {

namespace {

// Visual Basic's spelling of a Boolean: true gives True, not 1 or true.
QString vbBool(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The quotes keep an empty text visible as "", so that the argument's place in the list is not
// lost.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

const char *nameOf(Command c)
{
    // There is no default case, so compilers that check switches over an enum can warn when a new
    // command has no name here.
    switch (c) {
    case Command::AddRubrica: return "AddRubrica";
    case Command::EditRubrica: return "EditRubrica";
    case Command::DelRubrica: return "DelRubrica";
    case Command::ShowDettagliRI: return "ShowDettagliRI";
    case Command::SpostaRub: return "SpostaRub";
    case Command::SpostaRubInRubInd: return "SpostaRubInRubInd";
    case Command::SpostaRubInd: return "SpostaRubInd";
    case Command::TogliZeriRub: return "TogliZeriRub";
    case Command::GeneraMenuCambioGruppo: return "GeneraMenuCambioGruppo";
    case Command::SelectNum: return "SelectNum";
    case Command::ReadCallList: return "ReadCallList";
    case Command::DelSMS: return "DelSMS";
    case Command::InviaSMS: return "InviaSMS";
    case Command::InviaSMSdaTel: return "InviaSMSdaTel";
    case Command::RispondiSMS: return "RispondiSMS";
    case Command::SalvaSMS: return "SalvaSMS";
    case Command::ShowSMSTxt: return "ShowSMSTxt";
    case Command::StampaSMS: return "StampaSMS";
    case Command::ReadSmscAddress: return "ReadSmscAddress";
    case Command::ReadSmsMemory: return "ReadSmsMemory";
    case Command::SetNewSmsIndication: return "SetNewSmsIndication";
    case Command::ShowListD: return "ShowListD";
    case Command::EditSMS: return "EditSMS";
    case Command::SetCmdSMS: return "SetCmdSMS";
    case Command::SpostaSMS: return "SpostaSMS";
    case Command::ImportaSMSFileApp: return "ImportaSMSFileApp";
    case Command::SalvaSMSFileTxt: return "SalvaSMSFileTxt";
    case Command::SalvaSMSFileCsv: return "SalvaSMSFileCsv";
    case Command::AddRubricaIndirizzi: return "AddRubricaIndirizzi";
    case Command::EditRubricaIndirizzi: return "EditRubricaIndirizzi";
    case Command::DelRubricaIndirizzi: return "DelRubricaIndirizzi";
    case Command::CambiaGruppoRubInd: return "CambiaGruppoRubInd";
    case Command::ShowGruppi: return "ShowGruppi";
    case Command::AddProm: return "AddProm";
    case Command::EditProm: return "EditProm";
    case Command::DelProm: return "DelProm";
    case Command::AttivaProm: return "AttivaProm";
    case Command::InviaProm: return "InviaProm";
    case Command::StampaProm: return "StampaProm";
    case Command::ApriProm: return "ApriProm";
    case Command::SalvaProm: return "SalvaProm";
    case Command::AddListToRub: return "AddListToRub";
    case Command::CambiaBlocco: return "CambiaBlocco";
    case Command::EditTrasf: return "EditTrasf";
    case Command::DelTrasf: return "DelTrasf";
    case Command::Chiama: return "Chiama";
    case Command::ChiamaNumero: return "ChiamaNumero";
    case Command::DelChiamate: return "DelChiamate";
    case Command::ShowSelRete: return "ShowSelRete";
    case Command::SalvaMidi: return "SalvaMidi";
    case Command::ShowCredito: return "ShowCredito";
    case Command::InviaRubrica: return "InviaRubrica";
    case Command::StampaRubrica: return "StampaRubrica";
    case Command::ApriRubrica: return "ApriRubrica";
    case Command::SalvaRubrica: return "SalvaRubrica";
    case Command::ShowIE: return "ShowIE";
    case Command::SyncRub: return "SyncRub";
    case Command::SyncRubInd: return "SyncRubInd";
    case Command::SyncCal: return "SyncCal";
    case Command::ShowSearch: return "ShowSearch";
    }
    // Reached only by a value that matches none of the cases, such as an integer cast to Command;
    // describe() then still has a name to print.
    return "?";
}

} // namespace

QString describe(const CommandCall &call)
{
    const QString name = QString::fromLatin1(nameOf(call.command));
    switch (call.command) {
    case Command::SpostaRubInd:
    case Command::ReadCallList:
    case Command::SalvaSMS:
    case Command::ShowSMSTxt:
    case Command::SpostaSMS:
    case Command::SalvaSMSFileTxt:
    case Command::CambiaGruppoRubInd:
    case Command::AddListToRub:
    case Command::ShowSelRete:
    case Command::SyncRub:
    case Command::ShowSearch:
        // The number is printed in decimal even where it is a set of bits: ShowSearch with boxes 0
        // and 2 ticked has number 1 + 4 and gives "ShowSearch(5)".
        return QStringLiteral("%1(%2)").arg(name).arg(call.number);
    case Command::TogliZeriRub:
    case Command::SetNewSmsIndication:
    case Command::EditTrasf:
        return QStringLiteral("%1(%2)").arg(name, vbBool(call.flag));
    case Command::SelectNum:
        // The text goes in last. Each arg() call searches the whole string built so far for the
        // lowest place marker, so a "%3" inside a text put in earlier would be taken for a marker.
        return QStringLiteral("%1(%2, %3)").arg(name).arg(call.number).arg(quoted(call.text));
    case Command::InviaSMS:
        // The three-string arg() fills %1 to %3 in one pass; the number then takes %4, the lowest
        // marker left, and the text %5. Changing the order of the calls would move the values to
        // other places.
        return QStringLiteral("%1(%2, %3, %4, %5)")
            .arg(name, vbBool(call.flag), vbBool(call.flag2))
            .arg(call.number)
            .arg(quoted(call.text));
    case Command::EditRubricaIndirizzi:
        return QStringLiteral("%1(%2, %3)").arg(name).arg(call.number).arg(vbBool(call.flag));
    case Command::ImportaSMSFileApp:
    case Command::ChiamaNumero:
        // Name and text are replaced together in one pass, so a "%1" or "%2" within the text stays
        // as it is.
        return QStringLiteral("%1(%2)").arg(name, quoted(call.text));
    // A command without a case above prints as its bare name, without brackets, whatever its
    // fields hold; one that gains an argument needs a case to show it.
    default:
        return name;
    }
}

} // namespace Shell
