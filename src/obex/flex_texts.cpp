/*
 * Turns sizes, filters and names into the strings the window shows, with no state kept between
 * calls. SpacePanel joins two SpaceFigure results behind a table text, and SaveFilter rewrites its
 * filter before handing it to ChooserFilter.
 */
#include "obex/flex_texts.h"

#include "core/string_table.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace FlexTexts {

QString SpaceFigure(qint64 bytes, qint64 total)
{
    if (bytes < 1024)
        return QStringLiteral("<1 KB");
    // The total picks the unit so that both figures match: 1536 free of 512000 gives "2 KB / 500
    // KB".
    if (total < 1048576)
        return QString::number(qRound64(double(bytes) / 1024.0)) + QStringLiteral(" KB");
    // Halves round up to the next tenth: 1310720 bytes are 1.25 MB, shown as 1.3.
    const double mb = std::round(double(bytes) / 1048576.0 * 10.0) / 10.0;
    return QLocale().toString(mb, 'f', 1) + QStringLiteral(" MB");
}

QString SpacePanel(qint64 total, qint64 free)
{
    return Txt(919) + SpaceFigure(free, total) + QStringLiteral(" / ") + SpaceFigure(total, total);
}

QString UploadSizeText(qint64 length)
{
    if (length < 1024)
        return QStringLiteral("(%1 Byte)").arg(length);
    return QStringLiteral("(%1 KByte)").arg(qRound64(double(length) / 1024.0));
}

QString ChooserFilter(const QString &barFilter)
{
    const QStringList parts = barFilter.split(u'|');
    QStringList out;
    // A last part without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // The pattern is added in parentheses below, so the description loses its own: "Text
        // (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)".
        const qsizetype paren = description.lastIndexOf(u'(');
        if (paren > 0 && description.endsWith(u')'))
            description = description.left(paren).trimmed();
        QString pattern = parts.at(i + 1).trimmed();
        if (pattern == u"*.*")
            pattern = QStringLiteral("*");
        pattern.replace(u';', u' ');
        out << description + QStringLiteral(" (") + pattern + u')';
    }
    return out.join(QStringLiteral(";;"));
}

QString SaveFilter(const QString &barFilter, const QString &suggestedName)
{
    const qsizetype dot = suggestedName.lastIndexOf(u'.');
    if (dot < 0)
        return ChooserFilter(barFilter);
    QString filter = barFilter;
    // Must come before ChooserFilter, which turns "*.*" into "*". Descriptions change too: for
    // "a.jpg", "All (*.*)|*.*" ends as "All (*.jpg)".
    filter.replace(QStringLiteral("*.*"), QStringLiteral("*.") + suggestedName.mid(dot + 1));
    return ChooserFilter(filter);
}

QString LocalNameOf(const QString &phoneName)
{
    QString name = phoneName;
    for (QChar &c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    }
    // These hold no replaced character, yet name folders.
    if (name == u"." || name == u"..")
        name = QStringLiteral("_");
    return name;
}

QString OpenCopyFailed(const QString &name, const QString &folder)
{
    return Txt(938).replace(QStringLiteral("$F"), name).replace(QStringLiteral("$D"), folder);
}

} // namespace FlexTexts
