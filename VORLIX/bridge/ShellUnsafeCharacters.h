#pragma once

// Whether a path can be typed into a shell as it is.

#include <unicode/regex.h>

namespace vorlix {

// Matches one character that a shell word would need quoted for: anything
// but letters, digits, "_", "@", "%", "+", "=", ":", ",", ".", "/" and "-".
// Made once; matchers of it may be made on any thread.
const icu::RegexPattern& shellUnsafeCharacters();

}  // namespace vorlix
