#pragma once
// The hand-over of a contact to the contact forms (the simple form frmRI on
// the slot models, the extended frmRIz on the models that use IrMC). The
// forms are windows of their own; whoever builds them installs `Open`,
// which fills the form from the request, shows it and returns once the
// user has closed it (the form's OK has then stored the contact and
// written it to the phone). Until it is installed no form opens, and the
// edit and add commands only show the page again.

#include <QString>

#include <functional>

struct ContactFormRequest
{
    bool extended = false;  // frmRIz (IrMC models), else frmRI
    int caption = 0;        // string-table key: 114 edit, 102 add
    // The form's Tag: the contact's index in AddressBook for an edit,
    // 10000 plus the new contact's position for an add.
    int tag = 0;
    // frmRIz only: the group the group list starts on for a new contact,
    // or the contact's current group on an edit.
    int group = 0;
    // frmRIz only, on an edit: the birthday box and its date picker
    // (unticked and 1 January 1900 without a birthday).
    bool hasBirthday = false;
    QString birthdayYear = QStringLiteral("1900");
    QString birthdayMonth = QStringLiteral("01");
    QString birthdayDay = QStringLiteral("01");

    friend bool operator==(const ContactFormRequest &, const ContactFormRequest &) = default;
};

namespace ContactFormHooks {

inline std::function<void(const ContactFormRequest &)> Open;

// The tag of a new contact at `position`.
constexpr int NewContactTag(int position) { return 10000 + position; }

// The request that edits AddressBook(index) on the form of the model.
ContactFormRequest EditRequest(int index, bool extended);

inline void resetForTests() { Open = nullptr; }

} // namespace ContactFormHooks
