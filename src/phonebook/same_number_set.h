#pragma once
// Numbers held so that whether one of them is the same number as another
// (Modulo1::SameNumber, either way round) is found in constant time however
// many are held, where comparing with each would take time that grows with
// the square of a list's numbers (a contact program's " ::: " list of
// thousands). Each number gives the keys under which SameNumber's rules
// compare it: a rule that compares what a's form leaves with what b's form
// leaves gives a key of each side, and two numbers are the same exactly
// when a key of one side of a rule of one meets the other side's key of the
// other. These keys are SameNumber's rules written another way: a change of
// those rules is a change of these keys (tst_phone_numbers compares the two
// over every pair of a table of notations).

#include <QSet>
#include <QString>
#include <QStringList>

namespace Modulo1 {

class SameNumberSet
{
public:
    // Whether a number held is the same as `number`: SameNumber(number,
    // held) or SameNumber(held, number).
    bool containsSame(const QString &number) const;
    void insert(const QString &number);

private:
    QSet<QString> asA_; // the keys of the numbers held, as SameNumber's first number
    QSet<QString> asB_; // as its second
};

} // namespace Modulo1
