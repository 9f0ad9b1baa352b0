/*
 * Writes a desktop contact as a vCard 3.0 card and reads the cards of a text back into contacts.
 * Reading goes card by card through FileContacts::add, where contactOfCard fills one contact and
 * gathers messages about the values it could not keep. A birthday whose day and month could be
 * either way round waits until every card has been seen, so settleBirthdays has to follow the last
 * add; contactsOf runs the steps in that order. Writer and reader share fullNameOf, by which the
 * reader recognises an FN that only stands in for a missing name.
 */
#include "outlook/contact_cards.h"

#include "addressbook/card_fields.h"
#include "addressbook/written_birthdays.h"
#include "codecs/content_lines.h"

#include <algorithm>

namespace ContactCards {

using ContentLines::escapeText;
using ContentLines::fold;

namespace {

// Escapes each part before joining, so a separator inside a part stays text and only the joining
// ones divide. Empty parts keep their place: "Rossi", "Anna" and three empty ones give
// "Rossi;Anna;;;".
QString structured(const QStringList &parts, QChar separator)
{
    QStringList escaped;
    for (const QString &part : parts)
        escaped.append(escapeText(part));
    return escaped.join(separator);
}

// `head` goes out unescaped, so it may carry parameters; an empty value writes no line at all.
void addLine(QString &card, const QString &head, const QString &value)
{
    if (!value.isEmpty())
        card += fold(head + u':' + escapeText(value));
}

// The text for FN, which vCard 3.0 requires, so the result is never empty: the full name, else
// first and last name, company, the first number or address filled in, and at last "-".
// contactOfCard compares against this same fallback, so a change here changes which cards it reads
// as nameless.
QString fullNameOf(const OutlookContact &c)
{
    if (!c.FullName.trimmed().isEmpty())
        return c.FullName;
    const QString names = (c.FirstName + u' ' + c.LastName).trimmed();
    if (!names.isEmpty())
        return names;
    if (!c.CompanyName.trimmed().isEmpty())
        return c.CompanyName.trimmed();
    for (const QString &n : {c.MobileTelephoneNumber, c.HomeTelephoneNumber, c.BusinessTelephoneNumber,
                             c.BusinessFaxNumber, c.HomeFaxNumber, c.Email1Address})
        if (!n.trimmed().isEmpty())
            return n.trimmed();
    return QStringLiteral("-");
}

} // namespace

QString cardOf(const OutlookContact &c, const QString &uid)
{
    QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    card += fold(QStringLiteral("UID:") + uid);
    card += fold(QStringLiteral("FN:") + escapeText(fullNameOf(c)));
    // Written even when both names are empty ("N:;;;;"); contactOfCard then finds no name in N and
    // looks at FN.
    card += fold(QStringLiteral("N:") + structured({c.LastName, c.FirstName, QString(), QString(), QString()}, u';'));
    if (!c.CompanyName.isEmpty())
        // Each unit of the company ("Acme;Sales") a unit of ORG.
        card += fold(QStringLiteral("ORG:") + structured(c.CompanyName.split(u';'), u';'));
    // One filled field is enough for the line. ADR has seven places by position; the post office
    // box, the extended address and the region have no field here and stay empty.
    if (!(c.BusinessAddressStreet + c.BusinessAddressCity + c.BusinessAddressPostalCode + c.BusinessAddressCountry)
             .isEmpty())
        card += fold(QStringLiteral("ADR;TYPE=WORK:")
                     + structured({QString(), QString(), c.BusinessAddressStreet, c.BusinessAddressCity, QString(),
                                   c.BusinessAddressPostalCode, c.BusinessAddressCountry},
                                  u';'));
    addLine(card, QStringLiteral("TEL;TYPE=HOME,VOICE"), c.HomeTelephoneNumber);
    addLine(card, QStringLiteral("TEL;TYPE=WORK,VOICE"), c.BusinessTelephoneNumber);
    addLine(card, QStringLiteral("TEL;TYPE=CELL,VOICE"), c.MobileTelephoneNumber);
    addLine(card, QStringLiteral("TEL;TYPE=WORK,FAX"), c.BusinessFaxNumber);
    addLine(card, QStringLiteral("TEL;TYPE=HOME,FAX"), c.HomeFaxNumber);
    // PREF brings this address back as the first one on reading, wherever its line stands.
    addLine(card, QStringLiteral("EMAIL;TYPE=INTERNET,PREF"), c.Email1Address);
    addLine(card, QStringLiteral("EMAIL;TYPE=INTERNET"), c.Email2Address);
    addLine(card, QStringLiteral("URL"), c.WebPage);
    addLine(card, QStringLiteral("BDAY"), c.Birthday);
    addLine(card, QStringLiteral("CATEGORIES"), c.User1);
    card += QStringLiteral("END:VCARD\r\n");
    return card;
}

// The name used in messages: unlike fullNameOf it puts the last name first, never falls back on a
// number, and may be empty.
QString nameOf(const OutlookContact &c)
{
    if (!c.FullName.trimmed().isEmpty())
        return c.FullName.trimmed();
    const QString names = (c.LastName + u' ' + c.FirstName).trimmed();
    return names.isEmpty() ? c.CompanyName.trimmed() : names;
}

namespace {

// The contact of one card's lines.
ReadContact contactOfCard(const QList<ContentLines::Line> &lines)
{
    ReadContact read;
    OutlookContact &c = read.contact;
    bool haveN = false, named = false;
    const ContentLines::Line *address = nullptr;
    QList<const ContentLines::Line *> addresses;
    QStringList prefEmails, emails, undecoded;
    QString yearless;
    CardFields::NumberPlacer numbers({&c.HomeTelephoneNumber, &c.BusinessTelephoneNumber, &c.MobileTelephoneNumber,
                                      &c.BusinessFaxNumber, &c.HomeFaxNumber});
    // Gathered from all the lines before the loop, so a label is found even when it stands after
    // the property it belongs to.
    const QHash<QString, QString> labels = CardFields::groupLabels(lines);
    CardFields::UnplacedFields unplaced;
    for (const ContentLines::Line &line : lines) {
        const QString value = ContentLines::textOf(line);
        // Tested ahead of any `continue`, so no skipped line can hide that the card is a group.
        read.group = read.group || CardFields::isGroupKind(line.name, value);
        if (unplaced.take(line))
            continue;
        // Only the first N is taken. A repeated one fails this test and ends in the last branch,
        // as does a second FN, ORG or URL once its field is filled.
        if (line.name == u"N" && !haveN) {
            const QStringList parts = ContentLines::partsOf(line);
            c.LastName = parts.value(0);
            c.FirstName = parts.value(1);
            haveN = true;
            for (const QString &part : parts)
                named = named || !part.trimmed().isEmpty();
        } else if (line.name == u"FN" && c.FullName.isEmpty()) {
            c.FullName = value;
        } else if (line.name == u"ORG" && c.CompanyName.isEmpty()) {
            // The organisation and its units as one text.
            c.CompanyName = ContentLines::joinedParts(line);
        } else if (line.name == u"ADR") {
            if (CardFields::addressOf(ContentLines::partsOf(line)).isEmpty())
                continue;
            // The first address holds until one typed WORK replaces it, and a later WORK does not:
            // of HOME, WORK, WORK the second is chosen.
            addresses.append(&line);
            if (!address || (line.hasType(QStringLiteral("WORK")) && !address->hasType(QStringLiteral("WORK"))))
                address = &line;
        } else if (line.name == u"TEL") {
            // A tel: URI stays whole: the cleaning for the phone reads its
            // context and its extension (phonebook/numbers_for_phone.h).
            numbers.add(CardFields::telKindOf(line, labels), value, CardFields::numberLabelOf(line, labels));
        } else if (line.name == u"EMAIL") {
            (line.hasType(QStringLiteral("PREF")) || !line.param(QStringLiteral("PREF")).isEmpty() ? prefEmails : emails)
                .append(value);
        } else if (line.name == u"BDAY" && c.Birthday.isEmpty() && yearless.isEmpty()) {
            // A date without its year is kept by no contact: told.
            c.Birthday = CardFields::birthdayOf(value, line.param(QStringLiteral("X-APPLE-OMIT-YEAR")));
            // Also catches a date of undecided order. It is trimmed as in FileContacts::add,
            // because settleBirthdays must rebuild the same message to remove it.
            if (c.Birthday.isEmpty())
                yearless = value.trimmed();
        } else if (line.name == u"URL" && c.WebPage.isEmpty()) {
            c.WebPage = value;
        } else if (line.name == u"CATEGORIES" && c.User1.isEmpty()) {
            // The first category is the contact's; the others are named.
            const QStringList categories = ContentLines::partsOf(line, u',');
            c.User1 = categories.value(0).trimmed();
            unplaced.nameCategories(categories.mid(1));
        } else {
            // Every other property with a value is named, as the imports
            // name it: a relation, a date, an instant-messaging address, a
            // social profile ...; the card's bookkeeping never.
            unplaced.nameUnkept(line, labels);
            // Passes over the charset note below, which is for values a branch above has taken.
            continue;
        }
        if (!line.undecoded.isEmpty() && !undecoded.contains(line.undecoded))
            undecoded.append(line.undecoded);
    }
    const QList<CardFields::LostNumber> lostNumbers = numbers.finish();
    // The business address: the one typed WORK, else the first.
    if (address) {
        const CardFields::Address a = CardFields::addressOf(ContentLines::partsOf(*address));
        c.BusinessAddressStreet = a.street;
        c.BusinessAddressCity = a.city;
        c.BusinessAddressPostalCode = a.postcode;
        c.BusinessAddressCountry = a.country;
    }
    // Preferred addresses first, each group in file order: a, b (PREF), c become b, a, c, so b and
    // a are kept and c is reported. The first must be set before fullNameOf is asked below, which
    // may fall back on it.
    const QStringList ordered = prefEmails + emails;
    c.Email1Address = ordered.value(0);
    c.Email2Address = ordered.value(1);
    // A card whose N gives no name (vCard 4.0) is named by its FN, unless
    // that is only what a card of a contact without a name carries (its
    // company, a number: as cardOf writes it), which names nobody.
    if (!named) {
        OutlookContact nameless = c;
        nameless.FullName.clear();
        if (c.FullName.trimmed() != fullNameOf(nameless))
            c.LastName = c.FullName;
    }
    // A card without FN (vCard 2.1 asks only for N) has the full name its
    // names make, as a desktop contact always has.
    if (c.FullName.trimmed().isEmpty())
        c.FullName = (c.FirstName + u' ' + c.LastName).trimmed();

    // Taken only once the name fields are final, since every message below carries it.
    const QString name = nameOf(c);
    // For a group the one message replaces all others.
    if (read.group) {
        read.notTaken = {CardFields::groupPassedOver(name)};
        return read;
    }
    read.notTaken.append(CardFields::notTakenNumbers(name, lostNumbers));
    for (const CardFields::NumberMove &move : numbers.moves())
        read.notTaken.append(CardFields::storedAsAnotherKind(name, move));
    for (const QString &number : numbers.pagers())
        read.notTaken.append(CardFields::notTakenPager(name, number));
    for (const ContentLines::Line *other : std::as_const(addresses))
        if (other != address)
            read.notTaken.append(CardFields::notTakenAddress(name, CardFields::addressOf(ContentLines::partsOf(*other)).text()));
    for (const QString &email : ordered.mid(2))
        read.notTaken.append(CardFields::notTakenEmail(name, email));
    if (!yearless.isEmpty())
        read.notTaken.append(CardFields::birthdayNotTaken(name, yearless));
    if (!unplaced.names().isEmpty())
        read.notTaken.append(CardFields::notTakenFields(name, unplaced.names()));
    for (const QString &charset : std::as_const(undecoded))
        read.notTaken.append(CardFields::undecodedValue(name, charset));
    return read;
}

} // namespace

void FileContacts::add(const ContentLines::Object &card)
{
    // An unfinished card is dropped and remembered, while later cards are still read. An ended
    // card must hold at least one line, as first() needs one.
    if (!card.ended || card.lines.first().name != u"BEGIN") {
        unended = true;
        return;
    }
    contacts.append(contactOfCard(card.lines));
    const auto birthday = std::find_if(card.lines.cbegin(), card.lines.cend(),
                                       [](const ContentLines::Line &l) { return l.name == u"BDAY"; });
    if (birthday == card.lines.cend())
        return;
    const QString written = ContentLines::textOf(*birthday).trimmed();
    // Dates already understood are shown too, because the order is asked for the file as a whole.
    dates_.see(written);
    // Kept by index, so `contacts` must not be reordered or shortened before settleBirthdays.
    if (contacts.last().contact.Birthday.isEmpty()
        && CardFields::readBirthday(written).kind == CardFields::WrittenBirthday::Kind::EitherOrder)
        undecided_.append({contacts.size() - 1, written});
}

void FileContacts::settleBirthdays()
{
    const CardFields::DayMonthOrder order = dates_.order();
    for (const Undecided &u : std::as_const(undecided_)) {
        ReadContact &read = contacts[u.contact];
        const CardFields::WrittenBirthday date = CardFields::readBirthday(u.written, order);
        // Still undecided: the birthday stays empty and its message stands.
        if (date.kind != CardFields::WrittenBirthday::Kind::Date)
            continue;
        // Matches by the whole text. nameOf does not look at the birthday, so it gives the same
        // name as when the message was made.
        read.notTaken.removeAll(CardFields::birthdayNotTaken(nameOf(read.contact), u.written));
        read.contact.Birthday = date.date;
    }
    undecided_.clear();
}

// An unfinished card is reported even when other cards gave contacts.
QString FileContacts::error() const
{
    if (unended)
        return QStringLiteral("a card has no end");
    return contacts.isEmpty() ? QStringLiteral("no vCard in the file") : QString();
}

// Returns the contacts read even when there is an error. `error` may be null and is left untouched
// on success, so the caller clears it beforehand.
QList<ReadContact> contactsOf(const QString &text, QString *error)
{
    FileContacts file;
    for (const ContentLines::Object &card : ContentLines::objectsOfText(text, QStringLiteral("VCARD")))
        file.add(card);
    file.settleBirthdays();
    if (error && !file.error().isEmpty())
        *error = file.error();
    return file.contacts;
}

} // namespace ContactCards
