#pragma once

// Text as the user meant it: without the white space and line breaks
// (Unicode's) around it.

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The text trimmed at both ends; none when nothing is left.
std::optional<std::string> trimmedNonEmpty(std::string_view text);

// The text without the code points `trims` takes at both ends, as a slice
// of it.
std::string_view trimming(std::string_view text, bool (*trims)(char32_t));

// The text without the tabs and Unicode space separators at both ends;
// line breaks stay.
std::string_view trimmingBlanks(std::string_view text);

}  // namespace vorlix
