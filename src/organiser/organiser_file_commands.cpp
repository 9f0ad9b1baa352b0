/*
 * Prepares the open and save choosers for organiser files and words their failure messages.
 * openDialog and saveDialog differ only in the text keys they hand to a shared builder, which
 * takes the kind from the selected node and the phone model. After a failed load, the refusal kept
 * by FileIo supplies the second line of the message.
 */
#include "organiser/organiser_file_commands.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/file_io.h"
#include "organiser/organiser_items.h"
#include "platform/app_paths.h"

#include <QStringList>

namespace OrganiserFileCommands {

namespace {

Dialog dialog(const QString &nodeKey, int model, int titleKey, int filterKey)
{
    const Kind k = kindFor(nodeKey, model);
    Dialog d;
    d.kind = k.kind;
    d.title = Txt(titleKey);
    if (!k.name.isEmpty())
        d.title += QStringLiteral(" (") + k.name + u')';
    d.filter = qtFilter(Txt(filterKey));
    d.initialPath = AppPaths::programFile(QStringLiteral("*.cal"));
    return d;
}

} // namespace

Kind kindFor(const QString &nodeKey, int model)
{
    // On a model without an organiser the node is ignored: even "ORG_NOT" gives "ALL" and a title
    // without brackets.
    if (Modulo1::HasOrganiser(model)) {
        if (nodeKey == u"ORG_APP")
            return {OrgKind::Event, Txt(841)};
        if (nodeKey == u"ORG_ATT")
            return {OrgKind::Todo, Txt(842)};
        if (nodeKey == u"ORG_NOT")
            return {OrgKind::Note, Txt(843)};
    }
    return {OrgKind::All, QString()};
}

Dialog openDialog(const QString &nodeKey, int model)
{
    return dialog(nodeKey, model, 314, 315);
}

Dialog saveDialog(const QString &nodeKey, int model)
{
    return dialog(nodeKey, model, 318, 319);
}

QString openFailedText(const QString &path)
{
    // Ask for this text before the next load, because LoadOrganiserFile clears the refusal as it
    // starts.
    const QString reason = FileIo::LastRefusal();
    return Txt(316) + path + (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason);
}

QString saveFailedText(const QString &path)
{
    return Txt(320) + path;
}

} // namespace OrganiserFileCommands
