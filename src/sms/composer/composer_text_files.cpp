/*
 * Turns the bytes of a text file into message text and message text into file bytes, and supplies
 * the titles, filters and starting path of the choosers. Whatever line ends a file has, the
 * appended lines get CR LF, the form of a break in the message box.
 */
#include "sms/composer/composer_text_files.h"

#include "core/string_table.h"
#include "platform/app_paths.h"
#include "platform/cp1252.h"
#include "platform/user_prompts.h"

#include <QStringList>

namespace SmsComposer {

QString AppendFileLines(const QString &text, const QByteArray &fileBytes)
{
    QString content = Cp1252::utf8OrCp1252(fileBytes);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Runs after the CR LF pass: the other way round each pair would become two line feeds and add
    // an empty line.
    content.replace(u'\r', u'\n');
    QStringList lines = content.split(u'\n');
    // A file that ends with a line break has no further line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString result = text;
    for (const QString &line : lines)
        result += line + QStringLiteral("\r\n");
    return result;
}

QByteArray TextFileBytes(const QString &text)
{
    return (text + QStringLiteral("\r\n")).toUtf8();
}

QString OpenTextFileTitle()
{
    return Txt(119);
}

QString OpenTextFileFilter()
{
    return Prompts::qtFilter(Txt(120));
}

QString SaveTextFileTitle()
{
    return Txt(121);
}

QString SaveTextFileFilter()
{
    return Prompts::qtFilter(Txt(122));
}

QString TextFileStartPath()
{
    return AppPaths::programFile(QStringLiteral("*.txt"));
}

} // namespace SmsComposer
