#include "shell/toolbar_table.h"

namespace Shell {

const QList<ToolbarButtonDef> &toolbarTable()
{
    using B = ToolbarButtonDef;
    static const QList<ToolbarButtonDef> table = {
        {1, "", B::Separator, 0, 0},
        {2, "pConnetti", B::Button, 2, 701},
        {3, "", B::Separator, 0, 0},
        {4, "pAggiorna", B::Button, 22, 600},
        {5, "pApriRubrica", B::Button, 3, 601},
        {6, "pSalvaRubrica", B::Button, 4, 602},
        {7, "pInviaRub", B::Button, 11, 603},
        {8, "", B::Separator, 0, 0},
        {9, "pNuovo", B::Button, 5, 604},
        {10, "pModifica", B::Button, 8, 605},
        {11, "pElimina", B::Button, 6, 606},
        {12, "", B::Separator, 0, 0},
        {13, "pStampaRub", B::Button, 7, 607},
        {14, "", B::Separator, 0, 0},
        {15, "pInviaSMS", B::Button, 10, 608},
        {16, "", B::Separator, 0, 0},
        {17, "pInviaLogo", B::Button, 11, 609},
        {18, "", B::Separator, 0, 0},
        {19, "pRispondiSMS", B::Button, 12, 610},
        {20, "pNuovoSMS", B::Button, 5, 611},
        {21, "pSalvaSMS", B::Button, 4, 612},
        {22, "pSpostaSMS", B::Button, 16, 634},
        {23, "pEditSMS", B::Button, 8, 613},
        {24, "pEliminaSMS", B::Button, 6, 614},
        {25, "pSalvaSMSinTel", B::Button, 11, 615},
        {26, "pInviaSMS2", B::Button, 13, 616},
        {27, "pStampaSMS", B::Button, 7, 617},
        {28, "pApriLogo", B::Button, 3, 618},
        {29, "pSalvaLogo", B::Button, 4, 619},
        {30, "", B::Separator, 0, 0},
        {31, "pNuovoProm", B::Button, 5, 620},
        {32, "pModificaProm", B::Button, 8, 621},
        {33, "pEliminaProm", B::Button, 6, 622},
        {34, "pApriProm", B::Button, 3, 623},
        {35, "pSalvaProm", B::Button, 4, 624},
        {36, "pInviaProm", B::Button, 11, 625},
        {37, "pStampaProm", B::Button, 7, 626},
        {38, "", B::Separator, 0, 0},
        {39, "pEditTrasf", B::Button, 14, 627},
        {40, "pDelTrasf", B::Button, 6, 628},
        {41, "", B::Separator, 0, 0},
        {42, "pBlocca", B::Button, 17, 629},
        {43, "", B::Separator, 0, 0},
        {44, "pSelRete", B::Check, 15, 630},
        {45, "pChiama", B::Button, 19, 792},
        {46, "pAddRub", B::Button, 20, 635},
        {47, "pDelCh", B::Button, 6, 636},
        {48, "pDetRI", B::Check, 21, 0},
    };
    return table;
}

int toolbarIndexOf(const QString &key)
{
    if (key.isEmpty())
        return 0;
    for (const ToolbarButtonDef &b : toolbarTable())
        if (key == QLatin1String(b.key))
            return b.index;
    return 0;
}

} // namespace Shell
