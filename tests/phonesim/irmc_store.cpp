/*
 * Serves and changes the phone's address book, calendar and note stores, which are held as one
 * file per entry in a luid folder. A path is first turned into a store name, and the functions
 * taking that name look up its kind and folder afresh, so the file system is the sole holder of
 * state. Reads collect the entries in luid order and stamp each with its luid. Client writes and
 * deletions must first match the change counter, and then recordChange moves the counter and the
 * change log on together. The sample fillers add files directly, so those entries count as no
 * change.
 */
#include "phonesim/irmc_store.h"

#include <map>

namespace PhoneSim::IrmcStore {

namespace {

// OBEX response codes with the final bit (0x80) set, so Not Found, 0x44, goes out as 0xC4.
constexpr quint8 Success = 0xA0;
constexpr quint8 BadRequest = 0xC0;
constexpr quint8 NotFound = 0xC4;
constexpr quint8 PreconditionFailed = 0xCC;
constexpr quint8 TooLarge = 0xCD;
constexpr quint8 UnsupportedType = 0xCF;

// What sets one store apart from another. The extension must stay four characters long, because
// the luid is cut out of a file name with chopped(4) throughout.
struct Kind
{
    const char *store;     // "pb"
    const char *extension; // ".vcf"
    const char *begin;     // what an object begins with
};
constexpr Kind Kinds[] = {
    {"pb", ".vcf", "BEGIN:VCARD\r\n"},
    {"cal", ".vcs", "BEGIN:VCALENDAR\r\n"},
    {"nt", ".vnt", "BEGIN:VNOTE\r\n"},
};

// Matches the store name exactly, lower case included, which is why the storeOf functions return
// the table's spelling and not the client's. Null for an unknown store.
const Kind *kindOf(const QString &store)
{
    for (const Kind &k : Kinds)
        if (store == QLatin1String(k.store))
            return &k;
    return nullptr;
}

// Null when the phone's file system has no such folder; the public functions check for that before
// they use it.
PhoneFileSystem::Node *luidFolder(PhoneFileSystem &fs, const QString &store)
{
    return fs.find({QStringLiteral("telecom"), store, QStringLiteral("luid")});
}

// The change log, kept beside the counter: one "M:<cc>::<luid>" or
// "D:<cc>::<luid>" line per change, in a file the listing does not show
// by name to clients that do not know it.
const QString LogFile = QStringLiteral("changes.txt");

// A missing or unreadable cc.log counts as 0, so a fresh store starts there and its first change
// becomes number 1.
int counterOf(PhoneFileSystem::Node *folder)
{
    const PhoneFileSystem::Node *cc = folder->child(QStringLiteral("cc.log"));
    return cc ? cc->data.trimmed().toInt() : 0;
}

// Counts one change and logs it, handing the new counter back in `cc`. With the counter at 7, a
// write of entry 101 leaves "8" in cc.log and adds the line "M:8::101". Both files are made when
// missing. Call it once per changed entry, after the change has succeeded, or clients will see
// numbers with no change behind them.
void recordChange(PhoneFileSystem &fs, PhoneFileSystem::Node *folder, char kind, const QString &luid, int &cc)
{
    cc = counterOf(folder) + 1;
    PhoneFileSystem::Node *counter = folder->child(QStringLiteral("cc.log"));
    if (!counter)
        counter = fs.addFile(folder, QStringLiteral("cc.log"), {});
    counter->data = QByteArray::number(cc);
    counter->modified = fs.now();
    PhoneFileSystem::Node *log = folder->child(LogFile);
    if (!log)
        log = fs.addFile(folder, LogFile, {});
    log->data += QByteArray(1, kind) + ':' + QByteArray::number(cc) + "::" + luid.toLatin1() + "\r\n";
}

// The entries of a luid folder by their luid (numbers first, in order).
std::map<std::pair<qint64, QString>, const PhoneFileSystem::Node *> entriesOf(PhoneFileSystem::Node *folder,
                                                                             const Kind &kind)
{
    std::map<std::pair<qint64, QString>, const PhoneFileSystem::Node *> entries;
    for (const auto &child : folder->children) {
        if (child->folder || !child->name.endsWith(QLatin1String(kind.extension), Qt::CaseInsensitive))
            continue;
        const QString luid = child->name.chopped(4);
        bool numeric = false;
        const qint64 n = luid.toLongLong(&numeric);
        // The number sorts 101 before 1000, which plain text would not. The luid text as second
        // half of the key keeps "7" and "07" apart as two entries, and orders the luids that are
        // no numbers, which all share the highest value.
        entries[{numeric ? n : std::numeric_limits<qint64>::max(), luid}] = child.get();
    }
    return entries;
}

// The object with its X-IRMC-LUID line set to `luid` (after the first line).
QByteArray withLuid(const QByteArray &object, const QString &luid)
{
    QList<QByteArray> lines = object.split('\n');
    QList<QByteArray> out;
    for (QByteArray line : lines) {
        // Dropped wherever it stands, so a luid sent by the client cannot survive beside the one
        // set here.
        if (line.startsWith("X-IRMC-LUID:"))
            continue;
        out.append(line);
    }
    // Splitting at the line feed alone leaves each line its carriage return, so the new line needs
    // its own while join() supplies the line feed.
    out.insert(std::min<qsizetype>(1, out.size()), "X-IRMC-LUID:" + luid.toLatin1() + '\r');
    return out.join('\n');
}

// The inner object of a one-item vCalendar: from its first line after
// BEGIN:VCALENDAR/VERSION to before END:VCALENDAR.
QByteArray calendarItem(const QByteArray &object)
{
    // The search starts at 1 to pass over the BEGIN:VCALENDAR at the very start and find the inner
    // BEGIN:VEVENT or BEGIN:VTODO. An object without an inner part or a closing line is returned
    // whole.
    const qsizetype begin = object.indexOf("BEGIN:V", 1);
    const qsizetype end = object.lastIndexOf("END:VCALENDAR");
    if (begin < 0 || end < begin)
        return object;
    return object.mid(begin, end - begin);
}

// The counter must match as text too: at 7, "7" passes while "07", "7x" and an empty value are
// refused. A store without cc.log accepts "0".
bool counterMatches(PhoneFileSystem::Node *folder, const QByteArray &changeCounter)
{
    return !changeCounter.isEmpty() && changeCounter.trimmed().toInt() == counterOf(folder)
        && changeCounter.trimmed() == QByteArray::number(counterOf(folder));
}

// One App-Parameters field: tag, length, value. The length is a single byte, so the value may have
// at most 255 bytes. Tag 1 with "101" gives 01 03 31 30 31.
QByteArray tlv(quint8 tag, const QByteArray &value)
{
    return QByteArray(1, char(tag)) + char(value.size()) + value;
}

} // namespace

// Ignores case, so "Telecom/PB.VCF" gives "pb", the spelling kindOf() and luidFolder() need.
QString storeOfFile(const QStringList &path)
{
    if (path.size() != 2 || path.at(0).compare(u"telecom", Qt::CaseInsensitive) != 0)
        return {};
    for (const Kind &k : Kinds)
        if (path.at(1).compare(QLatin1String(k.store) + QLatin1String(k.extension), Qt::CaseInsensitive) == 0)
            return QLatin1String(k.store);
    return {};
}

QString storeOfLuidFolder(const QStringList &folder)
{
    if (folder.size() != 3 || folder.at(0).compare(u"telecom", Qt::CaseInsensitive) != 0
        || folder.at(2).compare(u"luid", Qt::CaseInsensitive) != 0)
        return {};
    for (const Kind &k : Kinds)
        if (folder.at(1).compare(QLatin1String(k.store), Qt::CaseInsensitive) == 0)
            return QLatin1String(k.store);
    return {};
}

// A store without entries gives an empty result for contacts and notes, but a VCALENDAR wrapper
// with nothing inside for the calendar.
QByteArray storeObject(PhoneFileSystem &fs, const QString &store)
{
    const Kind *kind = kindOf(store);
    PhoneFileSystem::Node *folder = luidFolder(fs, store);
    if (!kind || !folder)
        return {};
    QByteArray out;
    const bool calendar = store == u"cal";
    if (calendar)
        out += "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
    for (const auto &[key, node] : entriesOf(folder, *kind)) {
        // Each stored calendar entry has its own VCALENDAR wrapper, which has to come off before
        // the items share one. The luid is set after that, so it lands inside the item and not in
        // the wrapper.
        const QByteArray object = withLuid(calendar ? calendarItem(node->data) : node->data, key.second);
        out += object;
        // An entry stored without a final line end would otherwise run into the BEGIN line of the
        // next.
        if (!out.endsWith("\r\n"))
            out += "\r\n";
    }
    if (calendar)
        out += "END:VCALENDAR\r\n";
    return out;
}

QByteArray entryObject(PhoneFileSystem &fs, const QString &store, const QString &luid)
{
    const Kind *kind = kindOf(store);
    PhoneFileSystem::Node *folder = luidFolder(fs, store);
    if (!kind || !folder)
        return {};
    const PhoneFileSystem::Node *entry = folder->child(luid + QLatin1String(kind->extension));
    if (!entry || entry->folder)
        return {};
    return withLuid(store == u"cal" ? calendarItem(entry->data) : entry->data, luid);
}

// "12.log" is a change log name; "cc.log" is the counter file itself and is kept out.
bool isLogName(const QString &name)
{
    if (!name.endsWith(u".log", Qt::CaseInsensitive) || name.compare(u"cc.log", Qt::CaseInsensitive) == 0)
        return false;
    bool numeric = false;
    name.chopped(4).toInt(&numeric);
    return numeric;
}

QByteArray changeLog(PhoneFileSystem &fs, const QString &store, const QString &name)
{
    const Kind *kind = kindOf(store);
    PhoneFileSystem::Node *folder = luidFolder(fs, store);
    if (!kind || !folder || !isLogName(name))
        return {};
    const int since = name.chopped(4).toInt();
    // Total-Records is the number of entries now in the store, not the number of changes that
    // follow.
    QByteArray out = "SN:SIMPHONE\r\nDID:1\r\nTotal-Records:" + QByteArray::number(qsizetype(entriesOf(folder, *kind).size()))
        + "\r\nMaximum-Records:500\r\n";
    const PhoneFileSystem::Node *log = folder->child(LogFile);
    QByteArray changes;
    bool complete = since == 0;
    for (const QByteArray &line : log ? log->data.split('\n') : QList<QByteArray>()) {
        // "M:8::101" splits into "M", "8", an empty field and "101". Shorter pieces, such as the
        // empty one after the last line end, are skipped.
        const QList<QByteArray> f = line.trimmed().split(':');
        if (f.size() < 4)
            continue;
        const int cc = f.at(1).toInt();
        if (cc == since + 1)
            complete = true;
        if (cc > since)
            changes += line.trimmed() + "\r\n";
    }
    if (!complete)
        out += "*\r\n"; // older changes are gone: the client reads the whole store
    return out + changes;
}

// Checks run from the name to the counter to the object, and nothing is stored until all have
// passed, so a refused write leaves entry, counter and log as they were.
Outcome write(PhoneFileSystem &fs, const QString &store, const QString &name, const QByteArray &object,
              const QByteArray &changeCounter, int maxEntries)
{
    const Kind *kind = kindOf(store);
    PhoneFileSystem::Node *folder = luidFolder(fs, store);
    if (!kind || !folder || !name.endsWith(QLatin1String(kind->extension), Qt::CaseInsensitive))
        return {BadRequest, {}};
    if (!counterMatches(folder, changeCounter))
        return {PreconditionFailed, {}};
    if (!object.startsWith(kind->begin) || !object.contains("\r\nEND:"))
        return {UnsupportedType, {}};
    QString luid = name.chopped(4);
    PhoneFileSystem::Node *entry = nullptr;
    // A name that is only the extension, such as ".vcf", asks for a new entry. The limit is tested
    // just here, so a full store still takes replacements.
    if (luid.isEmpty()) {
        const auto entries = entriesOf(folder, *kind);
        if (int(entries.size()) >= maxEntries)
            return {TooLarge, {}};
        qint64 next = 1;
        // One above the highest number in use: 101 and 105 give 106, an empty store gives 1. Luids
        // that are no numbers carry the highest qint64 as key and are passed over, since adding 1
        // to it would overflow.
        for (const auto &[key, node] : entries)
            if (key.first != std::numeric_limits<qint64>::max())
                next = std::max(next, key.first + 1);
        luid = QString::number(next);
        entry = fs.addFile(folder, luid + QLatin1String(kind->extension), {});
    } else {
        entry = folder->child(luid + QLatin1String(kind->extension));
        if (!entry || entry->folder)
            return {NotFound, {}};
    }
    // The luid of the file name wins over one inside the object.
    entry->data = withLuid(object, luid);
    entry->modified = fs.now();
    int cc = 0;
    recordChange(fs, folder, 'M', luid, cc);
    return {Success, tlv(0x01, luid.toLatin1()) + tlv(0x02, QByteArray::number(cc))};
}

// Takes the same counter check as write(). A name without a luid is answered Not Found, and
// success returns the new counter alone, as the luid is gone.
Outcome remove(PhoneFileSystem &fs, const QString &store, const QString &name, const QByteArray &changeCounter)
{
    const Kind *kind = kindOf(store);
    PhoneFileSystem::Node *folder = luidFolder(fs, store);
    if (!kind || !folder || !name.endsWith(QLatin1String(kind->extension), Qt::CaseInsensitive))
        return {BadRequest, {}};
    if (!counterMatches(folder, changeCounter))
        return {PreconditionFailed, {}};
    const QString luid = name.chopped(4);
    PhoneFileSystem::Node *entry = luid.isEmpty() ? nullptr : folder->child(name);
    if (!entry || entry->folder)
        return {NotFound, {}};
    fs.remove(entry);
    int cc = 0;
    recordChange(fs, folder, 'D', luid, cc);
    return {Success, tlv(0x02, QByteArray::number(cc))};
}

bool clear(PhoneFileSystem &fs, const QString &store)
{
    const Kind *kind = kindOf(store);
    PhoneFileSystem::Node *folder = luidFolder(fs, store);
    if (!kind || !folder)
        return false;
    // Gathered first, because removing entries while walking the folder's children would change
    // the list under the loop.
    QList<PhoneFileSystem::Node *> entries;
    for (const auto &child : folder->children)
        if (!child->folder && child->name.endsWith(QLatin1String(kind->extension), Qt::CaseInsensitive)
            && child->name.size() > 4)
            entries << child.get();
    for (PhoneFileSystem::Node *entry : entries) {
        // Copied before the removal, as the node must not be read afterwards. Three entries
        // removed at counter 7 are logged as D:8, D:9 and D:10.
        const QString luid = entry->name.chopped(4);
        fs.remove(entry);
        int cc = 0;
        recordChange(fs, folder, 'D', luid, cc);
    }
    return true;
}

void fillSample(PhoneFileSystem &fs, int n)
{
    PhoneFileSystem::Node *folder = luidFolder(fs, QStringLiteral("pb"));
    if (!folder)
        return;
    for (int i = 1; i <= n; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(3, '0');
        const QString name = QStringLiteral("%1.vcf").arg(100 + i);
        // An entry already there under that luid is kept, so fewer than `n` may be added: with 102
        // present, n = 3 adds just 101 and 103.
        if (folder->child(name))
            continue;
        fs.addFile(folder, name,
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nX-IRMC-LUID:" + QByteArray::number(100 + i) + "\r\nX-ESI-CATEGORIES:Office\r\n"
                   "N:Contact " + number + ";Sample\r\nADR:;;Via Roma " + number + ";Milano;;20100;Italia\r\n"
                   "TEL;HOME:+390212345" + number + "\r\nTEL;CELL:+39347123" + number + "\r\nEMAIL;INTERNET:contact"
                   + number + "@example.org\r\nEND:VCARD\r\n");
    }
}

void fillOrganiserSample(PhoneFileSystem &fs, const QString &store, int n)
{
    const Kind *kind = kindOf(store);
    PhoneFileSystem::Node *folder = luidFolder(fs, store);
    if (!kind || !folder || store == u"pb")
        return;
    const bool calendar = store == u"cal";
    for (int i = 1; i <= n; ++i) {
        const QByteArray luid = QByteArray::number(1000 + i);
        const QString name = QString::fromLatin1(luid) + QLatin1String(kind->extension);
        if (folder->child(name))
            continue;
        // Days run from 1 to 28 and start over: i = 27 gives 28, i = 28 gives 01. The date
        // therefore exists in any month.
        const QByteArray day = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        const QByteArray number = QByteArray::number(i).rightJustified(5, '0');
        const QByteArray object = calendar
            ? "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nX-IRMC-LUID:" + luid
                  + "\r\nCATEGORIES:MEETING\r\nSUMMARY:Meeting " + number + "\r\nDTSTART:200407" + day
                  + "T090000\r\nDTEND:200407" + day + "T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
            : "BEGIN:VNOTE\r\nVERSION:1.1\r\nX-IRMC-LUID:" + luid + "\r\nBODY:Note " + number + "\r\nEND:VNOTE\r\n";
        fs.addFile(folder, name, object);
    }
}

} // namespace PhoneSim::IrmcStore
