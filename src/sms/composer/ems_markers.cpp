/*
 * Turns a picker value that starts at 1 into a marker or a display name. Pictures and sound names
 * come from tables, while the animation and sound markers are composed from a letter and a number.
 * Out-of-range values give an empty string, with no quotes around it.
 */
#include "sms/composer/ems_markers.h"

#include <array>

namespace EmsMarkers {

namespace {

// Value n reads entry n - 1, so the order is fixed. Too many names do not compile, but too few
// would leave null pointers at the end.
constexpr std::array<const char *, PictureCount> kPictures = {
    "%Headache", "%Cake",    "%Heart",   "%Shark",   "%Dinner",    "%Idea",  "%Kiss",
    "%Running",  "%No",      "%Yes",     "%Biker",   "%Heartache", "%Theatre", "%Break",
    "%Flowers",  "%Gift",    "%Trip",    "%Halloween", "%Love",    "%Holiday", "%Music",
    "%Shopping", "%Skyline", "%Sorry",   "%Turtle",
};

constexpr std::array<const char *, SoundCount> kSoundNames = {
    "Chimes hi", "Chimes lo", "Ding", "Tada", "Notify", "Drum", "Claps", "Fanfar", "Chord high", "Chord low",
};

QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// "%" + letter + the element's number from 0 in two digits.
QString numbered(char letter, int n, int count)
{
    if (n < 1 || n > count)
        return QString();
    // With 'A' and n = 4 this gives "%A03" in quotes. The letter must not be a digit, or the
    // second arg call would take it for a place marker.
    return quoted(QStringLiteral("%%1%2").arg(QLatin1Char(letter)).arg(n - 1, 2, 10, QLatin1Char('0')));
}

} // namespace

QString PictureName(int n)
{
    return n >= 1 && n <= PictureCount ? QString::fromLatin1(kPictures[size_t(n - 1)]) : QString();
}

QString PictureMarker(int n)
{
    const QString name = PictureName(n);
    return name.isEmpty() ? QString() : quoted(name);
}

QString AnimationMarker(int n)
{
    return numbered('A', n, AnimationCount);
}

QString SoundMarker(int n)
{
    return numbered('S', n, SoundCount);
}

QString SoundName(int n)
{
    return n >= 1 && n <= SoundCount ? QString::fromLatin1(kSoundNames[size_t(n - 1)]) : QString();
}

} // namespace EmsMarkers
