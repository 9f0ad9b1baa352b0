/*
 * Answers the phonebook commands of the simulated phone and keeps the entries behind them. The
 * three handlers reach one SimPhonebooks object through phonebooksOf, which builds it from the
 * model profile on first use, and the selected code set by AT+CPBS decides which memory AT+CPBR
 * and AT+CPBW act on. A write goes through splitFields, then the number, name and length checks,
 * and touches the memory only when they have all passed. The handset functions change the same
 * memories without a command, at once or, through takeLine, between two command lines. The SimGsm
 * functions convert between text and GSM codes and supply the name length that a write is checked
 * against.
 */
#include "phonesim/phonebook_commands.h"

#include "phonesim/error_codes.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"
#include "phonesim/text_fields.h"

#include <algorithm>
#include <array>
#include <optional>

namespace PhoneSim {

namespace SimGsm {

namespace {

// GSM 03.38 default alphabet, codes 0 to 127 (27 is the escape).
constexpr std::array<char16_t, 128> kAlphabet = {
    u'@', 0x00A3, u'$', 0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC, 0x00F2, 0x00C7, u'\n', 0x00D8, 0x00F8, u'\r', 0x00C5, 0x00E5,
    0x0394, u'_', 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8, 0x03A3, 0x0398, 0x039E, 0x001B, 0x00C6, 0x00E6, 0x00DF, 0x00C9,
    u' ', u'!', u'"', u'#', 0x00A4, u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    0x00A1, u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', 0x00C4, 0x00D6, 0x00D1, 0x00DC, 0x00A7,
    0x00BF, u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', 0x00E4, 0x00F6, 0x00F1, 0x00FC, 0x00E0,
};

// The extension table: the code after the escape (27) and its character.
struct Extension { int code; char16_t shown; };
constexpr Extension kExtensions[] = {
    {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'}, {0x3C, u'['},
    {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, 0x20AC},
};

constexpr int Escape = 27;

// Gives only the code that follows the escape, so the caller has to put Escape before it. For "{"
// it returns 0x28, which on its own would be read as "(".
int extensionOf(QChar c)
{
    for (const Extension &e : kExtensions)
        if (e.shown == c.unicode())
            return e.code;
    return -1;
}

} // namespace

int codeOf(QChar c)
{
    for (int i = 0; i < 128; ++i) {
        // The escape's own slot is skipped, so U+001B counts as a character without a code.
        // Otherwise it would be encoded as a lone escape and swallow the code after it when read
        // back.
        if (i != Escape && kAlphabet[i] == c.unicode())
            return i;
    }
    return -1;
}

QChar charOf(int code)
{
    return code >= 0 && code < 128 ? QChar(kAlphabet[code]) : QChar(u'?');
}

// The default alphabet is tried first, the extension table second. "A€" becomes 41 1B 65. One
// character found in neither table empties the whole result, so a caller never gets a partly
// converted name.
QByteArray codesOf(const QString &text)
{
    QByteArray codes;
    for (QChar c : text) {
        if (const int code = codeOf(c); code >= 0) {
            codes.append(char(code));
        } else if (const int extension = extensionOf(c); extension >= 0) {
            codes.append(char(Escape));
            codes.append(char(extension));
        } else {
            return {};
        }
    }
    return codes;
}

bool holds(const QString &text)
{
    // codesOf returns nothing both for an empty text and for one it cannot convert, so the empty
    // text has to be accepted here on its own.
    return text.isEmpty() || !codesOf(text).isEmpty();
}

QString textOf(const QByteArray &codes)
{
    QString text;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const int code = static_cast<unsigned char>(codes.at(i));
        if (code != Escape) {
            text.append(charOf(code));
            continue;
        }
        // An escape as the last byte has no code to go with it and is dropped.
        if (i + 1 >= codes.size())
            break;
        const int next = static_cast<unsigned char>(codes.at(++i));
        // Starts from the default alphabet's character, which stays when the extension table has
        // no such code: 1B 65 gives "€", but 1B 41 gives "A".
        QChar shown = charOf(next);
        for (const Extension &e : kExtensions)
            if (e.code == next)
                shown = QChar(e.shown);
        text.append(shown);
    }
    return text;
}

QByteArray storedAlpha(const QString &name)
{
    if (holds(name))
        return codesOf(name);
    // The leading 80 marks the UCS-2 form. A name holding only U+0416 is stored as 80 04 16, high
    // byte first.
    QByteArray alpha(1, char(0x80));
    for (QChar c : name) {
        alpha.append(char(c.unicode() >> 8));
        alpha.append(char(c.unicode() & 0xFF));
    }
    return alpha;
}

int lengthOf(const QString &name)
{
    // For a name outside the GSM alphabet this counts UTF-16 units, so a character written as a
    // surrogate pair counts two. The leading 80 of storedAlpha is not counted.
    return holds(name) ? int(codesOf(name).size()) : int(name.size());
}

} // namespace SimGsm

namespace {

// The parameters of a set command split at commas outside double quotes;
// the text inside quotes is kept exactly as sent (quoted[i] tells which).
struct Fields {
    QList<QByteArray> values;
    QList<bool> quoted;
};

// The quote characters themselves are dropped, and a comma between them is ordinary text.
// 5,"+39",145,"Rossi, Anna " gives four values, the last one with its comma and its closing blank
// intact. A quote left open runs to the end of the text.
Fields splitFields(const QByteArray &text)
{
    Fields f;
    QByteArray field;
    bool inQuotes = false;
    bool wasQuoted = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            wasQuoted = true;
        } else if (c == ',' && !inQuotes) {
            f.values.append(wasQuoted ? field : field.trimmed());
            f.quoted.append(wasQuoted);
            field.clear();
            wasQuoted = false;
        } else {
            field.append(c);
        }
    }
    // The last field has no comma after it, so it is added here. The list therefore holds at least
    // one value, even for an empty text, and cpbw relies on this when it takes a count of one as a
    // deletion.
    f.values.append(wasQuoted ? field : field.trimmed());
    f.quoted.append(wasQuoted);
    return f;
}

// A number as written: the characters of a dial string (digits, "+",
// "*", "#", A to D, "p", "w") and the blanks, hyphens and brackets people
// write in them; under AT+CSCS="GSM" "\XX" escapes stand for their GSM
// characters. Numbers are plain under every character set (GSM 07.07, as
// in +CSCA): hex digits under "UCS2" are the digits they are.
std::optional<QString> numberOf(Phone &phone, const QByteArray &bytes)
{
    const QString number = underUcs2(phone) ? QString::fromLatin1(bytes) : fromGsmWire(bytes);
    for (QChar c : number) {
        const bool dial = (c >= u'0' && c <= u'9') || QStringView(u"+*#ABCDabcdpPwW, -()").contains(c);
        if (!dial)
            return std::nullopt;
    }
    // An empty number passes the loop and is returned as an empty string, which is different from
    // the nullopt of a refused one.
    return number;
}

QByteArray entryLine(Phone &phone, int location, const SimPhonebookEntry &entry)
{
    const QByteArray number = entry.number.toLatin1();
    return "+CPBR: " + QByteArray::number(location) + ",\"" + number + "\"," + QByteArray::number(entry.type) + ",\""
        + textField(phone, entry.name) + '"';
}

Reply cpbs(Phone &phone, const Call &call)
{
    SimPhonebooks &books = phonebooksOf(phone);
    if (call.isTest()) {
        QByteArray list;
        // The codes come in the order the memories were created, so the answer follows kDefaults
        // and not the alphabet.
        for (const QByteArray &code : books.codes()) {
            if (books.memory(code).offered)
                list += (list.isEmpty() ? "\"" : ",\"") + code + '"';
        }
        return Reply::ok({"+CPBS: (" + list + ")"});
    }
    if (call.isQuery()) {
        SimPhonebookMemory &m = books.memory(books.selected);
        return Reply::ok({"+CPBS: \"" + books.selected + "\"," + QByteArray::number(m.entries.size()) + ','
                          + QByteArray::number(m.capacity)});
    }
    if (!call.isSet())
        return Reply::error();
    const QByteArray code = call.params().value(0).toUpper();
    // has() must come first: memory() would create an entry for an unknown code, and a mistyped
    // command would then leave a new memory behind.
    if (!books.has(code) || !books.memory(code).offered)
        return Reply::cme(Cme::OperationNotAllowed);
    books.selected = code;
    return Reply::ok();
}

Reply cpbr(Phone &phone, const Call &call)
{
    SimPhonebooks &books = phonebooksOf(phone);
    SimPhonebookMemory &m = books.memory(books.selected);
    if (call.isTest())
        return Reply::ok({"+CPBR: (1-" + QByteArray::number(m.capacity) + ")," + QByteArray::number(m.maxNumberLen) + ','
                          + QByteArray::number(m.maxNameLen)});
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto first = toNumber(p.value(0));
    const auto last = p.size() > 1 ? toNumber(p.value(1)) : first;
    // With one parameter, last equals first, so this check serves both forms. In a memory of 250
    // locations, 240,260 is refused as a whole and not cut to 250. It also comes before
    // refuseRangeRead, so a bad range reports the index error.
    if (!first || !last || *first < 1 || *last > m.capacity || *first > *last)
        return Reply::cme(Cme::InvalidIndex);
    if (p.size() > 1 && m.refuseRangeRead)
        return Reply::cme(Cme::NotSupported);
    QList<QByteArray> lines;
    // The map is sorted by location, so the loop meets only filled ones. With entries at 2 and 7,
    // reading 1 to 5 starts at 2, stops at 7 and gives one line. A range without entries answers
    // OK with no lines.
    for (auto it = m.entries.lowerBound(*first); it != m.entries.end() && it.key() <= *last; ++it)
        lines.append(entryLine(phone, it.key(), it.value()));
    return Reply::ok(lines);
}

Reply cpbw(Phone &phone, const Call &call)
{
    SimPhonebooks &books = phonebooksOf(phone);
    SimPhonebookMemory &m = books.memory(books.selected);
    if (call.isTest())
        return Reply::ok({"+CPBW: (1-" + QByteArray::number(m.capacity) + ")," + QByteArray::number(m.maxNumberLen)
                          + ",(129,145,161)," + QByteArray::number(m.maxNameLen)});
    if (!call.isSet())
        return Reply::error();
    if (m.readOnly || m.refuseWrite)
        return Reply::cme(Cme::OperationNotAllowed);
    // The unsplit value is taken so that splitFields decides about commas and blanks inside
    // quotes.
    const Fields f = splitFields(call.value());
    int location = 0;
    if (f.values.value(0).isEmpty()) {
        // No location: the first free one.
        for (int n = 1; n <= m.capacity && location == 0; ++n) {
            if (!m.entries.contains(n))
                location = n;
        }
        if (location == 0)
            return Reply::cme(Cme::MemoryFull);
    } else if (const auto n = toNumber(f.values.value(0))) {
        location = *n;
    }
    // A location that is not a number has left location at 0 and is refused here too.
    if (location < 1 || location > m.capacity)
        return Reply::cme(Cme::InvalidIndex);
    // Only a location on its own deletes. A location followed by an empty quoted number goes on
    // and stores an entry with an empty number.
    if (f.values.size() == 1) {
        m.entries.remove(location);
        return Reply::ok();
    }
    const auto number = numberOf(phone, f.values.value(1));
    const auto name = f.values.size() > 3 ? fieldText(phone, f.values.value(3)) : std::optional<QString>(QString());
    if (!number || !name)
        return Reply::cme(Cme::InvalidCharacters);
    if (number->size() > m.maxNumberLen)
        return Reply::cme(Cme::DialStringTooLong);
    // The SIM counts a name in GSM codes: an extension character takes two.
    if (SimGsm::lengthOf(*name) > m.maxNameLen)
        return Reply::cme(Cme::TextTooLong);
    SimPhonebookEntry entry;
    entry.number = *number;
    // A type that was sent is kept as it is. Without a readable one the number decides: 145 when
    // it starts with "+", else 129.
    entry.type = toNumber(f.values.value(2)).value_or(number->startsWith(u'+') ? 145 : 129);
    entry.name = storedName(*name);
    // Replaces an entry already at this location. Since every refusal returns earlier, a refused
    // write leaves the old entry in place.
    m.entries.insert(location, entry);
    return Reply::ok();
}

// "capacity,number length,name length", or "refused".
void setUpMemory(SimPhonebookMemory &m, const QByteArray &setting)
{
    if (setting.trimmed().toLower() == "refused") {
        m.offered = false;
        return;
    }
    // Each part that yields no number leaves its value alone, so "100" for SM changes the capacity
    // and keeps 20 and 14.
    const QList<QByteArray> p = setting.split(',');
    m.capacity = toNumber(p.value(0)).value_or(m.capacity);
    m.maxNumberLen = toNumber(p.value(1)).value_or(m.maxNumberLen);
    m.maxNameLen = toNumber(p.value(2)).value_or(m.maxNameLen);
}

struct DefaultMemory { const char *code; int capacity; int numberLen; int nameLen; bool readOnly; };
// The values a memory has before its "pb.*" setting is read. The setting can replace the three
// sizes, but readOnly comes from here alone. The order of the rows is the order in which AT+CPBS=?
// lists the memories.
constexpr DefaultMemory kDefaults[] = {
    {"SM", 250, 20, 14, false}, {"FD", 10, 20, 14, false}, {"ME", 100, 40, 16, false}, {"ON", 3, 20, 14, false},
    {"RC", 10, 20, 14, true},   {"MC", 10, 20, 14, true},  {"LD", 10, 20, 14, true},
};

void setUpFromProfile(Phone &phone, SimPhonebooks &books)
{
    for (const DefaultMemory &d : kDefaults) {
        SimPhonebookMemory &m = books.memory(d.code);
        m.offered = true;
        m.capacity = d.capacity;
        m.maxNumberLen = d.numberLen;
        m.maxNameLen = d.nameLen;
        m.readOnly = d.readOnly;
        const QByteArray key = "pb." + QByteArray(d.code).toLower();
        const QByteArray setting = phone.profile().value(key);
        if (!setting.isEmpty())
            setUpMemory(m, setting);
        // Runs after the setting has been applied, because the capacity bounds the search: with a
        // capacity of 50, a row for location 51 is not read.
        for (int n = 1; n <= m.capacity; ++n) {
            const QByteArray row = phone.profile().value(key + '.' + QByteArray::number(n));
            if (row.isEmpty())
                continue;
            // number,type,name (the name may hold commas)
            const qsizetype c1 = row.indexOf(',');
            const qsizetype c2 = c1 < 0 ? -1 : row.indexOf(',', c1 + 1);
            SimPhonebookEntry entry;
            entry.number = QString::fromUtf8(c1 < 0 ? row : row.left(c1)).trimmed();
            // Type and name are taken only when the row has two commas. With fewer, the "+" of the
            // number decides the type and the name stays empty.
            entry.type = c2 < 0 ? (entry.number.startsWith(u'+') ? 145 : 129) : toNumber(row.mid(c1 + 1, c2 - c1 - 1)).value_or(129);
            entry.name = c2 < 0 ? QString() : QString::fromUtf8(row.mid(c2 + 1));
            m.entries.insert(n, entry);
        }
    }
}

} // namespace

// Returns a reference into the map, so callers change the memory in place. A memory created here
// has capacity 0, so it takes no entries until it is set up.
SimPhonebookMemory &SimPhonebooks::memory(const QByteArray &code)
{
    const QByteArray key = code.toUpper();
    if (!memories.contains(key)) {
        SimPhonebookMemory m;
        m.offered = false;
        memories.insert(key, m);
        // QMap sorts by key, so the order of creation is kept separately for codes().
        order.append(key);
    }
    return memories[key];
}

void SimPhonebooks::fillSample(const QByteArray &code, int count)
{
    SimPhonebookMemory &m = memory(code);
    // A count above the capacity is cut to it: 300 for a memory of 250 fills 250. Entries already
    // at these locations are replaced.
    for (int n = 1; n <= std::min(count, m.capacity); ++n) {
        SimPhonebookEntry entry;
        entry.number = QStringLiteral("+393470000%1").arg(n, 4, 10, QLatin1Char('0'));
        entry.type = 145;
        entry.name = QStringLiteral("Contact %1").arg(n, 3, 10, QLatin1Char('0'));
        m.entries.insert(n, entry);
    }
}

QString storedName(const QString &name)
{
    QString kept = name;
    while (kept.endsWith(u' '))
        kept.chop(1);
    return kept;
}

int SimPhonebooks::addOnHandset(const QByteArray &code, const QString &name, const QString &number)
{
    // has() keeps an unknown code from being created by the question. The read-only mark is tested
    // here and not in changeOnHandset, which can therefore change a call list.
    if (!has(code) || !memory(code).offered || memory(code).readOnly)
        return 0;
    SimPhonebookMemory &m = memory(code);
    for (int location = 1; location <= m.capacity; ++location) {
        if (!m.entries.contains(location)) {
            changeOnHandset(code, location, name, number);
            return location;
        }
    }
    return 0;
}

void SimPhonebooks::changeOnHandset(const QByteArray &code, int location, const QString &name, const QString &number)
{
    SimPhonebookMemory &m = memory(code);
    if (location < 1 || location > m.capacity)
        return;
    if (name.isEmpty() && number.isEmpty()) {
        m.entries.remove(location);
        return;
    }
    SimPhonebookEntry entry;
    entry.number = number;
    entry.type = number.startsWith(u'+') ? 145 : 129;
    entry.name = storedName(name);
    m.entries.insert(location, entry);
}

// Needs a Phone as parent, since the change is driven by its lineReceived signal; without one it
// is only stored.
void SimPhonebooks::handsetChangeAfter(const QByteArray &after, const std::function<void(SimPhonebooks &)> &change)
{
    handsetChanges.append({after.toUpper(), false, change});
    auto *phone = qobject_cast<Phone *>(parent());
    // The signal is connected once for all changes. A second connection would call takeLine twice
    // for a line, and the first call would arm a change that the second then ran before the
    // command was answered.
    if (listening || !phone)
        return;
    listening = true;
    connect(phone, &Phone::lineReceived, this, &SimPhonebooks::takeLine);
}

void SimPhonebooks::takeLine(const QByteArray &line)
{
    for (qsizetype i = 0; i < handsetChanges.size();) {
        if (handsetChanges[i].armed) {
            // The change is taken off the list before it runs, so it cannot run again and may
            // itself register another. The index stays, as the next item has moved into this
            // place.
            const std::function<void(SimPhonebooks &)> change = handsetChanges.takeAt(i).change;
            change(*this);
            continue;
        }
        if (line.toUpper().startsWith(handsetChanges[i].after))
            handsetChanges[i].armed = true;
        ++i;
    }
}

// The object is a direct child of the phone: later calls find it there, and it is destroyed with
// the phone.
SimPhonebooks &phonebooksOf(Phone &phone)
{
    if (auto *books = phone.findChild<SimPhonebooks *>(QString(), Qt::FindDirectChildrenOnly))
        return *books;
    auto *books = new SimPhonebooks(&phone);
    setUpFromProfile(phone, *books);
    // Switched on, the phone has its SIM selected, whatever was before.
    QObject::connect(&phone, &Phone::switchedOn, books, [books] { books->selected = "SM"; });
    // Filled after the profile's own rows, so with a sample of 10 a "pb.sm.5" row is overwritten.
    // A value that is not a number counts as 0 and fills nothing.
    const QByteArray sample = phone.profile().value("pb.sm.sample");
    if (!sample.isEmpty())
        books->fillSample("SM", sample.toInt());
    return *books;
}

void addPhonebookCommands(CommandTable &table)
{
    table.add("+CPBS", cpbs);
    table.add("+CPBR", cpbr);
    table.add("+CPBW", cpbw);
}

} // namespace PhoneSim
