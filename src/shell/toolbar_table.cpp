/*
 * Holds the toolbar's rows in one constant list and finds a row's index from its key text. The
 * list is built on the first call and shared by every later one, so callers get a reference to the
 * same rows and copy nothing. The lookup walks that list, so the texts in its rows decide which
 * keys are found.
 */
#include "shell/toolbar_table.h"

namespace Shell {

const QList<ToolbarButtonDef> &toolbarTable()
{
    using B = ToolbarButtonDef;
    using namespace ToolbarKey;
    // A row's place must agree with its index, element i holding index i + 1: a row put in the
    // middle shifts those after it, and their enum values and separator numbers have to move
    // along. Each key stands twice, as the enum value that gives the index and as the text
    // toolbarIndexOf compares.
    static const QList<ToolbarButtonDef> table = {
        {1, "", B::Separator, 0, 0},
        {pConnetti, "pConnetti", B::Button, 2, 701},
        {3, "", B::Separator, 0, 0},
        {pAggiorna, "pAggiorna", B::Button, 22, 600},
        {pApriRubrica, "pApriRubrica", B::Button, 3, 601},
        {pSalvaRubrica, "pSalvaRubrica", B::Button, 4, 602},
        {pInviaRub, "pInviaRub", B::Button, 11, 603},
        {8, "", B::Separator, 0, 0},
        {pNuovo, "pNuovo", B::Button, 5, 604},
        {pModifica, "pModifica", B::Button, 8, 605},
        {pElimina, "pElimina", B::Button, 6, 606},
        {12, "", B::Separator, 0, 0},
        {pStampaRub, "pStampaRub", B::Button, 7, 607},
        {14, "", B::Separator, 0, 0},
        {pInviaSMS, "pInviaSMS", B::Button, 10, 608},
        {16, "", B::Separator, 0, 0},
        {pInviaLogo, "pInviaLogo", B::Button, 11, 609},
        {18, "", B::Separator, 0, 0},
        {pRispondiSMS, "pRispondiSMS", B::Button, 12, 610},
        {pNuovoSMS, "pNuovoSMS", B::Button, 5, 611},
        {pSalvaSMS, "pSalvaSMS", B::Button, 4, 612},
        {pSpostaSMS, "pSpostaSMS", B::Button, 16, 634},
        {pEditSMS, "pEditSMS", B::Button, 8, 613},
        {pEliminaSMS, "pEliminaSMS", B::Button, 6, 614},
        {pSalvaSMSinTel, "pSalvaSMSinTel", B::Button, 11, 615},
        {pInviaSMS2, "pInviaSMS2", B::Button, 13, 616},
        {pStampaSMS, "pStampaSMS", B::Button, 7, 617},
        {pApriLogo, "pApriLogo", B::Button, 3, 618},
        {pSalvaLogo, "pSalvaLogo", B::Button, 4, 619},
        {30, "", B::Separator, 0, 0},
        {pNuovoProm, "pNuovoProm", B::Button, 5, 620},
        {pModificaProm, "pModificaProm", B::Button, 8, 621},
        {pEliminaProm, "pEliminaProm", B::Button, 6, 622},
        {pApriProm, "pApriProm", B::Button, 3, 623},
        {pSalvaProm, "pSalvaProm", B::Button, 4, 624},
        {pInviaProm, "pInviaProm", B::Button, 11, 625},
        {pStampaProm, "pStampaProm", B::Button, 7, 626},
        {38, "", B::Separator, 0, 0},
        {pEditTrasf, "pEditTrasf", B::Button, 14, 627},
        {pDelTrasf, "pDelTrasf", B::Button, 6, 628},
        {41, "", B::Separator, 0, 0},
        {pBlocca, "pBlocca", B::Button, 17, 629},
        {43, "", B::Separator, 0, 0},
        {pSelRete, "pSelRete", B::Check, 15, 630},
        {pChiama, "pChiama", B::Button, 19, 792},
        {pAddRub, "pAddRub", B::Button, 20, 635},
        {pDelCh, "pDelCh", B::Button, 6, 636},
        {pDetRI, "pDetRI", B::Check, 21, 0},
    };
    return table;
}

int toolbarIndexOf(const QString &key)
{
    // Separators carry an empty key too, so without this test an empty key would match the first
    // row and return 1.
    if (key.isEmpty())
        return 0;
    for (const ToolbarButtonDef &b : toolbarTable())
        if (key == QLatin1String(b.key))
            return b.index;
    // Indexes start at 1, so 0 cannot be mistaken for a button.
    return 0;
}

} // namespace Shell
