/*
 * Moves the operator table between memory and a text file: loading swaps in a whole new table and
 * sets the loaded flag, saving reads the table and leaves the flag alone.
 */
#include "calls/operator_cache_file.h"

#include "calls/operator_tables.h"
#include "core/file_services.h"
#include "platform/app_paths.h"
#include "platform/own_text.h"
#include "platform/vb.h"


namespace Modulo1 {

QString OperatorCachePath()
{
    return AppPaths::programFile(QStringLiteral("reti.op"));
}

bool LoadOperatorFile(const QString &path)
{
    // A list of every operator of the world stays far below this.
    constexpr qint64 LargestFile = 1024 * 1024;
    const FileContent content = ReadFileWhole(path, LargestFile);
    if (!content.ok()) {
        OperatorNamesLoaded = false;
        return false;
    }
    QString text = OwnText::decode(content.bytes);
    // CR LF must go first: with bare CR replaced before it, each CR LF would become two breaks and
    // add a blank entry.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Splitting an empty text still gives one empty piece; dropping it leaves no lines, so the
    // table already held survives an empty file.
    if (text.endsWith(u'\n') || text.isEmpty())
        lines.removeLast(); // the line break ends the last line
    if (!lines.isEmpty()) {
        QList<OperatorEntry> table;
        table.reserve(lines.size());
        for (const QString &line : std::as_const(lines))
            table << OperatorEntry::of(vb::Left(line, 5), vb::Mid(line, 7));
        OperatorNames = table;
    }
    OperatorNamesLoaded = true;
    return true;
}

bool SaveOperatorFile(const QString &path)
{
    QString text;
    for (const OperatorEntry &entry : std::as_const(OperatorNames))
        text += vb::FixedWidth(entry.Codice, 5) + u',' + entry.Nome + QStringLiteral("\r\n");
    return WriteFileWhole(path, OwnText::encode(text)) && !OperatorNames.isEmpty();
}

} // namespace Modulo1
