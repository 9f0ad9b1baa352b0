// The address-book import of an LDIF file: one contact per record, the
// attribute names in any case, those of the Netscape address book (which
// this program writes) and those of Thunderbird.
//
// The contact keeps one postal address: Thunderbird's home address
// ("mozillaHomeStreet", "mozillaHomeLocalityName" ...) when the record has
// one, else the address of the standard attributes: Netscape's
// "streetaddress", "locality", "postalcode", "countryname", and LDAP's
// "street", "l", "st", "c", which Thunderbird writes for the work address
// (with its "mozillaWorkStreet2"), else Evolution's address in lines
// ("homePostalAddress", "postalAddress", "otherPostalAddress": "Via
// Solferino 8$20121 Milano"). A second street line joins the street, the
// region the city, each after ", ". One web address as well: the home one
// ("homeurl", "mozillaHomeUrl"), else the work one ("mozillaWorkUrl"),
// Evolution's "labeledURI" as a home one. What the contact cannot keep of
// these is named to the user with the contact as the windows name it (an
// address on one line, "URL: ..."), never dropped in silence; an address
// that only says again the one kept is no other address.
//
// Numbers keep their kind: the home fax is "homeFacsimileTelephoneNumber"
// (the name Evolution gives it, and the one this program writes); a pager
// number has no field of its kind and is named. So are, on the slot
// models, the second e-mail address and the birthday (Thunderbird's
// "birthyear", "birthmonth" and "birthday"), which the IrMC models keep.
// Every value of a number attribute is read, also with options
// ("telephoneNumber;lang-en"), as the CSV import places a row's numbers
// (placeContactNumbers): the first of a kind in its field, but the mobile
// field takes the record's last mobile number (of "cellphone" and "mobile",
// the later line); a further one (Evolution writes a second office number
// as a second "telephoneNumber"), and a number of no kind of its own (Evolution's
// "otherPhone", "primaryPhone" ...), in the first free field of its kind,
// told where it went, or named when none is free; a number that rings a
// line of the contact's already ("mobile" beside the same
// "telephoneNumber") is stored once. Every "mail" is read as well: the
// first is the e-mail address, the second e-mail address
// "mozillaSecondEmail", else the second "mail"; any other is named.
// Evolution's "birthDate" is the birthday; the department ("ou", or
// "department", once when both say it) joins the company as a card's ORG
// unit does ("ACME;Ricerca").
// A record that gives a contact nothing (only a dn and its objectclass)
// is no contact. A mailing list (objectclass groupOfNames) is no contact:
// it is passed over and named. So is every attribute no field takes: the
// title, the nickname and the note ("description", unless it is the VIP mark the slot
// models keep, or the line this program's phonebook export writes; "note"),
// each by its field's caption, and any other attribute with a value by its
// own name, save the entry's bookkeeping (dn, objectclass, stamps).

#include "files/import_export/address_book_import.h"

#include "addressbook/card_fields.h"
#include "addressbook/written_birthdays.h"
#include "addressbook/caller_groups.h"
#include "codecs/control_blanks.h"
#include "core/string_table.h"
#include "files/import_export/contact_csv_columns.h"
#include "files/import_export/netscape_ldif.h"

#include <QFileInfo>
#include <QHash>
#include <QLatin1String>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace ImportExport {

namespace {

struct LdifAddress {
    QString street, street2, city, region, postCode, country;
    bool given = false; // a line of it has a value

    // As the contact keeps it: the second street line with the street, the
    // region with the city.
    CardFields::Address address() const
    {
        return {joinedByComma(street, street2), joinedByComma(city, region), postCode, country};
    }
};

struct AddressAttribute {
    QLatin1String type;
    QString LdifAddress::*part;
};

const AddressAttribute HomeAddressAttributes[] = {
    {QLatin1String("mozillahomestreet"), &LdifAddress::street},
    {QLatin1String("mozillahomestreet2"), &LdifAddress::street2},
    {QLatin1String("mozillahomelocalityname"), &LdifAddress::city},
    {QLatin1String("mozillahomestate"), &LdifAddress::region},
    {QLatin1String("mozillahomepostalcode"), &LdifAddress::postCode},
    {QLatin1String("mozillahomecountryname"), &LdifAddress::country}};

const AddressAttribute StandardAddressAttributes[] = {
    {QLatin1String("streetaddress"), &LdifAddress::street},
    {QLatin1String("street"), &LdifAddress::street},
    {QLatin1String("mozillaworkstreet2"), &LdifAddress::street2},
    {QLatin1String("locality"), &LdifAddress::city},
    {QLatin1String("l"), &LdifAddress::city},
    {QLatin1String("st"), &LdifAddress::region},
    {QLatin1String("postalcode"), &LdifAddress::postCode},
    {QLatin1String("countryname"), &LdifAddress::country},
    {QLatin1String("c"), &LdifAddress::country}};

// Takes the line into `address` when its attribute is one of `attributes`.
template <size_t N>
bool takeAddressLine(LdifAddress &address, const LdifLine &l, const AddressAttribute (&attributes)[N])
{
    const QString type = l.type();
    for (const AddressAttribute &a : attributes)
        if (type == a.type) {
            address.*a.part = l.value;
            address.given = address.given || !l.value.isEmpty();
            return true;
        }
    return false;
}

// An address of RFC 4517 (Evolution's "postalAddress", "homePostalAddress"
// and "otherPostalAddress"): its lines between "$", a "$" and a "\" of the
// text escaped as "\24" and "\5C". Read as an address is written: the
// street lines, then the line of the post code and the city ("20121
// Milano", "D-80331 München", "Springfield, IL 62701"), then the country;
// without such a line, the last line (of two or more) is the city.
CardFields::Address postalAddressOf(const QString &value)
{
    QStringList lines;
    for (QString line : value.split(u'$')) {
        line.replace(QStringLiteral("\\24"), QStringLiteral("$")).replace(QStringLiteral("\\5C"), QStringLiteral("\\"), Qt::CaseInsensitive);
        line = ModuloConv::ControlsAsBlanks(line).simplified();
        if (!line.isEmpty())
            lines << line;
    }
    CardFields::Address a;
    static const QRegularExpression codeFirst(QStringLiteral("^((?:[A-Z]{1,2}-)?\\d{4,6})\\s+(\\S.*)$"));
    static const QRegularExpression codeLast(QStringLiteral("^(.*\\S),?\\s+(\\d{5}(?:-\\d{4})?)$"));
    for (qsizetype i = lines.size() - 1; i > 0; --i) {
        if (const QRegularExpressionMatch m = codeFirst.match(lines.at(i)); m.hasMatch()) {
            a.postcode = m.captured(1);
            a.city = m.captured(2);
        } else if (const QRegularExpressionMatch n = codeLast.match(lines.at(i)); n.hasMatch()) {
            a.postcode = n.captured(2);
            a.city = n.captured(1);
            if (a.city.endsWith(u','))
                a.city.chop(1);
        } else {
            continue;
        }
        a.street = lines.mid(0, i).join(QStringLiteral(", "));
        a.country = lines.mid(i + 1).join(QStringLiteral(", "));
        return a;
    }
    a.street = lines.mid(0, qMax(qsizetype(1), lines.size() - 1)).join(QStringLiteral(", "));
    if (lines.size() > 1)
        a.city = lines.last();
    return a;
}

// Whether two addresses say the same (one in components, one in lines),
// whatever their blanks, commas and case.
bool sameAddress(const CardFields::Address &a, const CardFields::Address &b)
{
    const auto letters = [](const CardFields::Address &x) {
        QString out;
        for (const QChar c : x.text())
            if (c.isLetterOrNumber())
                out += c.toLower();
        return out;
    };
    return letters(a) == letters(b);
}

// The postal-address attributes, in the order in which one fills an empty
// address: the home one, the work one, any other.
const QLatin1String PostalAddressAttributes[] = {QLatin1String("homepostaladdress"), QLatin1String("postaladdress"),
                                                 QLatin1String("otherpostaladdress")};

// Thunderbird's birthday attributes.
struct LdifBirthday {
    QString year, month, day;
};

// The attributes that hold nothing of the person: the entry's own name and
// kind, its stamps, a writer's bookkeeping, and the names the contact takes
// from "givenname", "sn" and "cn".
const QSet<QString> SilentAttributes{
    QStringLiteral("dn"),          QStringLiteral("objectclass"),        QStringLiteral("changetype"),
    QStringLiteral("modifytimestamp"), QStringLiteral("createtimestamp"), QStringLiteral("uid"),
    QStringLiteral("displayname"), QStringLiteral("fileas"),             QStringLiteral("mozillausehtmlmail"),
    QStringLiteral("xmozillausehtmlmail"), QStringLiteral("version")};

// The last mobile number of a record first, the others after it in the
// record's order: a record with both "cellphone" and "mobile" has always
// filled the mobile field from the later of the two lines.
void lastMobileFirst(QList<FoundNumber> &numbers)
{
    const auto isMobile = [](const FoundNumber &n) { return n.kind == CardFields::NumberKind::Cell; };
    const auto first = std::find_if(numbers.begin(), numbers.end(), isMobile);
    const auto last = std::find_if(numbers.rbegin(), numbers.rend(), isMobile);
    if (first != numbers.end())
        std::rotate(first, std::prev(last.base()), last.base());
}

} // namespace

ContactRows readAddressBookLdif(const QString &path, bool irmc)
{
    ContactRows out;
    const LdifFile file = readLdif(path);
    if (!file.ok) {
        out.problem = file.problem;
        return out;
    }
    out.skipped = file.notRead;
    for (const LdifRecord &record : file.records) {
        // A record that holds nothing (two blank lines in a row) is no contact.
        if (std::all_of(record.cbegin(), record.cend(), [](const LdifLine &l) { return l.value.trimmed().isEmpty(); }))
            continue;
        AddressBookEntry c;
        c.NomeGruppo = CallerGroups[0].Nome;
        // (What is told of the record, from here.)
        const qsizetype toldBefore = out.skipped.size();
        QString commonName, birthDate;
        QStringList unplaced, departments, mails, secondMails;
        // Every value of every number attribute, with its kind, in the
        // record's order.
        QList<FoundNumber> numbers;
        LdifBirthday birthday;
        // What no field takes, named with its value.
        const auto tellField = [&unplaced](const QString &field, const QString &value) {
            if (const QString v = CardFields::shortValue(value); !v.isEmpty())
                unplaced << field + QStringLiteral(": ") + v;
        };
        std::optional<LdifLine> homeUrl, workUrl;
        LdifAddress home, standard;
        // Evolution's addresses in lines, by attribute.
        QHash<QString, CardFields::Address> postal;
        for (const LdifLine &l : record) {
            const QString a = l.type();
            const QString type = l.baseType();
            const QString &v = l.value;
            if (takeAddressLine(home, l, HomeAddressAttributes) || takeAddressLine(standard, l, StandardAddressAttributes))
                continue;
            if (std::find(std::begin(PostalAddressAttributes), std::end(PostalAddressAttributes), a) != std::end(PostalAddressAttributes)) {
                if (const CardFields::Address address = postalAddressOf(v); !address.isEmpty())
                    postal.insert(a, address);
                continue;
            }
            if (a == u"cn") commonName = v;
            else if (a == u"givenname") c.Nome = v;
            else if (a == u"sn") c.Cognome = v;
            else if (const std::optional<CardFields::NumberKind> kind = ldifNumberKind(type)) {
                // A number of no kind of its own is told by its attribute.
                if (!v.trimmed().isEmpty())
                    numbers.append({*kind, v, *kind == CardFields::NumberKind::Voice ? l.name.section(u';', 0, 0).trimmed() : QString()});
            }
            else if (a == u"birthyear") birthday.year = v;
            else if (a == u"birthmonth") birthday.month = v;
            else if (a == u"birthday") birthday.day = v;
            else if (a == u"birthdate") birthDate = v.trimmed();
            else if (a == u"o") c.Ditta = v;
            else if (a == u"ou" || a == u"department") {
                // Thunderbird may write the department as both: once.
                if (!v.trimmed().isEmpty() && !departments.contains(v.trimmed()))
                    departments << v.trimmed();
            }
            else if (type == u"mail") { if (!v.trimmed().isEmpty()) mails << v; }
            else if (type == u"mozillasecondemail") { if (!v.trimmed().isEmpty()) secondMails << v; }
            else if (a == u"homeurl" || a == u"mozillahomeurl") homeUrl = l;
            else if (a == u"mozillaworkurl") workUrl = l;
            else if (a == u"labeleduri") {
                // Evolution's web address: the address, then an optional label.
                if (!homeUrl) {
                    homeUrl = l;
                    homeUrl->value = v.trimmed().section(u' ', 0, 0);
                }
            }
            else if (a == u"description") {
                if (!irmc)
                    c.VIP = v == u"VIP";
                if ((irmc || v != u"VIP") && !v.startsWith(u"Generato da "))
                    tellField(CardFields::fieldCaption(CardFields::UnplacedField::Note), v);
            } else if (a == u"note") {
                tellField(CardFields::fieldCaption(CardFields::UnplacedField::Note), v);
            } else if (a == u"title") {
                tellField(CardFields::fieldCaption(CardFields::UnplacedField::Title), v);
            } else if (a == u"mozillanickname" || a == u"nickname") {
                tellField(CardFields::fieldCaption(CardFields::UnplacedField::Nickname), v);
            } else if (a == u"custom1") {
                c.NomeGruppo = v;
                c.Gruppo = quint8(Modulo1::GroupIndexByName(v));
            } else if (!SilentAttributes.contains(a)) {
                // Every other attribute that says something, by its name.
                tellField(l.name, v);
            }
        }
        // The department with the company, as a card's ORG unit.
        if (!departments.isEmpty())
            c.Ditta = c.Ditta.trimmed().isEmpty() ? departments.join(u';') : c.Ditta + u';' + departments.join(u';');
        // Each number in the field of its kind, the first of a kind first
        // but the last mobile number ("cellphone" then "mobile": the later);
        // a further one (Evolution's second "telephoneNumber"), and one of
        // no kind of its own ("otherPhone"), in the first free field of its
        // kind; one that repeats a number of the contact ("mobile" beside
        // the same "telephoneNumber") is no other number.
        lastMobileFirst(numbers);
        const PlacedNumbers placed = placeContactNumbers(std::move(numbers), c);
        // The first "mail" is the e-mail address, the second e-mail
        // address Mozilla's "mozillaSecondEmail", else the next "mail";
        // each other one is named.
        QStringList emails;
        QSet<QString> seen;
        for (const QString &mail : mails.mid(0, 1) + secondMails + mails.mid(1))
            if (!seen.contains(mail)) {
                seen.insert(mail);
                emails << mail;
            }
        c.Email = emails.value(0);
        c.Email2 = emails.value(1);
        // A contact without a name takes the "cn" as its first name, unless
        // that only repeats its company, with its department or without (a
        // company's card, as the export names it), or is blank.
        if (c.Nome.isEmpty() && c.Cognome.isEmpty() && !commonName.trimmed().isEmpty()
            && commonName.trimmed() != c.Ditta.trimmed() && commonName.trimmed() != c.Ditta.section(u';', 0, 0).trimmed())
            c.Nome = commonName;
        // The one address the contact keeps: Thunderbird's home one, else
        // the one of the standard attributes, else the first of
        // Evolution's in lines (which may say again the address of the
        // standard attributes); each other one is named.
        QList<CardFields::Address> addresses;
        if (home.given)
            addresses << home.address();
        if (standard.given)
            addresses << standard.address();
        for (const QLatin1String &attribute : PostalAddressAttributes)
            if (postal.contains(attribute))
                addresses << postal.value(attribute);
        QList<CardFields::Address> distinct;
        for (const CardFields::Address &address : std::as_const(addresses))
            if (std::none_of(distinct.cbegin(), distinct.cend(), [&](const CardFields::Address &d) { return sameAddress(d, address); }))
                distinct << address;
        if (!distinct.isEmpty()) {
            const CardFields::Address kept = distinct.takeFirst();
            c.Via = kept.street;
            c.Citta = kept.city;
            c.CAP = kept.postcode;
            c.Stato = kept.country;
        }
        const QString homeWeb = homeUrl ? homeUrl->value : QString();
        const QString workWeb = workUrl ? workUrl->value : QString();
        c.URL = homeWeb.isEmpty() ? workWeb : homeWeb;
        if (!homeWeb.isEmpty() && !workWeb.isEmpty() && workWeb != homeWeb)
            tellField(CardFields::fieldCaption(CardFields::UnplacedField::Web), workWeb);
        NamesOnOneLine(c);
        const QString name =
            Modulo1::DisplayNameOf(c).isEmpty() ? ModuloConv::ControlsAsBlanks(commonName) : Modulo1::DisplayNameOf(c);
        if (isGroupOfNames(record)) {
            out.skipped << CardFields::groupPassedOver(name);
            continue;
        }
        for (const CardFields::Address &other : std::as_const(distinct))
            out.skipped << CardFields::notTakenAddress(name, ModuloConv::ControlsAsBlanks(other.text()));
        out.skipped << CardFields::notTakenNumbers(name, placed.lost, &out.details);
        for (const QString &pager : placed.pagers)
            out.skipped << CardFields::notTakenPager(name, pager);
        for (const CardFields::NumberMove &move : placed.moves)
            out.skipped << CardFields::storedAsAnotherKind(name, move);
        for (const QString &email : emails.mid(2))
            out.skipped << CardFields::notTakenEmail(name, email);
        if (!unplaced.isEmpty())
            out.skipped << CardFields::notTakenFields(name, unplaced);
        // Thunderbird's three attributes, else Evolution's "birthDate",
        // which is year first: one of a two-digit year ("80-04-15") is told
        // as one.
        CardFields::ReadBirthday parts = CardFields::readBirthdayParts(birthday.year, birthday.month, birthday.day);
        static const QRegularExpression twoDigitYearFirst(QStringLiteral("^(\\d{2})-(\\d{1,2})-(\\d{1,2})$"));
        if (const QRegularExpressionMatch m = twoDigitYearFirst.match(birthDate); parts.written.isEmpty() && m.hasMatch()) {
            parts = CardFields::readBirthdayParts(m.captured(1), m.captured(2), m.captured(3));
            parts.written = birthDate;
        }
        if (!parts.written.isEmpty()) {
            c.Compleanno = parts.read.date;
            if (const QString told = CardFields::birthdayNotTaken(name, parts.written, parts.read, QFileInfo(path).fileName()); !told.isEmpty())
                out.skipped << told;
        } else {
            c.Compleanno = CardFields::birthdayOf(birthDate);
            if (!birthDate.isEmpty() && c.Compleanno.isEmpty())
                out.skipped << CardFields::birthdayNotTaken(name, birthDate, QFileInfo(path).fileName());
        }
        keepWhatTheModelKeeps(c, irmc, name, out.skipped);
        // (A record of nothing a contact holds, and of nothing to tell, an
        // entry of the directory's own, "dn: ou=People" with its
        // objectclass, is no contact.)
        addContact(out, std::move(c), toldBefore);
    }
    out.ok = true;
    return out;
}

} // namespace ImportExport
