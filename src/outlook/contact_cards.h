#pragma once
// A desktop contact as one vCard 3.0 file of a vdir folder, and back.
//
// Written: VERSION 3.0, UID, FN, N, and one line per property that is set:
//   CompanyName              ORG
//   BusinessAddress*         ADR;TYPE=WORK:;;street;city;;postcode;country
//   HomeTelephoneNumber      TEL;TYPE=HOME,VOICE
//   BusinessTelephoneNumber  TEL;TYPE=WORK,VOICE
//   MobileTelephoneNumber    TEL;TYPE=CELL,VOICE
//   BusinessFaxNumber        TEL;TYPE=WORK,FAX
//   HomeFaxNumber            TEL;TYPE=HOME,FAX
//   Email1Address            EMAIL;TYPE=INTERNET,PREF
//   Email2Address            EMAIL;TYPE=INTERNET
//   WebPage                  URL
//   User1                    CATEGORIES
//   Birthday                 BDAY (yyyy-mm-dd)
// FN is FullName when set, else first and last name, else the company,
// else the first number (khard and the servers want a FN).
//
// Read: every card of the file, vCard 2.1, 3.0 or 4.0, each one contact,
// its values decoded and unescaped by its own version; the company is the
// organisation with its units ("Acme;Sales"), a tel: URI gives its
// number. The business address is the ADR typed WORK, else the first one,
// by its seven components; a number lands as addressbook/card_fields.h
// says (its own field, else the first free one); the PREF e-mail first,
// then the others in file order. A card whose N gives no name is named by
// its FN (unless that is only its company or number, as the writer makes
// it for a contact without a name); one without FN has the full name its
// N gives ("Anna Rossi"). What finds no property (numbers, addresses,
// e-mail addresses, a pager number, which no property takes, a birthday
// without its year, the title, nickname, note and web addresses after the
// first, the categories after the first, and every other property with a
// value, as the vCard imports name it: Apple's related names and dates
// with their labels, IMPP, X-SOCIALPROFILE ...; never the card's
// bookkeeping), a number stored as another kind than its own (a second
// mobile number, a "Google Voice" number), and a value whose character set
// cannot be read, is told by the contact's name (notTaken).

#include "addressbook/written_birthdays.h"
#include "codecs/content_lines.h"
#include "outlook/outlook_items.h"

#include <QList>
#include <QStringList>


namespace ContactCards {

struct ReadContact
{
    OutlookContact contact;
    QStringList notTaken;  // in the language in use, one line each
    // A group of contacts (KIND:group, Apple's X-ADDRESSBOOKSERVER-KIND):
    // no contact; notTaken says it was passed over.
    bool group = false;
};

QString cardOf(const OutlookContact &contact, const QString &uid);
// The name by which a contact is told: its full name, else its names,
// else its company.
QString nameOf(const OutlookContact &contact);
// The contacts of one file's cards, as they come, in their order.
struct FileContacts
{
    QList<ReadContact> contacts;
    bool unended = false;  // a card had no end, and gave no contact

    void add(const ContentLines::Object &card);
    // Once every card was added: the birthdays either order of day and
    // month reads ("04/05/1980") read in the order the file's dates settle
    // ("13/05/1981" of another card says day first), no longer told.
    void settleBirthdays();
    // Why the file holds no card, or a card without an end; empty when
    // every card gave a contact.
    QString error() const;

private:
    CardFields::OrderOfDates dates_;
    struct Undecided {
        qsizetype contact;
        QString written;
    };
    QList<Undecided> undecided_;
};
// The contacts of a file's cards (FileContacts); why in `error`.
QList<ReadContact> contactsOf(const QString &text, QString *error = nullptr);

} // namespace ContactCards
