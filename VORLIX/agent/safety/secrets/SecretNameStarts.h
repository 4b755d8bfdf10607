#pragma once

// Where a match of the two "env-secret" rules can begin, found without the
// regular-expression engine, which would otherwise try every word of the
// text. Such a match begins its name right after a character that is no
// ASCII letter, digit or underscore, and the name (letters, digits,
// underscores, hyphens) holds one of the secret words, each of which holds
// "passw", "secret", "token" or "key". A name with a character outside ASCII
// is always a candidate, since case folding can match such characters
// (the long s, the Kelvin sign) to the words' letters.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlix {

// In ascending order; every place where such a match can begin is among
// them.
std::vector<std::int32_t> secretNameStarts(std::u16string_view text);

}  // namespace vorlix
