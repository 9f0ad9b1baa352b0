/*
 * Copies contacts between the address book table and an Outlook folder, in either direction.
 * GetOutlookRub first reads the folder into RubIndOl; SelSyncOl or SelSyncRI then tick the entries
 * whose name the other side lacks, and one of the two run methods copies what is ticked. The tick
 * lists are tied to their tables by index: SelOl to RubIndOl, where contacts start at 1, and SelRI
 * to AddressBook. A list and its ticks must therefore be resized together.
 */
#include "outlook/address_book_sync.h"

#include "addressbook/card_fields.h"
#include "addressbook/contact_editing.h"
#include "addressbook/caller_groups.h"
#include "addressbook/vcard_codec.h"
#include "addressbook/written_birthdays.h"
#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "files/fields_not_written.h"
#include "files/import_export/address_book_import.h"
#include "link/link_state.h"
#include "outlook/contact_cards.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_transfer.h"

#include <QUuid>

void AddressBookSync::reset()
{
    // Element 0 is a placeholder in both lists, so that contact j and its tick share the index j,
    // counted from 1.
    RubIndOl = {AddressBookEntry{}};
    SelOl = {false};
    SelRI = QList<bool>(AddressBook.size(), false);
    skipped.clear();
}

// Used twice for a contact: once with notes, to tell what will change, and once without, to make
// the record. Both go through the same steps, so the notes describe the record that is stored.
AddressBookEntry AddressBookSync::entryOf(const OutlookContact &c, QStringList *notes)
{
    AddressBookEntry e;
    e.Nome = c.FirstName;
    e.Cognome = c.LastName;
    e.Ditta = c.CompanyName;
    e.Citta = c.BusinessAddressCity;
    e.Stato = c.BusinessAddressCountry;
    e.CAP = c.BusinessAddressPostalCode;
    e.Via = c.BusinessAddressStreet;
    e.NumCasa = c.HomeTelephoneNumber;
    e.NumLavoro = c.BusinessTelephoneNumber;
    e.NumCell = c.MobileTelephoneNumber;
    e.NumFax = c.BusinessFaxNumber;
    e.URL = c.WebPage;
    e.Email = c.Email1Address;
    e.VIP = false;
    e.NumFax2 = c.HomeFaxNumber;
    e.Email2 = c.Email2Address;
    e.Compleanno = c.Birthday;
    const bool irmc = Modulo1::UsesIrMC();
    if (irmc) {
        e.NomeGruppo = c.User1.trimmed();
        e.Gruppo = quint8(Modulo1::GroupIndexByName(e.NomeGruppo));
    }
    const QString name = ContactCards::nameOf(c);
    QStringList notKept;
    ImportExport::keepWhatTheModelKeeps(e, irmc, name, notKept);
    // The record goes into the address book as it is: without what a slot
    // model's contact does not keep, told above.
    if (!irmc) {
        e.Email2.clear();
        e.Compleanno.clear();
    }
    const CardNumbers::Told numbers = CardNumbers::clean(e, true);
    if (notes) {
        // The numbers as they go to the phone: each change, and each number
        // no phone dials (left out).
        for (const QString &number : numbers.changes + numbers.refusals)
            notes->append(CardNumbers::line(name, number));
        notes->append(notKept);
    }
    return e;
}

// The reverse of entryOf. The second fax number, second address, group name and birthday are
// filled only for IrMC models and stay unset for the others.
OutlookContact AddressBookSync::contactOf(const AddressBookEntry &e)
{
    OutlookContact c;
    c.FirstName = e.Nome;
    c.LastName = e.Cognome;
    c.CompanyName = e.Ditta;
    c.BusinessAddressCity = e.Citta;
    c.BusinessAddressCountry = e.Stato;
    c.BusinessAddressPostalCode = e.CAP;
    c.BusinessAddressStreet = e.Via;
    c.HomeTelephoneNumber = e.NumCasa;
    c.BusinessTelephoneNumber = e.NumLavoro;
    c.MobileTelephoneNumber = e.NumCell;
    c.BusinessFaxNumber = e.NumFax;
    c.WebPage = e.URL;
    c.Email1Address = e.Email;
    if (Modulo1::UsesIrMC()) {
        c.HomeFaxNumber = e.NumFax2;
        c.Email2Address = e.Email2;
        c.User1 = e.NomeGruppo;
        // As the contact holds it, whatever its year; one that is no date
        // is named by the run (runToOutlook).
        if (const CardFields::WrittenBirthday birthday = CardFields::readHeldBirthday(e.Compleanno);
            birthday.kind == CardFields::WrittenBirthday::Kind::Date)
            c.Birthday = birthday.date;
    }
    return c;
}

int AddressBookSync::GetOutlookRub(const FolderReading::Progress &progress)
{
    const std::optional<OutlookFolder> folder = FolderReading::openToRead(OutlookFolderKind::Contacts, folderPath);
    // Leaves before the lists are touched, so a folder that cannot be opened keeps the contacts of
    // an earlier reading, although the result is 0.
    if (!folder)
        return 0;
    // What of a contact the model does not keep, and its numbers' changes
    // as they go to the phone (entryOf), named before anything is copied.
    const auto notKept = [](const OutlookContact &c) {
        QStringList notes;
        entryOf(c, &notes);
        return notes;
    };
    const QList<OutlookContact> contacts = FolderReading::contacts(*folder, progress, skipped, notKept);
    RubIndOl = {AddressBookEntry{}};
    for (const OutlookContact &c : contacts)
        RubIndOl.append(entryOf(c));
    // Sized after the list is filled, since SelSyncRI writes a tick for each contact by its index.
    SelOl = QList<bool>(RubIndOl.size(), false);
    return outlookCount();
}

// The bounds are tested first, so callers may pass an index that the table no longer has.
bool AddressBookSync::inUse(int index)
{
    return index >= 0 && index < AddressBook.size() && AddressBook.at(index).Pos >= 0;
}

bool AddressBookSync::StessoContatto(const AddressBookEntry &a, const AddressBookEntry &b) const
{
    return Modulo1::SameListedName(a, b, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// Prepares a copy towards Outlook. With A and B in the address book and only A in the folder, B is
// ticked. The Outlook ticks are cleared because they belong to the other direction.
bool AddressBookSync::SelSyncOl()
{
    SelOl.fill(false);
    for (qsizetype i = 0; i < SelRI.size(); ++i) {
        if (!inUse(int(i))) {
            SelRI[i] = false;
            continue;
        }
        bool found = false;
        for (int j = 1; j <= outlookCount() && !found; ++j)
            found = StessoContatto(AddressBook.at(i), RubIndOl.at(j));
        SelRI[i] = !found;
    }
    return true;
}

// The same search in the other direction. Contacts are compared with the address book only, not
// with each other, so two Outlook contacts of one name that the book lacks are both ticked.
bool AddressBookSync::SelSyncRI()
{
    SelRI.fill(false);
    for (int j = 1; j <= outlookCount(); ++j) {
        bool found = false;
        for (qsizetype i = 0; i < AddressBook.size() && !found; ++i)
            found = inUse(int(i)) && StessoContatto(AddressBook.at(i), RubIndOl.at(j));
        SelOl[j] = !found;
    }
    return true;
}

int AddressBookSync::addressBookInUse() const
{
    int count = 0;
    for (qsizetype i = 0; i < AddressBook.size(); ++i)
        count += inUse(int(i)) ? 1 : 0;
    return count;
}

int AddressBookSync::tickedAddressBook() const
{
    int count = 0;
    // Applies the same test as runToOutlook, so an entry ticked earlier but no longer in use is
    // neither counted nor copied.
    for (qsizetype i = 0; i < SelRI.size(); ++i)
        count += SelRI.at(i) && inUse(int(i)) ? 1 : 0;
    return count;
}

bool AddressBookSync::RubOlToRubInd(int j)
{
    if (j < 1 || j > outlookCount())
        return false;
    // The position is found before a row is appended, so a failure here leaves no empty element in
    // the table.
    const qint16 position = Modulo1::NextAddressBookIndex(0);
    if (position <= 0)
        return false;
    const int index = AddressBookTable::append();
    AddressBookEntry entry = RubIndOl.at(j);
    entry.Pos = position;
    AddressBook[index] = entry;
    // BuildVCard is given an index and not the entry, so the entry must already be in the table
    // when the card is built.
    AddressBook[index].VCardHex = Modulo1::TextToHex(Modulo1::BuildVCard(qint16(index)));
    return true;
}

bool AddressBookSync::RubIndToRubOl(int i, OutlookFolder &folder)
{
    if (!inUse(i))
        return false;
    // The item and the card inside it get the same identifier. It is new on each call, so copying
    // an entry again is no update of the earlier item.
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return folder.addItem(uid, ContactCards::cardOf(contactOf(AddressBook.at(i)), uid), nullptr);
}

SyncOutcome AddressBookSync::runToOutlook(const FolderReading::Progress &progress)
{
    // Collects only the entries that were really added, so the notice about birthdays does not
    // name one that failed to reach the folder.
    QList<int> written;
    SyncOutcome outcome = FolderReading::addTicked(
        OutlookFolderKind::Contacts, 0, int(SelRI.size()) - 1, [this](int i) { return SelRI.at(i) && inUse(i); },
        [this, &written](int i, OutlookFolder &folder) {
            const bool added = RubIndToRubOl(i, folder);
            if (added)
                written << i;
            return added;
        },
        progress);
    // A birthday that is no date, which a desktop contact cannot hold, is named.
    if (Modulo1::UsesIrMC())
        outcome.notWritten = FieldsNotWritten::notice(
            FieldsNotWritten::lines(written, {FieldsNotWritten::Field::UndatedBirthday}, true));
    return outcome;
}

SyncOutcome AddressBookSync::runToAddressBook(const FolderReading::Progress &progress)
{
    SyncOutcome outcome;
    // The table's size includes one element that takes no room, hence the subtraction: with a size
    // of 11, ten places are used.
    const int free = AddressBookCapacity - int(AddressBook.size() - 1);
    const int ticked = tickedOutlook();
    // It is all or nothing: with 3 places free and 5 ticked, the message reports 2 too many and no
    // contact is copied.
    if (free < ticked) {
        SyncMessages::showNoRoom(200, ticked - free, 201);
        outcome.kind = SyncOutcome::NoRoom;
        return outcome;
    }
    int done = 0;
    for (int j = 1; j <= outlookCount(); ++j) {
        // value gives false for an index beyond the end of the ticks, where a plain index would be
        // out of range.
        if (!SelOl.value(j))
            continue;
        if (RubOlToRubInd(j))
            ++outcome.copied;
        else
            ++outcome.failed;
        if (progress)
            progress(++done, ticked);
    }
    // The phone is written once, after the loop, and not for each contact. Without a connection
    // the new entries stay in the table and no transfer is started.
    if (Connected)
        Modulo1::TransferPhonebook(MaskAddressBook, true);
    return outcome;
}
