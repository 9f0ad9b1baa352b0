#pragma once
// The caller groups belong to the address book; the phone identification
// rebuilds them when it finds another model with caller groups.

#include <functional>

namespace CallerGroupHooks {
// Modulo1.InitGroupNames: the caller groups rebuilt with the default names
// of the identified model's family (after "custom.grp" was deleted).
inline std::function<void()> InitGroupNames;
} // namespace CallerGroupHooks
