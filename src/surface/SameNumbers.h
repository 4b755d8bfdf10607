#pragma once

// Compile-time checks that the interface's C enumerations number their
// values as the core's own enumerations do.

namespace nimbrel::surface {

// Whether each pair holds two values of the same number.
constexpr bool sameNumbers(auto... pairs) { return ((int(pairs.first) == int(pairs.second)) && ...); }

}  // namespace nimbrel::surface
