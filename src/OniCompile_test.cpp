// Compiles patterns with the regular-expression library, apart from the tests
// that check its results: its header and the C library's <regex.h>, which
// GoogleTest includes, define the same structure.

#include <oniguruma.h>

#include <string_view>

namespace nimbrel::oni::testing {

int compilePattern(std::string_view pattern) {
  static const bool initialized = [] {
    OnigEncoding encodings[] = {ONIG_ENCODING_UTF8};
    return onig_initialize(encodings, 1) == ONIG_NORMAL;
  }();
  if (!initialized) return ONIGERR_FAIL_TO_INITIALIZE;
  regex_t* regex = nullptr;
  OnigErrorInfo info;
  const auto* begin = reinterpret_cast<const OnigUChar*>(pattern.data());
  const int code = onig_new(&regex, begin, begin + pattern.size(), ONIG_OPTION_NONE, ONIG_ENCODING_UTF8,
                            ONIG_SYNTAX_DEFAULT, &info);
  if (regex != nullptr) onig_free(regex);
  return code;
}

}  // namespace nimbrel::oni::testing
