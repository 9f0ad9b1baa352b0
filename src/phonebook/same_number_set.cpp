#include "phonebook/same_number_set.h"

#include "phonebook/phone_numbers.h"
#include "platform/vb.h"

#include <algorithm>

namespace {

// The keys of `n` as SameNumber's number a, and as its number b, each
// beginning with the rule it belongs to (SameNumber's order):
//  1. the texts are equal;
//  2. an international a without its first three characters equals b;
//  3. the same against a national b without its "0" (and, as rule 4,
//     a national a without its "0" against an international b without its
//     first three characters: rule 3 with a and b changed round, which the
//     two ways of containsSame look at);
//  5. equal comparison forms (NormalizeNumber).
// What rules 2 to 5 compare is never empty.
QStringList keysAsA(const QString &n)
{
    QStringList keys{u'1' + n};
    if (n.startsWith(u'+') && n.size() >= 3) {
        const QString rest = vb::Mid(n, 4);
        if (!rest.isEmpty())
            keys << u'2' + rest << u'3' + rest;
    }
    if (const QString form = Modulo1::NormalizeNumber(n); !form.isEmpty())
        keys << u'5' + form;
    return keys;
}

QStringList keysAsB(const QString &n)
{
    QStringList keys{u'1' + n};
    if (!n.isEmpty())
        keys << u'2' + n;
    if (n.startsWith(u'0')) {
        const QString rest = vb::Mid(n, 2);
        if (!rest.isEmpty())
            keys << u'3' + rest;
    }
    if (const QString form = Modulo1::NormalizeNumber(n); !form.isEmpty())
        keys << u'5' + form;
    return keys;
}

bool meets(const QStringList &keys, const QSet<QString> &held)
{
    return std::any_of(keys.cbegin(), keys.cend(), [&held](const QString &key) { return held.contains(key); });
}

} // namespace

namespace Modulo1 {

bool SameNumberSet::containsSame(const QString &number) const
{
    return meets(keysAsA(number), asB_) || meets(keysAsB(number), asA_);
}

void SameNumberSet::insert(const QString &number)
{
    for (const QString &key : keysAsA(number))
        asA_.insert(key);
    for (const QString &key : keysAsB(number))
        asB_.insert(key);
}

} // namespace Modulo1
