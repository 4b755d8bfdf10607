#pragma once

// One-line previews of longer texts, and the four-character codes that
// scripting compares event codes with.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// At most `limit` user-perceived characters (grapheme clusters) followed by
// "…" when the text is longer; with `reserveEllipsis` the ellipsis counts
// towards the limit. `flattenNewlines` makes each line break one space first.
std::string truncateWithEllipsis(std::string_view text, int limit, bool flattenNewlines, bool reserveEllipsis);

// The first user-perceived character of the text after white space and line
// breaks (Unicode's) are trimmed from both ends; empty for blank text.
std::string firstCharacterTrimmed(std::string_view text);

// The first four UTF-8 bytes of the text, the first most significant.
std::uint32_t fourCharCode(std::string_view text);

}  // namespace vorlix
