#pragma once
// The one reader of the content lines of vCard (2.1, 3.0, 4.0), vCalendar
// and iCalendar text, for the phone's cards, the vCard folders of other
// programs and the desktop tools' vdir folders:
//   [group "."] NAME *(";" param ["=" value *("," value)]) ":" value
//
// Unfolding: lines end in CR LF, LF or CR; a line that begins with a blank
// or a tab continues the one before; a quoted-printable value that ends in
// "=" (a soft line break) continues on the next line, whatever that begins
// with. Empty lines are dropped. The blank or tab that begins a continued
// line is dropped in a card or calendar whose VERSION is 3.0, 4.0 or 2.0
// (they add it to fold), and kept in vCard 2.1, vCalendar 1.0 and a card
// without VERSION, as the phones write (they fold before a blank of the
// text).
//
// Parsing takes the 3.0 form of parameters (TEL;TYPE=HOME,VOICE), the bare
// 2.1 form (TEL;HOME;VOICE) and quoted parameter values; names and types
// are compared without regard to case. A value is decoded there by its
// encoding and its declared character set (CHARSET, any set the system's
// converters know):
//  - quoted-printable (ENCODING=QUOTED-PRINTABLE, or the bare 2.1
//    parameter): without CHARSET or with UTF-8, its octets read as UTF-8
//    (the phones and the desktop programs write so); else by the set named;
//  - base64 (ENCODING=BASE64, the bare 2.1 parameter, or 3.0's ENCODING=b),
//    except pictures, sounds and keys: its octets by the set named, else as
//    UTF-8 when they are and as Windows-1252 otherwise;
//  - a plain value with a CHARSET of another 8-bit set (ISO-8859-2,
//    KOI8-R, windows-1251 ...): the octets the file's reading took as
//    Windows-1252 read again by that set.
// Latin-1 and ASCII are read as Windows-1252, as writers mean them. A value
// whose set is unknown or whose octets that set cannot read is kept as
// Windows-1252 (or its base64 text), and the line says so (undecoded).
// TEXT values keep their escapes until textOf, partsOf, unescapeText or
// splitValue.
//
// Escapes go by the card's own version (Escapes): vCard 2.1, vCalendar 1.0
// and a card without VERSION (as the phones write them) escape only the
// ";" inside a part of a structured value (N, ADR, ORG: "\;"), every other
// backslash is text; vCard 3.0 and 4.0 and iCalendar escape "\\", "\,",
// "\;" and line breaks ("\n") in every text value.
//
// Writing: every line ends in CR LF, and a value from outside never breaks
// its line (oneLine: each line break a blank), in every writer of content
// lines, the phone's cards and objects included. fold folds at 75 octets
// of UTF-8 without cutting a character.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

namespace ContentLines {

// How a card escapes its values (see above): Separator for vCard 2.1 and
// vCalendar 1.0, Full for vCard 3.0 and 4.0 and iCalendar.
enum class Escapes { Separator, Full };
// The escapes of a VERSION value ("2.1", "3.0" ...); Separator for "2.1",
// "1.0" and an empty text (no VERSION).
Escapes escapesOfVersion(const QString &version);

struct Line
{
    QString name;                           // upper case, group prefix removed
    QString group;                          // the group prefix ("item1" of "item1.TEL"), as written
    QList<QPair<QString, QString>> params;  // name upper case; a bare 2.1 parameter has the name "TYPE"
    QString value;                          // decoded (see above), still escaped
    // The character set (or "BASE64") the value could not be decoded from;
    // empty when it was, or needed none.
    QString undecoded;
    // The escapes of the card or calendar the line belongs to (set by
    // parseAll from its VERSION line); Full for a line parsed alone.
    Escapes escapes = Escapes::Full;
    // The line was longer than its reader holds (Holding): its value was
    // passed over, and is empty.
    bool overLong = false;

    // The types named by TYPE parameters and bare parameters, upper case.
    QStringList types() const;
    bool hasType(const QString &type) const { return types().contains(type.toUpper()); }
    // The first value of a parameter, "" when absent.
    QString param(const QString &name) const;
};

// The logical lines of a text: line ends of any kind, folded lines and
// quoted-printable soft line breaks joined, empty lines dropped. With
// `maxPhysicalLines` above 0 only the first that many lines of the text are
// taken.
QStringList unfold(const QString &text, int maxPhysicalLines = 0);

// How much of each value the unfolder holds, for a file of another
// program read as it comes: the values of the properties no reader takes
// are never held whole, so that no value, however long, costs more than
// its beginning.
struct Holding
{
    // Properties whose values are passed over as they come and never held
    // (pictures, sounds, keys): their line comes out with an empty value,
    // and the values that held anything are counted by property.
    QStringList passedOver;
    // Properties whose values are held whole (upper case, without group),
    // as long as their line is no longer than `wholeLimit` characters: a
    // longer one comes out with an empty value, marked overLong. 0: no bound.
    QStringList whole;
    qsizetype wholeLimit = 0;
    // Every other property: the first `partLimit` characters of its value
    // held, the rest passed over as it comes. 0: held whole.
    qsizetype partLimit = 0;
};

// Unfolding as the lines come, one physical line (or a piece of one) at a
// time, as a file is read: unfold() is this over a whole text, holding
// every value whole.
class Unfolder
{
public:
    explicit Unfolder(const QStringList &passedOver = {});
    explicit Unfolder(const Holding &holding);

    // The next piece of the current physical line (without its line end);
    // `endsLine` when the line ends after it. A piece that does not end its
    // line is never empty.
    void feed(QStringView piece, bool endsLine = true);
    // The text has ended: the last logical line is complete.
    void finish();
    // The logical lines completed since the last call (never an empty one);
    // with `overLong`, whether each was one too long to hold (Holding).
    QStringList take(QList<bool> *overLong = nullptr);
    // The characters held of the logical line being joined.
    qsizetype pending() const { return current_.size(); }
    // The values of `property` that were passed over.
    int passedOver(const QString &property) const { return passedOverCounts_.value(property); }

private:
    enum class Passing { No, Counted, Rest };

    void startLine(QStringView piece);
    void append(QStringView piece);
    void completeLine();
    // Looks at the characters of the current line that were not looked at
    // yet for the end of its name and the quoted-printable encoding.
    void followHead();
    // Passes over what the line holds beyond what it may hold.
    void bound();
    // The value is passed over from `from` on.
    void passOverFrom(qsizetype from, Passing passing);
    void countPassedOver(bool anything);

    Holding holding_;
    QHash<QString, int> passedOverCounts_;
    QStringList done_;
    QList<bool> doneOverLong_;
    QString current_;
    bool haveCurrent_ = false;
    bool atLineStart_ = true;
    bool inFirstPhysical_ = false; // the current logical line is still on its first physical line
    bool softBreak_ = false;       // the last line's quoted-printable value goes on
    // vCard 3.0 and 4.0 (and iCalendar) fold by adding a blank or a tab that
    // unfolding drops; vCard 2.1 and vCalendar 1.0 fold before a blank that
    // belongs to the text, and so do the phones, whatever their VERSION.
    bool dropsFoldingBlank_ = false;
    // What is known of the current line's head (the text before its first
    // ":"), each character looked at once: a line without ":" is all head,
    // however many lines are joined to it.
    qsizetype colon_ = -1;  // -1: not found yet
    qsizetype seen_ = 0;
    bool quotedPrintable_ = false;
    bool whole_ = false;           // the current line's value is held whole
    Passing passing_ = Passing::No; // the current line's value is passed over from here on
    QString passingOver_;          // the property whose value is passed over and counted
    bool counted_ = false;         // that value held anything, and was counted
    bool overLong_ = false;        // the current line was too long to hold
    QChar lastPassed_;             // the last character passed over of the current physical line
};
// Whether a line's parameters (the text before its first ":") name the
// quoted-printable encoding.
bool isQuotedPrintable(QStringView line);
// One logical line; nullopt when it holds no ":" after a name.
std::optional<Line> parse(const QString &line);
// Every line of a text that parses, each with the escapes of its card.
QList<Line> parseAll(const QString &text);
// Two cards or objects of the same content: the same lines in the same
// order, each of the same name, value (quoted-printable decoded) and
// parameters, whatever their form (line ends, folding, the case of names
// and parameters, a value in quoted-printable or plain, its charset).
bool sameContent(const QString &a, const QString &b);

// A quoted-printable value decoded: "=XX" octets read as UTF-8 sequences
// where they form them (`utf8`), every other octet as Windows-1252; soft
// line breaks dropped.
QString decodeQuotedPrintable(QStringView value, bool utf8 = true);
// The octets of a quoted-printable value, soft line breaks dropped.
QByteArray quotedPrintableOctets(QStringView value);
// Octets as text by a declared character set (see above; an empty set: UTF-8
// when they are, else Windows-1252). A set that is unknown, or that cannot
// read the octets, is named in `undecoded`.
QString textOfOctets(const QByteArray &octets, const QString &charset, QString *undecoded = nullptr);

// One card (or other object) of a text: its lines from its BEGIN line to the
// END line that closes it, both included.
struct Object
{
    QList<Line> lines;
    bool ended = false;  // its END line was found
};
// The objects of `kind` ("VCARD") among a text's lines, in their order.
// Objects of the same kind nested in one (a 2.1 AGENT's card) stay among
// its lines; one without END runs to the last line; lines outside the
// objects are left out. Lines with no BEGIN of the kind at all are one
// object, ended when an END of the kind is among them.
QList<Object> objectsOf(const QList<Line> &lines, const QString &kind);
// The same of a text's lines (parseAll), each line parsed as it is unfolded.
QList<Object> objectsOfText(const QString &text, const QString &kind);

// parseAll and objectsOf as the lines come, for a file read card by card:
// each parsed line is added, and every object of `kind` is handed out
// once it has ended (with its lines' escapes), the last one without END
// and the lone object of a text without any BEGIN of the kind at finish.
class ObjectReader
{
public:
    explicit ObjectReader(const QString &kind);
    ~ObjectReader();

    void add(Line line);
    void finish();
    // The objects completed since the last call.
    QList<Object> take();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// TEXT value escaping (Full: vCard 3.0 and 4.0, iCalendar).
QString escapeText(const QString &value);
QString unescapeText(const QString &value, Escapes escapes = Escapes::Full);
// One part of a structured value, escaped for a card of `escapes`
// (Separator: only ";" as "\;").
QString escapePart(const QString &part, Escapes escapes);
// One part of a structured value unescaped (Separator: "\;" is ";").
QString unescapePart(const QString &part, Escapes escapes);
// A structured value (N, ADR, ORG, CATEGORIES) cut at the separators not
// escaped, each part unescaped.
QStringList splitValue(const QString &value, QChar separator, Escapes escapes = Escapes::Full);
// A line's value unescaped, and its parts, by the escapes of its card.
QString textOf(const Line &line);
QStringList partsOf(const Line &line, QChar separator = u';');
// A structured value as one text (the company of ORG with its units): its
// parts unescaped and joined by their separator, the empty ones at its end
// left out ("Acme;Sales;" is "Acme;Sales").
QString joinedParts(const Line &line, QChar separator = u';');

// A value on one line: every line break (CR LF, CR or LF) becomes one
// blank, so that nothing from outside can begin a property of its own.
QString oneLine(const QString &value);
// One line, unfolded, with its CR LF; line breaks in it are blanks.
QString line(const QString &text);
// One line, folded, with its CR LF; line breaks in it are blanks.
QString fold(const QString &text);
// The line of a property whose value goes out in quoted-printable UTF-8:
// NAME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:value (the form the phones
// of this family and gammu write), without its CR LF.
QString utf8Property(const QString &name, const QString &value);
// The line of a property as the phones' cards and reminder objects carry
// it, without its CR LF: "NAME:value" in the phone's code page when
// Windows-1252 holds every character of the value, so that Latin text
// keeps its bytes; else utf8Property. A line break in the value is a
// blank (oneLine) either way.
QString codePageProperty(const QString &name, const QString &value);
// The characters that the CHARSET=UTF-8 properties of a card or an object
// carry and Windows-1252 lacks, each once, in their order: empty for one
// of Latin text.
QString charactersInUtf8(const QString &text);

} // namespace ContentLines
