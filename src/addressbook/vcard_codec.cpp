#include "addressbook/vcard_codec.h"

#include "addressbook/caller_groups.h"
#include "addressbook/card_fields.h"
#include "addressbook/written_birthdays.h"
#include "codecs/content_lines.h"
#include "codecs/conversions.h"
#include "codecs/hex_codec.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "platform/vb.h"

#include <QStringList>

#include <algorithm>

namespace VCard {

namespace {

const QString QpUtf8 = QStringLiteral(";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE");
const QString Utf8 = QStringLiteral(";CHARSET=UTF-8");

// The line's value decoded by its parameters, and its name with them
// removed. The parameters are looked for in the name only.
void decodeParameters(QString &line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return;
    QString name = line.left(colon);
    QString value = line.mid(colon + 1);
    if (name.contains(QpUtf8)) {
        value = ModuloConv::DecodificaQP(value, 1);
        name.remove(QpUtf8);
    }
    if (name.contains(Utf8)) {
        value = ModuloConv::DecodificaUTF8(value, 1);
        name.remove(Utf8);
    }
    line = name + u':' + value;
}

// The 0-based place of the first separator ";" of a structured value that
// is not escaped (by the card's escapes), -1 when there is none.
qsizetype firstSeparator(const QString &s, ContentLines::Escapes escapes)
{
    for (qsizetype at = 0; at < s.size(); ++at) {
        const QChar c = s.at(at);
        if (c == u'\\' && at + 1 < s.size() && (escapes == ContentLines::Escapes::Full || s.at(at + 1) == u';'))
            ++at;
        else if (c == u';')
            return at;
    }
    return -1;
}

// A part of a structured value as the card escapes it: a 2.1 card, and one
// without VERSION, only "\;"; a 3.0 or 4.0 card "\\", "\,", "\;" and a
// line break as "\n" too.
QString part(const QString &text, ContentLines::Escapes escapes)
{
    return ContentLines::unescapePart(text, escapes);
}

// A name or a company: one line, a line break a blank.
QString oneLinePart(const QString &text, ContentLines::Escapes escapes)
{
    return ContentLines::oneLine(part(text, escapes));
}

// The parts of a structured value, cut at the separators not escaped.
QStringList partsOf(const QString &value, ContentLines::Escapes escapes)
{
    return ContentLines::splitValue(value, u';', escapes);
}

// The escapes of a card: those of its VERSION (before its END line).
ContentLines::Escapes escapesOf(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.startsWith(u"END:"))
            break;
        if (line.startsWith(u"VERSION:"))
            return ContentLines::escapesOfVersion(line.mid(8));
    }
    return ContentLines::Escapes::Separator;
}

// What a card holds beyond its fields, gathered while its lines are read.
struct CardReading
{
    CardReading(AddressBookEntry &e, ContentLines::Escapes escapes)
        : escapes(escapes), numbers({&e.NumCasa, &e.NumLavoro, &e.NumCell, &e.NumFax, &e.NumFax2})
    {
    }
    ContentLines::Escapes escapes;
    CardFields::NumberPlacer numbers;
    QString fullName;
    bool named = false;  // an N line gave a name
    bool haveAddress = false;
    QStringList lostAddresses;
    QStringList lostEmails;
};

void intoFirstFree(QString &first, QString &second, const QString &value, QStringList &lost)
{
    if (first.isEmpty())
        first = value;
    else if (second.isEmpty())
        second = value;
    else
        lost.append(value);
}

QString luidOf(const QString &value)
{
    QString luid = vb::Trim(value);
    if (!luid.isEmpty() && !luid.back().isDigit())
        luid.chop(1);
    return luid;
}

// The property of a line's name with its parameters ("TEL;TYPE=CELL:"
// is TEL, "item1.TEL:" too), upper case.
QString propertyOf(const QString &name)
{
    const QString property = name.chopped(1).section(u';', 0, 0).trimmed().toUpper();
    return property.mid(property.lastIndexOf(u'.') + 1);
}

// One line into the record.
void readLine(const QString &line, AddressBookEntry &e, CardReading &r)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return;
    const QString name = line.left(colon + 1);
    const QString value = line.mid(colon + 1);
    const QString property = propertyOf(name);
    const ContentLines::Escapes escapes = r.escapes;
    if (name == u"CATEGORIES:") {
        e.VIP = CardFields::namesVip(value);
        e.Gruppo = e.VIP ? 0 : 1;
    } else if (name == u"X-ESI-CATEGORIES:") {
        e.NomeGruppo = oneLinePart(value, escapes);
        e.Gruppo = quint8(Modulo1::GroupOfNamed(e.NomeGruppo));
    } else if (name == u"X-IRMC-LUID:") {
        e.Luid = luidOf(value);
    } else if (name == u"N:") {
        // The family name up to the first separator, the given name after
        // it (further parts included), each on one line. A 3.0 or 4.0 card
        // (which another program wrote) gives its family and given names,
        // as the vCard import takes them.
        const QStringList parts = partsOf(value, escapes);
        for (const QString &p : parts)
            r.named = r.named || !vb::Trim(p).isEmpty();
        const qsizetype semicolon = firstSeparator(value, escapes);
        if (escapes == ContentLines::Escapes::Full) {
            e.Cognome = ContentLines::oneLine(parts.value(0));
            e.Nome = ContentLines::oneLine(parts.value(1));
        } else if (semicolon < 0) {
            e.Cognome = oneLinePart(value, escapes);
        } else {
            if (semicolon > 0)
                e.Cognome = oneLinePart(value.left(semicolon), escapes);
            e.Nome = oneLinePart(value.mid(semicolon + 1), escapes);
        }
    } else if (name == u"FN:") {
        r.fullName = oneLinePart(value, escapes);
    } else if (property == u"ADR") {
        // The first address that holds anything, whatever its types; any
        // further one is told. A line break of a 3.0 card ("\n") stays one.
        const CardFields::Address address = CardFields::addressOf(partsOf(value, escapes));
        if (address.isEmpty())
            return;
        if (r.haveAddress) {
            r.lostAddresses.append(ContentLines::oneLine(address.text()));
            return;
        }
        r.haveAddress = true;
        e.Via = address.street;
        e.Citta = address.city;
        e.CAP = address.postcode;
        e.Stato = address.country;
    } else if (name == u"ORG:") {
        // The company with its units, as one text.
        e.Ditta = oneLinePart(value, escapes);
    } else if (property == u"TEL") {
        // Every number, typed or not, its types in either form (a phone's
        // "TEL:", "TEL;CELL;PREF:", another tool's "TEL;TYPE=CELL:"), and
        // the kind of its own an X- type names ("TEL;X-Ufficio:").
        const std::optional<ContentLines::Line> tel = ContentLines::parse(name);
        r.numbers.add(CardFields::numberKindOf(CardFields::typesOf(name)), value,
                      tel ? CardFields::numberLabelOf(*tel) : QString());
    } else if (property == u"EMAIL") {
        // The home address in the second field first, any other in the first.
        if (CardFields::typesOf(name).contains(QStringLiteral("HOME")))
            intoFirstFree(e.Email2, e.Email, value, r.lostEmails);
        else
            intoFirstFree(e.Email, e.Email2, value, r.lostEmails);
    } else if (name == u"URL:") {
        e.URL = value;
    } else if (name == u"BDAY:") {
        // As the record keeps it ("yyyy-mm-dd"), whatever its year: the
        // phone holds it; a value of no such date as it came.
        const CardFields::WrittenBirthday birthday = CardFields::readHeldBirthday(value);
        e.Compleanno = birthday.kind == CardFields::WrittenBirthday::Kind::Date ? birthday.date : vb::Trim(value);
    }
}

bool blank(const QString &s)
{
    return vb::Trim(s).isEmpty();
}

// A part of a structured value as the card writes it: a ";" of its own
// text escaped.
QString escaped(const QString &text)
{
    return ContentLines::escapePart(ContentLines::oneLine(text), ContentLines::Escapes::Separator);
}

// The given name as N writes it: its own ";" escaped, but a run of ";" at
// its end stays as it came, the empty parts of a name the phone wrote
// ("Anna;;;" is read so, and written back so).
QString givenName(const QString &text)
{
    const QString name = ContentLines::oneLine(text);
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1) == u';')
        --end;
    return escaped(name.left(end)) + name.mid(end);
}

} // namespace

Parsed parse(const QString &input, qint16 position, const CardBounds &bounds)
{
    Parsed out;
    out.entry.Pos = position;
    const bool hex = !input.contains(u':');
    if (bounds.characters > 0 && input.size() > (hex ? 2 * bounds.characters : bounds.characters)) {
        out.refused = true;
        out.reason = QStringLiteral("card of %1 characters").arg(hex ? input.size() / 2 : input.size());
        return out;
    }
    const QString text = hex ? Modulo1::HexToText(input) : input;
    out.entry.VCardHex = hex ? input : Modulo1::TextToHex(input);
    // The card's lines as every vCard is read (folded lines and soft line
    // breaks joined), from its first MaxLines lines.
    const QStringList lines = ContentLines::unfold(text, bounds.lines);
    for (const QString &line : lines) {
        if (bounds.lineCharacters > 0 && line.size() > bounds.lineCharacters) {
            out = Parsed{};
            out.refused = true;
            out.reason = QStringLiteral("line of %1 characters").arg(line.size());
            return out;
        }
    }
    // The card ends at the END line that closes it (a card nested in it, a
    // 2.1 AGENT, has its own); whatever follows is not read.
    CardReading reading(out.entry, escapesOf(lines));
    int depth = 0;
    for (QString line : lines) {
        decodeParameters(line);
        if (line.startsWith(u"BEGIN:")) {
            ++depth;
        } else if (line.startsWith(u"END:") && --depth <= 0) {
            out.complete = true;
            break;
        }
        if (depth <= 1)
            readLine(line, out.entry, reading);
    }
    const QList<CardFields::LostNumber> lostNumbers = reading.numbers.finish();
    // A card without a name of N (vCard 4.0 needs only FN) is named by FN,
    // unless FN is only its company's name (a company's card), with its
    // units or without them ("ACME" of "ACME;Sales", as the export names it).
    const QString fullName = vb::Trim(reading.fullName);
    const bool company = fullName == vb::Trim(out.entry.Ditta) || fullName == vb::Trim(out.entry.Ditta.section(u';', 0, 0));
    if (!reading.named && !fullName.isEmpty() && !company) {
        out.entry.Cognome = reading.fullName;
        out.entry.Nome.clear();
    }
    const QString name = Modulo1::DisplayNameOf(out.entry);
    out.notTaken.append(CardFields::notTakenNumbers(name, lostNumbers, &out.notTakenDetails));
    for (const CardFields::NumberMove &move : reading.numbers.moves())
        out.notTaken.append(CardFields::storedAsAnotherKind(name, move));
    for (const QString &number : reading.numbers.pagers())
        out.notTaken.append(CardFields::notTakenPager(name, number));
    for (const QString &address : std::as_const(reading.lostAddresses))
        out.notTaken.append(CardFields::notTakenAddress(name, address));
    for (const QString &email : std::as_const(reading.lostEmails))
        out.notTaken.append(CardFields::notTakenEmail(name, email));
    return out;
}

QString build(const AddressBookEntry &e, bool irmc, const QDateTime &now, const QString &groupName)
{
    QString card;
    const auto add = [&card](const QString &line) { card += ContentLines::line(line); };
    const auto addIf = [&add](const QString &name, const QString &value) {
        if (!blank(value))
            add(ContentLines::codePageProperty(name, value));
    };
    add(QStringLiteral("BEGIN:VCARD"));
    if (irmc) {
        add(QStringLiteral("X-IRMC-LUID:") + vb::Trim(e.Luid));
        add(ContentLines::codePageProperty(QStringLiteral("X-ESI-CATEGORIES"), groupName));
    } else {
        add(QStringLiteral("VERSION:1.0"));
        add(QStringLiteral("REV:") + now.toString(QStringLiteral("yyyyMMdd'T'HHmmss")));
        if (e.VIP)
            add(QStringLiteral("CATEGORIES:VIP"));
    }
    add(ContentLines::codePageProperty(QStringLiteral("N"), escaped(e.Cognome) + u';' + givenName(e.Nome)));
    add(ContentLines::codePageProperty(QStringLiteral("ADR"), QStringLiteral(";;") + escaped(e.Via) + u';' + escaped(e.Citta)
                                                                  + QStringLiteral(";;") + escaped(e.CAP) + u';' + escaped(e.Stato)));
    if (!blank(e.Ditta))
        add(ContentLines::codePageProperty(QStringLiteral("ORG"), escaped(e.Ditta)));
    addIf(QStringLiteral("TEL;HOME"), e.NumCasa);
    addIf(QStringLiteral("TEL;WORK"), e.NumLavoro);
    addIf(QStringLiteral("TEL;CELL"), e.NumCell);
    addIf(QStringLiteral("TEL;FAX"), e.NumFax);
    if (irmc)
        addIf(QStringLiteral("TEL;FAX;HOME"), e.NumFax2);
    addIf(QStringLiteral("EMAIL;INTERNET"), e.Email);
    if (irmc)
        addIf(QStringLiteral("EMAIL;HOME;INTERNET"), e.Email2);
    addIf(QStringLiteral("URL"), e.URL);
    if (irmc && e.Compleanno != u"0000-00-00")
        addIf(QStringLiteral("BDAY"), e.Compleanno);
    add(QStringLiteral("END:VCARD"));
    return card;
}

} // namespace VCard

namespace Modulo1 {

bool ParseVCard(const QString &text, qint16 index, qint16 position, bool parseOnly)
{
    VCard::Parsed parsed = VCard::parse(text, position);
    if (parsed.refused) {
        Debug::LogDebug(QStringLiteral("vCard refused: ") + parsed.reason);
        return false;
    }
    if (!parseOnly && (index < 0 || index >= AddressBook.size())) {
        Debug::LogDebug(QStringLiteral("vCard not stored: no element ") + QString::number(index));
        return false;
    }
    ParsedContact = parsed.entry;
    for (const QString &line : std::as_const(parsed.notTaken)) {
        Debug::LogDebug(QStringLiteral("vCard: ") + line);
        CardsNotTaken.append(line);
    }
    if (!parseOnly)
        AddressBook[index] = parsed.entry;
    return parsed.complete;
}

void TellCardsNotTaken()
{
    if (!CardsNotTaken.isEmpty())
        CardFields::tell(CardsNotTaken, AppName());
    CardsNotTaken.clear();
}

QString BuildVCard(qint16 index)
{
    if (index < 0 || index >= AddressBook.size())
        return {};
    const AddressBookEntry &entry = AddressBook.at(index);
    const bool irmc = UsesIrMC();
    QString groupName;
    if (irmc) {
        if (entry.Gruppo >= CallerGroups.size())
            return {};
        groupName = CallerGroups[entry.Gruppo].Nome;
    }
    return VCard::build(entry, irmc, QDateTime::currentDateTime(), groupName);
}

} // namespace Modulo1
