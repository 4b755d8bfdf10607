#pragma once

// The regular-expression library as tests use it. Its header and the C
// library's <regex.h>, which GoogleTest includes, define the same structure,
// so only the implementation includes it.

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace nimbrel::oni::testing {

// The library's result code of compiling `pattern` (0 on success).
int compilePattern(std::string_view pattern);

// The byte range of the first match of `pattern` in `subject`, if any; a
// pattern that does not compile matches nothing.
std::optional<std::pair<std::size_t, std::size_t>> firstMatch(std::string_view pattern, std::string_view subject);

// The texts of the capture groups of the first match of `pattern` in the UTF-8
// text `subject` (an empty text for a group that took no part), or nothing.
std::optional<std::vector<std::string_view>> firstMatchGroups(std::string_view pattern, std::string_view subject);

}  // namespace nimbrel::oni::testing
