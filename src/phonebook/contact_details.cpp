/*
 * Builds the contact pane's rows by joining the contact's fields into raw texts, then trimming
 * each and setting its link and tooltip by row number.
 */
#include "phonebook/contact_details.h"

#include "addressbook/address_book.h"
#include "platform/vb.h"

namespace {

const QString Joined = QStringLiteral("  -  ");

QString withSecond(const QString &first, const QString &second)
{
    return second.isEmpty() ? first : first + Joined + second;
}

} // namespace

namespace ContactDetails {

std::array<Value, RowCount> valuesOf(const AddressBookEntry &c)
{
    // The order must match enum Row, since the loop below uses i both as index and as row.
    const std::array<QString, RowCount> raw = {
        c.Cognome + u' ' + c.Nome,
        c.NumCasa,
        c.NumLavoro,
        c.NumCell,
        withSecond(c.NumFax, c.NumFax2),
        c.Ditta,
        c.Via + u' ' + c.Citta + u' ' + c.CAP + u' ' + c.Stato,
        withSecond(c.Email, c.Email2),
        c.URL,
    };
    std::array<Value, RowCount> out;
    for (int i = 0; i < RowCount; ++i) {
        Value &v = out[i];
        // Four empty address fields still join into three blanks; trimming first makes that row
        // count as empty.
        v.text = vb::Trim(raw[i]);
        v.empty = v.text.isEmpty();
        if (v.empty) {
            v.text = QStringLiteral("-");
            continue;
        }
        v.link = (i >= Home && i <= Fax) || i == Mail || i == Web;
        if (i == Mail)
            v.toolTip = QStringLiteral("mailto:") + v.text;
        else if (i == Web)
            v.toolTip = v.text;
    }
    return out;
}

} // namespace ContactDetails
