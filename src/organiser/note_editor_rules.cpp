/*
 * Converts a note between what the edit box and its labels show and what the table keeps, and
 * holds the length rules of its text. The box uses bare line feeds and the table CR LF, so lengths
 * and cuts are reckoned in stored characters. When the editor closes with OK, apply reads the
 * labels back through dateOfLabel and brings the text into its stored form with storedTextOf.
 */
#include "organiser/note_editor_rules.h"

#include "core/model_tables.h"

namespace NoteEditor {

namespace {

const QString LabelFormat = QStringLiteral("dd/MM/yyyy HH.mm");

} // namespace

int textLimit(int model)
{
    return Modulo1::TakesLongNotes(model) ? 160 : 150;
}

QString counterText(int length, int limit)
{
    return QStringLiteral("%1/%2").arg(length).arg(limit);
}

int storedLength(const QString &boxText)
{
    return int(storedTextOf(boxText).size());
}

QString fittingText(const QString &boxText, int room)
{
    int used = 0;
    qsizetype n = 0;
    for (; n < boxText.size(); ++n) {
        // With room 3, "a", a line break and "b" use 1, 3 and 4: the loop stops at n = 2 and keeps
        // "a" with its break.
        used += boxText.at(n) == u'\n' ? 2 : 1;
        if (used > room)
            break;
    }
    return boxText.left(n);
}

QString labelOf(const OrgDateTime &d)
{
    if (!OrgDates::isSetForObject(d))
        return QStringLiteral("?");
    return d.Data + u' ' + d.Ora.left(5);
}

QString labelOf(const QDateTime &moment)
{
    return moment.toString(LabelFormat);
}

std::optional<OrgDateTime> dateOfLabel(const QString &label)
{
    const QDateTime moment = QDateTime::fromString(label.trimmed(), LabelFormat);
    if (!moment.isValid())
        return std::nullopt;
    return OrgDates::fromDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute(), 0));
}

QString boxTextOf(const QString &stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString storedTextOf(const QString &boxText)
{
    // Pairs already CR LF are reduced to line feeds first; replacing directly would turn them into
    // CR CR LF.
    QString text = boxTextOf(boxText);
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

void apply(const Values &v, OrganiserItem &item)
{
    if (const std::optional<OrgDateTime> created = dateOfLabel(v.created))
        item.Creato = *created;
    if (const std::optional<OrgDateTime> modified = dateOfLabel(v.modified))
        item.Modificato = *modified;
    item.Classe = v.confidential ? QStringLiteral("CONFIDENTIAL") : QStringLiteral("PUBLIC");
    item.Tipo = OrgKind::Note;
    const QString text = storedTextOf(v.text);
    item.Sommario = text;
    item.Testo = text;
}

} // namespace NoteEditor
