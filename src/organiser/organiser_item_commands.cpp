/*
 * Translates tree nodes and editor tags into kinds and items, hands out positions, and writes
 * items to the phone. A new item has no element until appendNew is called; before that its tag
 * carries only the position, which targetOf decodes. The functions share the global table, so an
 * index they return holds only until elements are removed.
 */
#include "organiser/organiser_item_commands.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/menu_language.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"
#include "organiser/irmc_organiser_store.h"
#include "platform/user_prompts.h"

#include <QScopeGuard>

namespace OrganiserCommands {

QString kindOfNode(const QString &nodeKey)
{
    if (nodeKey == u"ORG_APP")
        return OrgKind::Event;
    if (nodeKey == u"ORG_ATT")
        return OrgKind::Todo;
    if (nodeKey == u"ORG_NOT")
        return OrgKind::Note;
    return QString();
}

QString newItemKind(const QString &nodeKey)
{
    const QString kind = kindOfNode(nodeKey);
    return kind.isEmpty() ? OrgKind::Note : kind;
}

bool full()
{
    // The placeholder is left out of the count: with 500 elements, 499 >= 499 and the table is
    // full.
    return OrganiserItems.size() - 1 >= LastPosition;
}

int nextPosition()
{
    // Gaps are filled first: with 1, 2 and 4 in use the answer is 3. The search ends because the
    // table is finite.
    for (int position = 1;; ++position) {
        bool used = false;
        for (const OrganiserItem &item : std::as_const(OrganiserItems))
            if (item.Pos == position) {
                used = true;
                break;
            }
        if (!used)
            return position;
    }
}

EditTarget targetOf(int tag)
{
    EditTarget t;
    // The test is strict: 10003 names a new item at position 3, while 10000 itself is read as an
    // element index.
    if (tag > NewItemBase) {
        t.isNew = true;
        t.position = tag - NewItemBase;
    } else {
        t.index = tag;
    }
    return t;
}

int appendNew(int position)
{
    const int index = OrganiserTable::append();
    OrganiserItems[index].Pos = qint16(position);
    OrganiserItems[index].Luid.clear();
    return index;
}

int sendAll(const QString &kind)
{
    // Must come before the loop, which tests only the kind and would send items marked -1 as new
    // entries.
    Modulo1::CompactOrganiser();
    int failed = 0;
    for (int i = 1; i < OrganiserItems.size(); ++i) {
        if (OrganiserItems.at(i).Tipo != kind)
            continue;
        // An empty luid makes the phone store the item as a new entry.
        OrganiserItems[i].Luid.clear();
        if (OrganiserIrMC::WriteEntry(i, false, true, false))
            continue;
        // Once more, unless whether the first went is unknown (told): a
        // second put of a new entry could store it twice.
        if (!LostAnswers::AnyUnknown() && OrganiserIrMC::WriteEntry(i, false, true, false))
            continue;
        // Reached when both writes failed, or when the first left its outcome unknown; the latter
        // is counted too, but shows no message here.
        ++failed;
        if (!LostAnswers::AnyUnknown())
            Prompts::MsgBox(Txt(26), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    }
    return failed;
}

bool withMenuLanguageOne(const std::function<bool()> &write)
{
    PollAllowed = false;
    // Declared before the language switch, so it is destroyed after it: the phone is back in its
    // remembered language before polling resumes.
    const auto pollAgain = qScopeGuard([] { PollAllowed = true; });
    const MenuLanguage::Switch language(1);
    return write();
}

} // namespace OrganiserCommands
