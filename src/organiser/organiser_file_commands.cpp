#include "organiser/organiser_file_commands.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "organiser/organiser_items.h"
#include "platform/app_paths.h"

#include <QRegularExpression>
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
    return Txt(316) + path;
}

QString saveFailedText(const QString &path)
{
    return Txt(320) + path;
}

QString qtFilter(const QString &pipeFilter)
{
    static const QRegularExpression ownPatterns(QStringLiteral(R"(\s*\([^()]*\)\s*$)"));
    const QStringList fields = pipeFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        QStringList patterns = fields.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        }
        QString description = fields.at(i);
        description.remove(ownPatterns);
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace OrganiserFileCommands
