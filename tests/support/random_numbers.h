#pragma once
// Random texts made of what people and programs write in and around phone
// numbers (digits, country codes, "(0)", blanks and separators, pauses and
// waits of every form, codes, extensions, tel: URIs and their parameters,
// words and labels, other scripts' digits, invisible marks), for the
// property that a cleaned number cleans to itself. Each text comes from its
// own seed, so a failure names the seed that makes it again. Header only.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace RandomNumbers {

// The text of `seed`: one to `most` pieces.
inline QString text(quint32 seed, int most = 10)
{
    static const QStringList pieces{
        u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs, u"9"_qs,
        u"12"_qs, u"345"_qs, u"6789"_qs, u"0612345678"_qs, u"7946 0000"_qs, u"333 1234567"_qs,
        u"+"_qs, u"+44"_qs, u"+39"_qs, u"+1"_qs, u"+49 30"_qs, u"00"_qs, u"0044"_qs, u"(0)"_qs, u"0"_qs,
        u"+44 0"_qs, u"0 0"_qs, u"020"_qs, u"27946"_qs, u"+33"_qs, u"+7 8"_qs,
        u" "_qs, u"-"_qs, u"."_qs, u"/"_qs, u"("_qs, u")"_qs, u"["_qs, u"]"_qs,
        u","_qs, u";"_qs, u",,,"_qs, u";;"_qs, u"P"_qs, u"W"_qs, u"p"_qs, u"w"_qs, u"PPP"_qs, u"pw"_qs,
        u"*"_qs, u"#"_qs, u"**21*"_qs, u"#31#"_qs, u"*5"_qs,
        u"x"_qs, u" ext. "_qs, u"x12"_qs, u" extension 7"_qs,
        u"tel:"_qs, u";ext="_qs, u";ext=1,2"_qs, u";phone-context="_qs, u"example.com"_qs, u";isub="_qs, u"%2B"_qs,
        u"FLOWERS"_qs, u"CELL"_qs, u"pin"_qs, u"(Home)"_qs, u"A"_qs, u"GOT-JUNK"_qs, u":"_qs,
        u"\uFF10\uFF14"_qs, u"\u0663"_qs, u"\u200E"_qs, u"\u202C"_qs, u"\u2013"_qs, u"\u00A0"_qs, u"\uFF0B"_qs,
    };
    QRandomGenerator random(seed);
    const int count = 1 + int(random.bounded(most));
    QString out;
    for (int i = 0; i < count; ++i)
        out += pieces.at(int(random.bounded(int(pieces.size()))));
    return out;
}

} // namespace RandomNumbers
