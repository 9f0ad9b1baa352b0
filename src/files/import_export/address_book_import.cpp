#include "files/import_export/address_book_import.h"

#include "addressbook/card_fields.h"
#include "addressbook/caller_groups.h"
#include "addressbook/vcard_codec.h"
#include "codecs/control_blanks.h"
#include "files/address_book_csv.h"
#include "files/import_export/card_files.h"
#include "files/import_export/import_files.h"
#include "files/import_export/vcard_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ImportExport {

void NamesOnOneLine(AddressBookEntry &c)
{
    c.Nome = ModuloConv::ControlsAsBlanks(c.Nome);
    c.Cognome = ModuloConv::ControlsAsBlanks(c.Cognome);
}

QList<int> preselectFields(const QStringList &titles, const QStringList &captions)
{
    QList<int> chosen;
    std::array<bool, MappedFieldCount> taken{};
    for (const QString &title : titles) {
        int candidate = -1;
        for (int k = 0; k < MappedFieldCount && k < captions.size(); ++k)
            if (!taken[k] && title.contains(captions[k]))
                candidate = k;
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
    for (int i = 0; i < ticked.size() && i < chosen.size(); ++i)
        if (ticked[i] && chosen[i] >= 0 && chosen[i] < MappedFieldCount)
            map[chosen[i]] = qint16(i);
    return map;
}

AddressBookEntry contactFromCsv(const QStringList &fields, const ColumnMap &map)
{
    AddressBookEntry c;
    QString *const targets[] = {&c.Cognome, &c.Nome,  &c.NumCasa, &c.NumLavoro, &c.NumCell, &c.NumFax, &c.Via,
                                &c.Citta,   &c.CAP,   &c.Stato,   &c.Ditta,     &c.Email,   &c.URL};
    for (int k = 0; k < MappedFieldCount; ++k) {
        const int m = map[k];
        if (m < 0 || m >= fields.size())
            continue;
        if (k < 13)
            *targets[k] = fields[m];
        else if (const std::optional<bool> vip = Modulo1::BooleanText(fields[m]))
            c.VIP = *vip;
    }
    NamesOnOneLine(c);
    return c;
}

void tellWhatTheModelKeepsNot(const AddressBookEntry &c, bool irmc, const QString &name, QStringList &skipped)
{
    if (irmc)
        return;
    if (!c.NumFax2.isEmpty())
        skipped.append(CardFields::notTakenNumber(name, c.NumFax2));
    if (!c.Email2.isEmpty())
        skipped.append(CardFields::notTakenEmail(name, c.Email2));
    if (!c.Compleanno.isEmpty() && c.Compleanno != u"0000-00-00")
        skipped.append(CardFields::notTakenBirthday(name, c.Compleanno));
}

namespace {

// The contact of one card of a file, and what of it is told.
void takeCard(const ForeignCard &card, const QString &path, bool irmc, ContactRows &out)
{
    const VCard::Parsed parsed = VCard::parse(card.card, 0);
    if (!card.ended || parsed.refused || !parsed.complete) {
        out.skipped.append(ImportFiles::noEndLine(path));
        return;
    }
    AddressBookEntry c = parsed.entry;
    c.Pos = 0;
    c.VCardHex.clear();
    QString name = Modulo1::DisplayNameOf(c);
    if (name.isEmpty())
        name = QFileInfo(path).fileName();
    // A group of contacts holds none of its own.
    if (card.group) {
        out.skipped.append(CardFields::groupPassedOver(name));
        return;
    }
    out.skipped.append(parsed.notTaken);
    if (!card.unplaced.isEmpty())
        out.skipped.append(CardFields::notTakenFields(name, card.unplaced));
    tellWhatTheModelKeepsNot(c, irmc, name, out.skipped);
    if (!card.yearlessBirthday.isEmpty())
        out.skipped.append(CardFields::notTakenYearlessBirthday(name, card.yearlessBirthday));
    for (const QString &charset : card.undecoded)
        out.skipped.append(CardFields::undecodedValue(name, charset));
    out.contacts.append(c);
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
        bool anyCard = false;
        const ImportFiles::CardFileReading file = ImportFiles::readCards(path, budget, [&](const ContentLines::Object &card) {
            anyCard = true;
            takeCard(normalisedCard(card), path, irmc, out);
            // A file of thousands of cards lets window messages run as a
            // folder of as many files does.
            if (++cards % 256 == 0)
                QCoreApplication::processEvents();
        });
        if (!file.ok) {
            // Nothing of a folder with a file that is no address book.
            out = ContactRows{};
            out.problem = file.problem;
            return out;
        }
        if (!anyCard)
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
    for (const AddressBookEntry &e : AddressBook)
        if (e.Nome == contact.Nome && e.Cognome == contact.Cognome)
            return true;
    return false;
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
        c.Gruppo = quint8(Modulo1::GroupIndexByName(c.NomeGruppo));
        c.Luid = QStringLiteral("IMPORTED.") + QString::number(position);
    } else {
        c.NumFax2.clear();
        c.Email2.clear();
        c.Compleanno.clear();
        c.NomeGruppo.clear();
        c.Gruppo = 0;
    }
    c.Pos = position;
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
