/*
 * Works out what each column of a contact CSV file holds, then reads single rows through that
 * knowledge. A layout starts from the titles, or from bare column numbers when the first row is
 * already a contact, and is then corrected by the values of the rows. It is the state the row
 * readers share: they take it unchanged and pair its column i with field i, stopping at the
 * shorter of the two. So a layout has to be widened to the rows before its columns are judged by
 * their values, and the order of day and month has to be settled before a birthday is read.
 */
#include "files/import_export/contact_csv_columns.h"

#include "core/string_table.h"
#include "files/csv_records.h"
#include "files/import_export/written_phone_numbers.h"
#include "phonebook/library_numbers.h"
#include "phonebook/number_label_words.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <bit>
#include <span>

namespace ImportExport {

namespace {

using CsvKind = CardFields::NumberKind;
using CardFields::DayMonthOrder;

// "Column %1": a column of a file without a title row.
constexpr int UntitledColumnText = 1320;

// The languages a title is written in, as a set.
enum TitleLanguage : unsigned { InItalian = 1, InEnglish = 2, InFrench = 4, InGerman = 8, InEveryLanguage = 15 };

// The address a column of an address belongs to: its title's first word
// ("home", "business", "work" of Outlook's and Thunderbird's English
// titles), one named here, or that of the address columns before it (where
// one title serves several addresses, as Thunderbird's French "Ville").
constexpr const char *ByFirstWord = nullptr;
// Equal to the first word of "home street", so a title that names its address through this
// constant and one that goes by its first word end in the same address.
constexpr const char *HomeAddress = "home";
// The key that the first word of "business street" gives. The English "work city" goes by its
// first word too and gives the key "work", which counts as a different address from this one.
constexpr const char *WorkAddress = "business";
constexpr const char *OtherAddress = "other";
// Told apart from a named address by its first character being NUL, and from ByFirstWord by not
// being a null pointer; contactCsvLayout has to test for the null pointer before it looks at the
// character.
constexpr const char *AddressBefore = "";

// The tables fill this by position, so the order of the members is part of their form: a row that
// names an address has to write a kind before it, which is why address rows carry Voice.
struct KnownCsvTitle {
    const char *title;  // lower case, UTF-8
    CsvRole role;
    // Matters for the role Phone only; Voice there means a number of no kind.
    CsvKind kind = CsvKind::Voice;
    // Read for every known title but used only when the role is one of an address (isAddressRole).
    const char *address = ByFirstWord;
};

// The English titles of Outlook's (its desktop export and Outlook.com's),
// Google's and Thunderbird's exports that either import reads; every other
// title is read by neither.
constexpr KnownCsvTitle EnglishTitles[] = {
    // Names.
    {"name", CsvRole::FullName},
    {"display name", CsvRole::FullName},
    {"first name", CsvRole::GivenName},
    {"given name", CsvRole::GivenName},
    {"middle name", CsvRole::MiddleName},
    {"additional name", CsvRole::MiddleName},
    {"last name", CsvRole::FamilyName},
    {"family name", CsvRole::FamilyName},
    {"company", CsvRole::Company},
    {"organization", CsvRole::Company},
    {"organization name", CsvRole::Company},
    {"organization 1 - name", CsvRole::Company},
    // Outlook's numbers.
    {"home phone", CsvRole::Phone, CsvKind::Home},
    {"home phone 2", CsvRole::Phone, CsvKind::Home},
    {"business phone", CsvRole::Phone, CsvKind::Work},
    {"business phone 2", CsvRole::Phone, CsvKind::Work},
    {"company main phone", CsvRole::Phone, CsvKind::Work},
    {"mobile phone", CsvRole::Phone, CsvKind::Cell},
    {"primary phone", CsvRole::Phone},
    {"other phone", CsvRole::Phone},
    {"car phone", CsvRole::Phone},
    {"radio phone", CsvRole::Phone},
    {"callback", CsvRole::Phone},
    {"isdn", CsvRole::Phone},
    {"assistant's phone", CsvRole::Phone},
    {"tty/tdd phone", CsvRole::Phone},
    {"business fax", CsvRole::Phone, CsvKind::Fax},
    {"other fax", CsvRole::Phone, CsvKind::Fax},
    {"home fax", CsvRole::Phone, CsvKind::HomeFax},
    {"pager", CsvRole::Phone, CsvKind::Pager},
    // Thunderbird's numbers.
    {"work phone", CsvRole::Phone, CsvKind::Work},
    {"mobile number", CsvRole::Phone, CsvKind::Cell},
    {"fax number", CsvRole::Phone, CsvKind::Fax},
    {"pager number", CsvRole::Phone, CsvKind::Pager},
    // E-mail addresses.
    {"e-mail address", CsvRole::Email},
    {"e-mail 2 address", CsvRole::Email},
    {"e-mail 3 address", CsvRole::Email},
    {"primary email", CsvRole::Email},
    {"secondary email", CsvRole::Email},
    // Addresses: Outlook's (its "Home Address" is the whole address on
    // several lines, read by neither), Thunderbird's.
    {"home street", CsvRole::Street},
    {"business street", CsvRole::Street},
    {"other street", CsvRole::Street},
    {"home city", CsvRole::City},
    {"business city", CsvRole::City},
    {"other city", CsvRole::City},
    {"work city", CsvRole::City},
    {"home postal code", CsvRole::PostCode},
    {"business postal code", CsvRole::PostCode},
    {"other postal code", CsvRole::PostCode},
    {"home zipcode", CsvRole::PostCode},
    {"work zipcode", CsvRole::PostCode},
    {"home country", CsvRole::Country},
    {"home country/region", CsvRole::Country},
    {"business country", CsvRole::Country},
    {"business country/region", CsvRole::Country},
    {"other country", CsvRole::Country},
    {"other country/region", CsvRole::Country},
    {"work country", CsvRole::Country},
    // Further street lines and post-office boxes: Outlook's.
    {"home street 2", CsvRole::StreetMore},
    {"home street 3", CsvRole::StreetMore},
    {"home address po box", CsvRole::StreetMore},
    {"business street 2", CsvRole::StreetMore},
    {"business street 3", CsvRole::StreetMore},
    {"business address po box", CsvRole::StreetMore},
    {"other street 2", CsvRole::StreetMore},
    {"other street 3", CsvRole::StreetMore},
    {"other address po box", CsvRole::StreetMore},
    // Regions of the addresses: Outlook's, Thunderbird's.
    {"home state", CsvRole::Region},
    {"business state", CsvRole::Region},
    {"other state", CsvRole::Region},
    {"work state", CsvRole::Region},
    // What no field takes, or only with another: Google's, Outlook's and
    // Thunderbird's.
    {"birthday", CsvRole::Birthday},
    {"birth year", CsvRole::BirthYear},
    {"birth month", CsvRole::BirthMonth},
    {"birth day", CsvRole::BirthDay},
    {"notes", CsvRole::Note},
    {"department", CsvRole::Department},
    {"organization department", CsvRole::Department},
    {"job title", CsvRole::JobTitle},
    {"nickname", CsvRole::Nickname},
    {"nick name", CsvRole::Nickname},
    // Web pages.
    {"web page", CsvRole::Web},
    {"web page 1", CsvRole::Web},
    {"web page 2", CsvRole::Web},
    // The titles of a plain file of contacts.
    {"phone", CsvRole::Phone},
    {"zip", CsvRole::PostCode, CsvKind::Voice, AddressBefore},
    {"zip code", CsvRole::PostCode, CsvKind::Voice, AddressBefore},
    {"postcode", CsvRole::PostCode, CsvKind::Voice, AddressBefore},
    {"postal code", CsvRole::PostCode, CsvKind::Voice, AddressBefore},
    {"date of birth", CsvRole::Birthday},
};

// The Italian titles: the program's own "Outlook Express (CSV)" export
// (both forms), Outlook's and Thunderbird's.
constexpr KnownCsvTitle ItalianTitles[] = {
    // The program's own export; Outlook's shares most of them.
    {"nome completo", CsvRole::FullName},
    {"nome", CsvRole::GivenName},
    {"cognome", CsvRole::FamilyName},
    {"cellulare", CsvRole::Phone, CsvKind::Cell},
    {"telefono (ab.)", CsvRole::Phone, CsvKind::Home},
    {"telefono (uff.)", CsvRole::Phone, CsvKind::Work},
    {"fax (uff.):", CsvRole::Phone, CsvKind::Fax},
    {"indirizzo di posta elettronica", CsvRole::Email},
    {"via (ab.)", CsvRole::Street, CsvKind::Voice, HomeAddress},
    {"citt\xc3\xa0 (ab.)", CsvRole::City, CsvKind::Voice, HomeAddress},
    {"cap (ab.)", CsvRole::PostCode, CsvKind::Voice, HomeAddress},
    {"paese (ab.)", CsvRole::Country, CsvKind::Voice, HomeAddress},
    {"societ\xc3\xa0", CsvRole::Company},
    {"pagina web professionale", CsvRole::Web},
    // Outlook's.
    {"secondo nome", CsvRole::MiddleName},
    {"reparto", CsvRole::Department},
    {"posizione", CsvRole::JobTitle},
    {"telefono (ab.) 2", CsvRole::Phone, CsvKind::Home},
    {"telefono (uff.) 2", CsvRole::Phone, CsvKind::Work},
    {"telefono principale societ\xc3\xa0", CsvRole::Phone, CsvKind::Work},
    {"telefono principale", CsvRole::Phone},
    {"altro telefono", CsvRole::Phone},
    {"telefono auto", CsvRole::Phone},
    {"telefono assistente", CsvRole::Phone},
    {"radiotelefono", CsvRole::Phone},
    {"fax (uff.)", CsvRole::Phone, CsvKind::Fax},
    {"fax (ab.)", CsvRole::Phone, CsvKind::HomeFax},
    {"altro fax", CsvRole::Phone, CsvKind::Fax},
    {"cercapersone", CsvRole::Phone, CsvKind::Pager},
    {"indirizzo posta elettronica", CsvRole::Email},
    {"indirizzo posta elettronica 2", CsvRole::Email},
    {"indirizzo posta elettronica 3", CsvRole::Email},
    {"via (ab.) 2", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"via (ab.) 3", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"provincia (ab.)", CsvRole::Region, CsvKind::Voice, HomeAddress},
    {"paese/area geografica (ab.)", CsvRole::Country, CsvKind::Voice, HomeAddress},
    {"via (uff.)", CsvRole::Street, CsvKind::Voice, WorkAddress},
    {"via (uff.) 2", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"via (uff.) 3", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"citt\xc3\xa0 (uff.)", CsvRole::City, CsvKind::Voice, WorkAddress},
    {"provincia (uff.)", CsvRole::Region, CsvKind::Voice, WorkAddress},
    {"cap (uff.)", CsvRole::PostCode, CsvKind::Voice, WorkAddress},
    {"paese (uff.)", CsvRole::Country, CsvKind::Voice, WorkAddress},
    {"paese/area geografica (uff.)", CsvRole::Country, CsvKind::Voice, WorkAddress},
    {"compleanno", CsvRole::Birthday},
    {"note", CsvRole::Note},
    {"pagina web", CsvRole::Web},
    // Outlook's own Italian export names the home and business numbers
    // without "Telefono", and keeps the English "Notes" and "ISDN".
    {"abitazione", CsvRole::Phone, CsvKind::Home},
    {"abitazione 2", CsvRole::Phone, CsvKind::Home},
    {"ufficio", CsvRole::Phone, CsvKind::Work},
    {"ufficio 2", CsvRole::Phone, CsvKind::Work},
    {"notes", CsvRole::Note},
    {"isdn", CsvRole::Phone},
    // Thunderbird's.
    {"nome visualizzato", CsvRole::FullName},
    {"soprannome", CsvRole::Nickname},
    {"email principale", CsvRole::Email},
    {"email secondaria", CsvRole::Email},
    {"telefono lavoro", CsvRole::Phone, CsvKind::Work},
    {"telefono casa", CsvRole::Phone, CsvKind::Home},
    {"numero fax", CsvRole::Phone, CsvKind::Fax},
    {"numero cercapersone", CsvRole::Phone, CsvKind::Pager},
    {"numero cellulare", CsvRole::Phone, CsvKind::Cell},
    {"indirizzo di casa", CsvRole::Street, CsvKind::Voice, HomeAddress},
    {"indirizzo di casa 2", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"citt\xc3\xa0 di residenza", CsvRole::City, CsvKind::Voice, HomeAddress},
    {"provincia di residenza", CsvRole::Region, CsvKind::Voice, HomeAddress},
    {"cap di residenza", CsvRole::PostCode, CsvKind::Voice, HomeAddress},
    {"nazione di residenza", CsvRole::Country, CsvKind::Voice, HomeAddress},
    {"indirizzo di lavoro", CsvRole::Street, CsvKind::Voice, WorkAddress},
    {"indirizzo di lavoro 2", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"citt\xc3\xa0 di lavoro", CsvRole::City, CsvKind::Voice, WorkAddress},
    {"provincia di lavoro", CsvRole::Region, CsvKind::Voice, WorkAddress},
    {"cap di lavoro", CsvRole::PostCode, CsvKind::Voice, WorkAddress},
    {"nazione di lavoro", CsvRole::Country, CsvKind::Voice, WorkAddress},
    {"qualifica", CsvRole::JobTitle},
    {"organizzazione", CsvRole::Company},
    {"pagina web 1", CsvRole::Web},
    {"pagina web 2", CsvRole::Web},
    {"anno di nascita", CsvRole::BirthYear},
    {"mese di nascita", CsvRole::BirthMonth},
    {"giorno di nascita", CsvRole::BirthDay},
    // The titles of a plain file of contacts.
    {"telefono", CsvRole::Phone},
    {"data di nascita", CsvRole::Birthday},
};

// The French titles: Outlook's and Thunderbird's.
constexpr KnownCsvTitle FrenchTitles[] = {
    // Outlook's.
    {"pr\xc3\xa9nom", CsvRole::GivenName},
    {"deuxi\xc3\xa8me pr\xc3\xa9nom", CsvRole::MiddleName},
    {"nom", CsvRole::FamilyName},
    {"soci\xc3\xa9t\xc3\xa9", CsvRole::Company},
    {"service", CsvRole::Department},
    {"t\xc3\xa9l\xc3\xa9phone (bureau)", CsvRole::Phone, CsvKind::Work},
    {"t\xc3\xa9l\xc3\xa9phone 2 (bureau)", CsvRole::Phone, CsvKind::Work},
    {"t\xc3\xa9l\xc3\xa9phone soci\xc3\xa9t\xc3\xa9", CsvRole::Phone, CsvKind::Work},
    {"t\xc3\xa9l\xc3\xa9phone (domicile)", CsvRole::Phone, CsvKind::Home},
    {"t\xc3\xa9l\xc3\xa9phone 2 (domicile)", CsvRole::Phone, CsvKind::Home},
    {"t\xc3\xa9l. mobile", CsvRole::Phone, CsvKind::Cell},
    {"t\xc3\xa9l\xc3\xa9phone principal", CsvRole::Phone},
    {"t\xc3\xa9l\xc3\xa9phone (autre)", CsvRole::Phone},
    {"t\xc3\xa9l\xc3\xa9phone (voiture)", CsvRole::Phone},
    {"radio t\xc3\xa9l\xc3\xa9phone", CsvRole::Phone},
    {"t\xc3\xa9l\xc3\xa9phone de l'assistant(e)", CsvRole::Phone},
    {"t\xc3\xa9l\xc3\xa9""copie (bureau)", CsvRole::Phone, CsvKind::Fax},
    {"t\xc3\xa9l\xc3\xa9""copie (domicile)", CsvRole::Phone, CsvKind::HomeFax},
    {"t\xc3\xa9l\xc3\xa9""copie (autre)", CsvRole::Phone, CsvKind::Fax},
    {"r\xc3\xa9""cepteur de radiomessagerie", CsvRole::Phone, CsvKind::Pager},
    {"adresse de messagerie", CsvRole::Email},
    {"adresse de messagerie 2", CsvRole::Email},
    {"adresse de messagerie 3", CsvRole::Email},
    {"rue (domicile)", CsvRole::Street, CsvKind::Voice, HomeAddress},
    {"rue (domicile) 2", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"rue (domicile) 3", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"ville (domicile)", CsvRole::City, CsvKind::Voice, HomeAddress},
    {"d\xc3\xa9p/r\xc3\xa9gion (domicile)", CsvRole::Region, CsvKind::Voice, HomeAddress},
    {"code postal (domicile)", CsvRole::PostCode, CsvKind::Voice, HomeAddress},
    {"pays/r\xc3\xa9gion (domicile)", CsvRole::Country, CsvKind::Voice, HomeAddress},
    {"rue (bureau)", CsvRole::Street, CsvKind::Voice, WorkAddress},
    {"rue (bureau) 2", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"rue (bureau) 3", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"ville (bureau)", CsvRole::City, CsvKind::Voice, WorkAddress},
    {"d\xc3\xa9p/r\xc3\xa9gion (bureau)", CsvRole::Region, CsvKind::Voice, WorkAddress},
    {"code postal (bureau)", CsvRole::PostCode, CsvKind::Voice, WorkAddress},
    {"pays/r\xc3\xa9gion (bureau)", CsvRole::Country, CsvKind::Voice, WorkAddress},
    {"rue (autre)", CsvRole::Street, CsvKind::Voice, OtherAddress},
    {"ville (autre)", CsvRole::City, CsvKind::Voice, OtherAddress},
    {"code postal (autre)", CsvRole::PostCode, CsvKind::Voice, OtherAddress},
    {"pays/r\xc3\xa9gion (autre)", CsvRole::Country, CsvKind::Voice, OtherAddress},
    // Its older export's countries.
    {"pays (bureau)", CsvRole::Country, CsvKind::Voice, WorkAddress},
    {"pays (domicile)", CsvRole::Country, CsvKind::Voice, HomeAddress},
    {"pays (autre)", CsvRole::Country, CsvKind::Voice, OtherAddress},
    {"anniversaire", CsvRole::Birthday},
    {"notes", CsvRole::Note},
    {"page web", CsvRole::Web},
    // Thunderbird's: its home and work addresses share the titles of
    // their city, region and postcode.
    {"nom de famille", CsvRole::FamilyName},
    {"nom \xc3\xa0 afficher", CsvRole::FullName},
    {"surnom", CsvRole::Nickname},
    {"adresse e-mail principale", CsvRole::Email},
    {"adresse e-mail secondaire", CsvRole::Email},
    {"t\xc3\xa9l. professionnel", CsvRole::Phone, CsvKind::Work},
    {"t\xc3\xa9l. personnel", CsvRole::Phone, CsvKind::Home},
    {"fax", CsvRole::Phone, CsvKind::Fax},
    {"pager", CsvRole::Phone, CsvKind::Pager},
    {"portable", CsvRole::Phone, CsvKind::Cell},
    {"adresse priv\xc3\xa9""e", CsvRole::Street, CsvKind::Voice, HomeAddress},
    {"adresse priv\xc3\xa9""e 2", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"adresse professionnelle", CsvRole::Street, CsvKind::Voice, WorkAddress},
    {"adresse professionnelle 2", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"ville", CsvRole::City, CsvKind::Voice, AddressBefore},
    {"pays/\xc3\xa9tat", CsvRole::Region, CsvKind::Voice, AddressBefore},
    {"code postal", CsvRole::PostCode, CsvKind::Voice, AddressBefore},
    {"site web 1", CsvRole::Web},
    {"site web 2", CsvRole::Web},
    {"ann\xc3\xa9""e de naissance", CsvRole::BirthYear},
    {"mois", CsvRole::BirthMonth},
    {"jour", CsvRole::BirthDay},
    // The titles of a plain file of contacts.
    {"t\xc3\xa9l\xc3\xa9phone", CsvRole::Phone},
    {"date de naissance", CsvRole::Birthday},
};

// The German titles: Outlook's and Thunderbird's. Thunderbird's
// "Geburtstag" is the day of the month of its "Geburtsjahr" and
// "Geburtsmonat", Outlook's the whole birthday (contactCsvLayout).
constexpr KnownCsvTitle GermanTitles[] = {
    // Outlook's.
    {"vorname", CsvRole::GivenName},
    {"weitere vornamen", CsvRole::MiddleName},
    {"nachname", CsvRole::FamilyName},
    {"firma", CsvRole::Company},
    {"abteilung", CsvRole::Department},
    {"position", CsvRole::JobTitle},
    {"telefon gesch\xc3\xa4""ftlich", CsvRole::Phone, CsvKind::Work},
    {"telefon gesch\xc3\xa4""ftlich 2", CsvRole::Phone, CsvKind::Work},
    {"telefon firma", CsvRole::Phone, CsvKind::Work},
    {"telefon privat", CsvRole::Phone, CsvKind::Home},
    {"telefon privat 2", CsvRole::Phone, CsvKind::Home},
    {"mobiltelefon", CsvRole::Phone, CsvKind::Cell},
    {"mobiltelefon 2", CsvRole::Phone, CsvKind::Cell},
    {"telefon f\xc3\xbcr h\xc3\xb6rbehinderte", CsvRole::Phone},
    {"r\xc3\xbc""ckmeldung", CsvRole::Phone},
    {"haupttelefon", CsvRole::Phone},
    {"weiteres telefon", CsvRole::Phone},
    {"autotelefon", CsvRole::Phone},
    {"telefon assistent", CsvRole::Phone},
    {"isdn", CsvRole::Phone},
    {"fax gesch\xc3\xa4""ftlich", CsvRole::Phone, CsvKind::Fax},
    {"fax privat", CsvRole::Phone, CsvKind::HomeFax},
    {"weiteres fax", CsvRole::Phone, CsvKind::Fax},
    {"pager", CsvRole::Phone, CsvKind::Pager},
    {"e-mail-adresse", CsvRole::Email},
    {"e-mail 2: adresse", CsvRole::Email},
    {"e-mail 3: adresse", CsvRole::Email},
    {"stra\xc3\x9f""e privat", CsvRole::Street, CsvKind::Voice, HomeAddress},
    {"stra\xc3\x9f""e privat 2", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"stra\xc3\x9f""e privat 3", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"postfach privat", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"ort privat", CsvRole::City, CsvKind::Voice, HomeAddress},
    {"region privat", CsvRole::Region, CsvKind::Voice, HomeAddress},
    {"bundesland/kanton privat", CsvRole::Region, CsvKind::Voice, HomeAddress},
    {"postleitzahl privat", CsvRole::PostCode, CsvKind::Voice, HomeAddress},
    {"land privat", CsvRole::Country, CsvKind::Voice, HomeAddress},
    {"land/region privat", CsvRole::Country, CsvKind::Voice, HomeAddress},
    {"stra\xc3\x9f""e gesch\xc3\xa4""ftlich", CsvRole::Street, CsvKind::Voice, WorkAddress},
    {"stra\xc3\x9f""e gesch\xc3\xa4""ftlich 2", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"stra\xc3\x9f""e gesch\xc3\xa4""ftlich 3", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"postfach gesch\xc3\xa4""ftlich", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"ort gesch\xc3\xa4""ftlich", CsvRole::City, CsvKind::Voice, WorkAddress},
    {"region gesch\xc3\xa4""ftlich", CsvRole::Region, CsvKind::Voice, WorkAddress},
    {"bundesland/kanton gesch\xc3\xa4""ftlich", CsvRole::Region, CsvKind::Voice, WorkAddress},
    {"postleitzahl gesch\xc3\xa4""ftlich", CsvRole::PostCode, CsvKind::Voice, WorkAddress},
    {"land gesch\xc3\xa4""ftlich", CsvRole::Country, CsvKind::Voice, WorkAddress},
    {"land/region gesch\xc3\xa4""ftlich", CsvRole::Country, CsvKind::Voice, WorkAddress},
    {"weitere stra\xc3\x9f""e", CsvRole::Street, CsvKind::Voice, OtherAddress},
    {"weitere stra\xc3\x9f""e 2", CsvRole::StreetMore, CsvKind::Voice, OtherAddress},
    {"weitere stra\xc3\x9f""e 3", CsvRole::StreetMore, CsvKind::Voice, OtherAddress},
    {"weiteres postfach", CsvRole::StreetMore, CsvKind::Voice, OtherAddress},
    {"weiterer ort", CsvRole::City, CsvKind::Voice, OtherAddress},
    {"weitere region", CsvRole::Region, CsvKind::Voice, OtherAddress},
    {"weiteres/r bundesland/kanton", CsvRole::Region, CsvKind::Voice, OtherAddress},
    {"weitere postleitzahl", CsvRole::PostCode, CsvKind::Voice, OtherAddress},
    {"weiteres land", CsvRole::Country, CsvKind::Voice, OtherAddress},
    {"weiteres/e land/region", CsvRole::Country, CsvKind::Voice, OtherAddress},
    {"geburtstag", CsvRole::Birthday},
    {"notizen", CsvRole::Note},
    {"webseite", CsvRole::Web},
    // Thunderbird's.
    {"anzeigename", CsvRole::FullName},
    {"spitzname", CsvRole::Nickname},
    {"prim\xc3\xa4re e-mail-adresse", CsvRole::Email},
    {"sekund\xc3\xa4re e-mail-adresse", CsvRole::Email},
    {"tel. dienstlich", CsvRole::Phone, CsvKind::Work},
    {"tel. privat", CsvRole::Phone, CsvKind::Home},
    {"fax-nummer", CsvRole::Phone, CsvKind::Fax},
    {"pager-nummer", CsvRole::Phone, CsvKind::Pager},
    {"mobil-tel.-nr.", CsvRole::Phone, CsvKind::Cell},
    {"privat: adresse", CsvRole::Street, CsvKind::Voice, HomeAddress},
    {"privat: adresse 2", CsvRole::StreetMore, CsvKind::Voice, HomeAddress},
    {"privat: ort", CsvRole::City, CsvKind::Voice, HomeAddress},
    {"privat: bundesland", CsvRole::Region, CsvKind::Voice, HomeAddress},
    {"privat: plz", CsvRole::PostCode, CsvKind::Voice, HomeAddress},
    {"privat: land", CsvRole::Country, CsvKind::Voice, HomeAddress},
    {"dienstlich: adresse", CsvRole::Street, CsvKind::Voice, WorkAddress},
    {"dienstlich: adresse 2", CsvRole::StreetMore, CsvKind::Voice, WorkAddress},
    {"dienstlich: ort", CsvRole::City, CsvKind::Voice, WorkAddress},
    {"dienstlich: bundesland", CsvRole::Region, CsvKind::Voice, WorkAddress},
    {"dienstlich: plz", CsvRole::PostCode, CsvKind::Voice, WorkAddress},
    {"dienstlich: land", CsvRole::Country, CsvKind::Voice, WorkAddress},
    {"arbeitstitel", CsvRole::JobTitle},
    {"organisation", CsvRole::Company},
    {"webseite 1", CsvRole::Web},
    {"webseite 2", CsvRole::Web},
    {"geburtsjahr", CsvRole::BirthYear},
    {"geburtsmonat", CsvRole::BirthMonth},
    // The titles of a plain file of contacts.
    {"telefon", CsvRole::Phone},
    {"plz", CsvRole::PostCode, CsvKind::Voice, AddressBefore},
    {"geburtsdatum", CsvRole::Birthday},
};

// A known title: what it is, and the languages it is written in.
struct KnownTitle {
    // The role, kind and address of the first table that has the title; later tables do not change
    // it.
    KnownCsvTitle title;
    // A set of TitleLanguage bits. Zero marks an entry that the hash has just created, since every
    // title added sets at least one bit.
    unsigned languages = 0;
};

// Every known title by its key: the tables above, then the captions of the
// address book's fields in each language (the mapping window's: "Last
// name", "Tel. Office", "Cognome", "Tel. ufficio" ...), a title written in
// several languages once with all of them.
const QHash<QString, KnownTitle> &knownTitles()
{
    // Built at the first call and kept for the life of the program. It takes in the captions of
    // every language at once, so it does not depend on the language in use.
    static const QHash<QString, KnownTitle> known = [] {
        QHash<QString, KnownTitle> table;
        // Adds one title under its key. A title met again keeps its first meaning and only gains a
        // language: "notes" stands in the English, Italian and French tables and so ends with 2 |
        // 1 | 4 = 7.
        const auto add = [&table](const QString &key, const KnownCsvTitle &title, unsigned language) {
            KnownTitle &t = table[key];
            // The subscript above creates a missing entry, so an empty language set is the sign
            // that its title is still to be filled in.
            if (t.languages == 0)
                t.title = title;
            t.languages |= language;
        };
        // The order counts: where two tables hold the same title, the role, kind and address of
        // the earlier one stay.
        const std::pair<unsigned, std::span<const KnownCsvTitle>> languages[] = {
            {InEnglish, EnglishTitles}, {InItalian, ItalianTitles}, {InFrench, FrenchTitles}, {InGerman, GermanTitles}};
        // The keys are used as the tables write them, without folding, so a table entry that is
        // not in lower case would never be found by csvTitleKey.
        for (const auto &[language, titles] : languages)
            for (const KnownCsvTitle &t : titles)
                add(QString::fromUtf8(t.title), t, language);
        // The fields 0 to 13 of the column map, as their captions name them.
        static constexpr KnownCsvTitle fields[] = {
            {"", CsvRole::FamilyName},
            {"", CsvRole::GivenName},
            {"", CsvRole::Phone, CsvKind::Home},
            {"", CsvRole::Phone, CsvKind::Work},
            {"", CsvRole::Phone, CsvKind::Cell},
            {"", CsvRole::Phone, CsvKind::Fax},
            {"", CsvRole::Street, CsvKind::Voice, AddressBefore},
            {"", CsvRole::City, CsvKind::Voice, AddressBefore},
            {"", CsvRole::PostCode, CsvKind::Voice, AddressBefore},
            {"", CsvRole::Country, CsvKind::Voice, AddressBefore},
            {"", CsvRole::Company},
            {"", CsvRole::Email},
            {"", CsvRole::Web},
            {"", CsvRole::Vip},
        };
        // Caption 132 + k names fields[k], so the rows above have to stay in the order of the
        // column map: k = 4 is caption 136, the mobile number. fieldOfColumn gives the same field
        // numbers.
        constexpr int firstCaption = 132;  // "Last name"
        // Indexed by the number of a StringTable::Language, so its order has to follow that
        // enumeration; a swapped pair would give dates the wrong order of day and month through
        // orderOfLanguages.
        const unsigned languageBits[] = {InItalian, InEnglish, InFrench, InGerman};
        // Runs after the tables, so a caption that is also a known title keeps the table's role
        // and only adds its language. Captions are trimmed and lowered here because they are
        // written for display, not as keys.
        for (int language = 0; language < StringTable::LanguageCount; ++language)
            for (int k = 0; k < int(std::size(fields)); ++k)
                if (StringTable::Has(firstCaption + k, StringTable::Language(language)))
                    add(StringTable::Text(firstCaption + k, StringTable::Language(language)).trimmed().toLower(),
                        fields[k], languageBits[language]);
        return table;
    }();
    return known;
}

// Google's numbered columns: "Phone 1 - Value", "Address 2 - City" ...
// (the kind of value, its number, what of it).
const QRegularExpression &googleColumn()
{
    // Applied to keys already in lower case, so the captures are compared with lower-case words.
    // The first group is greedy but must leave a blank and digits before " - ": "phone 1 - value"
    // gives "phone", "1" and "value".
    static const QRegularExpression re(QStringLiteral("^(.+) (\\d+) - (.+)$"));
    return re;
}

// Both arguments are captures of googleColumn, in lower case. Anything but a "value" is looked up
// as a part of an address or of an organization; a "value" goes by what it is a value of.
CsvRole roleOfGoogleColumn(const QString &what, const QString &part)
{
    if (part != u"value") {
        if (what == u"address") {
            if (part == u"street")
                return CsvRole::Street;
            if (part == u"city")
                return CsvRole::City;
            if (part == u"postal code")
                return CsvRole::PostCode;
            if (part == u"country")
                return CsvRole::Country;
            if (part == u"region")
                return CsvRole::Region;
            // Both parts count as further street lines, which are joined to the street of the same
            // numbered address later on.
            if (part == u"po box" || part == u"extended address")
                return CsvRole::StreetMore;
        }
        if (what == u"organization") {
            if (part == u"department")
                return CsvRole::Department;
            if (part == u"title")
                return CsvRole::JobTitle;
        }
        // "organization 2 - name" ends here as well, while "organization 1 - name" is a known
        // title and contactCsvLayout finds it before it asks this function.
        return CsvRole::Other;
    }
    if (what == u"phone")
        return CsvRole::Phone;
    if (what == u"e-mail")
        return CsvRole::Email;
    if (what == u"website")
        return CsvRole::Web;
    // A numbered value of another sort, such as "relation 1 - value", has no field; unplacedOfRow
    // names it by its title.
    return CsvRole::Other;
}

// The one form in which titles are compared: every lookup in knownTitles and every comparison with
// a literal title here has to go through it, as the keys are trimmed and in lower case.
QString csvTitleKey(const QString &title)
{
    return title.trimmed().toLower();
}

// Only columns of these roles get an address number in contactCsvLayout, and only they move the
// "address before" on for the titles that follow.
bool isAddressRole(CsvRole role)
{
    return role == CsvRole::Street || role == CsvRole::City || role == CsvRole::PostCode || role == CsvRole::Country
        || role == CsvRole::Region || role == CsvRole::StreetMore;
}

// The first value of the row's first column of `role` that holds one.
QString firstOfRole(const ContactCsvLayout &layout, const QStringList &fields, CsvRole role)
{
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i)
        if (layout.columns[i].role == role)
            if (const QString v = listedValues(fields[i]).value(0).trimmed(); !v.isEmpty())
                return v;
    return QString();
}

} // namespace

namespace {

// The words of a title: its runs of letters ("Tel. casa 2": "tel", "casa").
QStringList wordsOf(const QString &key)
{
    QStringList words;
    qsizetype start = -1;
    // Runs one step past the last character, so that a word reaching the end of the title is
    // closed as well: "tel. casa" yields "casa" only at i == size.
    for (qsizetype i = 0; i <= key.size(); ++i) {
        if (i < key.size() && key[i].isLetter()) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            words << key.mid(start, i - start);
            start = -1;
        }
    }
    return words;
}

// The kind of number a title no table holds names, by its words (runs of
// letters: "Phone 2", "Tel. casa", "Telefon (Büro)", "Handynummer"), none
// when no word of it names a phone: a word that is a phone's name in one
// of the program's languages, or a compound that ends in one ("Homephone",
// "Autotelefon", "Radiotelefono") or names one before "nummer" or "nr"
// ("Telefonnummer", "Mobilnr"). So "Phonetic First Name", "Telex" and
// "Telegram" name none. A word of a mobile ("Mobile", "Cell", "Handy",
// "Portable", "Natel") makes it a mobile number, of a fax a fax; else a
// word of the home or of work its kind ("Phone (Work)"); else it is of no
// kind. Of a column known to hold numbers (`numbers`: by its values), the
// title need name no phone: "Home", "Work" and "Ufficio" name their kinds.
std::optional<CsvKind> phoneKindOfTitle(const QString &key, bool numbers = false)
{
    // A compound needs something before the ending, hence the test on the size; the bare words are
    // left to NumberWordOf.
    static const QStringList compoundEnds = {QStringLiteral("phone"), QStringLiteral("telefon"), QStringLiteral("telefono"),
                                             QStringLiteral("t\u00e9l\u00e9phone")};
    static const QStringList numberEnds = {QStringLiteral("nummer"), QStringLiteral("nr")};
    // Each stem is joined with each ending and compared with the whole word: "rufnummer" and
    // "telefonnr" name a phone, while "hausnummer" does not, although it has the same ending.
    static const QStringList numberStems = {QStringLiteral("telefon"), QStringLiteral("handy"), QStringLiteral("mobil"),
                                            QStringLiteral("fax"), QStringLiteral("ruf")};
    bool phone = false, mobile = false, fax = false, home = false, work = false;
    // The flags are gathered over all words before anything is decided, because a later word may
    // outrank an earlier one: in "phone (mobile)" the first word names only a phone, the second a
    // mobile.
    for (const QString &word : wordsOf(key)) {
        const Modulo1::NumberWord named = Modulo1::NumberWordOf(word);
        if (named == Modulo1::NumberWord::Mobile) {
            mobile = true;
        } else if (named == Modulo1::NumberWord::Fax) {
            fax = true;
        } else if (named == Modulo1::NumberWord::Phone || std::any_of(compoundEnds.cbegin(), compoundEnds.cend(), [&word](const QString &end) {
                       return word.size() > end.size() && word.endsWith(end);
                   })) {
            phone = true;
        } else if (std::any_of(numberStems.cbegin(), numberStems.cend(), [&word](const QString &stem) {
                       return std::any_of(numberEnds.cbegin(), numberEnds.cend(),
                                          [&](const QString &end) { return word == stem + end; });
                   })) {
            phone = true;
        }
        // Asked of each word apart from the chain above, as the home and work words only refine a
        // title and do not by themselves make it a phone's.
        home = home || named == Modulo1::NumberWord::Home;
        work = work || named == Modulo1::NumberWord::Work;
    }
    if (mobile)
        return CsvKind::Cell;
    // A fax needs no word for a phone. The home word alone parts the two kinds: "fax home" is a
    // HomeFax, "fax work" and a plain "fax" are both Fax.
    if (fax)
        return home ? CsvKind::HomeFax : CsvKind::Fax;
    // "Home" alone may head a column of anything, so it names no phone unless the values have
    // already shown that the column holds numbers.
    if (!phone && !numbers)
        return std::nullopt;
    // True when exactly one of the two was named. A title that names both, "Phone (home/work)",
    // falls through to a number of no kind, as does one that names neither.
    if (home != work)
        return home ? CsvKind::Home : CsvKind::Work;
    return CsvKind::Voice;
}

// The order of day and month of dates written in `languages` (a set of
// TitleLanguage): English month first, the others day first.
DayMonthOrder orderOfLanguages(unsigned languages)
{
    // Only a set of English alone gives month first. Italian with French (1 | 4 = 5) gives day
    // first; English with Italian (2 | 1 = 3) and the empty set leave the order unknown.
    if (languages == InEnglish)
        return DayMonthOrder::MonthFirst;
    if (languages != 0 && !(languages & InEnglish))
        return DayMonthOrder::DayFirst;
    return DayMonthOrder::Unknown;
}

} // namespace

// The roles that count as naming a contact when a layout is tested for byRoles. A middle name or a
// company alone does not, although nameOfRow can fall back on them.
bool isNameRole(CsvRole role)
{
    return role == CsvRole::FullName || role == CsvRole::GivenName || role == CsvRole::FamilyName;
}

// A column with a type column beside it is left out, because there each row may give its own kind
// (kindOfType), whatever the column's title says.
bool isPhoneOfNoKind(const CsvColumn &column)
{
    return column.role == CsvRole::Phone && column.kind == CsvKind::Voice && column.typeColumn < 0;
}

namespace {

// Whether a title names a phone or a number and nothing more: each of its
// words (runs of letters) a phone's name ("Phone", "Tel", "Telefono"), a
// number's ("Number", "Numero", "Nr"), one of both ("Telefonnummer"), or
// a word that joins them ("Numero di telefono", "Number of phone").
bool namesOnlyAPhone(const QString &key)
{
    static const QSet<QString> numberWords = {
        QStringLiteral("number"), QStringLiteral("numbers"), QStringLiteral("numero"), QStringLiteral("numeri"),
        QStringLiteral("número"), QStringLiteral("numéro"), QStringLiteral("nummer"), QStringLiteral("nr"),
        QStringLiteral("no"), QStringLiteral("num"), QStringLiteral("n"), QStringLiteral("telefonnummer"),
        QStringLiteral("telefonnr"), QStringLiteral("phonenumber"),
        // The words between: "Numero di telefono", "Numéro de téléphone".
        QStringLiteral("di"), QStringLiteral("de"), QStringLiteral("del"), QStringLiteral("of"), QStringLiteral("du"),
        QStringLiteral("der")};
    const QStringList words = wordsOf(key);
    // all_of holds for an empty list, so a title without a single letter is ruled out first. The
    // words may come in any order and number: "numero di telefono" passes word by word.
    return !words.isEmpty() && std::all_of(words.cbegin(), words.cend(), [](const QString &word) {
        return Modulo1::NumberWordOf(word) == Modulo1::NumberWord::Phone || numberWords.contains(word);
    });
}

} // namespace

// Returns the title as the file writes it, to be shown to the user as the kind, and an empty
// string when the title tells nothing beyond "a number" or the column has a kind already.
QString ownKindOfColumn(const ContactCsvLayout &layout, qsizetype column)
{
    const CsvColumn c = layout.columns.value(column);
    // The comparison with "Column %1" is for columns of a titled file that widenToRows had to
    // name: the column with index 2 is called "Column 3", and that name must not pass for a kind
    // of number.
    if (!layout.titled || !isPhoneOfNoKind(c) || c.title == Txt(UntitledColumnText).arg(column + 1)
        || namesOnlyAPhone(csvTitleKey(c.title)))
        return QString();
    return c.title;
}

// Goes over the titles several times: type columns, the second address line and the birth year are
// looked for first, as they may stand after the titles they change. The last pass gives each title
// one column, so columns[i] always belongs to titles[i]. Titles that nothing recognises keep a
// plain column, which takeColumnsByValues may still judge by its values.
ContactCsvLayout contactCsvLayout(const QStringList &titles)
{
    const QHash<QString, KnownTitle> &known = knownTitles();
    ContactCsvLayout layout;
    QHash<QString, int> typeColumns;  // "phone 1" -> the column of its type
    for (int i = 0; i < titles.size(); ++i) {
        const QRegularExpressionMatch m = googleColumn().match(csvTitleKey(titles[i]));
        // Keyed by what the type and its value have in common: "Phone 1 - Type" at index 5 stores
        // "phone 1" -> 5, and "Phone 1 - Value" finds it under the same key wherever it stands.
        if (m.hasMatch() && (m.captured(3) == u"type" || m.captured(3) == u"label"))
            typeColumns.insert(m.captured(1) + u' ' + m.captured(2), i);
    }
    // Thunderbird's street is its "Home Address" (with "Home Address 2"),
    // where Outlook's "Home Address" is the whole address on several lines.
    const bool thunderbird = std::any_of(titles.cbegin(), titles.cend(), [](const QString &t) {
        return csvTitleKey(t) == u"home address 2" || csvTitleKey(t) == u"work address 2";
    });
    // Thunderbird's German "Geburtstag" beside its "Geburtsjahr" is a day of the month.
    const bool birthYear = std::any_of(titles.cbegin(), titles.cend(), [&known](const QString &t) {
        return known.value(csvTitleKey(t)).title.role == CsvRole::BirthYear;
    });
    // Whether a column names the contact and whether one gives a number; the two together decide
    // byRoles at the end.
    bool named = false, phoned = false;
    // The languages of the titles: those every title of one language only
    // is written in, else those of every known title. A title of several
    // ("Notes", "ISDN", as Outlook's Italian export keeps them in English)
    // tells no language against the others.
    unsigned languages = InEveryLanguage, ofOneLanguage = InEveryLanguage;
    // Narrows both sets by intersection. After an Italian-only title (1) and "notes" (7) both
    // stand at 1. After one English-only and one Italian-only title both stand at 0, which tells
    // no order of dates.
    const auto written = [&languages, &ofOneLanguage](unsigned in) {
        languages &= in;
        if (std::popcount(in) == 1)
            ofOneLanguage &= in;
    };
    QHash<QString, int> addresses;  // the number of each address met, by its key: "home", "address 1" ...
    // The address of a bare "city" or "postal code" that comes before any column naming an
    // address: such a column belongs to the home address.
    QString lastAddress = QString::fromLatin1(HomeAddress);
    for (const QString &title : titles) {
        CsvColumn column;
        // Kept in the letter case of the file, since messages name the column by it; only the key
        // below is lowered.
        column.title = title.trimmed();
        const QString k = csvTitleKey(title);
        QString address;
        // Comes before the known titles and before the whole-address case further down, which
        // would otherwise take "home address" for a repeat of the columns beside it and drop the
        // street.
        if (thunderbird && (k == u"home address" || k == u"work address" || k == u"home address 2" || k == u"work address 2")) {
            column.role = k.endsWith(u" 2") ? CsvRole::StreetMore : CsvRole::Street;
            address = k.section(u' ', 0, 0);
            written(InEnglish);
        } else if (const auto t = known.constFind(k); t != known.cend()) {
            // Beside a birth year a title for the whole birthday turns into the day of the month,
            // so birthdayOfRow hands it over as the third part instead of reading "14" as a date.
            column.role = t->title.role == CsvRole::Birthday && birthYear ? CsvRole::BirthDay : t->title.role;
            column.kind = t->title.kind;
            // Three cases: the null pointer takes the first word of the key, the empty string the
            // address of the column before, any other text is the address itself. So "ville" after
            // "adresse professionnelle" gets "business", and after a home street "home".
            address = t->title.address == ByFirstWord     ? k.section(u' ', 0, 0)
                    : *t->title.address == '\0'          ? lastAddress
                                                          : QString::fromLatin1(t->title.address);
            written(t->languages);
        } else if (k == u"home address" || k == u"business address" || k == u"other address") {
            column.bookkeeping = true;  // Outlook's whole address, of the columns beside it
        } else if (const QRegularExpressionMatch m = googleColumn().match(k); m.hasMatch()) {
            // Numbered titles do not narrow the languages; in such a file the language comes from
            // its other titles, such as "First Name" or "Birthday". The same holds for titles
            // recognised by their words below.
            column.role = roleOfGoogleColumn(m.captured(1), m.captured(3));
            // Columns that only describe or repeat others: unplacedOfRow does not report them, and
            // takeColumnsByValues does not judge them by their values.
            column.bookkeeping = m.captured(3) == u"type" || m.captured(3) == u"label"
                              || (m.captured(1) == u"address" && m.captured(3) == u"formatted");
            // -1 stands for a number without a type column, which then keeps the kind of its
            // title.
            if (column.role == CsvRole::Phone)
                column.typeColumn = typeColumns.value(m.captured(1) + u' ' + m.captured(2), -1);
            address = m.captured(1) + u' ' + m.captured(2);
        } else if (const std::optional<CsvKind> kind = phoneKindOfTitle(k)) {
            column.role = CsvRole::Phone;
            column.kind = *kind;
        }
        // Addresses are numbered from 0 in the order they are met: "Home Street", "Home City",
        // "Business Street" get 0, 0 and 1. The number ties together the parts of one address in
        // addressesOfRow, wherever their columns stand.
        if (isAddressRole(column.role)) {
            auto number = addresses.constFind(address);
            if (number == addresses.cend())
                number = addresses.insert(address, int(addresses.size()));
            column.address = *number;
            // Set after the number is given, so a run of bare titles keeps following the last
            // column that named an address.
            lastAddress = address;
        }
        named = named || isNameRole(column.role);
        phoned = phoned || column.role == CsvRole::Phone;
        layout.columns.append(column);
    }
    // Both are needed: a file with names but no numbers, or the reverse, is not read by its roles
    // on its titles alone. takeColumnsByValues works this out again once the values are known.
    layout.byRoles = named && phoned;
    layout.contactProgram = layout.byRoles;
    // Titles of a single language outweigh the shared ones. If none was met, the set is still
    // InEveryLanguage and the intersection of all known titles stands.
    if (ofOneLanguage != InEveryLanguage)
        languages = ofOneLanguage;
    // Both a full set, where no title told anything, and an empty one, where titles contradict
    // each other, lead to an unknown order; the dates themselves then have to settle it in
    // decideDateOrder.
    layout.titlesOrder = orderOfLanguages(languages == InEveryLanguage ? 0 : languages);
    return layout;
}

// Decides whether the first row is a title row. It is when its titles name a contact and a number,
// or when none of its fields reads as a number, an e-mail address or a date. Otherwise it is
// already a contact: "Rossi;0612345678" gives two untitled columns, and the caller has to keep the
// row as data.
ContactCsvLayout csvLayoutOfFirstRow(const QStringList &firstRow)
{
    ContactCsvLayout layout = contactCsvLayout(firstRow);
    if (layout.byRoles || isTitleRow(firstRow))
        return layout;
    // The first layout took a contact's values for titles, so all of it is dropped, with any role,
    // language or address number it may have found in them.
    layout = ContactCsvLayout{};
    layout.titled = false;
    // Its first column is the name, unless it holds a number ("0612345678,
    // Anna Rossi"): the name is then the first column the file's values
    // show to hold none (takeColumnsByValues).
    const bool numberFirst = readsAsPhoneNumber(firstRow.value(0));
    for (int i = 0; i < firstRow.size(); ++i) {
        CsvColumn column;
        // Every other column starts as Other, which is the state takeColumnsByValues needs to give
        // it a role by its values.
        column.role = i == 0 && !numberFirst ? CsvRole::FamilyName : CsvRole::Other;
        column.title = Txt(UntitledColumnText).arg(i + 1);
        layout.columns.append(column);
    }
    return layout;
}

// A row may have more fields than the title row. Every reader stops at the columns of the layout,
// so without this step the further fields would be neither read nor reported. With three titles
// and a row of five fields, "Column 4" and "Column 5" are added. Columns with an empty title get
// such a name too, so that messages can name them.
void widenToRows(ContactCsvLayout &layout, const QList<QStringList> &rows)
{
    qsizetype widest = layout.columns.size();
    for (const QStringList &fields : rows)
        widest = std::max(widest, fields.size());
    for (qsizetype i = 0; i < widest; ++i) {
        // The list grows by one exactly when i reaches its end, so the subscript below is always
        // within it.
        if (i == layout.columns.size())
            layout.columns.append(CsvColumn{});
        if (layout.columns[i].title.isEmpty())
            layout.columns[i].title = Txt(UntitledColumnText).arg(i + 1);
    }
}

// Tells which part of the birthday a column gives. Without a mapping the role alone decides. With
// one, only the columns mapped to the birthday count, and such a column gives the whole date
// unless its role is year, month or day: a user may map a column whose title no table knows.
std::optional<CsvRole> birthdayPartOf(const ContactCsvLayout &layout, qsizetype column, const QList<int> &columnFields)
{
    const CsvRole role = layout.columns.value(column).role;
    const bool part = role == CsvRole::BirthYear || role == CsvRole::BirthMonth || role == CsvRole::BirthDay;
    if (columnFields.isEmpty())
        return part || role == CsvRole::Birthday ? std::optional<CsvRole>(role) : std::nullopt;
    if (columnFields.value(column, -1) != BirthdayField)
        return std::nullopt;
    return part ? role : CsvRole::Birthday;
}

// Settles one order of day and month for the whole file, as a single "03/04/1990" cannot tell it.
// All rows are shown to OrderOfDates before it is asked, and the order the titles suggest is given
// along with the question. It has to run after the roles are final and before birthdayOfRow, which
// reads layout.dateOrder.
void decideDateOrder(ContactCsvLayout &layout, const QList<QStringList> &rows, const QList<int> &columnFields)
{
    CardFields::OrderOfDates dates;
    for (const QStringList &fields : rows)
        for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i)
            if (birthdayPartOf(layout, i, columnFields) == CsvRole::Birthday)
                dates.see(listedValues(fields[i]).value(0));
    layout.dateOrder = dates.order(layout.titlesOrder);
}

namespace {

// What one value of a column is, as the whole file's columns are told apart.
enum class ValueKind { None, Phone, Email, Date, Other };

// Sorts one value into a single kind, and the order of the tests matters: a date with separators
// is caught before it could pass for a number, and a postcode is held back from the phone test.
// What fits nothing is Other, which counts against the remaining kinds in takeColumnsByValues.
ValueKind kindOfValue(const QString &value)
{
    // Asks only for one "@" with text on both sides, a dot in the second part and no blanks; it
    // tells columns apart and does not check an address.
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // Five digits, or four that do not begin with zero: "00187" and "1010" match and so never
    // count as phone numbers, however they are written otherwise.
    static const QRegularExpression postcode(QStringLiteral("^(\\d{5}|[1-9]\\d{3})$"));
    const QString v = value.trimmed();
    if (v.isEmpty())
        return ValueKind::None;
    // A date, a date of no such day written with its separators
    // ("31/04/1990"); not eight digits that are no birthday ("22012345"),
    // nor eight that the library reads as a number of the user's country
    // (a number first). Outlook's "0/0/00" and "0.0.00" are no value.
    using Kind = CardFields::WrittenBirthday::Kind;
    const Kind date = CardFields::readBirthday(v).kind;
    // A value that stands for "no date" is treated as an empty field, so it weighs neither for nor
    // against a column of dates.
    if (date == Kind::None)
        return ValueKind::None;
    const bool digitsOnly = std::all_of(v.cbegin(), v.cend(), [](QChar c) { return c.isDigit(); });
    // With separators any reading as a birthday makes it a date, even of a day that does not
    // exist. Digits alone have to be a real date and must not be a valid number at home; if they
    // fail either, the tests below go on with them.
    if (date != Kind::NoDate && !(digitsOnly && (date != Kind::Date || Modulo1::ValidAtHome(v))))
        return ValueKind::Date;
    if (email.match(v).hasMatch())
        return ValueKind::Email;
    if (!postcode.match(v).hasMatch() && writtenAsPhoneNumber(v))
        return ValueKind::Phone;
    return ValueKind::Other;
}

} // namespace

// Corrects the layout by the contents of the columns: one pass counts the kinds of value in each
// column, a second gives out roles from the counts. A role taken from a title stays, except that
// of a phone column without any digits. It needs the layout widened to the rows first, since a
// field beyond the last column is not counted.
void takeColumnsByValues(ContactCsvLayout &layout, const QList<QStringList> &rows)
{
    // What each column's values are, every field looked at once.
    struct Tally {
        // Empty values and those that mean no date are not counted here, so a sparsely filled
        // column is judged only by the fields that hold something.
        qsizetype phones = 0, emails = 0, dates = 0, others = 0;
        // Recorded only for columns that already have the role Phone; the counts above serve only
        // the columns judged by their values.
        bool digits = false;  // a value holds a digit
        bool values = false;  // the column holds a value
    };
    QList<Tally> tallies(layout.columns.size());
    // (The first column of a file without a title row is read by its
    // values too, when it is not its name.)
    const auto byValues = [&layout](qsizetype i) {
        // Looks at the role as it is at the moment of the call, so it turns false for a column
        // once that has been given a role. The last loop relies on this to pass over the columns
        // already taken as numbers, addresses or birthday.
        const CsvColumn &column = layout.columns[i];
        return (i > 0 || !layout.titled) && column.role == CsvRole::Other && !column.bookkeeping;
    };
    for (const QStringList &fields : rows) {
        const qsizetype n = std::min(fields.size(), layout.columns.size());
        for (qsizetype i = 0; i < n; ++i) {
            if (fields[i].isEmpty())
                continue;
            // The role cannot change during the counting, so each column is counted in one way
            // through all rows.
            const bool phone = layout.columns[i].role == CsvRole::Phone;
            if (!phone && !byValues(i))
                continue;
            Tally &t = tallies[i];
            for (const QString &value : listedValues(fields[i])) {
                t.values = true;
                if (phone) {
                    // For a phone column the only question is whether any value holds a digit at
                    // all; its values are not sorted into kinds.
                    t.digits = t.digits || std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.isDigit(); });
                    continue;
                }
                switch (kindOfValue(value)) {
                case ValueKind::None: break;
                case ValueKind::Phone: ++t.phones; break;
                case ValueKind::Email: ++t.emails; break;
                case ValueKind::Date: ++t.dates; break;
                case ValueKind::Other: ++t.others; break;
                }
            }
        }
    }
    // One column of dates is the birthday of a file that has none by its titles.
    const bool birthdayTitled = std::any_of(layout.columns.cbegin(), layout.columns.cend(), [](const CsvColumn &c) {
        return c.role == CsvRole::Birthday || c.role == CsvRole::BirthYear;
    });
    // dateColumn holds the last column of dates found; it is used only when dateColumns is 1, so
    // it is then the only one and a valid index.
    qsizetype dateColumn = -1, dateColumns = 0;
    bool named = false, phoned = false;
    for (qsizetype i = 0; i < layout.columns.size(); ++i) {
        CsvColumn &column = layout.columns[i];
        const Tally &t = tallies[i];
        // A title such as "Portable" can head a column of words like "yes" and "no". An empty
        // column keeps its role, since it shows nothing against it.
        if (column.role == CsvRole::Phone && t.values && !t.digits) {
            column.role = CsvRole::Other;
        } else if (byValues(i)) {
            // A kind needs more values than all others together: with 4 numbers and 3 other texts
            // the column is taken, with 3 and 3 it stays Other. At most one of the three branches
            // can hold, so their order does not matter.
            if (t.phones > t.emails + t.dates + t.others) {
                column.role = CsvRole::Phone;
                // The title may still name the kind now that the values show numbers: a column
                // titled "Work" becomes a work number, one titled "Column 2" a number of no kind.
                column.kind = phoneKindOfTitle(csvTitleKey(column.title), true).value_or(CsvKind::Voice);
            } else if (t.emails > t.phones + t.dates + t.others) {
                column.role = CsvRole::Email;
            } else if (t.dates > t.phones + t.emails + t.others) {
                dateColumn = i;
                ++dateColumns;
            }
        }
        // Read after the role may have changed in this turn, so a phone column that lost its role
        // no longer counts and a newly found one does.
        named = named || isNameRole(column.role);
        phoned = phoned || column.role == CsvRole::Phone;
    }
    // With two columns of dates nothing tells which is the birthday, so neither is taken and both
    // stay Other.
    if (!birthdayTitled && dateColumns == 1)
        layout.columns[dateColumn].role = CsvRole::Birthday;
    // A file without a title row whose first column holds numbers is named
    // by the first column of other values ("0612345678,Anna Rossi").
    if (!layout.titled && !named) {
        // Runs after the birthday is settled, so that its column cannot be picked. One value of
        // the kind Other is enough here; a column of numbers has already left byValues by its new
        // role.
        for (qsizetype i = 0; i < layout.columns.size(); ++i) {
            if (byValues(i) && tallies[i].others > 0) {
                layout.columns[i].role = CsvRole::FamilyName;
                named = true;
                break;
            }
        }
    }
    // Replaces what the titles alone gave, in both directions: a file can gain its number column
    // by the values or lose it by them.
    layout.byRoles = named && phoned;
    layout.contactProgram = layout.byRoles;
}

// The same judgement as for the columns, so a first field that reads as a date or as a postcode is
// not taken for a number.
bool readsAsPhoneNumber(const QString &value)
{
    return kindOfValue(value) == ValueKind::Phone;
}

// Judged by what a title row cannot hold: "Nome;Telefono" passes, "Rossi;0612345678" does not.
// Empty fields do not count against it, so an empty row passes as well, and so does a contact
// without number, e-mail address or date.
bool isTitleRow(const QStringList &fields)
{
    return std::none_of(fields.cbegin(), fields.cend(), [](const QString &f) {
        const ValueKind kind = kindOfValue(f);
        return kind == ValueKind::Phone || kind == ValueKind::Email || kind == ValueKind::Date;
    });
}

// Returns whether the row is a contact, and may change it: a byte order mark at its start is
// removed. Refused are empty rows, a repeat of the title row, and the title row of a further file
// joined on behind the first, which the byte order mark reveals.
bool takeContactRow(QStringList &fields, const QStringList &titles)
{
    // Has to come first: first() below needs a row with at least one field.
    if (Csv::holdsNothing(fields))
        return false;
    const bool anotherFile = fields.first().startsWith(QChar::ByteOrderMark);
    // Removed before the comparison with the titles, which would otherwise fail on the first
    // field; a contact row that began with the mark is kept without it.
    if (anotherFile)
        fields.first().remove(0, 1);
    // Only a row with exactly as many fields as titles can be a repeat of them. Every field has to
    // agree, so a contact that happens to share one word with a title is kept.
    if (!titles.isEmpty() && fields.size() == titles.size()) {
        bool same = true;
        for (qsizetype i = 0; same && i < fields.size(); ++i)
            same = fields[i].trimmed().compare(titles[i].trimmed(), Qt::CaseInsensitive) == 0;
        if (same)
            return false;
    }
    // Behind a byte order mark the row may be a title row with other titles than these, so it is
    // judged afresh. Without the mark it is not: a contact that has only a name would look like a
    // title row and be lost.
    return !(anotherFile && csvLayoutOfFirstRow(fields).titled);
}

// Puts the comma in only between two texts: "Milano" and "MI" give "Milano, MI", while an empty
// city and "MI" give "MI" alone. This lets the callers join without testing first.
QString joinedByComma(const QString &a, const QString &b)
{
    return a.isEmpty() || b.isEmpty() ? a + b : a + QStringLiteral(", ") + b;
}

// Splits a field that lists several values. A field without the separator comes back as it was
// read, untrimmed, which is why callers trim again; listed values are trimmed and blank ones
// dropped. A blank field gives an empty list, so value(0) on it is an empty string.
QStringList listedValues(const QString &field)
{
    static const QString separator = QStringLiteral(" ::: ");
    if (!field.contains(separator))
        return field.trimmed().isEmpty() ? QStringList() : QStringList{field};
    QStringList values;
    for (const QString &value : field.split(separator))
        if (!value.trimmed().isEmpty())
            values.append(value.trimmed());
    return values;
}

// The kind a row's own type names. Only an empty type gives none, and the column's kind then
// stays; a type that fits no case, such as "Main", is a number of no kind. A leading star is
// ignored.
std::optional<CardFields::NumberKind> kindOfType(const QString &type)
{
    QString t = type.trimmed().toLower();
    if (t.startsWith(u'*'))
        t = t.mid(1).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(u"pager"))
        return CsvKind::Pager;
    // Asked before "home" and "work", so that "Home Fax" is a fax at home and "Work Fax" a fax,
    // not a home or work phone.
    if (t.contains(u"fax"))
        return t.contains(u"home") ? CsvKind::HomeFax : CsvKind::Fax;
    if (t.contains(u"mobile"))
        return CsvKind::Cell;
    // The whole text has to agree here, unlike above: a label of the user's own, such as "Home
    // office", does not become a home number.
    if (t == u"home")
        return CsvKind::Home;
    if (t == u"work")
        return CsvKind::Work;
    return CsvKind::Voice;
}

// Drops the star as kindOfType does but keeps the letter case, as this is the text the user sees:
// "* Mobile" becomes "Mobile".
QString typeShown(const QString &type)
{
    const QString t = type.trimmed();
    return t.startsWith(u'*') ? t.mid(1).trimmed() : t;
}

// Gives the numbers of a row in the order of its columns, each with its kind and a source that
// names where it came from. Repeated numbers are not filtered out here.
QList<CsvNumber> numbersOfRow(const ContactCsvLayout &layout, const QStringList &titles, const QStringList &fields)
{
    QList<CsvNumber> numbers;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
        const CsvColumn &column = layout.columns[i];
        if (column.role != CsvRole::Phone)
            continue;
        CsvNumber n;
        n.source = titles.value(i);
        n.kind = column.kind;
        if (column.typeColumn >= 0) {
            // A row shorter than its titles gives an empty type here, and the number keeps the
            // kind of its column.
            const QString type = fields.value(column.typeColumn).trimmed();
            if (const auto kind = kindOfType(type)) {
                n.kind = *kind;
                // The source then names both: "Phone 1 - Value (Mobile)".
                n.source += QStringLiteral(" (") + typeShown(type) + u')';
            }
        }
        // One column may list several numbers; all of them share the source and the kind set
        // above, and only the number changes from one to the next.
        for (const QString &value : listedValues(fields[i])) {
            n.number = value.trimmed();
            numbers.append(n);
        }
    }
    return numbers;
}

// The name by which a contact is shown: the full name if the row has one, else given, middle and
// family names in that order, whatever the order of the columns, else the company. A row with
// "Rossi" as family and "Anna" as given name is "Anna Rossi"; a row with none of these gives an
// empty string.
QString nameOfRow(const ContactCsvLayout &layout, const QStringList &fields)
{
    QString full, company;
    QStringList given, middle, family;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
        const QString value = fields[i].trimmed();
        if (value.isEmpty())
            continue;
        switch (layout.columns[i].role) {
        case CsvRole::FullName:
            // Of a full name, as of a company, the first value that is not blank counts; the parts
            // of a name are all collected instead.
            if (full.isEmpty())
                full = value;
            break;
        case CsvRole::GivenName: given << value; break;
        case CsvRole::MiddleName: middle << value; break;
        case CsvRole::FamilyName: family << value; break;
        case CsvRole::Company:
            if (company.isEmpty())
                company = value;
            break;
        default: break;
        }
    }
    if (!full.isEmpty())
        return full;
    const QString joined = (given + middle + family).join(u' ');
    return joined.isEmpty() ? company : joined;
}

// Gathers the parts of each address of the row by its address number, leaving out the numbers in
// `except`. Addresses come in the order in which their first column appears, and those without any
// content are dropped at the end.
QList<CardFields::Address> addressesOfRow(const ContactCsvLayout &layout, const QStringList &fields,
                                          const QList<int> &except)
{
    QList<CardFields::Address> addresses;
    // Runs parallel to `addresses`: numbers[at] is the address number of addresses[at]. Both lists
    // have to grow together.
    QList<int> numbers;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
        const CsvColumn &column = layout.columns[i];
        // Regions and further street lines are left for the loop below: their columns may stand
        // before the city or street they are joined to.
        if (column.address < 0 || except.contains(column.address) || column.role == CsvRole::Region
            || column.role == CsvRole::StreetMore)
            continue;
        qsizetype at = numbers.indexOf(column.address);
        if (at < 0) {
            numbers.append(column.address);
            addresses.append(CardFields::Address{});
            at = addresses.size() - 1;
        }
        CardFields::Address &a = addresses[at];
        // The last choice can only be the country, since the test above has let through no other
        // role with an address number.
        QString *const part = column.role == CsvRole::Street ? &a.street
                            : column.role == CsvRole::City   ? &a.city
                            : column.role == CsvRole::PostCode ? &a.postcode
                                                               : &a.country;
        // The first column with a value wins, so a second column of the same part does not
        // overwrite it.
        if (part->isEmpty())
            *part = listedValues(fields[i]).value(0).trimmed();
    }
    // The region with the city, the further street lines with the street,
    // as a card's address keeps them.
    for (qsizetype at = 0; at < addresses.size(); ++at) {
        addresses[at].city = joinedByComma(addresses[at].city, regionOfRow(layout, fields, numbers[at]));
        addresses[at].street = joinedByComma(addresses[at].street, streetMoreOfRow(layout, fields, numbers[at]));
    }
    // Has to come last, since removing entries breaks the pairing with `numbers` that the loop
    // above uses.
    addresses.removeIf([](const CardFields::Address &a) { return a.isEmpty(); });
    return addresses;
}

namespace {

// The values of the row's columns of `role` in address number `address`,
// in the order of the file, joined by ", ".
QString addressPartsOfRow(const ContactCsvLayout &layout, const QStringList &fields, int address, CsvRole role)
{
    // An empty column adds neither text nor comma, because joinedByComma leaves the other text
    // alone. Of a field that lists several values only the first is taken.
    QString joined;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i)
        if (layout.columns[i].role == role && layout.columns[i].address == address)
            joined = joinedByComma(joined, listedValues(fields[i]).value(0).trimmed());
    return joined;
}

} // namespace

QString regionOfRow(const ContactCsvLayout &layout, const QStringList &fields, int address)
{
    return addressPartsOfRow(layout, fields, address, CsvRole::Region);
}

// The second and third street lines and a post-office box of one address come out as one text, in
// column order: "Scala B" and "Int. 4" give "Scala B, Int. 4".
QString streetMoreOfRow(const ContactCsvLayout &layout, const QStringList &fields, int address)
{
    return addressPartsOfRow(layout, fields, address, CsvRole::StreetMore);
}

// Reads the birthday of a row, from the whole date where it has one, else from its year, month and
// day columns. `columnFields` limits the columns to those mapped to the birthday; an empty list
// goes by the roles.
CsvBirthday birthdayOfRow(const ContactCsvLayout &layout, const QStringList &fields, const QList<int> &columnFields)
{
    // The first value of each part the row holds: the whole birthday, its
    // year, its month, its day.
    const CsvRole order[] = {CsvRole::Birthday, CsvRole::BirthYear, CsvRole::BirthMonth, CsvRole::BirthDay};
    // parts[k] belongs to order[k], so the order of the roles above fixes which text is the year,
    // the month and the day in the call below.
    QString parts[std::size(order)];
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
        // birthdayPartOf returns only the four roles listed in `order`, so the search below always
        // finds its place and the index stays within `parts`.
        if (const std::optional<CsvRole> part = birthdayPartOf(layout, i, columnFields)) {
            QString &value = parts[std::find(std::begin(order), std::end(order), *part) - std::begin(order)];
            if (value.isEmpty())
                value = listedValues(fields[i]).value(0).trimmed();
        }
    }
    CsvBirthday b;
    // A whole date goes before the three parts even when it cannot be read: the text is kept as
    // written beside the result of the reading.
    b.written = parts[0];
    // Else Thunderbird's three columns.
    if (b.written.isEmpty())
        return CardFields::readBirthdayParts(parts[1], parts[2], parts[3]);
    // Depends on decideDateOrder having run for this file; the order is what tells whether
    // "03/04/1990" is in March or in April.
    b.read = CardFields::readBirthday(b.written, layout.dateOrder);
    return b;
}

QString departmentOfRow(const ContactCsvLayout &layout, const QStringList &fields)
{
    return firstOfRole(layout, fields, CsvRole::Department);
}

namespace {

// A value a contact program writes in a column for "none".
bool meansNone(const QString &title, const QString &value)
{
    // Keys and values are in lower case, because both sides are lowered before they are compared.
    // The value is tied to its title: "normal" means nothing under "priority" but would be a real
    // text under another title.
    static const QHash<QString, QString> noneOf = {
        {QStringLiteral("gender"), QStringLiteral("unspecified")},
        {QStringLiteral("sensitivity"), QStringLiteral("normal")},
        {QStringLiteral("priority"), QStringLiteral("normal")},
        {QStringLiteral("private"), QStringLiteral("false")},
        {QStringLiteral("group membership"), QStringLiteral("* mycontacts")},
        {QStringLiteral("e-mail type"), QStringLiteral("smtp")},
        {QStringLiteral("e-mail 2 type"), QStringLiteral("smtp")},
        {QStringLiteral("e-mail 3 type"), QStringLiteral("smtp")},
        // Outlook's German export.
        {QStringLiteral("geschlecht"), QStringLiteral("nicht angegeben")},
        {QStringLiteral("vertraulichkeit"), QStringLiteral("normal")},
        {QStringLiteral("priorit\u00e4t"), QStringLiteral("normal")},
        {QStringLiteral("privat"), QStringLiteral("aus")},
        {QStringLiteral("labels"), QStringLiteral("* mycontacts")},
        {QStringLiteral("e-mail-typ"), QStringLiteral("smtp")},
        {QStringLiteral("e-mail 2: typ"), QStringLiteral("smtp")},
        {QStringLiteral("e-mail 3: typ"), QStringLiteral("smtp")},
        // Outlook's Italian export.
        {QStringLiteral("sesso"), QStringLiteral("non specificato")},
        {QStringLiteral("riservatezza"), QStringLiteral("normale")},
        {QStringLiteral("priorit\u00e0"), QStringLiteral("normale")},
        {QStringLiteral("privato"), QStringLiteral("disattivato")},
        {QStringLiteral("tipo posta elettronica"), QStringLiteral("smtp")},
        {QStringLiteral("tipo posta elettronica 2"), QStringLiteral("smtp")},
        {QStringLiteral("tipo posta elettronica 3"), QStringLiteral("smtp")},
        // Outlook's French export.
        {QStringLiteral("sexe"), QStringLiteral("non sp\u00e9cifi\u00e9")},
        {QStringLiteral("crit\u00e8re de diffusion"), QStringLiteral("normal")},
        {QStringLiteral("priorit\u00e9"), QStringLiteral("normale")},
        {QStringLiteral("priv\u00e9"), QStringLiteral("d\u00e9sactiv\u00e9")},
        {QStringLiteral("type de messagerie"), QStringLiteral("smtp")},
        {QStringLiteral("type de messagerie 2"), QStringLiteral("smtp")},
        {QStringLiteral("type de messagerie 3"), QStringLiteral("smtp")},
    };
    const QString v = value.trimmed().toLower();
    // The two zero dates count as none under any title. A title the table lacks gives a null
    // string, which no value with text in it equals.
    return v == u"0/0/00" || v == u"0.0.00" || noneOf.value(csvTitleKey(title)) == v;
}

} // namespace

// Lists what a row holds that no field received, each value as "caption: value", in two groups:
// what a contact has no field for, and what the mapping left out although a field could take it.
// Columns that feed a field are passed over.
UnplacedOfRow unplacedOfRow(const ContactCsvLayout &layout, const QStringList &fields, const QList<int> &columnFields)
{
    UnplacedOfRow out;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
        const CsvColumn &column = layout.columns[i];
        if (column.bookkeeping || columnFields.value(i, -1) >= 0)
            continue;
        QString caption;
        bool field = false;  // a field of the contact could take the value
        switch (column.role) {
        case CsvRole::Note: caption = CardFields::fieldCaption(CardFields::UnplacedField::Note); break;
        case CsvRole::JobTitle: caption = CardFields::fieldCaption(CardFields::UnplacedField::Title); break;
        case CsvRole::Nickname: caption = CardFields::fieldCaption(CardFields::UnplacedField::Nickname); break;
        // A middle name, like the cases below, is named by the title in the file; the note, the
        // job title and the nickname get the program's own captions instead.
        case CsvRole::MiddleName: caption = column.title; break;
        case CsvRole::Other:
            // A contact program's own columns of nothing the contact keeps
            // ("Title", "Gender", "Anniversary"); any other column may be
            // what a field takes.
            caption = column.title;
            // Only in a titled file with recognised names and numbers is an unknown column taken
            // to hold nothing a contact keeps; in any other file it is reported as left unticked.
            field = !(layout.titled && layout.contactProgram);
            break;
        case CsvRole::GivenName:
        case CsvRole::FamilyName:
        case CsvRole::Company:
        case CsvRole::Vip:
        case CsvRole::Birthday:
        case CsvRole::BirthYear:
        case CsvRole::BirthMonth:
        case CsvRole::BirthDay:
            caption = column.title;
            field = true;
            break;
        // A web page the map gives no field: a field could take it, unless
        // another column fills the one web field (a second web page,
        // Thunderbird's "Web Page 2").
        case CsvRole::Web:
            caption = column.title;
            field = !columnFields.contains(fieldOfColumn(column));
            break;
        // Phones, e-mail addresses, full names, departments and the parts of an address get no
        // caption and so are not reported from here.
        default: break;
        }
        if (caption.isEmpty())
            continue;
        // Each listed value gets its own line. The test for "none" looks at the value as read, as
        // the shortened form might no longer agree with the table.
        for (const QString &value : listedValues(fields[i]))
            if (const QString v = CardFields::shortValue(value); !v.isEmpty() && !meansNone(column.title, value))
                (field ? out.notTicked : out.noField) << caption + QStringLiteral(": ") + v;
    }
    return out;
}

// The field number a column feeds by its role and kind, -1 for none. The numbers are those of the
// column map, and the captions read in knownTitles follow the same order, so a change here has to
// be made there as well.
int fieldOfColumn(const CsvColumn &column)
{
    switch (column.role) {
    case CsvRole::FamilyName: return 0;
    case CsvRole::GivenName: return 1;
    case CsvRole::Phone:
        switch (column.kind) {
        case CsvKind::Home:
        // A number of no kind shares the first phone field with the home number; isPhoneOfNoKind
        // still tells the two apart by their kind.
        case CsvKind::Voice: return 2;
        case CsvKind::Work: return 3;
        case CsvKind::Cell: return 4;
        case CsvKind::Fax:
        case CsvKind::HomeFax: return 5;
        // A pager column is still of the role Phone, so numbersOfRow yields its numbers, but no
        // field is preselected for it.
        case CsvKind::Pager: return -1;
        }
        return -1;
    case CsvRole::Street: return 6;
    case CsvRole::City: return 7;
    case CsvRole::PostCode: return 8;
    case CsvRole::Country: return 9;
    case CsvRole::Company: return 10;
    case CsvRole::Email: return 11;
    case CsvRole::Web: return 12;
    case CsvRole::Vip: return 13;
    // The whole date and its three parts all lead to one field, so several columns may feed it;
    // birthdayPartOf parts them again by their roles.
    case CsvRole::Birthday:
    case CsvRole::BirthYear:
    case CsvRole::BirthMonth:
    case CsvRole::BirthDay: return BirthdayField;
    // These roles are listed one by one, without a default case, so a compiler that checks
    // switches can point out a newly added role here.
    case CsvRole::Other:
    case CsvRole::FullName:
    case CsvRole::MiddleName:
    case CsvRole::Region:
    case CsvRole::StreetMore:
    case CsvRole::Department:
    case CsvRole::Note:
    case CsvRole::JobTitle:
    case CsvRole::Nickname: break;
    }
    return -1;
}

} // namespace ImportExport
