#pragma once
// The service classes of GSM 07.07 (+CLCK, +CCFC) as the program keeps
// them: three per lock or divert, by class index 0 voice, 1 fax, 2 data.
// On the phone a class is a bit mask: 1 voice, 2 data, 4 fax, 8 short
// messages, and 16, 32, 64 and 128 the data services (circuit synchronous
// and asynchronous, packet and PAD access), which the program counts as
// data; 7 is voice, data and fax together.

#include "link/at_fields.h"

#include <array>

namespace ServiceClasses {

inline constexpr int Voice = 1;
inline constexpr int Data = 2;
inline constexpr int Fax = 4;
inline constexpr int DataServices = Data | 16 | 32 | 64 | 128;
// A reply line that names no class speaks of all of them.
inline constexpr int AllClasses = Voice | Data | Fax;

// The class mask in field `at` of a reply line: all classes when the line
// has no such field or leaves it empty, none when it is no number.
inline int classesOf(const QList<AtFields::Field> &fields, qsizetype at)
{
    if (fields.size() <= at || fields.at(at).isEmpty())
        return AllClasses;
    return fields.at(at).number().value_or(0);
}

// The class indices (voice, fax, data) a mask names.
inline std::array<bool, 3> indicesOf(int mask)
{
    return {(mask & Voice) != 0, (mask & Fax) != 0, (mask & DataServices) != 0};
}

} // namespace ServiceClasses
