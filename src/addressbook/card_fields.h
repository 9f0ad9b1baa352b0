#pragma once
// Where the address and the numbers of a vCard land in a contact's fields,
// for every reader of cards: the phone's cards, the vCard imports and the
// desktop contact sync.
//
// The address is read by its seven components, by position: post-office
// box, extended address, street, city, region, postcode, country. A
// contact keeps street, city, postcode and country, so the street takes
// the extended address and then the post-office box after it ("2875
// Laurier, Suite D2-630"), and the city the region ("Springfield, IL"),
// each joined by ", ".
//
// A number goes to the field of its type while that is free: CELL the
// mobile, FAX with HOME the home fax, FAX the (office) fax, HOME the home,
// WORK the office number. An untyped or voice number, and a typed one
// whose field is taken, waits for the end of the card and then takes the
// first free field of its kind (home, office, then mobile for a voice
// number; fax, home fax for a fax), in the card's order, but the mobile
// field takes only a mobile number (of that kind, or one the number
// library reads as a mobile line: Modulo1::IsMobileLine); a number that
// finds none is handed back, for the reader to tell by the contact's name. A typed
// number stored so in the field of another kind (a second mobile number in
// the home field), and a number of a kind of its own that the card names
// (a label: "Google Voice") stored as a voice number, is handed back too,
// with where it went (moves()), so that the reader tells it. A pager
// number is of a kind no contact has a field for: it is never stored as
// another kind of number, and always handed back (pagers()).
//
// Types are read in either form, 2.1's bare "TEL;CELL" and 3.0's
// "TEL;TYPE=CELL" or "TYPE=cell,voice", in any case (typesOf).

#include "codecs/content_lines.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace CardFields {

struct Address
{
    QString street;
    QString city;
    QString postcode;
    QString country;

    bool isEmpty() const { return street.isEmpty() && city.isEmpty() && postcode.isEmpty() && country.isEmpty(); }
    // The address on one line, as a message names it.
    QString text() const;
};

// The address of an ADR value's components (missing ones are empty).
Address addressOf(const QStringList &parts);

enum class NumberKind { Voice, Home, Work, Cell, Fax, HomeFax, Pager };
// The kind a TEL line's types give (upper case; others, such as PREF,
// VOICE, MSG or X-..., give none of their own). PAGER is a pager whatever
// else it says ("TEL;WORK;PAGER").
NumberKind numberKindOf(const QStringList &types);
// The types of a property's name with its parameters ("TEL;CELL;PREF",
// "TEL;TYPE=cell,voice", "EMAIL;TYPE=INTERNET;TYPE=HOME", a trailing ":"
// allowed), upper case, in either form as every card is read
// (codecs/content_lines.h).
QStringList typesOf(const QString &nameWithParameters);

// The labels a card gives its groups of lines (Apple's and Google's
// "item1.X-ABLabel:Google Voice" beside "item1.TEL:...", Apple's own
// "_$!<Mobile>!$_"), by group.
QHash<QString, QString> groupLabels(const QList<ContentLines::Line> &lines);
// The kind of its own a TEL line gives its number beyond its types: an
// X- type ("TEL;X-Ufficio", as Android writes a label; "Ufficio"), else
// its group's label (Apple's "_$!<Other>!$_" by its name, "Other"), else,
// for a line of no usual kind, a type of a kind no field is for (MAIN,
// OTHER, CAR, ISDN, VIDEO, BBS, MODEM: "Main", "Car", "ISDN" in the
// language in use); empty for none, and for Apple's labels of the usual
// kinds, which are kinds (telKindOf).
QString numberLabelOf(const ContentLines::Line &tel, const QHash<QString, QString> &groupLabels = {});
// The kind of a TEL line's number: its types' (numberKindOf), else the
// kind Apple's label of its group names ("_$!<Mobile>!$_" a mobile number,
// "_$!<HomeFAX>!$_" a home fax, "_$!<Pager>!$_" a pager ...), as Apple
// writes a number the user put under such a label with no TYPE.
NumberKind telKindOf(const ContentLines::Line &tel, const QHash<QString, QString> &groupLabels = {});

// Whether a CATEGORIES value (a comma list: "Family,VIP") names VIP.
bool namesVip(const QString &categories);
// Whether a KIND (vCard 4.0) or X-ADDRESSBOOKSERVER-KIND (Apple) line
// makes its card a group of contacts, which is no contact.
bool isGroupKind(const QString &propertyName, const QString &value);

// A birthday as a contact keeps it ("yyyy-mm-dd") from a BDAY value as
// the cards of a file write it: "1970-01-15", "19700115", either with a
// time after it, and a date only one order of day and month reads
// ("15.01.1970", "01/15/1970": written_birthdays.h); empty for a date
// without a year ("--0115", or the stand-in year that Apple's
// X-APPLE-OMIT-YEAR names, `omittedYear`), one either order reads
// ("04/05/1980"), one that is no day of a life, or no date. A birthday
// the contact holds, and the phone's own card, are read as held
// (readHeldBirthday), whatever their year.
QString birthdayOf(const QString &value, const QString &omittedYear = QString());

// The number fields of one contact; `homeFax` may be null where the
// contact has none.
struct NumberFields
{
    QString *home = nullptr;
    QString *work = nullptr;
    QString *cell = nullptr;
    QString *fax = nullptr;
    QString *homeFax = nullptr;
};

// A number stored in the field of another kind than its own, for the
// user: the number, its kind (or its label) and the field's kind, each
// as the lists name them ("Tel. Mobile", "Tel.").
struct NumberMove
{
    QString number;
    QString kind;
    QString field;
};

// A number that found no field: the number, the captions of the fields of
// its kind, all taken ("Tel.", "Tel. Office", "Tel. Mobile" for a voice
// number; "Fax" and, where the contact has it, "Fax (2)"), and the kind of
// its own its file names ("Main", "Haupttelefon"), empty for none.
struct LostNumber
{
    QString number;
    QStringList fields;
    QString label = QString();
};

// The captions of the number fields that take a number of `kind`, as the
// lists name them; `homeFax` whether the contact has the second fax field.
QStringList fieldCaptionsFor(NumberKind kind, bool homeFax = true);

// Places the numbers of one card (see above).
class NumberPlacer
{
public:
    explicit NumberPlacer(const NumberFields &fields) : fields_(fields) {}

    // An empty number is no number. `label` is the kind of its own the card
    // gives it (numberLabelOf).
    void add(NumberKind kind, const QString &number, const QString &label = QString());
    // Places the numbers that waited; the numbers that found no field.
    QList<LostNumber> finish();
    // The pager numbers of the card, which no field takes.
    QStringList pagers() const { return pagers_; }
    // The numbers finish() stored in the field of another kind, or that
    // carry a label.
    QList<NumberMove> moves() const { return moves_; }

private:
    struct Waiting
    {
        NumberKind kind;
        QString number;
        QString label;
    };
    QString *own(NumberKind kind) const;
    // The kind of a field, as the lists name it.
    QString captionOf(const QString *field) const;

    NumberFields fields_;
    QList<Waiting> waiting_;
    QStringList pagers_;
    QList<NumberMove> moves_;
};

// The lines that tell what of a card was not taken, in the language in use,
// each beginning with the contact's name: a value no field was free for
// ("Rossi Anna: the number +39333 ... its fields (Tel., ...) are taken";
// a number with the kind of its own its file names, "+39 06 5550102
// (Main)"), and a value whose character set or encoding could not be read.
QString notTakenNumber(const QString &contact, const QString &number, const QStringList &fields);
QString notTakenNumber(const QString &contact, const LostNumber &lost);
// The numbers of one card that found no field, told: a number alone as
// notTakenNumber tells it; several of one kind in one line that counts
// them and lists them (the first NumbersListed of them, then "…"), so that
// a card of thousands of numbers is one line, not thousands. Such a line
// gives into `details` its whole form: the same words, then every number,
// one a line, for the details part of the box that tells it (tell).
constexpr int NumbersListed = 10;
QStringList notTakenNumbers(const QString &contact, const QList<LostNumber> &lost, QStringList *details = nullptr);
QString notTakenAddress(const QString &contact, const QString &address);
QString notTakenEmail(const QString &contact, const QString &email);
QString undecodedValue(const QString &contact, const QString &charset);
// A pager number: the contact has no field for one.
QString notTakenPager(const QString &contact, const QString &number);
// A number stored in the field of another kind (NumberPlacer::moves).
QString storedAsAnotherKind(const QString &contact, const NumberMove &move);
// The properties of a card that no field of a contact takes, named with
// their values: the title, the nickname, the note, every web address after
// the first (UnplacedFields).
QString notTakenFields(const QString &contact, const QStringList &namesAndValues);
// A birthday on a contact that keeps none (the slot models); one without
// its year, which no contact keeps.
QString notTakenBirthday(const QString &contact, const QString &birthday);
QString notTakenYearlessBirthday(const QString &contact, const QString &birthday);
// A card or record that is a group of contacts (a mailing list), passed
// over; `name` is the group's.
QString groupPassedOver(const QString &name);
// Tells such lines in a warning titled `title`: at most ten of them in the
// box. Its details part holds every line when there are more, and the
// whole form of each line that lists only part of its values, from
// `details` (notTakenNumbers), as far as four million characters go, then
// how many lines are left out.
void tell(const QStringList &lines, const QString &title, const QStringList &details = {});

// What of a card or a record no field of a contact takes, named to the user
// as the windows name such a field ("Title", "Nickname", "Note", "URL"),
// in the language in use.
enum class UnplacedField { Title, Nickname, Note, Web };
QString fieldCaption(UnplacedField field);

// The properties of one card that no field of a contact takes, gathered
// as its lines are read: TITLE, NICKNAME (Android's X-ANDROID-CUSTOM
// nickname too) and NOTE, and every URL after the first; each named by its
// field's caption (fieldCaption) with its value on one line, a long value
// shortened.
class UnplacedFields
{
public:
    // Takes the line when it is one of those; false when it is not.
    bool take(const ContentLines::Line &line);
    // Names a property of the card that the reader keeps nothing of, for a
    // reader that names every such property (the vCard imports): each
    // category but VIP (and Google's "myContacts", which every contact of
    // its export is in) by the caption "Group", any other property with a
    // value by its own name as the card writes it, with the label the card
    // gives its group ("X-ABRELATEDNAMES (Spouse): Anna", "ANNIVERSARY:
    // 2009-08-08", "GENDER: M", "LANG: fr"); a card's bookkeeping (VERSION,
    // UID, REV, PRODID, its kind, the labels, the photos named apart ...)
    // never.
    void nameUnkept(const ContentLines::Line &line, const QHash<QString, QString> &groupLabels);
    // Names categories (of a CATEGORIES line) as nameUnkept names them:
    // each but VIP and Google's "myContacts", by the caption "Group".
    void nameCategories(const QStringList &categories);
    // "Title: Ingegnera", "URL: https://...", in the card's order.
    QStringList names() const { return names_; }

private:
    bool webAddress_ = false;
    QStringList names_;
};
// A value as a message names it: on one line, and its first characters
// only when it is long.
QString shortValue(const QString &value);

} // namespace CardFields
