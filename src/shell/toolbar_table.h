#pragma once
// The main toolbar's 48 buttons as data. Other code addresses the buttons by
// their key (ToolbarKey, or its text), whose index (1 to 48) is fixed.

#include <QList>
#include <QString>

// The buttons by their keys: toolbarButton(ToolbarKey::pAggiorna) is
// button 4, "pAggiorna". The table's rows pair each with its key's text.
namespace ToolbarKey {
enum Index : int {
    pConnetti = 2, pAggiorna = 4, pApriRubrica = 5, pSalvaRubrica = 6, pInviaRub = 7, pNuovo = 9,
    pModifica = 10, pElimina = 11, pStampaRub = 13, pInviaSMS = 15, pInviaLogo = 17, pRispondiSMS = 19,
    pNuovoSMS = 20, pSalvaSMS = 21, pSpostaSMS = 22, pEditSMS = 23, pEliminaSMS = 24, pSalvaSMSinTel = 25,
    pInviaSMS2 = 26, pStampaSMS = 27, pApriLogo = 28, pSalvaLogo = 29, pNuovoProm = 31, pModificaProm = 32,
    pEliminaProm = 33, pApriProm = 34, pSalvaProm = 35, pInviaProm = 36, pStampaProm = 37, pEditTrasf = 39,
    pDelTrasf = 40, pBlocca = 42, pSelRete = 44, pChiama = 45, pAddRub = 46, pDelCh = 47, pDetRI = 48,
};
} // namespace ToolbarKey

struct ToolbarButtonDef {
    enum Style { Button = 0, Check = 1, Separator = 3 };
    int index;             // 1 to 48
    const char *key;       // "" for separators
    Style style;
    int image;             // picture number in the toolbar's image list; 0 for none
    int tooltipKey;        // tooltip from the string table; 0 when not set there
};

namespace Shell {

constexpr int ToolbarButtonCount = 48;

// The buttons in index order (element i holds index i + 1).
const QList<ToolbarButtonDef> &toolbarTable();
// The index of the button with `key`; 0 when there is none.
int toolbarIndexOf(const QString &key);

} // namespace Shell
