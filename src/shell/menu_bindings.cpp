/*
 * Maps menu items to the fixed steps they stand for, as data; nothing is run here. Small helpers
 * build the steps, menuBindings holds them in one table, and menuBindingOf finds the row for an
 * item's name and index. A row gives its steps in the order they are to be taken, after the flag
 * to clear and the node to select. describe turns a single step into text, whichever of the two
 * kinds it is.
 */
#include "shell/menu_bindings.h"

namespace Shell {

namespace {

using C = Command;
using F = LoadedFlag;

// Builds a page step; the defaults let a row give just the arguments its page needs. The braces
// fill PageCall by position, so the order here must follow the order of its members.
MenuStep page(Page p, int number = 0, const char *text = "", bool flag = false)
{
    return PageCall{p, number, QString::fromLatin1(text), flag};
}

// The same for a feature command, with a second flag. The two flags sit side by side and are both
// bool, so swapping them would still compile.
MenuStep cmd(Command c, int number = 0, const char *text = "", bool flag = false, bool flag2 = false)
{
    return CommandCall{c, number, QString::fromLatin1(text), flag, flag2};
}

// A new message with no recipient, and one to the current row's number.
MenuStep newSms() { return cmd(C::InviaSMS, -1, "", false, true); }
// Differs from newSms only in the flags: the first is set here and the second there. Both pass -1
// as the number.
MenuStep smsToRow() { return cmd(C::InviaSMS, -1, "", true, false); }

} // namespace

// Hands out the one shared table by reference. It is built on the first call and not changed after
// that, so pointers to its rows stay good for the rest of the run.
const QList<MenuBinding> &menuBindings()
{
    // Empty braces mean no flag to clear. Order matters where a row has several steps: "mnuSMSRic"
    // reads the address and the memory before its page is shown, and "mnuLRic" reads lists 0, 1
    // and 2 before the list folder. "mnuCRic" and "mnuCVisProm" show the same page; only the first
    // clears OrganiserLoaded. Some commands appear under both a main menu and a context menu, such
    // as SpostaSMS with 0 on "mnuSMSSpostaA" and "popSSpA", so a changed argument usually belongs
    // in both rows.
    static const QList<MenuBinding> table = {
        // Phone
        {"mnuTAlim", -1, F::BatteryRead, "", {page(Page::ShowAlim)}},
        {"mnuTRete", -1, F::NetworkRead, "", {page(Page::ShowRete)}},
        {"mnuTATRic", -1, {}, "", {page(Page::ShowTrasfFolder)}},
        {"mnuTAV1", -1, {}, "", {page(Page::ShowTrasferimenti, 0)}},
        {"mnuTAV2", -1, {}, "", {page(Page::ShowTrasferimenti, 1)}},
        {"mnuTAV3", -1, {}, "", {page(Page::ShowTrasferimenti, 2)}},
        {"mnuTAV4", -1, {}, "", {page(Page::ShowTrasferimenti, 3)}},
        {"mnuTABlocchi", -1, {}, "", {page(Page::ShowBlocchi)}},
        {"mnuTAOra", -1, {}, "", {page(Page::ShowDataOra)}},
        {"mnuTCredito", -1, {}, "", {cmd(C::ShowCredito)}},
        // Phonebook
        {"mnuRubInvia", -1, {}, "", {cmd(C::InviaRubrica)}},
        {"mnuRubVTutta", -1, {}, "RUB", {page(Page::ShowRubricaCompleta)}},
        {"mnuRubVRI", -1, {}, "RUB_MMC", {page(Page::ShowRubricaIndirizzi, 99, "", false)}},
        {"mnuRubVSIM", -1, {}, "RUB_SIM", {page(Page::ShowRubrica, 0)}},
        {"mnuRubVSIMSP", -1, {}, "RUB_SIMSP", {page(Page::ShowRubrica, 1)}},
        {"mnuRubVTel", -1, {}, "RUB_TEL", {page(Page::ShowRubrica, 2)}},
        {"mnuRubVRossa", -1, {}, "RUB_ROS", {page(Page::ShowRubrica, 4)}},
        {"mnuRubVNP", -1, {}, "RUB_PER", {page(Page::ShowRubrica, 3)}},
        {"mnuRubNuovo", -1, {}, "", {cmd(C::AddRubrica)}},
        {"mnuRubEdit", -1, {}, "", {cmd(C::EditRubrica)}},
        {"mnuRubCanc", -1, {}, "", {cmd(C::DelRubrica)}},
        {"mnuRubStampa", -1, {}, "", {cmd(C::StampaRubrica)}},
        {"mnuRubApriF", -1, {}, "", {cmd(C::ApriRubrica)}},
        {"mnuRubSalvaF", -1, {}, "", {cmd(C::SalvaRubrica)}},
        {"mnuRubIE", -1, {}, "", {cmd(C::ShowIE)}},
        {"mnuRubSSIM", -1, {}, "", {cmd(C::SyncRub, 0)}},
        {"mnuRubSTel", -1, {}, "", {cmd(C::SyncRub, 2)}},
        {"mnuRubGrp", -1, {}, "", {cmd(C::ShowGruppi)}},
        // SMS
        {"mnuSMSRic", -1, {}, "", {cmd(C::ReadSmscAddress), cmd(C::ReadSmsMemory), page(Page::ShowSMSInfo)}},
        {"mnuSMSVInfo", -1, {}, "", {page(Page::ShowSMSInfo)}},
        {"mnuSMSVM", 0, {}, "SMS_IN", {page(Page::ShowSMS, 0)}},
        {"mnuSMSVM", 1, {}, "SMS_OUT", {page(Page::ShowSMS, 1)}},
        {"mnuSMSVM", 2, {}, "SMS_NOOUT", {page(Page::ShowSMS, 2)}},
        {"mnuSMSVM", 3, {}, "SMS_MMC", {page(Page::ShowSMSArchiveMobile, 0, "SMS")}},
        {"mnuSMSNew", -1, {}, "", {newSms()}},
        {"mnuSMSEdit", -1, {}, "", {cmd(C::EditSMS)}},
        {"mnuSMSDel", -1, {}, "", {cmd(C::DelSMS)}},
        {"mnuSMSRis", -1, {}, "", {cmd(C::RispondiSMS)}},
        {"mnuSMSInv", -1, {}, "", {cmd(C::InviaSMSdaTel)}},
        {"mnuSMSSpostaA", -1, {}, "", {cmd(C::SpostaSMS, 0)}},
        {"mnuSMSSalvaATel", -1, {}, "", {cmd(C::SalvaSMS, 1)}},
        {"mnuSMSSpostaATel", -1, {}, "", {cmd(C::SpostaSMS, 1)}},
        {"mnuSMSSta", -1, {}, "", {cmd(C::StampaSMS)}},
        {"mnuSMSITelq", -1, {}, "", {cmd(C::ImportaSMSFileApp, 0, "Marenta GSM")}},
        {"mnuSMSLD", -1, {}, "", {cmd(C::ShowListD)}},
        // Calendar
        {"mnuCRic", -1, F::OrganiserLoaded, "", {page(Page::ShowCalendario)}},
        {"mnuCInvia", -1, {}, "", {cmd(C::InviaProm)}},
        {"mnuCVisProm", -1, {}, "", {page(Page::ShowCalendario)}},
        {"mnuCNuovo", -1, {}, "", {cmd(C::AddProm)}},
        {"mnuCAtt", -1, {}, "", {cmd(C::AttivaProm)}},
        {"mnuCEdit", -1, {}, "", {cmd(C::EditProm)}},
        {"mnuCDel", -1, {}, "", {cmd(C::DelProm)}},
        {"mnuCStampa", -1, {}, "", {cmd(C::StampaProm)}},
        {"mnuCApri", -1, {}, "", {cmd(C::ApriProm)}},
        {"mnuCSalva", -1, {}, "", {cmd(C::SalvaProm)}},
        {"mnuCSync", -1, {}, "", {cmd(C::SyncCal)}},
        // Call lists
        {"mnuLRic", -1, {}, "",
         {cmd(C::ReadCallList, 0), cmd(C::ReadCallList, 1), cmd(C::ReadCallList, 2), page(Page::ShowListFolder)}},
        {"mnuLVL", 0, {}, "", {page(Page::ShowList, 0)}},
        {"mnuLVL", 1, {}, "", {page(Page::ShowList, 1)}},
        {"mnuLVL", 2, {}, "", {page(Page::ShowList, 2)}},
        // Phonebook and address-book context menu
        {"popRNew", -1, {}, "", {cmd(C::AddRubrica)}},
        {"popRPrint", -1, {}, "", {cmd(C::StampaRubrica)}},
        {"popRMove", 0, {}, "", {cmd(C::SpostaRub)}},
        {"popRMove", 1, {}, "", {cmd(C::SpostaRubInRubInd)}},
        {"popRMove", 2, {}, "", {cmd(C::SpostaRubInd, 0)}},
        {"popRMove", 3, {}, "", {cmd(C::SpostaRubInd, 2)}},
        {"popRSMS", -1, {}, "", {smsToRow()}},
        {"popRCall", -1, {}, "", {cmd(C::Chiama)}},
        // SMS context menu
        {"popSSend", -1, {}, "", {cmd(C::InviaSMSdaTel)}},
        {"popSReply", -1, {}, "", {cmd(C::RispondiSMS)}},
        {"popSEdit", -1, {}, "", {cmd(C::EditSMS)}},
        {"popSDel", -1, {}, "", {cmd(C::DelSMS)}},
        {"popSSpA", -1, {}, "", {cmd(C::SpostaSMS, 0)}},
        {"popSSAT", -1, {}, "", {cmd(C::SalvaSMS, 1)}},
        {"popSSpAT", -1, {}, "", {cmd(C::SpostaSMS, 1)}},
        {"popSPrinta", -1, {}, "", {cmd(C::StampaSMS)}},
        // Reminder context menu
        {"popPAtt", -1, {}, "", {cmd(C::AttivaProm)}},
        {"popPEdit", -1, {}, "", {cmd(C::EditProm)}},
        {"popPDel", -1, {}, "", {cmd(C::DelProm)}},
        {"popPPrint", -1, {}, "", {cmd(C::StampaProm)}},
        // Call-list context menu
        {"popLChiama", -1, {}, "", {cmd(C::Chiama)}},
        {"popLSMS", -1, {}, "", {smsToRow()}},
        {"popLDel", -1, {}, "", {cmd(C::DelChiamate)}},
    };
    return table;
}

// Name and index must both match. "mnuSMSVM" with index 2 finds the row for ShowSMS 2, while the
// same name with the default -1 finds nothing, because its rows carry 0 to 3. Callers must check
// for null: "mnuTConn", for one, is a menu item with no row here.
const MenuBinding *menuBindingOf(const QString &name, int index)
{
    // The list is searched from the top and the first match wins, so a second row with the same
    // name and index would never be reached.
    for (const MenuBinding &b : menuBindings())
        if (name == QLatin1String(b.name) && index == b.index)
            return &b;
    return nullptr;
}

QString describe(const MenuStep &step)
{
    // The lambda is compiled once for each kind of step and picks the describe overload for that
    // type. A kind added to MenuStep needs an overload of its own: without one, the value would
    // convert back to a MenuStep and this function would call itself without end.
    return std::visit([](const auto &call) { return Shell::describe(call); }, step);
}

} // namespace Shell
