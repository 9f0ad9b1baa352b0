#pragma once
// How long a file's name may be on this system: NAME_MAX octets of its
// UTF-8 form (a name of accented letters or other scripts holds fewer
// characters than octets), and cutting a name to fit.

#include <QString>
#include <QStringView>

namespace Modulo1 {

// The longest name of a file in a folder, in octets.
inline constexpr int MaxFileNameOctets = 255;

// As much of `text` from its start as `octets` octets of UTF-8 hold; no
// character is cut in two (a character beyond U+FFFF stays whole).
QString Utf8Prefix(QStringView text, int octets);

} // namespace Modulo1
