// The main window's import/export command.
#include "shell/ui/frm_main.h"

#include "files/import_export/ui/frm_ie.h"
#include "shell/ui/forms.h"
#include "shell/ui/list_place.h"

#include <QCheckBox>
#include <QTreeWidget>

void frmMain::ShowIE()
{
    // Referring to the window loads it (its load reads the selected node);
    // only then is the address book ticked for a selection of several rows,
    // on a model that has one (the box is disabled otherwise).
    frmIE *window = Forms::instance<frmIE>();
    if (List1->selectedItems().size() > 1 && window->Check1[4]->isEnabled())
        window->Check1[4]->setChecked(true);
    // What an import brought shows on the phonebook or address-book page the
    // user is on, in the same place; from any other page the merged
    // phonebook shows it.
    const bool phonebookPage = selectedKey().startsWith(QLatin1String("RUB"));
    const ListPlace::Place place = ListPlace::of(List1);
    window->exec();
    if (!phonebookPage) {
        ShowRubricaCompleta();
        return;
    }
    AggiornaVisRubriche();
    ListPlace::restore(List1, place);
}
