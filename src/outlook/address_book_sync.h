#pragma once
// The address-book synchronisation with the desktop contacts folder: its
// working tables, the reading of the folder, the name matching, the default
// ticks of each direction, the copy of one contact either way and the run.
//
// Nothing is updated or deleted on either side: a contact the other side
// already has (same first and last name) starts unticked, every other one
// ticked, and the ticked ones are added as new. Address-book records whose
// Pos is -1 (the placeholder, deleted contacts) take no part.
//
// Field mapping (both directions): Nome FirstName, Cognome LastName, Ditta
// CompanyName, Citta/Stato/CAP/Via the business address, NumCasa home,
// NumLavoro business, NumCell mobile, NumFax business fax, URL WebPage,
// Email Email1Address; on the IrMC models also NumFax2 home fax, Email2
// Email2Address, NomeGruppo User1 (read trimmed, and its group index by
// name, 99 when no group bears it) and Compleanno Birthday. VIP, Luid and
// Pos are not exchanged. On the slot models what the desktop contact holds
// of the home fax, the second e-mail address and the birthday is named.

#include "addressbook/address_book.h"
#include "addressbook/card_numbers.h"
#include "outlook/folder_reading.h"
#include "outlook/sync_outcome.h"

#include <QList>

class AddressBookSync
{
public:
    // Index 0 of RubIndOl and SelOl is never an entry.
    QList<AddressBookEntry> RubIndOl{AddressBookEntry{}};
    QList<bool> SelOl{false};
    QList<bool> SelRI;
    // The case option: names compared in upper case.
    bool caseInsensitive = false;
    // Files of the folder passed over by the last read, and the folder read.
    QList<SkippedItem> skipped;
    QString folderPath;

    // The tables as the window's load makes them: the desktop side empty,
    // one unticked address-book entry per AddressBook element.
    void reset();
    // Reads the desktop contacts into RubIndOl (SelOl all clear). Returns
    // the number of contacts read; 0 when the folder cannot be opened.
    int GetOutlookRub(const FolderReading::Progress &progress = {});
    int outlookCount() const { return int(RubIndOl.size()) - 1; }

    // An AddressBook record takes part in the synchronisation.
    static bool inUse(int index);
    // Two records are one contact when they are listed under one name
    // (Modulo1::SameListedName), in the case sensitivity chosen.
    bool StessoContatto(const AddressBookEntry &a, const AddressBookEntry &b) const;
    bool SelSyncOl();
    bool SelSyncRI();
    int addressBookInUse() const;
    int tickedOutlook() const { return SyncMessages::tickCount(SelOl); }
    int tickedAddressBook() const;

    // One Outlook contact appended to AddressBook with the next free position.
    bool RubOlToRubInd(int j);
    // One address-book record as a new contact file of `folder`.
    bool RubIndToRubOl(int i, OutlookFolder &folder);

    // The runs. `progress` gets (done, ticked) after each copy.
    SyncOutcome runToOutlook(const FolderReading::Progress &progress = {});
    SyncOutcome runToAddressBook(const FolderReading::Progress &progress = {});

    // The record of a contact file and the contact of a record, by the
    // mapping. The record keeps what the model's contacts keep, as an
    // import keeps it (ImportExport::keepWhatTheModelKeeps: on the slot
    // models a home fax takes the fax field when it is free), and its
    // numbers are as they go to the phone (CardNumbers): one no phone
    // dials is left out. What is not kept, what changed and what was left
    // out goes into `notes`, by the contact's name.
    static AddressBookEntry entryOf(const OutlookContact &contact, QStringList *notes = nullptr);
    static OutlookContact contactOf(const AddressBookEntry &entry);
};
