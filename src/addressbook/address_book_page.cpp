/*
 * Turns the contact table into list rows, with counts for the status line and keys for the group
 * nodes. build makes one row per listed contact and an indented one for each further number, and
 * statusText words its counts. Rows carry the contact's table index, so they must be rebuilt once
 * elements are removed.
 */
#include "addressbook/address_book_page.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "core/string_table.h"
#include "files/address_book_ri.h"
#include "phonebook/phonebook_page_rows.h"
#include "platform/app_paths.h"

namespace AddressBookPage {

namespace {

// " numbers".
constexpr int NumbersText = 105;

} // namespace

// 5 gives "005" and -1 gives "-01"; longer numbers are not cut.
QString positionText(int pos)
{
    return pos < 0 ? QStringLiteral("-") + QString::number(-pos).rightJustified(2, u'0')
                   : QString::number(pos).rightJustified(3, u'0');
}

Rows build(int group, bool usesIrMC)
{
    Rows out;
    for (qsizetype i = 0; i < AddressBook.size(); ++i) {
        const QString name = Modulo1::AddressBookDisplayName(qint16(i));
        AddressBookEntry &e = AddressBook[i];
        // Free elements are skipped, and so is a nameless one at position 0; a nameless contact
        // elsewhere is still listed.
        if (e.Pos == -1 || (name.isEmpty() && e.Pos == 0))
            continue;
        if (group != AllGroups && e.Gruppo != group)
            continue;
        const bool onPhone = !e.NotOnPhone;
        ++(onPhone ? out.contacts : out.notOnPhone);
        const QString position = onPhone ? positionText(e.Pos) : Txt(NotOnPhoneText);
        Row own;
        own.name = name;
        own.number = e.NumCasa;
        own.position = position;
        own.index = int(i);
        own.onPhone = onPhone;
        if (usesIrMC) {
            // CallerGroups is indexed with this, so 99 or another value above 8 becomes 0, in the
            // table itself as e is a reference.
            if (e.Gruppo > 8)
                e.Gruppo = 0;
            own.image = CallerGroups[e.Gruppo].ImgLista;
        } else {
            // The pictures the phonebook pages give the same contact: the
            // VIP group's for a VIP, else that of a contact without group.
            own.image = e.VIP ? PhonebookPages::VipContactImage : PhonebookPages::ContactImage;
        }
        // The contact's own row is added even without a home number, but then not counted: a
        // contact with only a mobile gives two rows and one number.
        if (onPhone && !e.NumCasa.isEmpty())
            ++out.numbers;
        out.rows.append(own);

        const struct {
            const QString &number;
            int label;
            const char *end;
            int image;
        } further[] = {
            {e.NumLavoro, 146, ")", OfficeImage},
            {e.NumCell, 147, ")", MobileImage},
            {e.NumFax, 137, ")", FaxImage},
            {e.NumFax2, 137, ".2)", FaxImage},
        };
        for (const auto &f : further) {
            if (f.number.isEmpty())
                continue;
            Row row;
            row.name = name + QStringLiteral(" (") + Txt(f.label) + QLatin1String(f.end);
            row.number = f.number;
            row.position = position;
            row.index = int(i);
            row.image = f.image;
            row.indent = 2;
            row.onPhone = onPhone;
            out.rows.append(row);
            if (onPhone)
                ++out.numbers;
        }
    }
    return out;
}

QString statusText(const Rows &rows)
{
    // 12 contacts with 30 numbers begin the text with "12/500 - 30"; contacts not on the phone are
    // counted apart at the end.
    QString text = QString::number(rows.contacts) + QStringLiteral("/500 - ") + QString::number(rows.numbers) + Txt(NumbersText);
    if (rows.notOnPhone > 0)
        text += QStringLiteral(" - ") + QString::number(rows.notOnPhone) + u' ' + Txt(NotOnPhoneText);
    return text;
}

QString nodeKeyOf(int group)
{
    return group == AllGroups ? QStringLiteral("RUB_MMC") : QStringLiteral("RUBMMC_GRP") + QString::number(group);
}

// Reads back the one-digit group at the key's end: "RUBMMC_GRP3" gives 3, and a key without a
// final digit gives 0.
int groupOfNode(const QString &nodeKey)
{
    if (nodeKey == u"RUB_MMC")
        return AllGroups;
    const QChar last = nodeKey.isEmpty() ? QChar() : nodeKey.back();
    return last.isDigit() ? last.digitValue() : 0;
}

bool SaveAutomaticCopy(bool autoSave)
{
    // A table that is not loaded must not replace the earlier copy.
    if (!autoSave || !AddressBookLoaded)
        return false;
    return Modulo1::SaveAddressBookRi(AppPaths::programFile(AutomaticCopyFile));
}

} // namespace AddressBookPage
