/*
 * Wraps the C library in calls that take string views and leave nothing for the caller to free.
 * Each call compiles its pattern anew, and a search passes the match region to a small reader
 * function before region and pattern are released.
 */
#include "support/OnigTesting.h"

#include <oniguruma.h>

namespace nimbrel::oni::testing {

namespace {

bool initialized() {
  // A function-local static, so the library is set up once, on first use, and a failure is
  // remembered too.
  static const bool done = [] {
    OnigEncoding encodings[] = {ONIG_ENCODING_UTF8};
    return onig_initialize(encodings, 1) == ONIG_NORMAL;
  }();
  return done;
}

// The compiled pattern, or null with the library's code in `code`.
regex_t* compile(std::string_view pattern, int& code) {
  if (!initialized()) {
    code = ONIGERR_FAIL_TO_INITIALIZE;
    return nullptr;
  }
  regex_t* regex = nullptr;
  OnigErrorInfo info;
  const auto* begin = reinterpret_cast<const OnigUChar*>(pattern.data());
  code = onig_new(&regex, begin, begin + pattern.size(), ONIG_OPTION_NONE, ONIG_ENCODING_UTF8, ONIG_SYNTAX_DEFAULT,
                  &info);
  // Callers test only the pointer, so it has to be null whenever compiling failed.
  if (code != ONIG_NORMAL && regex != nullptr) {
    onig_free(regex);
    regex = nullptr;
  }
  return regex;
}

// What `read` makes of the region of the first match, or nothing when there
// is none or the pattern does not compile.
template <class Read>
auto searchFirst(std::string_view pattern, std::string_view subject, Read read)
    -> std::optional<decltype(read(std::declval<const OnigRegion&>()))> {
  int code = 0;
  regex_t* regex = compile(pattern, code);
  if (regex == nullptr) return std::nullopt;
  OnigRegion* region = onig_region_new();
  const auto* begin = reinterpret_cast<const OnigUChar*>(subject.data());
  const auto* end = begin + subject.size();
  std::optional<decltype(read(*region))> result;
  // A search returns the match position, so 0 is a match at the start and negative values mean
  // none. `read` runs before the region is freed and must not keep a reference to it.
  if (onig_search(regex, begin, end, begin, end, region, ONIG_OPTION_NONE) >= 0) result = read(*region);
  onig_region_free(region, 1);
  onig_free(regex);
  return result;
}

}  // namespace

int compilePattern(std::string_view pattern) {
  int code = 0;
  if (regex_t* regex = compile(pattern, code)) onig_free(regex);
  return code;
}

std::optional<std::pair<std::size_t, std::size_t>> firstMatch(std::string_view pattern, std::string_view subject) {
  return searchFirst(pattern, subject, [](const OnigRegion& region) {
    // Entry 0 is the whole match: "b+" in "abbc" gives {1, 3}, the end being exclusive.
    return std::pair{std::size_t(region.beg[0]), std::size_t(region.end[0])};
  });
}

std::optional<std::vector<std::string_view>> firstMatchGroups(std::string_view pattern, std::string_view subject) {
  return searchFirst(pattern, subject, [subject](const OnigRegion& region) {
    std::vector<std::string_view> groups;
    // Starts at 1 to skip the whole match. For "(a)|(b)" in "b", group 1 has a negative start and
    // becomes an empty text, while group 2 gives "b". The views point into `subject`, which must
    // outlive them.
    for (int i = 1; i < region.num_regs; ++i) {
      const bool took_part = region.beg[i] >= 0;
      groups.push_back(took_part
                           ? subject.substr(std::size_t(region.beg[i]), std::size_t(region.end[i] - region.beg[i]))
                           : std::string_view());
    }
    return groups;
  });
}

}  // namespace nimbrel::oni::testing
