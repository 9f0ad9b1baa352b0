#pragma once
// The content lines of the vCard 3.0 and iCalendar files that desktop
// contact and calendar tools keep one item per file (vdir folders):
//   [group "."] NAME *(";" param ["=" value *("," value)]) ":" value
// Lines end in CR LF, LF or CR; a line that begins with a blank or a tab
// continues the one before (folding). TEXT values escape "\", ",", ";" and
// line breaks with a backslash.
//
// Reading takes the 3.0 form of parameters (TEL;TYPE=HOME,VOICE), the
// bare 2.1 form (TEL;HOME;VOICE) and quoted parameter values; names and
// types are compared without regard to case. Writing folds at 75 octets of
// UTF-8 without cutting a character, and ends every line in CR LF.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ContentLines {

struct Line
{
    QString name;                           // upper case, group prefix removed
    QList<QPair<QString, QString>> params;  // name upper case; a bare 2.1 parameter has the name "TYPE"
    QString value;                          // raw, still escaped

    // The types named by TYPE parameters and bare parameters, upper case.
    QStringList types() const;
    bool hasType(const QString &type) const { return types().contains(type.toUpper()); }
    // The first value of a parameter, "" when absent.
    QString param(const QString &name) const;
};

// The logical lines of a text: line ends of any kind, folded lines joined,
// empty lines dropped.
QStringList unfold(const QString &text);
// One logical line; nullopt when it holds no ":" after a name.
std::optional<Line> parse(const QString &line);
// Every line of a text that parses.
QList<Line> parseAll(const QString &text);

// TEXT value escaping.
QString escapeText(const QString &value);
QString unescapeText(const QString &value);
// A structured value (N, ADR, ORG, CATEGORIES) cut at the separators not
// escaped, each part unescaped.
QStringList splitValue(const QString &value, QChar separator);

// One line, folded, with its CR LF.
QString fold(const QString &line);

} // namespace ContentLines
