#pragma once
// The content cache's file names and the names the control refuses to turn
// into local paths.
//
// A remote file's cache file is the cache folder, the MD5 digest of its
// parent path, name and 13-character date (32 lower-case hexadecimal
// digits), and its extension: a file changed on the phone gets a new name.
// The digest is taken over one byte per character, the low 8 bits of its
// UTF-16 code ("é" gives 0xE9, "€" gives 0xAC), so names stay what they
// have always been.

#include <QString>

namespace ModuloMD5 {

// The digest of `text` (one byte per character, see above) as 32
// lower-case hexadecimal digits.
QString MD5(const QString &text);

} // namespace ModuloMD5

namespace CacheNames {

// The text after the last "." of a name, without the dot; empty without a dot.
QString ExtensionOf(const QString &name);

// "." & extension; the extension itself when it already starts with ".";
// empty when it is blank.
QString ExtensionPart(const QString &extension);

// True for a name that came from the phone and may be used as one
// component of a local path: not empty, not "." or "..", and without "/",
// "\" or control characters. Entries with other names are shown but never
// get a cache file, never are copied or opened, and never become folders.
bool IsSafeName(const QString &name);

// The longest name a local file takes, in octets of UTF-8.
inline constexpr int MaxLocalNameOctets = 255;
// `name` as a local file's name: when its UTF-8 is longer than `maxOctets`,
// cut at the end of a character so that it fits with its extension (from
// the last ".") kept; an extension that leaves no room is cut with the rest.
QString LocalFileName(const QString &name, int maxOctets = MaxLocalNameOctets);

// The cache file of a remote file: `cachePath` (ending with its separator)
// & digest & extension part. Empty when the name or the extension is not
// safe (IsSafeName), so that no path outside the cache folder can be made.
QString CacheFileName(const QString &cachePath, const QString &parentPath, const QString &name,
                      const QString &date, const QString &extension);

// Whether a cache file holds content (1 byte or more); an empty one is the
// placeholder of a file not yet downloaded.
bool HoldsContent(const QString &cacheFile);

// A name as the list shows it: control characters become U+FFFD.
QString DisplayName(const QString &name);

} // namespace CacheNames
