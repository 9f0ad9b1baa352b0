#pragma once
// The parameters of a reply line read by fields, as GSM 07.07 writes them,
// rather than by character position: a field is a quoted string (commas
// and parentheses inside it are text), a bare value, an empty place, or a
// parenthesised list, which is split the same way again. Blanks around a
// field are no part of it, so "+CLCK: 1, 4" and "+CLCK: 1,4" read alike.
//
//   +COPS: (2,"vodafone IT","voda IT","22210"),(3,"I TIM",,22201),,(0-4),(0,2)
//          list               list                            empty list  list
//   +CCFC: 1,7,"+420123456789",145,,,20
//          bare bare quoted    bare empty empty bare

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace AtFields {

struct Field {
    enum Kind { Empty, Bare, Quoted, List };
    Kind kind = Empty;
    QString text; // the value without its quotes; a list's inside without its parentheses

    bool isEmpty() const { return kind == Empty; }
    // A bare whole number (blanks around it allowed); nullopt otherwise.
    std::optional<int> number() const;
};

// The fields of `params`, in order ("" gives one empty field). nullopt when
// a quote or a parenthesis is left open: a line cut short.
std::optional<QList<Field>> split(QStringView params);

// The parameters of a line that begins with `prefix` ("+CLCK:"), without
// the prefix; nullopt for a line with another beginning.
std::optional<QStringView> paramsOf(QStringView line, QStringView prefix);

// The fields of every line of `reply` (lines parted by CR LF) that begins
// with `prefix`, in order; a line cut short is left out.
QList<QList<Field>> linesOf(QStringView reply, QStringView prefix);

// A reply's data are found by their own header line wherever it stands:
// a line of another answer may come before it (a late answer's line the
// engine passed through, "+CMEC: 0,0,0" before "+CMGR: 1,,23").
struct HeaderLine {
    QStringView line;   // the header line whole, blanks around it trimmed
    QStringView params; // what follows `prefix` on it, trimmed
    QStringView after;  // the reply's text after the header line's CR LF (empty at its end)
};
// The first line of `reply` (lines parted by CR LF) that begins with
// `prefix`; nullopt when none does.
std::optional<HeaderLine> headerLine(QStringView reply, QStringView prefix);
// The header line `prefix` begins, whole, or the reply itself when no line
// begins with it (an "ERRORE", a text that carries no header): what a
// reader of a one-line answer reads.
QStringView lineOrReply(QStringView reply, QStringView prefix);

// The codes of the first parenthesised list on the `prefix` header line,
// upper case and without their quotes: what a test command ("AT+CPBS=?",
// "AT+CPMS=?") offers, +CPMS: ("SM","ME"),("SM","ME"),("SM","ME") giving
// SM and ME. Empty when no line begins with `prefix` or it holds no list.
QStringList offeredCodes(QStringView reply, QStringView prefix);

} // namespace AtFields
