#pragma once
// The pictures of the address book's HTML page (the img folder beside the
// page): the header's background and phone, the contact and VIP marks and
// one icon per field. Drawn here and written as GIF files where missing;
// pictures already in the folder (the user's own) are kept.

#include <QString>
#include <QStringList>

namespace HtmlPictures {

// The names the page uses, the phone's "<model>.gif" aside.
QStringList names();

// Writes every missing picture into `imgFolder` (created when missing),
// with "<model>.gif" for the phone. False when a picture could not be
// written; the page can still be shown without it.
bool ensure(const QString &imgFolder, const QString &model);

} // namespace HtmlPictures
