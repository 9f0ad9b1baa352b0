// The address-book import of an LDIF file: one contact per record, the
// attribute names in any case, those of the Netscape address book (which
// this program writes) and those of Thunderbird.
//
// The contact keeps one postal address: Thunderbird's home address
// ("mozillaHomeStreet", "mozillaHomeLocalityName" ...) when the record has
// one, else the address of the standard attributes: Netscape's
// "streetaddress", "locality", "postalcode", "countryname", and LDAP's
// "street", "l", "st", "c", which Thunderbird writes for the work address
// (with its "mozillaWorkStreet2"). A second street line joins the street,
// the region the city, each after ", ". One web address as well: the home
// one ("homeurl", "mozillaHomeUrl"), else the work one
// ("mozillaWorkUrl"), Evolution's "labeledURI" as a home one. What the contact cannot keep of these is named to
// the user with the contact, never dropped in silence.
//
// Numbers keep their kind: the home fax is "homeFacsimileTelephoneNumber"
// (the name Evolution gives it, and the one this program writes); a pager
// number has no field of its kind and is named. So are, on the slot
// models, the second e-mail address and the birthday (Thunderbird's
// "birthyear", "birthmonth" and "birthday"), which the IrMC models keep.
// A number of no kind of its own (Evolution's "otherPhone", "primaryPhone"
// ...) takes the first free number field, unless it repeats one of the
// contact's; Evolution's "birthDate" is the birthday; the department
// ("ou", or "department") joins the company as a card's ORG unit does
// ("ACME;Ricerca").
// A mailing list (objectclass groupOfNames) is no contact: it is passed
// over and named. So is every attribute no field takes: the title, the
// nickname and the note ("description", unless it is the VIP mark the slot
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
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phone_numbers.h"

#include <QDate>
#include <QLatin1String>
#include <QSet>

#include <algorithm>
#include <optional>

namespace ImportExport {

namespace {

struct LdifAddress {
    QString street, street2, city, region, postCode, country;
    QList<LdifLine> given; // its lines with a value, to name them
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
            if (!l.value.isEmpty())
                address.given << l;
            return true;
        }
    return false;
}

// "<contact>: the contact keeps one address and one web address; not
// imported: street: ...; l: ..."
QString notKept(const QString &contact, const QList<LdifLine> &lines)
{
    QStringList values;
    for (const LdifLine &l : lines)
        values << l.name + QStringLiteral(": ") + ModuloConv::ControlsAsBlanks(l.value);
    return Txt(766).replace(QStringLiteral("$N"), contact).replace(QStringLiteral("$V"), values.join(QStringLiteral("; ")));
}

// Thunderbird's birthday attributes.
struct LdifBirthday {
    QString year, month, day;

    bool isEmpty() const { return year.isEmpty() && month.isEmpty() && day.isEmpty(); }
    // "yyyy-mm-dd", empty when it names no whole date.
    QString date() const
    {
        const QDate d(year.toInt(), month.toInt(), day.toInt());
        return year.size() == 4 && d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    // As given, for the user ("--01-15" without the year).
    QString text() const
    {
        return (year.isEmpty() ? QStringLiteral("-") : year) + u'-' + month + u'-' + day;
    }
};

// The attributes that name no number kind of their own (Evolution's, and
// Netscape's copy of a number).
const QSet<QString> VoiceNumberAttributes{
    QStringLiteral("otherphone"),     QStringLiteral("primaryphone"),   QStringLiteral("companyphone"),
    QStringLiteral("carphone"),       QStringLiteral("callbackphone"),  QStringLiteral("assistantphone"),
    QStringLiteral("radio"),          QStringLiteral("isdnphonenumber"), QStringLiteral("tty"),
    QStringLiteral("xmozillaanyphone")};

// The attributes that hold nothing of the person: the entry's own name and
// kind, its stamps, a writer's bookkeeping, and the names the contact takes
// from "givenname", "sn" and "cn".
const QSet<QString> SilentAttributes{
    QStringLiteral("dn"),          QStringLiteral("objectclass"),        QStringLiteral("changetype"),
    QStringLiteral("modifytimestamp"), QStringLiteral("createtimestamp"), QStringLiteral("uid"),
    QStringLiteral("displayname"), QStringLiteral("fileas"),             QStringLiteral("mozillausehtmlmail"),
    QStringLiteral("xmozillausehtmlmail"), QStringLiteral("version")};

// Each number not yet among the contact's (in a notation that dials the
// same) into the first free of `fields`; the rest into `lost`.
void placeNumbers(const QStringList &numbers, const QList<QString *> &fields, const AddressBookEntry &c, QStringList &lost)
{
    for (const QString &number : numbers) {
        const QString dialled = Modulo1::CleanNumberForPhone(number).number;
        bool known = false;
        for (const QString &have : {c.NumCasa, c.NumLavoro, c.NumCell, c.NumFax, c.NumFax2}) {
            const QString other = Modulo1::CleanNumberForPhone(have).number;
            known = known || (!have.trimmed().isEmpty() && (Modulo1::SameNumber(dialled, other) || Modulo1::SameNumber(other, dialled)));
        }
        if (known)
            continue;
        const auto free = std::find_if(fields.cbegin(), fields.cend(), [](const QString *f) { return f->trimmed().isEmpty(); });
        if (free == fields.cend())
            lost << number;
        else
            **free = number;
    }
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
    for (const LdifRecord &record : file.records) {
        AddressBookEntry c;
        c.NomeGruppo = CallerGroups[0].Nome;
        QString commonName, birthDate;
        QStringList pagers, unplaced, voices, faxes, departments;
        LdifBirthday birthday;
        // What no field takes, named with its value.
        const auto tellField = [&unplaced](const QString &field, const QString &value) {
            if (const QString v = CardFields::shortValue(value); !v.isEmpty())
                unplaced << field + QStringLiteral(": ") + v;
        };
        std::optional<LdifLine> homeUrl, workUrl;
        LdifAddress home, standard;
        for (const LdifLine &l : record) {
            const QString a = l.type();
            const QString &v = l.value;
            if (takeAddressLine(home, l, HomeAddressAttributes) || takeAddressLine(standard, l, StandardAddressAttributes))
                continue;
            if (a == u"cn") commonName = v;
            else if (a == u"givenname") c.Nome = v;
            else if (a == u"sn") c.Cognome = v;
            else if (a == u"homephone") c.NumCasa = v;
            else if (a == u"telephonenumber") c.NumLavoro = v;
            else if (a == u"cellphone" || a == u"mobile") c.NumCell = v;
            else if (a == u"facsimiletelephonenumber") c.NumFax = v;
            else if (a == u"homefacsimiletelephonenumber") c.NumFax2 = v;
            else if (a == u"pager") { if (!v.isEmpty()) pagers << v; }
            else if (VoiceNumberAttributes.contains(a)) { if (!v.trimmed().isEmpty()) voices << v; }
            else if (a == u"otherfacsimiletelephonenumber") { if (!v.trimmed().isEmpty()) faxes << v; }
            else if (a == u"birthyear") birthday.year = v;
            else if (a == u"birthmonth") birthday.month = v;
            else if (a == u"birthday") birthday.day = v;
            else if (a == u"birthdate") birthDate = v.trimmed();
            else if (a == u"o") c.Ditta = v;
            else if (a == u"ou" || a == u"department") { if (!v.trimmed().isEmpty()) departments << v.trimmed(); }
            else if (a == u"mail") c.Email = v;
            else if (a == u"mozillasecondemail") c.Email2 = v;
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
        // Numbers of no kind of their own (Evolution's "otherPhone") take
        // the first free number field, faxes the first free fax field; one
        // that repeats a number of the contact is no other number.
        QStringList lostNumbers;
        placeNumbers(voices, {&c.NumCasa, &c.NumLavoro, &c.NumCell}, c, lostNumbers);
        placeNumbers(faxes, {&c.NumFax, &c.NumFax2}, c, lostNumbers);
        // A contact without a name takes the "cn" as its first name, unless
        // that only repeats its company (a company's card) or is blank.
        if (c.Nome.isEmpty() && c.Cognome.isEmpty() && !commonName.trimmed().isEmpty()
            && commonName.trimmed() != c.Ditta.trimmed())
            c.Nome = commonName;
        const bool homeGiven = !home.given.isEmpty();
        const LdifAddress &kept = homeGiven ? home : standard;
        c.Via = joinedByComma(kept.street, kept.street2);
        c.Citta = joinedByComma(kept.city, kept.region);
        c.CAP = kept.postCode;
        c.Stato = kept.country;
        const QString homeWeb = homeUrl ? homeUrl->value : QString();
        const QString workWeb = workUrl ? workUrl->value : QString();
        c.URL = homeWeb.isEmpty() ? workWeb : homeWeb;
        QList<LdifLine> left = homeGiven ? standard.given : QList<LdifLine>{};
        if (!homeWeb.isEmpty() && !workWeb.isEmpty() && workWeb != homeWeb)
            left << *workUrl;
        NamesOnOneLine(c);
        const QString name =
            Modulo1::DisplayNameOf(c).isEmpty() ? ModuloConv::ControlsAsBlanks(commonName) : Modulo1::DisplayNameOf(c);
        if (isGroupOfNames(record)) {
            out.skipped << CardFields::groupPassedOver(name);
            continue;
        }
        if (!left.isEmpty())
            out.skipped << notKept(name, left);
        for (const QString &number : std::as_const(lostNumbers))
            out.skipped << CardFields::notTakenNumber(name, number);
        for (const QString &pager : std::as_const(pagers))
            out.skipped << CardFields::notTakenPager(name, pager);
        if (!unplaced.isEmpty())
            out.skipped << CardFields::notTakenFields(name, unplaced);
        // Thunderbird's three attributes, else Evolution's "birthDate".
        c.Compleanno = birthday.isEmpty() ? CardFields::birthdayOf(birthDate) : birthday.date();
        if (!birthday.isEmpty() && c.Compleanno.isEmpty())
            out.skipped << CardFields::birthdayNotTaken(name, birthday.text());
        else if (birthday.isEmpty() && !birthDate.isEmpty() && c.Compleanno.isEmpty())
            out.skipped << CardFields::birthdayNotTaken(name, birthDate);
        tellWhatTheModelKeepsNot(c, irmc, name, out.skipped);
        out.contacts.append(c);
    }
    out.ok = true;
    return out;
}

} // namespace ImportExport
