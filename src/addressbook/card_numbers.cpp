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

Told clean(AddressBookEntry &contact, bool dropRefused)
{
    Told told;
    for (const Field &field : fieldsOf(contact)) {
        if (field.number->trimmed().isEmpty())
            continue;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(*field.number);
        // No phone dials a number longer than the longest a phone dials.
        const QString problem = PhonebookFit::numberProblem(cleaned, 0);
        if (!problem.isEmpty())
            told.refusals << line(field.caption, problem);
        else if (!cleaned.note.isEmpty())
            told.changes << line(field.caption, cleaned.note);
        *field.number = !problem.isEmpty() && dropRefused ? QString() : cleaned.number;
    }
    return told;
}

} // namespace CardNumbers
