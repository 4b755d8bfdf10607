// Searches with the regular-expression library, apart from the tests that
// check its results: its header and the C library's <regex.h>, which
// GoogleTest includes, define the same structure.

#include <oniguruma.h>

#include <optional>
#include <string_view>
#include <utility>

namespace nimbrel::oni::testing {

// The byte range of the first match of `pattern` in `subject`, if any; a
// pattern that does not compile matches nothing.
std::optional<std::pair<std::size_t, std::size_t>> firstMatch(std::string_view pattern, std::string_view subject) {
  static const bool initialized = [] {
    OnigEncoding encodings[] = {ONIG_ENCODING_UTF8};
    return onig_initialize(encodings, 1) == ONIG_NORMAL;
  }();
  if (!initialized) return std::nullopt;
  regex_t* regex = nullptr;
  OnigErrorInfo info;
  const auto* pattern_begin = reinterpret_cast<const OnigUChar*>(pattern.data());
  if (onig_new(&regex, pattern_begin, pattern_begin + pattern.size(), ONIG_OPTION_NONE, ONIG_ENCODING_UTF8,
               ONIG_SYNTAX_DEFAULT, &info) != ONIG_NORMAL) {
    return std::nullopt;
  }
  OnigRegion* region = onig_region_new();
  const auto* begin = reinterpret_cast<const OnigUChar*>(subject.data());
  const auto* end = begin + subject.size();
  std::optional<std::pair<std::size_t, std::size_t>> match;
  if (onig_search(regex, begin, end, begin, end, region, ONIG_OPTION_NONE) >= 0) {
    match = {std::size_t(region->beg[0]), std::size_t(region->end[0])};
  }
  onig_region_free(region, 1);
  onig_free(regex);
  return match;
}

}  // namespace nimbrel::oni::testing
