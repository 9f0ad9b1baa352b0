#pragma once
// The contact detail pane's nine values for one address-book contact:
// name, home, office, mobile, fax (both faxes joined by "  -  "), company,
// address (street, city, postal code, country, one blank between), e-mail
// (both joined) and web address; each trimmed of blanks, "-" when empty.
// The values of numbers, e-mail and web are links when not empty.
#include <QString>

#include <array>

struct AddressBookEntry;

namespace ContactDetails {

constexpr int RowCount = 9;
enum Row { Name = 0, Home, Office, Mobile, Fax, Company, Address, Mail, Web };

struct Value {
    QString text;       // "-" for an empty value
    bool empty = true;
    bool link = false;  // numbers, mail and web that are not empty
    QString toolTip{};  // mail: "mailto:" and the text; web: the text
};

std::array<Value, RowCount> valuesOf(const AddressBookEntry &contact);

} // namespace ContactDetails
