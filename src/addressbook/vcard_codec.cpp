#include "addressbook/vcard_codec.h"

#include "addressbook/caller_groups.h"
#include "codecs/content_lines.h"
#include "codecs/conversions.h"
#include "codecs/hex_codec.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "platform/vb.h"

#include <QStringList>

namespace VCard {

namespace {

const QString Crlf = QStringLiteral("\r\n");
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

// 1-based search from `start`, 0 when not found (or `start` past the end).
qsizetype inStr(qsizetype start, const QString &s, QChar c)
{
    if (start < 1 || start > s.size())
        return 0;
    const qsizetype at = s.indexOf(c, start - 1);
    return at < 0 ? 0 : at + 1;
}

// 1-based substring; `length` -1 for the rest.
QString mid(const QString &s, qsizetype start, qsizetype length = -1)
{
    return vb::Mid(s, start, length);
}

// The address by position: post-office box and extended address empty,
// street, city, region empty, postcode, country.
void readAddress(const QString &value, AddressBookEntry &e)
{
    const qsizetype p1 = inStr(2, value, u';');
    if (p1 == 0) {
        // Not a form the phones write: the whole value is kept as the street.
        e.Via = value.startsWith(u';') ? value.mid(1) : value;
        return;
    }
    const qsizetype p2 = inStr(p1 + 1, value, u';');
    if (p2 == 0) {
        e.Via = mid(value, p1 + 1);
        return;
    }
    e.Via = mid(value, p1 + 1, p2 - p1 - 1);
    const qsizetype p3 = inStr(p2 + 1, value, u';');
    if (p3 == 0) {
        e.Citta = mid(value, p2 + 1);
        return;
    }
    e.Citta = mid(value, p2 + 1, p3 - p2 - 1);
    // One character (the empty region's closing ";") is skipped unread.
    const qsizetype p4 = inStr(p3 + 2, value, u';');
    if (p4 == 0) {
        e.CAP = mid(value, p3 + 2);
        return;
    }
    const QString postcode = mid(value, p3 + 2, p4 - p3 - 2);
    if (!postcode.isEmpty())
        e.CAP = postcode;
    const QString country = mid(value, p4 + 1);
    if (!country.isEmpty())
        e.Stato = country;
}

void intoFirstFree(QString &first, QString &second, const QString &value)
{
    if (first.isEmpty())
        first = value;
    else if (second.isEmpty())
        second = value;
}

QString luidOf(const QString &value)
{
    QString luid = vb::Trim(value);
    if (!luid.isEmpty() && !luid.back().isDigit())
        luid.chop(1);
    return luid;
}

// One line into the record; true for an "END:" line.
bool readLine(const QString &line, AddressBookEntry &e)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return false;
    const QString name = line.left(colon + 1);
    const QString value = line.mid(colon + 1);
    if (name == u"END:")
        return true;
    if (name == u"CATEGORIES:") {
        e.VIP = value == u"VIP";
        e.Gruppo = e.VIP ? 0 : 1;
    } else if (name == u"X-ESI-CATEGORIES:") {
        e.NomeGruppo = value;
        e.Gruppo = quint8(Modulo1::GroupIndexByName(value));
    } else if (name == u"X-IRMC-LUID:") {
        e.Luid = luidOf(value);
    } else if (name == u"N:") {
        const qsizetype semicolon = value.indexOf(u';');
        if (semicolon < 0) {
            e.Cognome = value;
        } else {
            if (semicolon > 0)
                e.Cognome = value.left(semicolon);
            e.Nome = value.mid(semicolon + 1);
        }
    } else if (name == u"ADR:" || name == u"ADR;HOME:") {
        readAddress(value, e);
    } else if (name == u"ORG:") {
        e.Ditta = value;
    } else if (name == u"TEL;HOME:" || name == u"TEL;VOICE;HOME:") {
        e.NumCasa = value;
    } else if (name == u"TEL;WORK:" || name == u"TEL;VOICE;WORK:") {
        e.NumLavoro = value;
    } else if (name == u"TEL;CELL:") {
        e.NumCell = value;
    } else if (name == u"TEL;FAX:") {
        e.NumFax = value;
    } else if (name == u"TEL;FAX;HOME:") {
        e.NumFax2 = value;
    } else if (name == u"EMAIL:" || name == u"EMAIL;INTERNET:") {
        intoFirstFree(e.Email, e.Email2, value);
    } else if (name == u"EMAIL;HOME;INTERNET:" || name == u"EMAIL;HOME:") {
        intoFirstFree(e.Email2, e.Email, value);
    } else if (name == u"URL:") {
        e.URL = value;
    } else if (name == u"BDAY:") {
        e.Compleanno = vb::Trim(value);
    }
    return false;
}

bool blank(const QString &s)
{
    return vb::Trim(s).isEmpty();
}

// A value as one line: CR and LF go out as blanks.
QString oneLine(const QString &value)
{
    QString v = value;
    // One blank for each line break, CR LF being one.
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    return v;
}

} // namespace

Parsed parse(const QString &input, qint16 position)
{
    Parsed out;
    out.entry.Pos = position;
    const bool hex = !input.contains(u':');
    if (input.size() > (hex ? 2 * MaxCardCharacters : MaxCardCharacters)) {
        out.refused = true;
        out.reason = QStringLiteral("card of %1 characters").arg(hex ? input.size() / 2 : input.size());
        return out;
    }
    const QString text = hex ? Modulo1::HexToText(input) : input;
    out.entry.VCardHex = hex ? input : Modulo1::TextToHex(input);
    // The card's lines as every vCard is read (folded lines and soft line
    // breaks joined), from its first MaxLines lines.
    const QStringList lines = ContentLines::unfold(text, MaxLines);
    for (const QString &line : lines) {
        if (line.size() > MaxLineCharacters) {
            out = Parsed{};
            out.refused = true;
            out.reason = QStringLiteral("line of %1 characters").arg(line.size());
            return out;
        }
    }
    for (QString line : lines) {
        decodeParameters(line);
        if (readLine(line, out.entry))
            out.complete = true;
    }
    return out;
}

QString build(const AddressBookEntry &e, bool irmc, const QDateTime &now, const QString &groupName)
{
    QString card;
    const auto add = [&card](const QString &line) { card += line + Crlf; };
    const auto addIf = [&add](const QString &name, const QString &value) {
        if (!blank(value))
            add(name + oneLine(value));
    };
    add(QStringLiteral("BEGIN:VCARD"));
    if (irmc) {
        add(QStringLiteral("X-IRMC-LUID:") + oneLine(vb::Trim(e.Luid)));
        add(QStringLiteral("X-ESI-CATEGORIES:") + oneLine(groupName));
    } else {
        add(QStringLiteral("VERSION:1.0"));
        add(QStringLiteral("REV:") + now.toString(QStringLiteral("yyyyMMdd'T'HHmmss")));
        if (e.VIP)
            add(QStringLiteral("CATEGORIES:VIP"));
    }
    add(QStringLiteral("N:") + oneLine(e.Cognome) + u';' + oneLine(e.Nome));
    add(QStringLiteral("ADR:;;") + oneLine(e.Via) + u';' + oneLine(e.Citta) + QStringLiteral(";;") + oneLine(e.CAP)
        + u';' + oneLine(e.Stato));
    addIf(QStringLiteral("ORG:"), e.Ditta);
    addIf(QStringLiteral("TEL;HOME:"), e.NumCasa);
    addIf(QStringLiteral("TEL;WORK:"), e.NumLavoro);
    addIf(QStringLiteral("TEL;CELL:"), e.NumCell);
    addIf(QStringLiteral("TEL;FAX:"), e.NumFax);
    if (irmc)
        addIf(QStringLiteral("TEL;FAX;HOME:"), e.NumFax2);
    addIf(QStringLiteral("EMAIL;INTERNET:"), e.Email);
    if (irmc)
        addIf(QStringLiteral("EMAIL;HOME;INTERNET:"), e.Email2);
    addIf(QStringLiteral("URL:"), e.URL);
    if (irmc && e.Compleanno != u"0000-00-00")
        addIf(QStringLiteral("BDAY:"), e.Compleanno);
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
    if (!parseOnly)
        AddressBook[index] = parsed.entry;
    return parsed.complete;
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
