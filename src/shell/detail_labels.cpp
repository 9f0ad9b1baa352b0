/*
 * Maps a clicked label to an action, and derives from the label's text the link or number that
 * action uses, keeping no state between calls.
 */
#include "shell/detail_labels.h"

namespace Shell {

DetailLabelClick detailLabelClick(int element, const QString &text)
{
    if (element >= 1 && element <= 4)
        return text.size() >= 2 ? DetailLabelClick::NumberMenu : DetailLabelClick::Nothing;
    if (element == 7)
        return DetailLabelClick::Mail;
    if (element == 8)
        return DetailLabelClick::Web;
    return DetailLabelClick::Nothing;
}

QString detailLabelLink(DetailLabelClick click, const QString &text)
{
    switch (click) {
    case DetailLabelClick::Mail:
        return QStringLiteral("mailto:") + text;
    case DetailLabelClick::Web:
        return text;
    // NumberMenu and Nothing have no link: the result is a null string.
    default:
        return QString();
    }
}

QString detailLabelNumber(const QString &text)
{
    // "123  -  456" splits at index 3 and gives "123"; without the separator the whole text is
    // trimmed.
    const qsizetype second = text.indexOf(QLatin1String("  -  "));
    return (second < 0 ? text : text.left(second)).trimmed();
}

} // namespace Shell
