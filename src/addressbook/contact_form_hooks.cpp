/*
 * Fills the request for editing an existing contact; the simple form gets only caption and tag, as
 * does an index outside AddressBook.
 */
#include "addressbook/contact_form_hooks.h"

#include "addressbook/address_book.h"

namespace ContactFormHooks {

ContactFormRequest EditRequest(int index, bool extended)
{
    ContactFormRequest r;
    r.extended = extended;
    r.caption = 114;
    r.tag = index;
    if (!extended || index < 0 || index >= AddressBook.size())
        return r;
    const AddressBookEntry &e = AddressBook.at(index);
    r.group = e.Gruppo;
    const QString &birthday = e.Compleanno;
    // Cut by position: "1980-05-17" gives "1980", "05" and "17"; an empty or all-zero date keeps
    // the defaults.
    if (!birthday.isEmpty() && birthday != u"0000-00-00") {
        r.hasBirthday = true;
        r.birthdayYear = birthday.left(4);
        r.birthdayMonth = birthday.mid(5, 2);
        r.birthdayDay = birthday.right(2);
    }
    return r;
}

} // namespace ContactFormHooks
