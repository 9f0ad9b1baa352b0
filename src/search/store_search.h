#pragma once
// The search through the program's stores: the phonebooks with the address
// book, the SMS in the phone, the SMS disk archive, the organiser and the
// three call lists. Each store's procedure reads the program-wide tables
// as they are (it never changes them) and gives one result row per hit, in
// table order; the search window shows the rows and jumps to them.
//
// Two rules decide a hit. Texts (names, messages, descriptions) follow the
// text rule, Compare: a part of the field, or the whole field with `exact`;
// without `matchCase` both sides compared in upper case. Numbers follow the
// phonebooks' number rule (SameNumber of the search text and the stored
// number), whatever the case and whole-field options say; an empty stored
// number is never a hit.

#include <QList>
#include <QString>

#include <array>

namespace Search {

// The stores, numbered as the window's store boxes.
enum Store : int {
    StorePhonebooks = 0,  // the four phonebook memories and the address book
    StoreSms = 1,         // the SMS table of the phone
    StoreSmsArchive = 2,  // the SMS disk archive
    StoreOrganiser = 3,
    StoreCallLists = 4,
};
constexpr int StoreCount = 5;

// The items of the option menus that the search reads, by item index.
namespace Item {
// The phonebook menu: items 0 to 3 are the memories 0 to 3.
// The address-book menu:
constexpr int AbEnabled = 0;
constexpr int AbLastName = 2, AbFirstName = 3, AbCompany = 4, AbEmail = 5, AbEmail2 = 6, AbUrl = 7,
              AbCity = 8, AbPostCode = 9;
constexpr int AbHome = 11, AbOffice = 12, AbMobile = 13, AbFax = 14, AbFax2 = 15;
constexpr int AbItems = 16;
// The two SMS menus:
constexpr int SmsIncoming = 0, SmsOutgoing = 1, SmsParty = 3, SmsText = 4;
constexpr int SmsItems = 5;
} // namespace Item

// The ticks of the option menus, as the window opens them.
struct Options
{
    std::array<bool, 4> memories{true, true, true, true};
    std::array<bool, Item::AbItems> addressBook{true,  false, true,  true,  false, false, false, false,
                                               false, false, false, true,  true,  true,  true,  true};
    std::array<bool, Item::SmsItems> phoneSms{true, true, false, true, true};
    std::array<bool, Item::SmsItems> archiveSms{true, true, false, true, true};
};

// The text and the two comparison options of a run.
struct Query
{
    QString pattern;
    bool matchCase = false;
    bool exact = false;
};

// One row of the result list. Its key and its number are made when asked
// for, from the store, the count and the place: a search of a large
// archive makes no text of its own per hit (the texts it shows are the
// items' own, shared).
struct Hit
{
    QLatin1StringView store; // the key's store: "rub", "rin", "sms", "sma", "cal", "lst"
    int count = 0;           // the hit's count among its store's hits, from 1
    int width = 3;           // the digits of column 1 at least (2 for call lists)
    QString found;           // column 2: what was found
    QString type;            // column 3: the store or kind
    int picture = 0;         // 1 to 16 of the window's pictures; 0 none
    // Where the item lies: the memory or list (0 to 3 or 0 to 2), the
    // location, position, slot, archive index, element or list row; and
    // for call lists the stored number the jump looks for.
    int memory = -1;
    int index = 0;
    QString storedNumber;
    // A contact's hit: its index in AddressBook (what the jump selects),
    // and whether the phone does not hold it (column 1 then says "not on
    // the phone" in place of its position).
    int element = -1;
    bool notOnPhone = false;

    // "rub_2_1", "rin_1", "sms_1", "sma_1", "cal_1", "lst_0_1": the store,
    // the memory or list where there is one, the count.
    QString key() const;
    // Column 1: the item's number in its store, "007" ("03" for call lists);
    // "not on the phone" for a contact the phone does not hold.
    QString number() const;

    friend bool operator==(const Hit &, const Hit &) = default;
};

} // namespace Search

// Texts and numbers only: a list of hits grows by moving its memory.
Q_DECLARE_TYPEINFO(Search::Hit, Q_RELOCATABLE_TYPE);

namespace Search {

// The text rule.
bool Compare(const QString &text, const QString &pattern, bool matchCase, bool exact);
// The number rule: the stored number, trimmed, is not empty, and
// SameNumber(pattern, stored) holds.
bool NumberMatches(const QString &pattern, const QString &stored);

// The caller-group picture of a group (1 to 5, 13 to 16); 1 for a group
// outside 0 to 8.
int GroupPicture(int group);

// The four search procedures, one count of hits each (the phonebooks and
// the address book share one).
QList<Hit> CercaRubriche(const Query &q, const Options &options);
QList<Hit> CercaSMS(bool archive, const Query &q, const Options &options);
QList<Hit> CercaOrganizer(const Query &q);
QList<Hit> CercaListe(const Query &q);

// The hits of one store.
QList<Hit> SearchStore(int store, const Query &q, const Options &options);

} // namespace Search
