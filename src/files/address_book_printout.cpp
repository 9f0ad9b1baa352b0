/*
 * Turns contacts into the lines of a printout: they are filtered and, if wanted, sorted, then each
 * becomes a heading and its filled fields, gathered as formatted runs in batches. One function
 * supplies the name for both the sort key and the heading, so the order on paper follows the names
 * shown. No state is kept between calls.
 */
#include "files/address_book_printout.h"

#include "core/string_table.h"
#include "files/print_sort.h"
#include "phonebook/phonebook_store.h"

#include <algorithm>

namespace AddressBookPrintout {

namespace {

const QString Crlf = QStringLiteral("\r\n");

} // namespace

QString VoceRI(const AddressBookEntry &contact)
{
    // A blank last name gets no separating space, and its own blanks go with the final trim. When
    // all three fields are blank the result is empty.
    QString name = contact.Cognome;
    if (!name.trimmed().isEmpty())
        name += u' ';
    name += contact.Nome;
    if (name.trimmed().isEmpty())
        name = contact.Ditta;
    return name.trimmed();
}

void QSortRI(QList<AddressBookEntry> &contacts, int first, int last)
{
    PrintSort::quickSort(contacts, first, last, [](const AddressBookEntry &c) { return VoceRI(c).toUpper(); });
}

QList<AddressBookEntry> ordered(const QList<AddressBookEntry> &book, bool byName)
{
    QList<AddressBookEntry> contacts;
    for (const AddressBookEntry &c : book)
        if (c.Pos >= 0)
            contacts.append(c);
    // The bounds count from 1, so three contacts are sorted as 1 to 3.
    if (byName && !contacts.isEmpty())
        QSortRI(contacts, 1, int(contacts.size()));
    return contacts;
}

QString headingLine(const AddressBookEntry &contact)
{
    const QString position = contact.NotOnPhone ? QString() : QString::number(contact.Pos);
    // Padding does not cut: a name of more than 27 characters is printed whole and pushes the
    // marks to the right.
    QString line = position.rightJustified(4, u' ') + QString(4, u' ') + VoceRI(contact).leftJustified(27, u' ');
    if (contact.VIP)
        line += QStringLiteral("* ") + Txt(145) + QStringLiteral(" *");
    // The blank is needed only after the VIP mark; otherwise the padding of the name separates the
    // two.
    if (contact.NotOnPhone)
        line += (contact.VIP ? QStringLiteral(" (") : QStringLiteral("(")) + Txt(NotOnPhoneText) + u')';
    return line;
}

QString countText(const QList<AddressBookEntry> &contacts)
{
    // Of 15 contacts with 3 not on the phone, kept is 3 and the count starts with 12.
    const qsizetype kept = std::count_if(contacts.cbegin(), contacts.cend(), [](const AddressBookEntry &c) { return c.NotOnPhone; });
    QString text = QString::number(contacts.size() - kept) + u'/' + QString::number(AddressBookCapacity);
    if (kept > 0)
        text += QStringLiteral(" - ") + QString::number(kept) + u' ' + Txt(NotOnPhoneText);
    return text;
}

QString fieldLine(const QString &label, const QString &value)
{
    // The value starts after 35 characters, the same column as the VIP mark in headingLine (4 + 4
    // + 27).
    return QString(10, u' ') + label.leftJustified(25, u' ') + value;
}

QList<std::pair<QString, QString>> printedFields(const AddressBookEntry &c)
{
    const std::pair<int, const QString *> fields[] = {
        {134, &c.NumCasa}, {135, &c.NumLavoro}, {136, &c.NumCell}, {137, &c.NumFax}, {138, &c.Via}, {139, &c.Citta},
        {140, &c.CAP},     {141, &c.Stato},     {142, &c.Ditta},   {143, &c.Email},  {144, &c.URL},
    };
    QList<std::pair<QString, QString>> out;
    for (const auto &[key, value] : fields)
        if (!value->isEmpty())
            out.append({Txt(key), *value});
    return out;
}

QList<QList<PrintRun>> batches(const QList<AddressBookEntry> &contacts, bool redVip, const QString &appName)
{
    using namespace PrintRuns;
    QList<QList<PrintRun>> out;
    QList<PrintRun> batch;
    batch.append({Crlf + appName + QStringLiteral(" - ") + Txt(131) + Crlf, LightBlue, TitleFont, 10, true});
    batch.append({Txt(21) + countText(contacts) + Crlf + Crlf, Blue, TitleFont, 9, false});
    int held = int(batch.size());
    bool holdsContent = true;
    for (const AddressBookEntry &c : contacts) {
        batch.append({headingLine(c) + Crlf, redVip && c.VIP ? LightRed : Blue, ListFont, 8, false});
        ++held;
        for (const auto &[label, value] : printedFields(c)) {
            batch.append({fieldLine(label, value) + Crlf, Black, ListFont, 8, false});
            ++held;
        }
        holdsContent = true;
        // Checked only between contacts, so a contact is never split over two pages. With 12 runs
        // each, the most a contact can have, the first batch closes after 7 contacts (2 + 84 =
        // 86), a later one after 8 (96), as its opening line is not counted.
        if (held > BatchRuns) {
            out.append(batch);
            // The next batch starts on its own page with an empty line.
            batch = {PrintRun{Crlf, Black, ListFont, 8, false}};
            held = 0;
            holdsContent = false;
        }
    }
    // A batch that holds only its opening empty line is not printed.
    if (holdsContent)
        out.append(batch);
    return out;
}

} // namespace AddressBookPrintout
