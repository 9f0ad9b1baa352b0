#include "addressbook/card_numbers.h"

#include "core/string_table.h"
#include "phonebook/entry_fit.h"

namespace CardNumbers {

QList<Field> fieldsOf(AddressBookEntry &c)
{
    return {{Txt(134), &c.NumCasa},
            {Txt(135), &c.NumLavoro},
            {Txt(136), &c.NumCell},
            {Txt(137), &c.NumFax},
            {Txt(137) + QStringLiteral(" (2)"), &c.NumFax2}};
}

QString line(const QString &caption, const QString &text)
{
    return caption + QStringLiteral(": ") + text;
}

QString problemOf(const Modulo1::NumberForPhone &cleaned)
{
    if (cleaned.refused())
        return cleaned.refusal;
    // The number dialled first, before a pause or a code's sign: no longer
    // than the longest a phone dials. (What follows a pause, tones sent
    // during the call, is the phone's to bound: a card it gave keeps it.)
    const QString &number = cleaned.number;
    qsizetype end = number.startsWith(u'+') ? 1 : 0;
    while (end < number.size() && number.at(end).isDigit())
        ++end;
    // A field left empty (blanks, invisible marks) is no number, and fine.
    if (end == 0)
        return {};
    return PhonebookFit::numberProblem(number.left(end), 0);
}

Told clean(AddressBookEntry &contact, bool dropRefused)
{
    Told told;
    for (const Field &field : fieldsOf(contact)) {
        if (field.number->trimmed().isEmpty())
            continue;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(*field.number);
        const QString problem = problemOf(cleaned);
        if (!problem.isEmpty())
            told.refusals << line(field.caption, problem);
        else if (!cleaned.note.isEmpty())
            told.changes << line(field.caption, cleaned.note);
        *field.number = !problem.isEmpty() && dropRefused ? QString() : cleaned.number;
    }
    return told;
}

} // namespace CardNumbers
