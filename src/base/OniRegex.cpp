/*
 * Compiles patterns with Oniguruma and runs bounded searches over UTF-8 text. Compiling first
 * makes sure the library is set up, then hands the raw handle to a move-only Regex, which frees it
 * when destroyed or assigned over. A search builds its own region and match parameters, so its
 * retry limit touches no other call.
 */
#include "base/OniRegex.h"

#include <oniguruma.h>

#include <memory>
#include <utility>

#include "base/OniResult.h"

namespace nimbrel::oni {

namespace {

// The library keeps its tables per process; they are set up once for UTF-8.
int initialize() noexcept {
  // A function-local static runs its initializer once even when several threads arrive together;
  // the others wait and read the same code.
  static const int code = [] {
    OnigEncoding encodings[] = {ONIG_ENCODING_UTF8};
    return onig_initialize(encodings, 1);
  }();
  return code;
}

const OnigUChar* bytes(std::string_view text) noexcept { return reinterpret_cast<const OnigUChar*>(text.data()); }

struct RegionDeleter {
  void operator()(OnigRegion* region) const noexcept { onig_region_free(region, 1); }
};
struct MatchParamDeleter {
  void operator()(OnigMatchParam* param) const noexcept { onig_free_match_param(param); }
};

}  // namespace

Result<void> initializeLibrary() noexcept {
  TRY(errorFromCode(initialize()));
  return {};
}

Result<Regex> Regex::compile(std::string_view pattern) noexcept {
  TRY(errorFromCode(initialize()));
  regex_t* regex = nullptr;
  OnigErrorInfo info;
  const int code = onig_new(&regex, bytes(pattern), bytes(pattern) + pattern.size(), ONIG_OPTION_NONE,
                            ONIG_ENCODING_UTF8, ONIG_SYNTAX_DEFAULT, &info);
  if (code != ONIG_NORMAL) {
    if (regex != nullptr) onig_free(regex);
    TRY(errorFromCode(code));
    // Reached only for a positive code: errorFromCode takes that as a success, so the TRY above
    // does not return.
    return fail(Error::Unknown);
  }
  return Regex(regex);
}

Regex::Regex(Regex&& other) noexcept : regex_(std::exchange(other.regex_, nullptr)) {}

Regex& Regex::operator=(Regex&& other) noexcept {
  // Without this check a self-move would free the handle and then store it again.
  if (this != &other) {
    if (regex_ != nullptr) onig_free(static_cast<regex_t*>(regex_));
    regex_ = std::exchange(other.regex_, nullptr);
  }
  return *this;
}

Regex::~Regex() {
  if (regex_ != nullptr) onig_free(static_cast<regex_t*>(regex_));
}

Result<Regex::Match> Regex::search(std::string_view subject, std::size_t from,
                                   std::uint64_t retry_limit) const noexcept {
  const std::unique_ptr<OnigRegion, RegionDeleter> region(onig_region_new());
  const std::unique_ptr<OnigMatchParam, MatchParamDeleter> param(onig_new_match_param());
  if (region == nullptr || param == nullptr) return fail(Error::OutOfMemory);
  TRY(errorFromCode(onig_initialize_match_param(param.get())));
  TRY(errorFromCode(onig_set_retry_limit_in_search_of_match_param(param.get(), retry_limit)));
  const OnigUChar* const start = bytes(subject);
  const OnigUChar* const end = start + subject.size();
  // `from` may be at most the subject's size, since `start + from` must not pass `end`.
  const int position = TRY(errorFromCode(onig_search_with_param(static_cast<regex_t*>(regex_), start, end,
                                                                start + from, end, region.get(),
                                                                ONIG_OPTION_NONE, param.get())));
  // Group 0 is the whole match, so its end pairs with `position`.
  return Match{std::size_t(position), std::size_t(region->end[0])};
}

}  // namespace nimbrel::oni
