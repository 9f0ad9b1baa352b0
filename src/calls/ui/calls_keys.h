#pragma once
// The numbers the calls and settings windows use alike: string-table keys
// and the list pictures they share.

namespace CallsUi {

// String-table keys.
constexpr int ErrorKey = 26;             // "Error"
constexpr int YesKey = 327;              // "Yes"
constexpr int NoKey = 328;               // "No"

// The list pictures of a position in the preferred networks list.
constexpr int EmptyPositionImage = 78;
constexpr int UsedPositionImage = 79;

} // namespace CallsUi
