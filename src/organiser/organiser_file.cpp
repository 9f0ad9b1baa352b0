#include "organiser/organiser_file.h"

#include "codecs/hex_codec.h"
#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "files/file_io.h"
#include "organiser/legacy_reminders.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_parser.h"
#include "platform/app_paths.h"
#include "platform/vb.h"

#include <cctype>

namespace {

// Far beyond any organiser (500 items of a few hundred characters each):
// a larger file is no organiser file.
constexpr qint64 MaxFileSize = FileIo::MaxReadSize;

bool beginsWithPosition(const QByteArray &line)
{
    if (line.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (line.at(i) < '0' || line.at(i) > '9')
            return false;
    }
    return true;
}

// A line of the file: a location of three digits, then the object as pairs
// of hexadecimal digits.
bool isObjectLine(const QByteArray &line)
{
    if (!beginsWithPosition(line) || (line.size() - 3) % 2 != 0)
        return false;
    for (qsizetype i = 3; i < line.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(line.at(i))))
            return false;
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
    FileIo::ClearRefusal();
    QString problem;
    const std::optional<QByteArray> bytes = FileIo::readBytes(path, MaxFileSize, &problem);
    if (!bytes) {
        FileIo::Refuse(problem);
        return false;
    }
    const QList<QByteArray> lines = FileIo::splitLines(*bytes);
    // The first line tells the format.
    if (lines.isEmpty() || !beginsWithPosition(lines.first()))
        return LoadRemindersFile(path);

    // Every line is checked and every object parsed before the table
    // changes: a line that is not a location and pairs of hexadecimal
    // digits, or an object that does not parse, refuses the whole file.
    const auto refuse = [&path](const QString &why) {
        Debug::LogDebug(QStringLiteral("Organiser file not loaded: ") + why, path);
        FileIo::Refuse(FileIo::notOfItsKind(path));
        return false;
    };
    const bool filtered = HasOrganiser() && kind != OrgKind::All;
    QList<OrganiserItem> read;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        if (!isObjectLine(line))
            return refuse(QStringLiteral("line %1 is no item line").arg(i + 1));
        const qint16 pos = qint16(line.left(3).toInt());
        // A line with nothing after its location, or at location 000, holds no item.
        if (line.size() == 3 || pos < 1)
            continue;
        OrganiserItems.append(OrganiserItem{});
        const bool parsed = ParseVCalendar(HexToText(QString::fromLatin1(line.mid(3))), int(OrganiserItems.size()) - 1, pos);
        const OrganiserItem item = OrganiserItems.takeLast();
        if (!parsed)
            return refuse(QStringLiteral("the object of line %1 does not parse").arg(i + 1));
        if (item.Tipo != OrgKind::Event && item.Tipo != OrgKind::Todo && item.Tipo != OrgKind::Note)
            return refuse(QStringLiteral("line %1 holds no appointment, task or note").arg(i + 1));
        // A file of every kind opened for one kind brings in that kind only.
        if (filtered && item.Tipo != kind)
            continue;
        read.append(item);
    }

    if (filtered) {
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
    // The table holds at most MaxOrganiserItems items besides its placeholder.
    const qsizetype room = qMax<qsizetype>(0, MaxOrganiserItems + 1 - OrganiserItems.size());
    if (read.size() > room)
        Debug::LogDebug(QStringLiteral("Organiser file: more than %1 items, %2 left out")
                            .arg(MaxOrganiserItems)
                            .arg(read.size() - room),
                        path);
    OrganiserItems.append(read.mid(0, room));
    OrganiserLoaded = true;
    return true;
}

} // namespace Modulo1
