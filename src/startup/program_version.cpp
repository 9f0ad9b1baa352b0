/*
 * Turns a dotted version text into three numbers and builds the texts shown or mailed from them.
 * ParseVersion is the one place that reads text; the line and subject builders take the finished
 * numbers and pass the revision through revisionText, so its padding is the same in both. MailLink
 * wraps MailSubject and does the encoding, so the subject must reach it as plain text.
 */
#include "startup/program_version.h"

#include "core/string_table.h"
#include "platform/vb.h"

#include <QStringList>
#include <QUrl>

namespace Startup {

namespace {

// Pads with zeros but does not cut: 7 gives "007", 1234 stays "1234".
QString revisionText(int revision)
{
    return vb::FormatNumber(revision, u"00#");
}

} // namespace

ProgramVersion ParseVersion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    ProgramVersion version;
    int *fields[] = {&version.major, &version.minor, &version.revision};
    // Stops at the shorter of three and the parts found: "2.5" leaves the revision at 0, and a
    // fourth part is ignored.
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        // toInt clears ok for an empty part, for letters and for a number too big for int; a
        // negative number parses but is refused by the sign test.
        const int value = parts.at(i).trimmed().toInt(&ok);
        *fields[i] = ok && value >= 0 ? value : 0;
    }
    return version;
}

ProgramVersion CurrentVersion()
{
    return ParseVersion(QStringLiteral(MARENTIX_VERSION));
}

QString VersionLine(const ProgramVersion &version)
{
    return Txt(2) + QString::number(version.major) + QLatin1Char('.') + QString::number(version.minor)
        + QStringLiteral("  (r") + revisionText(version.revision) + QLatin1Char(')');
}

QString VersionLine()
{
    return VersionLine(CurrentVersion());
}

QString DescriptionLine()
{
    return Txt(998);
}

QString MailSubject(const QString &title, const ProgramVersion &version)
{
    return QLatin1Char('[') + title + QLatin1Char(' ') + QString::number(version.major) + QLatin1Char('.')
        + QString::number(version.minor) + QStringLiteral(" (r") + revisionText(version.revision)
        + QStringLiteral(")]");
}

QString MailLink(const QString &address, const QString &title, const ProgramVersion &version)
{
    // "@" is exempt from the encoding so the address stays readable; in the subject a blank
    // becomes %20 and "[" becomes %5B.
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@"))
        + QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(MailSubject(title, version)));
}

} // namespace Startup
