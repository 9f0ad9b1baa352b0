/*
 * Maps a toolbar button's key and the state of the window to one action: a window command, a
 * feature command, a page call, or std::monostate for nothing to do. It only decides; carrying the
 * action out is left to the caller. Several buttons depend on the view, the tree node, the current
 * row or the link, so one key can give different actions on different pages.
 */
#include "shell/toolbar_dispatch.h"

#include "shell/list_rules.h"
#include "shell/view_code.h"

namespace Shell {

namespace {

using C = Command;

QString column(const ToolbarContext &c, int n)
{
    // Columns count from 1, so column 4 is list element 3; a column the row lacks gives an empty
    // text rather than an error.
    return c.row.value(n - 1);
}

// The number picker for the contact the current row stands for: the
// index the row carries, never a column's text (on the merged and VIP
// pages the fourth column is the contact's position).
ToolbarAction pickNumber(const ToolbarContext &c, const char *action)
{
    if (c.contactIndex < 0)
        return std::monostate{};
    return command(C::SelectNum, c.contactIndex, QString::fromLatin1(action));
}

} // namespace

ToolbarAction toolbarAction(const QString &key, const ToolbarContext &c)
{
    const bool phonebookPage = c.view == ViewRubrica;
    auto is = [&key](const char *k) { return key == QLatin1String(k); };

    if (is("pConnetti"))
        return ToolbarWindowCommand::Connect;
    if (is("pAggiorna"))
        return ToolbarWindowCommand::Refresh;
    if (is("pSelRete"))
        return command(C::ShowSelRete, c.pressed ? 1 : 0);
    if (is("pNuovo"))
        return command(phonebookPage ? C::AddRubrica : C::AddRubricaIndirizzi);
    if (is("pModifica")) {
        if (phonebookPage)
            return command(C::EditRubrica);
        // Away from the phonebook page the contact number comes from the fourth column; a cell
        // without a whole number gives no action.
        const std::optional<int> contact = wholeNumberOf(column(c, 4));
        if (!contact)
            return std::monostate{};
        return command(C::EditRubricaIndirizzi, *contact, QString(), true);
    }
    if (is("pApriRubrica"))
        return command(C::ApriRubrica);
    if (is("pSalvaRubrica"))
        return command(C::SalvaRubrica);
    if (is("pStampaRub"))
        return command(C::StampaRubrica);
    if (is("pInviaSMS")) {
        // On the merged list an address-book row goes through the number picker; other rows and
        // other nodes get the plain command.
        if (c.nodeKey == QLatin1String("RUB") && isAddressBookRow(column(c, 3)))
            return pickNumber(c, "SMS");
        return command(C::InviaSMS, -1, QString(), true, false);
    }
    if (is("pElimina")) {
        // The underscore shuts out the merged "RUB" node, so the button deletes nothing there.
        if (!c.nodeKey.startsWith(QLatin1String("RUB_")))
            return std::monostate{};
        return command(phonebookPage ? C::DelRubrica : C::DelRubricaIndirizzi);
    }
    if (is("pInviaRub"))
        return command(C::InviaRubrica);
    if (is("pDetRI"))
        return Shell::pageCall(Page::ShowRubricaIndirizzi, 99, QString(), true);
    if (is("pNuovoSMS"))
        return command(C::InviaSMS, -1, QString(), false, true);
    if (is("pSalvaSMS"))
        return command(C::SalvaSMS, 0);
    if (is("pSpostaSMS"))
        return command(C::SpostaSMS, 0);
    if (is("pEditSMS"))
        return command(C::EditSMS);
    if (is("pEliminaSMS"))
        return command(C::DelSMS);
    if (is("pRispondiSMS"))
        return command(C::RispondiSMS);
    if (is("pSalvaSMSinTel"))
        return c.connected ? ToolbarAction(command(C::SalvaSMS, 0)) : ToolbarAction(std::monostate{});
    if (is("pInviaSMS2"))
        return command(C::InviaSMSdaTel);
    if (is("pStampaSMS"))
        return command(C::StampaSMS);
    if (is("pNuovoProm"))
        return command(C::AddProm);
    if (is("pModificaProm"))
        return command(C::EditProm);
    if (is("pEliminaProm"))
        return command(C::DelProm);
    if (is("pApriProm"))
        return command(C::ApriProm);
    if (is("pSalvaProm"))
        return command(C::SalvaProm);
    if (is("pInviaProm"))
        return command(C::InviaProm);
    if (is("pStampaProm"))
        return command(C::StampaProm);
    if (is("pEditTrasf"))
        return command(C::EditTrasf, 0, QString(), true);
    if (is("pDelTrasf"))
        return command(C::DelTrasf);
    if (is("pBlocca"))
        return command(C::CambiaBlocco);
    if (is("pSalvaLogo"))
        return c.view == ViewMidi ? ToolbarAction(command(C::SalvaMidi)) : ToolbarAction(std::monostate{});
    if (is("pChiama")) {
        const QString memory = column(c, 3);
        // "MMC" in the third column leads to the picker under any node, "Flex" only on the merged
        // list; elsewhere a "Flex" row gets Chiama.
        if (memory == QLatin1String("MMC") || (memory == QLatin1String("Flex") && c.nodeKey == QLatin1String("RUB")))
            return pickNumber(c, "CALL");
        return command(C::Chiama);
    }
    if (is("pAddRub")) {
        // The empty row is tested by itself because its column 1 reads as empty text, which would
        // match an empty notInPhonebook.
        if (c.row.isEmpty() || column(c, 1) != c.notInPhonebook)
            return std::monostate{};
        return command(C::AddListToRub, 0);
    }
    if (is("pDelCh"))
        return command(C::DelChiamate);
    // pInviaLogo, pApriLogo and separators have no command.
    return std::monostate{};
}

} // namespace Shell
