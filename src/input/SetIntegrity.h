#pragma once

// A consistency check of a binding set for tests and fuzzers: both maps'
// indexes find every entry where it is and store its key's hash, no leader
// has an empty nested set, every chain holds two or more actions, and the
// chain parent names a leaf in this set or in one nested in it. Nested sets
// are checked alike.

#include <optional>
#include <string>

#include "input/Set.h"

namespace nimbrel::input::Binding {

// A description of the first broken invariant found, or none.
std::optional<std::string> checkIntegrity(const Set& set);

}  // namespace nimbrel::input::Binding
