#include "organiser/organiser_file.h"

#include "codecs/hex_codec.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "organiser/legacy_reminders.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_parser.h"
#include "platform/app_paths.h"
#include "platform/vb.h"

#include <QFile>

namespace {

// Far beyond any organiser (500 items of a few hundred characters each):
// a larger file is no organiser file.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

bool beginsWithPosition(QStringView line)
{
    if (line.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (line.at(i) < u'0' || line.at(i) > u'9')
            return false;
    }
    return true;
}

} // namespace

namespace OrganiserFile {

QString AfterDeletePath()
{
    return AppPaths::programFile(QStringLiteral("promemoria.cal"));
}

bool belongsToFile(const OrganiserItem &item, const QString &kind)
{
    if (item.Pos < 0 || item.ObjHex.isEmpty())
        return false;
    return !(Modulo1::HasOrganiser() && kind != OrgKind::All && item.Tipo != kind);
}

QString textOf(const QString &kind)
{
    QString text;
    for (const OrganiserItem &item : std::as_const(OrganiserItems)) {
        // The reader takes exactly three digits for the position: a longer
        // one would come back as another item, so it is left out.
        if (belongsToFile(item, kind) && item.Pos <= 999)
            text += vb::FormatNumber(item.Pos, u"00#") + item.ObjHex + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace OrganiserFile

namespace Modulo1 {

bool SaveOrganiserFile(const QString &path, const QString &kind)
{
    const QByteArray bytes = OrganiserFile::textOf(kind).toLatin1();
    const bool complete = std::none_of(OrganiserItems.cbegin(), OrganiserItems.cend(), [&kind](const OrganiserItem &item) {
        return OrganiserFile::belongsToFile(item, kind) && item.Pos > 999;
    });
    return WriteFileWhole(path, bytes) && complete;
}

bool LoadOrganiserFile(const QString &path, const QString &kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    const QString text = QString::fromLatin1(bytes);
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    const QStringList lines = normalised.split(u'\n');
    if (!beginsWithPosition(lines.first()))
        return LoadRemindersFile(path);

    if (HasOrganiser() && kind != OrgKind::All) {
        // The items of the kind give way. They are marked by their place in
        // the table, not looked up by Pos: after an earlier load, an item of
        // another kind may share a Pos with one of them.
        for (OrganiserItem &item : OrganiserItems) {
            if (item.Tipo == kind)
                item.Pos = -1;
        }
        CompactOrganiser();
    } else {
        OrganiserItems = {OrganiserItem{}};
    }

    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!beginsWithPosition(line))
            continue;
        const qint16 pos = qint16(line.left(3).toInt());
        const int index = OrganiserTable::append();
        if (!ParseVCalendar(HexToText(QStringView(line).mid(3)), index, pos))
            OrganiserTable::removeLast();
    }
    OrganiserLoaded = true;
    return true;
}

} // namespace Modulo1
