#pragma once
// The contacts the CSV exports of other programs in the test corpus
// (tests/files/import_export/corpus/) hold, as the address-book import
// takes them (the fields that hold something, TestSupport::fieldsOf), and
// what it tells of them, on the IrMC models (a second e-mail address kept)
// and on the slot models. Header only.

#include "addressbook/card_fields.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

namespace TestSupport {

struct CorpusContacts {
    QList<QStringList> contacts;
    QStringList told;
};

// google-contacts.csv: a second mobile number with no field left, three
// e-mail addresses, a company, a yearless birthday, a contact with an
// e-mail address only.
inline CorpusContacts googleCsvContacts(bool irmc)
{
    const QString giovanni = QStringLiteral("Rossi Giovanni");
    // The region with the city, as a card's address keeps it; the birthday
    // on the models that keep one.
    QStringList rossi{"Cognome=Rossi", "Nome=Giovanni", "NumCasa=+39 02 9876 5432", "NumLavoro=+39 02 1234 5678",
                      "NumCell=+39 333 123 4567", "Via=Via Roma 1", "Citta=Milano, MI", "CAP=20121", "Stato=Italia",
                      "Ditta=ACME S.p.A.", "Email=giovanni@example.it"};
    if (irmc)
        rossi << QStringLiteral("Email2=g.rossi@example.com");
    rossi << QStringLiteral("URL=http://example.it/giovanni");
    if (irmc)
        rossi << QStringLiteral("Compleanno=1980-04-15");
    CorpusContacts c;
    c.contacts = {rossi,
                  {"NumLavoro=0738 995174", "Ditta=Pizzeria Da Gino"},
                  {u"Cognome=Lef\u00e8vre"_qs, u"Nome=Am\u00e9lie"_qs, "NumCasa=+33 1 44 55 66 77", "NumFax=+33 1 44 55 66 78",
                   "Via=12 rue Oberkampf", "Citta=Paris", "CAP=75011", "Stato=France"},
                  {"Cognome=Verdi", "Nome=Luca", "Email=luca@example.org"}};
    // The note, the group and the job title have no field: named (the
    // group every contact is in, "* myContacts", is not; nor the types
    // and the formatted address, which only restate other columns).
    c.told = {CardFields::notTakenNumber(giovanni, QStringLiteral("+39 345 000 1111"), CardFields::fieldCaptionsFor(CardFields::NumberKind::Voice)),
              CardFields::notTakenEmail(giovanni, QStringLiteral("rossi@acme.example")),
              CardFields::notTakenFields(giovanni, {"Note: Conosciuto alla fiera, 2019", "Group Membership: Amici",
                                                    "Job title: Ingegnere"})};
    if (!irmc)
        c.told << CardFields::notTakenEmail(giovanni, QStringLiteral("g.rossi@example.com"))
               << CardFields::notTakenBirthday(giovanni, QStringLiteral("1980-04-15"));
    c.told << CardFields::notTakenYearlessBirthday(u"Lef\u00e8vre Am\u00e9lie"_qs, QStringLiteral("--06-21"))
           << CardFields::notTakenFields(u"Lef\u00e8vre Am\u00e9lie"_qs, {"Name Prefix: Mme"});
    return c;
}

// outlook-contacts.csv: a primary phone that repeats the mobile, a company
// with its business address only, two e-mail addresses, a name's title and
// suffix, an anniversary, a category.
inline CorpusContacts outlookCsvContacts(bool irmc)
{
    QStringList amelie{u"Cognome=Lef\u00e8vre"_qs, u"Nome=Am\u00e9lie"_qs, "NumCasa=+33 1 44 55 66 77", "Citta=Paris",
                       "CAP=75011", "Stato=France", "Email=f.lefevre@example.fr"};
    if (irmc)
        amelie << QStringLiteral("Email2=amelie@example.com");
    QStringList conti{"Cognome=Conti", "Nome=Giulia", "NumLavoro=(02) 8765-4321", "NumCell=+39 345 678 9012",
                      "NumFax=02 8765 4322", "Via=Via Verdi, 5", "Citta=Milano", "CAP=20121", "Stato=Italia",
                      "Ditta=Studio Conti", "Email=giulia.conti@example.it"};
    // Outlook's English export writes the birthday month first.
    if (irmc)
        conti << QStringLiteral("Compleanno=1980-04-15");
    CorpusContacts c;
    c.contacts = {conti,
                  {"Cognome=Ferrari", "Nome=Giovanni", "NumLavoro=+39 02 1234 5678", "NumCell=+39 333 765 4321",
                   "Email=g.ferrari@example.it"},
                  {"NumLavoro=+39 06 555 7777", "Via=Via Appia 10", "Citta=Roma", "CAP=00183", "Ditta=Ferramenta Rossi"},
                  amelie};
    // Every column with a value no field takes is named by its title; not
    // the values Outlook writes for none ("0/0/00", "Unspecified",
    // "Normal", "False"), nor its whole "Home Address", which restates the
    // columns beside it.
    c.told << CardFields::notTakenFields(QStringLiteral("Conti Giulia"),
                                         {"Note: Cliente dal 2015, referente per Milano", "Categories: Clienti"});
    if (!irmc)
        c.told << CardFields::notTakenBirthday(QStringLiteral("Conti Giulia"), QStringLiteral("1980-04-15"));
    c.told << CardFields::notTakenFields(QStringLiteral("Ferrari Giovanni"),
                                         {"Title: Dott.", "Suffix: Jr.", "Anniversary: 6/21/2005", "Job title: Medico"});
    if (!irmc)
        c.told << CardFields::notTakenEmail(u"Lef\u00e8vre Am\u00e9lie"_qs, QStringLiteral("amelie@example.com"));
    return c;
}

} // namespace TestSupport

Q_DECLARE_METATYPE(TestSupport::CorpusContacts)
