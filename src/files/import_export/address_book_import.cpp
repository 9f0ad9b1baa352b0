#include "files/import_export/address_book_import.h"

#include "addressbook/card_fields.h"
#include "addressbook/caller_groups.h"
#include "addressbook/contact_editing.h"
#include "addressbook/vcard_codec.h"
#include "addressbook/written_birthdays.h"
#include "codecs/control_blanks.h"
#include "core/string_table.h"
#include "files/address_book_csv.h"
#include "files/csv_records.h"
#include "files/import_export/card_files.h"
#include "files/import_export/import_files.h"
#include "files/import_export/vcard_folder.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/same_line.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace ImportExport {

namespace {

// "%1: %2 “%3” was not taken: the contact keeps one."
constexpr int SecondValueNotTakenText = 289;
// "%1: not taken, their columns were not ticked: %2"
constexpr int NotTickedText = 1500;
// "%1: the e-mail address %2 was not taken: no field was chosen for its column “%3”."
constexpr int UnmappedEmailText = 1280;
// "Fax" and "VIP", as the lists name the fields.
constexpr int FaxCaption = 137;
constexpr int VipCaption = 145;

// The fields of the column map that hold a number (and the kind of each),
// an address, the e-mail address and the VIP mark.
constexpr int FirstNumberField = 2, LastNumberField = 5, FirstAddressField = 6, LastAddressField = 9;
constexpr int MappedEmailField = 11, MappedVipField = 13;

bool isMappedNumberField(int field)
{
    return field >= FirstNumberField && field <= LastNumberField;
}

CardFields::NumberKind kindOfMappedField(int field)
{
    switch (field) {
    case 2: return CardFields::NumberKind::Home;
    case 3: return CardFields::NumberKind::Work;
    case 4: return CardFields::NumberKind::Cell;
    default: return CardFields::NumberKind::Fax;
    }
}

// The address the map gives, of its column of field `field`, -1 for none.
int addressOfField(const ContactCsvLayout &layout, const QList<int> &columnFields, int field)
{
    for (int i = 0; i < columnFields.size(); ++i)
        if (columnFields[i] == field && layout.columns.value(i).address >= 0)
            return layout.columns[i].address;
    return -1;
}

// The region of the address the map gives with its city, its further street
// lines with its street, as a card's address keeps them ("Milano, MI"): of
// the address of the city's and the street's column, else of the first
// address the map gives.
void takeAddressParts(AddressBookEntry &c, const CsvMapping &mapping, const QStringList &fields)
{
    const int first = mapping.mappedAddresses.first();
    const int city = mapping.cityAddress >= 0 ? mapping.cityAddress : first;
    const int street = mapping.streetAddress >= 0 ? mapping.streetAddress : first;
    c.Citta = joinedByComma(c.Citta, regionOfRow(mapping.layout, fields, city));
    c.Via = joinedByComma(c.Via, streetMoreOfRow(mapping.layout, fields, street));
}

} // namespace

PlacedNumbers placeContactNumbers(QList<FoundNumber> found, AddressBookEntry &c)
{
    std::stable_partition(found.begin(), found.end(),
                          [](const FoundNumber &n) { return n.kind != CardFields::NumberKind::Voice; });
    CardFields::NumberPlacer numbers({&c.NumCasa, &c.NumLavoro, &c.NumCell, &c.NumFax, &c.NumFax2});
    // A text no phone dials rings no line: placed, and refused with its
    // reason when the contact goes to the phone.
    PlacedNumbers out;
    for (const FoundNumber &n : std::as_const(found))
        if (out.lines.take(n.number))
            numbers.add(n.kind, n.number, n.label);
    out.lost = numbers.finish();
    out.pagers = numbers.pagers();
    out.moves = numbers.moves();
    return out;
}

void NamesOnOneLine(AddressBookEntry &c)
{
    c.Nome = ModuloConv::ControlsAsBlanks(c.Nome);
    c.Cognome = ModuloConv::ControlsAsBlanks(c.Cognome);
}

QList<int> preselectFields(const QStringList &titles, const QStringList &captions, const ContactCsvLayout &layout)
{
    QList<int> chosen;
    std::array<bool, OfferedFieldCount> taken{};
    if (layout.contactProgram) {
        for (const CsvColumn &column : layout.columns) {
            // (A phone column of no kind: "Tel.", its numbers placed as a
            // number of no kind is.)
            int field = fieldOfColumn(column);
            // A text field takes one column; numbers, e-mail addresses and
            // the parts of a birthday take each of theirs.
            if (field >= 0 && !isMappedNumberField(field) && field != MappedEmailField && field != BirthdayField && taken[field])
                field = -1;
            if (field >= 0)
                taken[field] = true;
            chosen.append(field);
        }
        return chosen;
    }
    for (int i = 0; i < titles.size(); ++i) {
        const QString &title = titles[i];
        int candidate = -1;
        for (int k = 0; k < OfferedFieldCount && k < captions.size(); ++k)
            if (!taken[k] && title.contains(captions[k]))
                candidate = k;
        const CsvColumn column = layout.columns.value(i);
        if (candidate < 0 && isPhoneOfNoKind(column)) {
            // Every phone column of no kind: "Tel.", its numbers placed as
            // a number of no kind is, whichever column took the field.
            chosen.append(FirstNumberField);
            continue;
        }
        // A column no caption names that is of a kind (a number's, a
        // birthday's): the field of its kind, while it is free.
        if (candidate < 0 && (column.role == CsvRole::Phone || column.role == CsvRole::Birthday)) {
            const int own = fieldOfColumn(column);
            if (own >= 0 && !taken[own])
                candidate = own;
        }
        if (candidate >= 0)
            taken[candidate] = true;
        chosen.append(candidate);
    }
    return chosen;
}

ColumnMap columnMapOf(const QList<bool> &ticked, const QList<int> &chosen)
{
    ColumnMap map;
    map.fill(-1);
    const QList<int> fields = columnFieldsOf(ticked, chosen);
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i] >= 0 && fields[i] < MappedFieldCount)
            map[fields[i]] = qint16(i);
    return map;
}

QList<int> columnFieldsOf(const QList<bool> &ticked, const QList<int> &chosen)
{
    QList<int> fields;
    for (int i = 0; i < ticked.size() && i < chosen.size(); ++i)
        fields.append(ticked[i] && chosen[i] >= 0 && chosen[i] < OfferedFieldCount ? chosen[i] : -1);
    return fields;
}

AddressBookEntry contactFromCsv(const QStringList &fields, const ColumnMap &map)
{
    QList<int> columnFields;
    for (int k = 0; k < MappedFieldCount; ++k) {
        if (map[k] < 0)
            continue;
        while (columnFields.size() <= map[k])
            columnFields.append(-1);
        columnFields[map[k]] = k;
    }
    return contactFromCsv(fields, columnFields, ContactCsvLayout{}, nullptr);
}

CsvMapping csvMapping(const QList<int> &columnFields, const ContactCsvLayout &layout)
{
    CsvMapping m;
    m.columnFields = columnFields;
    m.layout = layout;
    m.map = columnMapOf(QList<bool>(columnFields.size(), true), columnFields);
    for (int i = 0; i < columnFields.size(); ++i)
        if (columnFields[i] >= FirstAddressField && columnFields[i] <= LastAddressField && layout.columns.value(i).address >= 0)
            m.mappedAddresses.append(layout.columns[i].address);
    m.streetAddress = addressOfField(layout, columnFields, FirstAddressField);
    m.cityAddress = addressOfField(layout, columnFields, FirstAddressField + 1);
    for (int i = 0; i < columnFields.size(); ++i)
        m.ownKinds.append(ownKindOfColumn(layout, i));
    return m;
}

AddressBookEntry contactFromCsv(const QStringList &fields, const QList<int> &columnFields,
                                const ContactCsvLayout &layout, QStringList *notTaken, QStringList *details)
{
    return contactFromCsv(fields, csvMapping(columnFields, layout), notTaken, details);
}

AddressBookEntry contactFromCsv(const QStringList &fields, const CsvMapping &mapping, QStringList *notTaken,
                                QStringList *details)
{
    const QList<int> &columnFields = mapping.columnFields;
    const ContactCsvLayout &layout = mapping.layout;
    AddressBookEntry c;
    // What was not taken, told once the names are known.
    enum class LostKind { Text, Pager, Email, UnmappedEmail, Address };
    struct Lost {
        LostKind kind;
        int field;  // a text field's number; the column of an unmapped e-mail address
        QString value;
    };
    QList<Lost> lost;
    // Text fields and VIP: the column the map gives (the later of two).
    QString *const texts[] = {&c.Cognome, &c.Nome, nullptr, nullptr, nullptr, nullptr, &c.Via,
                              &c.Citta,   &c.CAP,  &c.Stato, &c.Ditta, nullptr, &c.URL};
    for (int k = 0; k < MappedFieldCount; ++k) {
        const int m = mapping.map[k];
        if (m < 0 || m >= fields.size() || isMappedNumberField(k) || k == MappedEmailField)
            continue;
        if (k == MappedVipField) {
            if (const std::optional<bool> vip = Modulo1::BooleanText(fields[m]))
                c.VIP = *vip;
            continue;
        }
        // A list's first value goes to the field.
        const QStringList values = listedValues(fields[m]);
        *texts[k] = values.size() > 1 ? values.first() : fields[m];
        for (qsizetype v = 1; v < values.size(); ++v)
            lost.append({LostKind::Text, k, values[v]});
    }
    // A contact program's row without a given or a family name is named by
    // its full name (Google's "Name", Thunderbird's "Display Name"), which
    // has no field of its own, unless that is only its company's: as a card
    // named by FN alone.
    if (layout.contactProgram && c.Cognome.trimmed().isEmpty() && c.Nome.trimmed().isEmpty()) {
        for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
            const QString full = fields[i].trimmed();
            if (layout.columns[i].role == CsvRole::FullName && !full.isEmpty() && full != c.Ditta.trimmed()) {
                c.Cognome = full;
                break;
            }
        }
    }
    // A contact program's file: when the address the map gives is empty in
    // this row, the row's first other address takes its place (Outlook's
    // company with a business address only); any further one, and every
    // one when the map gives no address, is told.
    if (layout.contactProgram) {
        const QList<int> &mapped = mapping.mappedAddresses;
        QList<CardFields::Address> others = addressesOfRow(layout, fields, mapped);
        if (!mapped.isEmpty() && !others.isEmpty() && c.Via.isEmpty() && c.Citta.isEmpty() && c.CAP.isEmpty() && c.Stato.isEmpty()) {
            const CardFields::Address first = others.takeFirst();
            c.Via = first.street;
            c.Citta = first.city;
            c.CAP = first.postcode;
            c.Stato = first.country;
        } else if (!mapped.isEmpty()) {
            takeAddressParts(c, mapping, fields);
        }
        for (const CardFields::Address &other : std::as_const(others))
            lost.append({LostKind::Address, -1, other.text()});
    }
    // The birthday the mapping gives, the department with the company, and
    // what the mapping gives no field (the note, the job title, the
    // nickname, every other column of a value), named below.
    const CsvBirthday birthday = birthdayOfRow(layout, fields, columnFields);
    c.Compleanno = birthday.read.date;
    if (layout.contactProgram) {
        if (const QString department = departmentOfRow(layout, fields); !department.isEmpty())
            c.Ditta = c.Ditta.trimmed().isEmpty() ? department : c.Ditta + u';' + department;
    }
    UnplacedOfRow unplaced = unplacedOfRow(layout, fields, columnFields);
    // Numbers and e-mail addresses: every column that feeds one; the
    // numbers of the phone columns left unticked, to tell.
    QList<FoundNumber> found;
    // Title and value of each, in pairs.
    QStringList unticked;
    QStringList emails;
    QSet<QString> emailsSeen;
    for (int i = 0; i < columnFields.size() && i < fields.size(); ++i) {
        const int field = columnFields[i];
        const CsvColumn column = layout.columns.value(i);
        // The kind the type beside the column gives, if any.
        const std::optional<CardFields::NumberKind> typed =
            column.typeColumn >= 0 ? kindOfType(fields.value(column.typeColumn)) : std::nullopt;
        if (isMappedNumberField(field)) {
            // The kind of the field the column feeds, unless the type beside
            // it says; a type of a kind no field is for ("Main", "Google
            // Voice", "Ufficio Roma") is told with where its number went.
            // A phone column of no kind that feeds "Tel." gives numbers of
            // no kind, each told by its title ("Haupttelefon") where it went.
            const bool ofNoKind = field == FirstNumberField && isPhoneOfNoKind(column);
            const CardFields::NumberKind kind =
                typed.value_or(ofNoKind ? CardFields::NumberKind::Voice : kindOfMappedField(field));
            const QString label = typed == CardFields::NumberKind::Voice ? typeShown(fields.value(column.typeColumn))
                                : ofNoKind                               ? mapping.ownKinds.value(i)
                                                                         : QString();
            for (const QString &number : listedValues(fields[i]))
                found.append({kind, number, label});
        } else if (field == MappedEmailField) {
            for (const QString &email : listedValues(fields[i]))
                if (!emailsSeen.contains(email)) {
                    emailsSeen.insert(email);
                    emails.append(email);
                }
        } else if (field < 0 && (column.role == CsvRole::Phone || column.role == CsvRole::Email)) {
            // A number or e-mail column that feeds no field (none was
            // chosen for it): a number told by its column as not ticked,
            // once the numbers placed are known, an e-mail address with its
            // column, as given no field.
            const bool pager = typed.value_or(column.kind) == CardFields::NumberKind::Pager;
            for (const QString &left : listedValues(fields[i])) {
                if (column.role == CsvRole::Email)
                    lost.append({LostKind::UnmappedEmail, i, left.trimmed()});
                else if (pager)
                    lost.append({LostKind::Pager, -1, left.trimmed()});
                else if (!left.trimmed().isEmpty())
                    unticked << column.title << left;
            }
        }
    }
    // ("Primary Phone" beside "Mobile Phone", in any notation that dials
    // the same, is placed once.)
    PlacedNumbers numbers = placeContactNumbers(std::move(found), c);
    // A number of an unticked column is told unless its line is placed
    // already (Outlook's "Primary Phone" beside its "Mobile Phone").
    for (qsizetype u = 0; u + 1 < unticked.size(); u += 2)
        if (numbers.lines.take(unticked.at(u + 1)))
            unplaced.notTicked << unticked.at(u) + QStringLiteral(": ") + CardFields::shortValue(unticked.at(u + 1));
    // (Told in their place among what was not taken.)
    const qsizetype numbersAt = lost.size();
    for (const QString &pager : numbers.pagers)
        lost.append({LostKind::Pager, -1, pager});
    for (qsizetype e = 0; e < emails.size(); ++e) {
        if (e == 0)
            c.Email = emails[e];
        else if (e == 1)
            c.Email2 = emails[e];
        else
            lost.append({LostKind::Email, -1, emails[e]});
    }
    NamesOnOneLine(c);
    if (notTaken) {
        const QString name = Modulo1::DisplayNameOf(c);
        for (qsizetype i = 0; i <= lost.size(); ++i) {
            if (i == numbersAt)
                notTaken->append(CardFields::notTakenNumbers(name, numbers.lost, details));
            if (i == lost.size())
                break;
            const Lost &l = lost.at(i);
            switch (l.kind) {
            case LostKind::Pager: notTaken->append(CardFields::notTakenPager(name, l.value)); break;
            case LostKind::Email: notTaken->append(CardFields::notTakenEmail(name, l.value)); break;
            case LostKind::UnmappedEmail:
                notTaken->append(Txt(UnmappedEmailText).arg(name, l.value, layout.columns.value(l.field).title));
                break;
            case LostKind::Address: notTaken->append(CardFields::notTakenAddress(name, l.value)); break;
            case LostKind::Text:
                notTaken->append(Txt(SecondValueNotTakenText).arg(name, Txt(FirstFieldCaption + l.field), l.value));
                break;
            }
        }
        // A number stored in the field of another kind (a second mobile
        // number) is told where it went, as a card's is.
        for (const CardFields::NumberMove &move : numbers.moves)
            notTaken->append(CardFields::storedAsAnotherKind(name, move));
        if (const QString told = CardFields::birthdayNotTaken(name, birthday.written, birthday.read, layout.file);
            !told.isEmpty())
            notTaken->append(told);
        if (!unplaced.noField.isEmpty())
            notTaken->append(CardFields::notTakenFields(name, unplaced.noField));
        if (!unplaced.notTicked.isEmpty())
            notTaken->append(notTickedColumns(name, unplaced.notTicked));
    }
    return c;
}

ContactRows csvContacts(CsvTable table, const QList<int> &columnFields, bool irmc)
{
    ContactRows out;
    out.ok = true;
    out.skipped = std::move(table.notes);
    // The birthdays in the order of the columns the mapping gave them.
    ContactCsvLayout layout = std::move(table.layout);
    decideDateOrder(layout, table.rows, columnFields);
    const CsvMapping mapping = csvMapping(columnFields, layout);
    out.contacts.reserve(table.rows.size());
    for (QStringList &fields : table.rows) {
        const qsizetype told = out.skipped.size();
        AddressBookEntry c = contactFromCsv(fields, mapping, &out.skipped, &out.details);
        // (A row is let go once its contact is made: the file's rows and
        // their contacts are not held whole side by side.)
        fields = QStringList();
        keepWhatTheModelKeeps(c, irmc, Modulo1::DisplayNameOf(c), out.skipped);
        addContact(out, std::move(c), told);
    }
    return out;
}

QString notTickedColumns(const QString &contact, const QStringList &namesAndValues)
{
    return Txt(NotTickedText).arg(contact, namesAndValues.join(QStringLiteral("; ")));
}

QStringList offeredFieldCaptions()
{
    QStringList captions;
    for (int k = 0; k < MappedFieldCount; ++k)
        captions << Txt(FirstFieldCaption + k);
    captions << Txt(BirthdayCaption);
    return captions;
}

bool holdsNothing(const AddressBookEntry &c)
{
    const QString *const texts[] = {&c.Cognome, &c.Nome,   &c.NumCasa, &c.NumLavoro, &c.NumCell, &c.NumFax,
                                    &c.NumFax2, &c.Via,    &c.Citta,   &c.CAP,       &c.Stato,   &c.Ditta,
                                    &c.Email,   &c.Email2, &c.URL};
    return std::all_of(std::begin(texts), std::end(texts), [](const QString *t) { return Csv::isBlank(*t); })
        && (c.Compleanno.isEmpty() || c.Compleanno == u"0000-00-00") && !c.VIP;
}

void addContact(ContactRows &rows, AddressBookEntry contact, qsizetype toldBefore)
{
    if (!holdsNothing(contact) || rows.skipped.size() != toldBefore)
        rows.contacts.append(std::move(contact));
}

void keepWhatTheModelKeeps(AddressBookEntry &c, bool irmc, const QString &name, QStringList &skipped)
{
    if (irmc) {
        // The contacts of these models are in caller groups, and have no VIP mark.
        if (c.VIP)
            skipped.append(CardFields::notTakenFields(name, {Txt(VipCaption)}));
        c.VIP = false;
        return;
    }
    if (!c.NumFax2.isEmpty()) {
        // The contact has one fax field: a home fax (or a second fax the
        // reader stored there) takes it when it is free, else it is not
        // taken at all: told once, as not taken.
        skipped.removeAll(CardFields::storedAsAnotherKind(name, {c.NumFax2, Txt(FaxCaption), Txt(FaxCaption) + QStringLiteral(" (2)")}));
        if (c.NumFax.trimmed().isEmpty())
            c.NumFax = c.NumFax2;
        else
            skipped.append(CardFields::notTakenNumber(name, c.NumFax2, CardFields::fieldCaptionsFor(CardFields::NumberKind::Fax, false)));
        c.NumFax2.clear();
    }
    if (!c.Email2.isEmpty())
        skipped.append(CardFields::notTakenEmail(name, c.Email2));
    if (!c.Compleanno.isEmpty() && c.Compleanno != u"0000-00-00")
        skipped.append(CardFields::notTakenBirthday(name, c.Compleanno));
}

namespace {

// The contact of one card of a file (the `ordinal`th, from 1), and what of
// it is told. The card is read whole, however many lines it has: what finds
// no field is named. A birthday either order of day and month reads is
// read in `order`, the one its file's birthdays settle.
void takeCard(ForeignCard card, CardFields::DayMonthOrder order, const QString &path, int ordinal, bool irmc, ContactRows &out)
{
    const qsizetype told = out.skipped.size();
    const VCard::Parsed parsed = VCard::parse(card.card, 0, VCard::CardBounds::whole());
    AddressBookEntry c = parsed.entry;
    if (!card.yearlessBirthday.isEmpty()
        && CardFields::readBirthday(card.yearlessBirthday).kind == CardFields::WrittenBirthday::Kind::EitherOrder) {
        if (const CardFields::WrittenBirthday read = CardFields::readBirthday(card.yearlessBirthday, order);
            read.kind == CardFields::WrittenBirthday::Kind::Date) {
            c.Compleanno = read.date;
            card.yearlessBirthday.clear();
        }
    }
    c.Pos = 0;
    c.VCardHex.clear();
    if (!card.ended || !parsed.complete) {
        out.skipped.append(ImportFiles::noEndLineInCard(ImportFiles::cardName(Modulo1::DisplayNameOf(c), ordinal), path));
        return;
    }
    QString name = Modulo1::DisplayNameOf(c);
    if (name.isEmpty())
        name = QFileInfo(path).fileName();
    // A group of contacts holds none of its own.
    if (card.group) {
        out.skipped.append(CardFields::groupPassedOver(name));
        return;
    }
    out.skipped.append(parsed.notTaken);
    out.details.append(parsed.notTakenDetails);
    // The VIP mark no contact of the IrMC models keeps, named with the rest.
    QStringList unplaced = card.unplaced;
    if (irmc && c.VIP) {
        unplaced << Txt(VipCaption);
        c.VIP = false;
    }
    if (!unplaced.isEmpty())
        out.skipped.append(CardFields::notTakenFields(name, unplaced));
    keepWhatTheModelKeeps(c, irmc, name, out.skipped);
    if (!card.yearlessBirthday.isEmpty())
        out.skipped.append(CardFields::birthdayNotTaken(name, card.yearlessBirthday, QFileInfo(path).fileName()));
    for (const QString &charset : card.undecoded)
        out.skipped.append(CardFields::undecodedValue(name, charset));
    addContact(out, std::move(c), told);
}

} // namespace

ContactRows readAddressBookVCardFolder(const QString &folder, bool irmc)
{
    ContactRows out;
    if (!QFileInfo::exists(folder)) {
        out.problem = ImportFiles::noSuchFileOrFolder(folder);
        return out;
    }
    ImportFiles::CardBudget budget;
    int photos = 0;
    qint64 cards = 0;
    for (const QString &path : vCardFilesOf(folder)) {
        // The file's cards first: the order of day and month of its
        // birthdays is the file's (a "13/05/1981" of one card says how the
        // "04/05/1980" of another is read).
        QList<QPair<ForeignCard, int>> read;
        CardFields::OrderOfDates dates;
        const ImportFiles::CardFileReading file = ImportFiles::readCards(path, budget, [&](const ContentLines::Object &card, int ordinal) {
            const auto birthday = std::find_if(card.lines.cbegin(), card.lines.cend(),
                                               [](const ContentLines::Line &l) { return l.name == u"BDAY"; });
            if (birthday != card.lines.cend())
                dates.see(birthday->value);
            read.append({normalisedCard(card), ordinal});
        });
        if (!file.ok) {
            // Nothing of a folder with a file that is no address book.
            out = ContactRows{};
            out.problem = file.problem;
            return out;
        }
        const CardFields::DayMonthOrder order = dates.order();
        for (const auto &[card, ordinal] : std::as_const(read)) {
            takeCard(card, order, path, ordinal, irmc, out);
            // A file of thousands of cards lets window messages run as a
            // folder of as many files does.
            if (++cards % 256 == 0)
                QCoreApplication::processEvents();
        }
        out.skipped.append(file.notRead);
        if (read.isEmpty() && file.notRead.isEmpty())
            out.skipped.append(ImportFiles::noEndLine(path));
        photos += file.photos;
        QCoreApplication::processEvents();
    }
    // Named once, before what each contact lacks.
    if (photos > 0)
        out.skipped.prepend(ImportFiles::photosNotTaken(photos));
    out.ok = true;
    return out;
}

bool namesAlreadyThere(const AddressBookEntry &contact)
{
    return Modulo1::ContactWithListedName(contact) >= 0;
}

bool AggiungiNum(const AddressBookEntry &contact, qint16 &lastPosition, bool irmc)
{
    const qint16 position = Modulo1::NextAddressBookIndex(lastPosition);
    lastPosition = position;
    if (position <= 0)
        return false;
    // The columns of the list and, on the IrMC models, the birthday; no
    // card, no identity of another phone.
    AddressBookEntry c = contact;
    c.Luid.clear();
    c.GruppoZero = false;
    c.VCardHex.clear();
    if (irmc) {
        c.VIP = false;
        // A contact that names no group (every contact of another program)
        // is in no group, which the phone's card names as group 0's name.
        c.Gruppo = quint8(Modulo1::GroupOfNamed(c.NomeGruppo));
        if (c.NomeGruppo.trimmed().isEmpty())
            c.NomeGruppo = CallerGroups[0].Nome;
        c.Luid = QStringLiteral("IMPORTED.") + QString::number(position);
    } else {
        c.NumFax2.clear();
        c.Email2.clear();
        c.Compleanno.clear();
        c.NomeGruppo.clear();
        c.Gruppo = 0;
    }
    c.Pos = position;
    // The user's only copy until it is put into the phone.
    c.NotOnPhone = true;
    AddressBook.append(c);
    return true;
}

AddressBookImportResult importIntoAddressBook(const QList<AddressBookEntry> &ticked, bool irmc,
                                              const std::function<void(int)> &progress)
{
    AddressBookImportResult result;
    qint16 last = 0;
    for (const AddressBookEntry &c : ticked) {
        if (!AggiungiNum(c, last, irmc)) {
            result.full = true;
            break;
        }
        ++result.imported;
        if (progress)
            progress(result.imported);
    }
    // The normal end marks the table as the address book in use; so does an
    // early stop once something was added, or the next display read from
    // the phone would drop what was just imported.
    if (!result.full || result.imported > 0)
        AddressBookLoaded = true;
    return result;
}

} // namespace ImportExport
