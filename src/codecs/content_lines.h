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
// are compared without regard to case. A quoted-printable value
// (ENCODING=QUOTED-PRINTABLE, or the bare 2.1 parameter) is decoded there:
// its octets read as UTF-8 when they are (the CHARSET the phones and the
// desktop programs write), else, and for a CHARSET of another 8-bit code
// page, as Windows-1252. TEXT values keep their escapes ("\\", "\,", "\;",
// "\n") until unescapeText or splitValue.
//
// Writing folds at 75 octets of UTF-8 without cutting a character, and ends
// every line in CR LF.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace ContentLines {

struct Line
{
    QString name;                           // upper case, group prefix removed
    QList<QPair<QString, QString>> params;  // name upper case; a bare 2.1 parameter has the name "TYPE"
    QString value;                          // quoted-printable decoded, still escaped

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
// Whether a line's parameters (the text before its first ":") name the
// quoted-printable encoding.
bool isQuotedPrintable(QStringView line);
// One logical line; nullopt when it holds no ":" after a name.
std::optional<Line> parse(const QString &line);
// Every line of a text that parses.
QList<Line> parseAll(const QString &text);

// A quoted-printable value decoded: "=XX" octets read as UTF-8 sequences
// where they form them (`utf8`), every other octet as Windows-1252; soft
// line breaks dropped.
QString decodeQuotedPrintable(QStringView value, bool utf8 = true);

// TEXT value escaping.
QString escapeText(const QString &value);
QString unescapeText(const QString &value);
// A structured value (N, ADR, ORG, CATEGORIES) cut at the separators not
// escaped, each part unescaped.
QStringList splitValue(const QString &value, QChar separator);

// One line, folded, with its CR LF.
QString fold(const QString &line);

} // namespace ContentLines
