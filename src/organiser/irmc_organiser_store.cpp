#include "organiser/irmc_organiser_store.h"

#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "organiser/vcal_builders.h"
#include "organiser/vcal_parser.h"
#include "platform/cp1252.h"
#include "platform/vb.h"

#include <optional>

namespace OrganiserIrMC {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString BeginLine = QStringLiteral("\r\nBEGIN:");
const QString EndLine = QStringLiteral("\r\nEND:");
const QString CalendarMark = QStringLiteral("BEGIN:VCALENDAR");

// The phones pad a long note with NUL characters: everything from the
// first NUL to the last goes.
QString withoutPadding(const QString &object)
{
    const qsizetype first = object.indexOf(QChar(0));
    const qsizetype last = object.lastIndexOf(QChar(0));
    if (first < 0 || last <= first)
        return object;
    return object.left(first) + object.mid(last + 1);
}

// The objects of a store's text one at a time (objectsOf's rules), so that a
// read can stop before it has taken a large store apart.
class StoreObjects
{
public:
    StoreObjects(const QString &storeText, Store store) : notes(store == Store::Notes)
    {
        if (storeText.isEmpty())
            return;
        if (notes) {
            // Framed so that the first object, too, follows a line break.
            text = QString(10, u' ') + Crlf + storeText + Crlf + QString(10, u' ');
            return;
        }
        const qsizetype mark = storeText.indexOf(CalendarMark);
        if (mark < 0)
            return;
        text = storeText;
        from = mark + CalendarMark.size();
    }

    std::optional<QString> next()
    {
        if (from < 0)
            return std::nullopt;
        const qsizetype begin = text.indexOf(BeginLine, from);
        const qsizetype end = begin < 0 ? -1 : text.indexOf(EndLine, begin);
        if (end < 0) {
            from = -1;
            return std::nullopt;
        }
        const qsizetype lineEnd = text.indexOf(Crlf, end + 2);
        const qsizetype stop = lineEnd < 0 ? end : lineEnd;
        QString object = text.mid(begin + 2, stop - begin - 2);
        if (notes && end - begin > 500)
            object = withoutPadding(object);
        from = stop;
        return object;
    }

private:
    bool notes = false;
    QString text;
    qsizetype from = 0; // -1: no more objects
};

} // namespace

Store storeOf(const OrganiserItem &item)
{
    return item.Tipo == OrgKind::Note ? Store::Notes : Store::Calendar;
}

Entry entryOf(const OrganiserItem &item)
{
    Entry entry;
    entry.store = storeOf(item);
    const bool note = entry.store == Store::Notes;
    entry.luidFolder = note ? QStringLiteral("telecom/nt/luid") : QStringLiteral("telecom/cal/luid");
    entry.name = vb::Trim(item.Luid) + (note ? QStringLiteral(".vnt") : QStringLiteral(".vcs"));
    return entry;
}

QStringList objectsOf(const QString &storeText, Store store)
{
    QStringList objects;
    StoreObjects reader(storeText, store);
    while (std::optional<QString> object = reader.next())
        objects.append(*object);
    return objects;
}

QString textOf(const QByteArray &storeBytes)
{
    return Cp1252::toUnicode(storeBytes);
}

StoreItems AppendStoreItems(const QString &storeText, Store store, StoreItems soFar)
{
    StoreItems items = soFar;
    StoreObjects reader(storeText, store);
    for (int examined = 0;; ++examined) {
        const std::optional<QString> object = reader.next();
        if (!object)
            break;
        // What is looked at is bounded, not only what is kept: a store of
        // objects that all fail to parse is not taken apart to its end.
        if (examined == MaxExaminedObjects) {
            items.examinedMost = true;
            break;
        }
        // The placeholder and MaxOrganiserItems items: no room for this one.
        if (OrganiserItems.size() > MaxOrganiserItems) {
            items.full = true;
            break;
        }
        const int index = OrganiserTable::append();
        if (Modulo1::ParseVCalendar(*object, index, qint16(items.parsed + 1)))
            ++items.parsed;
        else
            OrganiserTable::removeLast();
    }
    return items;
}

QByteArray PrepareObject(int index)
{
    if (index < 0 || index >= OrganiserItems.size())
        return {};
    OrganiserItem &item = OrganiserItems[index];
    const QString object = Modulo1::BuildOrganiserObject(item);
    item.ObjHex = Modulo1::TextToHex(object);
    return Cp1252::fromUnicode(object);
}

bool DeleteEntry(int index, bool showWait)
{
    if (index < 0 || index >= OrganiserItems.size() || !OrganiserHooks::DeleteEntry)
        return false;
    return OrganiserHooks::DeleteEntry(index, entryOf(OrganiserItems.at(index)), showWait);
}

bool WriteEntry(int index, bool showWait, bool send, bool finish)
{
    if (!Modulo1::HasOrganiser() || index < 0 || index >= OrganiserItems.size())
        return false;
    // The object is rebuilt (and kept in ObjHex) whether it is sent or not.
    const QByteArray object = PrepareObject(index);
    if (!send)
        return true;
    if (!OrganiserHooks::WriteEntry)
        return false;
    return OrganiserHooks::WriteEntry(index, entryOf(OrganiserItems.at(index)), object, showWait, finish);
}

} // namespace OrganiserIrMC

namespace OrganiserHooks {

void resetForTests()
{
    ReadOrganiser = nullptr;
    DeleteEntry = nullptr;
    WriteEntry = nullptr;
}

} // namespace OrganiserHooks
