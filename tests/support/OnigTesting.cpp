#include "support/OnigTesting.h"

#include <oniguruma.h>

namespace nimbrel::oni::testing {

namespace {

bool initialized() {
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
  if (code != ONIG_NORMAL && regex != nullptr) {
    onig_free(regex);
    regex = nullptr;
  }
  return regex;
}

}  // namespace

int compilePattern(std::string_view pattern) {
  int code = 0;
  if (regex_t* regex = compile(pattern, code)) onig_free(regex);
  return code;
}

std::optional<std::pair<std::size_t, std::size_t>> firstMatch(std::string_view pattern, std::string_view subject) {
  int code = 0;
  regex_t* regex = compile(pattern, code);
  if (regex == nullptr) return std::nullopt;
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
