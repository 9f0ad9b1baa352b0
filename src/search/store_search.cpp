#include "search/store_search.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "organiser/organiser_items.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

#include <QHash>

#include <algorithm>
#include <utility>

#include <span>

namespace Search {

namespace {

// The window's pictures the rows use besides the caller groups'.
constexpr int OutgoingSmsPicture = 6;
constexpr int IncomingSmsPicture = 7;
constexpr int CallListPicture = 8;
constexpr int ContactPicture = 1;
constexpr int VipContactPicture = 2;

const QString Gap = QStringLiteral("   ");

// `value` (not negative) in decimal, at least `width` digits with zeros in
// front, written in place.
QString zeroPaddedDecimal(qint64 value, int width)
{
    int digits = 1;
    for (qint64 rest = value / 10; rest > 0; rest /= 10)
        ++digits;
    QString text(qMax(width, digits), u'0');
    QChar *out = text.data();
    for (qsizetype at = text.size() - 1; value > 0; --at, value /= 10)
        out[at] = QChar(u'0' + int(value % 10));
    return text;
}

// A place or position as column 1 shows it: "007" (width 3), "03" (width 2).
QString zeroPadded(int value, int width)
{
    return value < 0 ? vb::FormatNumber(value, QString(width, u'0')) : zeroPaddedDecimal(value, width);
}


bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The text rule with the pattern already in the case it is compared in.
// Without case, both sides are compared in upper case; where both are
// plain ASCII that is what a comparison without regard to case does, and
// the text need not be copied into upper case first (an archive of
// thousands of messages is searched at every run).
class TextRule
{
public:
    explicit TextRule(const Query &q)
        : pattern_(q.matchCase ? q.pattern : q.pattern.toUpper()), matchCase_(q.matchCase), exact_(q.exact),
          asciiPattern_(isAscii(pattern_))
    {
    }
    bool operator()(const QString &text) const
    {
        if (matchCase_)
            return exact_ ? text == pattern_ : text.contains(pattern_);
        if (asciiPattern_ && isAscii(text))
            return exact_ ? text.compare(pattern_, Qt::CaseInsensitive) == 0 : text.contains(pattern_, Qt::CaseInsensitive);
        const QString upper = text.toUpper();
        return exact_ ? upper == pattern_ : upper.contains(pattern_);
    }

private:
    QString pattern_;
    bool matchCase_;
    bool exact_;
    bool asciiPattern_;
};

// A hit of a list of names with numbers (a phonebook memory, a call
// list): its key with the memory or list, and the place in column 1 with
// `width` digits.
Hit nameAndNumberHit(QLatin1StringView store, int list, int place, int width, const QString &name,
                     const QString &number, int count)
{
    Hit hit;
    hit.store = store;
    hit.count = count;
    hit.width = width;
    hit.found = name + Gap + number;
    hit.memory = list;
    hit.index = place;
    return hit;
}

// The address-book fields after the names, in the order in which a later
// match replaces the description of an earlier one.
struct ContactField
{
    int item;
    QString AddressBookEntry::*value;
    bool number;
    int label;        // string key; 0: the home number's own label below
    const char *tail; // after the label
};
constexpr int HomeLabel = 166;  // "Home"

const ContactField ContactFields[] = {
    {Item::AbCompany, &AddressBookEntry::Ditta, false, 142, ""},
    {Item::AbEmail, &AddressBookEntry::Email, false, 143, ""},
    {Item::AbEmail2, &AddressBookEntry::Email2, false, 143, ".2"},
    {Item::AbUrl, &AddressBookEntry::URL, false, 144, ""},
    {Item::AbCity, &AddressBookEntry::Citta, false, 139, ""},
    {Item::AbPostCode, &AddressBookEntry::CAP, false, 140, ""},
    {Item::AbHome, &AddressBookEntry::NumCasa, true, HomeLabel, ""},
    {Item::AbOffice, &AddressBookEntry::NumLavoro, true, 146, ""},
    {Item::AbMobile, &AddressBookEntry::NumCell, true, 147, ""},
    {Item::AbFax, &AddressBookEntry::NumFax, true, 137, ""},
    {Item::AbFax2, &AddressBookEntry::NumFax2, true, 137, ".2"},
};

void searchPhonebooks(const Query &q, const TextRule &text, const Options &options, QList<Hit> &hits)
{
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        if (!options.memories[size_t(memory)])
            continue;
        const int last = Modulo1::PbLastLocation(memory);
        for (int location = 1; location <= last; ++location) {
            const PhonebookEntry &entry = Phonebooks[size_t(memory)][size_t(location)];
            if (entry.Pos.isEmpty())
                continue;
            if (!text(entry.Nome) && !NumberMatches(q.pattern, entry.Numero))
                continue;
            Hit hit = nameAndNumberHit(QLatin1StringView("rub"), memory, location, 3, entry.Nome, entry.Numero, int(hits.size()) + 1);
            hit.type = PbMemoryNames.value(memory);
            hit.picture = GroupPicture(entry.Gruppo);
            hits.append(std::move(hit));
        }
    }
}

void searchAddressBook(const Query &q, const TextRule &text, const Options &options, QList<Hit> &hits)
{
    const auto &ticked = options.addressBook;
    if (!ticked[Item::AbEnabled] || !Modulo1::HasAddressBook())
        return;
    const bool irmc = Modulo1::UsesIrMC();
    for (int i = 0; i < AddressBook.size(); ++i) {
        const AddressBookEntry &contact = AddressBook.at(i);
        if (contact.Pos == -1)
            continue;
        bool hit = (ticked[Item::AbLastName] && text(contact.Cognome))
                   || (ticked[Item::AbFirstName] && text(contact.Nome));
        QString description;
        for (const ContactField &field : ContactFields) {
            if (!ticked[size_t(field.item)])
                continue;
            const QString &value = contact.*field.value;
            if (!(field.number ? NumberMatches(q.pattern, value) : text(value)))
                continue;
            hit = true;
            description = u'(' + Txt(field.label) + QLatin1String(field.tail) + QStringLiteral(": ") + value + u')';
        }
        if (!hit)
            continue;
        Hit row;
        row.store = QLatin1StringView("rin");
        row.count = int(hits.size()) + 1;
        row.found = Modulo1::AddressBookDisplayName(qint16(i)) + Gap + description;
        row.type = Txt(131);
        row.picture = irmc ? GroupPicture(contact.Gruppo) : (contact.VIP ? VipContactPicture : ContactPicture);
        row.index = contact.Pos;
        row.element = i;
        row.notOnPhone = contact.NotOnPhone;
        hits.append(std::move(row));
    }
}

bool received(const SmsRecord &sms) { return sms.Stato == 0 || sms.Stato == 1; }

// Whether a message is a hit: its folder is ticked, and its party (number
// or the name known for it) or its text matches. What the party gives is
// kept per number for the run: an archive holds thousands of messages from
// a few hundred parties.
class SmsRule
{
public:
    SmsRule(const Query &q, const TextRule &text, const std::array<bool, Item::SmsItems> &ticked)
        : q_(q), text_(text), ticked_(ticked)
    {
    }

    bool operator()(const SmsRecord &sms)
    {
        if (sms.dataIsBlank())
            return false;
        if (!(received(sms) ? ticked_[Item::SmsIncoming] : (sms.Stato == 2 || sms.Stato == 3) && ticked_[Item::SmsOutgoing]))
            return false;
        if (ticked_[Item::SmsParty] && partyMatches(sms.Numero))
            return true;
        return ticked_[Item::SmsText] && text_(sms.Testo);
    }

private:
    bool partyMatches(const QString &number)
    {
        const auto known = parties_.constFind(number);
        if (known != parties_.constEnd())
            return *known;
        const bool matches = NumberMatches(q_.pattern, number) || text_(names_->nameOf(number));
        parties_.insert(number, matches);
        return matches;
    }

    const Query &q_;
    const TextRule &text_;
    const std::array<bool, Item::SmsItems> &ticked_;
    const std::shared_ptr<const NumberNameIndex> names_ = NumberNameIndex::current();
    QHash<QString, bool> parties_;
};

// The type column of the messages: text 60 for received ones, 61 for the others.
struct SmsTypes
{
    QString incoming = Txt(60);
    QString outgoing = Txt(61);
};

Hit smsHit(bool archive, int index, const SmsRecord &sms, int count, const SmsTypes &types)
{
    Hit hit;
    hit.store = archive ? QLatin1StringView("sma") : QLatin1StringView("sms");
    hit.count = count;
    hit.found = sms.Testo;
    hit.type = received(sms) ? types.incoming : types.outgoing;
    hit.picture = received(sms) ? IncomingSmsPicture : OutgoingSmsPicture;
    hit.index = index;
    return hit;
}

// The picture of an organiser item by its category: the organiser models'
// categories as stored, the reminder models' in upper case.
int organiserPicture(const QString &category)
{
    static const std::pair<const char *, int> organiser[] = {{"Meeting", 9}, {"Memo", 10}, {"Call", 11}, {"Birthday", 12}};
    static const std::pair<const char *, int> reminder[] = {
        {"MEETING", 9}, {"MISCELLANEOUS", 10}, {"PHONE CALL", 11}, {"ANNIVERSARY", 12}};
    const bool organiserModel = Modulo1::HasOrganiser();
    const QString compared = organiserModel ? category : category.toUpper();
    for (const auto &[name, picture] : organiserModel ? std::span(organiser) : std::span(reminder))
        if (compared == QLatin1String(name))
            return picture;
    return 0;
}

} // namespace

QString Hit::key() const
{
    QString key = store + u'_';
    if (memory >= 0)
        key += QString::number(memory) + u'_';
    return key + QString::number(count);
}

QString Hit::number() const
{
    return notOnPhone ? Txt(NotOnPhoneText) : zeroPadded(index, width);
}

bool Compare(const QString &text, const QString &pattern, bool matchCase, bool exact)
{
    return TextRule(Query{pattern, matchCase, exact})(text);
}

bool NumberMatches(const QString &pattern, const QString &stored)
{
    return !vb::Trim(stored).isEmpty() && Modulo1::SameNumber(pattern, stored);
}

int GroupPicture(int group)
{
    if (group < 0 || group >= int(CallerGroups.size()) || CallerGroups[size_t(group)].ImgGruppi == 0)
        return ContactPicture;
    return CallerGroups[size_t(group)].ImgGruppi;
}

QList<Hit> CercaRubriche(const Query &q, const Options &options)
{
    const TextRule text(q);
    QList<Hit> hits;
    searchPhonebooks(q, text, options, hits);
    searchAddressBook(q, text, options, hits);
    return hits;
}

QList<Hit> CercaSMS(bool archive, const Query &q, const Options &options)
{
    const TextRule text(q);
    SmsRule isHit(q, text, archive ? options.archiveSms : options.phoneSms);
    const SmsTypes types;
    QList<Hit> hits;
    if (archive) {
        // Room for every message at once: a list that grew by copying
        // would move its hits several times over; pages of the room that
        // no hit needs are never touched.
        hits.reserve(qMax(0, DiskArchive.UBound()));
        for (int i = 1; i <= DiskArchive.UBound(); ++i) {
            const SmsRecord &sms = DiskArchive.element(i)->Sms;
            if (sms.Lunghezza >= 0 && isHit(sms))
                hits.append(smsHit(true, i, sms, int(hits.size()) + 1, types));
        }
    } else {
        for (int i = 1; i <= SmsTableSlots; ++i) {
            if (isHit(SmsTable[size_t(i)]))
                hits.append(smsHit(false, i, SmsTable[size_t(i)], int(hits.size()) + 1, types));
        }
    }
    return hits;
}

QList<Hit> CercaOrganizer(const Query &q)
{
    const TextRule text(q);
    QList<Hit> hits;
    for (int i = 0; i < OrganiserItems.size(); ++i) {
        const OrganiserItem &item = OrganiserItems.at(i);
        // A deleted item (Pos -1, waiting to be compacted away) is no item.
        if (item.Pos < 0 || !text(item.Testo))
            continue;
        Hit hit;
        hit.store = QLatin1StringView("cal");
        hit.count = int(hits.size()) + 1;
        hit.found = item.Testo;
        hit.type = vb::Trim(item.DescRicorrenza);
        hit.picture = organiserPicture(item.Categoria);
        hit.index = item.Pos;
        hits.append(std::move(hit));
    }
    return hits;
}

QList<Hit> CercaListe(const Query &q)
{
    const TextRule text(q);
    QList<Hit> hits;
    for (int kind = 0; kind < CallListCount; ++kind) {
        for (int r = 1; r <= CallListRows; ++r) {
            const CallListEntry &entry = CallLists[size_t(kind)][size_t(r - 1)];
            if (!text(entry.Nome) && !NumberMatches(q.pattern, entry.Numero))
                continue;
            Hit hit = nameAndNumberHit(QLatin1StringView("lst"), kind, r, 2, entry.Nome, entry.Numero, int(hits.size()) + 1);
            hit.type = Txt(48 + kind);
            hit.picture = CallListPicture;
            hit.storedNumber = entry.Numero;
            hits.append(std::move(hit));
        }
    }
    return hits;
}

QList<Hit> SearchStore(int store, const Query &q, const Options &options)
{
    switch (store) {
    case StorePhonebooks: return CercaRubriche(q, options);
    case StoreSms: return CercaSMS(false, q, options);
    case StoreSmsArchive: return CercaSMS(true, q, options);
    case StoreOrganiser: return CercaOrganizer(q);
    case StoreCallLists: return CercaListe(q);
    default: return {};
    }
}

} // namespace Search
